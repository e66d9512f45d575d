// Test helper: a fresh temporary directory, removed with its contents when
// the object goes away, and small helpers to fill it.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace testing_fs {

class TempDir {
 public:
  TempDir() {
    char pattern[] = "/tmp/tavlin-test-XXXXXX";
    const char* made = mkdtemp(pattern);
    path_ = made == nullptr ? std::string() : std::string(made);
  }
  ~TempDir() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  // The absolute path of a name inside the directory.
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

  // Writes a file (creating its parent directories) and returns its path.
  std::string write(const std::string& name, const std::string& contents) const {
    const std::filesystem::path full = std::filesystem::path(path_) / name;
    std::filesystem::create_directories(full.parent_path());
    std::ofstream(full, std::ios::binary) << contents;
    return full.string();
  }

  // The whole contents of a file, or "" when it cannot be read.
  static std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  // The files of one of its directories and of the directories beneath it,
  // by their path from there, with their contents.
  std::map<std::string, std::string> filesIn(const std::string& directory) const {
    const std::filesystem::path root = std::filesystem::path(path_) / directory;
    std::map<std::string, std::string> out;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
      if (entry.is_regular_file()) out[entry.path().lexically_relative(root).string()] = readFile(entry.path().string());
    }
    return out;
  }

  // Creates a directory (and its parents) and returns its path.
  std::string mkdir(const std::string& name) const {
    const std::filesystem::path full = std::filesystem::path(path_) / name;
    std::filesystem::create_directories(full);
    return full.string();
  }

 private:
  std::string path_;
};

// Runs the enclosing scope with the working directory set to dir.
class ScopedChdir {
 public:
  explicit ScopedChdir(const std::string& dir) : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(dir);
  }
  ~ScopedChdir() {
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
  }
  ScopedChdir(const ScopedChdir&) = delete;
  ScopedChdir& operator=(const ScopedChdir&) = delete;

 private:
  std::filesystem::path previous_;
};

}  // namespace testing_fs
