// Sources parsed on several threads are bound and resolved as on one thread.
// The real binary analyses the same sources twice: once restricted to one
// CPU, where every file is read, parsed and bound in turn, and once on every
// CPU of the test, where files are parsed on several threads while those
// before them are bound. The status, the standard output, the standard error
// (every diagnostic, in order) and the metrics files must be the same byte
// for byte.
//
// The fixture is made so that an order broken anywhere shows: files of very
// different sizes (so that parsing finishes out of order), types that extend
// and name types and member types of files before and after them, errors of
// syntax and of resolution in several files, and sources that the class path
// provides on demand, which name each other and have errors of their own.
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "common/run_process.h"
#include "common/one_cpu_and_all.h"
#include "common/temp_dir.h"

namespace {

constexpr int kFiles = 64;
constexpr int kOnDemand = 8;

struct Case {
  const char* name;
  int syntaxErrorEvery;   // 0: none; else every n-th file has one
  int missingTypeEvery;   // 0: none; else every n-th file names a type found nowhere
  int status;             // the status both runs end with
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

bool every(int i, int n) { return n > 0 && i % n == 0; }

// Class A<i> of package p: it extends a class of an earlier file, names the
// member types of files before and after it and a source of the class path,
// and has from none to a few dozen methods.
std::string source(int i, const Case& c) {
  const std::string n = std::to_string(i);
  const std::string later = std::to_string((i * 7 + 3) % kFiles);
  const std::string earlier = std::to_string(i / 3);
  std::string s = "package p;\n\nimport java.util.*;\nimport r.*;\n\n";
  s += "public class A" + n + (i == 0 ? "" : " extends A" + std::to_string(i / 2)) + " implements Comparable<A" + n +
       "> {\n";
  s += "  public static class Node" + n + " {\n    public A" + later + ".Node" + later + " link;\n  }\n";
  s += "  protected A" + later + " next;\n";
  s += "  protected List<A" + earlier + ".Node" + earlier + "> nodes = new ArrayList<>();\n";
  s += "  protected D" + std::to_string(i % kOnDemand) + " fromClassPath;\n";
  if (every(i, c.missingTypeEvery)) s += "  protected Missing" + n + " missing;\n";
  if (every(i, c.syntaxErrorEvery)) s += "  int broken" + n + " = ;\n  int alsoBroken" + n + " = * 2;\n";
  s += "  public int compareTo(A" + n + " other) { return hashCode() - other.hashCode(); }\n";
  for (int m = 0; m < (i * 37) % 41; ++m) {
    const std::string k = std::to_string(m);
    s += "  int m" + k + "(int x, Map<String, A" + later + "> table) {\n";
    s += "    int y = x * " + k + " + table.size();\n    for (int j = 0; j < y; ++j) y -= j;\n    return y;\n  }\n";
  }
  s += "}\n";
  return s;
}

// Class D<k> of package r, read from the class path when first named: it
// names the next one and, for some, a type found nowhere.
std::string onDemandSource(int k) {
  const std::string n = std::to_string(k);
  std::string s = "package r;\n\npublic class D" + n + " {\n";
  s += "  public D" + std::to_string((k + 1) % kOnDemand) + " next;\n";
  if (k % 3 == 1) s += "  public Unknown" + n + " unknown;\n";
  s += "  public int size() { return " + n + "; }\n}\n";
  return s;
}

class ParallelBinding : public testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    env_ = testing_process::toolEnvironment(TAVLIN_BUILD_DIR);
    for (int i = 0; i < kFiles; ++i) {
      const std::string file = "p/A" + std::to_string(i) + ".java";
      dir_.write(file, source(i, GetParam()));
      files_.push_back(file);
    }
    for (int k = 0; k < kOnDemand; ++k) dir_.write("lib/r/D" + std::to_string(k) + ".java", onDemandSource(k));
  }

  // A run writing its metrics files into out.
  testing_process::Result run(const std::string& out) {
    dir_.mkdir(out);
    std::vector<std::string> argv{"tavlin"};
    argv.insert(argv.end(), files_.begin(), files_.end());
    argv.insert(argv.end(), {"-metric", "-odir", out, "-classpath", "lib"});
    return testing_process::run(TAVLIN_BINARY, argv, env_, dir_.path());
  }


  testing_fs::TempDir dir_;
  std::map<std::string, std::string> env_;
  std::vector<std::string> files_;
};

TEST_P(ParallelBinding, ReportsAndMeasuresWhatOneThreadDoes) {
  const testing_process::Result parallel =
      testing_cpus::expectOneCpuRunsAsAll([this](const std::string& out) { return run(out); }, GetParam().status);
  const auto measuredInParallel = dir_.filesIn("parallel");
  EXPECT_EQ(measuredInParallel, dir_.filesIn("single"));
  if (GetParam().status == 0) {
    EXPECT_EQ(measuredInParallel.size(), static_cast<std::size_t>(kFiles + kOnDemand));
  }
  if (GetParam().syntaxErrorEvery + GetParam().missingTypeEvery > 0) {
    EXPECT_NE(parallel.err.find("error #"), std::string::npos) << "the fixture has no errors";
  }
}

const Case kCases[] = {
    {"NoErrorsButOnDemand", 0, 0, 0},
    {"ErrorsInSeveralFiles", 7, 5, 5},
    // Two syntax errors in every file: the limit of 100 ends the compilation
    // while files after it are still being parsed.
    {"ErrorLimitReachedInBinding", 1, 0, 4},
};

INSTANTIATE_TEST_SUITE_P(Fixtures, ParallelBinding, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
