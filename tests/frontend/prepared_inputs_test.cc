// The front end's inputs given ahead: sources given by their bytes are
// analysed as the same sources read from files, and a class path opened
// beforehand serves compilation after compilation in place of the one of the
// environment.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/stderr_capture.h"
#include "frontend/classpath/classpath.h"
#include "model_fixture.h"

namespace {

using testing_model::nameOf;

// What a run leaves: its status, its diagnostics and, unit by unit, the
// file name, the top-level types and their members.
std::string describeRun(int status, const std::string& diagnostics) {
  std::string out = "status " + std::to_string(status) + ", errors " + std::to_string(front_end_error_count()) +
                    "\n" + diagnostics;
  for (const a_compilation_unit* u = compilation_units; u != nullptr; u = u->next) {
    out += "unit " + std::to_string(u->kind) + " " + (u->file_name == nullptr ? "" : u->file_name) + "\n";
    if (u->kind != cuk_java_source) continue;
    for (const a_declaration* d : testing_model::declarationsOf(u->scope)) {
      out += "  " + nameOf(d) + ":";
      if (d->kind == dk_class || d->kind == dk_interface) {
        for (const a_declaration* m : testing_model::declarationsOf(static_cast<const a_reference_type*>(d)->members)) {
          out += " " + nameOf(m);
        }
      }
      out += "\n";
    }
  }
  return out;
}

// Runs the front end with the JDK's classes over the files named and the
// sources given in memory.
std::string analyse(const std::vector<std::string>& files,
                    const std::vector<std::pair<std::string, std::string>>& texts) {
  std::vector<std::string> args = {"tavlinjfe", "--no_strict", "--no_warnings", "--use_class_files"};
  args.insert(args.end(), files.begin(), files.end());
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  testing_io::StderrCapture err;
  fe_init();
  int status = proc_command_line(static_cast<int>(args.size()), argv.data());
  for (const auto& [path, bytes] : texts) fe_add_source_text(path, bytes);
  if (status == kFrontEndOk) status = front_end();
  return describeRun(status, err.text());
}

struct SourceCase {
  const char* name;
  const char* text;
};

const SourceCase kSources[] = {
    {"Plain", "package p;\nimport java.util.List;\npublic class A {\n  int n;\n  List<String> names() { return null; }\n}\n"},
    {"SyntaxError", "class A {\n  void f() { int x = ; }\n}\n"},
    {"UnresolvedName", "class A {\n  Missing m;\n  void f() { undefined(); }\n}\n"},
    {"Escapes", "class \\u0041 {\n  String s = \"\\u00e9\";\n}\n"},
    {"Latin1", "class A {\n  String s = \"\xe9\";\n}\n"},
    {"Empty", ""},
};

class InMemorySource : public ::testing::TestWithParam<SourceCase> {};

TEST_P(InMemorySource, IsAnalysedAsTheSameFile) {
  testing_fs::TempDir dir;
  const std::string path = dir.write("A.java", GetParam().text);
  const std::string fromFile = analyse({path}, {});
  const std::string fromMemory = analyse({}, {{path, GetParam().text}});
  EXPECT_EQ(fromMemory, fromFile);
  EXPECT_NE(fromFile.find("unit " + std::to_string(cuk_java_source) + " " + path), std::string::npos) << fromFile;
}

INSTANTIATE_TEST_SUITE_P(Sources, InMemorySource, ::testing::ValuesIn(kSources),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(InMemorySources, FollowTheFilesOfTheCommandLine) {
  testing_fs::TempDir dir;
  const std::string first = dir.write("First.java", "class First { Second s; }\n");
  const std::string run = analyse({first}, {{dir / "Second.java", "class Second { First f; }\n"}});
  const std::size_t a = run.find("First.java");
  const std::size_t b = run.find("Second.java");
  ASSERT_NE(a, std::string::npos) << run;
  ASSERT_NE(b, std::string::npos) << run;
  EXPECT_LT(a, b) << run;
  EXPECT_TRUE(run.starts_with("status 0, errors 0\n")) << run;
}

TEST(InMemorySources, NeedTheJavaSuffix) {
  const std::string run = analyse({}, {{"Notes.txt", "class A {}\n"}});
  EXPECT_NE(run.find("Notes.txt"), std::string::npos) << run;
  EXPECT_TRUE(run.starts_with("status 0, errors 1\n")) << run;
}

// A class path opened once, holding a source directory, serves every
// compilation after it, whatever the environment then says; null goes back
// to the environment's class path.
TEST(PreparedClassPath, ServesEveryLaterCompilation) {
  testing_fs::TempDir dir;
  dir.write("lib/q/Lib.java", "package q;\npublic class Lib { public static int twice(int n) { return 2 * n; } }\n");
  const std::string use =
      dir.write("src/Use.java", "import q.Lib;\nclass Use { int f() { return Lib.twice(2); } }\n");
  frontend::ClassPathEnvironment env = frontend::ClassPathEnvironment::fromProcess();
  env.classPath = dir / "lib";
  auto prepared = std::make_shared<frontend::ClassPath>(frontend::ClassPath::open(env));
  ASSERT_EQ(prepared->jdkStatus(), frontend::JdkStatus::Found) << prepared->jdkDetail();

  const testing_model::ScopedClassPath elsewhere(dir / "nowhere");
  const std::string withoutIt = analyse({use}, {});
  EXPECT_TRUE(withoutIt.starts_with("status 0, errors 2\n")) << withoutIt;

  fe_use_class_path(prepared);
  const std::string first = analyse({use}, {});
  const std::string second = analyse({use}, {});
  fe_use_class_path(nullptr);
  EXPECT_TRUE(first.starts_with("status 0, errors 0\n")) << first;
  EXPECT_NE(first.find("Lib.java"), std::string::npos) << first;
  EXPECT_EQ(second, first);
  EXPECT_EQ(analyse({use}, {}), withoutIt);
}

// The JDK's class files are parsed by the first compilation on a prepared
// class path; the later ones take the parsed forms it kept and come out the
// same.
TEST(PreparedClassPath, KeepsTheParsedClassFilesForLaterCompilations) {
  testing_fs::TempDir dir;
  const std::string use = dir.write("Use.java",
                                    "import java.util.*;\n"
                                    "class Use { Map<String, List<Integer>> m = new HashMap<>(); int f() { return m.size(); } }\n");
  auto prepared = std::make_shared<frontend::ClassPath>(
      frontend::ClassPath::open(frontend::ClassPathEnvironment::fromProcess()));
  ASSERT_EQ(prepared->jdkStatus(), frontend::JdkStatus::Found) << prepared->jdkDetail();
  fe_use_class_path(prepared);
  const std::string first = analyse({use}, {});
  const frontend::LookupStats afterFirst = prepared->stats();
  const std::string second = analyse({use}, {});
  const frontend::LookupStats afterSecond = prepared->stats();
  fe_use_class_path(nullptr);
  EXPECT_TRUE(first.starts_with("status 0, errors 0\n")) << first;
  EXPECT_EQ(second, first);
  EXPECT_GT(afterFirst.classFilesParsed, 0u);
  EXPECT_EQ(afterSecond.classFilesParsed, afterFirst.classFilesParsed);
  EXPECT_GE(afterSecond.parsesReused - afterFirst.parsesReused, afterFirst.classFilesParsed);
}

}  // namespace
