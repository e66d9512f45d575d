// Tests of the parser's limits: chains that are parsed in loops (a million
// binary operands, long assignment, conditional, prefix, cast, member and
// call chains, else-if chains) work at any length; nesting deeper than
// Parser::kMaxNesting is reported once as NestingTooDeep and ends the parse;
// and for each recursive construct, nesting up to the limit fits an 8 MB
// stack (the test runs the parse on a thread with such a stack, guarded
// below, and prints the stack it used).
#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "frontend/syntax/parser_test_support.h"

namespace frontend {
namespace {

// Joins n copies of piece. The full length is reserved first, so even a source of a million pieces
// is built without regrowing the string; n = 0 gives an empty one.
std::string repeat(std::string_view piece, std::size_t n) {
  std::string out;
  out.reserve(piece.size() * n);
  for (std::size_t i = 0; i < n; ++i) out += piece;
  return out;
}

TEST(ParserLimits, MillionOperandChainIsLeftDeep) {
  constexpr std::size_t kOperands = 1'000'000;
  std::string source = "a";
  source.reserve(2 * kOperands);
  // Odd i appends "-a" and even i "+a", so the source begins a-a+a-a. With alternating operators
  // the walk below can tell whether they sit in the right order, not just whether there are enough
  // of them.
  for (std::size_t i = 1; i < kOperands; ++i) source += i % 2 == 0 ? "+a" : "-a";
  const auto parsed = parseExpression(source);
  ASSERT_EQ(parsed->messages(), "");
  std::size_t depth = 0;
  const ast::Expr* e = static_cast<const ast::Expr*>(parsed->root);
  // Walks down the left operands in a loop, because the tree is as deep as the chain is long and a
  // recursive walk would need a stack frame for each level. The walk ends at the first a, which is
  // not a Binary.
  while (const auto* b = e->as<ast::Binary>()) {
    // In a left-deep tree each right operand is a single name; a Binary here would mean that part
    // of the chain was grouped to the right.
    ASSERT_NE(b->right->as<ast::NameExpr>(), nullptr);
    // The operand written at index i (from 1) follows '+' when i is even.
    const std::size_t i = kOperands - 1 - depth;
    // The root holds the operator written last: at depth 0, i is 999,999, which is odd, so
    // Subtract is expected. One level down i is 999,998 and the operator is Add.
    ASSERT_EQ(b->op, i % 2 == 0 ? ast::BinaryOp::Add : ast::BinaryOp::Subtract);
    e = b->left;
    ++depth;
  }
  // A million operands are joined by 999,999 operators, one tree level each.
  EXPECT_EQ(depth, kOperands - 1);
  EXPECT_NE(e->as<ast::NameExpr>(), nullptr);
}

TEST(ParserLimits, MixedPrecedenceChain) {
  // a*a+a*a+...: a left spine of additions over products.
  const std::size_t kTerms = 200'000;
  std::string source = "a*a";
  for (std::size_t i = 1; i < kTerms; ++i) source += "+a*a";
  const auto parsed = parseExpression(source);
  ASSERT_EQ(parsed->messages(), "");
  std::size_t additions = 0;
  const ast::Expr* e = static_cast<const ast::Expr*>(parsed->root);
  // The operator is tested as well as the kind, because the leftmost product a*a is itself a
  // Binary. Without that test the walk would go on into it and count one addition too many.
  for (const ast::Binary* b = e->as<ast::Binary>(); b != nullptr && b->op == ast::BinaryOp::Add;
       b = e->as<ast::Binary>()) {
    ASSERT_EQ(b->right->as<ast::Binary>()->op, ast::BinaryOp::Multiply);
    e = b->left;
    ++additions;
  }
  // 200,000 products are joined by 199,999 additions.
  EXPECT_EQ(additions, kTerms - 1);
}

// Follows one child from the root n times; returns the node reached.
const ast::Node* follow(const ast::Node* node, std::size_t n, const std::function<const ast::Node*(const ast::Node*)>& next) {
  // Stops early once next returns null, so a chain that is too short or holds the wrong kind of
  // node comes back as null. Callers therefore assert that the result is not null before they look
  // at it.
  for (std::size_t i = 0; i < n && node != nullptr; ++i) node = next(node);
  return node;
}

// Both chains group to the right: a=a=b is a=(a=b), and c?a:c?a:b is c?a:(c?a:b). The tree is thus
// kLength levels deep on one side, and exactly kLength steps from the root must arrive at the
// final name b.
TEST(ParserLimits, RightGroupingChainsAreLoops) {
  constexpr std::size_t kLength = 300'000;
  {
    const auto parsed = parseExpression(repeat("a=", kLength) + "b");
    ASSERT_EQ(parsed->messages(), "");
    const ast::Node* last = follow(parsed->root, kLength, [](const ast::Node* n) -> const ast::Node* {
      // A node of another kind yields null, which ends follow, so a wrongly shaped tree fails the
      // assertion below instead of being dereferenced.
      const auto* a = n->as<ast::Assign>();
      return a == nullptr ? nullptr : a->value;
    });
    ASSERT_NE(last, nullptr);
    EXPECT_NE(last->as<ast::NameExpr>(), nullptr);
  }
  {
    const auto parsed = parseExpression(repeat("c?a:", kLength) + "b");
    ASSERT_EQ(parsed->messages(), "");
    const ast::Node* last = follow(parsed->root, kLength, [](const ast::Node* n) -> const ast::Node* {
      const auto* c = n->as<ast::Conditional>();
      return c == nullptr ? nullptr : c->elseExpr;
    });
    ASSERT_NE(last, nullptr);
    EXPECT_NE(last->as<ast::NameExpr>(), nullptr);
  }
}

TEST(ParserLimits, PrefixPostfixAndMemberChainsAreLoops) {
  // The root is the operator applied last: ".b()" repeated ends in a call, so the root is a call
  // and not a field access. The minus signs alternate with '~' because two in a row would be read
  // as the single token "--".
  const struct {
    std::string source;
    std::string_view outermost;  // the node kind at the root
  } cases[] = {
      {repeat("!", 1'000'000) + "a", "unary"},
      {repeat("-~", 300'000) + "a", "unary"},
      {repeat("(int)", 200'000) + "a", "cast"},
      {"a" + repeat(".b", 1'000'000), "field-access"},
      {"a" + repeat(".b()", 300'000), "call"},
      {"a" + repeat("[0]", 300'000), "index"},
      {"a" + repeat("++", 300'000), "unary"},
  };
  for (const auto& c : cases) {
    const auto parsed = parseExpression(c.source);
    // The sources run to two million characters, so a failure prints just the first 20.
    EXPECT_EQ(parsed->messages(), "") << c.source.substr(0, 20);
    EXPECT_EQ(ast::nodeKindName(parsed->root->kind), c.outermost) << c.source.substr(0, 20);
  }
}

// The source holds kArms + 1 ifs, the first one plus one for each arm. Following elseStmt kArms
// times from the first if therefore lands on the last one, whose else branch is the statement g();
// and not another if.
TEST(ParserLimits, LongElseIfChainIsNotNesting) {
  constexpr std::size_t kArms = 20'000;
  std::string source = "if (a) f();";
  for (std::size_t i = 0; i < kArms; ++i) source += " else if (a) f();";
  source += " else g();";
  const auto parsed = parseBlock(source);
  ASSERT_EQ(parsed->messages(), "");
  const ast::Node* last = follow(parsed->root->as<ast::Block>()->statements[0], kArms,
                                 [](const ast::Node* n) -> const ast::Node* {
                                   const auto* i = n->as<ast::If>();
                                   return i == nullptr ? nullptr : i->elseStmt;
                                 });
  ASSERT_NE(last, nullptr);
  ASSERT_NE(last->as<ast::If>(), nullptr);
  EXPECT_NE(last->as<ast::If>()->elseStmt->as<ast::ExpressionStmt>(), nullptr);
}

TEST(ParserLimits, TooDeepNestingIsReportedOnceAndEndsTheParse) {
  // The limit is compared as text, since the diagnostic carries it as a fill-in string.
  const std::string limit = std::to_string(Parser::kMaxNesting);
  // Each source repeats its construct 100,000 times, which has to stay above kMaxNesting for the
  // cases to mean anything. Many leave their brackets open, and one adds " int x = ;" after the
  // braces: a parser that carried on past the limit would report those mistakes too.
  const struct {
    ParseAs form;
    std::string source;
  } cases[] = {
      {ParseAs::Expression, repeat("(", 100'000)},
      {ParseAs::Expression, repeat("(", 100'000) + "a" + repeat(")", 100'000)},
      {ParseAs::Block, repeat("{", 100'000)},
      {ParseAs::Block, repeat("{", 100'000) + repeat("}", 100'000) + " int x = ;"},
      {ParseAs::Expression, repeat("a[", 100'000)},
      {ParseAs::Expression, repeat("f(", 100'000)},
      {ParseAs::Expression, repeat("x->", 100'000) + "x"},
      {ParseAs::Unit, "class A { " + repeat("L<", 100'000) + " x; }"},
      {ParseAs::Unit, repeat("class A {", 100'000)},
      {ParseAs::Block, repeat("if (a) ", 100'000) + ";"},
      {ParseAs::Block, repeat("l: ", 100'000) + ";"},
      {ParseAs::Unit, "@A(" + repeat("@A(", 100'000) + ") class B {}"},
      {ParseAs::Unit, "class A { int[] a = " + repeat("{", 100'000) + "; }"},
      {ParseAs::Expression, repeat("a ? ", 100'000) + "a"},
      {ParseAs::Expression, "o instanceof " + repeat("P(", 100'000)},
      {ParseAs::Expression, repeat("switch (a) { case ", 100'000)},
      {ParseAs::Unit, "@A(" + repeat("switch (a) { case ", 100'000) + ") class B {}"},
  };
  for (const auto& c : cases) {
    const auto parsed = parseAs(c.form, c.source);
    // Exactly one name is expected, so neither a second NestingTooDeep from an outer level nor a
    // follow-up message about an unclosed bracket may appear.
    EXPECT_EQ(parsed->messageNames(), "NestingTooDeep") << c.source.substr(0, 24);
    ASSERT_EQ(parsed->errors.items().size(), 1u);
    ASSERT_EQ(parsed->errors.items()[0].fillIns.size(), 1u);
    EXPECT_EQ(ascii(parsed->errors.items()[0].fillIns[0].text), limit);
  }
}

// ---- stack use at the nesting limit --------------------------------------------------------

constexpr std::size_t kStackSize = 8u << 20;
// Fills the stack before the thread runs; a byte that still holds this value afterwards is counted
// as not used.
constexpr unsigned char kPaint = 0xA5;

// Carries the callable through the single void pointer that pthread_create hands to a thread. It
// lives in the frame of runOnEightMegabyteStack, which joins the thread before it returns.
struct StackRun {
  std::function<void()> work;
};

// The thread's result is always null; work hands back what it finds through the variables it
// captured.
void* runWork(void* argument) {
  static_cast<StackRun*>(argument)->work();
  return nullptr;
}

// Runs work on a thread whose 8 MB stack has an inaccessible page below it
// (an overflow faults instead of corrupting memory); returns the bytes of
// stack the thread touched.
std::size_t runOnEightMegabyteStack(std::function<void()> work) {
  const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  void* mapping = mmap(nullptr, kStackSize + page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  // Zero doubles as the failure value, here and when the thread does not start. The caller's check
  // that used is above zero turns it into a test failure.
  if (mapping == MAP_FAILED) return 0;
  auto* base = static_cast<unsigned char*>(mapping);
  // The stack grows towards lower addresses, so the guard page is the lowest page of the mapping
  // and the usable stack begins right above it.
  mprotect(base, page, PROT_NONE);
  unsigned char* stack = base + page;
  // The painting has to come before the thread starts, as it would otherwise overwrite live
  // frames.
  std::memset(stack, kPaint, kStackSize);
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  // Takes the lowest address and the size, not the top of the stack. With a stack supplied by the
  // caller, pthreads adds no guard area of its own, which is why the mapping includes one.
  pthread_attr_setstack(&attributes, stack, kStackSize);
  StackRun run{std::move(work)};
  pthread_t thread;
  const bool started = pthread_create(&thread, &attributes, runWork, &run) == 0;
  // The join must come before the scan and munmap below: until the thread has ended it is still
  // running on this memory and using run.
  if (started) pthread_join(thread, nullptr);
  pthread_attr_destroy(&attributes);
  // Counts painted bytes from the low end, the part a thread reaches last. If the lowest 6 MB
  // still hold the paint, the deepest write was 2 MB below the top, and 2 MB is returned.
  std::size_t untouched = 0;
  while (untouched < kStackSize && stack[untouched] == kPaint) ++untouched;
  munmap(mapping, kStackSize + page);
  return started ? kStackSize - untouched : 0;
}

struct NestedConstruct {
  std::string_view name;
  ParseAs form;
  std::function<std::string(std::size_t)> source;  // the construct nested n levels
  // Levels that must parse without error: the limit less what the form
  // itself takes (a standalone expression is one level), divided by the
  // levels one nesting of the construct takes.
  std::size_t fits;
};

// Each construct is parsed twice: at the depth given by fits, which must bring no message, and far
// beyond the limit to measure the stack. Were the limit 100, parentheses would fit 99 deep, and
// lambda blocks, at two levels each, 49: 98 levels plus one for the expression.
TEST(ParserLimits, NestingUpToTheLimitFitsAnEightMegabyteStack) {
  constexpr std::size_t kLimit = Parser::kMaxNesting;
  const NestedConstruct constructs[] = {
      {"parentheses", ParseAs::Expression,
       [](std::size_t n) { return repeat("(", n) + "a" + repeat(")", n); }, kLimit - 1},
      {"blocks", ParseAs::Block, [](std::size_t n) { return repeat("{", n) + repeat("}", n); }, kLimit},
      {"classes", ParseAs::Unit,
       [](std::size_t n) { return repeat("class A { ", n) + repeat("}", n); }, kLimit},
      {"type arguments", ParseAs::Unit,
       [](std::size_t n) { return "class A { " + repeat("L<", n) + "T" + repeat(">", n) + " x; }"; }, kLimit - 1},
      {"local type arguments", ParseAs::Block,
       [](std::size_t n) { return repeat("L<", n) + "T" + repeat(">", n) + " x;"; }, kLimit - 1},
      {"lambdas", ParseAs::Expression, [](std::size_t n) { return repeat("x -> ", n) + "x"; }, kLimit - 1},
      {"lambda blocks", ParseAs::Expression,
       [](std::size_t n) { return repeat("() -> { return ", n) + "1" + repeat("; }", n); }, kLimit / 2 - 1},
      {"array initializers", ParseAs::Unit,
       [](std::size_t n) { return "class A { Object a = " + repeat("{", n) + repeat("}", n) + "; }"; }, kLimit - 1},
      {"conditionals", ParseAs::Expression,
       [](std::size_t n) { return repeat("a ? ", n) + "a" + repeat(" : a", n); }, kLimit - 1},
      {"calls", ParseAs::Expression, [](std::size_t n) { return repeat("f(", n) + "a" + repeat(")", n); },
       kLimit - 1},
      {"if statements", ParseAs::Block, [](std::size_t n) { return repeat("if (a) ", n) + ";"; }, kLimit - 1},
      {"annotations", ParseAs::Unit,
       [](std::size_t n) { return repeat("@A(", n) + repeat(")", n) + " class B {}"; }, kLimit},
      {"record patterns", ParseAs::Expression,
       [](std::size_t n) { return "o instanceof " + repeat("P(", n) + repeat(")", n); }, kLimit - 1},
      {"switch expressions", ParseAs::Expression,
       [](std::size_t n) { return repeat("switch (a) { default -> ", n) + "1" + repeat("; }", n); }, kLimit / 2 - 1},
      {"switches in case labels", ParseAs::Expression,
       [](std::size_t n) { return repeat("switch (a) { case ", n) + "1" + repeat(" -> 1; }", n); }, kLimit / 2 - 1},
      {"anonymous classes", ParseAs::Expression,
       [](std::size_t n) { return repeat("new A() { Object f = ", n) + "1" + repeat("; }", n); }, kLimit / 2 - 1},
      {"casts of parentheses", ParseAs::Expression,
       [](std::size_t n) { return repeat("(int) (", n) + "a" + repeat(")", n); }, kLimit - 1},
  };
  for (const NestedConstruct& c : constructs) {
    // Within the limit: no error.
    std::string withinMessages;
    // Capturing by reference works because the thread is joined before the call returns. The byte
    // count is ignored here, as the run past the limit measures the stack.
    runOnEightMegabyteStack([&] { withinMessages = parseAs(c.form, c.source(c.fits))->messages(); });
    EXPECT_EQ(withinMessages, "") << c.name << " nested " << c.fits;
    // Past the limit the parse goes exactly as deep as allowed, then stops:
    // that is the deepest stack this construct can take.
    std::string pastMessages;
    // Three times the limit is more than enough even for constructs that take one level per
    // nesting. The bytes counted cover the whole callable: building the source, parsing it and
    // collecting the message names.
    const std::size_t used =
        runOnEightMegabyteStack([&] { pastMessages = parseAs(c.form, c.source(3 * kLimit))->messageNames(); });
    EXPECT_EQ(pastMessages, "NestingTooDeep") << c.name;
    EXPECT_GT(used, 0u) << c.name;
    EXPECT_LT(used, kStackSize) << c.name;
    // The name is copied into a std::string because %s needs a terminating null, which a
    // string_view does not promise. Dividing by 1 << 20 turns bytes into MB.
    std::printf("[ stack    ] %-22s %7.2f MB at the nesting limit\n", std::string(c.name).c_str(),
                static_cast<double>(used) / (1 << 20));
  }
}

}  // namespace
}  // namespace frontend
