// Tests of ZipArchive: the central-directory index (names that are not safe
// are ignored), reading entries, jmods, archives made by the JDK's own tools,
// and hostile archives (bad directories, lying sizes, damaged data, entries
// past the size limit), which must give an error status, never a crash.
#include "frontend/classpath/zip_archive.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "common/temp_dir.h"
#include "frontend/classpath/address_space_headroom.h"
#include "frontend/classpath/classfile.h"
#include "frontend/classpath/zip_writer.h"
#include "frontend/java_tools.h"

namespace frontend {
namespace {

using testing_zip::ZipEntry;

// Each entry tests one naming rule, and the expected values in the first two tests are worked out
// from this list. Only p/A, p/q/B, Top and p/D become classes. Adding or renaming an entry changes
// those counts and lists. The order matters too: "first D" must come before "second D", because
// the lookup test expects the earlier duplicate to win.
const std::vector<ZipEntry> kEntries = {
    {"p/A.class", "bytes of A"},
    {"p/q/B.class", "bytes of B", false},
    {"Top.class", "bytes of Top"},
    {"../evil/X.class", "evil"},
    {"/abs/Y.class", "evil"},
    {"META-INF/versions/9/p/A.class", "versioned A"},
    {"p//C.class", "evil"},
    {"p/readme.txt", "not a class"},
    {"p/D.class", "first D"},
    {"p/D.class", "second D"},
    {"p/.class", "no name"},
};

// A failed write is recorded and the path is still returned, since gtest's ASSERT macros can't be
// used in a function that returns a value.
std::string writeArchive(const testing_fs::TempDir& dir, const std::string& name, const std::vector<ZipEntry>& entries) {
  const std::string path = dir / name;
  EXPECT_TRUE(testing_zip::writeZip(path, entries));
  return path;
}

// EXPECT records a failed open but doesn't stop the test, so the caller then goes on with an
// archive that didn't open. Tests that expect an error call ZipArchive::open directly instead.
ZipArchive openOk(const std::string& path, ZipArchive::Kind kind = ZipArchive::Kind::Zip) {
  ZipArchive archive;
  std::string error;
  const ArchiveStatus status = ZipArchive::open(path, kind, archive, error);
  EXPECT_EQ(status, ArchiveStatus::Ok) << error;
  return archive;
}

// Takes the class name as the index holds it, such as "p/A", without the ".class" suffix. After a
// failed read it returns whatever readClass left in bytes.
std::string readOk(ZipArchive& archive, std::string_view name) {
  std::string bytes;
  std::string error;
  EXPECT_EQ(archive.readClass(name, bytes, error), ArchiveStatus::Ok) << name << ": " << error;
  return bytes;
}

TEST(ZipArchiveTest, IndexesOnlySafeClassNames) {
  testing_fs::TempDir dir;
  ZipArchive archive = openOk(writeArchive(dir, "a.jar", kEntries));
  EXPECT_EQ(archive.classCount(), 4u);  // p/A, p/q/B, Top, p/D
  // Of the eleven entries, four are indexed and five are counted here, so two are neither classes
  // nor counted as ignored.
  EXPECT_EQ(archive.ignoredCount(), 5u);
  // The list is sorted by byte value, not by archive order: "Top" comes first because 'T' (0x54)
  // is below 'p' (0x70), although its entry is third.
  EXPECT_EQ(archive.classNames(), (std::vector<std::string>{"Top", "p/A", "p/D", "p/q/B"}));
  for (const char* name : {"p/A", "p/q/B", "Top", "p/D"}) EXPECT_TRUE(archive.contains(name)) << name;
  // Besides the raw names, the cleaned-up forms must be missing: "../evil/X.class" may not turn up
  // as "evil/X", nor "p//C.class" as "p/C". "p/" is what stripping the suffix from "p/.class"
  // would leave, and "p/A.class" shows that lookups take class names, not entry names.
  for (const char* name : {"../evil/X", "evil/X", "/abs/Y", "abs/Y", "META-INF/versions/9/p/A", "p//C", "p/C",
                           "p/readme", "p/", "p/A.class"}) {
    EXPECT_FALSE(archive.contains(name)) << name;
  }
  EXPECT_EQ(readOk(archive, "p/A"), "bytes of A");
  EXPECT_EQ(readOk(archive, "p/q/B"), "bytes of B");
  // With two entries of the same name, the first in the archive wins.
  EXPECT_EQ(readOk(archive, "p/D"), "first D");
  std::string bytes;
  std::string error;
  EXPECT_EQ(archive.readClass("evil/X", bytes, error), ArchiveStatus::NotFound);
}

TEST(ZipArchiveTest, KnowsPackages) {
  testing_fs::TempDir dir;
  ZipArchive archive = openOk(writeArchive(dir, "a.jar", kEntries));
  for (const char* package : {"p", "p/q"}) EXPECT_TRUE(archive.packageExists(package)) << package;
  // Packages come from indexed classes only, so the ignored entries create neither "evil" nor
  // "abs" nor "META-INF". The empty name isn't reported as a package, though classesIn("") below
  // still lists the classes at the root.
  for (const char* package : {"q", "evil", "abs", "META-INF", "", "p/q/r"}) {
    EXPECT_FALSE(archive.packageExists(package)) << package;
  }
  ASSERT_NE(archive.classesIn("p"), nullptr);
  // Names are given without their package, and classes of subpackages are left out: B of p/q isn't
  // listed under p.
  EXPECT_EQ(*archive.classesIn("p"), (std::vector<std::string>{"A", "D"}));
  ASSERT_NE(archive.classesIn(""), nullptr);
  EXPECT_EQ(*archive.classesIn(""), std::vector<std::string>{"Top"});
  // A package without indexed classes gives null rather than an empty list, so callers must test
  // the pointer before using it.
  EXPECT_EQ(archive.classesIn("evil"), nullptr);
}

TEST(ZipArchiveTest, ReadsJmods) {
  testing_fs::TempDir dir;
  const std::string zip = writeArchive(dir, "m.zip",
                                       {{"classes/p/A.class", "A in jmod"},
                                        {"classes/module-info.class", "module"},
                                        {"lib/libx.so", "native"},
                                        {"p/Outside.class", "not under classes/"}});
  // A jmod is a zip behind a four-byte header. The length 4 must be passed, because a string built
  // from the bare literal would end before its zero byte. The zip was written without this prefix,
  // so every record in it now sits four bytes further on.
  const std::string jmod = dir.write("m.jmod", std::string("JM\x01\x00", 4) + testing_fs::TempDir::readFile(zip));
  ZipArchive archive = openOk(jmod, ZipArchive::Kind::Jmod);
  // Just the class under classes/ counts, with that prefix removed from its name. module-info
  // isn't indexed as a class; it is read through readModuleInfo.
  EXPECT_EQ(archive.classCount(), 1u);
  EXPECT_EQ(readOk(archive, "p/A"), "A in jmod");
  EXPECT_FALSE(archive.contains("p/Outside"));
  EXPECT_TRUE(archive.packageExists("p"));

  ZipArchive notJmod;
  std::string error;
  // The same zip without the header is refused when opened as a jmod, so the kind is checked and
  // not merely taken as a hint.
  EXPECT_EQ(ZipArchive::open(zip, ZipArchive::Kind::Jmod, notJmod, error), ArchiveStatus::Corrupt);
  EXPECT_FALSE(error.empty());
}

// A jar and a jmod opened from memory index and read as when opened from
// their files.
TEST(ZipArchiveTest, OpensFromMemoryAsFromAFile) {
  testing_fs::TempDir dir;
  const std::string jarPath = writeArchive(dir, "a.jar", kEntries);
  const std::string zipPath = writeArchive(dir, "m.zip", {{"classes/p/A.class", "A in jmod"},
                                                          {"classes/module-info.class", "module"}});
  const std::string jmodPath = dir.write("m.jmod", std::string("JM\x01\x00", 4) + testing_fs::TempDir::readFile(zipPath));
  struct Case {
    std::string path;
    ZipArchive::Kind kind;
  };
  // The third case opens a plain jar as a jmod, so that the failing path is compared as well,
  // including the error text.
  for (const Case& c : {Case{jarPath, ZipArchive::Kind::Zip}, Case{jmodPath, ZipArchive::Kind::Jmod},
                        Case{jarPath, ZipArchive::Kind::Jmod}}) {
    // Declared ahead of the archives, so the buffer is destroyed after them.
    const std::string bytes = testing_fs::TempDir::readFile(c.path);
    ZipArchive fromFile;
    ZipArchive fromMemory;
    std::string fileError;
    std::string memoryError;
    const ArchiveStatus status = ZipArchive::open(c.path, c.kind, fromFile, fileError);
    // The file's path is passed as the name of the in-memory archive, so that path() and any error
    // text naming it can equal those of the file.
    ASSERT_EQ(ZipArchive::openBytes(c.path, bytes, c.kind, fromMemory, memoryError), status) << c.path;
    EXPECT_EQ(memoryError, fileError);
    if (status != ArchiveStatus::Ok) continue;
    EXPECT_EQ(fromMemory.path(), c.path);
    EXPECT_EQ(fromMemory.classNames(), fromFile.classNames());
    EXPECT_EQ(fromMemory.ignoredCount(), fromFile.ignoredCount());
    for (const char* package : {"", "p", "p/q", "META-INF"}) {
      EXPECT_EQ(fromMemory.packageExists(package), fromFile.packageExists(package)) << package;
      const std::vector<std::string>* a = fromMemory.classesIn(package);
      const std::vector<std::string>* b = fromFile.classesIn(package);
      // Both pointers must be null or neither, which makes the check of one of them enough before
      // both are dereferenced.
      ASSERT_EQ(a == nullptr, b == nullptr) << package;
      if (a != nullptr) {
        EXPECT_EQ(*a, *b) << package;
      }
    }
    for (const char* name : {"p/A", "p/q/B", "Top", "p/D", "p/Nope"}) {
      std::string a;
      std::string b;
      EXPECT_EQ(fromMemory.readClass(name, a, memoryError), fromFile.readClass(name, b, fileError)) << name;
      EXPECT_EQ(a, b) << name;
    }
    std::string a;
    std::string b;
    EXPECT_EQ(fromMemory.readModuleInfo(a, memoryError), fromFile.readModuleInfo(b, fileError));
    EXPECT_EQ(a, b);
  }
}

TEST(ZipArchiveTest, ReadsTheJdksOwnJmod) {
  const std::optional<std::string> bin = testing_java::jdkBinDirectory();
  const std::string jmod = bin ? *bin + "/../jmods/java.base.jmod" : "";
  // An empty result from readFile stands for a missing file here, so a JDK without jmods skips the
  // test instead of failing it.
  if (jmod.empty() || testing_fs::TempDir::readFile(jmod).empty()) GTEST_SKIP() << "no java.base.jmod";
  ZipArchive archive = openOk(jmod, ZipArchive::Kind::Jmod);
  // A loose lower bound, since the exact number of classes differs between JDK releases.
  EXPECT_GT(archive.classCount(), 1000u);
  ClassFileInfo info;
  const std::string bytes = readOk(archive, "java/lang/Object");
  ASSERT_TRUE(ClassFile::parse(bytes, info).ok());
  EXPECT_EQ(info.thisClass, u"java/lang/Object");
}

TEST(ZipArchiveTest, ReadsJarsMadeByTheJarTool) {
  testing_fs::TempDir dir;
  const std::string log = testing_java::compileJava(
      dir, {{"p/A.java", "package p;\npublic class A { class In {} }\n"}, {"p/q/B.java", "package p.q;\nclass B {}\n"}});
  if (log == "javac not found") GTEST_SKIP() << log;
  // Any compiler output, even a warning, fails the test here; the missing compiler was dealt with
  // above.
  ASSERT_EQ(log, "");
  // "-C" makes the tool add the contents of classes/, so entry names start at "p/" and not at
  // "classes/p/".
  const testing_process::Result jar = testing_java::runJdkTool("jar", {"cf", dir / "tool.jar", "-C", dir / "classes", "."});
  if (jar.status < 0) GTEST_SKIP() << "no jar tool";
  ASSERT_EQ(jar.status, 0) << jar.err;
  ZipArchive archive = openOk(dir / "tool.jar");
  // A, its nested class A$In, and B. The manifest and the directory entries that the jar tool adds
  // must not count.
  EXPECT_EQ(archive.classCount(), 3u);
  for (const char* name : {"p/A", "p/A$In", "p/q/B"}) {
    EXPECT_EQ(readOk(archive, name), testing_fs::TempDir::readFile(dir / ("classes/" + std::string(name) + ".class")));
  }
}

// Reads from the highest byte down: 78 56 34 12 gives 0x12345678. The cast to unsigned char keeps
// bytes of 0x80 and above from being sign-extended over the upper bits. The caller must make sure
// that four bytes exist at the offset.
std::uint32_t le32(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  return value;
}
// Overwrites four bytes in place, lowest first, and never grows the string: 100 becomes 64 00 00
// 00 in hex.
void putLe32(std::string& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

struct HostileCase {
  const char* name;
  // A plain function pointer, so the lambdas in the table can't capture anything.
  void (*damage)(std::string& zip);  // the archive holds only p/A.class
  ArchiveStatus openStatus;
  // Cases that fail to open carry Ok here as a filler; the tests return before looking at it.
  ArchiveStatus readStatus;  // when it opens
};

class HostileZipTest : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileZipTest, GivesAnErrorStatus) {
  testing_fs::TempDir dir;
  // The entry holds 5009 bytes: 5000 times 'a' and a tail of nine. The false sizes in the table
  // are chosen below or above that number.
  std::string zip = testing_fs::TempDir::readFile(
      writeArchive(dir, "ok.jar", {{"p/A.class", std::string(5000, 'a') + "tail of A"}}));
  GetParam().damage(zip);
  const std::string path = dir.write("damaged.jar", zip);
  ZipArchive archive;
  std::string error;
  const ArchiveStatus opened = ZipArchive::open(path, ZipArchive::Kind::Zip, archive, error);
  ASSERT_EQ(opened, GetParam().openStatus) << error;
  if (opened != ArchiveStatus::Ok) return;
  std::string bytes;
  EXPECT_EQ(archive.readClass("p/A", bytes, error), GetParam().readStatus) << error;
  if (GetParam().readStatus != ArchiveStatus::Ok) {
    // A failed read must not hand out the part it had already decoded.
    EXPECT_TRUE(bytes.empty());
    EXPECT_FALSE(error.empty());
  }
}

// The same damage read from memory gives the same statuses.
TEST_P(HostileZipTest, GivesTheSameStatusFromMemory) {
  testing_fs::TempDir dir;
  std::string zip = testing_fs::TempDir::readFile(
      writeArchive(dir, "ok.jar", {{"p/A.class", std::string(5000, 'a') + "tail of A"}}));
  GetParam().damage(zip);
  ZipArchive archive;
  std::string error;
  // No file is written in this test; "damaged.jar" is just a name for the archive.
  const ArchiveStatus opened = ZipArchive::openBytes("damaged.jar", zip, ZipArchive::Kind::Zip, archive, error);
  ASSERT_EQ(opened, GetParam().openStatus) << error;
  if (opened != ArchiveStatus::Ok) return;
  std::string bytes;
  EXPECT_EQ(archive.readClass("p/A", bytes, error), GetParam().readStatus) << error;
  if (GetParam().readStatus == ArchiveStatus::Ok) {
    EXPECT_EQ(bytes, std::string(5000, 'a') + "tail of A");
  }
}

// Finds the first central directory header by its signature. With a single entry that is the
// header of p/A.class, and the offsets in the table count from it.
std::size_t central(const std::string& zip) { return zip.find("PK\x01\x02"); }
std::size_t local(const std::string& zip) { return zip.find("PK\x03\x04"); }

// The offsets follow the ZIP format. Without an archive comment the end record is the last 22
// bytes, with the entry counts at 8 and 10 and the directory offset at 16. A central header has
// its flags at 8, method at 10, CRC at 16, uncompressed size at 24 and local header offset at 42.
// A local header has its method at 8 and uncompressed size at 22.
INSTANTIATE_TEST_SUITE_P(
    Zip, HostileZipTest,
    ::testing::Values(
        HostileCase{"Intact", [](std::string&) {}, ArchiveStatus::Ok, ArchiveStatus::Ok},
        HostileCase{"Empty", [](std::string& z) { z.clear(); }, ArchiveStatus::Corrupt, ArchiveStatus::Ok},
        HostileCase{"Garbage", [](std::string& z) { z = std::string(4096, 'x'); }, ArchiveStatus::Corrupt,
                    ArchiveStatus::Ok},
        HostileCase{"NoEndRecord", [](std::string& z) { z.resize(z.size() - 22); }, ArchiveStatus::Corrupt,
                    ArchiveStatus::Ok},
        HostileCase{"DirectoryOffsetPastEnd",
                    [](std::string& z) { putLe32(z, z.size() - 22 + 16, 0x7FFFFFF0); }, ArchiveStatus::Corrupt,
                    ArchiveStatus::Ok},
        HostileCase{"HugeEntryCount",
                    [](std::string& z) {
                      // Both counts, for this disk and in total, become 65535 while the directory
                      // holds one header, so opening has to notice that the entries run out.
                      z[z.size() - 22 + 8] = z[z.size() - 22 + 9] = '\xFF';
                      z[z.size() - 22 + 10] = z[z.size() - 22 + 11] = '\xFF';
                    },
                    ArchiveStatus::Corrupt, ArchiveStatus::Ok},
        HostileCase{"CentralSizeSmaller", [](std::string& z) { putLe32(z, central(z) + 24, 100); }, ArchiveStatus::Ok,
                    ArchiveStatus::Corrupt},
        HostileCase{"BothSizesSmaller",
                    [](std::string& z) {
                      // Both headers agree on 100, so comparing them with each other shows
                      // nothing; the read must notice that the data yields more than was declared.
                      putLe32(z, central(z) + 24, 100);
                      putLe32(z, local(z) + 22, 100);
                    },
                    ArchiveStatus::Ok, ArchiveStatus::Corrupt},
        HostileCase{"BothSizesLarger",
                    [](std::string& z) {
                      // The opposite lie: the data ends after 5009 of the 900000 declared bytes,
                      // and the short result must not be returned.
                      putLe32(z, central(z) + 24, 900000);
                      putLe32(z, local(z) + 22, 900000);
                    },
                    ArchiveStatus::Ok, ArchiveStatus::Corrupt},
        HostileCase{"ZipBomb",  // declared far past the limit: refused before anything is allocated
                    [](std::string& z) {
                      // Stays just below 0xFFFFFFFF, which ZIP reserves to mean that the real size
                      // is in a ZIP64 field. The tests pass no limit of their own, so the default
                      // one must refuse this size.
                      putLe32(z, central(z) + 24, 0xFFFFFFF0);
                      putLe32(z, local(z) + 22, 0xFFFFFFF0);
                    },
                    ArchiveStatus::Ok, ArchiveStatus::TooLarge},
        HostileCase{"LocalHeaderOffsetPastEnd", [](std::string& z) { putLe32(z, central(z) + 42, 0x7FFFFF00); },
                    ArchiveStatus::Ok, ArchiveStatus::Corrupt},
        HostileCase{"DamagedData",
                    [](std::string& z) {
                      const std::size_t data = local(z) + 30 + 9;  // past the header and the name "p/A.class"
                      // Inverting every bit guarantees that each of the eight bytes really
                      // changes.
                      for (std::size_t i = data; i < data + 8; ++i) z[i] = static_cast<char>(~z[i]);
                    },
                    ArchiveStatus::Ok, ArchiveStatus::Corrupt},
        HostileCase{"WrongCrc", [](std::string& z) { putLe32(z, central(z) + 16, le32(z, central(z) + 16) ^ 1); },
                    ArchiveStatus::Ok, ArchiveStatus::Corrupt},
        HostileCase{"Encrypted", [](std::string& z) { z[central(z) + 8] = static_cast<char>(z[central(z) + 8] | 1); },
                    ArchiveStatus::Ok, ArchiveStatus::Corrupt},
        HostileCase{"UnknownMethod",
                    [](std::string& z) {
                      // The method is changed in both headers, so the refusal can't come from a
                      // mere mismatch between them.
                      z[central(z) + 10] = 99;
                      z[local(z) + 8] = 99;
                    },
                    ArchiveStatus::Ok, ArchiveStatus::Corrupt}),
    [](const ::testing::TestParamInfo<HostileCase>& info) { return info.param.name; });

TEST(ZipArchiveTest, MissingFileCannotBeOpened) {
  ZipArchive archive;
  std::string error;
  EXPECT_EQ(ZipArchive::open("/nonexistent/x.jar", ZipArchive::Kind::Zip, archive, error), ArchiveStatus::CannotOpen);
  // After a failed open the archive can still be queried and acts as an empty one.
  EXPECT_FALSE(archive.contains("p/A"));
}

TEST(ZipArchiveTest, EntriesPastTheSizeLimitAreRefused) {
  testing_fs::TempDir dir;
  const std::string path = writeArchive(dir, "big.jar", {{"p/Big.class", std::string(2u << 20, '\0')}});
  ZipArchive limited;
  std::string error;
  // The entry expands to 2 MiB and the limit is 1 MiB. Opening still succeeds, because the limit
  // applies to each entry when it is read, so one large entry doesn't make the rest of the archive
  // unusable.
  ASSERT_EQ(ZipArchive::open(path, ZipArchive::Kind::Zip, limited, error, 1u << 20), ArchiveStatus::Ok);
  std::string bytes;
  EXPECT_EQ(limited.readClass("p/Big", bytes, error), ArchiveStatus::TooLarge);
  EXPECT_TRUE(bytes.empty());
  ZipArchive unlimited = openOk(path);
  EXPECT_EQ(readOk(unlimited, "p/Big").size(), 2u << 20);
}

// Random single-byte damage anywhere in an archive: opening and reading give
// a status; whatever reads without error is the original entry.
TEST(ZipArchiveTest, DamagedArchivesNeverYieldWrongBytes) {
  testing_fs::TempDir dir;
  // No single changed byte turns one of these names into another.
  const std::vector<ZipEntry> entries = {{"p/Alpha.class", std::string(300, 'a') + "A"},
                                         {"p/Beta.class", "stored B", false},
                                         {"Gamma.class", std::string(1000, 'c')}};
  const std::string original = testing_fs::TempDir::readFile(writeArchive(dir, "ok.jar", entries));
  // The fixed seed gives the same damage in every run, so a round number in a failure message can
  // be reproduced.
  std::mt19937 random(99);
  int failures = 0;
  for (int round = 0; round < 1500; ++round) {
    std::string damaged = original;
    // The mask is 1 to 255, never 0, so the byte always changes. Since C++17 the right side is
    // evaluated first: the mask is drawn before the position, and rewriting this line in another
    // order would change every round.
    damaged[random() % damaged.size()] ^= static_cast<char>(1 + random() % 255);
    const std::string path = dir.write("damaged.jar", damaged);
    ZipArchive archive;
    std::string error;
    if (ZipArchive::open(path, ZipArchive::Kind::Zip, archive, error) != ArchiveStatus::Ok) {
      ++failures;
      continue;
    }
    for (const ZipEntry& entry : entries) {
      // Cuts the six characters of ".class": "p/Alpha.class" becomes "p/Alpha".
      const std::string name = entry.name.substr(0, entry.name.size() - 6);
      std::string bytes;
      if (archive.readClass(name, bytes, error) == ArchiveStatus::Ok) {
        ASSERT_EQ(bytes, entry.bytes) << "round " << round << ": " << name;
      } else {
        // Any status but Ok is acceptable, including NotFound when the damage hit the entry's
        // name.
        ++failures;
      }
    }
  }
  // Guards against an empty success: if no damage ever led to an error, the loop would have proved
  // nothing.
  EXPECT_GT(failures, 0);
}

}  // namespace
}  // namespace frontend

namespace frontend {
namespace {

// An entry that declares 200 MB but holds a few KB costs a few KB: the
// buffer grows with the data read, and the read fails when the data ends.
TEST(ZipArchiveDeclaredSize, CostsNothingUntilTheDataBearsItOut) {
  testing_fs::TempDir dir;
  std::string zip = testing_fs::TempDir::readFile(
      writeArchive(dir, "ok.jar", {{"p/A.class", std::string(5000, 'a') + "tail of A"}}));
  // The read is expected to end as Corrupt and not TooLarge, so this size has to stay within the
  // default limit. Both headers get it, so that they agree.
  putLe32(zip, central(zip) + 24, 200u << 20);
  putLe32(zip, local(zip) + 22, 200u << 20);
  ZipArchive archive;
  std::string error;
  ASSERT_EQ(ZipArchive::openBytes("declared.jar", zip, ZipArchive::Kind::Zip, archive, error), ArchiveStatus::Ok)
      << error;
  // 64 MiB of headroom is far more than the 5009 real bytes need but too little for a 200 MiB
  // buffer, so allocating the declared size up front would fail the check.
  EXPECT_TRUE(testing_limits::passesWithHeadroom(64u << 20, [&] {
    std::string bytes;
    std::string readError;
    return archive.readClass("p/A", bytes, readError) == ArchiveStatus::Corrupt && bytes.empty();
  }));
}

}  // namespace
}  // namespace frontend
