// Tests of MetricComputation over models the real front end builds from small
// Java programs (in-process, with the JDK's classes, so library calls
// resolve): the five measures of one method body per case, the items made
// for classes, nested types, interfaces and implicit members, the class-level
// counts, and how the walker's file is scanned and written.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <future>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "common/temp_dir.h"
#include "driver/settings.h"
#include "frontend/java_tools.h"
#include "frontend/model_fixture.h"
#include "metrics/metric_computation.h"
#include "metrics/source_scanner.h"
#include "metrics_test_util.h"

namespace {

using metrics_test::StderrCapture;

// The value of a metric of an item, -1 when unset.
int valueOf(const SourceItem* item, const char* name) {
  for (const MetricValue& slot : item->_metrics) {
    if (slot.definition != nullptr && std::string(slot.definition->name) == name) return slot.value;
  }
  return -1;
}

int fileValueOf(const MetricFile* file, const char* name) {
  for (const MetricValue& slot : file->_metrics) {
    if (slot.definition != nullptr && std::string(slot.definition->name) == name) return slot.value;
  }
  return -1;
}

// The first item named name among items and their descendants, depth first.
const SourceItem* findItem(const SourceItem* items, const std::string& name) {
  for (const SourceItem* item = items; item != nullptr; item = item->_next.get()) {
    if (item->_name.toStdString() == name) return item;
    if (const SourceItem* inner = findItem(item->_items.get(), name)) return inner;
  }
  return nullptr;
}

// The item tree as lines "TYPE name line", two blanks of indent per level,
// in list order (the reverse of creation within each list).
void outline(const SourceItem* items, int depth, std::vector<std::string>* out) {
  for (const SourceItem* item = items; item != nullptr; item = item->_next.get()) {
    out->push_back(std::string(2 * depth, ' ') + sourceItemTypeName(item->_type) + " " + item->_name.toStdString() +
                   " " + std::to_string(item->_line));
    outline(item->_items.get(), depth + 1, out);
  }
}

// The five method measures.
struct Measures {
  int vg;
  int statements;
  int nestedLevel;
  int calls;      // EXTCOMPCALL
  int variables;  // EXTVARUSE
  friend bool operator==(const Measures&, const Measures&) = default;
};

std::ostream& operator<<(std::ostream& out, const Measures& m) {
  return out << "{VG " << m.vg << ", Statements " << m.statements << ", NestedLevel " << m.nestedLevel
             << ", EXTCOMPCALL " << m.calls << ", EXTVARUSE " << m.variables << "}";
}

Measures measuresOf(const SourceItem* item) {
  return {valueOf(item, "VG"), valueOf(item, "Statements"), valueOf(item, "NestedLevel"), valueOf(item, "EXTCOMPCALL"),
          valueOf(item, "EXTVARUSE")};
}

class MetricWalk : public testing_model::ModelFixture {
 protected:
  // Analyses one file and walks each of its top-level types; the walker
  // stays for the test to inspect.
  void walk(const std::string& name, const std::string& text) {
    ASSERT_EQ(analyse({{name, text}}, /*classFiles=*/true), kFrontEndOk);
    a_compilation_unit* u = unit(name);
    ASSERT_NE(u, nullptr);
    metrics_ = std::make_unique<MetricComputation>(RString((dir_ / name).c_str()), RString(out_.path().c_str()),
                                                   RString(""), RString("met"));
    for (a_declaration* d : testing_model::declarationsOf(u->scope)) {
      metrics_->computeMethodAndClassMetrics(static_cast<a_reference_type*>(d));
    }
  }

  const SourceItem* item(const std::string& name) const { return findItem(metrics_->metricFile()->_items.get(), name); }

  std::vector<std::string> outlined() const {
    std::vector<std::string> lines;
    outline(metrics_->metricFile()->_items.get(), 0, &lines);
    return lines;
  }

  testing_fs::TempDir out_;
  std::unique_ptr<MetricComputation> metrics_;
};

// ---- one method body per case ----------------------------------------------------

struct BodyCase {
  const char* name;
  const char* body;  // the statements of P.m
  Measures expected;
  bool isJava = true;  // false: the body is wrong on purpose (unresolved names)
};

void PrintTo(const BodyCase& c, std::ostream* os) { *os << c.name; }

// The class every body is measured in: m's parameters and P's members are
// internal, everything of the JDK external.
std::string classAround(const char* body) {
  return std::string(
             "import java.util.*;\n"
             "import java.util.function.*;\n"
             "class P {\n"
             "  int f;\n"
             "  static int s;\n"
             "  int own() { return 0; }\n"
             "  void m(int a, int b, boolean c, int[] xs, List<String> list) {\n") +
         body +
         "\n  }\n"
         "}\n";
}

const BodyCase kBodies[] = {
    // VG and nesting.
    {"Empty", "", {1, 0, 1, 0, 0}},
    {"IfElseIfElseIfNests", "if (a > 0) f = 1; else if (a < 0) f = 2; else if (b > 0) f = 3;", {4, 6, 4, 0, 0}},
    {"SequentialIfsDoNotNest", "if (c) f++; if (c) f++;", {3, 4, 2, 0, 0}},
    {"WhileWithBreakAndContinue", "while (a > 0) { a--; if (c) break; else continue; }", {3, 5, 3, 0, 0}},
    {"DoWhileWithOr", "do { a--; } while (a > 0 || c);", {3, 2, 2, 0, 0}},
    {"DeepestNestingCounts", "for (; c;) { while (c) { if (c) { f++; } } } if (c) f++;", {5, 6, 4, 0, 0}},
    {"TryWithTwoCatchesAndFinally",
     "try { own(); } catch (IllegalStateException e) { own(); } catch (RuntimeException e) { f++; }"
     " finally { f--; }",
     {2, 5, 2, 0, 0}},
    {"ConditionalOperator", "f = c ? a : b;", {2, 1, 1, 0, 0}},
    {"ConditionalInsideACondition", "if (c ? a > 0 : b > 0) f++;", {3, 2, 2, 0, 0}},
    {"SynchronizedIsAStatementWithoutNesting", "synchronized (this) { f++; }", {1, 2, 1, 0, 0}},
    {"ThrowAndReturnAreStatements", "if (c) throw new IllegalStateException(); return;", {2, 3, 2, 0, 0}},
    {"AssertIsNotWalked", "assert own() > 0 && c;", {1, 0, 1, 0, 0}},
    // switch: one decision and one statement per case group.
    {"SwitchGroups",
     "switch (a) { case 1: case 2: f = 1; break; case 3: f = 2; break; default: f = 3; }",
     {4, 8, 2, 0, 0}},
    {"ArrowSwitchStatement", "switch (a) { case 1 -> own(); case 2, 3 -> f++; default -> {} }", {4, 5, 2, 0, 0}},
    {"SwitchExpressionGroupsYield",
     "f = switch (a) { case 1 -> 10; case 2, 3 -> { yield 20; } default -> 30; };",
     {4, 7, 2, 0, 0}},
    // && and ||: everywhere but in the declaration that initialises a for.
    {"AndOrInACondition", "if (a > 0 && b > 0 || c) f++;", {4, 2, 2, 0, 0}},
    {"AndInALocalInitializer", "boolean d = a > 0 && b > 0;", {2, 1, 1, 0, 0}},
    {"OrInAnAssignedValue", "f = (a > 0 || c) ? 1 : 0;", {3, 1, 1, 0, 0}},
    {"AndInAForDeclarationDoesNotCount", "for (boolean d = a > 0 && c; d; d = false) {}", {2, 3, 2, 0, 0}},
    {"AndInAForExpressionInitCounts", "int i; for (i = 0, c = c && a > 0; i < a && c; i++, f++) {}", {4, 5, 2, 0, 0}},
    // Statements: calls, assignments, increments, initializers.
    {"AssignmentOfTwoCalls", "f = own() + own();", {1, 3, 1, 0, 0}},
    {"IncrementAndCallStatements", "f++; own();", {1, 2, 1, 0, 0}},
    {"EveryAssignmentOperator", "f += a; f -= b; f <<= 1; f >>>= 1; f ^= 1; s = f = a;", {1, 7, 1, 0, 0}},
    {"ArrayInitializerElements", "int[] t = {1, 2, 3};", {1, 4, 1, 0, 0}},
    {"NestedArrayInitializer", "int[][] t = {{1, 2}, {3}};", {1, 6, 1, 0, 0}},
    {"NewArrayWithInitializer", "xs = new int[] {a, b};", {1, 4, 1, 0, 0}},
    {"EveryArgumentIsWalked", "Math.max(own(), own());", {1, 3, 1, 1, 0}},
    {"SubscriptIndexIsWalked", "xs[own()] = 1;", {1, 2, 1, 0, 0}},
    {"NewIsNeitherStatementNorCall", "Object o = new Object();", {1, 1, 1, 0, 0}},
    {"NewArgumentsAreWalked", "Object o = new StringBuilder(String.valueOf(a));", {1, 2, 1, 1, 0}},
    // External calls and variables, by declaration.
    {"SameExternalMethodTwice", "System.out.println(a); System.out.println(b);", {1, 2, 1, 1, 1}},
    {"TwoOverloads", "System.out.println(a); System.out.println(c);", {1, 2, 1, 2, 1}},
    {"OwnMembersAreInternal", "f = own() + s + this.f;", {1, 2, 1, 0, 0}},
    {"ExternalField", "f = Integer.MAX_VALUE + Integer.MAX_VALUE + Integer.MIN_VALUE;", {1, 1, 1, 0, 2}},
    {"InheritedMethodIsExternal", "f = hashCode() + toString().length();", {1, 4, 1, 3, 0}},
    {"ArrayLengthIsAFieldOfTheArrayType", "f = xs.length;", {1, 1, 1, 0, 1}},
    {"UnresolvedCallIsAStatementOnly", "undefinedCall(a);", {1, 1, 1, 0, 0}, false},
    {"NoFittingOverloadIsAStatementOnly", "Math.max(\"x\");", {1, 1, 1, 0, 0}, false},
    {"UnresolvedVariableIsNotRecorded", "f = undefinedVariable;", {1, 1, 1, 0, 0}, false},
    // Modern forms.
    {"EnhancedFor", "for (String e : list) { own(); }", {2, 2, 2, 0, 0}},
    {"TryWithResources", "try (Scanner sc = new Scanner(System.in)) { own(); }", {2, 3, 2, 0, 1}},
    {"LambdaBodyCountsInPlace", "Runnable r = () -> { if (c) System.out.println(); };", {2, 3, 2, 1, 1}},
    {"LambdaExpressionBody", "IntSupplier g = () -> a > 0 && c ? own() : 0;", {3, 2, 1, 0, 0}},
    {"MethodReferenceIsACallButNoStatement", "Function<String, Integer> g = String::length;", {1, 1, 1, 1, 0}},
    {"ConstructorReferenceIsNoCall", "Supplier<Object> g = Object::new;", {1, 1, 1, 0, 0}},
    {"PatternsCountNothing", "Object o = list; if (o instanceof List<?> l && l.isEmpty()) f++;", {3, 4, 2, 1, 0}},
    {"LocalAndAnonymousClassBodiesAreNotWalked",
     "class L { void q() { System.out.println(); } }"
     " Runnable r = new Runnable() { public void run() { System.out.println(); } };",
     {1, 1, 1, 0, 0}},
};

class MethodMeasures : public MetricWalk, public testing::WithParamInterface<BodyCase> {};

TEST_P(MethodMeasures, OfTheBody) {
  const BodyCase& c = GetParam();
  StderrCapture quiet;  // the unresolved names are diagnosed
  walk("P.java", classAround(c.body));
  const SourceItem* m = item("m");
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(measuresOf(m), c.expected) << c.body;
}

INSTANTIATE_TEST_SUITE_P(Bodies, MethodMeasures, testing::ValuesIn(kBodies),
                         [](const testing::TestParamInfo<BodyCase>& info) { return std::string(info.param.name); });

// ---- items ---------------------------------------------------------------------------

// Line by line: a top-level interface (no item, nor has the class nested in
// it); a class with a member interface, whose method becomes the class's,
// and a nested class creating an anonymous one; an enum and a record, whose
// implicit members (values, valueOf, constructors, accessors) get no item.
const char* const kShapes =
    "interface Shape {\n"
    "  double area();\n"
    "  default boolean big() { return area() > 1 && area() < 9; }\n"
    "  class Helper { void h() {} }\n"
    "}\n"
    "class Square implements Shape {\n"
    "  double side;\n"
    "  Square(double s) { side = s; }\n"
    "  public double area() { return side * side; }\n"
    "  interface Visitor { void visit(Square s); }\n"
    "  static class Unit extends Square {\n"
    "    Unit() { super(1); }\n"
    "    Object copy() { return new Object() { public String toString() { return \"u\"; } }; }\n"
    "  }\n"
    "}\n"
    "enum Colour { RED, GREEN }\n"
    "record Point(int x, int y) {\n"
    "  Point { if (x < 0) throw new IllegalArgumentException(); }\n"
    "}\n";

// Three levels of classes calling Math.abs overloads, and another class.
const char* const kOuter =
    "class Outer {\n"
    "  void a() { Math.abs(1); System.out.println(); }\n"
    "  class Mid {\n"
    "    void b() { Math.abs(2.0); Math.abs(1); }\n"
    "    class Deep { void c() { Math.abs(3L); a(); b(); } }\n"
    "  }\n"
    "}\n"
    "class Other {\n"
    "  void d() { Math.abs(1); new Outer().a(); }\n"
    "}\n";

TEST_F(MetricWalk, ItemsOfClassesNestedTypesAndInterfaces) {
  walk("Shapes.java", kShapes);
  EXPECT_EQ(outlined(), (std::vector<std::string>{
                            "CLASS Point 17",
                            "  CONSTRUCTOR Point 18",
                            "CLASS Colour 16",
                            "CLASS Square 6",
                            "  CLASS Unit 11",
                            "    METHOD copy 13",
                            "    CONSTRUCTOR Unit 12",
                            "  METHOD visit 10",
                            "  METHOD area 9",
                            "  CONSTRUCTOR Square 8",
                        }));
  // An explicit super(...) is walked for its arguments only; an abstract
  // method measures as an empty body.
  EXPECT_EQ(measuresOf(item("Unit")->_items->_next.get()), (Measures{1, 0, 1, 0, 0}));
  EXPECT_EQ(measuresOf(item("visit")), (Measures{1, 0, 1, 0, 0}));
  EXPECT_EQ(measuresOf(item("Point")->_items.get()), (Measures{2, 2, 2, 0, 0}));
}

TEST_F(MetricWalk, ClassCountsGatherTheirOwnMethodsAndTheTopLevelClassAll) {
  walk("Outer.java", kOuter);
  // Outer: abs(int), abs(double), abs(long), println(); out.
  EXPECT_EQ(valueOf(item("Outer"), "EXTCOMPCALL"), 4);
  EXPECT_EQ(valueOf(item("Outer"), "EXTVARUSE"), 1);
  // Mid: only what b calls; Deep's calls go to Deep and to Outer.
  EXPECT_EQ(valueOf(item("Mid"), "EXTCOMPCALL"), 2);
  EXPECT_EQ(valueOf(item("Deep"), "EXTCOMPCALL"), 1);
  EXPECT_EQ(measuresOf(item("c")), (Measures{1, 3, 1, 1, 0}));
  // For Other, Outer's method is external.
  EXPECT_EQ(valueOf(item("Other"), "EXTCOMPCALL"), 2);
  EXPECT_EQ(valueOf(item("Other"), "EXTVARUSE"), 0);
}

// Every fixture but the deliberately wrong ones must compile with javac, so
// that the model measured is that of real Java.
TEST(MetricFixtures, AreValidJava) {
  if (!testing_java::jdkTool("javac")) GTEST_SKIP() << "javac not found";
  std::vector<std::pair<std::string, testing_java::Sources>> all = {{"Shapes", {{"Shapes.java", kShapes}}},
                                                                    {"Outer", {{"Outer.java", kOuter}}}};
  for (const BodyCase& c : kBodies) {
    if (c.isJava) all.push_back({c.name, {{"P.java", classAround(c.body)}}});
  }
  const size_t parallel = std::max(1u, std::thread::hardware_concurrency());
  for (size_t first = 0; first < all.size(); first += parallel) {
    std::vector<std::future<std::string>> runs;
    for (size_t i = first; i < std::min(all.size(), first + parallel); ++i) {
      runs.push_back(std::async(std::launch::async, [&sources = all[i].second] {
        const testing_fs::TempDir dir;
        return testing_java::compileJava(dir, sources);
      }));
    }
    for (size_t i = 0; i < runs.size(); ++i) EXPECT_EQ(runs[i].get(), "") << all[first + i].first;
  }
}

// ---- scanning and writing -------------------------------------------------------------

TEST_F(MetricWalk, StoresTheScannedCounts) {
  walk("A.java", "class A {\n\n  // note\n  int x = 1;\n}\n");
  ASSERT_EQ(metrics_->computeHalsteadMetrics(), kScanOk);
  const MetricFile* file = metrics_->metricFile();
  // Operators class { int = ; }, operands A x 1; the comment counts no token.
  EXPECT_EQ(fileValueOf(file, "n1"), 6);
  EXPECT_EQ(fileValueOf(file, "N1"), 6);
  EXPECT_EQ(fileValueOf(file, "n2"), 3);
  EXPECT_EQ(fileValueOf(file, "N2"), 3);
  EXPECT_EQ(fileValueOf(file, "Total"), 5);
  EXPECT_EQ(fileValueOf(file, "Src1"), 3);
  EXPECT_EQ(fileValueOf(file, "Src2"), 0);
  EXPECT_EQ(fileValueOf(file, "Comment1"), 1);
  EXPECT_EQ(fileValueOf(file, "Comment2"), 1);
  EXPECT_EQ(fileValueOf(file, "Empty"), 1);
}

class MetricOutput : public testing::Test {
 protected:
  void SetUp() override {
    log_ = std::tmpfile();
    Settings::_logFile = log_;
  }
  void TearDown() override {
    Settings::_logFile = nullptr;
    std::fclose(log_);
  }

  std::string logged() {
    std::fflush(log_);
    std::rewind(log_);
    std::string text;
    for (int c; (c = std::fgetc(log_)) != EOF;) text += static_cast<char>(c);
    return text;
  }

  testing_fs::TempDir dir_;
  FILE* log_ = nullptr;
};

TEST_F(MetricOutput, AWrittenFileIsLoggedAsMet) {
  const std::string source = dir_.write("A.java", "class A {}\n");
  MetricComputation metrics(RString(source.c_str()), RString(dir_.path().c_str()), RString("Out.java"), "met");
  ASSERT_EQ(metrics.computeHalsteadMetrics(), kScanOk);
  metrics.flushResults();
  EXPECT_TRUE(metrics.resultWritten());
  EXPECT_EQ(logged(), "MET " + (dir_ / "Out.met") + "\n");
  EXPECT_NE(testing_fs::TempDir::readFile(dir_ / "Out.met").find("<METRIC Key=\"Total\" Value=\"1\"/>"),
            std::string::npos);
}

TEST_F(MetricOutput, AnUnwritableFileIsReportedAndNotLogged) {
  const std::string source = dir_.write("A.java", "class A {}\n");
  dir_.mkdir("A.met");  // the result name is taken by a directory
  MetricComputation metrics(RString(source.c_str()), RString(dir_.path().c_str()), RString(""), "met");
  StderrCapture err;
  metrics.flushResults();
  EXPECT_FALSE(metrics.resultWritten());
  EXPECT_EQ(err.text(), "Cannot open the file " + (dir_ / "A.met") + " for writing\n");
  EXPECT_EQ(logged(), "");
}

TEST_F(MetricOutput, ASourceThatCannotBeOpenedHasNoFileMetrics) {
  MetricComputation metrics(RString((dir_ / "Gone.java").c_str()), RString(dir_.path().c_str()), RString(""), "met");
  StderrCapture err;
  EXPECT_EQ(metrics.computeHalsteadMetrics(), kScanOk);
  metrics.flushResults();
  EXPECT_EQ(err.text(), "");
  const std::string written = testing_fs::TempDir::readFile(dir_ / "Gone.met");
  EXPECT_NE(written.find("<FILE Name=\"Gone.java\""), std::string::npos);
  EXPECT_NE(written.find("<METRICS>\n</METRICS>\n"), std::string::npos) << written;
  EXPECT_EQ(written.find("<METRIC "), std::string::npos) << written;
}

TEST_F(MetricOutput, ASourceThatCannotBeReadEndsTheRun) {
  const std::string source = dir_.mkdir("Dir.java");  // opens, but reading fails
  MetricComputation metrics(RString(source.c_str()), RString(dir_.path().c_str()), RString(""), "met");
  StderrCapture err;
  EXPECT_EQ(metrics.computeHalsteadMetrics(), kScanReadFailed);
  EXPECT_EQ(err.text(), "input in flex scanner failed\n");
}

}  // namespace
