// Test helper: sends the process's standard error stream to a temporary file
// while the object lives, so that a test can read back the messages written
// to it.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <string>

namespace testing_io {

class StderrCapture {
 public:
  StderrCapture() : _file(std::tmpfile()) {
    std::fflush(stderr);
    _saved = dup(STDERR_FILENO);
    if (_file != nullptr) dup2(fileno(_file), STDERR_FILENO);
  }
  ~StderrCapture() {
    restore();
    if (_file != nullptr) std::fclose(_file);
  }
  StderrCapture(const StderrCapture&) = delete;
  StderrCapture& operator=(const StderrCapture&) = delete;

  // Everything written to standard error so far.
  std::string text() {
    std::fflush(stderr);
    if (_file == nullptr) return {};
    std::string out;
    std::rewind(_file);
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, _file)) > 0;) out.append(buffer, n);
    std::fseek(_file, 0, SEEK_END);
    return out;
  }

 private:
  void restore() {
    if (_saved < 0) return;
    std::fflush(stderr);
    dup2(_saved, STDERR_FILENO);
    close(_saved);
    _saved = -1;
  }

  std::FILE* _file;
  int _saved = -1;
};

}  // namespace testing_io
