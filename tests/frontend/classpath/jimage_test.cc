// Tests of the runtime-image reader: images written by the test (both byte
// orders, stored and zip-compressed resources, unsupported decompressors,
// damaged headers, tables and resources) and the real images of this
// machine's JDKs, where every resource must be found by its name and every
// class of java.base must read and parse.
#include "frontend/classpath/jimage.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "common/temp_dir.h"
#include "frontend/classpath/address_space_headroom.h"
#include "frontend/classpath/classfile.h"
#include "frontend/classpath/image_writer.h"
#include "frontend/java_tools.h"

namespace frontend {
namespace {

using testing_image::ImageOptions;
using testing_image::ImageWriter;
using testing_image::Resource;

// The reader hands class bytes over without parsing them, so the sample classes need only be
// distinct texts.
const std::string kClassA = "\xCA\xFE\xBA\xBE class A";
const std::string kClassB = std::string(3000, 'b') + " class B, compressed";
const std::string kClassC = "class C";
const std::string kClassD = std::string(500, 'd') + " class D, compressed twice";

// The order matters: the tests that lie about a resource change index 1, which must stay the
// zip-compressed p/B. The writer also lays the contents out in this order, with the classes first,
// then the packages and then the directories.
std::vector<Resource> sampleResources() {
  std::vector<Resource> r;
  const auto blob = [&r](std::string name, std::string bytes, std::vector<std::string> layers = {}) {
    Resource resource;
    resource.name = std::move(name);
    resource.bytes = std::move(bytes);
    resource.layers = std::move(layers);
    r.push_back(std::move(resource));
  };
  blob("/m.one/p/A.class", kClassA);
  blob("/m.one/p/B.class", kClassB, {"zip"});
  blob("/m.one/p/q/C.class", kClassC);
  blob("/m.two/r/D.class", kClassD, {"zip", "zip"});
  // The payload is stored as it is under a decompressor name the reader doesn't support. The class
  // can be found and listed, but reading it must fail.
  blob("/m.one/p/E.class", "class E", {"compact-cp"});
  blob("/m.one/p/readme.txt", "not a class");
  const auto package = [&r](std::string name, std::vector<std::pair<bool, std::string>> modules) {
    Resource resource;
    resource.name = std::move(name);
    resource.kind = Resource::Kind::Package;
    resource.modules = std::move(modules);
    r.push_back(std::move(resource));
  };
  package("/packages/p", {{false, "m.one"}});
  package("/packages/p.q", {{false, "m.one"}});
  package("/packages/r", {{true, "m.one"}, {false, "m.two"}});
  package("/packages/s", {{true, "m.one"}});
  Resource directory;
  directory.name = "/modules/m.one/p";
  directory.kind = Resource::Kind::Directory;
  // The directory mixes classes with a text file and a subdirectory, so listing the package's
  // classes has to filter them. Each child must also be a resource of its own, or the writer
  // throws.
  directory.children = {"/m.one/p/A.class", "/m.one/p/B.class", "/m.one/p/E.class", "/m.one/p/readme.txt",
                        "/modules/m.one/p/q"};
  r.push_back(directory);
  Resource sub;
  sub.name = "/modules/m.one/p/q";
  sub.kind = Resource::Kind::Directory;
  sub.children = {"/m.one/p/q/C.class"};
  r.push_back(sub);
  return r;
}

ImageStatus openImage(const testing_fs::TempDir& dir, const std::string& bytes, JImage& image, std::string& error) {
  return JImage::open(dir.write("modules", bytes), image, error);
}

// Returns a copy, because the view may point into the local ClassBytes, which is gone on return. A
// failed read is recorded but doesn't end the test.
std::string readClassOk(const JImage& image, std::string_view name) {
  ClassBytes bytes;
  std::string error;
  EXPECT_EQ(image.readClass(name, bytes, error), ImageStatus::Ok) << name << ": " << error;
  return std::string(bytes.view());
}

// The parameter is the byte order, true for big-endian. It goes straight into the first member of
// ImageOptions.
class WrittenImageTest : public ::testing::TestWithParam<bool> {};

TEST_P(WrittenImageTest, ReadsStoredAndCompressedClasses) {
  testing_fs::TempDir dir;
  JImage image;
  std::string error;
  ASSERT_EQ(openImage(dir, ImageWriter({GetParam()}).build(sampleResources()), image, error), ImageStatus::Ok) << error;
  EXPECT_EQ(image.resourceCount(), sampleResources().size());
  EXPECT_EQ(readClassOk(image, "p/A"), kClassA);
  EXPECT_EQ(readClassOk(image, "p/B"), kClassB);
  EXPECT_EQ(readClassOk(image, "p/q/C"), kClassC);
  EXPECT_EQ(readClassOk(image, "r/D"), kClassD);

  ClassBytes bytes;
  // This must differ from NotFound: the class is there, and the error names the decompressor that
  // stood in the way.
  EXPECT_EQ(image.readClass("p/E", bytes, error), ImageStatus::UnsupportedCompression);
  EXPECT_NE(error.find("compact-cp"), std::string::npos) << error;
  // Each name misses for its own reason: no such class, a resource that is not a .class, an
  // unknown package, a class without a package, the tail of a real path, and a package whose only
  // module entry is marked empty.
  for (const char* absent : {"p/Nope", "p/readme", "x/A", "A", "q/C", "s/A"}) {
    EXPECT_EQ(image.readClass(absent, bytes, error), ImageStatus::NotFound) << absent;
  }
  // A stored class is a view into the mapping, a compressed one is owned.
  ASSERT_EQ(image.readClass("p/A", bytes, error), ImageStatus::Ok);
  EXPECT_TRUE(bytes.isView());
  ASSERT_EQ(image.readClass("p/B", bytes, error), ImageStatus::Ok);
  EXPECT_FALSE(bytes.isView());
}

TEST_P(WrittenImageTest, MapsPackagesToModules) {
  testing_fs::TempDir dir;
  JImage image;
  std::string error;
  ASSERT_EQ(openImage(dir, ImageWriter({GetParam()}).build(sampleResources()), image, error), ImageStatus::Ok) << error;
  ASSERT_NE(image.modulesOf("p"), nullptr);
  // Callers ask with slashes, while the package resources use dots, so "p/q" below has to reach
  // "/packages/p.q".
  EXPECT_EQ(*image.modulesOf("p"), std::vector<std::string>{"m.one"});
  EXPECT_EQ(*image.modulesOf("p/q"), std::vector<std::string>{"m.one"});
  EXPECT_EQ(*image.modulesOf("r"), std::vector<std::string>{"m.two"});  // the empty m.one entry does not count
  // A package with nothing but empty entries gives null rather than an empty list, and it counts
  // neither in packageCount nor in packageExists.
  EXPECT_EQ(image.modulesOf("s"), nullptr);
  EXPECT_EQ(image.packageCount(), 3u);
  for (const char* package : {"p", "p/q", "r"}) EXPECT_TRUE(image.packageExists(package)) << package;
  for (const char* package : {"s", "q", "m.one", "", "p/q/x"}) EXPECT_FALSE(image.packageExists(package)) << package;
  // The text file and the subdirectory q drop out of the listing. E stays, since a listing looks
  // at names and doesn't try to decompress.
  EXPECT_EQ(image.classesIn("p"), (std::vector<std::string>{"A", "B", "E"}));
  EXPECT_EQ(image.classesIn("p/q"), std::vector<std::string>{"C"});
  EXPECT_TRUE(image.classesIn("r").empty());  // no directory resource written for it
}

INSTANTIATE_TEST_SUITE_P(Image, WrittenImageTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "BigEndian" : "LittleEndian";
                         });

// Offsets into a written image of n resources (little-endian).
constexpr std::size_t kTableLengthField = 16;
// These fields are the sixth and seventh words of the writer's header, at 4 * 5 and 4 * 6. They
// must move with it if the header changes.
constexpr std::size_t kLocationsSizeField = 20;
constexpr std::size_t kStringsSizeField = 24;
// The slot table follows the 28-byte header and n redirect words, and the locations follow n more
// words. For the 12 sample resources that gives 76 and 124.
std::size_t offsetsStart(std::size_t n) { return 28 + 4 * n; }
std::size_t locationsStart(std::size_t n) { return 28 + 8 * n; }

// Overwrites four bytes in place and never grows the string, so at + 4 must not pass its end.
void putLe32(std::string& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}
std::uint32_t le32(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  // The cast stops a byte above 0x7F from being sign-extended and filling the upper bits of the
  // result.
  for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

struct DamageCase {
  const char* name;
  // This is a plain function pointer, so the lambdas in the table can't capture. They get the
  // resource count as an argument to work out where the tables lie.
  void (*damage)(std::string& image, std::size_t resources);
  ImageStatus expected;
};

class DamagedImageTest : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedImageTest, RefusesToOpen) {
  const std::vector<Resource> resources = sampleResources();
  std::string bytes = ImageWriter({}).build(resources);
  GetParam().damage(bytes, resources.size());
  testing_fs::TempDir dir;
  JImage image;
  std::string error;
  // The damage is done to the finished bytes, after the writer has fixed its sizes and offsets, so
  // the rest of the image still agrees with itself.
  EXPECT_EQ(openImage(dir, bytes, image, error), GetParam().expected) << error;
  EXPECT_FALSE(error.empty());
  // A JImage that failed to open must still answer queries, as one that holds no packages.
  EXPECT_FALSE(image.packageExists("p"));
}

// UnknownAttribute follows the first slot to its location and replaces the tag byte there with
// kind 9, while the writer uses 1 to 7. LocationOffsetPastEnd sets that slot to the size of the
// location table, the first offset outside it. StringsShrunk leaves just the leading zero byte of
// the strings, so the names in the locations point outside the table. Version2 alone expects a
// status other than Corrupt.
INSTANTIATE_TEST_SUITE_P(
    Image, DamagedImageTest,
    ::testing::Values(
        DamageCase{"Empty", [](std::string& b, std::size_t) { b.clear(); }, ImageStatus::Corrupt},
        DamageCase{"ShortHeader", [](std::string& b, std::size_t) { b.resize(20); }, ImageStatus::Corrupt},
        DamageCase{"BadMagic", [](std::string& b, std::size_t) { b[0] = 'x'; }, ImageStatus::Corrupt},
        DamageCase{"Version2", [](std::string& b, std::size_t) { putLe32(b, 4, 0x00020000); },
                   ImageStatus::UnsupportedVersion},
        DamageCase{"TablesPastEnd", [](std::string& b, std::size_t) { putLe32(b, kTableLengthField, 0x40000000); },
                   ImageStatus::Corrupt},
        DamageCase{"StringsPastEnd", [](std::string& b, std::size_t) { putLe32(b, kStringsSizeField, 0x7FFFFFFF); },
                   ImageStatus::Corrupt},
        DamageCase{"StringsShrunk", [](std::string& b, std::size_t) { putLe32(b, kStringsSizeField, 1); },
                   ImageStatus::Corrupt},
        DamageCase{"UnknownAttribute",
                   [](std::string& b, std::size_t n) { b[locationsStart(n) + le32(b, offsetsStart(n))] = 9 << 3; },
                   ImageStatus::Corrupt},
        DamageCase{"LocationOffsetPastEnd",
                   [](std::string& b, std::size_t n) { putLe32(b, offsetsStart(n), le32(b, kLocationsSizeField)); },
                   ImageStatus::Corrupt},
        DamageCase{"LocationsCutShort",
                   [](std::string& b, std::size_t) { putLe32(b, kLocationsSizeField, le32(b, kLocationsSizeField) - 3); },
                   ImageStatus::Corrupt}),
    [](const ::testing::TestParamInfo<DamageCase>& info) { return info.param.name; });

struct LieCase {
  const char* name;
  // The lie is told to the Resource before the image is written, unlike the damage above, so the
  // tables come out consistent and only the one resource is false.
  void (*lie)(Resource& b);
  ImageStatus expected;
};

class LyingResourceTest : public ::testing::TestWithParam<LieCase> {};

TEST_P(LyingResourceTest, GivesAnErrorOnRead) {
  std::vector<Resource> resources = sampleResources();
  GetParam().lie(resources[1]);  // p/B, compressed
  testing_fs::TempDir dir;
  JImage image;
  std::string error;
  // Opening must succeed, because the false values concern a single resource and show only when
  // that one is read.
  ASSERT_EQ(openImage(dir, ImageWriter({}).build(resources), image, error), ImageStatus::Ok) << error;
  ClassBytes bytes;
  EXPECT_EQ(image.readClass("p/B", bytes, error), GetParam().expected) << error;
  // A failed read must leave no partly inflated data behind, and p/A must still read from the same
  // image.
  EXPECT_TRUE(bytes.view().empty());
  EXPECT_EQ(readClassOk(image, "p/A"), kClassA);
}

// HugeOffset is 2^64 - 9, so adding a size to it can wrap round to a small number and slip past a
// plain end check. Bomb adds 2^40 bytes to the declared size, which is refused as TooLarge,
// whereas InflatesLarger is off by 5 bytes and shows only when the data runs out. The nine layers
// of TooManyLayers are one more than EightLayersStillRead accepts.
INSTANTIATE_TEST_SUITE_P(
    Image, LyingResourceTest,
    ::testing::Values(
        LieCase{"OffsetPastEnd", [](Resource& r) { r.offsetOverride = 1u << 30; }, ImageStatus::Corrupt},
        LieCase{"HugeOffset", [](Resource& r) { r.offsetOverride = ~std::uint64_t{0} - 8; }, ImageStatus::Corrupt},
        LieCase{"PayloadPastResource", [](Resource& r) { r.payloadLie = 10; }, ImageStatus::Corrupt},
        LieCase{"PayloadShort", [](Resource& r) { r.payloadLie = -10; }, ImageStatus::Corrupt},
        LieCase{"InflatesLarger", [](Resource& r) { r.inflatedLie = 5; }, ImageStatus::Corrupt},
        LieCase{"InflatesSmaller", [](Resource& r) { r.inflatedLie = -5; }, ImageStatus::Corrupt},
        LieCase{"Bomb", [](Resource& r) { r.inflatedLie = std::int64_t{1} << 40; }, ImageStatus::TooLarge},
        LieCase{"NotZlib", [](Resource& r) { r.layers = {"zip-but-not"}; }, ImageStatus::UnsupportedCompression},
        LieCase{"TooManyLayers", [](Resource& r) { r.layers.assign(9, "zip"); }, ImageStatus::Corrupt}),
    [](const ::testing::TestParamInfo<LieCase>& info) { return info.param.name; });

// A compressed resource that declares 200 MB costs what it really inflates
// to: the output grows with the data, and the read fails when it ends.
TEST(WrittenImage, DeclaredSizeCostsNothingUntilTheDataBearsItOut) {
  std::vector<Resource> resources = sampleResources();
  // The lie adds 200 * 2^20 bytes to the true size, and the payload still holds just the data of
  // p/B.
  resources[1].inflatedLie = std::int64_t{200} << 20;  // p/B, compressed
  testing_fs::TempDir dir;
  JImage image;
  std::string error;
  ASSERT_EQ(openImage(dir, ImageWriter({}).build(resources), image, error), ImageStatus::Ok) << error;
  // The headroom of 64 MiB is far below the declared size, so reserving that size up front would
  // not fit. The status must be Corrupt, not TooLarge: the size itself is allowed and only the
  // data fails to bear it out.
  EXPECT_TRUE(testing_limits::passesWithHeadroom(64u << 20, [&] {
    ClassBytes bytes;
    std::string readError;
    return image.readClass("p/B", bytes, readError) == ImageStatus::Corrupt && bytes.view().empty();
  }));
}

TEST(WrittenImage, EightLayersStillRead) {
  std::vector<Resource> resources = sampleResources();
  // Eight is the largest accepted depth, next to the nine that the lying cases refuse.
  resources[1].layers.assign(8, "zip");
  testing_fs::TempDir dir;
  JImage image;
  std::string error;
  ASSERT_EQ(openImage(dir, ImageWriter({}).build(resources), image, error), ImageStatus::Ok) << error;
  EXPECT_EQ(readClassOk(image, "p/B"), kClassB);
}

// Every prefix of an image either fails to open or reads its classes
// correctly or with an error status.
TEST(WrittenImage, EveryTruncationIsHandled) {
  const std::string full = ImageWriter({}).build(sampleResources());
  testing_fs::TempDir dir;
  int opened = 0;
  // The loop stops one short of the full size, so each image tried here lacks at least its last
  // byte.
  for (std::size_t size = 0; size < full.size(); ++size) {
    JImage image;
    std::string error;
    if (openImage(dir, full.substr(0, size), image, error) != ImageStatus::Ok) continue;
    ++opened;
    // The three names cover a stored class, one zip layer and two, which take different paths
    // through the reader.
    for (const auto& [name, expected] : {std::pair<const char*, const std::string*>{"p/A", &kClassA},
                                         {"p/B", &kClassB}, {"r/D", &kClassD}}) {
      ClassBytes bytes;
      const ImageStatus status = image.readClass(name, bytes, error);
      if (status == ImageStatus::Ok) {
        EXPECT_EQ(bytes.view(), *expected) << size;
      } else {
        // NotFound would be wrong here: an image that opened has its tables, so a class whose
        // content is cut off must be reported as damaged and not as absent.
        EXPECT_EQ(status, ImageStatus::Corrupt) << size << " " << name;
      }
    }
  }
  EXPECT_GT(opened, 0);  // the classes come after the package data, so some prefixes open
}

// An image opened from memory reads as the same image opened from a file:
// the same status, the same classes and packages; its stored classes are
// views into the given bytes. Every prefix of the image is tried, so the
// damaged ones must fail alike too.
TEST(WrittenImage, OpensFromMemoryAsFromAFile) {
  testing_fs::TempDir dir;
  for (const bool bigEndian : {false, true}) {
    const std::string full = ImageWriter({bigEndian}).build(sampleResources());
    // Sizes up to 64 go one by one, which covers the 28-byte header and the start of the tables.
    // After that the step is 97, which keeps the number of files written small. The full size may
    // be stepped over, so the complete image is opened separately below.
    for (std::size_t size = 0; size <= full.size(); size += size < 64 ? 1 : 97) {
      // The bytes are declared before the images and so outlive fromMemory, whose stored classes
      // point into them.
      const std::string bytes = full.substr(0, size);
      JImage fromFile;
      JImage fromMemory;
      std::string fileError;
      std::string memoryError;
      const ImageStatus fileStatus = openImage(dir, bytes, fromFile, fileError);
      ASSERT_EQ(JImage::openBytes(bytes, fromMemory, memoryError), fileStatus) << size << ": " << memoryError;
      // The texts must match exactly, so an error from opening a file can't mention its path.
      EXPECT_EQ(memoryError, fileError) << size;
      if (fileStatus != ImageStatus::Ok) continue;
      EXPECT_EQ(fromMemory.resourceCount(), fromFile.resourceCount());
      EXPECT_EQ(fromMemory.packageCount(), fromFile.packageCount());
      for (const char* package : {"p", "p/q", "r", "s", "x"}) {
        EXPECT_EQ(fromMemory.classesIn(package), fromFile.classesIn(package)) << package;
        EXPECT_EQ(fromMemory.packageExists(package), fromFile.packageExists(package)) << package;
      }
      for (const char* name : {"p/A", "p/B", "p/q/C", "r/D", "p/E", "p/Nope"}) {
        ClassBytes a;
        ClassBytes b;
        // The statuses are compared with each other and not with Ok, since p/E and p/Nope fail in
        // any case and a shortened image may fail on more.
        EXPECT_EQ(fromMemory.readClass(name, a, memoryError), fromFile.readClass(name, b, fileError)) << name;
        EXPECT_EQ(a.view(), b.view()) << name;
      }
    }
    JImage image;
    std::string error;
    ASSERT_EQ(JImage::openBytes(full, image, error), ImageStatus::Ok) << error;
    ClassBytes stored;
    ASSERT_EQ(image.readClass("p/A", stored, error), ImageStatus::Ok) << error;
    EXPECT_TRUE(stored.isView());
    // Together these bounds prove that the stored class lies inside the caller's buffer and was
    // not copied, so that buffer has to live as long as the view is used.
    EXPECT_GE(stored.view().data(), full.data());
    EXPECT_LE(stored.view().data() + stored.view().size(), full.data() + full.size());
  }
}

// --- the real images of this machine ------------------------------------

std::vector<std::string> installedImages() {
  // The set sorts the paths and drops repeats. Together with canonical, which resolves symbolic
  // links, it tests an image once even when several links lead to the same JDK.
  std::set<std::string> found;
  const auto add = [&found](const std::filesystem::path& path) {
    std::error_code error;
    // The error_code overloads turn a missing or unreadable path into a false result instead of an
    // exception.
    if (std::filesystem::is_regular_file(path, error)) found.insert(std::filesystem::canonical(path, error).string());
  };
  if (const std::optional<std::string> bin = testing_java::jdkBinDirectory()) add(*bin + "/../lib/modules");
  std::error_code error;
  // If the directory doesn't exist, the iterator made with an error_code equals the end iterator
  // and the loop body never runs.
  for (const auto& jdk : std::filesystem::directory_iterator("/usr/lib/jvm", error)) add(jdk.path() / "lib/modules");
  return {found.begin(), found.end()};
}

class RealImageTest : public ::testing::TestWithParam<std::string> {};

TEST_P(RealImageTest, FindsEveryResourceByItsName) {
  JImage image;
  std::string error;
  ASSERT_EQ(JImage::open(GetParam(), image, error), ImageStatus::Ok) << error;
  // Guards against a pass on a nearly empty image, where the loop below would prove little.
  ASSERT_GT(image.resourceCount(), 10000u);
  std::size_t checked = 0;
  for (std::uint32_t i = 0; i < image.resourceCount(); ++i) {
    JImage::Location location;
    ASSERT_TRUE(image.locationAt(i, location));
    const std::string name = image.nameOf(location);
    JImage::Location found;
    // This goes full circle: the location at i gives a name, and looking that name up through the
    // hash must lead back to the same offset.
    ASSERT_TRUE(image.find(name, found)) << name;
    ASSERT_EQ(found.offset, location.offset) << name;
    // The hash sends absent names to some slot too, so find must compare the whole name and not
    // trust the slot. The call may overwrite found, which is why the offset is checked first.
    EXPECT_FALSE(image.find(name + "#", found)) << name;  // no resource name holds '#'
    ++checked;
  }
  EXPECT_EQ(checked, image.resourceCount());
}

TEST_P(RealImageTest, MapsPackagesOfTheJdk) {
  JImage image;
  std::string error;
  ASSERT_EQ(JImage::open(GetParam(), image, error), ImageStatus::Ok) << error;
  ASSERT_NE(image.modulesOf("java/lang"), nullptr);
  EXPECT_EQ(*image.modulesOf("java/lang"), std::vector<std::string>{"java.base"});
  ASSERT_NE(image.modulesOf("java/sql"), nullptr);
  EXPECT_EQ(*image.modulesOf("java/sql"), std::vector<std::string>{"java.sql"});
  // "java" counts as a package although it holds only subpackages. In the next list "jav" and
  // "java/util/functio" end in the middle of a segment, so matching by bare prefix would wrongly
  // accept them.
  for (const char* package : {"java", "java/util", "java/util/function", "javax/swing"}) {
    EXPECT_TRUE(image.packageExists(package)) << package;
  }
  for (const char* package : {"java/nope", "java.util", "jav", "java/util/functio"}) {
    EXPECT_FALSE(image.packageExists(package)) << package;
  }
  const std::vector<std::string> functions = image.classesIn("java/util/function");
  EXPECT_GE(functions.size(), 40u);
  for (const char* name : {"Function", "BiFunction", "Supplier"}) {
    EXPECT_NE(std::find(functions.begin(), functions.end(), name), functions.end()) << name;
  }
  for (const std::string& name : functions) {
    // Whatever classesIn returns must be readable once it is joined to the package name, which
    // ties the listing to the lookup.
    ClassBytes bytes;
    EXPECT_EQ(image.readClass("java/util/function/" + name, bytes, error), ImageStatus::Ok) << name;
  }
  const std::vector<std::string> util = image.classesIn("java/util");
  EXPECT_EQ(std::find(util.begin(), util.end(), "function"), util.end());  // subpackages are not classes
  EXPECT_NE(std::find(util.begin(), util.end(), "Map$Entry"), util.end());
}

// Reads and parses every class of java.base; prints how long that took.
TEST_P(RealImageTest, ParsesEveryClassOfJavaBase) {
  const auto start = std::chrono::steady_clock::now();
  JImage image;
  std::string error;
  ASSERT_EQ(JImage::open(GetParam(), image, error), ImageStatus::Ok) << error;
  const auto opened = std::chrono::steady_clock::now();
  std::vector<std::string> names;
  for (std::uint32_t i = 0; i < image.resourceCount(); ++i) {
    JImage::Location location;
    ASSERT_TRUE(image.locationAt(i, location));
    // The strings of the location are compared directly, so no full name has to be built for the
    // many resources that are filtered out.
    if (image.string(location.module) != "java.base" || image.string(location.extension) != "class") continue;
    const std::string_view parent = image.string(location.parent);
    const std::string_view base = image.string(location.base);
    // The module descriptor has the extension of a class but is not an ordinary class of a
    // package, so it is left out of the names.
    if (base == "module-info") continue;
    // An empty parent adds no slash, so a class without a package would be listed under its bare
    // name.
    names.push_back(std::string(parent) + (parent.empty() ? "" : "/") + std::string(base));
  }
  // A filter that matched too little would leave the parse loop with hardly any work and let the
  // test pass, so the count is checked first.
  ASSERT_GT(names.size(), 5000u);
  const auto listed = std::chrono::steady_clock::now();
  std::size_t methods = 0;
  for (const std::string& name : names) {
    ClassBytes bytes;
    ASSERT_EQ(image.readClass(name, bytes, error), ImageStatus::Ok) << name << ": " << error;
    ClassFileInfo info;
    const ClassFileStatus status = ClassFile::parse(bytes.view(), info);
    ASSERT_TRUE(status.ok()) << name << ": " << classFileErrorText(status.error) << ": " << status.detail;
    methods += info.methods.size();
  }
  const auto done = std::chrono::steady_clock::now();
  const auto ms = [](auto a, auto b) { return std::chrono::duration<double, std::milli>(b - a).count(); };
  // The last figure runs from listed to done, so it leaves out the time spent collecting the
  // names. The times are printed only and no limit is set on them.
  std::printf("[ timing   ] %s: open %.2f ms; %zu java.base classes (%zu methods) looked up and parsed in %.1f ms\n",
              GetParam().c_str(), ms(start, opened), names.size(), methods, ms(listed, done));
}

INSTANTIATE_TEST_SUITE_P(Jdk, RealImageTest, ::testing::ValuesIn(installedImages()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           // Going up twice from "my-jdk/lib/modules" leaves the JDK's directory
                           // name, and the loop turns "my-jdk" into "my_jdk", since GoogleTest
                           // allows only letters, digits and underscores in test names.
                           std::string name = std::filesystem::path(info.param).parent_path().parent_path().filename();
                           for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           return name;
                         });
// On a machine without a JDK the list of images is empty, and GoogleTest would otherwise report
// the suite without parameters as a failure.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(RealImageTest);

// Images made by jlink with zip compression read like the plain image; those
// with string sharing are reported as unsupported. Each test links java.base
// with its own --compress level.
class JlinkImageTest : public ::testing::Test {
 protected:
  // Links java.base with compression level into the test's directory and
  // opens the image; false (the test is skipped) when jlink is not there.
  bool link(const char* level, JImage& image) {
    // The output goes to a fresh path in this test's own directory, because jlink refuses to write
    // to a directory that already exists.
    const testing_process::Result result = testing_java::runJdkTool(
        "jlink", {"--add-modules", "java.base", "--compress=" + std::string(level), "--output", dir_ / "image"});
    if (result.status != 0) return false;
    std::string error;
    // A made image that doesn't open is a failure, not a reason to skip, so the result is still
    // true.
    EXPECT_EQ(JImage::open(dir_ / "image/lib/modules", image, error), ImageStatus::Ok) << error;
    return true;
  }
  testing_fs::TempDir dir_;
};

TEST_F(JlinkImageTest, InflatesZipCompressedClasses) {
  JImage compressed;
  // A missing or failing jlink skips the test, as the link levels can't be checked without it.
  if (!link("2", compressed)) GTEST_SKIP() << "jlink did not make the image";
  JImage plain;
  std::string error;
  ASSERT_EQ(JImage::open(*testing_java::jdkBinDirectory() + "/../lib/modules", plain, error), ImageStatus::Ok) << error;
  int inflated = 0;
  for (const char* name : {"java/lang/Object", "java/util/HashMap", "java/util/Map$Entry", "java/lang/String"}) {
    JImage::Location location;
    ASSERT_TRUE(compressed.find("/java.base/" + std::string(name) + ".class", location)) << name;
    // Counts the classes whose location gives a compressed size. The check after the loop needs at
    // least one, or the test would only have compared plain bytes with plain bytes.
    inflated += location.compressed != 0;
    ClassBytes fromCompressed;
    ClassBytes fromPlain;
    ASSERT_EQ(compressed.readClass(name, fromCompressed, error), ImageStatus::Ok) << name << ": " << error;
    ASSERT_EQ(plain.readClass(name, fromPlain, error), ImageStatus::Ok) << name << ": " << error;
    // The JDK's own image serves as the reference, so inflating must give back its bytes exactly.
    EXPECT_EQ(fromCompressed.view(), fromPlain.view()) << name;
  }
  EXPECT_GT(inflated, 0);
}

TEST_F(JlinkImageTest, ReportsStringSharingAsUnsupported) {
  JImage image;
  if (!link("1", image)) GTEST_SKIP() << "jlink did not make the image";
  std::string error;
  ClassBytes bytes;
  // The image itself opens, as link has checked. The refusal comes only when a class is read, and
  // it names the decompressor just as the handwritten p/E does.
  EXPECT_EQ(image.readClass("java/util/HashMap", bytes, error), ImageStatus::UnsupportedCompression);
  EXPECT_NE(error.find("compact-cp"), std::string::npos) << error;
}

}  // namespace
}  // namespace frontend
