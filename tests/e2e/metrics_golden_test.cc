// The metrics files of the real binary: each fixture under metrics/ holds
// small Java sources and, for each, the expected metrics file, compared byte
// for byte (the directory of the analysed file is written as @DIR@ in the
// expected file); the .notes file beside it derives the values. Then which
// files get metrics under -one_level_metrics and -restrict_dir_metrics, the
// names -ofile and -odir give, the run log, and how a metrics file that
// cannot be written ends the run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "common/run_process.h"
#include "common/temp_dir.h"
#include "frontend/java_tools.h"

namespace {

namespace fs = std::filesystem;

const std::string kFixtures = TAVLIN_METRICS_FIXTURES;

std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// The names of the files of a directory with that extension, sorted.
std::vector<std::string> filesWithExtension(const std::string& directory, const std::string& extension) {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(directory, error)) {
    if (entry.path().extension() == extension) names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

class MetricsRun : public testing::Test {
 protected:
  void SetUp() override {
    env_ = testing_process::toolEnvironment(TAVLIN_BUILD_DIR);
  }

  // Runs the binary in the temporary directory with these arguments.
  testing_process::Result run(const std::vector<std::string>& args) {
    std::vector<std::string> argv{"tavlin"};
    argv.insert(argv.end(), args.begin(), args.end());
    return testing_process::run(TAVLIN_BINARY, argv, env_, dir_.path());
  }

  // The absolute path of the temporary directory as the program sees it.
  std::string realDir() const { return fs::canonical(dir_.path()).string(); }

  std::string read(const std::string& name) const { return testing_fs::TempDir::readFile(dir_ / name); }

  testing_fs::TempDir dir_;
  std::map<std::string, std::string> env_;
};

// ---- golden files ---------------------------------------------------------------

struct Golden {
  const char* fixture;  // a directory under metrics/: its .java files are analysed together
  const char* aim;
};

void PrintTo(const Golden& g, std::ostream* os) { *os << g.fixture; }

const Golden kGoldens[] = {
    {"decisions", "every decision kind, all catch clauses walked"},
    {"nesting", "deepest nesting, synchronized and labels"},
    {"switches", "case groups of switch statements and expressions, yield"},
    {"conditions", "&& and || inside and outside conditions, for initializers"},
    {"external", "external calls and variables by declaration, this() and super()"},
    {"overloads", "overloads are distinct declarations"},
    {"nested", "nested, member interface, local and anonymous classes"},
    {"interfaces", "top-level and member interfaces"},
    {"implicit", "implicit constructors, enums, records, initializers"},
    {"lambdas", "lambda bodies in place, method and constructor references"},
    {"comments", "line classes and comment counts"},
    {"text_blocks", "text blocks"},
};

class GoldenMetrics : public MetricsRun, public testing::WithParamInterface<Golden> {};

TEST_P(GoldenMetrics, MatchByteForByte) {
  const std::string fixture = kFixtures + "/" + GetParam().fixture;
  const std::vector<std::string> sources = filesWithExtension(fixture, ".java");
  const std::vector<std::string> goldens = filesWithExtension(fixture, ".met");
  ASSERT_FALSE(sources.empty());
  ASSERT_EQ(goldens.size(), sources.size()) << "one expected metrics file per source";
  for (const std::string& source : sources) fs::copy_file(fixture + "/" + source, dir_ / source);
  dir_.mkdir("out");

  std::vector<std::string> args = sources;
  args.insert(args.end(), {"-metric", "-odir", "out", "-studiolog", "run.log"});
  const auto r = run(args);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err.find("tavlinrun "), std::string::npos) << "the fixture must analyse cleanly:\n" << r.err;

  EXPECT_EQ(filesWithExtension(dir_ / "out", ".met"), goldens);
  std::string expectedLog;
  for (const std::string& golden : goldens) {
    const std::string expected = replaceAll(testing_fs::TempDir::readFile(fixture + "/" + golden), "@DIR@", realDir());
    EXPECT_EQ(read("out/" + golden), expected) << golden;
    expectedLog += "MET out/" + golden + "\n";
  }
  EXPECT_EQ(read("run.log"), expectedLog);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, GoldenMetrics, testing::ValuesIn(kGoldens),
                         [](const testing::TestParamInfo<Golden>& info) { return std::string(info.param.fixture); });

// The fixtures are real Java: javac compiles each of them.
TEST_P(GoldenMetrics, FixtureIsValidJava) {
  if (!testing_java::jdkTool("javac")) GTEST_SKIP() << "javac not found";
  const std::string fixture = kFixtures + "/" + GetParam().fixture;
  testing_java::Sources sources;
  for (const std::string& name : filesWithExtension(fixture, ".java")) {
    sources.emplace_back(name, testing_fs::TempDir::readFile(fixture + "/" + name));
  }
  EXPECT_EQ(testing_java::compileJava(dir_, sources), "");
}

// ---- which files, under which names ------------------------------------------------

// A.java and other/C.java are named on the command line; A uses p.B, which
// the analysis finds as a source on the class path (lib/p/B.java).
class MetricsSelection : public MetricsRun {
 protected:
  void SetUp() override {
    MetricsRun::SetUp();
    dir_.write("A.java", "class A {\n  p.B b;\n}\n");
    dir_.write("lib/p/B.java", "package p;\npublic class B {\n  public int f() { return 1; }\n}\n");
    dir_.write("other/C.java", "class C {}\n");
    dir_.mkdir("out");
  }

  // The metrics files a run with these further options writes into out.
  std::vector<std::string> metricsFilesOf(const std::vector<std::string>& options) {
    std::vector<std::string> args{"A.java", "other/C.java", "-classpath", "lib", "-odir", "out"};
    args.insert(args.end(), options.begin(), options.end());
    const auto r = run(args);
    EXPECT_EQ(r.status, 0) << r.err;
    return filesWithExtension(dir_ / "out", ".met");
  }
};

struct SelectionCase {
  const char* name;
  std::vector<std::string> options;
  std::vector<std::string> written;
};

void PrintTo(const SelectionCase& c, std::ostream* os) { *os << c.name; }

class MetricsSelectionCases : public MetricsSelection, public testing::WithParamInterface<SelectionCase> {};

TEST_P(MetricsSelectionCases, WriteTheseFiles) { EXPECT_EQ(metricsFilesOf(GetParam().options), GetParam().written); }

const SelectionCase kSelections[] = {
    {"NoMetricOption", {}, {}},
    {"EveryFileIncludingTheClassPathSource", {"-metric"}, {"A.met", "B.met", "C.met"}},
    {"OneLevelKeepsFilesNamedOnTheCommandLine", {"-metric", "-one_level_metrics"}, {"A.met", "C.met"}},
    {"RestrictedDirectoryHoldingTheFile", {"-metric", "-restrict_dir_metrics", "other"}, {"C.met"}},
    {"MissingRestrictedDirectoryIsSkipped", {"-metric", "-restrict_dir_metrics", "missing", "lib/p"}, {"B.met"}},
    {"OneLevelTakesPrecedence",
     {"-metric", "-one_level_metrics", "-restrict_dir_metrics", "lib/p"},
     {"A.met", "C.met"}},
};

INSTANTIATE_TEST_SUITE_P(Options, MetricsSelectionCases, testing::ValuesIn(kSelections),
                         [](const testing::TestParamInfo<SelectionCase>& info) {
                           return std::string(info.param.name);
                         });

// Every file's metrics are named after -ofile; the run numbers them, in the
// files' order, so that none takes another's place, and says so.
TEST_F(MetricsSelection, OutputFileNamesTheResultForEveryFile) {
  const auto r = run({"A.java", "other/C.java", "-classpath", "lib", "-odir", "out", "-metric", "-one_level_metrics",
                      "-ofile", "sub/all.txt", "-studiolog", "run.log"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(filesWithExtension(dir_ / "out", ".met"), (std::vector<std::string>{"all.met", "all_1.met"}));
  EXPECT_NE(read("out/all.met").find("<FILE Name=\"A.java\""), std::string::npos);
  EXPECT_NE(read("out/all_1.met").find("<FILE Name=\"C.java\""), std::string::npos);
  EXPECT_EQ(read("run.log"), "MET out/all.met\nMET out/all_1.met\n");
  EXPECT_NE(r.err.find("File: out/all.met is a result of this run already; this result is written to out/all_1.met\n"),
            std::string::npos)
      << r.err;
}

TEST_F(MetricsSelection, WithoutAnOutputDirectoryTheCurrentOneIsUsed) {
  const auto r = run({"A.java", "-metric", "-studiolog", "run.log"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(read("A.met").find("<CLASS Name=\"A\" Line=\"1\" >"), std::string::npos);
  EXPECT_EQ(read("run.log"), "MET A.met\n");
}

// ---- a file that cannot be written ----------------------------------------------------

TEST_F(MetricsSelection, AnUnwritableFileIsReportedAndTheRunEndsWithStatus3) {
  dir_.mkdir("out/A.met");  // a directory takes the result name of A.java
  const auto r = run({"A.java", "other/C.java", "-metric", "-odir", "out", "-studiolog", "run.log"});
  EXPECT_EQ(r.status, 3) << r.err;
  EXPECT_NE(r.err.find("Cannot open the file out/A.met for writing\n"), std::string::npos) << r.err;
  // The run goes on with the next file; only what was written is logged.
  EXPECT_EQ(read("run.log"), "MET out/C.met\n");
  EXPECT_NE(read("out/C.met").find("<CLASS Name=\"C\" Line=\"1\" >"), std::string::npos);
}

// ---- broken sources ----------------------------------------------------------------------

TEST_F(MetricsRun, EveryTruncationOfAFixtureIsMeasuredWithoutCrashing) {
  const std::string text = testing_fs::TempDir::readFile(kFixtures + "/lambdas/Lambdas.java");
  ASSERT_FALSE(text.empty());
  for (size_t length = 0; length < text.size(); length += 23) {
    dir_.write("Lambdas.java", text.substr(0, length));
    fs::remove(dir_ / "Lambdas.met");
    const auto r = run({"Lambdas.java", "-metric"});
    // A truncation with lexical or syntax errors ends with status 5, after
    // its metrics file.
    bool diagnosed = false;
    for (std::size_t at = r.err.find("error #"); at != std::string::npos; at = r.err.find("error #", at + 1)) {
      diagnosed = diagnosed || std::atoi(r.err.c_str() + at + 7) < 200;
    }
    ASSERT_TRUE(r.status == 4 || r.status == (diagnosed ? 5 : 0))
        << "truncated at " << length << ": status " << r.status << "\n"
        << r.err;
    if (r.status != 4) {
      EXPECT_NE(read("Lambdas.met").find("</FILE>\n"), std::string::npos) << length;
    }
  }
}

}  // namespace
