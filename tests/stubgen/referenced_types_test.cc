// Tests of the walker that lists every type a class's source refers to,
// over models the real front end builds from small Java programs: one table
// of the places a type can be referred to from, each fixture also compiled
// with javac (javac 25 for the few in Java 21).
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "common/run_process.h"
#include "common/temp_dir.h"
#include "frontend/java_tools.h"
#include "frontend/model_fixture.h"
#include "stubgen/referenced_types.h"

namespace {

using testing_model::nameOf;
using Files = std::vector<std::pair<std::string, std::string>>;

// The library the class under test refers to.
const Files kLibrary = {
    {"p/Used.java",
     "package p;\n\npublic class Used {\n  public static int COUNT = 1;\n  public static Object make() { return null; }\n"
     "  public static class Part {}\n}\n"},
    {"p/Maker.java", "package p;\n\npublic class Maker {\n  public static Used make() { return null; }\n}\n"},
    {"p/Fault.java", "package p;\n\npublic class Fault extends RuntimeException {}\n"},
    {"p/Hidden.java", "package p;\n\npublic class Hidden {\n  public int size() { return 0; }\n}\n"},
    {"p/Source.java", "package p;\n\npublic class Source {\n  public static Hidden hidden() { return null; }\n}\n"},
    {"p/Derived.java", "package p;\n\npublic class Derived extends Used {}\n"},
    {"p/Box.java", "package p;\n\npublic record Box(Object content) {}\n"},
};

// Wraps small pieces of Java that mention a library type into a class app.Main and sends the same
// sources two ways. The parameterized test analyses them and looks for the expected name in the
// walker's list, while the two fixture tests hand them to a real javac, split by the java21 flag.
// Both ways take their files from filesOf(), so what javac accepts is exactly what the walker is
// tested on.
struct Case {
  const char* place;
  // Either empty or complete import declarations with their newline, since the text is pasted in
  // unchanged.
  const char* imports;  // after "import p.*;"
  const char* members;  // of class Main
  // The simple name, as nameOf() gives it: "Part" for Used.Part, without package or outer class.
  const char* expected;  // a type the list must hold
  bool java21 = false;   // written in Java 21, which javac 17 does not accept
};

// Some sources do not spell the expected type at all. Source.hidden().size() needs Hidden only as
// the type of a value, Maker.make() brings in Used as its result, and Derived::make names Derived
// although Used declares the method. The single-type import case has no members, so the import
// alone must be enough.
const Case kCases[] = {
    {"field initializer", "", "  private Object o = Used.make();\n", "Used"},
    {"throws clause", "", "  public void m() throws Fault {}\n", "Fault"},
    {"static initializer", "", "  static { Used.make(); }\n", "Used"},
    {"instance initializer", "", "  { Object o = Used.COUNT; }\n", "Used"},
    {"cast", "", "  Object m(Object x) { return (Used) x; }\n", "Used"},
    {"class literal", "", "  Object m() { return Used.class; }\n", "Used"},
    {"static field", "", "  int m() { return Used.COUNT; }\n", "Used"},
    {"catch parameter", "", "  void m() { try { m(); } catch (Fault f) { } }\n", "Fault"},
    {"anonymous class's superclass", "", "  Object m() { return new Used() { }; }\n", "Used"},
    {"value of an expression", "", "  int m() { return Source.hidden().size(); }\n", "Hidden"},
    {"single-type import only", "import p.Used;\n", "", "Used"},
    {"member type", "", "  Used.Part part;\n", "Part"},
    {"local variable initializer", "", "  void m() { Object o = Maker.make(); }\n", "Used"},
    {"anonymous class's body", "",
     "  Object m() { return new Object() { public String toString() { return \"\" + Used.make(); } }; }\n", "Used"},
    {"lambda body", "", "  Runnable r = () -> Used.make();\n", "Used"},
    {"method reference's declaring class", "", "  java.util.function.Supplier<Object> s = Derived::make;\n",
     "Used"},
    {"switch expression arm", "", "  int m(int k) { return switch (k) { case 1 -> Used.COUNT; default -> 0; }; }\n",
     "Used"},
    {"record pattern's component", "",
     "  int m(Object o) { return switch (o) { case Box(Used u) -> 1; default -> 0; }; }\n", "Used", true},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Case.
// Without it a failing case would be shown as raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.place; }

std::string mainSource(const Case& c) {
  // Inner and the field that uses it go into each case, so that the class refers to one of its own
  // members and the test can check that the list leaves it out.
  return std::string("package app;\n\nimport p.*;\n") + c.imports + "\npublic class Main {\n" + c.members +
         "  public static class Inner {}\n  Inner inner;\n}\n";
}

Files filesOf(const Case& c) {
  Files files = kLibrary;
  files.emplace_back("app/Main.java", mainSource(c));
  return files;
}

class ReferencedTypesTest : public testing_model::ModelFixture, public testing::WithParamInterface<Case> {};

TEST_P(ReferencedTypesTest, ListsTheTypeOnceAndNotTheClassOrItsMembers) {
  const Case& c = GetParam();
  ASSERT_EQ(analyse(filesOf(c), true), kFrontEndOk);
  ASSERT_EQ(front_end_error_count(), 0);
  a_reference_type* main = type(unit("app/Main.java"), "Main");
  ASSERT_NE(main, nullptr);
  ReferencedTypes walker;
  std::vector<std::string> names;
  for (const a_reference_type* t : walker.of(main)) names.push_back(nameOf(t));
  // Exactly one: zero means the place was not walked, two that a type reached by several routes
  // was listed again.
  EXPECT_EQ(std::count(names.begin(), names.end(), c.expected), 1) << testing::PrintToString(names);
  EXPECT_EQ(std::count(names.begin(), names.end(), "Main"), 0) << testing::PrintToString(names);
  // The field of type Inner is a real reference, so its absence shows that own members are
  // filtered out, not that none was met.
  EXPECT_EQ(std::count(names.begin(), names.end(), "Inner"), 0) << testing::PrintToString(names);
}

INSTANTIATE_TEST_SUITE_P(Places, ReferencedTypesTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) {
                           std::string name = info.param.place;
                           // GoogleTest accepts only letters, digits and underscores here, and the
                           // names must differ: "anonymous class's body" becomes
                           // "anonymous_class_s_body". A place with other punctuation needs its
                           // character added to this test.
                           for (char& ch : name) ch = (ch == ' ' || ch == '\'' || ch == '-') ? '_' : ch;
                           return name;
                         });

TEST(ReferencedTypesFixtures, AreValidJava) {
  if (!testing_java::jdkTool("javac")) GTEST_SKIP() << "javac not found";
  for (const Case& c : kCases) {
    if (c.java21) continue;
    // A new directory for each case, because they all define app.Main and must not see each
    // other's files or classes.
    testing_fs::TempDir dir;
    EXPECT_EQ(testing_java::compileJava(dir, filesOf(c)), "") << c.place;
  }
}

// Takes just the cases the previous test passes over, so each case is compiled by one of the two.
TEST(ReferencedTypesFixtures, InJava21AreValidJava) {
  const std::string javac = "/usr/lib/jvm/temurin-25-jdk-amd64/bin/javac";
  if (::access(javac.c_str(), X_OK) != 0) GTEST_SKIP() << "no javac 25 at " << javac;
  for (const Case& c : kCases) {
    if (!c.java21) continue;
    testing_fs::TempDir dir;
    // The first element is the program's own name, as in argv. The release option holds the newer
    // compiler to the language and library of Java 21, and classes go to a directory apart from
    // src.
    std::vector<std::string> args{"javac", "--release", "21", "-d", dir / "classes", "-Xlint:none"};
    for (const auto& [name, text] : filesOf(c)) args.push_back(dir.write("src/" + name, text));
    const testing_process::Result result = testing_process::run(javac, args, testing_process::currentEnvironment(), "");
    // Only the exit status decides; the compiler's output is attached to explain a failure.
    EXPECT_EQ(result.status, 0) << c.place << ":\n" << result.out << result.err;
  }
}

}  // namespace
