// The command-line scan into Settings: options, values, lists, couples,
// source files, the final checks and the run log.
#include "driver/settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/temp_dir.h"
#include "settings_from_args.h"

namespace {

// Runs argument lists through the real scan and checks the resulting Settings. A test calls scan,
// which returns the Settings object and leaves the result of checkArgs in errors_; the test then
// reads the object, or the static members of Settings where a value is shared. Those statics
// outlive the object, so SetUp puts them back to known values before a test. The source files and
// the out directory made there are what the argument lists refer to by relative name.
class SettingsScan : public ::testing::Test {
 protected:
  void SetUp() override {
    work_.write("A.java", "class A {}\n");
    work_.write("B.java", "class B {}\n");
    work_.write("util/Bar.java", "class Bar {}\n");
    work_.mkdir("out");
    // These members are static, so what one test sets through -pref, -j2se or -midlet would still
    // be there in the next one.
    Settings::_testPrefix = "test";
    Settings::_testTarget = "j2meunit";
    Settings::_optionMidlet = "main";
    Settings::_logFileName = "";
  }

  // Builds Settings from args (without the program name) inside the work directory.
  std::unique_ptr<Settings> scan(std::vector<std::string> args) {
    auto settings = settingsFromArgs(work_.path(), std::move(args));
    // checkArgs looks up names such as A.java relative to the current directory, so this guard has
    // to be alive while it runs.
    testing_fs::ScopedChdir inWork(work_.path());
    // Assigned, not added: after two scans in one test, errors_ holds the count of the second
    // alone.
    errors_ = settings->checkArgs();
    return settings;
  }

  static std::vector<std::string> fileNames(const Settings& s) {
    std::vector<std::string> names;
    // The cast selects the conversion to a C string, and emplace_back copies its text into a
    // std::string that no longer depends on s.
    for (int i = 0; i < s.getNbOfSourceFile(); ++i) names.emplace_back(static_cast<const char*>(s.getFile(i).getFileName()));
    return names;
  }

  testing_fs::TempDir work_;
  int errors_ = 0;
};

// Three entries come from two files, since a repeated source name is not merged. The word out is
// taken as the value of -odir and so does not become a fourth entry.
TEST_F(SettingsScan, SourceFilesInOrderAndTwiceWhenGivenTwice) {
  auto s = scan({"A.java", "B.java", "A.java", "-odir", "out"});
  EXPECT_EQ(errors_, 0);
  EXPECT_EQ(fileNames(*s), (std::vector<std::string>{"A.java", "B.java", "A.java"}));
  for (int i = 0; i < s->getNbOfSourceFile(); ++i) EXPECT_EQ(s->getFile(i).getArg(), ARG_SOURCE);
  EXPECT_TRUE(s->getOutputDirectory() == "out");
}

// -metric takes no value, so the argument after it is still scanned as a source file.
TEST_F(SettingsScan, LastPlainArgumentIsASourceFile) {
  auto s = scan({"-metric", "A.java"});
  EXPECT_EQ(errors_, 0);
  EXPECT_EQ(s->metricsRequested(), 1);
  EXPECT_EQ(fileNames(*s), std::vector<std::string>{"A.java"});
}

TEST_F(SettingsScan, ErrorsAreCountedAndScanGoesOn) {
  // Two unknown options and one missing file; the files after them still count.
  auto s = scan({"-x", "Missing.java", "A.java", "-y", "B.java"});
  EXPECT_EQ(errors_, 3);
  EXPECT_EQ(fileNames(*s), (std::vector<std::string>{"A.java", "B.java"}));
}

TEST_F(SettingsScan, NoSourceFileIsOneSilentError) {
  scan({"-metric"});
  EXPECT_EQ(errors_, 1);
  // The count of 2 is one error for having no source file and one for the output directory
  // nowhere, which does not exist.
  scan({"-metric", "-odir", "nowhere"});
  EXPECT_EQ(errors_, 2);
}

TEST_F(SettingsScan, TestAndStubListsGiveRoles) {
  // The -tc list runs up to -sc, and the -sc list up to -metric, which is then scanned as an
  // option of its own.
  auto s = scan({"A.java", "util/Bar.java", "-tc", "Foo", "util/Bar.java", "pkg.Baz", "a/b", "Gone.java", "pkg..X",
                 ".Y", "-sc", "Qux", "Foo", "-metric"});
  // Names that a list ignores are not counted as errors, unlike the unknown source file in
  // ErrorsAreCountedAndScanGoesOn.
  EXPECT_EQ(errors_, 0);
  EXPECT_EQ(s->metricsRequested(), 1);
  // util/Bar.java already had an entry: its role changed, no new entry.
  EXPECT_EQ(fileNames(*s), (std::vector<std::string>{"A.java", "util/Bar.java"}));
  EXPECT_EQ(s->getFile(1).getArg(), ARG_TEST);
  // pkg.Baz is a qualified class name. a/b is a path, Gone.java a file name,
  // pkg..X and .Y no class names: ignored. Foo named twice keeps one entry.
  ASSERT_EQ(s->getNbOfClasses(), 3);
  EXPECT_TRUE(s->getClass(0).getClassName() == "Foo");
  // Foo is in both lists. The later -sc changes its role from test to stub but leaves it at index
  // 0.
  EXPECT_EQ(s->getClass(0).getArg(), ARG_STUB);
  EXPECT_TRUE(s->getClass(1).getClassName() == "pkg.Baz");
  EXPECT_EQ(s->getClass(1).getArg(), ARG_TEST);
  EXPECT_TRUE(s->getClass(2).getClassName() == "Qux");
  EXPECT_EQ(s->getClass(2).getArg(), ARG_STUB);
  EXPECT_EQ(s->testGenerationRequested(), 3);
}

// A file first named in the -tc list is appended after the plain source files with the test role.
// It counts as a file, so the class list stays empty.
TEST_F(SettingsScan, NewFileEntryFromTestList) {
  auto s = scan({"A.java", "-tc", "util/Bar.java"});
  EXPECT_EQ(fileNames(*s), (std::vector<std::string>{"A.java", "util/Bar.java"}));
  EXPECT_EQ(s->getFile(1).getArg(), ARG_TEST);
  EXPECT_EQ(s->testGenerationRequested(), 2);
  EXPECT_EQ(s->getNbOfClasses(), 0);
}

// The result works as two bits: 1 for a stub list, 2 for a test list, 3 for both. The option alone
// sets its bit, so -tc directly followed by -sc gives 3 with both lists empty.
TEST_F(SettingsScan, TestGenerationRequestedCombinesTheTwoLists) {
  struct Row {
    std::vector<std::string> args;
    short expected;
  };
  const std::vector<Row> rows = {
      {{"A.java"}, 0}, {{"A.java", "-sc", "S"}, 1}, {{"A.java", "-tc", "T"}, 2}, {{"A.java", "-tc", "-sc"}, 3},
      {{"A.java", "-stub_class"}, 1}, {{"A.java", "-test_class", "T"}, 2}};
  for (const Row& row : rows) {
    auto s = scan(row.args);
    EXPECT_EQ(s->testGenerationRequested(), row.expected) << row.args.back();
  }
}

TEST_F(SettingsScan, CouplesStopAtOptionsAndAtTheLastArgument) {
  // m1 and 10 form a couple. m2 is followed by an option, so it has no partner and is dropped
  // without an error or a source file entry, and -odir still gets its value.
  auto s = scan({"A.java", "-tm", "m1", "10", "m2", "-odir", "out"});
  EXPECT_EQ(errors_, 0);
  ASSERT_EQ(s->getNbOfMethodsToTest(), 1);
  EXPECT_TRUE(s->getMethodToTest(0)._method == "m1");
  EXPECT_TRUE(s->getMethodToTest(0)._line == "10");
  EXPECT_TRUE(s->getOutputDirectory() == "out");

  s = scan({"A.java", "-test_method", "a.b", "1", "c", "x2", "-metric"});
  ASSERT_EQ(s->getNbOfMethodsToTest(), 2);
  EXPECT_TRUE(s->getMethodToTest(1)._method == "c");
  // The second half of a couple is kept as text and need not be a number.
  EXPECT_TRUE(s->getMethodToTest(1)._line == "x2");
  EXPECT_EQ(s->metricsRequested(), 1);

  // One argument left after a couple: it is scanned normally, as a source file.
  s = scan({"-tm", "m", "1", "A.java"});
  EXPECT_EQ(errors_, 0);
  EXPECT_EQ(s->getNbOfMethodsToTest(), 1);
  EXPECT_EQ(fileNames(*s), std::vector<std::string>{"A.java"});
}

TEST_F(SettingsScan, ValueOptions) {
  // -o takes the next argument even if it starts with a dash, so -Suite is a value here. Of the
  // two -pref options the later one stays.
  auto s = scan({"A.java", "-classpath", "lib/a.jar:lib/b", "-o", "-Suite", "-ofile", "res", "-pref", "T1", "-pref", "T2"});
  EXPECT_EQ(errors_, 0);
  EXPECT_TRUE(s->getClassPath() == "lib/a.jar:lib/b");
  EXPECT_TRUE(s->getTestTarget() == "-Suite");
  EXPECT_TRUE(s->getOutputFile() == "res");
  EXPECT_TRUE(Settings::_testPrefix == "T2");

  // With nothing after it, -o falls back to mainTest. The output file and directory are empty
  // again because they belong to the new Settings object.
  s = scan({"A.java", "-o"});
  EXPECT_TRUE(s->getTestTarget() == "mainTest");
  EXPECT_TRUE(s->getOutputFile() == "");
  EXPECT_TRUE(s->getOutputDirectory() == "");
}

TEST_F(SettingsScan, FrameworkSwitchesLastOneWins) {
  struct Row {
    std::vector<std::string> args;
    const char* target;
    const char* harness;
  };
  const std::vector<Row> rows = {
      {{"A.java"}, "j2meunit", "main"},
      {{"A.java", "-j2se"}, "junit", "main"},
      {{"A.java", "-midlet"}, "j2meunit", "midlet"},
      {{"A.java", "-midlet", "-j2se"}, "junit", "main"},
      {{"A.java", "-j2se", "-j2me"}, "j2meunit", "main"},
  };
  for (const Row& row : rows) {
    // The two fields are static, so a row would otherwise start from what the row before left, and
    // could pass without its switch having done anything.
    SetUp();
    scan(row.args);
    EXPECT_TRUE(Settings::_testTarget == row.target) << row.args.back();
    EXPECT_TRUE(Settings::_optionMidlet == row.harness) << row.args.back();
  }
}

TEST_F(SettingsScan, RunLogAppendsRecordsAndClosesWithSettings) {
  const std::string log = work_.write("run.log", "OLD kept\n");
  {
    // The block limits the life of s: destroying it closes the log, which the checks after the
    // block rely on.
    auto s = scan({"A.java", "-studiolog", log});
    Settings::flushLogStr("SRC", "out/testA.java");
    // The text has to reach the file unchanged. Used as a printf format, %s and %n would read
    // arguments that were not passed.
    Settings::flushLogStr("MET", "%s%n");
  }
  EXPECT_EQ(Settings::_logFile, nullptr);
  // A record is the tag, a space, the text and a newline, added after what the file already held.
  EXPECT_EQ(testing_fs::TempDir::readFile(log), "OLD kept\nSRC out/testA.java\nMET %s%n\n");
  // Without a log, records go nowhere.
  Settings::flushLogStr("SRC", "ignored");
  EXPECT_EQ(testing_fs::TempDir::readFile(log), "OLD kept\nSRC out/testA.java\nMET %s%n\n");
}

TEST_F(SettingsScan, UnwritableRunLogMeansNoLog) {
  // The directory does not exist, so the log cannot be opened. That is no argument error, and
  // flushLogStr has to cope with a null _logFile.
  auto s = scan({"A.java", "-studiolog", "no/such/dir/run.log"});
  EXPECT_EQ(errors_, 0);
  EXPECT_EQ(Settings::_logFile, nullptr);
  Settings::flushLogStr("SRC", "x");
}

TEST_F(SettingsScan, RestrictedMetricDirectories) {
  work_.write("other/A.java", "class A {}\n");
  // The list takes the three names up to the end of the arguments. The nonexistent nowhere does
  // not stop the two after it from being used.
  auto s = scan({"A.java", "util/Bar.java", "B.java", "-restrict_dir_metrics", "nowhere", "util", "other"});
  // The directories were given as relative names, so the lookups need the work directory as
  // current directory again.
  testing_fs::ScopedChdir inWork(work_.path());
  EXPECT_EQ(s->restrictDirMetrics(), 1);
  // The match goes by file name: the argument is the A.java at the top, yet it counts as
  // restricted because other holds a file of the same name.
  EXPECT_EQ(s->isFileInRestrictedMetricDir(s->getFile(0)), 1);  // other/A.java
  EXPECT_EQ(s->isFileInRestrictedMetricDir(s->getFile(1)), 1);  // util/Bar.java
  EXPECT_EQ(s->isFileInRestrictedMetricDir(s->getFile(2)), 0);  // no B.java in any
  EXPECT_EQ(s->isFileInRestrictedMetricDir(FileArg("", ARG_SOURCE)), 0);
}

}  // namespace
