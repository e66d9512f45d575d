// Tests of dir: directory existence and level-by-level creation.
#include "support/dir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <string>

#include "test_util.h"

namespace {

// Works inside the temporary directory, so relative paths land there.
class DirTest : public TempDirTest {
 protected:
  // Creates and looks up directories under relative and absolute names, checking both the returned
  // code and what stat() then finds on disk. Relative names land in the scratch directory because
  // the fixture moves the process into _root. The working directory and the umask belong to the
  // whole process, so SetUp() saves both and TearDown() puts them back, which leaves a test free
  // to change the mask.
  void SetUp() override {
    TempDirTest::SetUp();
    char cwd[PATH_MAX];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    _previousDir = cwd;
    ASSERT_EQ(chdir(_root.c_str()), 0);
    // A fixed mask keeps the modes of new directories independent of the caller's environment.
    _previousMask = umask(022);
  }
  void TearDown() override {
    umask(_previousMask);
    // Leaves _root before the base class's TearDown() runs, so that the process is not standing in
    // it.
    EXPECT_EQ(chdir(_previousDir.c_str()), 0);
    TempDirTest::TearDown();
  }

  static bool isDirectory(const std::string& name) {
    struct stat info;
    return stat(name.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
  }
  // Keeps the permission, set-id and sticky bits and drops the file type. A missing name gives 0,
  // which equals none of the modes expected below.
  static mode_t permissionsOf(const std::string& name) {
    struct stat info;
    return stat(name.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0;
  }

  std::string _previousDir;
  mode_t _previousMask = 0;
};

TEST_F(DirTest, DirExist) {
  writeBytes("plain", "x");
  ASSERT_EQ(mkdir("sub", 0700), 0);
  ASSERT_EQ(symlink("sub", "to-sub"), 0);
  ASSERT_EQ(symlink("plain", "to-plain"), 0);
  // Links count as what they point to, so to-sub is a directory and to-plain is not.
  const struct {
    RString path;
    int expected;
  } cases[] = {{RString("sub"), 1},     {path("sub"), 1},  {RString("sub/"), 1},  {RString("to-sub"), 1},
               {RString("."), 1},       {RString("/"), 1}, {RString("plain"), 0}, {RString("to-plain"), 0},
               {RString("missing"), 0}, {RString(""), 0},  {RString(), 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(shown(c.path));
    EXPECT_EQ(dir::dirExist(c.path), c.expected);
  }
}

TEST_F(DirTest, MakeDirCreatesEveryMissingLevel) {
  const struct {
    const char* path;
    const char* deepest;
  } cases[] = {{"a/b/c", "a/b/c"}, {"single", "single"}, {"t/u/", "t/u"}, {"x//y", "x/y"}};
  // Trailing and doubled slashes add no level: "x//y" must give x/y.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(dir::makeDir(RString(c.path)), 1);
    EXPECT_TRUE(isDirectory(c.deepest));
  }
  EXPECT_TRUE(isDirectory("a"));
  EXPECT_TRUE(isDirectory("a/b"));
}

TEST_F(DirTest, MakeDirOnAnAbsolutePathSkipsTheRoot) {
  const std::string target = _root + "/p/q";
  EXPECT_EQ(dir::makeDir(RString(target.c_str())), 1);
  EXPECT_TRUE(isDirectory(target));
  // The root has no level to create, and that counts as success.
  EXPECT_EQ(dir::makeDir(RString("/")), 1);
}

TEST_F(DirTest, MakeDirOnExistingLevelsChangesNothing) {
  ASSERT_EQ(mkdir("e", 0700), 0);
  ASSERT_EQ(mkdir("e/f", 0700), 0);
  EXPECT_EQ(dir::makeDir(RString("e/f")), 1);
  EXPECT_EQ(dir::makeDir(path("e/f")), 1);
  // Under the mask 022 a new level would get 0750, so 0700 shows that the old directories were
  // kept as they were.
  EXPECT_EQ(permissionsOf("e"), 0700u);
  EXPECT_EQ(permissionsOf("e/f"), 0700u);
}

TEST_F(DirTest, NewLevelsGetMode0770LessTheUmask) {
  // The expected mode is 0770 & ~mask: with 022 the group loses its write bit, giving 0750.
  const struct {
    mode_t mask;
    mode_t expected;
  } cases[] = {{022, 0750}, {0, 0770}, {077, 0700}};
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mask);
    umask(c.mask);
    // A new name each turn, since an existing level would keep the mode of an earlier mask.
    const std::string top = "m" + std::to_string(n++);
    EXPECT_EQ(dir::makeDir(RString((top + "/inner").c_str())), 1);
    EXPECT_EQ(permissionsOf(top), c.expected);
    EXPECT_EQ(permissionsOf(top + "/inner"), c.expected);
  }
}

TEST_F(DirTest, MakeDirFailsWhereALevelIsAFile) {
  writeBytes("a", "file contents");
  EXPECT_EQ(dir::makeDir(RString("a/b")), 0);
  EXPECT_EQ(readBytes("a"), "file contents");

  ASSERT_EQ(mkdir("ok", 0700), 0);
  writeBytes("ok/f", "");
  EXPECT_EQ(dir::makeDir(RString("ok/f/x/y")), 0);
  EXPECT_FALSE(isDirectory("ok/f"));
}

TEST_F(DirTest, MakeDirOfAnEmptyPathFails) {
  EXPECT_EQ(dir::makeDir(RString("")), 0);
  EXPECT_EQ(dir::makeDir(RString()), 0);
}

}  // namespace
