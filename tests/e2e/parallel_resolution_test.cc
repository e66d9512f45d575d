// The types of declarations resolved on several threads are those one
// thread resolves, and their errors come out where one thread reports them.
// The real binary analyses the same sources twice: once restricted to one
// CPU, and once on every CPU of the test, where the references to
// supertypes are resolved first and the others (some thousands here, enough
// to be spread over threads) by several threads at once. The status, the
// standard output, the standard error (every diagnostic, in order) and every
// file written (metrics, test case, stubs) must be the same byte for byte.
//
// The fixture is made so that an order broken anywhere shows: a field names
// a member type that a type of a later file inherits, so that one thread
// resolves that type's superclass (and reports it missing) while it
// resolves the field, before the field's own error and long before the
// superclass's own place; names that two on-demand imports make ambiguous;
// types found nowhere, in type arguments too; and enough of them to reach
// the error limit.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "common/run_process.h"
#include "common/one_cpu_and_all.h"
#include "common/temp_dir.h"

namespace {

constexpr int kFiles = 200;

struct Case {
  const char* name;
  int missingSuperEvery;  // 0: none; else every n-th class extends a type found nowhere
  int missingTypeEvery;   // 0: none; else every n-th class has fields of types found nowhere
  int ambiguousEvery;     // 0: none; else every n-th class names a type two imports bring
  int status;             // the status both runs end with
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// A generated file's header has the time of the run in a line of its own.
std::string withoutDate(const std::string& text) {
  static const std::regex date(R"(\n//[A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-9][0-9] [0-9]{2}:[0-9]{2}:[0-9]{2} [0-9]{4}\n)");
  return std::regex_replace(text, date, "\n//@DATE@\n");
}

bool every(int i, int n) { return n > 0 && i > 0 && i % n == 0; }

// Class C<i> of package q extends C<i/2> and declares the member type
// Deep<i>, which the classes beneath it inherit. Its first field names
// Deep<k/4> through C<k> of a later file: found only if C<k/2> extends
// C<k/4>.
std::string source(int i, const Case& c) {
  const std::string n = std::to_string(i);
  const int later = (i * 7 + 5) % kFiles;
  const int earlier = i / 3;
  const std::string base = i == 0 ? "Object" : every(i, c.missingSuperEvery) ? "MissingBase" + n : "C" + std::to_string(i / 2);
  std::string s = "package q;\n\nimport java.util.*;\nimport a.*;\nimport b.*;\n\n";
  s += "public class C" + n + " extends " + base + " {\n";
  s += "  public static class Deep" + n + " {\n    public C" + std::to_string(later) + " owner;\n  }\n";
  s += "  public C" + std::to_string(later) + ".Deep" + std::to_string(later / 4) + " inherited;\n";
  s += "  public List<C" + std::to_string(earlier) + ".Deep" + std::to_string(earlier) + "> nodes;\n";
  s += "  public Map<String, C" + std::to_string(later) + "> table;\n";
  s += "  public OnlyA onlyA;\n  public OnlyB onlyB;\n";
  if (every(i, c.missingTypeEvery)) s += "  public Missing" + n + " missing;\n  public List<AlsoMissing" + n + "> more;\n";
  if (every(i, c.ambiguousEvery)) s += "  public Dup dup;\n";
  for (int m = 0; m < 8; ++m) {
    const std::string k = std::to_string(m);
    const std::string other = std::to_string((i + m * 13) % kFiles);
    s += "  public C" + other + " m" + k + "(C" + other + ".Deep" + other + " node, Set<C" + n + "> seen) {\n";
    s += "    return seen.isEmpty() ? null : node.owner == null ? null : new C" + other + "();\n  }\n";
  }
  s += "}\n";
  return s;
}

class ParallelResolution : public testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    env_ = testing_process::toolEnvironment(TAVLIN_BUILD_DIR);
    dir_.write("a/Dup.java", "package a;\n\npublic class Dup {\n}\n");
    dir_.write("a/OnlyA.java", "package a;\n\npublic class OnlyA {\n}\n");
    dir_.write("b/Dup.java", "package b;\n\npublic class Dup {\n}\n");
    dir_.write("b/OnlyB.java", "package b;\n\npublic class OnlyB {\n}\n");
    files_ = {"a/Dup.java", "a/OnlyA.java", "b/Dup.java", "b/OnlyB.java"};
    for (int i = 0; i < kFiles; ++i) {
      const std::string file = "q/C" + std::to_string(i) + ".java";
      dir_.write(file, source(i, GetParam()));
      files_.push_back(file);
    }
  }

  // A run writing its metrics, a test case of C3 and the stubs of what it
  // uses into the directory out, then moved to keep.
  testing_process::Result run(const std::string& keep) {
    dir_.mkdir("out");
    std::vector<std::string> argv{"tavlin"};
    argv.insert(argv.end(), files_.begin(), files_.end());
    argv.insert(argv.end(), {"-metric", "-tc", "q/C3.java", "-typical", "-j2se", "-odir", "out"});
    testing_process::Result result = testing_process::run(TAVLIN_BINARY, argv, env_, dir_.path());
    std::filesystem::rename(std::filesystem::path(dir_.path()) / "out", std::filesystem::path(dir_.path()) / keep);
    return result;
  }

  testing_fs::TempDir dir_;
  std::map<std::string, std::string> env_;
  std::vector<std::string> files_;
};

TEST_P(ParallelResolution, ResolvesAndReportsWhatOneThreadDoes) {
  const testing_process::Result parallel =
      testing_cpus::expectOneCpuRunsAsAll([this](const std::string& out) { return run(out); }, GetParam().status);
  const auto written = dir_.filesIn("parallel");
  const auto writtenByOne = dir_.filesIn("single");
  ASSERT_EQ(written.size(), writtenByOne.size());
  for (auto one = writtenByOne.begin(), many = written.begin(); one != writtenByOne.end(); ++one, ++many) {
    ASSERT_EQ(many->first, one->first);
    EXPECT_EQ(withoutDate(many->second), withoutDate(one->second)) << one->first;
  }
  const Case& c = GetParam();
  if (c.status == 0) {
    EXPECT_GT(written.size(), static_cast<std::size_t>(kFiles));
  }
  if (c.missingSuperEvery > 0) {
    EXPECT_NE(parallel.err.find("MissingBase"), std::string::npos) << parallel.err;
  }
  if (c.ambiguousEvery > 0) {
    EXPECT_NE(parallel.err.find("Dup"), std::string::npos) << parallel.err;
  }
}

const Case kCases[] = {
    {"NoErrors", 0, 0, 0, 0},
    {"ErrorsFoundOutOfOrder", 37, 23, 17, 0},
    // Two missing types in every class: the limit of 100 ends the
    // compilation with errors held by several threads.
    {"ErrorLimitReachedInResolution", 0, 1, 0, 4},
};

INSTANTIATE_TEST_SUITE_P(Fixtures, ParallelResolution, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
