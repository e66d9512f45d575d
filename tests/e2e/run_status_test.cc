// How a run of the real binary ends: the status of a run whose sources could
// not all be analysed (5) beside those that take precedence over it, and a
// run interrupted by SIGTERM or SIGINT while it writes its results (128 +
// the signal): no temporary file left, no result partial, no older result
// lost.
#include <gtest/gtest.h>
#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "common/run_process.h"
#include "common/temp_dir.h"

namespace {

namespace fs = std::filesystem;

std::map<std::string, std::string> runEnvironment() {
  auto env = testing_process::currentEnvironment();
  for (const char* v : {"LANG", "LANGUAGE", "LC_ALL", "LC_MESSAGES", "LC_CTYPE"}) env.erase(v);
  env["LC_ALL"] = "C.UTF-8";
  env["NUVODIR"] = TAVLIN_BUILD_DIR;
  return env;
}

// ---- statuses ------------------------------------------------------------------------

struct StatusCase {
  const char* what;
  std::vector<std::string> args;   // after the program name
  int status;
  std::vector<const char*> shown;  // texts standard error must hold
  std::vector<const char*> written;  // result files that must be there, whole
  bool noJdk = false;              // JAVA_HOME names a directory without a JDK
  bool needsPermissions = false;   // only meaningful when permissions apply (not root)
};

class RunStatus : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.write("Good.java", "public class Good {\n  public int one() { return 1; }\n}\n");
    dir_.write("Lexical.java", "public class Lexical {\n  char c = 'ab;\n}\n");
    dir_.write("Syntax.java", "public class Syntax {\n  int x = ;\n}\n");
    dir_.write("notes.txt", "some notes\n");
    dir_.write("Empty.txt", "");
    dir_.mkdir("Dir.java");
    chmod(dir_.write("Locked.java", "public class Locked {}\n").c_str(), 0);
    dir_.write("UsesLib.java",
               "import org.missing.Lib;\n"
               "public class UsesLib {\n  public void f() { Lib.call(); }\n}\n");
    dir_.write("Decl.java", "public class Decl {\n  Missing field;\n  public Missing get() { return null; }\n}\n");
    std::string many = "class Many {\n";
    for (int i = 0; i < 150; ++i) many += "  #\n";
    dir_.write("Many.java", many + "}\n");
    dir_.mkdir("no-jdk");
  }

  testing_fs::TempDir dir_;
};

TEST_F(RunStatus, SourcesThatCouldNotBeAnalysedEndWithStatus5AfterTheResults) {
  const std::vector<StatusCase> cases = {
      {"every source analysed", {"Good.java", "-metric", "-odir", "out"}, 0, {}, {"out/Good.met"}},
      {"lexical error", {"Good.java", "Lexical.java", "-metric", "-odir", "out"}, 5, {"error #24:"},
       {"out/Good.met", "out/Lexical.met"}},
      {"syntax error", {"Syntax.java", "Good.java", "-metric", "-tc", "Good", "-odir", "out"}, 5, {"error #42:"},
       {"out/Good.met", "out/Syntax.met", "out/testGood.java", "out/mainTest.java"}},
      {"a file that is not Java", {"Good.java", "notes.txt", "-metric", "-odir", "out"}, 5,
       {"error #236: \"notes.txt\" is not a Java source file"}, {"out/Good.met", "out/notes.met"}},
      {"an empty file that is not Java", {"Empty.txt", "Good.java", "-tc", "Good", "-odir", "out"}, 5,
       {"error #236: \"Empty.txt\" is not a Java source file"}, {"out/testGood.java", "out/mainTest.java"}},
      {"a source that cannot be read (a directory)", {"Good.java", "Dir.java", "-tc", "Good", "-odir", "out"}, 5,
       {"error #10: source file \"Dir.java\" is a directory"}, {"out/testGood.java", "out/mainTest.java"}},
      {"a source that cannot be read (no permission)", {"Good.java", "Locked.java", "-tc", "Good", "-odir", "out"},
       5, {"error #9: could not open source file \"Locked.java\""}, {"out/testGood.java"}, false, true},
      {"no JDK", {"Good.java", "-metric", "-odir", "out"}, 5, {"error #19:"}, {"out/Good.met"}, true},
      // An incomplete class path is common: what cannot be resolved does not count.
      {"a missing library jar on the class path",
       {"UsesLib.java", "-classpath", "lib/missing.jar", "-metric", "-tc", "UsesLib", "-odir", "out"}, 0,
       {"error #206: the import org.missing.Lib cannot be resolved"},
       {"out/UsesLib.met", "out/testUsesLib.java", "out/mainTest.java"}},
      {"types unresolved in declarations", {"Decl.java", "-metric", "-odir", "out"}, 0,
       {"error #201: cannot find type Missing"}, {"out/Decl.met"}},
      // The statuses that take precedence over 5.
      {"a class named and not found", {"Syntax.java", "-tc", "Absent", "-odir", "out"}, 1, {"error #42:", "Usage:"},
       {}},
      {"a source the metrics scanner cannot read", {"Syntax.java", "Dir.java", "-metric", "-odir", "out"}, 2,
       {"error #42:"}, {}},
      {"a result that cannot be written", {"Syntax.java", "Good.java", "-metric", "-odir", "blocked"}, 3,
       {"error #42:", "Cannot open the file blocked/Good.met for writing"}, {"blocked/Syntax.met"}},
      {"the error limit", {"Many.java", "-metric", "-odir", "out"}, 4, {"Compilation terminated."}, {}},
  };
  for (const StatusCase& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.needsPermissions && geteuid() == 0) continue;  // root reads any file
    for (const char* d : {"out", "blocked"}) fs::remove_all(dir_ / d);
    dir_.mkdir("out");
    dir_.mkdir("blocked/Good.met");  // a directory where the metrics file should go
    auto env = runEnvironment();
    if (c.noJdk) env["JAVA_HOME"] = dir_ / "no-jdk";
    std::vector<std::string> args{"tavlin"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const auto r = testing_process::run(TAVLIN_BINARY, args, env, dir_.path());
    EXPECT_EQ(r.status, c.status) << r.err;
    for (const char* text : c.shown) EXPECT_NE(r.err.find(text), std::string::npos) << text << "\n" << r.err;
    for (const char* name : c.written) {
      const std::string text = testing_fs::TempDir::readFile(dir_ / name);
      const std::string end = fs::path(name).extension() == ".met" ? "</FILE>\n" : "}\n";
      EXPECT_TRUE(text.size() > end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0)
          << name << " is missing or incomplete";
    }
  }
}

// ---- interrupted runs ------------------------------------------------------------------

constexpr int kSources = 3000;
constexpr int kAttempts = 6;

// The header's date line of generated Java, whatever the clock said.
std::string maskDate(const std::string& text) {
  static const std::regex date(R"(\n//[A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-9][0-9] [0-9]{2}:[0-9]{2}:[0-9]{2} [0-9]{4}\n)");
  return std::regex_replace(text, date, "\n//@DATE@\n");
}

std::set<std::string> namesIn(const std::string& dir) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename().string());
  return names;
}

// Whether dir holds an entry whose name ends in suffix (and does not start
// with "."), read with the system calls alone so that polling stays cheap.
bool holdsA(const std::string& dir, const std::string& suffix) {
  DIR* d = opendir(dir.c_str());
  if (d == nullptr) return false;
  bool found = false;
  while (const dirent* e = readdir(d)) {
    const std::string name = e->d_name;
    if (name[0] != '.' && name.size() > suffix.size() &&
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
      found = true;
      break;
    }
  }
  closedir(d);
  return found;
}

class InterruptedRun : public ::testing::Test {
 protected:
  // Sources with enough methods that writing their results takes a while,
  // and the results of an uninterrupted run, kept in ref/.
  static void SetUpTestSuite() {
    work_ = new testing_fs::TempDir;
    args_ = {"tavlin"};
    std::vector<std::string> files;
    for (int i = 0; i < kSources; ++i) {
      const std::string name = "src/C" + std::to_string(i) + ".java";
      std::string text = "public class C" + std::to_string(i) + " {\n  private int f;\n  public C" +
                         std::to_string(i) + "() { f = " + std::to_string(i) + "; }\n";
      for (int j = 0; j < 8; ++j) {
        text += "  public int m" + std::to_string(j) + "(int a, String s) { if (a > " + std::to_string(j) +
                ") { return a * f + s.length(); } for (int k = 0; k < a; k++) { a += k; } return a; }\n";
      }
      work_->write(name, text + "}\n");
      files.push_back(name);
    }
    args_.insert(args_.end(), files.begin(), files.end());
    args_.push_back("-metric");
    args_.push_back("-tc");
    args_.insert(args_.end(), files.begin(), files.end());
    args_.insert(args_.end(), {"-odir", "out"});
    work_->mkdir("out");
    reference_ = testing_process::run(TAVLIN_BINARY, args_, runEnvironment(), work_->path());
    fs::rename(*work_ / "out", *work_ / "ref");
  }
  static void TearDownTestSuite() {
    delete work_;
    work_ = nullptr;
  }

  // The older files the run must keep: the suite and one test case.
  static const std::map<std::string, std::string>& olderFiles() {
    static const std::map<std::string, std::string> files = {
        {"mainTest.java", "// an older suite\n"}, {"testC0.java", "// an older test case\n"}};
    return files;
  }

  // Checks what an interrupted run left in out/ and returns how many of the
  // reference's results are there in their new form.
  static int checkInterrupted(const std::set<std::string>& expected) {
    int newResults = 0;
    for (const std::string& name : namesIn(*work_ / "out")) {
      const std::string path = *work_ / ("out/" + name);
      const bool kept = name == "mainTest_1.java" || name == "testC0_1.java";
      EXPECT_TRUE(expected.count(name) != 0 || kept) << "not a result: " << name;
      if (expected.count(name) == 0) continue;
      const std::string text = testing_fs::TempDir::readFile(path);
      const auto older = olderFiles().find(name);
      if (older != olderFiles().end() && text == older->second) {
        EXPECT_FALSE(fs::exists(*work_ / ("out/" + fs::path(name).stem().string() + "_1.java")))
            << name << " was renamed before its new file was complete";
        continue;
      }
      ++newResults;
      const std::string want = testing_fs::TempDir::readFile(*work_ / ("ref/" + name));
      if (fs::path(name).extension() == ".java") {
        EXPECT_EQ(maskDate(text), maskDate(want)) << name << " differs from the uninterrupted run's";
      } else {
        EXPECT_EQ(text, want) << name << " differs from the uninterrupted run's";
      }
      if (older != olderFiles().end()) {
        const std::string keptName = fs::path(name).stem().string() + "_1.java";
        EXPECT_EQ(testing_fs::TempDir::readFile(*work_ / ("out/" + keptName)), older->second)
            << "the older " << name << " is lost";
      }
    }
    return newResults;
  }

  static testing_fs::TempDir* work_;
  static std::vector<std::string> args_;
  static testing_process::Result reference_;
};

testing_fs::TempDir* InterruptedRun::work_ = nullptr;
std::vector<std::string> InterruptedRun::args_;
testing_process::Result InterruptedRun::reference_;

// Signalled once its first metrics file is there, the run stops at once
// with 128 + the signal: every result present is whole and the same as the
// uninterrupted run's, no temporary is left, and an older file is either
// untouched or kept beside its whole replacement. A run that ended before
// the signal reached it proves nothing, and the timing is tried again.
TEST_F(InterruptedRun, BySigtermOrSigintLeavesOnlyWholeResults) {
  ASSERT_EQ(reference_.status, 0) << reference_.err.substr(0, 2000);
  std::set<std::string> expected = namesIn(*work_ / "ref");
  ASSERT_EQ(expected.size(), 2u * kSources + 1) << "a metrics file and a test case per source, and the suite";
  for (const auto& [name, text] : olderFiles()) ASSERT_EQ(expected.count(name), 1u) << name;

  const struct {
    int signal;
    int status;
  } signals[] = {{SIGTERM, 143}, {SIGINT, 130}};
  for (const auto& s : signals) {
    SCOPED_TRACE("signal " + std::to_string(s.signal));
    bool interruptedWhileWriting = false;
    for (int attempt = 0; attempt < kAttempts && !interruptedWhileWriting; ++attempt) {
      fs::remove_all(*work_ / "out");
      work_->mkdir("out");
      for (const auto& [name, text] : olderFiles()) work_->write("out/" + name, text);

      testing_process::Running running =
          testing_process::start(TAVLIN_BINARY, args_, runEnvironment(), work_->path());
      ASSERT_GT(running.pid(), 0);
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
      while (!holdsA(*work_ / "out", ".met") && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::microseconds(500));
      }
      kill(running.pid(), s.signal);
      const testing_process::Result r = running.wait();
      if (r.status == 0) continue;  // it ended before the signal came
      ASSERT_EQ(r.status, s.status) << r.err.substr(0, 2000);
      const int present = checkInterrupted(expected);
      if (HasFailure()) return;
      interruptedWhileWriting = present > 0 && present < static_cast<int>(expected.size());
    }
    EXPECT_TRUE(interruptedWhileWriting) << "no attempt was interrupted while writing its results";
  }
}

}  // namespace
