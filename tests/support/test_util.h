// Helpers shared by the support library's tests: printing RString values in
// failure messages, checking a text while telling null from empty, and a
// fresh temporary directory per test.
#ifndef TAVLIN_TESTS_SUPPORT_TEST_UTIL_H_
#define TAVLIN_TESTS_SUPPORT_TEST_UTIL_H_

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <ostream>
#include <string>

#include "support/rstring.h"

inline void PrintTo(const RString& s, std::ostream* os) {
  const char* text = s;
  if (text == nullptr) {
    *os << "(null RString)";
  } else {
    *os << '"' << text << '"';
  }
}

// The text for a trace message: "(null)" for a null pointer.
inline const char* shown(const char* text) { return text != nullptr ? text : "(null)"; }

// Succeeds when s holds exactly expected; a null expected means a null s.
inline ::testing::AssertionResult HasText(const RString& s, const char* expected) {
  const char* text = s;
  if (expected == nullptr) {
    if (text == nullptr) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "expected a null string, got \"" << text << '"';
  }
  if (text == nullptr) {
    return ::testing::AssertionFailure() << "expected \"" << expected << "\", got a null string";
  }
  if (std::strcmp(text, expected) != 0) {
    return ::testing::AssertionFailure() << "expected \"" << expected << "\", got \"" << text << '"';
  }
  return ::testing::AssertionSuccess();
}

// A test fixture owning a new, empty directory that is removed afterwards.
class TempDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* base = std::getenv("TMPDIR");
    std::string pattern =
        std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/tavlin-support-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    _root = pattern;
  }

  void TearDown() override {
    std::error_code ignored;
    std::filesystem::permissions(_root, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                 ignored);
    std::filesystem::remove_all(_root, ignored);
  }

  // The absolute path of name inside the directory.
  RString path(const std::string& name) const { return RString((_root + "/" + name).c_str()); }

  // Writes bytes to the file name inside the directory.
  void writeBytes(const std::string& name, const std::string& bytes) const {
    FILE* stream = std::fopen((_root + "/" + name).c_str(), "wb");
    ASSERT_NE(stream, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), stream);
    std::fclose(stream);
  }

  // The bytes of the file name inside the directory.
  std::string readBytes(const std::string& name) const {
    std::string bytes;
    FILE* stream = std::fopen((_root + "/" + name).c_str(), "rb");
    if (stream == nullptr) return bytes;
    for (int c; (c = std::fgetc(stream)) != EOF;) bytes += static_cast<char>(c);
    std::fclose(stream);
    return bytes;
  }

  std::string _root;
};

#endif  // TAVLIN_TESTS_SUPPORT_TEST_UTIL_H_
