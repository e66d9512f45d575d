// ResultFile on a real temporary directory: what each commit leaves at the
// target's name and at the name an older file is kept under, and that no
// temporary survives any outcome.
#include "support/result_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "common/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_fs::TempDir;

std::vector<std::string> namesIn(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(ResultFile, CommitOutcomes) {
  using Outcome = ResultFile::Outcome;
  const struct {
    const char* what;
    const char* older;   // the target's contents before, or null for none
    bool keep;           // commit with keepAs = "R_1.txt"
    bool link;           // the target is a link to "elsewhere.txt"
    Outcome outcome;
    const char* target;  // contents after (null: not a regular file)
    const char* kept;    // contents of R_1.txt after (null: absent)
  } cases[] = {
      {"new file", nullptr, false, false, Outcome::Written, "new", nullptr},
      {"older file replaced", "old", false, false, Outcome::Written, "new", nullptr},
      {"older file kept", "old", true, false, Outcome::Written, "new", "old"},
      {"nothing to keep", nullptr, true, false, Outcome::Written, "new", nullptr},
      {"a link is not written through", nullptr, false, true, Outcome::NotWritten, nullptr, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir tmp;
    const std::string target = tmp / "R.txt";
    if (c.older != nullptr) tmp.write("R.txt", c.older);
    if (c.link) fs::create_symlink("elsewhere.txt", target);
    const std::vector<std::string> before = namesIn(tmp.path());
    ResultFile result;
    ASSERT_TRUE(result.open(target));
    if (result.temporaryPath().empty()) {
      // Unnamed until it is complete: the directory does not change.
      EXPECT_EQ(namesIn(tmp.path()), before);
      EXPECT_EQ(temporaryResultCount(), 0);
    } else {
      EXPECT_EQ(fs::path(result.temporaryPath()).parent_path(), fs::path(tmp.path())) << "made beside the target";
      EXPECT_EQ(temporaryResultCount(), 1);
    }
    EXPECT_TRUE(result.write("ne"));
    EXPECT_TRUE(result.write("w"));
    if (c.older != nullptr) {
      EXPECT_EQ(TempDir::readFile(target), c.older) << "untouched until the commit";
    }
    EXPECT_EQ(result.commit(c.keep ? tmp / "R_1.txt" : std::string()), c.outcome);
    EXPECT_EQ(temporaryResultCount(), 0);
    if (c.target != nullptr) {
      EXPECT_EQ(TempDir::readFile(target), c.target);
    } else {
      EXPECT_TRUE(fs::is_symlink(target));
      EXPECT_FALSE(fs::exists(tmp / "elsewhere.txt"));
    }
    EXPECT_EQ(fs::exists(tmp / "R_1.txt"), c.kept != nullptr);
    if (c.kept != nullptr) {
      EXPECT_EQ(TempDir::readFile(tmp / "R_1.txt"), c.kept);
    }
    for (const std::string& name : namesIn(tmp.path())) EXPECT_NE(name.rfind(".tavlin-", 0), 0u) << name;
  }
}

TEST(ResultFile, OlderFileThatCannotBeKeptStaysAndTheNewOneIsDropped) {
  TempDir tmp;
  tmp.write("R.txt", "old");
  EXPECT_EQ(writeResultFile(tmp / "R.txt", "new", tmp / "missing/R_1.txt"), ResultFile::Outcome::OlderNotKept);
  EXPECT_EQ(TempDir::readFile(tmp / "R.txt"), "old");
  EXPECT_EQ(namesIn(tmp.path()), std::vector<std::string>{"R.txt"});
}

TEST(ResultFile, TargetThatIsADirectoryIsNotWritten) {
  TempDir tmp;
  tmp.mkdir("R.txt");
  EXPECT_EQ(writeResultFile(tmp / "R.txt", "new"), ResultFile::Outcome::NotWritten);
  EXPECT_TRUE(fs::is_directory(tmp / "R.txt"));
  EXPECT_EQ(namesIn(tmp.path()), std::vector<std::string>{"R.txt"});
}

TEST(ResultFile, MissingDirectoryCannotBeOpenedAndUncommittedIsRemoved) {
  TempDir tmp;
  ResultFile missing;
  EXPECT_FALSE(missing.open(tmp / "no/such/R.txt"));
  {
    ResultFile dropped;
    ASSERT_TRUE(dropped.open(tmp / "R.txt"));
    dropped.write("partial");
  }
  EXPECT_TRUE(namesIn(tmp.path()).empty());
  EXPECT_EQ(temporaryResultCount(), 0);
}

}  // namespace
