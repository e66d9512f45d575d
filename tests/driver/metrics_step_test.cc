// The metrics step writes the files of its entries ahead, on worker threads,
// and reports them entry by entry: what the run leaves must be what writing
// them one by one in the file loop would leave.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/stderr_capture.h"
#include "common/temp_dir.h"
#include "driver/exit_status.h"
#include "driver/metrics_step.h"
#include "settings_from_args.h"

namespace {

namespace fs = std::filesystem;

class MetricsStep : public ::testing::Test {
 protected:
  void SetUp() override { work_.mkdir("out"); }

  std::unique_ptr<Settings> settingsFor(const std::vector<std::string>& sources) {
    std::vector<std::string> args;
    for (const std::string& s : sources) args.push_back(work_ / s);
    args.insert(args.end(), {"-metric", "-odir", work_ / "out"});
    return settingsFromArgs(work_.path(), args);
  }

  bool exists(const std::string& name) const { return fs::exists(work_ / name); }
  std::string read(const std::string& name) const { return testing_fs::TempDir::readFile(work_ / name); }

  testing_fs::TempDir work_;
};

TEST_F(MetricsStep, NothingAfterAnUnreadableSourceIsWritten) {
  work_.write("A.java", "class A {}\n");
  work_.mkdir("Broken.java");  // opens, but cannot be read
  work_.write("C.java", "class C {}\n");
  const auto settings = settingsFor({"A.java", "Broken.java", "C.java"});
  testing_io::StderrCapture err;
  MetricsPass pass(*settings);
  EXPECT_EQ(err.text(), "") << "reported before its turn";
  EXPECT_EQ(pass.write(0), kExitOk);
  EXPECT_TRUE(exists("out/A.met"));
  EXPECT_EQ(pass.write(1), kExitScanError);
  EXPECT_EQ(err.text(), "input in flex scanner failed\n");
  // The run ends at the unreadable source: the file after it stays unwritten.
  EXPECT_FALSE(exists("out/C.met"));
}

TEST_F(MetricsStep, FilesOfOneNameAreWrittenInTheEntriesOrder) {
  work_.write("a/Util.java", "class Util {}\n");
  work_.write("b/Util.java", "class Util {}\n");
  const auto settings = settingsFor({"a/Util.java", "b/Util.java"});
  MetricsPass pass(*settings);
  const std::string first = "Dir=\"" + fs::canonical(work_ / "a").string();
  const std::string second = "Dir=\"" + fs::canonical(work_ / "b").string();
  EXPECT_FALSE(exists("out/Util.met")) << "written ahead, though another entry has its name";
  ASSERT_EQ(pass.write(0), kExitOk);
  EXPECT_NE(read("out/Util.met").find(first), std::string::npos) << read("out/Util.met");
  ASSERT_EQ(pass.write(1), kExitOk);
  EXPECT_NE(read("out/Util.met").find(second), std::string::npos) << read("out/Util.met");
}

TEST_F(MetricsStep, AFileThatCannotBeWrittenIsReportedInItsTurn) {
  work_.write("A.java", "class A {}\n");
  work_.write("B.java", "class B {}\n");
  work_.mkdir("out/A.met");  // a directory takes A's result name
  const auto settings = settingsFor({"A.java", "B.java"});
  testing_io::StderrCapture err;
  MetricsPass pass(*settings);
  EXPECT_EQ(err.text(), "");
  EXPECT_EQ(pass.write(0), kExitWriteFailure);
  EXPECT_EQ(err.text(), "Cannot open the file " + (work_ / "out/A.met") + " for writing\n");
  EXPECT_EQ(pass.write(1), kExitOk);
  EXPECT_NE(read("out/B.met").find("</FILE>\n"), std::string::npos);
}

}  // namespace
