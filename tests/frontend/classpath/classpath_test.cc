// Tests of the class path: entries from the environment in order (directories,
// jars, jmods, the JDK's runtime image or rt.jar), lookups by binary name,
// the negative cache, the newer-of-source-and-class rule of directory
// entries, package existence and listing, hostile names, a missing JDK, and
// the real JDK of this machine.
#include "frontend/classpath/classpath.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "common/temp_dir.h"
#include "frontend/base/binary_name.h"
#include "frontend/classpath/classfile.h"
#include "frontend/classpath/descriptor.h"
#include "frontend/classpath/zip_writer.h"
#include "frontend/java_tools.h"

namespace frontend {
namespace {

namespace fs = std::filesystem;

// getenv returns null when PATH is unset, and a std::string must not be built from a null pointer,
// so an unset PATH becomes the empty string.
std::string processPath() {
  const char* path = std::getenv("PATH");
  return path == nullptr ? "" : path;
}

// The environment of this machine without JAVA_HOME, so the JDK is found
// through javac on PATH.
ClassPathEnvironment machineEnvironment(std::string classPath = "") {
  return ClassPathEnvironment{std::move(classPath), std::nullopt, processPath()};
}

// An environment with no JDK at all.
ClassPathEnvironment noJdk(std::string classPath = "") {
  // The third member takes the place of PATH. With no JAVA_HOME and no javac to be found there, no
  // JDK entry is added, so tests can expect entryCount() to cover the entries of classPath alone.
  return ClassPathEnvironment{std::move(classPath), std::nullopt, "/nonexistent"};
}

// Sets the modification time of path to seconds after the Unix epoch.
void setTime(const std::string& path, std::int64_t seconds) {
  // The first element is the access time and the second the modification time. Both get zero
  // nanoseconds, so a time set here reads back as an exact multiple of 1000000000. A failed
  // assertion returns from this helper only; the calling test goes on.
  const struct timespec times[2] = {{static_cast<time_t>(seconds), 0}, {static_cast<time_t>(seconds), 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

// Joins seconds and nanoseconds into one count: 1000 s and 0 ns give 1000000000000. The widening
// to 64 bits comes before the multiplication so that the product fits. If stat fails, the zeroed
// struct makes the result 0 and the test is marked as failed.
std::int64_t mtimeOf(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
  return static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
}

// Uses EXPECT because a gtest ASSERT can't return from a function that has a result. Callers pass
// temporary lookups and go on using the result, so a ClassFileInfo must not depend on the lookup's
// bytes once it is parsed.
ClassFileInfo parsed(const ClassLookup& lookup) {
  ClassFileInfo info;
  const ClassFileStatus status = ClassFile::parse(lookup.bytes.view(), info);
  EXPECT_TRUE(status.ok()) << lookup.relativePath << ": " << status.detail;
  return info;
}

// The pointer leads into info.fields, so it holds only while info lives and its vector is
// unchanged. Null means that there is no such field.
const FieldInfo* fieldNamed(const ClassFileInfo& info, std::u16string_view name) {
  const auto found =
      std::find_if(info.fields.begin(), info.fields.end(), [&](const FieldInfo& f) { return f.name == name; });
  return found == info.fields.end() ? nullptr : &*found;
}

// Overloads share a name, so the descriptor is needed to pick one, as with the wait that takes a
// long, "(J)V". The pointer leads into info.methods and is null when nothing matches.
const MethodInfo* methodNamed(const ClassFileInfo& info, std::u16string_view name, std::u16string_view descriptor) {
  const auto found = std::find_if(info.methods.begin(), info.methods.end(), [&](const MethodInfo& m) {
    return m.name == name && m.descriptor == descriptor;
  });
  return found == info.methods.end() ? nullptr : &*found;
}

// A directory entry, a jar and a jmod with classes compiled at test time; the
// jar also holds a hostile entry.
class ClassPathTest : public ::testing::Test {
 protected:
  // Runs once for the whole suite, since starting javac for each test would be slow. The tests
  // share the resulting files, so a test that adds its own must pick names that the others don't
  // use.
  static void SetUpTestSuite() {
    dir_ = std::make_unique<testing_fs::TempDir>();
    const testing_fs::TempDir& d = *dir_;
    log_ = testing_java::compileJava(d, {{"p/A.java", "package p;\npublic class A { int fromDirectory; }\n"},
                                         {"com/acme/Foo.java", "package com.acme;\npublic class Foo {}\n"}},
                                     {}, "dir");
    // Output from the compiler means that the class files can't be relied on. Returning here also
    // keeps the second compilation from overwriting the first log, which SetUp() reads to skip or
    // fail each test.
    if (!log_.empty()) return;
    // This p/A has a different field from the one in the directory, so a test can tell from the
    // parsed class which entry answered.
    log_ = testing_java::compileJava(d, {{"p/A.java", "package p;\npublic class A { int fromJar; }\n"},
                                         {"p/J.java", "package p;\npublic class J {}\n"},
                                         {"m/M.java", "package m;\npublic class M {}\n"}},
                                     {}, "jarclasses");
    if (!log_.empty()) return;
    const auto classFile = [&d](const std::string& name) {
      return testing_fs::TempDir::readFile(d / ("jarclasses/" + name + ".class"));
    };
    // The hostile entry holds the bytes of a valid class, so when it can't be found the reason is
    // its name and not its contents.
    testing_zip::writeZip(d / "lib.jar", {{"p/A.class", classFile("p/A")},
                                          {"p/J.class", classFile("p/J")},
                                          {"../evil/X.class", classFile("p/J")},
                                          {"META-INF/MANIFEST.MF", "Manifest-Version: 1.0\n"}});
    // In a jmod the classes lie below "classes/". The archive is written as a plain zip first,
    // because the jmod is that same zip behind a short header.
    testing_zip::writeZip(d / "m.zip", {{"classes/m/M.class", classFile("m/M")}});
    // The length 4 is needed: the literal contains a zero byte, and without a length the string
    // would end before it and the header would be one byte short.
    d.write("lib.jmod", std::string("JM\x01\x00", 4) + testing_fs::TempDir::readFile(d / "m.zip"));
  }
  static void TearDownTestSuite() { dir_.reset(); }

  // A machine without javac skips the tests, while any other compiler output fails them. Either
  // way the test body doesn't run, so it never meets half-made files.
  void SetUp() override {
    if (log_ == "javac not found") GTEST_SKIP() << "javac is not on PATH";
    ASSERT_EQ(log_, "");
  }

  // The order fixes the entry numbers that the tests expect: 0 is the directory, 1 the jar, 2 the
  // jmod. The / binds tighter than the +, so each path is complete before the colons are added.
  static std::string userPath() { return *dir_ / "dir" + ":" + *dir_ / "lib.jar" + ":" + *dir_ / "lib.jmod"; }

  static std::unique_ptr<testing_fs::TempDir> dir_;
  static std::string log_;
};

std::unique_ptr<testing_fs::TempDir> ClassPathTest::dir_;
std::string ClassPathTest::log_;

TEST_F(ClassPathTest, LooksUpInClassPathOrder) {
  ClassPath classPath = ClassPath::open(noJdk(userPath()));
  ASSERT_EQ(classPath.entryCount(), 3u);
  EXPECT_TRUE(classPath.issues().empty());
  EXPECT_EQ(classPath.entryKind(0), EntryKind::Directory);
  EXPECT_EQ(classPath.entryKind(1), EntryKind::Archive);
  EXPECT_EQ(classPath.entryKind(2), EntryKind::Jmod);
  EXPECT_EQ(classPath.entryPath(1), *dir_ / "lib.jar");

  struct Expected {
    const char* name;
    std::size_t entry;
    const char* relativePath;
  };
  // p/A is in both the directory and the jar, and the expected entry 0 shows that the first one
  // wins. For m/M the relative path is "m/M.class", without the "classes/" that the entry has
  // inside the jmod.
  for (const Expected& e : {Expected{"p/A", 0, "p/A.class"}, Expected{"com/acme/Foo", 0, "com/acme/Foo.class"},
                            Expected{"p/J", 1, "p/J.class"}, Expected{"m/M", 2, "m/M.class"}}) {
    const ClassLookup lookup = classPath.find(e.name);
    ASSERT_EQ(lookup.status, LookupStatus::Found) << e.name << ": " << lookup.error;
    EXPECT_EQ(lookup.entry, e.entry) << e.name;
    EXPECT_EQ(lookup.kind, FoundKind::ClassFile) << e.name;
    EXPECT_EQ(lookup.relativePath, e.relativePath) << e.name;
    std::u16string expected;
    // Names in a parsed class file are UTF-16, while lookups take narrow strings, so the expected
    // name is converted before the comparison.
    toUtf16(e.name, expected);
    EXPECT_EQ(parsed(lookup).thisClass, expected);
  }
  // The directory's p/A shadows the jar's.
  const ClassFileInfo a = parsed(classPath.find("p/A"));
  EXPECT_NE(fieldNamed(a, u"fromDirectory"), nullptr);
  EXPECT_EQ(fieldNamed(a, u"fromJar"), nullptr);
  // Without the directory the jar's p/A answers.
  ClassPath jarFirst = ClassPath::open(noJdk(*dir_ / "lib.jar" + ":" + *dir_ / "dir"));
  EXPECT_NE(fieldNamed(parsed(jarFirst.find("p/A")), u"fromJar"), nullptr);
}

// The class files of archives and jmods are parsed once and shared; those of
// a directory, which may be rewritten, at each call; what does not parse is
// an error each time.
TEST_F(ClassPathTest, KeepsTheParsedFormsOfArchivedClassFiles) {
  // The bytes begin like a class file but don't go on as one. The lookup therefore succeeds, since
  // find() doesn't parse, and the failure shows only in parse().
  testing_zip::writeZip(*dir_ / "broken.jar", {{"b/Broken.class", "\xCA\xFE\xBA\xBE not a class file"}});
  ClassPath classPath = ClassPath::open(noJdk(userPath() + ":" + *dir_ / "broken.jar"));
  // kept tells whether the second parse is answered from the first. It is false for p/A, which the
  // directory supplies, and true for b/Broken, as the outcome of a failed parse is remembered too.
  struct Case {
    const char* name;
    bool parses;
    bool kept;
  };
  for (const Case& c : {Case{"p/A", true, false}, Case{"p/J", true, true}, Case{"m/M", true, true},
                        Case{"b/Broken", false, true}}) {
    SCOPED_TRACE(c.name);
    const ClassLookup lookup = classPath.find(c.name);
    ASSERT_EQ(lookup.status, LookupStatus::Found) << lookup.error;
    // Taken after the first lookup as a copy, so the differences below cover the two parse calls
    // and nothing from earlier rounds of the loop.
    const LookupStats before = classPath.stats();
    const ParsedClassFile first = classPath.parse(lookup);
    // Parses through a new lookup, so any reuse must come from the class path and not from
    // something stored in the first lookup object.
    const ParsedClassFile again = classPath.parse(classPath.find(c.name));
    EXPECT_EQ(first.status.ok(), c.parses);
    EXPECT_EQ(again.status.ok(), c.parses);
    EXPECT_EQ(again.status.error, first.status.error);
    EXPECT_EQ(first.info != nullptr, c.parses);
    if (c.parses) {
      std::u16string expected;
      toUtf16(c.name, expected);
      EXPECT_EQ(again.info->thisClass, expected);
      // Compares pointers, not contents. first still owns its object here, so a second parse can't
      // end up at the same address by chance.
      EXPECT_EQ(again.info == first.info, c.kept);
    }
    // For a kept class the first call parses and the second reuses: 1 and 1. For the directory's
    // p/A both calls parse: 2 and 0.
    EXPECT_EQ(classPath.stats().classFilesParsed - before.classFilesParsed, c.kept ? 1u : 2u);
    EXPECT_EQ(classPath.stats().parsesReused - before.parsesReused, c.kept ? 1u : 0u);
  }
}

TEST_F(ClassPathTest, NeverLooksUpUnsafeNames) {
  ClassPath classPath = ClassPath::open(noJdk(userPath()));
  // A name is made of segments joined by single slashes, with no extension. The list breaks this
  // with parent steps, an empty name, leading, trailing and doubled slashes, dots and a leading
  // hyphen.
  for (const char* name : {"../evil/X", "p/../p/A", "", "/p/A", "p/A/", "p//A", "p/A.class", "p.A", "-x"}) {
    EXPECT_EQ(classPath.find(name).status, LookupStatus::InvalidName) << name;
  }
  // The jar's "../evil/X.class" is not reachable under any name.
  EXPECT_EQ(classPath.find("evil/X").status, LookupStatus::NotFound);
  EXPECT_FALSE(classPath.packageExists("evil"));
  // The nine refused names cost no probe, and packageExists() doesn't count as one. Both archives
  // are passed over because neither lists a package "evil".
  EXPECT_EQ(classPath.stats().entryProbes, 1u);  // only "evil/X" reached an entry: the directory
}

// A lookup asks the directories and the archives that hold the name's
// package, not the other archives.
TEST_F(ClassPathTest, AsksOnlyTheArchivesWithThePackage) {
  struct Case {
    const char* name;
    LookupStatus status;
    std::uint64_t probes;
  };
  // No name occurs twice, because a repeated absent name would come from the negative cache and
  // cost 0 probes. For m/M the count is 2: the directory is asked and misses, lib.jar is passed
  // over for lack of package m, and lib.jmod answers.
  const Case cases[] = {
      {"p/Nope", LookupStatus::NotFound, 2},  // the directory and lib.jar
      {"m/Nope", LookupStatus::NotFound, 2},  // the directory and lib.jmod
      {"q/Nope", LookupStatus::NotFound, 1},  // the directory alone
      {"Nope", LookupStatus::NotFound, 1},
      {"m/M", LookupStatus::Found, 2},
      {"p/J", LookupStatus::Found, 2},
      {"p/A", LookupStatus::Found, 1},  // the directory's comes first
  };
  ClassPath classPath = ClassPath::open(noJdk(userPath()));
  for (const Case& c : cases) {
    // The counter runs on over the life of the class path, so each case is measured as a
    // difference.
    const std::uint64_t before = classPath.stats().entryProbes;
    EXPECT_EQ(classPath.find(c.name).status, c.status) << c.name;
    EXPECT_EQ(classPath.stats().entryProbes - before, c.probes) << c.name;
  }
}

// What any thread may ask while the class path is in use: whether a name is
// certainly absent, and the parsed class file ahead of its lookup. Both
// answer only from what the entries indexed when opened: a directory entry
// may always have a name, so nothing behind one is read ahead.
TEST_F(ClassPathTest, AnswersOtherThreadsFromWhatTheEntriesIndexed) {
  const std::string jars = *dir_ / "lib.jar" + ":" + *dir_ / "lib.jmod";
  ClassPath classPath = ClassPath::open(machineEnvironment(jars));
  if (classPath.jdkStatus() != JdkStatus::Found) GTEST_SKIP() << classPath.jdkDetail();
  ClassPath withDirectory = ClassPath::open(machineEnvironment(*dir_ / "dir" + ":" + jars));
  // absentWithDirectory is false in every row: a file could appear in the directory at any time,
  // so its presence in the class path rules out certainty about any name.
  const struct {
    const char* name;
    bool absent;           // certainlyAbsent, without the directory
    bool absentWithDirectory;
    bool readAhead;        // parseAhead gives it, without the directory
  } cases[] = {
      {"java/lang/String", false, false, true},  // the runtime image
      {"java/lang/NoSuchClass", true, false, false},
      {"p/J", false, false, true},                // a jar
      {"m/M", false, false, true},                // a jmod
      {"p/Nowhere", true, false, false},
      {"nowhere/At/All", true, false, false},
      {"../evil/X", false, false, false},         // unsafe: left to find()
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(classPath.certainlyAbsent(c.name), c.absent);
    EXPECT_EQ(withDirectory.certainlyAbsent(c.name), c.absentWithDirectory);
    // This reads as "if absent, then not found". For java/lang/NoSuchClass c.absent is true, so
    // the status must differ from Found; for java/lang/String the second half is already true and
    // the status doesn't matter.
    EXPECT_EQ(classPath.find(c.name).status != LookupStatus::Found || !c.absent, true) << "absent, yet found";
    // Starts as true so that the false expected below must have been written by parseAhead(), even
    // when it returns null.
    bool fresh = true;
    EXPECT_EQ(withDirectory.parseAhead(c.name, &fresh), nullptr) << "a directory comes first";
    EXPECT_FALSE(fresh);
    const std::shared_ptr<const ClassFileInfo> ahead = classPath.parseAhead(c.name, &fresh);
    EXPECT_EQ(ahead != nullptr, c.readAhead);
    EXPECT_EQ(fresh, c.readAhead);
    // The checks that follow dereference the parsed form, which the other rows don't have.
    if (!c.readAhead) continue;
    std::u16string expected;
    toUtf16(c.name, expected);
    EXPECT_EQ(ahead->thisClass, expected);
    // Parsed once: again ahead, and by the lookup that follows.
    EXPECT_EQ(classPath.parseAhead(c.name, &fresh), ahead);
    EXPECT_FALSE(fresh);
    const LookupStats before = classPath.stats();
    // The ordinary path of find() and parse() must hand out the very object that was parsed ahead.
    // The counters confirm it: no new parse, one more reuse.
    EXPECT_EQ(classPath.parse(classPath.find(c.name)).info, ahead);
    EXPECT_EQ(classPath.stats().classFilesParsed, before.classFilesParsed);
    EXPECT_EQ(classPath.stats().parsesReused, before.parsesReused + 1);
  }
  // Threads parsing the same class files ahead, while this one looks them
  // up and parses them, all get the one parsed form of each.
  const std::vector<std::string> names{"java/util/HashMap", "java/util/TreeMap", "java/util/ArrayList",
                                       "java/util/LinkedList", "java/io/File", "java/net/URI", "p/A"};
  // Sized before the threads start and never grown after that, because each thread keeps a
  // reference to its own element. As no two threads write to the same vector, no lock is needed.
  std::vector<std::vector<const ClassFileInfo*>> seen(4);
  std::vector<std::thread> threads;
  for (auto& mine : seen) {
    // mine is itself a reference, so the capture refers to the element of seen and stays valid
    // after the loop moves on. Only raw pointers are stored, so the comparison below depends on
    // classPath keeping the parsed forms alive.
    threads.emplace_back([&classPath, &names, &mine] {
      for (const std::string& name : names) mine.push_back(classPath.parseAhead(name).get());
    });
  }
  std::vector<const ClassFileInfo*> looked;
  // find() and parse() are called from this thread alone; the workers use only parseAhead().
  for (const std::string& name : names) looked.push_back(classPath.parse(classPath.find(name)).info.get());
  // All threads must be joined before seen is read, since until then they may still be appending
  // to it.
  for (std::thread& t : threads) t.join();
  for (std::size_t i = 0; i < names.size(); ++i) {
    SCOPED_TRACE(names[i]);
    // Checked first because a null here would match nulls from the threads and let the comparison
    // pass with nothing parsed.
    ASSERT_NE(looked[i], nullptr);
    for (const auto& mine : seen) EXPECT_EQ(mine[i], looked[i]);
  }
}

TEST_F(ClassPathTest, RemembersAbsentNames) {
  ClassPath classPath = ClassPath::open(noJdk(userPath()));
  EXPECT_EQ(classPath.find("p/Nope").status, LookupStatus::NotFound);
  const LookupStats afterFirst = classPath.stats();
  // The third entry, lib.jmod, isn't asked because it has no package p.
  EXPECT_EQ(afterFirst.entryProbes, 2u);  // the directory and the jar with package p
  EXPECT_EQ(afterFirst.negativeHits, 0u);
  EXPECT_EQ(classPath.find("p/Nope").status, LookupStatus::NotFound);
  EXPECT_EQ(classPath.stats().entryProbes, afterFirst.entryProbes);
  EXPECT_EQ(classPath.stats().negativeHits, 1u);
  // A lookup that the negative cache answers still counts as a lookup; it just adds no probe.
  EXPECT_EQ(classPath.stats().lookups, 2u);
  // Found names are not cached as absent.
  EXPECT_EQ(classPath.find("p/J").status, LookupStatus::Found);
  EXPECT_EQ(classPath.find("p/J").status, LookupStatus::Found);
  EXPECT_EQ(classPath.stats().negativeHits, 1u);
}

TEST_F(ClassPathTest, KnowsPackagesAcrossEntries) {
  ClassPath classPath = ClassPath::open(noJdk(userPath()));
  // "com" holds no class itself and exists through com/acme alone.
  for (const char* package : {"p", "com", "com/acme", "m"}) EXPECT_TRUE(classPath.packageExists(package)) << package;
  // META-INF is a directory of the jar but holds only a manifest, and "p/A" names a class, so
  // neither is a package.
  for (const char* package : {"q", "com/acme/x", "META-INF", "", "p/A"}) {
    EXPECT_FALSE(classPath.packageExists(package)) << package;
  }
  // The directory offers A and the jar offers A and J; merged, the list has A once. The vectors
  // are compared with their order, so A must come before J.
  EXPECT_EQ(classPath.classesIn("p"), (std::vector<std::string>{"A", "J"}));  // A once, from the directory first
  EXPECT_EQ(classPath.classesIn("com/acme"), std::vector<std::string>{"Foo"});
  EXPECT_TRUE(classPath.classesIn("q").empty());
}

TEST_F(ClassPathTest, ReportsUnusableEntries) {
  testing_fs::TempDir dir;
  const std::string bad = dir.write("bad.jar", "not a zip at all");
  // Five elements: a missing directory, a file that is no zip, an empty element, a device and a
  // good jar. They give 3 issues and 1 entry, so the empty element counts as neither.
  ClassPath classPath = ClassPath::open(noJdk("/nonexistent/dir:" + bad + "::/dev/null:" + *dir_ / "lib.jar"));
  ASSERT_EQ(classPath.issues().size(), 3u);
  EXPECT_EQ(classPath.issues()[0].kind, ClassPathIssue::Kind::Missing);
  EXPECT_EQ(classPath.issues()[0].path, "/nonexistent/dir");
  EXPECT_EQ(classPath.issues()[1].kind, ClassPathIssue::Kind::Unreadable);
  EXPECT_EQ(classPath.issues()[1].path, bad);
  EXPECT_FALSE(classPath.issues()[1].detail.empty());
  EXPECT_EQ(classPath.issues()[2].kind, ClassPathIssue::Kind::Unsupported);
  // Unusable elements take up no entry number, so the jar at the end of the path is entry 0 and
  // still answers.
  ASSERT_EQ(classPath.entryCount(), 1u);
  EXPECT_EQ(classPath.find("p/J").status, LookupStatus::Found);
}

TEST_F(ClassPathTest, ExpandsJarWildcards) {
  testing_fs::TempDir dir;
  fs::copy_file(*dir_ / "lib.jar", dir / "b.jar");
  fs::copy_file(*dir_ / "m.zip", dir / "a.zip");  // not a .jar: not taken by the wildcard
  // The upper-case extension shows that the wildcard ignores case. The contents are a real jar, so
  // the entry opens.
  dir.write("c.JAR", testing_fs::TempDir::readFile(*dir_ / "lib.jar"));
  ClassPath classPath = ClassPath::open(noJdk(dir.path() + "/*"));
  ASSERT_EQ(classPath.entryCount(), 2u);
  // The expansion has a fixed order, here by file name, which matters because the first entry with
  // a class wins.
  EXPECT_EQ(classPath.entryPath(0), dir / "b.jar");
  EXPECT_EQ(classPath.entryPath(1), dir / "c.JAR");
}

// One directory that holds a class file, a source file or both. The cases leave at least one time
// set, since the test expects the class to be found.
struct NewerCase {
  const char* name;
  std::optional<std::int64_t> classTime;   // seconds; absent: no class file
  std::optional<std::int64_t> sourceTime;  // seconds; absent: no source file
  FoundKind winner;
};

class NewerWinsTest : public ::testing::TestWithParam<NewerCase> {};

TEST_P(NewerWinsTest, PicksTheNewerFileOfOneDirectory) {
  const NewerCase& c = GetParam();
  testing_fs::TempDir dir;
  // The space after \xBE matters: a hex escape runs on as long as hex digits follow, and the b of
  // "bytes" is one.
  const std::string classBytes = "\xCA\xFE\xBA\xBE bytes of Foo";  // the class path does not parse them
  // The time is set after writing, because the write itself would stamp the file with the current
  // time.
  if (c.classTime) setTime(dir.write("com/acme/Foo.class", classBytes), *c.classTime);
  if (c.sourceTime) setTime(dir.write("com/acme/Foo.java", "package com.acme;\npublic class Foo {}\n"), *c.sourceTime);
  ClassPath classPath = ClassPath::open(noJdk(dir.path()));
  const ClassLookup lookup = classPath.find("com/acme/Foo");
  ASSERT_EQ(lookup.status, LookupStatus::Found);
  EXPECT_EQ(lookup.kind, c.winner);
  // Both files are reported as candidates when both exist, not just the winner. The assertions
  // also guard the dereferences below.
  ASSERT_EQ(lookup.classCandidate.has_value(), c.classTime.has_value());
  ASSERT_EQ(lookup.sourceCandidate.has_value(), c.sourceTime.has_value());
  if (c.classTime) {
    EXPECT_EQ(lookup.classCandidate->path, dir / "com/acme/Foo.class");
    EXPECT_EQ(lookup.classCandidate->mtimeNanoseconds, mtimeOf(dir / "com/acme/Foo.class"));
  }
  if (c.sourceTime) {
    // Exact because setTime() writes zero nanoseconds: 2000 s must read back as 2000000000000.
    EXPECT_EQ(lookup.sourceCandidate->mtimeNanoseconds, *c.sourceTime * 1000000000);
  }
  // The winner decides which members are filled. A source gives its path and no bytes; a class
  // file gives its bytes unchanged and leaves sourcePath empty.
  if (c.winner == FoundKind::SourceFile) {
    EXPECT_EQ(lookup.relativePath, "com/acme/Foo.java");
    EXPECT_EQ(lookup.sourcePath, dir / "com/acme/Foo.java");
    EXPECT_TRUE(lookup.bytes.view().empty());
  } else {
    EXPECT_EQ(lookup.relativePath, "com/acme/Foo.class");
    EXPECT_EQ(lookup.bytes.view(), classBytes);
    EXPECT_TRUE(lookup.sourcePath.empty());
  }
}

// The source wins only when it is strictly newer: 2000 against 1000 picks it, while 1500 against
// 1500 picks the class file. The first member becomes part of the test's name, so it may hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Directory, NewerWinsTest,
                         ::testing::Values(NewerCase{"SourceNewer", 1000, 2000, FoundKind::SourceFile},
                                           NewerCase{"ClassNewer", 2000, 1000, FoundKind::ClassFile},
                                           NewerCase{"SameTime", 1500, 1500, FoundKind::ClassFile},
                                           NewerCase{"OnlySource", std::nullopt, 1000, FoundKind::SourceFile},
                                           NewerCase{"OnlyClass", 1000, std::nullopt, FoundKind::ClassFile}),
                         [](const ::testing::TestParamInfo<NewerCase>& info) { return info.param.name; });

TEST_F(ClassPathTest, NewerRuleAppliesWithinOneEntryOnly) {
  testing_fs::TempDir first;
  testing_fs::TempDir second;
  // The bytes are those of com/acme/Foo, stored under q. That is enough here, because find() goes
  // by the path and the test never parses them.
  setTime(first.write("q/Foo.class", testing_fs::TempDir::readFile(*dir_ / "dir/com/acme/Foo.class")), 1000);
  // This source is 4000 seconds newer than the class file but sits in a later entry, so its time
  // must play no part.
  setTime(second.write("q/Foo.java", "package q;\nclass Foo {}\n"), 5000);
  ClassPath classPath = ClassPath::open(noJdk(first.path() + ":" + second.path()));
  const ClassLookup lookup = classPath.find("q/Foo");
  ASSERT_EQ(lookup.status, LookupStatus::Found);
  EXPECT_EQ(lookup.entry, 0u);
  EXPECT_EQ(lookup.kind, FoundKind::ClassFile);
  // Listing a directory package takes sources and classes, each stem once.
  second.write("q/Foo.class", "x");
  second.write("q/Bar.java", "package q;\nclass Bar {}\n");
  second.write("q/not-a-class.java", "");
  second.write("q/sub/Deep.java", "");
  ClassPath listing = ClassPath::open(noJdk(second.path()));
  EXPECT_EQ(listing.classesIn("q"), (std::vector<std::string>{"Bar", "Foo"}));
  EXPECT_TRUE(listing.packageExists("q"));
  EXPECT_TRUE(listing.packageExists("q/sub"));
  // Nested directories without a source or class file below them don't make a package.
  second.mkdir("empty/inner");
  EXPECT_FALSE(listing.packageExists("empty"));
}

// Links that lead back into the directory they are in (a -> ., b -> .)
// make 2^32 paths of the deepest package depth: each directory is searched
// once, so the question is answered at once, and a class behind the links is
// still found.
TEST_F(ClassPathTest, LinkLoopsInADirectoryAreSearchedOnce) {
  testing_fs::TempDir loops;
  loops.mkdir("d");
  for (const char* name : {"a", "b", "c"}) {
    // The target "." is resolved from the directory that holds the link, so d/a, d/b and d/c each
    // lead to d itself.
    ASSERT_EQ(::symlink(".", (loops / ("d/" + std::string(name))).c_str()), 0);
  }
  ClassPath classPath = ClassPath::open(noJdk(loops / "d"));
  // At this point d holds nothing but the links, so no path through them reaches a class, whatever
  // its length.
  EXPECT_FALSE(classPath.packageExists("a"));
  EXPECT_FALSE(classPath.packageExists("a/b/c/a"));
  loops.write("d/sub/Deep.java", "package sub;\nclass Deep {}\n");
  // A new class path is opened, so nothing that the first one answered before Deep.java existed
  // can influence the result.
  ClassPath withClass = ClassPath::open(noJdk(loops / "d"));
  EXPECT_TRUE(withClass.packageExists("a"));  // a is the directory itself, which holds sub/Deep.java
  // The steps a and b both lead back to d, so a/b/sub is the same directory as sub.
  EXPECT_TRUE(withClass.packageExists("a/b/sub"));
  // The links lie in d and not in d/sub, so sub has no a below it.
  EXPECT_FALSE(withClass.packageExists("sub/a"));
}

TEST(ClassPathJdk, MissingJdkIsOneStatus) {
  testing_fs::TempDir home;
  testing_fs::TempDir corrupt;
  // A file in the place of the runtime image, but with the wrong contents. It separates
  // Unreadable, where a JDK is there but can't be used, from NotFound.
  corrupt.write("lib/modules", "this is not a runtime image");
  struct Case {
    const char* name;
    std::optional<std::string> javaHome;
    JdkStatus status;
  };
  for (const Case& c : {Case{"NoJavaHomeNoJavac", std::nullopt, JdkStatus::NotFound},
                        Case{"EmptyJavaHome", std::string(), JdkStatus::NotFound},
                        Case{"JavaHomeWithoutClasses", home.path(), JdkStatus::NotFound},
                        Case{"CorruptImage", corrupt.path(), JdkStatus::Unreadable}}) {
    // The PATH without javac matters for the empty JAVA_HOME, which is treated like an unset one
    // and would otherwise let a real JDK be found.
    ClassPath classPath = ClassPath::open(ClassPathEnvironment{"", c.javaHome, "/nonexistent"});
    EXPECT_EQ(classPath.jdkStatus(), c.status) << c.name;
    EXPECT_FALSE(classPath.jdkDetail().empty()) << c.name;
    EXPECT_EQ(classPath.entryCount(), 0u) << c.name;
    // A class path with no entries still answers lookups, with a plain NotFound.
    EXPECT_EQ(classPath.find("java/lang/Object").status, LookupStatus::NotFound) << c.name;
  }
}

TEST(ClassPathJdk, FindsJavacThroughSymlinksOnPath) {
  testing_fs::TempDir dir;
  const std::string javac = dir.write("jdk/bin/javac", "#!/bin/sh\n");
  fs::permissions(javac, fs::perms::owner_all);
  dir.mkdir("links");
  dir.mkdir("more");
  fs::create_symlink(javac, dir / "links/javac");
  // A link to a link: more/javac leads to links/javac, which leads to jdk/bin/javac. The home is
  // taken from the end of the chain, two levels up, and not from the directory on PATH.
  fs::create_symlink(dir / "links/javac", dir / "more/javac");
  const std::string notExecutable = dir.write("noexec/javac", "");
  fs::permissions(notExecutable, fs::perms::owner_read);
  // The unexecutable javac comes before the good one, so the search must pass over it and go on
  // rather than stop at the first file of that name.
  const std::string path = "/nonexistent:" + dir / "noexec" + ":" + dir / "more";
  // The expected path is made canonical too, because the temporary directory may itself be reached
  // through a link.
  EXPECT_EQ(findJdkHome(ClassPathEnvironment{"", std::nullopt, path}), fs::canonical(dir / "jdk").string());
  EXPECT_EQ(findJdkHome(ClassPathEnvironment{"", std::string(), path}), fs::canonical(dir / "jdk").string());
  // A JAVA_HOME that isn't empty wins over PATH and is returned as given.
  EXPECT_EQ(findJdkHome(ClassPathEnvironment{"", std::string("/opt/jdk"), path}), "/opt/jdk");
  EXPECT_EQ(findJdkHome(ClassPathEnvironment{"", std::nullopt, "/nonexistent:" + dir / "noexec"}), std::nullopt);
}

TEST(ClassPathJdk, ReadsTheRtJarOfJdk8) {
  ClassPath machine = ClassPath::open(machineEnvironment());
  if (machine.jdkStatus() != JdkStatus::Found) GTEST_SKIP() << "no JDK on this machine";
  // The real class file supplies the contents of the rt.jar made below. Its bytes can be a view
  // into the runtime image that machine has mapped, so machine must outlive object.
  const ClassLookup object = machine.find("java/lang/Object");
  ASSERT_EQ(object.status, LookupStatus::Found);
  testing_fs::TempDir home;
  home.mkdir("jre/lib");
  // The jar takes a string of its own, so the viewed bytes are copied here.
  ASSERT_TRUE(testing_zip::writeZip(home / "jre/lib/rt.jar", {{"java/lang/Object.class", std::string(object.bytes.view())}}));
  ClassPath classPath = ClassPath::open(ClassPathEnvironment{"", home.path(), "/nonexistent"});
  ASSERT_EQ(classPath.jdkStatus(), JdkStatus::Found) << classPath.jdkDetail();
  ASSERT_EQ(classPath.entryCount(), 1u);
  // The jar counts as SystemJar and not Archive because it comes from the JDK and not from the
  // class path.
  EXPECT_EQ(classPath.entryKind(0), EntryKind::SystemJar);
  const ClassLookup fromJar = classPath.find("java/lang/Object");
  ASSERT_EQ(fromJar.status, LookupStatus::Found);
  EXPECT_EQ(fromJar.bytes.view(), object.bytes.view());
  EXPECT_TRUE(classPath.packageExists("java/lang"));
}

// The JDK of this machine, found through javac on PATH.
class MachineJdkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The user class path is empty, so the JDK is the single entry in these tests.
    classPath_ = ClassPath::open(machineEnvironment());
    if (classPath_.jdkStatus() != JdkStatus::Found) GTEST_SKIP() << classPath_.jdkDetail();
  }

  // Finds and parses a class that must come from the JDK, which is the last entry. The relative
  // path is expected without a module name, although the runtime image files its classes by
  // module. The checks don't stop the test, since the function has a result to return.
  ClassFileInfo load(std::string_view name) {
    const ClassLookup lookup = classPath_.find(name);
    EXPECT_EQ(lookup.status, LookupStatus::Found) << name << ": " << lookup.error;
    EXPECT_EQ(lookup.entry, classPath_.entryCount() - 1) << name;
    EXPECT_EQ(lookup.relativePath, std::string(name) + ".class");
    return parsed(lookup);
  }

  ClassPath classPath_;
};

TEST_F(MachineJdkTest, FindsTheJdkOfJavacOnPath) {
  const std::optional<std::string> bin = testing_java::jdkBinDirectory();
  ASSERT_TRUE(bin.has_value());
  // The bin directory holds javac, so its parent is the home.
  EXPECT_EQ(classPath_.jdkHome(), fs::path(*bin).parent_path().string());
  ASSERT_EQ(classPath_.entryCount(), 1u);
  EXPECT_EQ(classPath_.entryKind(0), EntryKind::RuntimeImage);
  EXPECT_EQ(classPath_.entryPath(0), classPath_.jdkHome() + "/lib/modules");
  EXPECT_TRUE(classPath_.find("java/lang/Object").bytes.isView());  // straight from the mapping
}

TEST_F(MachineJdkTest, ReadsObject) {
  const ClassFileInfo object = load("java/lang/Object");
  EXPECT_EQ(object.thisClass, u"java/lang/Object");
  // java.lang.Object is the one class with no superclass, which shows as an empty name.
  EXPECT_TRUE(object.superClass.empty());
  // The class file also sets a flag bit that has the same value as synchronized on methods. The
  // exact comparison shows that modelModifiers() leaves it out.
  EXPECT_EQ(object.modelModifiers(), MOD_PUBLIC);
  struct Expected {
    const char16_t* name;
    const char16_t* descriptor;
    a_modifier_set modifiers;
    a_modifier_set mask;  // bits that differ between JDK releases are masked out
  };
  // Flags are 16 bits wide, so this mask keeps them all. For wait(long) the native bit is cleared
  // instead: public final native and public final both come out as public final, and either kind
  // of JDK passes.
  const a_modifier_set all = 0xFFFF;
  for (const Expected& e : {Expected{u"<init>", u"()V", MOD_PUBLIC, all},
                            Expected{u"getClass", u"()Ljava/lang/Class;", MOD_PUBLIC | MOD_FINAL | MOD_NATIVE, all},
                            Expected{u"hashCode", u"()I", MOD_PUBLIC | MOD_NATIVE, all},
                            Expected{u"clone", u"()Ljava/lang/Object;", MOD_PROTECTED | MOD_NATIVE, all},
                            Expected{u"finalize", u"()V", MOD_PROTECTED, all},
                            Expected{u"wait", u"(J)V", MOD_PUBLIC | MOD_FINAL, a_modifier_set(~MOD_NATIVE)},
                            Expected{u"toString", u"()Ljava/lang/String;", MOD_PUBLIC, all}}) {
    const MethodInfo* m = methodNamed(object, e.name, e.descriptor);
    ASSERT_NE(m, nullptr) << toUtf8(e.name);
    EXPECT_EQ(modelModifiersForMethod(m->accessFlags, object.majorVersion) & e.mask, e.modifiers) << toUtf8(e.name);
  }
  // The descriptor has just the raw Class; the wildcard type is kept in the signature attribute,
  // which must therefore be present.
  EXPECT_TRUE(methodNamed(object, u"getClass", u"()Ljava/lang/Class;")->signature.has_value());
  EXPECT_EQ(methodNamed(object, u"wait", u"(J)V")->exceptions,
            std::vector<std::u16string>{u"java/lang/InterruptedException"});
}

TEST_F(MachineJdkTest, ReadsMapEntry) {
  const ClassFileInfo entry = load("java/util/Map$Entry");
  EXPECT_TRUE(isInterface(entry.accessFlags));
  // A nested type has an entry for itself in its own inner class table. That is where its simple
  // name, its outer class and its static modifier are recorded.
  const InnerClassInfo* own = entry.ownInnerClassEntry();
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->outerClass, u"java/util/Map");
  EXPECT_EQ(own->innerName, u"Entry");
  // The class's own flags can't say static, so that bit must come from the inner class entry. The
  // interface and abstract bits aren't among the model modifiers.
  EXPECT_EQ(entry.modelModifiers(), MOD_PUBLIC | MOD_STATIC);
  ClassSignature signature;
  ASSERT_TRUE(entry.signature.has_value());
  ASSERT_TRUE(parseClassSignature(*entry.signature, signature).ok);
  EXPECT_EQ(javaText(signature.typeParameters), "<K, V>");
  const MethodInfo* getKey = methodNamed(entry, u"getKey", u"()Ljava/lang/Object;");
  ASSERT_NE(getKey, nullptr);
  EXPECT_EQ(modelModifiersForMethod(getKey->accessFlags, entry.majorVersion), MOD_PUBLIC | MOD_ABSTRACT);
  // The descriptor above has the erased return type Object; the signature keeps the type variable
  // K.
  EXPECT_EQ(getKey->signature, u"()TK;");
  const MethodInfo* byKey = methodNamed(entry, u"comparingByKey", u"()Ljava/util/Comparator;");
  ASSERT_NE(byKey, nullptr);
  EXPECT_EQ(modelModifiersForMethod(byKey->accessFlags, entry.majorVersion), MOD_PUBLIC | MOD_STATIC);
  MethodSignature method;
  ASSERT_TRUE(byKey->signature.has_value());
  ASSERT_TRUE(parseMethodSignature(*byKey->signature, method).ok);
  EXPECT_EQ(javaText(method.typeParameters), "<K extends java.lang.Comparable<? super K>, V>");
  // javac writes a member of a non-generic context with '$', as one segment.
  EXPECT_EQ(javaText(method.result), "java.util.Comparator<java.util.Map$Entry<K, V>>");
  // The binary name keeps slashes, unlike the dotted text above, and can be used for a lookup as
  // it is.
  EXPECT_EQ(method.result.classes[0].arguments[0].type.binaryName(), u"java/util/Map$Entry");
}

TEST_F(MachineJdkTest, ReadsList) {
  const ClassFileInfo list = load("java/util/List");
  EXPECT_TRUE(isInterface(list.accessFlags));
  EXPECT_EQ(list.modelModifiers(), MOD_PUBLIC);
  EXPECT_EQ(list.interfaces, std::vector<std::u16string>{u"java/util/Collection"});
  ClassSignature signature;
  ASSERT_TRUE(parseClassSignature(list.signature.value_or(u""), signature).ok);
  EXPECT_EQ(javaText(signature.typeParameters), "<E>");
  ASSERT_EQ(signature.superinterfaces.size(), 1u);
  EXPECT_EQ(javaText(signature.superinterfaces[0]), "java.util.Collection<E>");
  // List has several methods called of; this descriptor, with an array as its one parameter, picks
  // the varargs one.
  const MethodInfo* of = methodNamed(list, u"of", u"([Ljava/lang/Object;)Ljava/util/List;");
  ASSERT_NE(of, nullptr);
  EXPECT_TRUE(of->isVarargs());
  // The varargs flag shares its bit with transient on fields. It is reported by isVarargs() and
  // must not turn up among the modifiers.
  EXPECT_EQ(modelModifiersForMethod(of->accessFlags, list.majorVersion), MOD_PUBLIC | MOD_STATIC);
  EXPECT_EQ(of->signature, u"<E:Ljava/lang/Object;>([TE;)Ljava/util/List<TE;>;");
  const MethodInfo* sort = methodNamed(list, u"sort", u"(Ljava/util/Comparator;)V");
  ASSERT_NE(sort, nullptr);
  EXPECT_EQ(modelModifiersForMethod(sort->accessFlags, list.majorVersion), MOD_PUBLIC);  // a default method
  // A method without a body keeps abstract, which is how it differs from the default method above.
  EXPECT_EQ(modelModifiersForMethod(methodNamed(list, u"size", u"()I")->accessFlags, list.majorVersion),
            MOD_PUBLIC | MOD_ABSTRACT);
}

TEST_F(MachineJdkTest, KnowsJdkPackages) {
  // "java" has no classes of its own and counts as a package because of those below it.
  for (const char* package : {"java/util", "java", "java/util/concurrent/atomic"}) {
    EXPECT_TRUE(classPath_.packageExists(package)) << package;
  }
  // A class is not a package, and a package name with dots is not turned into one with slashes.
  for (const char* package : {"java/nope", "java/util/List", "java.util"}) {
    EXPECT_FALSE(classPath_.packageExists(package)) << package;
  }
  const std::vector<std::string> util = classPath_.classesIn("java/util");
  // Nested classes are listed under their binary names, so Map$Entry appears beside Map.
  for (const char* name : {"List", "Map", "Map$Entry", "ArrayList"}) {
    EXPECT_NE(std::find(util.begin(), util.end(), name), util.end()) << name;
  }
  // One absent class lies in a package that exists and the other in one that doesn't; both must
  // end in the same status.
  EXPECT_EQ(classPath_.find("java/util/Nope").status, LookupStatus::NotFound);
  EXPECT_EQ(classPath_.find("java/nope/List").status, LookupStatus::NotFound);
}

// Looks up and parses every class of a few large packages and times it, and
// the same number of lookups of absent names twice (the second time from the
// negative cache).
TEST_F(MachineJdkTest, TimesLookups) {
  std::vector<std::string> names;
  for (const char* package : {"java/lang", "java/util", "java/util/concurrent", "java/io", "java/nio", "java/time"}) {
    for (const std::string& name : classPath_.classesIn(package)) names.push_back(std::string(package) + "/" + name);
  }
  // Guards against a listing that came back short, which would make the averages meaningless, or
  // divide by zero if it were empty.
  ASSERT_GT(names.size(), 1000u);
  const auto start = std::chrono::steady_clock::now();
  for (const std::string& name : names) {
    const ClassLookup lookup = classPath_.find(name);
    ASSERT_EQ(lookup.status, LookupStatus::Found) << name;
    ClassFileInfo info;
    ASSERT_TRUE(ClassFile::parse(lookup.bytes.view(), info).ok()) << name;
  }
  const auto found = std::chrono::steady_clock::now();
  // The first round asks the entry and the second is answered by the negative cache. That is why
  // the hits below equal the number of names and not twice that; the lookups of found names add
  // none.
  for (int round = 0; round < 2; ++round) {
    for (const std::string& name : names) ASSERT_EQ(classPath_.find(name + "Absent").status, LookupStatus::NotFound);
  }
  const auto absent = std::chrono::steady_clock::now();
  EXPECT_EQ(classPath_.stats().negativeHits, names.size());
  const double foundUs = std::chrono::duration<double, std::micro>(found - start).count();
  const double absentUs = std::chrono::duration<double, std::micro>(absent - found).count();
  // The times are printed and not checked, so a slow machine can't fail the test. Absent names are
  // divided by twice the count because they were looked up in two rounds.
  std::printf("[ timing   ] %zu classes found and parsed: %.1f us each; absent names: %.2f us per lookup\n",
              names.size(), foundUs / names.size(), absentUs / (2 * names.size()));
}

// --- module descriptors and module imports -----------------------------------

constexpr const char* kJdk17 = "/usr/lib/jvm/java-17-openjdk-amd64";

// An environment whose JDK is jdk.
ClassPathEnvironment jdkEnvironment(const std::string& jdk, std::string classPath = "") {
  // The JDK is passed as JAVA_HOME, which wins over whatever javac is on PATH.
  return ClassPathEnvironment{std::move(classPath), jdk, processPath()};
}

// Takes its argument by value, so the caller's vector keeps its order.
std::vector<std::string> sorted(std::vector<std::string> names) {
  std::sort(names.begin(), names.end());
  return names;
}

bool contains(const std::vector<std::string>& names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// The packages through which an import of the module imports simpleName, sorted.
std::vector<std::string> packagesWith(const ModuleImport& imported, std::string_view simpleName) {
  std::vector<std::string> packages;
  // The module import answers with indexes into packages(). Using at() turns an index out of range
  // into an exception instead of a bad read.
  for (const std::uint32_t k : imported.packagesWith(simpleName)) packages.push_back(imported.packages().at(k));
  return sorted(std::move(packages));
}

TEST(ModuleDescriptors, ReadFromTheRuntimeImage) {
  ClassPath classPath = ClassPath::open(jdkEnvironment(kJdk17));
  ASSERT_EQ(classPath.jdkStatus(), JdkStatus::Found) << classPath.jdkDetail();
  // The descriptor belongs to the class path and is valid as long as that lives; null means that
  // there is no such module.
  const ModuleDescriptor* sql = classPath.module("java.sql");
  ASSERT_NE(sql, nullptr);
  EXPECT_EQ(sql->name, "java.sql");
  // Packages are written with slashes, as in binary names, while modules keep their dotted names.
  // Both lists are sorted first, so the test doesn't depend on the order in the descriptor.
  EXPECT_EQ(sorted(sql->exports), (std::vector<std::string>{"java/sql", "javax/sql"}));
  EXPECT_EQ(sorted(sql->transitiveRequires),
            (std::vector<std::string>{"java.logging", "java.transaction.xa", "java.xml"}));
  EXPECT_EQ(classPath.module("java.sql"), sql);  // read once
  const ModuleDescriptor* base = classPath.module("java.base");
  ASSERT_NE(base, nullptr);
  EXPECT_TRUE(contains(base->exports, "java/util"));
  EXPECT_TRUE(contains(base->exports, "java/lang"));
  EXPECT_FALSE(contains(base->exports, "jdk/internal/misc"));  // exported to named modules only
  EXPECT_TRUE(base->transitiveRequires.empty());
  // Besides an unknown module, this tries an empty name and names with path steps, which must not
  // reach a file of the image by another route.
  for (const char* absent : {"no.such.module", "", "java.base/java", "../java.base"}) {
    EXPECT_EQ(classPath.module(absent), nullptr) << absent;
    EXPECT_EQ(classPath.moduleImport(absent), nullptr) << absent;
  }
}

// An import of module must find simpleName through exactly these packages; an empty list means
// that the import doesn't supply the name.
struct ModuleImportLookup {
  const char* module;
  const char* simpleName;
  std::vector<std::string> packages;  // sorted
};

// googletest finds this by the argument's type and uses it to print a failing case; without it the
// parameter would be shown as raw bytes.
void PrintTo(const ModuleImportLookup& lookup, std::ostream* os) { *os << lookup.module << " " << lookup.simpleName; }

class ModuleImportLookups : public ::testing::TestWithParam<ModuleImportLookup> {};

TEST_P(ModuleImportLookups, FindThePackagesOfASimpleName) {
  const ModuleImportLookup& lookup = GetParam();
  ClassPath classPath = ClassPath::open(jdkEnvironment(kJdk17));
  ASSERT_EQ(classPath.jdkStatus(), JdkStatus::Found) << classPath.jdkDetail();
  const ModuleImport* imported = classPath.moduleImport(lookup.module);
  ASSERT_NE(imported, nullptr);
  // The same pointer both times means that the second call reuses the first result.
  EXPECT_EQ(classPath.moduleImport(lookup.module), imported);  // worked out once
  EXPECT_EQ(packagesWith(*imported, lookup.simpleName), lookup.packages);
  // Each package once.
  const std::vector<std::string> packages = sorted(imported->packages());
  // In a sorted list equal names are neighbours, so finding no equal pair proves that there are no
  // duplicates. They could arise because a module can be reached by two routes, such as java.xml
  // directly from java.se and again through java.sql.
  EXPECT_EQ(std::adjacent_find(packages.begin(), packages.end()), packages.end());
}

INSTANTIATE_TEST_SUITE_P(
    Jdk17, ModuleImportLookups,
    ::testing::Values(ModuleImportLookup{"java.base", "List", {"java/util"}},
                      // java.base is required by every module, but not transitively.
                      ModuleImportLookup{"java.desktop", "List", {"java/awt"}},
                      // The java.se of JDK 17 does not require java.base
                      // transitively (that of JDK 24 and later does).
                      ModuleImportLookup{"java.se", "List", {"java/awt"}},
                      ModuleImportLookup{"java.se", "JFrame", {"javax/swing"}},
                      ModuleImportLookup{"java.se", "Element",
                                         {"javax/lang/model/element", "javax/swing/text", "javax/swing/text/html/parser",
                                          "org/w3c/dom"}},
                      ModuleImportLookup{"java.sql", "Logger", {"java/util/logging"}},
                      ModuleImportLookup{"java.sql", "Document", {"org/w3c/dom"}},
                      ModuleImportLookup{"java.sql", "List", {}},
                      ModuleImportLookup{"java.base", "Unsafe", {}},  // jdk.internal.misc: a qualified export
                      ModuleImportLookup{"java.base", "Entry", {}}),  // Map.Entry is no top-level class
    [](const ::testing::TestParamInfo<ModuleImportLookup>& info) {
      // Test names may not contain dots, so "java.base" with "List" becomes "java_base_List". A
      // pair of module and name must occur once in the list, or two tests would have the same
      // name.
      std::string name = std::string(info.param.module) + "_" + info.param.simpleName;
      std::replace(name.begin(), name.end(), '.', '_');
      return name;
    });

// A jmod on the class path holds a module whose descriptor is read, once,
// when a module is asked for; what it requires transitively comes from the
// runtime image.
TEST(ModuleDescriptors, ReadFromAJmod) {
  testing_fs::TempDir dir;
  // The module exports one package to everyone and one to java.xml alone, and passes java.sql on
  // to its users. These are the three cases that the checks below tell apart.
  ASSERT_EQ(testing_java::compileJava(dir, {{"module-info.java",
                                             "module acme.tools { requires transitive java.sql; exports acme.tools; "
                                             "exports acme.hidden to java.xml; }\n"},
                                            {"acme/tools/Tool.java", "package acme.tools;\npublic class Tool {}\n"},
                                            {"acme/hidden/Secret.java", "package acme.hidden;\npublic class Secret {}\n"}}),
            "");
  const auto classFile = [&dir](const std::string& name) {
    return testing_fs::TempDir::readFile(dir / ("classes/" + name + ".class"));
  };
  ASSERT_TRUE(testing_zip::writeZip(dir / "tools.zip", {{"classes/module-info.class", classFile("module-info")},
                                                        {"classes/acme/tools/Tool.class", classFile("acme/tools/Tool")},
                                                        {"classes/acme/hidden/Secret.class",
                                                         classFile("acme/hidden/Secret")}}));
  // The header is given with its length because it contains a zero byte.
  const std::string jmod = dir.write("tools.jmod", std::string("JM\x01\x00", 4) + testing_fs::TempDir::readFile(dir / "tools.zip"));
  ClassPath classPath = ClassPath::open(jdkEnvironment(kJdk17, jmod));
  // The jmod comes before the JDK's runtime image, as user entries precede the JDK.
  ASSERT_EQ(classPath.entryKind(0), EntryKind::Jmod);
  EXPECT_EQ(classPath.find("acme/tools/Tool").status, LookupStatus::Found);
  const ModuleDescriptor* tools = classPath.module("acme.tools");
  ASSERT_NE(tools, nullptr);
  // acme/hidden is missing because its export names a target module.
  EXPECT_EQ(tools->exports, std::vector<std::string>{"acme/tools"});
  EXPECT_EQ(tools->transitiveRequires, std::vector<std::string>{"java.sql"});
  const ModuleImport* imported = classPath.moduleImport("acme.tools");
  ASSERT_NE(imported, nullptr);
  EXPECT_EQ(packagesWith(*imported, "Tool"), std::vector<std::string>{"acme/tools"});
  // Secret is a public class in the archive, but its package isn't exported to everyone, so the
  // import must not supply it.
  EXPECT_TRUE(packagesWith(*imported, "Secret").empty());
  EXPECT_EQ(packagesWith(*imported, "Connection"), std::vector<std::string>{"java/sql"});
  // This takes two transitive steps: acme.tools passes on java.sql, which passes on java.logging,
  // the module that exports java/util/logging.
  EXPECT_EQ(packagesWith(*imported, "Logger"), std::vector<std::string>{"java/util/logging"});
  // The image's modules are found beside the jmod's.
  EXPECT_NE(classPath.module("java.base"), nullptr);
  // acme.hidden is a package of the module and not a module itself.
  EXPECT_EQ(classPath.module("acme.hidden"), nullptr);
}

}  // namespace
}  // namespace frontend
