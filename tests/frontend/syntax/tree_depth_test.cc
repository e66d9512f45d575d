// The depth of syntax trees: exact depths of small expressions and
// statements, chains far longer than the parser's nesting limit, and the
// depth of a realistic file against a recursive walk over the test's own
// child enumeration.
#include "frontend/syntax/tree_depth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "frontend/syntax/parser_test_support.h"

namespace frontend {
namespace {

// The depth by recursion over forEachChild, for trees of modest depth.
std::size_t recursiveDepth(const ast::Node* node) {
  std::size_t below = 0;
  forEachChild(
      node, [&](const ast::Node* child) { below = std::max(below, recursiveDepth(child)); }, [](const char*) {});
  return below + 1;
}

std::string repeat(const std::string& piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

TEST(TreeDepth, OfSmallExpressions) {
  struct Case {
    const char* source;
    std::size_t depth;
  };
  const Case cases[] = {
      {"a", 1},
      {"a + b", 2},
      {"a + b + c", 3},          // left-deep: (a + b) + c
      {"a + b * c", 3},
      {"a.b().c()", 3},          // c() on b() on a
      {"(int) (long) x", 3},
      {"x ? 1 : y ? 2 : 3", 3},  // the else part holds the next conditional
      {"a = b = c", 3},
      {"f(g(h(1)))", 4},
      {"new int[] {1, 2 + 3}", 4},
      {"x -> x + 1", 3},
  };
  for (const Case& c : cases) {
    const auto parsed = parseExpression(c.source);
    ASSERT_EQ(parsed->messages(), "") << c.source;
    EXPECT_EQ(syntaxTreeDepth(parsed->root), c.depth) << c.source;
  }
  EXPECT_EQ(syntaxTreeDepth(nullptr), 0u);
}

// Chains the parser builds in loops, each of kLinks links: a tree deeper
// than the links by a few levels (unit, class, method, body, statement).
TEST(TreeDepth, OfLongChains) {
  constexpr int kLinks = 100000;
  const std::string chains[] = {
      "int f(int a) { return a" + repeat(" + a", kLinks) + "; }",
      "Object f() { return this" + repeat(".m()", kLinks) + "; }",
      "int f(int x) { if (x == 0) {}" + repeat(" else if (x == 1) {}", kLinks) + " return 0; }",
      "int f(boolean b) { return " + repeat("b ? 1 : ", kLinks) + "0; }",
      "int f(int x) { return " + repeat("(int) ", kLinks) + "x; }",
  };
  for (const std::string& method : chains) {
    const auto parsed = parseUnit("class C { " + method + " }");
    ASSERT_EQ(parsed->messages(), "") << method.substr(0, 60);
    const std::size_t depth = syntaxTreeDepth(parsed->root);
    EXPECT_GE(depth, std::size_t{kLinks}) << method.substr(0, 60);
    EXPECT_LE(depth, std::size_t{kLinks} + 10) << method.substr(0, 60);
  }
}

TEST(TreeDepth, OfARealisticFileAgreesWithARecursiveWalk) {
  const char* const source =
      "package p;\n"
      "import java.util.*;\n"
      "@Deprecated(since = \"1\" + \"2\")\n"
      "public class Shapes<T extends Comparable<? super T>> implements Iterable<T> {\n"
      "  enum Kind { CIRCLE(1 + 2), SQUARE(3) { int sides() { return 4; } }; Kind(int x) {} int sides() { return 0; } }\n"
      "  record Point(int x, int y) { Point { if (x < 0 || y < 0 && x > y) throw new IllegalArgumentException(); } }\n"
      "  private final List<Map<String, List<T>>> nested = new ArrayList<>();\n"
      "  public Iterator<T> iterator() { return null; }\n"
      "  int area(Object o) {\n"
      "    int total = 0;\n"
      "    for (int i = 0; i < 10; i++) { total += i * (i + 1) / 2; }\n"
      "    switch (o) {\n"
      "      case Point(int x, var y) when x > (y + 1) * 2 -> total += x;\n"
      "      default -> { total -= 1; }\n"
      "    }\n"
      "    try (var s = new java.io.StringReader(\"a\")) { total += s.read(); } catch (Exception e) { total = -1; }\n"
      "    Runnable r = () -> { class Local { int v = total2(); } new Local(); };\n"
      "    return total > 0 ? total : -total;\n"
      "  }\n"
      "  int total2() { return new int[][] {{1, 2}, {3, 4 + 5 * 6}}[0][1]; }\n"
      "}\n";
  const auto parsed = parseUnit(source);
  ASSERT_EQ(parsed->messages(), "");
  EXPECT_EQ(syntaxTreeDepth(parsed->root), recursiveDepth(parsed->root));
}

}  // namespace
}  // namespace frontend
