// The front end over generated inputs that are large in one direction: a
// dotted name of 200,000 parts, 100,000 top-level classes, locals,
// overloads or imports. Each family gives the same diagnostics as its small
// version does: the unresolved name is reported once, and a duplicate at the
// very end is found. Long names are analysed in a child process limited to
// 4 GB of address space, which a lookup that keeps a string per prefix of
// the name exceeds; no test measures time.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "frontend/base/diagnostic.h"
#include "frontend/model_fixture.h"

#if defined(__SANITIZE_ADDRESS__)
// GCC announces the sanitizer with the macro tested above, Clang through __has_feature. That test
// sits in an #if of its own because a preprocessor without __has_feature could not parse the call
// inside the #elif condition.
#define TAVLIN_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TAVLIN_ADDRESS_SANITIZER 1
#endif
#endif

namespace {

// The diagnostics of a run, as "File.java:line: #number text".
std::vector<std::string> gDiagnostics;

// Installed as the diagnostic writer during a run. It has no state of its own, so it appends to
// the file-level vector, which a run has to clear first.
void collect(const frontend::Diagnostic& d) {
  bool allUsed = true;
  std::string text;
  // The message is UTF-16, and a unit outside ASCII becomes '?', so expected texts have to be
  // written in ASCII.
  for (const char16_t c : frontend::expandFillIns(frontend::englishMessageText(d.number), d.fillIns, &allUsed)) {
    text += c < 0x80 ? static_cast<char>(c) : '?';
  }
  // Dropping the directory keeps the expected texts independent of where the sources were placed;
  // a name without a slash is kept whole.
  const std::size_t slash = d.fileName.find_last_of('/');
  const std::string file = slash == std::string::npos ? d.fileName : d.fileName.substr(slash + 1);
  gDiagnostics.push_back(file + ":" + std::to_string(d.line) + ": #" + std::to_string(d.number) + " " + text);
}

// head.b.b...b with parts parts in all.
std::string dotted(const std::string& head, int parts) {
  // The head counts as one part however many dots it has: dotted("a", 3) is "a.b.b", and
  // dotted("java.util.b", 3) is "java.util.b.b.b".
  std::string out = head;
  // Two characters per part are slightly more than needed: for "a" and 200,000 parts, 400,001 are
  // reserved and 399,999 used, so the loop does not reallocate.
  out.reserve(head.size() + 2 * static_cast<std::size_t>(parts));
  for (int i = 1; i < parts; ++i) out += ".b";
  return out;
}

// Source and expectation are functions, not strings, so the large texts are built when a test asks
// for them and not while the table is filled.
struct Family {
  const char* name;
  std::function<std::string()> source;                  // A.java
  std::function<std::vector<std::string>()> expected;  // sorted
};

// GoogleTest finds this by argument-dependent lookup and prints the family's name in place of the
// raw bytes of the struct.
void PrintTo(const Family& family, std::ostream* os) { *os << family.name; }

// Base of the parameterised suites below, and used directly by the import test at the end, which
// takes no parameter and so must not call GetParam.
class LargeInput : public testing_model::ModelFixture, public ::testing::WithParamInterface<Family> {
 protected:
  // The sorted diagnostics of the front end (with the JDK's classes) over A.java.
  std::vector<std::string> diagnosticsOf(const std::string& source) {
    // The vector is shared by the tests of a process, so what an earlier run left has to go first.
    gDiagnostics.clear();
    frontend::setDiagnosticWriter(collect);
    analyse({{"A.java", source}}, true);
    frontend::setDiagnosticWriter(nullptr);
    // The order is that of strings, not of line numbers: "A.java:10" comes before "A.java:2".
    // Expected lists with several entries must follow it.
    std::sort(gDiagnostics.begin(), gDiagnostics.end());
    return gDiagnostics;
  }
};

// ---- long dotted names ----------------------------------------------------------------

constexpr int kParts = 200000;

// In a type or import the whole name is expected in the message, because no part says where the
// lookup went wrong. In an expression the first part that resolves to nothing is named: "a", or
// "b" below the package java.util.
const std::vector<Family>& longNames() {
  static const std::vector<Family> all = {
    {"UnknownType",
     [] { return "class A {\n  " + dotted("a", kParts) + " x;\n}\n"; },
     [] { return std::vector<std::string>{"A.java:2: #201 cannot find type " + dotted("a", kParts)}; }},
    {"UnknownTypeBelowAClass",
     [] { return "class A {\n  " + dotted("java.lang.String", kParts) + " x;\n}\n"; },
     [] { return std::vector<std::string>{"A.java:2: #201 cannot find type " + dotted("java.lang.String", kParts)}; }},
    {"UnknownExpression",
     [] { return "class A {\n  Object o = " + dotted("a", kParts) + ";\n}\n"; },
     [] { return std::vector<std::string>{"A.java:2: #202 cannot find symbol a"}; }},
    {"UnknownExpressionBelowAPackage",
     [] { return "class A {\n  Object o = " + dotted("java.util.b", kParts) + ";\n}\n"; },
     [] { return std::vector<std::string>{"A.java:2: #202 cannot find symbol b"}; }},
    {"UnknownCallTarget",
     [] { return "class A {\n  void f() {\n    " + dotted("a", kParts) + ".m();\n  }\n}\n"; },
     [] { return std::vector<std::string>{"A.java:3: #202 cannot find symbol a"}; }},
    {"UnknownImports",
     [] { return "import " + dotted("a", kParts) + ";\nimport static " + dotted("a", kParts) + ".*;\nclass A {}\n"; },
     [] {
       return std::vector<std::string>{"A.java:1: #206 the import " + dotted("a", kParts) + " cannot be resolved",
                                       "A.java:2: #206 the import " + dotted("a", kParts) + " cannot be resolved"};
     }},
  };
  return all;
}

class LongNames : public LargeInput {
 protected:
  // In a child process: 0 when the diagnostics over source are the
  // expected ones, 1 when they differ; running out of address space aborts.
  int statusWithinLimit(const std::string& source, const std::vector<std::string>& expected) {
#ifndef TAVLIN_ADDRESS_SANITIZER
    // The sanitizer's shadow memory alone exceeds the limit.
    const rlimit limit{4000000000ul, 4000000000ul};
    // Soft and hard limit are both lowered, and an ordinary process cannot raise the hard one
    // again, so this must not run in the test process itself. For scale, one string per prefix of
    // a 200,000-part name adds up to about 200,000 * 200,000 bytes, or 40 GB, ten times the limit.
    setrlimit(RLIMIT_AS, &limit);
#endif
    return diagnosticsOf(source) == expected ? 0 : 1;
  }
};

TEST_P(LongNames, AreReportedOnceWithinFourGigabytes) {
  // Source and expectation are built outside the death-test statement, so the limit is not yet in
  // force while the strings grow.
  const Family& family = GetParam();
  const std::string source = family.source();
  const std::vector<std::string> expected = family.expected();
  // std::exit turns the comparison into the exit status of the child; a statement that merely
  // returned would fail the death test. The empty pattern accepts any error output. A mismatch
  // shows up as status 1 without the differing texts, since the child's gDiagnostics is lost with
  // it.
  EXPECT_EXIT(std::exit(statusWithinLimit(source, expected)), ::testing::ExitedWithCode(0), "")
      << family.name;
}

// The family name becomes part of the test name, so it must be unique within its table and consist
// of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Families, LongNames, ::testing::ValuesIn(longNames()),
                         [](const ::testing::TestParamInfo<Family>& info) { return std::string(info.param.name); });

// ---- many declarations, the duplicate last --------------------------------------------

constexpr int kMany = 100000;

// The expected line follows from the generated text: the lines before the loop, plus those of the
// loop, plus one. A change to a header or a loop bound has to be carried over to the expectation.
const std::vector<Family>& duplicates() {
  static const std::vector<Family> all = {
    {"TopLevelClasses",
     [] {
       std::string s;
       for (int i = 0; i < kMany; ++i) s += "class C" + std::to_string(i) + " {}\n";
       return s + "class C0 {}\n";
     },
     [] {
       return std::vector<std::string>{"A.java:" + std::to_string(kMany + 1) + ": #213 C0 is already defined in this file"};
     }},
    {"Locals",
     [] {
       std::string s = "class A {\n  void f() {\n";
       for (int i = 0; i < kMany; ++i) s += "    int v" + std::to_string(i) + " = " + std::to_string(i) + ";\n";
       return s + "    int v0 = 0;\n  }\n}\n";
     },
     [] {
       return std::vector<std::string>{"A.java:" + std::to_string(kMany + 3) + ": #213 v0 is already defined in this method"};
     }},
    {"LocalsUsingTheirPredecessor",
     [] {
       std::string s = "class A {\n  void f(int v0) {\n";
       for (int i = 1; i < kMany; ++i) s += "    int v" + std::to_string(i) + " = v" + std::to_string(i - 1) + ";\n";
       return s + "    long v" + std::to_string(kMany / 2) + " = v" + std::to_string(kMany - 1) + ";\n  }\n}\n";
     },
     [] {
       return std::vector<std::string>{"A.java:" + std::to_string(kMany + 2) + ": #213 v" + std::to_string(kMany / 2) +
                                       " is already defined in this method"};
     }},
    {"Fields",
     [] {
       std::string s = "class A {\n  int f0;\n";
       for (int i = 1; i < kMany; ++i) s += "  int f" + std::to_string(i) + " = f" + std::to_string(i - 1) + ";\n";
       return s + "  int f0;\n}\n";
     },
     [] {
       return std::vector<std::string>{"A.java:" + std::to_string(kMany + 2) + ": #213 f0 is already defined in A"};
     }},
    {"Overloads",
     [] {
       std::string s = "class A {\n";
       for (int i = 0; i < kMany; ++i) s += "  void m(C" + std::to_string(i) + " x) {}\n";
       // The second m(C0) differs in its parameter name alone, which is not part of a signature.
       // The call in g must pick the one overload taking C99999; a failure to do so would add a
       // diagnostic and break the test.
       s += "  void m(C0 y) {}\n  void g() { m(new C" + std::to_string(kMany - 1) + "()); }\n}\n";
       for (int i = 0; i < kMany; ++i) s += "class C" + std::to_string(i) + " {}\n";
       return s;
     },
     [] {
       return std::vector<std::string>{"A.java:" + std::to_string(kMany + 2) + ": #213 m is already defined in A"};
     }},
    {"MethodsCallingTheirPredecessor",
     [] {
       std::string s = "class A {\n  void m0() {}\n";
       for (int i = 1; i < kMany; ++i) s += "  void m" + std::to_string(i) + "() { m" + std::to_string(i - 1) + "(); }\n";
       return s + "  void m0() {}\n}\n";
     },
     [] {
       return std::vector<std::string>{"A.java:" + std::to_string(kMany + 2) + ": #213 m0 is already defined in A"};
     }},
    {"MemberClassChain",
     [] {
       std::string s = "class A {\n  class M0 {}\n";
       for (int i = 1; i < kMany; ++i) s += "  class M" + std::to_string(i) + " extends M" + std::to_string(i - 1) + " {}\n";
       // Classes and interfaces nested in a type share one set of names, so an interface M0
       // clashes with the class M0.
       return s + "  interface M0 {}\n}\n";
     },
     [] {
       return std::vector<std::string>{"A.java:" + std::to_string(kMany + 2) + ": #213 M0 is already defined in A"};
     }},
    {"TopLevelClassChain",
     [] {
       std::string s = "class C0 {}\n";
       // Each class extends the one before it, so C99999 has 99,999 generated superclasses. Code
       // that recursed once per superclass would nest that deep.
       for (int i = 1; i < kMany; ++i) s += "class C" + std::to_string(i) + " extends C" + std::to_string(i - 1) + " {}\n";
       return s + "class C1 {}\n";
     },
     [] {
       return std::vector<std::string>{"A.java:" + std::to_string(kMany + 1) + ": #213 C1 is already defined in this file"};
     }},
  };
  return all;
}

class Duplicates : public LargeInput {};

TEST_P(Duplicates, OnlyTheLastDeclarationIsReported) {
  const Family& family = GetParam();
  // The whole lists are compared, so a second diagnostic caused by the duplicate fails the test
  // just as a missing one does. This runs in the test process, without the address-space limit.
  EXPECT_EQ(diagnosticsOf(family.source()), family.expected()) << family.name;
}

INSTANTIATE_TEST_SUITE_P(Families, Duplicates, ::testing::ValuesIn(duplicates()),
                         [](const ::testing::TestParamInfo<Family>& info) { return std::string(info.param.name); });

// ---- deep hierarchies -------------------------------------------------------------------

// Members are found through a superclass chain of 2,000 classes and an
// interface ladder of 30 rungs (each rung reaches the one below along two
// paths, 2^30 paths in all), and a subclass at the bottom of the chain is a
// subtype of its top: only the names that exist nowhere are reported.
constexpr int kChain = 2000;
// With 2^30, about a thousand million, paths, a search that follows each path separately is
// impractical, while one that visits each interface once sees 3 * 30 + 1 = 91.
constexpr int kRungs = 30;

std::string classChain() {
  std::string s = "class C0 { int f; void m() {} }\n";
  for (int i = 1; i < kChain; ++i) s += "class C" + std::to_string(i) + " extends C" + std::to_string(i - 1) + " {}\n";
  return s;
}

std::string interfaceLadder() {
  std::string s = "interface I0 { int K = 1; void run(); }\n";
  for (int k = 0; k < kRungs; ++k) {
    const std::string n = std::to_string(k);
    s += "interface A" + n + " extends I" + n + " {}\ninterface B" + n + " extends I" + n + " {}\n";
    s += "interface I" + std::to_string(k + 1) + " extends A" + n + ", B" + n + " {}\n";
  }
  return s;
}

const std::string kLast = "C" + std::to_string(kChain - 1);
const std::string kTop = "I" + std::to_string(kRungs);

const std::vector<Family>& deepHierarchies() {
  static const std::vector<Family> all = {
    {"FieldsAndMethodsOfAChain",
     [] { return classChain() + "class A { int g(" + kLast + " c) { c.m(); return c.f + c.nope; } }\n"; },
     [] {
       // The message names the declared type of c, C1999, and not C0, where the search for the
       // field ends.
       return std::vector<std::string>{"A.java:" + std::to_string(kChain + 1) + ": #208 cannot find field nope in " +
                                       kLast};
     }},
    {"SubtypeAtTheBottomOfAChain",
     [] {
       // The subtype relation is needed three times: for the assignment to x, for the argument of
       // l.add and for the returned value. The empty expectation means that all three are
       // accepted.
       return classChain() + "class A { C0 g(" + kLast +
              " c) { C0 x = c; java.util.List<C0> l = new java.util.ArrayList<>(); l.add(c); return c; } }\n";
     },
     [] { return std::vector<std::string>{}; }},
    {"ConstantAndMethodOfALadder",
     [] {
       // K and run are reached along many paths but are one field and one method, so neither use
       // is ambiguous.
       return interfaceLadder() + "class D implements " + kTop + " { public void run() {} int g(" + kTop +
              " i) { i.run(); return K + missing; } }\n";
     },
     [] {
       return std::vector<std::string>{"A.java:" + std::to_string(3 * kRungs + 2) + ": #202 cannot find symbol missing"};
     }},
  };
  return all;
}

class DeepHierarchies : public LargeInput {};

TEST_P(DeepHierarchies, OnlyNamesThatExistNowhereAreReported) {
  const Family& family = GetParam();
  EXPECT_EQ(diagnosticsOf(family.source()), family.expected()) << family.name;
}

INSTANTIATE_TEST_SUITE_P(Families, DeepHierarchies, ::testing::ValuesIn(deepHierarchies()),
                         [](const ::testing::TestParamInfo<Family>& info) { return std::string(info.param.name); });

// 100,000 single-type imports of member types, the first one again at the
// end: only that last one is a repeated import.
TEST_F(LargeInput, OnlyTheRepeatedImportIsMarkedDuplicate) {
  std::string owner = "package p;\npublic class Q {\n";
  std::string user;
  for (int i = 0; i < kMany; ++i) {
    owner += "  public static class N" + std::to_string(i) + " {}\n";
    user += "import p.Q.N" + std::to_string(i) + ";\n";
  }
  owner += "}\n";
  user += "import p.Q.N0;\nclass A {}\n";
  gDiagnostics.clear();
  frontend::setDiagnosticWriter(collect);
  // analyse is called directly because diagnosticsOf takes the text of a single file, and the
  // imports need p/Q.java beside A.java.
  analyse({{"p/Q.java", owner}, {"A.java", user}});
  frontend::setDiagnosticWriter(nullptr);
  // Repeating an import is legal Java, so nothing may be written; the repetition is visible only
  // as a flag in the model.
  EXPECT_EQ(gDiagnostics, std::vector<std::string>{});
  std::vector<int> repeated;
  int index = 0;
  // If A.java has no unit the loop does not run, and the comparison below fails instead of the
  // test crashing.
  for (const an_import_declaration* i = unit("A.java") != nullptr ? unit("A.java")->imports : nullptr; i != nullptr;
       i = i->next, ++index) {
    if (i->is_duplicate) repeated.push_back(index);
  }
  // The braces make a vector with the single element 100,000, not one of 100,000 elements. Imports
  // N0 to N99999 have the indices 0 to 99,999, so the repeated N0 has index kMany.
  EXPECT_EQ(repeated, std::vector<int>{kMany});
}

}  // namespace
