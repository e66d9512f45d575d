// Programs whose sources come both from the command line and from source
// directories on the class path (read on demand when a type is first needed):
// valid Java, compiled by javac with the same directory as its source path,
// must give no diagnostic, and every call must resolve to the method expected.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "frontend/base/diagnostic.h"
#include "frontend/java_tools.h"
#include "frontend/model_query.h"

namespace {

using testing_model::ScopedClassPath;

// The diagnostics of one run, as "file:line: #number text".
std::vector<std::string> gDiagnostics;

void keepDiagnostic(const frontend::Diagnostic& d) {
  bool allUsed = true;
  std::string text = d.fileName + ":" + std::to_string(d.line) + ": #" + std::to_string(d.number) + " ";
  for (char16_t c : frontend::expandFillIns(frontend::englishMessageText(d.number), d.fillIns, &allUsed)) {
    text += c < 0x80 ? static_cast<char>(c) : '?';
  }
  gDiagnostics.push_back(std::move(text));
}

struct SiteWant {
  int line;  // of the first command-line file
  const char* target;
};

struct Case {
  const char* name;
  testing_java::Sources commandLine;  // the first file holds the expected sites
  testing_java::Sources sourcePath;   // a source directory on the class path
  std::vector<SiteWant> sites;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// A class on the source path with many members: binding it adds many type
// references at once, while the type that asked for it is being resolved.
std::string manyMembers(const std::string& package, const std::string& name, int count) {
  std::string text = "package " + package + ";\nimport java.util.*;\npublic class " + name + "<E> {\n";
  for (int i = 0; i < count; ++i) {
    const std::string n = std::to_string(i);
    text += "  public List<Map<String, E>> m" + n + "(Map<E, List<String>> a, Set<E>... rest) { return null; }\n";
  }
  text += "  public static <O> List<List<O>> partition(Iterable<? extends O> it, java.util.function.Predicate<? super O> p) "
          "{ return null; }\n"
          "  @SafeVarargs\n"
          "  public static <O> List<List<O>> partition(Iterable<? extends O> it, "
          "java.util.function.Predicate<? super O>... ps) { return null; }\n"
          "}\n";
  return text;
}

const std::vector<Case>& cases() {
  static const std::vector<Case> all = {
      // A package that only the command line's files declare is imported on
      // demand like any other.
      {"ImportOnDemandOfASourcePackage",
       {{"q/B.java",
         "package q;\n"
         "import p.*;\n"
         "public class B {\n"
         "  int w(A a) { return a.v() + new C().u(); }\n"
         "}\n"},
        {"p/A.java", "package p;\npublic class A { public int v() { return 1; } }\n"},
        {"p/C.java", "package p;\npublic class C { public int u() { return 2; } }\n"}},
       {},
       {{4, "p.A.v()"}, {4, "p.C.u()"}, {4, "p.C.<init>()"}}},
      // The same when the package's only unit is found on the source path.
      {"ImportOnDemandOfAPackageOnTheSourcePath",
       {{"q/B.java",
         "package q;\n"
         "import p.*;\n"
         "public class B {\n"
         "  int w(A a) { return a.v(); }\n"
         "}\n"}},
       {{"p/A.java", "package p;\npublic class A { public int v() { return 1; } }\n"}},
       {{4, "p.A.v()"}}},
      // Types found on demand while a generic method's parameter types are
      // read: their binding must not disturb the reference being resolved.
      {"SourcesFoundWhileResolvingGenericSignatures",
       {{"Main.java",
         "import big.*;\n"
         "import java.util.*;\n"
         "class Main {\n"
         "  <T> List<List<T>> split(Big<T> big, Iterable<T> items, T sample) {\n"
         "    return Big.partition(items, x -> x.equals(sample));\n"
         "  }\n"
         "  <T> int count(Big<T> big, Other<T> other, T t) { return other.size(big); }\n"
         "}\n"}},
       {{"big/Big.java", manyMembers("big", "Big", 200)},
        {"big/Other.java",
         "package big;\n"
         "public class Other<T> {\n"
         "  public int size(Big<T> of) { return 0; }\n"
         "  public int size(Big<T> of, T... more) { return more.length; }\n"
         "}\n"}},
       {{5, "big.Big.partition(java.lang.Iterable,java.util.function.Predicate)"},
        {7, "big.Other.size(big.Big)"}}},
      // Overloads of a source found on demand that differ in a varargs
      // parameter are two methods, not a duplicate.
      {"VarargsOverloadsOfAnOnDemandSource",
       {{"Main.java",
         "import java.util.*;\n"
         "class Main {\n"
         "  int f(List<String> l) {\n"
         "    return u.Iters.partition(l, s -> s.isEmpty()).size()\n"
         "        + u.Iters.partition(l, s -> s.isEmpty(), s -> s.isBlank()).size();\n"
         "  }\n"
         "}\n"}},
       {{"u/Iters.java", manyMembers("u", "Iters", 3)}},
       {{4, "u.Iters.partition(java.lang.Iterable,java.util.function.Predicate)"},
        {5, "u.Iters.partition(java.lang.Iterable,java.util.function.Predicate[])"}}},
  };
  return all;
}

class SourcePath : public testing_model::ModelFixture, public ::testing::WithParamInterface<Case> {
 protected:
  void SetUp() override {
    gDiagnostics.clear();
    frontend::setDiagnosticWriter(keepDiagnostic);
  }
  void TearDown() override { frontend::setDiagnosticWriter(nullptr); }
};

TEST_P(SourcePath, AnalysedWithoutDiagnostics) {
  const Case& c = GetParam();
  const testing_fs::TempDir lib;
  for (const auto& [name, text] : c.sourcePath) lib.write(name, text);
  const ScopedClassPath classPath(lib.path());
  ASSERT_EQ(analyse(c.commandLine, true), kFrontEndOk);
  std::string all;
  for (const std::string& d : gDiagnostics) all += "\n  " + d;
  EXPECT_TRUE(gDiagnostics.empty()) << c.name << ":" << all;
  const a_compilation_unit* u = unit(c.commandLine.front().first);
  ASSERT_NE(u, nullptr);
  const testing_model::UnitModel model = testing_model::walkUnit(u);
  for (const SiteWant& want : c.sites) {
    const std::vector<const testing_model::Site*> found = testing_model::sitesAt(model, want.line);
    std::string seen;
    for (const testing_model::Site* s : found) seen += "\n  " + s->target;
    EXPECT_TRUE(std::any_of(found.begin(), found.end(), [&](const auto* s) { return s->target == want.target; }))
        << c.name << " line " << want.line << ": expected " << want.target << ", found:" << seen;
  }
}

INSTANTIATE_TEST_SUITE_P(Programs, SourcePath, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// The programs are valid Java: javac compiles the command line's files with
// the class path's directory as its source path.
TEST(SourcePathPrograms, AreValidJava) {
  if (!testing_java::jdkTool("javac")) GTEST_SKIP() << "javac not found";
  for (const Case& c : cases()) {
    const testing_fs::TempDir dir;
    for (const auto& [name, text] : c.sourcePath) dir.write("lib/" + name, text);
    EXPECT_EQ(testing_java::compileJava(dir, c.commandLine, {"-sourcepath", dir / "lib"}), "") << c.name;
  }
}

}  // namespace
