// Command-line behaviour of the real binary: banner, errors, usage text, exit
// statuses, the installation directory and the catalogues, bad arguments.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/run_process.h"
#include "common/temp_dir.h"

namespace {

// Runs the built binary as a child process and pins what a user sees of it: the exit status and,
// for the most part, the exact bytes of standard error. The fixture prepares a fresh work
// directory and a controlled environment for each test, and a test then adds source files or
// changes variables before it calls run(). Expected texts are put together from the banner, the
// messages of the case and, after a command line error, the usage text. Runs within one test share
// the directory, so files written by one run are there for the next.
const std::string kBanner =
    "Tavlin Java Source Code Parser Version 0.1.0\n"
    "Copyright (C) 2026 The Tavlin developers. All rights reserved.\n";

// Starts with an empty line, which separates it from the banner or from the last error message.
// Most tests compare standard error as a whole, so a change of one character here has to match the
// binary.
const std::string kUsage =
    "\n"
    "Usage: <java source files> [ -classpath val ] [ -metric ]\n"
    "[ -test_class <java classes> -o <testName> ] [ -stub_class <java classes> ]\n"
    "[ -typical ] [-j2se | -j2me | -midlet] [ -pref <prefix> ] [ -ofile <output file> ] [ -odir <output directory> ]\n"
    "\n"
    "-classpath\n"
    "Set the EDG_CLASSPATH value to 'val'.\n"
    "-metric\n"
    "Metrics will be generated for classes in Java source files list.\n"
    "-test_method | -tm (<java method> <line>)\n"
    "Specifies the set of couple (method line index) to be generated for a class under test\n"
    "-test_class | -tc <java classes>\n"
    "Specifies the classes to be explicitly tested (classname or filename).\n"
    "-stub_class | -sc <java classes>\n"
    "Specifies the classes to be explicitly stubbed (classname or filename).\n"
    "-o <testName>\n"
    "Specifies the name of the generated test.\n"
    "-odir <output directory>\n"
    "Specifies the directory where result files are to be generated.\n"
    "-j2se | -j2me\n"
    "Generate test harness for j2se or j2me testing framework respectively (the default is j2me).\n"
    "-typical\n"
    "Every classes used will be stubbed.\n"
    "-pref <prefix>\n"
    "Every generated class will be prefixed by <prefix> (the default value is \"test\").\n";

// Each test gets its own fixture object, so changes to work_ and env_ do not reach other tests.
class CommandLine : public ::testing::Test {
 protected:
  // The files cover the kinds of path the cases need: a source in the work directory, one in a
  // subdirectory, a regular file to pass off as a directory, and an existing output directory.
  void SetUp() override {
    work_.write("A.java", "class A {}\n");
    work_.write("util/Bar.java", "class Bar {}\n");
    work_.write("plain.txt", "not a directory\n");
    work_.mkdir("out");
    env_ = testing_process::currentEnvironment();
    // The locale variables of the caller are dropped so that messages come out the same on every
    // machine. Other variables are inherited, JAVA_HOME among them.
    for (const char* v : {"LANG", "LANGUAGE", "LC_ALL", "LC_MESSAGES", "LC_CTYPE", "NUVODIR"}) env_.erase(v);
    env_["LC_ALL"] = "C.UTF-8";
    env_["NUVODIR"] = TAVLIN_BUILD_DIR;
  }

  // Takes args by value because the program name is put in front as args[0]. The work directory is
  // the child's current directory, so relative names such as A.java resolve there and appear in
  // messages just as they were given.
  testing_process::Result run(std::vector<std::string> args) {
    args.insert(args.begin(), "tavlin");
    return testing_process::run(TAVLIN_BINARY, args, env_, work_.path());
  }

  testing_fs::TempDir work_;
  // The complete environment of the child, not a set of additions: a variable erased here is unset
  // in the run.
  std::map<std::string, std::string> env_;
};

// Here messages includes the usage text when it is expected, unlike the rows of
// ClassesNamedOnTheCommandLineMustBeFound, where it follows from the status.
struct Case {
  const char* what;
  std::vector<std::string> args;
  std::string messages;  // what follows the banner
  int status;
};

// Errors come first and the usage text last. With "" the result is the usage text alone, as when
// no source file is given.
std::string usageAfter(const std::string& messages) { return messages + kUsage; }

TEST_F(CommandLine, TableOfCases) {
  // Some rows form pairs that show how arguments are consumed. After -tm m1 10, a lone m2 followed
  // by -odir is accepted, but the same m2 at the very end is taken for a source file and reported
  // missing. Likewise -o takes -weird as its value, while -o in last place has no value and is
  // ignored.
  const std::vector<Case> cases = {
      {"no arguments at all", {}, usageAfter(""), 1},
      {"one existing source file", {"A.java"}, "", 0},
      {"a plain last argument is a source file", {"-metric", "A.java"}, "", 0},
      {"an option after the source file", {"A.java", "-metric"}, "", 0},
      {"a missing source file in a run", {"A.java", "B.java", "-odir", "out"},
       usageAfter("Error: file B.java does not exist\n"), 1},
      {"a missing last source file", {"A.java", "Missing.java"},
       usageAfter("Error: file Missing.java does not exist\n"), 1},
      {"two unknown options, each reported", {"-bogus", "A.java", "-other"},
       usageAfter("Error on: -bogus while parsing command line\nError on: -other while parsing command line\n"), 1},
      {"an option name is case-sensitive", {"A.java", "-Metric"},
       usageAfter("Error on: -Metric while parsing command line\n"), 1},
      {"a value option last is ignored", {"A.java", "-o"}, "", 0},
      {"a value may begin with '-'", {"A.java", "-o", "-weird"}, "", 0},
      {"an output directory that does not exist", {"A.java", "-odir", "nowhere"},
       usageAfter("Error: Directory nowhere does not exist\n"), 1},
      {"an output directory that is a regular file", {"A.java", "-odir", "plain.txt"},
       usageAfter("Error: Directory plain.txt does not exist\n"), 1},
      {"an existing output directory", {"A.java", "-odir", "out"}, "", 0},
      {"options only, no source file", {"-metric", "-typical"}, usageAfter(""), 1},
      {"classes to test and stub that the analysis does not find",
       {"A.java", "-tc", "Foo", "util/Bar.java", "pkg.Baz", "-sc", "Qux", "-metric"},
       usageAfter("Error: class Foo was not found in the analysed sources\n"
                  "Error: class pkg.Baz was not found in the analysed sources\n"
                  "Error: class Qux was not found in the analysed sources\n"),
       1},
      {"a test file given only through -tc is a source file", {"-tc", "util/Bar.java"},
       "Warning: TestCase generation stopped for Bar, class is not public\n", 0},
      {"couples, then an option", {"A.java", "-tm", "m1", "10", "m2", "-odir", "out"}, "", 0},
      {"a method left alone at the end is scanned as a file", {"A.java", "-tm", "m1", "10", "m2"},
       usageAfter("Error: file m2 does not exist\n"), 1},
      {"restricted metric directories", {"A.java", "-metric", "-restrict_dir_metrics", "util", "nowhere"}, "", 0},
      {"framework switches", {"A.java", "-j2se", "-midlet", "-j2me", "-pref", "T", "-pref", "U"}, "", 0},
      {"an empty argument is a missing file", {"", "A.java"}, usageAfter("Error: file  does not exist\n"), 1},
      {"a run log in a directory that does not exist", {"A.java", "-studiolog", "no/such/dir/run.log"}, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto r = run(c.args);
    EXPECT_EQ(r.status, c.status);
    // Equality of the whole text also rejects any extra warning, so the rows with no messages
    // prove that the run is silent after the banner.
    EXPECT_EQ(r.err, kBanner + c.messages);
    EXPECT_EQ(r.out, "");
  }
}

TEST_F(CommandLine, MissingInstallationDirectoryIsFatal) {
  // The cast gives both elements the type const char*; with a plain nullptr the type of the list
  // could not be deduced.
  for (const char* value : {static_cast<const char*>(nullptr), ""}) {
    SCOPED_TRACE(value == nullptr ? "unset" : "empty");
    // A std::string cannot hold a null pointer, so the unset case has to erase the entry instead
    // of assigning to it.
    if (value == nullptr) {
      env_.erase("NUVODIR");
    } else {
      env_["NUVODIR"] = value;
    }
    const auto r = run({"A.java"});
    EXPECT_EQ(r.status, 7);
    // No banner is expected: this check ends the run before the banner is printed. Status 7 sets
    // it apart from the 1 of a command line error.
    EXPECT_EQ(r.err, "Fatal Error: please setup NUVODIR environment variable.\n");
  }
}

TEST_F(CommandLine, InstallationDirectoryWithoutCataloguesWarnsAndGoesOn) {
  const std::string noLocale = work_.mkdir("install");
  const std::string asFile = work_.write("install-file", "x");
  // Neither path has a lib/locale beneath it, the first because the directory is empty and the
  // second because it is a regular file; both must give the same warning.
  for (const std::string& nuvodir : {noLocale, asFile}) {
    SCOPED_TRACE(nuvodir);
    env_["NUVODIR"] = nuvodir;
    // A German locale asks for a translation, so the English error text below shows the fallback
    // when there is no catalogue.
    env_["LC_ALL"] = "de_DE.UTF-8";
    const auto r = run({"-bogus", "A.java"});
    EXPECT_EQ(r.status, 1);
    // The warning stands before the banner, as the catalogues are looked for first.
    EXPECT_EQ(r.err, "Warning: directory doesn't exist '" + nuvodir + "/lib/locale'\n" + kBanner +
                         usageAfter("Error on: -bogus while parsing command line\n"));
  }
}

TEST_F(CommandLine, CatalogueOfOnePrefixTranslatesOnlyItsTexts) {
  // Points at an installation directory made for tests, whose catalogue translates the option
  // error but not the banner or the usage text.
  env_["NUVODIR"] = TAVLIN_TEST_NUVODIR;
  struct LocaleCase {
    const char* locale;
    std::string umlaut;  // how "ä" is encoded in that locale
  };
  // The same translation must be converted to the encoding of the locale: the umlaut in the German
  // word is the two bytes C3 A4 under UTF-8 and the single byte E4 under Latin-1. The second
  // umlaut of the message is chosen by the same test on lc.umlaut.
  for (const LocaleCase& lc : {LocaleCase{"de_DE.UTF-8", "\xc3\xa4"}, LocaleCase{"de_DE.ISO-8859-1", "\xe4"}}) {
    SCOPED_TRACE(lc.locale);
    env_["LC_ALL"] = lc.locale;
    const auto r = run({"-bogus", "A.java"});
    EXPECT_EQ(r.status, 1);
    // The banner and the usage text have no translation in the test catalogue.
    EXPECT_EQ(r.err, kBanner + "Fehler bei: -bogus w" + lc.umlaut + "hrend der Befehlszeilenpr" +
                         (lc.umlaut == "\xe4" ? std::string("\xfc") : std::string("\xc3\xbc")) +
                         "fung\n" + kUsage);
  }
}

TEST_F(CommandLine, ArgumentsPassThroughTheLocalEncoding) {
  // A Latin-1 name under a Latin-1 locale comes back as the same bytes.
  env_["LC_ALL"] = "de_DE.ISO-8859-1";
  // The file is not created, so its name is echoed in the error and shows whether the bytes
  // survived decoding and encoding.
  auto r = run({"A.java", "Gr\xfc\xdf.java"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("Fehler: Datei Gr\xfc\xdf.java existiert nicht\n"), std::string::npos) << r.err;

  // Bytes that are not UTF-8 under a UTF-8 locale are reported, not fatal.
  env_["LC_ALL"] = "C.UTF-8";
  r = run({"-\xff\xfe", "A.java"});
  EXPECT_EQ(r.status, 1);
  // How the undecodable bytes are shown is left open; only the end of the message and the banner
  // are checked.
  EXPECT_NE(r.err.find("while parsing command line\n"), std::string::npos);
  // rfind with position 0 can match only at the start, so this tests for a prefix.
  EXPECT_EQ(r.err.rfind(kBanner, 0), 0u);
}

TEST_F(CommandLine, VeryLongArgumentsAreReported) {
  // Close to the kernel's limit of 128 KiB for one argument.
  const std::string longName(100000, 'x');
  const auto r = run({"A.java", longName + ".java"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, kBanner + usageAfter("Error: file " + longName + ".java does not exist\n"));
}

TEST_F(CommandLine, FrontEndDiagnosticsThroughTheBinary) {
  work_.write("Bad.java", "class Bad {\n\tString s = \"open;\n}\n");
  auto r = run({"Bad.java"});
  // The caret line repeats the tab of the source line and then has 11 spaces, the width of the
  // text before the opening quote, so the caret stands under the quote whatever the tab width.
  EXPECT_EQ(r.err, kBanner +
                       "tavlinrun \"Bad.java\", line 2: error #23: unterminated string literal\n"
                       "\tString s = \"open;\n"
                       "\t           ^\n\n"
                       // The string ends with its line, so the declaration lacks its ';'.
                       "tavlinrun \"Bad.java\", line 3: error #40: expected ';' but found '}'\n"
                       "}\n"
                       "^\n\n");

  // A directory named as a source file cannot be read: it is an error, the
  // other sources are analysed, and the run ends with status 5.
  work_.mkdir("Dir.java");
  r = run({"A.java", "Dir.java"});
  EXPECT_EQ(r.status, 5);
  EXPECT_EQ(r.err, kBanner + "tavlinrun error #10: source file \"Dir.java\" is a directory\n");
}

TEST_F(CommandLine, ClassesNamedOnTheCommandLineMustBeFound) {
  work_.write("shop/Shop.java", "package shop;\npublic class Shop {\n  static class Till {}\n}\ninterface Priced {}\n");
  work_.write("shop/Stock.java", "package shop;\nenum Stock { IN, OUT }\nrecord Item(String name) {}\n");
  work_.write("Übung.java", "public class Übung {\n  public int f() { return 1; }\n}\n");
  // A directory of its own keeps the last row away from the files generated by earlier rows, so no
  // renaming is reported for it.
  work_.mkdir("uni");
  // messages leaves out the usage text, which the loop adds for status 1. A row with status 1 and
  // no messages therefore expects the usage text alone.
  struct Row {
    std::vector<std::string> args;
    int status;
    std::string messages;  // after the banner (before the usage text of status 1)
  };
  const auto missing = [](const std::string& name) {
    return "Error: class " + name + " was not found in the analysed sources\n";
  };
  // The second run under test keeps the first one's files, each renamed when
  // its new file is written: the suite last.
  const std::string renamed =
      "File: testShop.java has been renamed in testShop_1.java\n"
      "File: mainTest.java has been renamed in mainTest_1.java\n";
  // The order of the rows matters: the row for Priced expects the renaming of files that the row
  // for Shop before it has written. Moving either one, or putting another generating run between
  // them, changes the expected messages. In the row that names Nope both for test and for stub,
  // the missing class is reported once.
  const std::vector<Row> rows = {
      {{"shop/Shop.java", "shop/Stock.java", "-odir", "out"}, 0, ""},
      {{"shop/Shop.java", "-tc", "Shop"}, 0, ""},
      {{"shop/Shop.java", "-tc", "Priced"}, 0, renamed},  // every top-level type counts
      // Without -odir the stub of shop/Stock.java would take the source's
      // place: it is refused, and the run ends with status 3.
      {{"shop/Shop.java", "shop/Stock.java", "-sc", "Stock", "Item"}, 3,
       "Error: shop/Stock.java is a source file of this run and is not overwritten; the result is not written\n"},
      {{"shop/Shop.java", "-tc", "Till"}, 1, missing("Till")},    // a member class is not recorded
      {{"shop/Shop.java", "-tc", "Stock"}, 1, missing("Stock")},  // declared in a file not analysed
      {{"shop/Shop.java", "-tc", "Shop", "-sc", "Priced"}, 1, ""},  // one file, both roles
      {{"shop/Shop.java", "-tc", "Shop", "-sc", "shop.Shop"}, 1, ""},  // one class, both roles
      {{"shop/Shop.java", "-tc", "shop.Till", "Nope", "-sc", "Nope"}, 1, missing("shop.Till") + missing("Nope")},
      {{"shop/Shop.java", "-sc", "Übung"}, 1, missing("Übung")},  // the name as given, in UTF-8
      {{"Übung.java", "-tc", "Übung", "-odir", "uni"}, 0, ""},   // found under its non-ASCII name
  };
  for (const Row& row : rows) {
    const auto r = run(row.args);
    EXPECT_EQ(r.status, row.status) << row.args.back();
    EXPECT_EQ(r.err, kBanner + row.messages + (row.status == 1 ? kUsage : "")) << row.args.back();
  }
  // Checked after the loop, since it needs the file written by the last row; it shows that the
  // non-ASCII name also reaches the file system intact.
  EXPECT_TRUE(std::filesystem::exists(work_ / "uni/testÜbung.java"));
}

TEST_F(CommandLine, SyntaxErrorsShowTheLineAndACaret) {
  work_.write("Broken.java", "class Broken {\n    int x = 1\n    int y;\n    void m( {\n}\n");
  const auto r = run({"Broken.java"});
  EXPECT_EQ(r.status, 5);
  EXPECT_EQ(r.err.rfind(kBanner +
                            "tavlinrun \"Broken.java\", line 3: error #40: expected ';' but found 'int'\n"
                            "    int y;\n"
                            "    ^\n\n",
                        0),
            0u)
      << r.err;
}

TEST_F(CommandLine, FileThatIsNotUtf8IsReadAsLatin1WithOneWarning) {
  work_.write("Latin.java", "class Caf\xe9 {\n  String s = \"\xe0 la carte\";\n}\n");
  const auto r = run({"Latin.java"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, kBanner +
                       "tavlinrun \"Latin.java\", line 1: warning #12-D: the file is not valid UTF-8; it is read as "
                       "Latin-1\n"
                       "class Caf\xc3\xa9 {\n"
                       "^\n\n");
}

TEST_F(CommandLine, ErrorLimitEndsTheCompilation) {
  std::string source = "class Many {\n";
  // Each of the 150 lines holds a stray character that gives one error, enough to pass the limit
  // of 100.
  for (int i = 0; i < 150; ++i) source += "  #\n";
  source += "}\n";
  work_.write("Many.java", source);
  const auto r = run({"Many.java"});
  EXPECT_EQ(r.status, 4);
  size_t errors = 0;
  // Each search resumes one past the last match, so every occurrence is counted once.
  for (size_t at = r.err.find("error #21:"); at != std::string::npos; at = r.err.find("error #21:", at + 1)) ++errors;
  EXPECT_EQ(errors, 100u);
  const std::string tail = "Error limit reached.\n100 errors detected in the compilation of \"Many.java\".\nCompilation terminated.\n";
  // Ends the test if the output is too short; otherwise the unsigned subtraction below would wrap
  // around and substr would throw.
  ASSERT_GE(r.err.size(), tail.size());
  EXPECT_EQ(r.err.substr(r.err.size() - tail.size()), tail);
}

}  // namespace

namespace {

// Adds nothing to the fixture; it only groups the class path tests under a suite name of their
// own.
class ClassPathRun : public CommandLine {};

TEST_F(ClassPathRun, JdkClassesAndALibraryJarResolveWithoutDiagnostics) {
  work_.write("Use.java",
              "import java.util.List;\nimport java.io.File;\nimport org.apache.commons.lang3.StringUtils;\n"
              "class Use { List<String> names; File file; String text; StringUtils utils; }\n");
  // Needs a JDK that the tool can find and the library jar at this path on the test machine.
  const auto r = run({"Use.java", "-classpath", "/usr/share/java/commons-lang3.jar"});
  EXPECT_EQ(r.status, 0);
  // An import or field type that drew a diagnostic would add text after the banner, so equality
  // with the banner shows that all of them resolved.
  EXPECT_EQ(r.err, kBanner);
}

TEST_F(ClassPathRun, AMissingJdkIsOneErrorAndTheRunGoesOn) {
  const std::string emptyJdk = work_.mkdir("not-a-jdk");
  // Overrides an inherited JAVA_HOME with an empty directory, so that no system classes are found
  // there.
  env_["JAVA_HOME"] = emptyJdk;
  const auto r = run({"A.java", "-tc", "A"});
  EXPECT_EQ(r.status, 5);
  // Stops at the opening parenthesis because the text inside it is not checked; the closing part
  // is searched for separately.
  const std::string message = "tavlinrun error #19: the Java system classes were not found (";
  ASSERT_EQ(r.err.rfind(kBanner + message, 0), 0u) << r.err;
  EXPECT_NE(r.err.find("); set JAVA_HOME to a JDK or give the classes with -classpath\n"), std::string::npos);
  // The first diagnostic begins exactly at kBanner.size(), so a search from one position later can
  // find only a second one.
  EXPECT_EQ(r.err.find("tavlinrun", kBanner.size() + 1), std::string::npos) << "only one diagnostic";
}

}  // namespace
