// Attribution on several threads gives what attribution on one thread gives.
// The same sources are analysed twice by the real binary: with only the JDK
// on the class path, where the bodies are attributed on several threads, and
// with a directory holding a source added to it, where they are attributed
// on one, since sources found on demand are analysed in order. The
// status, the standard error (every diagnostic, in order, up to the error
// limit) and the metrics files must be the same byte for byte. Each class
// has more members than a short scope and uses those of the next class, so
// that the threads look up long scopes that the main thread indexed; with
// many files a thread takes several classes at a time.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "common/run_process.h"
#include "common/temp_dir.h"

namespace {

// Constants each class declares, more than a scope searched without an index.
constexpr int kConstants = 30;

// Class number i of files in the fixture: generic collections, calls into
// the next class, its constants and its member type, and into the JDK, a
// lambda, an anonymous class; every errorEvery-th class also has errors in
// its bodies (types and methods found nowhere).
std::string source(int i, int files, int errorEvery) {
  const std::string name = "C" + std::to_string(i);
  const std::string next = "C" + std::to_string((i + 1) % files);
  std::string s = "package p;\n\nimport java.util.*;\nimport java.util.function.Function;\n\n";
  s += "public class " + name + " {\n";
  for (int k = 0; k < kConstants; ++k) s += "  static final int K" + std::to_string(k) + " = " + std::to_string(k) + ";\n";
  s += "  static class Box { int size() { return K1; } }\n";
  s += "  int h() { " + next + ".Box b = new " + next + ".Box(); return b.size() + " + next + ".K" +
       std::to_string(i % kConstants) + "; }\n";
  s += "  private final List<String> names = new ArrayList<>();\n";
  s += "  private final Map<String, Integer> counts = new HashMap<>();\n";
  s += "  static int twice(int x) { return 2 * x; }\n";
  s += "  int f(int x) { return x > 0 ? " + next + ".twice(x - 1) + names.size() : counts.getOrDefault(\"k\", 0); }\n";
  s += "  String g(List<? extends CharSequence> items) {\n";
  s += "    Function<CharSequence, String> text = c -> c.toString().trim();\n";
  s += "    StringBuilder out = new StringBuilder();\n";
  s += "    for (CharSequence c : items) out.append(text.apply(c)).append(',');\n";
  s += "    Comparator<String> order = new Comparator<String>() {\n";
  s += "      public int compare(String a, String b) { return a.length() - b.length(); }\n";
  s += "    };\n";
  s += "    names.sort(order);\n";
  s += "    return out.toString();\n";
  s += "  }\n";
  if (errorEvery > 0 && i % errorEvery == 0) {
    const std::string n = std::to_string(i);
    s += "  void broken() {\n";
    s += "    MissingA" + n + " a = null;\n";
    s += "    MissingB" + n + " b = new MissingB" + n + "();\n";
    s += "    nothing" + n + "(a, b);\n";
    s += "    names.noSuchMethod" + n + "();\n";
    s += "  }\n";
  }
  s += "}\n";
  return s;
}

struct Case {
  const char* name;
  int files;
  int errorEvery;  // 0: no errors
  int status;      // the status both runs end with
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class ParallelAttribution : public testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    env_ = testing_process::toolEnvironment(TAVLIN_BUILD_DIR);
    for (int i = 0; i < GetParam().files; ++i) {
      const std::string file = "p/C" + std::to_string(i) + ".java";
      dir_.write(file, source(i, GetParam().files, GetParam().errorEvery));
      files_.push_back(file);
    }
    dir_.write("sources/Unused.java", "class Unused {}\n");
  }

  // A run writing its metrics files into out; more options after the files.
  testing_process::Result run(const std::string& out, const std::vector<std::string>& options) {
    dir_.mkdir(out);
    std::vector<std::string> argv{"tavlin"};
    argv.insert(argv.end(), files_.begin(), files_.end());
    argv.insert(argv.end(), {"-metric", "-odir", out});
    argv.insert(argv.end(), options.begin(), options.end());
    return testing_process::run(TAVLIN_BINARY, argv, env_, dir_.path());
  }


  testing_fs::TempDir dir_;
  std::map<std::string, std::string> env_;
  std::vector<std::string> files_;
};

TEST_P(ParallelAttribution, ReportsAndMeasuresWhatOneThreadDoes) {
  const auto parallel = run("parallel", {});
  const auto single = run("single", {"-classpath", "sources"});
  EXPECT_EQ(parallel.status, GetParam().status) << parallel.err;
  EXPECT_EQ(single.status, GetParam().status) << single.err;
  EXPECT_EQ(parallel.out, single.out);
  EXPECT_EQ(parallel.err, single.err);
  const auto measuredInParallel = dir_.filesIn("parallel");
  EXPECT_EQ(measuredInParallel, dir_.filesIn("single"));
  if (GetParam().status == 0) {
    EXPECT_EQ(measuredInParallel.size(), static_cast<std::size_t>(GetParam().files));
  }
  if (GetParam().errorEvery > 0) {
    EXPECT_NE(parallel.err.find("error #"), std::string::npos) << "the fixture has no errors";
  }
}

const Case kCases[] = {
    {"NoErrors", 48, 0, 0},
    {"ErrorsInSomeBodies", 48, 5, 0},
    // Two errors that count toward the limit in every class: the limit of
    // 100 ends the compilation in the middle of the classes.
    {"ErrorLimitReachedInBodies", 48, 1, 4},
    {"ManyFiles", 400, 50, 0},
};

INSTANTIATE_TEST_SUITE_P(Fixtures, ParallelAttribution, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
