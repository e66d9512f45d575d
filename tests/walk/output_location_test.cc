// Output locations of ClassParse on a real temporary directory: the path
// operations, the result name from the four names, the keeping of older
// files under numbered names when a result is written, the move into
// package directories, the refusal of package names that would lead
// elsewhere, and the numbering of the results of one run.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "common/stderr_capture.h"
#include "common/temp_dir.h"
#include "walk/class_parse.h"
#include "walk/run_results.h"

namespace {

namespace fs = std::filesystem;
using testing_fs::ScopedChdir;
using testing_fs::TempDir;
using testing_io::StderrCapture;

// Opens the walker's result name, rename counter and write step to the tests, which can then check
// them without running a walk.
class LocatedWalker : public ClassParse {
 public:
  using ClassParse::ClassParse;
  // Empty, so the tests put a result on disk only by calling write() themselves.
  void flushResults() override {}
  // Writes contents as the result file.
  ResultFile::Outcome write(const std::string& contents) { return writeResult(contents); }
  std::string resultFileName() const { return text(_resultFileName); }
  // This is the last number used for an older file, not how many files were renamed: one rename
  // that skips a taken _1 and ends at _2 leaves 2 here.
  int renameCount() const { return _renameCount; }

  static std::string text(const RString& s) {
    // Building a std::string from a null pointer is undefined, so a null string is shown as
    // "(null)". That also keeps it distinct from an empty one in the comparisons.
    const char* t = s;
    return t == nullptr ? "(null)" : t;
  }
};

// Lets the tests write text(...) without naming the class. Inside LocatedWalker the static member
// of the same name hides this one.
std::string text(const RString& s) { return LocatedWalker::text(s); }

// Every path below root, relative to it, sorted.
std::vector<std::string> treeOf(const std::string& root) {
  std::vector<std::string> out;
  // Directories are listed as well as files, so a comparison with the whole list also catches a
  // directory that should not have been created.
  for (const auto& entry : fs::recursive_directory_iterator(root)) out.push_back(fs::relative(entry.path(), root));
  // The iterator's order is unspecified; without the sort the comparisons with fixed lists could
  // fail at random.
  std::sort(out.begin(), out.end());
  return out;
}

// The tests compare this with the whole captured text, so wording, final newline and the absence
// of further messages are all checked.
std::string renamedMessage(const std::string& from, const std::string& to) {
  return "File: " + from + " has been renamed in " + to + "\n";
}

// ---- path operations ----------------------------------------------------------

TEST(PathOperations, DirectoryBaseNameAndExtension) {
  // The last slash ends the directory and the last dot after it starts the extension. So
  // "archive.tar.gz" splits into "archive.tar" and "gz", while the dot in "dir.d/Makefile" belongs
  // to the directory and gives no extension.
  const struct {
    const char* path;
    // A path without a slash gives "." and a file in the root gives "/", so the directory is not
    // empty in either case. Just one slash is cut off: "out//x.java" gives "out/".
    const char* dir;
    // Empty for a path that ends in a slash, and for ".hidden", whose only dot starts the
    // extension.
    const char* base;
    // Empty both without a dot and with a final one, so "Makefile" and "name." cannot be told
    // apart by it.
    const char* extension;
  } cases[] = {
      {"a/b/Shapes.java", "a/b", "Shapes", "java"},
      {"Shapes.java", ".", "Shapes", "java"},
      {"/Shapes.java", "/", "Shapes", "java"},
      {"archive.tar.gz", ".", "archive.tar", "gz"},
      {"dir.d/Makefile", "dir.d", "Makefile", ""},
      {".hidden", ".", "", "hidden"},
      {"name.", ".", "name", ""},
      {"out//x.java", "out/", "x", "java"},
      {"a/b/", "a/b", "", ""},
      {"", ".", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(text(ClassParse::getDirName(c.path)), c.dir) << c.path;
    EXPECT_EQ(text(ClassParse::getBaseName(c.path)), c.base) << c.path;
    EXPECT_EQ(text(ClassParse::getExtension(c.path)), c.extension) << c.path;
  }
  // A null name gives an empty base name; a null result would show up here as "(null)".
  EXPECT_EQ(text(ClassParse::getBaseName(RString())), "");
}

// An existing directory comes back unchanged. A regular file, a missing path and an empty one all
// fall back to ".", the current directory.
TEST(PathOperations, CheckPathNameKeepsOnlyExistingDirectories) {
  TempDir tmp;
  const std::string file = tmp.write("afile", "x");
  EXPECT_EQ(text(ClassParse::checkPathName(tmp.path().c_str())), tmp.path());
  EXPECT_EQ(text(ClassParse::checkPathName(file.c_str())), ".");
  EXPECT_EQ(text(ClassParse::checkPathName((tmp / "missing").c_str())), ".");
  EXPECT_EQ(text(ClassParse::checkPathName("")), ".");
}

// ---- result names -------------------------------------------------------------

TEST(ResultName, FromTheFourNames) {
  TempDir tmp;
  tmp.write("afile", "x");
  const std::string dir = tmp.path();
  // The base name comes from the result name, or from the source if that is empty; its own
  // directory and extension are dropped, so "out/metrics.xml" with "met" gives "metrics.met". An
  // empty extension is taken from the source, and the dot stays even if there is none:
  // "Makefile.". An empty output directory adds no prefix, but an unusable one becomes "." and
  // gives "./Shapes.java".
  const struct {
    const char* what;
    // The first four strings stand in the order of the constructor's arguments.
    std::string source, outputDirectory, resultName, extension, expected;
  } cases[] = {
      {"test case", "src/Shapes.java", dir, "testShapes", "java", dir + "/testShapes.java"},
      {"stub", "src/Shapes.java", dir, "", "java", dir + "/Shapes.java"},
      {"harness", "", dir, "AllTests", "java", dir + "/AllTests.java"},
      {"metrics without output directory", "src/Shapes.java", "", "", "met", "Shapes.met"},
      {"result name loses its directory", "src/Shapes.java", "", "out/metrics.xml", "met", "metrics.met"},
      {"result name cannot climb out", "src/Shapes.java", dir, "../../evil", "java", dir + "/evil.java"},
      {"extension from the source", "src/Shapes.java", "", "", "", "Shapes.java"},
      {"no extension anywhere", "Makefile", "", "", "", "Makefile."},
      {"missing output directory", "src/Shapes.java", dir + "/missing", "", "java", "./Shapes.java"},
      {"output directory is a file", "src/Shapes.java", dir + "/afile", "", "java", "./Shapes.java"},
      {"output directory with a final slash", "src/Shapes.java", dir + "/", "", "java", dir + "//Shapes.java"},
  };
  for (const auto& c : cases) {
    LocatedWalker w(c.source.c_str(), c.outputDirectory.c_str(), c.resultName.c_str(), c.extension.c_str(), 0);
    EXPECT_EQ(w.resultFileName(), c.expected) << c.what;
    // This holds before anything is written: it tells that the walker has a name to write to, not
    // that the file exists.
    EXPECT_TRUE(w.hasResultFile()) << c.what;
  }
}

TEST(ResultName, NullNamesCountAsEmpty) {
  // With three null names, the base name and the extension both come from the source, and there is
  // no directory prefix.
  LocatedWalker w("src/Shapes.java", RString(), RString(), RString(), 0);
  EXPECT_EQ(w.resultFileName(), "Shapes.java");
  EXPECT_EQ(w.getFileNameWithoutExtension(), "Shapes");
}

// Without names there is no result file, unlike a walker with just a source, which derives its
// result name from that.
TEST(ResultName, DefaultConstructorHasEmptyNames) {
  LocatedWalker w;
  EXPECT_EQ(w.resultFileName(), "");
  EXPECT_FALSE(w.hasResultFile());
}

// ---- keeping older files ------------------------------------------------------

// Nothing is renamed until the new file is written: then the older file goes
// to the first free numbered name in the same step.
TEST(KeepExisting, OlderFileIsRenamedWhenTheNewOneIsWrittenAndReported) {
  TempDir tmp;
  tmp.write("Shapes.java", "old");
  StderrCapture err;
  LocatedWalker w("Shapes.java", tmp.path().c_str(), "", "java", 1);
  EXPECT_EQ(w.resultFileName(), tmp / "Shapes.java");
  // Constructing the walker leaves the disk alone: the older file still has its name and content,
  // and nothing has been reported.
  EXPECT_EQ(TempDir::readFile(tmp / "Shapes.java"), "old");
  EXPECT_FALSE(fs::exists(tmp / "Shapes_1.java"));
  EXPECT_EQ(err.text(), "");
  EXPECT_EQ(w.write("new"), ResultFile::Outcome::Written);
  EXPECT_EQ(TempDir::readFile(tmp / "Shapes.java"), "new");
  EXPECT_EQ(TempDir::readFile(tmp / "Shapes_1.java"), "old");
  EXPECT_EQ(err.text(), renamedMessage(tmp / "Shapes.java", tmp / "Shapes_1.java"));
  EXPECT_EQ(treeOf(tmp.path()), (std::vector<std::string>{"Shapes.java", "Shapes_1.java"})) << "no temporary left";
}

// Since _1 is taken, the file being replaced goes to _2 and _1 is left as it is. Among the kept
// files the higher number is thus the newer one.
TEST(KeepExisting, NumberedChainTakesTheFirstFreeNumber) {
  TempDir tmp;
  tmp.write("Shapes.java", "newest old");
  tmp.write("Shapes_1.java", "oldest");
  StderrCapture err;
  LocatedWalker w("Shapes.java", tmp.path().c_str(), "", "java", 1);
  EXPECT_EQ(w.resultFileName(), tmp / "Shapes.java");
  EXPECT_EQ(w.write("new"), ResultFile::Outcome::Written);
  EXPECT_EQ(TempDir::readFile(tmp / "Shapes_1.java"), "oldest");
  EXPECT_EQ(TempDir::readFile(tmp / "Shapes_2.java"), "newest old");
  EXPECT_EQ(TempDir::readFile(tmp / "Shapes.java"), "new");
  EXPECT_EQ(err.text(), renamedMessage(tmp / "Shapes.java", tmp / "Shapes_2.java"));
  // One file was renamed, but the counter stands at the number it received.
  EXPECT_EQ(w.renameCount(), 2);
}

TEST(KeepExisting, NumbersContinueWithinOneWalker) {
  TempDir tmp;
  tmp.write("Shapes.java", "first");
  StderrCapture err;
  LocatedWalker w("Shapes.java", tmp.path().c_str(), "", "java", 1);
  EXPECT_EQ(w.write("second"), ResultFile::Outcome::Written);
  // Frees number 1 on disk. The next write still uses _2, because the walker counts on from its
  // own last number and does not search from one again.
  fs::remove(tmp / "Shapes_1.java");
  EXPECT_EQ(w.write("third"), ResultFile::Outcome::Written);
  EXPECT_FALSE(fs::exists(tmp / "Shapes_1.java"));
  EXPECT_EQ(TempDir::readFile(tmp / "Shapes_2.java"), "second");
  EXPECT_EQ(TempDir::readFile(tmp / "Shapes.java"), "third");
}

// With 0 as the last argument the older file is replaced: no numbered copy is made and nothing is
// reported.
TEST(KeepExisting, UnsetOverwritesSilently) {
  TempDir tmp;
  tmp.write("Shapes.met", "old");
  StderrCapture err;
  LocatedWalker w("Shapes.java", tmp.path().c_str(), "", "met", 0);
  EXPECT_EQ(w.resultFileName(), tmp / "Shapes.met");
  EXPECT_EQ(TempDir::readFile(tmp / "Shapes.met"), "old");
  EXPECT_EQ(w.write("new"), ResultFile::Outcome::Written);
  EXPECT_EQ(TempDir::readFile(tmp / "Shapes.met"), "new");
  EXPECT_FALSE(fs::exists(tmp / "Shapes_1.met"));
  EXPECT_EQ(err.text(), "");
}

TEST(KeepExisting, NoOlderFileNoMessage) {
  TempDir tmp;
  StderrCapture err;
  LocatedWalker w("Shapes.java", tmp.path().c_str(), "", "java", 1);
  EXPECT_EQ(w.resultFileName(), tmp / "Shapes.java");
  EXPECT_EQ(w.write("new"), ResultFile::Outcome::Written);
  // With no file to replace, no number is used up.
  EXPECT_EQ(w.renameCount(), 0);
  EXPECT_EQ(err.text(), "");
}

TEST(KeepExisting, FailedRenameKeepsTheOlderFileAndDropsTheResult) {
  TempDir tmp;
  // The longest file name the system allows: its numbered name is too long,
  // so the rename must fail.
  const std::string base(255 - 5, 'S');
  tmp.write(base + ".java", "precious");
  StderrCapture err;
  // The long name is passed as the result name; it holds no slash or dot, so it is used whole
  // instead of the source's "Shapes".
  LocatedWalker w("Shapes.java", tmp.path().c_str(), base.c_str(), "java", 1);
  EXPECT_EQ(w.write("new"), ResultFile::Outcome::OlderNotKept);
  // The older content must survive under its own name, since the new file takes its place only
  // after the older one could be kept.
  EXPECT_EQ(TempDir::readFile(tmp / (base + ".java")), "precious");
  EXPECT_EQ(err.text(), "Error: file " + (tmp / (base + ".java")) + " could not be renamed in " +
                            (tmp / (base + "_1.java")) + "; the new file is not written\n");
  EXPECT_EQ(treeOf(tmp.path()), std::vector<std::string>{base + ".java"}) << "no temporary left";
}

// ---- package directories --------------------------------------------------------

TEST(PackageDirectory, MovesTheResultIntoThePackageTree) {
  TempDir tmp;
  const std::string out = tmp.mkdir("out");
  LocatedWalker w("src/Shapes.java", out.c_str(), "", "java", 1);
  // The dots of the package become slashes below the output directory, so com.acme leads to
  // out/com/acme.
  EXPECT_TRUE(w.manageDirectory("com.acme"));
  EXPECT_EQ(w.resultFileName(), out + "/com/acme/Shapes.java");
  // The directories are created by manageDirectory() itself, before any result is written.
  EXPECT_TRUE(fs::is_directory(out + "/com/acme"));
}

TEST(PackageDirectory, WithoutOutputDirectoryRelativeToTheCurrentOne) {
  TempDir tmp;
  // Declared after tmp and therefore destroyed before it, while the directory still exists.
  ScopedChdir here(tmp.path());
  LocatedWalker w("src/Shapes.java", "", "", "java", 1);
  EXPECT_TRUE(w.manageDirectory("com.acme"));
  // The path stays relative and has no "./" in front, as no output directory was given.
  EXPECT_EQ(w.resultFileName(), "com/acme/Shapes.java");
  EXPECT_TRUE(fs::is_directory(tmp / "com/acme"));
}

TEST(PackageDirectory, UnnamedPackageKeepsTheDirectory) {
  TempDir tmp;
  const std::string out = tmp.mkdir("out");
  LocatedWalker w("src/Shapes.java", out.c_str(), "", "java", 1);
  EXPECT_TRUE(w.manageDirectory(""));
  // The empty package adds an empty part between two slashes. The doubled slash still names the
  // file directly in out.
  EXPECT_EQ(w.resultFileName(), out + "//Shapes.java");
}

TEST(PackageDirectory, OlderFileThereIsRenamedWithNumbersFromOne) {
  TempDir tmp;
  const std::string out = tmp.mkdir("out");
  // An older file lies at both places, so the test can tell which of the two the write renames.
  tmp.write("out/Shapes.java", "old top");
  tmp.write("out/com/acme/Shapes.java", "old stub");
  StderrCapture err;
  LocatedWalker w("src/Shapes.java", out.c_str(), "", "java", 1);
  EXPECT_TRUE(w.manageDirectory("com.acme"));
  EXPECT_EQ(w.write("new stub"), ResultFile::Outcome::Written);
  // Only the file the result replaces is renamed; the one of the name the
  // walker started from is not its result and stays.
  EXPECT_EQ(TempDir::readFile(out + "/Shapes.java"), "old top");
  EXPECT_EQ(TempDir::readFile(out + "/com/acme/Shapes_1.java"), "old stub");
  EXPECT_EQ(TempDir::readFile(out + "/com/acme/Shapes.java"), "new stub");
  EXPECT_EQ(err.text(), renamedMessage(out + "/com/acme/Shapes.java", out + "/com/acme/Shapes_1.java"));
}

// The names are tried below an output directory, so that a walker that
// wrongly accepted one would still create its directories inside tmp, where
// the check sees them.
TEST(PackageDirectory, NamesWithEmptyOrPathComponentsAreRefused) {
  // Split at the dots, "..", "a..b", ".a", "a." and "." each have an empty component; the other
  // names contain a slash.
  const char* const refused[] = {"..", "a..b", ".a", "a.", ".", "/etc", "a/b", "../../x"};
  for (const char* package : refused) {
    TempDir tmp;
    const std::string out = tmp.mkdir("out");
    // Each name gets a fresh directory and walker, because a refusal is lasting and would spoil
    // the following cases.
    LocatedWalker w("src/Shapes.java", out.c_str(), "", "java", 1);
    StderrCapture err;
    EXPECT_FALSE(w.manageDirectory(package)) << package;
    EXPECT_FALSE(w.hasResultFile()) << package;
    // The message names the file where it stood before the package was tried, directly in out.
    EXPECT_EQ(err.text(), std::string("Error: package name ") + package + " cannot be used as a directory; file " +
                              out + "/Shapes.java is not written\n")
        << package;
    // Even a valid package is turned down after a refusal, so the result cannot end up in a
    // directory by a later call.
    EXPECT_FALSE(w.manageDirectory("com.acme")) << "a refused walker stays without a result file";
    EXPECT_EQ(treeOf(tmp.path()), std::vector<std::string>{"out"}) << package;
  }
}

// Without an output directory a leading dot would make the package directory
// absolute. The name tried here leads into a temporary directory, so that
// even a wrong acceptance stays inside it.
TEST(PackageDirectory, NoAbsoluteDirectoryFromALeadingDot) {
  TempDir target;
  TempDir current;
  ScopedChdir here(current.path());
  std::string package = target.path() + "/escaped";  // like /tmp/tavlin-test-ab12cd/escaped
  // "/tmp/x/escaped" becomes ".tmp.x.escaped"; turning its dots back into slashes would give the
  // absolute path again.
  std::replace(package.begin(), package.end(), '/', '.');
  // Two dots in a row would be a reason for refusal of their own, and the test would then no
  // longer show that the leading dot is enough.
  ASSERT_EQ(package.find(".."), std::string::npos);
  LocatedWalker w("src/Shapes.java", "", "", "java", 1);
  StderrCapture err;
  EXPECT_FALSE(w.manageDirectory(package.c_str()));
  EXPECT_FALSE(fs::exists(target / "escaped"));
  // Nothing may appear below the current directory either, which rules out that the name was
  // merely made relative.
  EXPECT_TRUE(treeOf(current.path()).empty());
  EXPECT_NE(err.text().find("cannot be used as a directory"), std::string::npos);
}

// ---- results of one run ---------------------------------------------------------

TEST(RunResults, NumbersTheNamesGivenOutTwice) {
  struct Claim {
    const char* directory;
    const char* base;
    const char* extension;
    const char* given;
  };
  // The rows depend on their order, as they all claim from one object. The last row finds Util,
  // Util_1 and Util_2 given out for out/ and met, and so gets Util_3.
  const Claim claims[] = {
      {"out/", "Util", "met", "Util"},
      {"out/", "Util", "met", "Util_1"},
      {"out//", "Util", "met", "Util_2"},     // the same directory
      {"out/", "Util_1", "met", "Util_1_1"},  // a numbered name was given out too
      {"out/", "Util", "java", "Util"},       // another extension
      {"out/a/", "Util", "met", "Util"},      // another directory
      {"", "Util", "met", "Util"},
      {"out/", "Util", "met", "Util_3"},
  };
  walk::RunResults results;
  for (const Claim& c : claims) {
    EXPECT_EQ(results.claim(c.directory, c.base, c.extension), c.given) << c.directory << c.base << "." << c.extension;
  }
}

// Unlike the rename message, this one tells that the new result takes the numbered name and the
// file already claimed keeps its own.
std::string runResultNotice(const std::string& plain, const std::string& numbered) {
  return "File: " + plain + " is a result of this run already; this result is written to " + numbered + "\n";
}

TEST(RunResults, WalkersOfOneRunNeverShareAName) {
  TempDir tmp;
  const std::string out = tmp.mkdir("out");
  // A file on disk is no claim: the first walker still gets the plain name, and only names given
  // out in this run cause numbering.
  tmp.write("out/Util.met", "an earlier run's");
  StderrCapture err;
  walk::RunResults results;
  {
    // Walkers constructed while this object lives claim their names in results; the block ends its
    // effect before the last walker is made.
    const walk::ScopedRunResults run(results);
    LocatedWalker a("a/Util.java", out.c_str(), "", "met", 0);
    // Both sources are called Util and differ only in their directory, which the shared output
    // directory drops.
    LocatedWalker b("b/Util.java", out.c_str(), "", "met", 0);
    EXPECT_EQ(a.resultFileName(), out + "/Util.met");
    EXPECT_EQ(b.resultFileName(), out + "/Util_1.met");
    EXPECT_EQ(text(a.runSuffix()), "");
    EXPECT_EQ(text(b.runSuffix()), "_1");
    // A proposed name is claimed once it is settled, where it stands then.
    LocatedWalker inPackage("b/Util.java", out.c_str(), "", "java", 1, ClassParse::ProposedName{});
    LocatedWalker unnamed("Util.java", out.c_str(), "", "java", 1, ClassParse::ProposedName{});
    // A pending name is not claimed yet, so the walker constructed next can still take
    // out/Util.java without a number.
    EXPECT_TRUE(inPackage.resultNamePending());
    LocatedWalker test("c/Util.java", out.c_str(), "", "java", 1);
    EXPECT_EQ(test.resultFileName(), out + "/Util.java");
    // Moving into the package settles the name. In out/b nobody has claimed Util.java, so it needs
    // no number.
    EXPECT_TRUE(inPackage.manageDirectory("b"));
    EXPECT_EQ(inPackage.resultFileName(), out + "/b/Util.java");
    // This walker stays in out, where Util.java has been claimed meanwhile, so it settles on
    // Util_1.java.
    EXPECT_TRUE(unnamed.settleResultFileName());
    EXPECT_FALSE(unnamed.resultNamePending());
    EXPECT_EQ(unnamed.resultFileName(), out + "/Util_1.java");
    // A second call must not claim again, or the name would move on to Util_2.java.
    EXPECT_TRUE(unnamed.settleResultFileName());  // settled once
    EXPECT_EQ(unnamed.resultFileName(), out + "/Util_1.java");
  }
  // Outside a run nothing is numbered.
  LocatedWalker later("b/Util.java", out.c_str(), "", "met", 0);
  // The same name that was numbered inside the run is given plainly here.
  EXPECT_EQ(later.resultFileName(), out + "/Util.met");
  // Exactly two notices, in the order the names were claimed: one for b, one for unnamed. The
  // other walkers got plain names and report nothing.
  EXPECT_EQ(err.text(), runResultNotice(out + "/Util.met", out + "/Util_1.met") +
                            runResultNotice(out + "/Util.java", out + "/Util_1.java"));
  EXPECT_EQ(TempDir::readFile(out + "/Util.met"), "an earlier run's");  // nothing was written yet
}

}  // namespace
