// The real binary on long source lines and on many errors: the echo of a
// line longer than 200 characters is a window of 200 characters around the
// column with "..." where it was cut, and past 1,000 discretionary errors the
// others are only counted, in one line at the end of the run. The status the
// run ends with does not change.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "common/run_process.h"
#include "common/temp_dir.h"

namespace {

const char* const kPrefix = "tavlinrun ";

// The lines of text (without terminators).
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

std::size_t diagnosticCount(const std::string& err) {
  std::size_t n = 0;
  for (const std::string& line : linesOf(err)) n += line.rfind(kPrefix, 0) == 0 ? 1 : 0;
  return n;
}

// Whether byte c begins a character of UTF-8 text.
bool startsCharacter(char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }

// The byte index of character n (from 0) of UTF-8 text, or its size.
std::size_t byteOfCharacter(const std::string& text, std::size_t n) {
  std::size_t i = 0;
  for (; i < text.size(); ++i) {
    if (startsCharacter(text[i]) && n-- == 0) break;
  }
  return i;
}

// count characters of UTF-8 text from character first.
std::string characters(const std::string& text, std::size_t first, std::size_t count) {
  const std::size_t begin = byteOfCharacter(text, first);
  const std::size_t end = begin + byteOfCharacter(text.substr(begin), count);
  return text.substr(begin, end - begin);
}

std::size_t characterCount(const std::string& text) {
  std::size_t n = 0;
  for (char c : text) n += startsCharacter(c) ? 1 : 0;
  return n;
}

// text with every character other than space and tab replaced by a space.
std::string blanked(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (startsCharacter(c)) out += (c == ' ' || c == '\t') ? c : ' ';
  }
  return out;
}

class DiagnosticVolume : public ::testing::Test {
 protected:
  void SetUp() override {
    env_ = testing_process::toolEnvironment(TAVLIN_BUILD_DIR);
  }

  testing_process::Result run(const std::vector<std::string>& files) {
    std::vector<std::string> argv{"tavlin"};
    argv.insert(argv.end(), files.begin(), files.end());
    return testing_process::run(TAVLIN_BINARY, argv, env_, dir_.path());
  }

  testing_fs::TempDir dir_;
  std::map<std::string, std::string> env_;
};

// A 20 KB line with 10,000 unknown names, then a hard error in the next
// method: 1,000 of the discretionary errors are shown, the hard error after
// them too, and one line counts the 9,000 others.
TEST_F(DiagnosticVolume, DiscretionaryErrorsPastTheBoundAreCountedNotShown) {
  std::string sum = "a";
  for (int i = 1; i < 10000; ++i) sum += "+a";
  dir_.write("One.java", "class One { int f() { return " + sum + "; }\n  void g() { Missing m = null; }\n}\n");
  dir_.write("Bad.java", "class Bad { int x = 1 }\n");

  const auto r = run({"One.java", "Bad.java"});
  EXPECT_EQ(r.status, 5) << r.err.substr(0, 2000);  // the syntax error of Bad.java, as without the bound
  EXPECT_LT(r.err.size(), 1000000u);
  EXPECT_EQ(diagnosticCount(r.err), 1002u);  // 1,000 discretionary, the type and the syntax error
  std::size_t discretionary = 0;
  for (const std::string& line : linesOf(r.err)) {
    discretionary += line == "tavlinrun \"One.java\", line 1: error #202-D: cannot find symbol a" ? 1 : 0;
  }
  EXPECT_EQ(discretionary, 1000u);
  EXPECT_NE(r.err.find("tavlinrun \"One.java\", line 2: error #201: cannot find type Missing\n"), std::string::npos);
  EXPECT_NE(r.err.find("tavlinrun \"Bad.java\", line 1: error #40: expected ';' but found '}'\n"), std::string::npos);
  const std::string last = "9000 more errors were not shown\n";
  ASSERT_GE(r.err.size(), last.size());
  EXPECT_EQ(r.err.substr(r.err.size() - last.size()), last);
  std::size_t longest = 0;
  for (const std::string& line : linesOf(r.err)) longest = std::max(longest, line.size());
  EXPECT_LE(longest, 206u);  // "..." + 200 characters + "..."
}

TEST_F(DiagnosticVolume, NoCountLineWithinTheBound) {
  std::string sum = "a";
  for (int i = 1; i < 1000; ++i) sum += "+a";
  dir_.write("Some.java", "class Some { int f() { return " + sum + "; } }\n");
  const auto r = run({"Some.java"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(diagnosticCount(r.err), 1000u);
  EXPECT_EQ(r.err.find("not shown"), std::string::npos) << r.err.substr(r.err.size() - 300);
}

// The line "class W { int f() { /*<before>*/ return zz; } /*<after>*/ }": the
// unknown name zz is the only error, at the column after before. first is
// the character of the line the window starts at when it is cut.
struct EchoCase {
  const char* name;
  std::string before;
  std::string after;
  bool whole;
  std::size_t first;  // when not whole
  bool cutStart;
  bool cutEnd;
};

std::string repeated(const std::string& piece, std::size_t characters) {
  std::string out;
  while (characterCount(out) + characterCount(piece) <= characters) out += piece;
  return out + ::characters(piece, 0, characters - characterCount(out));
}

TEST_F(DiagnosticVolume, LongLineIsEchoedAsAWindowAroundTheColumn) {
  // 44 characters besides before and after; 250 in all unless whole.
  const EchoCase cases[] = {
      {"near the start", "", repeated("x", 206), false, 0, false, true},
      {"in the middle", repeated("x", 100), repeated("y", 106), false, 32, true, true},
      {"near the end", repeated("x", 200), repeated("y", 6), false, 50, true, false},
      {"tabs before the column", repeated("\tab", 100), repeated("\ty", 106), false, 32, true, true},
      {"multibyte characters", repeated("é中😀", 100), repeated("😀ü", 106), false, 32, true, true},
      {"200 characters, whole", repeated("é\t", 100), repeated("y", 56), true, 0, false, false},
  };
  for (const EchoCase& c : cases) {
    const std::string head = "class W { int f() { /*" + c.before + "*/ return ";
    const std::string line = head + "zz; } /*" + c.after + "*/ }";
    ASSERT_EQ(characterCount(line), c.whole ? 200u : 250u) << c.name;
    dir_.write("W.java", line + "\n");
    const auto r = run({"W.java"});
    EXPECT_EQ(r.status, 0) << c.name;
    const std::string header = "tavlinrun \"W.java\", line 1: error #202-D: cannot find symbol zz\n";
    const std::size_t at = r.err.find(header);
    ASSERT_NE(at, std::string::npos) << c.name << "\n" << r.err;

    const std::size_t column = characterCount(head);  // from 0
    std::string echo = line;
    std::string marker = blanked(head) + "^";
    if (!c.whole) {
      echo = (c.cutStart ? "..." : "") + characters(line, c.first, 200) + (c.cutEnd ? "..." : "");
      marker = (c.cutStart ? "   " : "") + blanked(characters(line, c.first, column - c.first)) + "^";
    }
    EXPECT_EQ(r.err.substr(at + header.size()), echo + "\n" + marker + "\n\n") << c.name;
  }
}

}  // namespace
