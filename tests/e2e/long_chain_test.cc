// The real binary on legal Java with very long chains, which the parser
// builds in loops: binary operators, else-if, calls on calls, field
// accesses, conditionals, casts, prefix operators, assignments. Every walk
// of the model (attribution, metrics, the test-case generator, the
// dependency walker of -typical, the stub generator) recurses once per link
// and must get through the whole chain: the innermost link calls Helper, so
// the metrics count one external call when the walk reached it (under field
// accesses, whose qualifiers the metric walker does not visit, it does
// not), and -typical stubs Helper, which the class under test needs to
// compile, in every family; conditionals in the links make the cyclomatic number
// count every link. A small instance of each family is checked with javac.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "common/run_process.h"
#include "common/temp_dir.h"
#include "frontend/java_tools.h"

namespace {

namespace fs = std::filesystem;

// Links of each chain: far more than a walk that recurses per link gets
// through on a default stack.
constexpr int kLinks = 200000;

const char* const kHelper =
    "public class Helper {\n"
    "  public static int v() { return 1; }\n"
    "  public static boolean b() { return true; }\n"
    "  public static String s() { return \"s\"; }\n"
    "  public static Chain c() { return new Chain(); }\n"
    "}\n";

std::string repeat(const std::string& piece, int times) {
  std::string out;
  out.reserve(piece.size() * static_cast<std::size_t>(times));
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

// Class Chain with the members every family may use and method f, whose
// parameter is declared by signature and whose body is body.
std::string chainClass(const std::string& signature, const std::string& body) {
  return "public class Chain {\n"
         "  public Chain next;\n"
         "  public Chain m(int i) { return this; }\n"
         "  public " + signature + " {\n" + body + "  }\n"
         "}\n";
}

struct Family {
  const char* name;
  std::function<std::string(int)> source;  // Chain.java with a chain of n links
  std::function<long(int)> cyclomatic;     // the VG of f for n links
  // The external calls the metrics count: the call of Helper in the
  // innermost link, except under field accesses, whose qualifiers the
  // metric walker does not visit.
  int externalCalls = 1;
};

// Test names show the family, not its bytes.
void PrintTo(const Family& family, std::ostream* out) { *out << family.name; }

const std::vector<Family>& families() {
  static const std::vector<Family> table = {
      {"IntAdditions",
       [](int n) { return chainClass("int f(boolean b)", "    return Helper.v()" + repeat(" + (b ? 1 : 2)", n - 1) + ";\n"); },
       [](int n) { return long{n}; }},
      {"StringConcatenations",
       [](int n) {
         return chainClass("String f(boolean b)", "    return Helper.s()" + repeat(" + (b ? \"x\" : \"y\")", n - 1) + ";\n");
       },
       [](int n) { return long{n}; }},
      {"ConditionalAnds",
       [](int n) { return chainClass("boolean f(boolean b)", "    return Helper.b()" + repeat(" && b", n - 1) + ";\n"); },
       [](int n) { return long{n}; }},
      {"ConditionalOrs",
       [](int n) { return chainClass("boolean f(boolean b)", "    return Helper.b()" + repeat(" || b", n - 1) + ";\n"); },
       [](int n) { return long{n}; }},
      {"ElseIfs",
       [](int n) {
         std::string body = "    int y = 0;\n    if (x == 0) { y = 1; }\n";
         for (int i = 1; i < n - 1; ++i) body += "    else if (x == " + std::to_string(i) + ") { y = 2; }\n";
         body += "    else if (x == -1) { y = Helper.v(); }\n    return y;\n";
         return chainClass("int f(int x)", body);
       },
       [](int n) { return long{n} + 1; }},
      {"Conditionals",
       [](int n) { return chainClass("int f(boolean b)", "    return " + repeat("b ? 1 : ", n) + "Helper.v();\n"); },
       [](int n) { return long{n} + 1; }},
      {"MethodCalls",
       [](int n) { return chainClass("Chain f(boolean b)", "    return Helper.c()" + repeat(".m(b ? 1 : 2)", n) + ";\n"); },
       [](int n) { return long{n} + 1; }},
      {"FieldAccesses",
       [](int n) { return chainClass("Chain f()", "    return Helper.c()" + repeat(".next", n) + ";\n"); },
       [](int) { return 1L; }, 0},
      {"Casts",
       [](int n) { return chainClass("int f()", "    return " + repeat("(int) ", n) + "Helper.v();\n"); },
       [](int) { return 1L; }},
      {"Negations",
       [](int n) { return chainClass("int f()", "    return " + repeat("- ", n) + "Helper.v();\n"); },
       [](int) { return 1L; }},
      {"Nots",
       [](int n) { return chainClass("boolean f()", "    return " + repeat("!", n) + "Helper.b();\n"); },
       [](int) { return 1L; }},
      {"Assignments",
       [](int n) { return chainClass("int f(int x)", "    int y;\n    y = " + repeat("x = ", n) + "Helper.v();\n    return y;\n"); },
       [](int) { return 1L; }},
  };
  return table;
}

class LongChain : public testing::TestWithParam<Family> {
 protected:
  void SetUp() override {
    env_ = testing_process::toolEnvironment(TAVLIN_BUILD_DIR);
    dir_.write("Chain.java", GetParam().source(kLinks));
    dir_.write("Helper.java", kHelper);
  }

  // Runs the binary on both sources with these options, results in a fresh
  // directory out; expects a clean run.
  std::string run(const std::vector<std::string>& options) {
    const std::string out = dir_.mkdir("out");
    std::vector<std::string> argv{"tavlin", "Chain.java", "Helper.java", "-odir", out};
    argv.insert(argv.end(), options.begin(), options.end());
    const testing_process::Result r = testing_process::run(TAVLIN_BINARY, argv, env_, dir_.path());
    EXPECT_EQ(r.status, 0) << r.err.substr(0, 2000);
    EXPECT_EQ(r.err.find("error"), std::string::npos) << r.err.substr(0, 2000);
    return out;
  }

  testing_fs::TempDir dir_;
  std::map<std::string, std::string> env_;
};

TEST_P(LongChain, IsLegalJava) {
  testing_fs::TempDir javaDir;
  const std::string messages =
      testing_java::compileJava(javaDir, {{"Chain.java", GetParam().source(20)}, {"Helper.java", kHelper}});
  EXPECT_EQ(messages, "");
}

TEST_P(LongChain, MetricsCountEveryLink) {
  const std::string out = run({"-metric"});
  const std::string met = testing_fs::TempDir::readFile(out + "/Chain.met");
  const std::string vg = "<METRIC Key=\"VG\" Value=\"" + std::to_string(GetParam().cyclomatic(kLinks)) + "\"/>";
  EXPECT_NE(met.find(vg), std::string::npos) << vg << "\n" << met.substr(0, 1500);
  const std::string calls =
      "<METRIC Key=\"EXTCOMPCALL\" Value=\"" + std::to_string(GetParam().externalCalls) + "\"/>";
  EXPECT_NE(met.find(calls), std::string::npos) << calls << "\n" << met.substr(0, 1500);
}

TEST_P(LongChain, TypicalTestCaseStubsWhatTheInnermostLinkUses) {
  const std::string out = run({"-tc", "Chain", "-typical"});
  EXPECT_TRUE(fs::exists(out + "/testChain.java"));
  EXPECT_TRUE(fs::exists(out + "/mainTest.java"));
  EXPECT_TRUE(fs::exists(out + "/Helper.java"));
}

TEST_P(LongChain, StubIsWritten) {
  const std::string out = run({"-sc", "Chain"});
  const std::string stub = testing_fs::TempDir::readFile(out + "/Chain.java");
  EXPECT_NE(stub.find(" f("), std::string::npos) << stub.substr(0, 1500);
}

INSTANTIATE_TEST_SUITE_P(Families, LongChain, testing::ValuesIn(families()),
                         [](const testing::TestParamInfo<Family>& info) { return std::string(info.param.name); });

}  // namespace
