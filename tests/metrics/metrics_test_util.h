// Helpers of the metrics tests: scanning a text into the scanner's globals,
// the line counts of metTab as one comparable value, and the capture of
// what is written to standard error.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <string_view>

#include "metrics/source_scanner.h"

namespace metrics_test {

// The six line counts of metTab.
struct Lines {
  int total = 0;
  int src1 = 0;
  int src2 = 0;
  int comment1 = 0;
  int comments = 0;  // "Comment2"
  int empty = 0;
  friend bool operator==(const Lines&, const Lines&) = default;
};

inline std::ostream& operator<<(std::ostream& out, const Lines& l) {
  return out << "{Total " << l.total << ", Src1 " << l.src1 << ", Src2 " << l.src2 << ", Comment1 " << l.comment1
             << ", Comment2 " << l.comments << ", Empty " << l.empty << "}";
}

inline Lines linesOfMetTab() {
  return Lines{metTab[kMetTotal],    metTab[kMetSrc1],     metTab[kMetSrc2],
               metTab[kMetComment1], metTab[kMetComment2], metTab[kMetEmpty]};
}

// Resets the scanner's counts and scans text as one file.
inline void scanFile(std::string_view text) {
  initHalsteadTab();
  scanSourceText(text);
}

// Sends standard error to a temporary file while it lives.
class StderrCapture {
 public:
  StderrCapture() : file_(std::tmpfile()) {
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    if (file_ != nullptr) dup2(fileno(file_), STDERR_FILENO);
  }
  ~StderrCapture() {
    restore();
    if (file_ != nullptr) std::fclose(file_);
  }
  StderrCapture(const StderrCapture&) = delete;
  StderrCapture& operator=(const StderrCapture&) = delete;

  // Everything written so far.
  std::string text() {
    std::fflush(stderr);
    std::string out;
    if (file_ == nullptr) return out;
    std::rewind(file_);
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file_)) > 0) out.append(buffer, n);
    return out;
  }

 private:
  void restore() {
    if (saved_ < 0) return;
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    close(saved_);
    saved_ = -1;
  }

  FILE* file_;
  int saved_ = -1;
};

}  // namespace metrics_test
