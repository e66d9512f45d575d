// Tests of the source scanner's line classification: every kind of line,
// comment markers inside literals and comments, line terminators, the last
// line, very long tokens, reading through yyin and read errors.
#include "metrics/source_scanner.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <span>
#include <string>

#include "common/temp_dir.h"
#include "metrics_test_util.h"

namespace {

using metrics_test::Lines;
using metrics_test::linesOfMetTab;
using metrics_test::scanFile;

// In these tables Total is the sum of Src1, Src2, Comment1 and Empty, as a line falls into exactly
// one of the four. Comment2 stands apart: it counts comments, not lines.
struct LineCase {
  const char* what;
  std::string text;
  Lines expected;  // Total, Src1, Src2, Comment1, Comment2, Empty
};

void expectLines(std::span<const LineCase> cases);

TEST(SourceScannerLines, EachLineGetsOneClass) {
  // Src1 takes lines with code alone, Src2 lines with code and a comment, Comment1 lines with a
  // comment alone. When a comment opens after a(); and ends on the next line, the first line goes
  // to Src2, the second to Comment1, and Comment2 rises by one. A blank line inside a comment is a
  // comment line, not an empty one.
  const LineCase cases[] = {
      {"one code line", "int a;\n", {1, 1, 0, 0, 0, 0}},
      {"an empty line", "\n", {1, 0, 0, 0, 0, 1}},
      {"two empty lines", "\n\n", {2, 0, 0, 0, 0, 2}},
      {"a line of blanks", " \t\f \n", {1, 0, 0, 0, 0, 1}},
      {"code, blank, code", "a();\n\nb();\n", {3, 2, 0, 0, 0, 1}},
      {"code, then a line comment", "a();\n// note\n", {2, 1, 0, 1, 1, 0}},
      {"a line comment, then code", "// note\na();\n", {2, 1, 0, 1, 1, 0}},
      {"two line comments", "// one\n// two\n", {2, 0, 0, 2, 2, 0}},
      {"only a one-line traditional comment", "/* note */\n", {1, 0, 0, 1, 1, 0}},
      {"an indented traditional comment", "   /* note */  \n", {1, 0, 0, 1, 1, 0}},
      {"code ending with a line comment", "a(); // note\n", {1, 0, 1, 0, 1, 0}},
      {"code ending with a traditional comment", "a(); /* note */\n", {1, 0, 1, 0, 1, 0}},
      {"code after a traditional comment", "/* note */ a();\n", {1, 0, 1, 0, 1, 0}},
      {"two-line comment, then code", "/* one\n two */\na();\n", {3, 1, 0, 2, 1, 0}},
      {"blank lines inside a comment", "/*\n\n   \n*/\n", {4, 0, 0, 4, 1, 0}},
      {"code after a comment's end", "/* one\n*/ a();\n", {2, 0, 1, 1, 1, 0}},
      {"code opening a comment", "a(); /* one\n two */\n", {2, 0, 1, 1, 1, 0}},
      {"comments around code on two lines", "/* a */ b(); /* c\n d */ e();\n", {2, 0, 2, 0, 2, 0}},
      {"two comments on one line", "/* a */ /* b */\n", {1, 0, 0, 1, 2, 0}},
      {"an empty comment before code", "/**/a();\n", {1, 0, 1, 0, 1, 0}},
      {"a comment opened by /*/", "/*/ still open */\n", {1, 0, 0, 1, 1, 0}},
      {"a comment end outside a comment is code", "*/\n", {1, 1, 0, 0, 0, 0}},
      {"a division is code", "a = b / c;\n", {1, 1, 0, 0, 0, 0}},
      {"a stray character is code", "#\n", {1, 1, 0, 0, 0, 0}},
      {"an unterminated comment runs to the end", "a();\n/* open\n\n", {3, 1, 0, 2, 1, 0}},
  };
  expectLines(cases);
}

TEST(SourceScannerLines, JavaDecidesWhatIsAComment) {
  // Traditional comments do not nest: the first end marker closes the comment, and what follows is
  // code. Strings and text blocks hide comment markers. An ordinary string ends with its line even
  // without a closing quote, while a text block goes on, and blank lines within it count as code.
  const LineCase cases[] = {
      {"// inside a traditional comment", "/* see http://x.org/a */\nb();\n", {2, 1, 0, 1, 1, 0}},
      {"// inside a comment that goes on", "/** a // b\n c */ d();\n", {2, 0, 1, 1, 1, 0}},
      {"/* inside a traditional comment", "/* a /* b */ c();\n", {1, 0, 1, 0, 1, 0}},
      {"/* inside a line comment", "// a /* b\nc();\n", {2, 1, 0, 1, 1, 0}},
      {"comment markers in a string", "s = \"/* not // a comment\";\nt();\n", {2, 2, 0, 0, 0, 0}},
      {"a string that is exactly /*", "s = \"/*\";\nt();\n", {2, 2, 0, 0, 0, 0}},
      {"an escaped quote in a string", "s = \"\\\" /* \"; // c\n", {1, 0, 1, 0, 1, 0}},
      {"an escaped backslash ends a string", "s = \"\\\\\"; // c\n", {1, 0, 1, 0, 1, 0}},
      {"an unterminated string ends at its line", "s = \"abc\nt(); // c\n", {2, 1, 1, 0, 1, 0}},
      {"comment markers in char literals", "c = '/'; d = '*'; e = '\"'; f = \"//\";\n", {1, 1, 0, 0, 0, 0}},
      {"a quote char literal", "c = '\\''; // c\n", {1, 0, 1, 0, 1, 0}},
      {"a double quote char literal", "c = '\"'; // c\n", {1, 0, 1, 0, 1, 0}},
      {"a text block spans its lines", "s = \"\"\"\n  /* not a comment\n\n  // nor this\n  \"\"\";\n",
       {5, 5, 0, 0, 0, 0}},
      {"an escaped delimiter in a text block", "s = \"\"\"\n a \\\"\"\" /* b\n \"\"\"; // c\n", {3, 2, 1, 0, 1, 0}},
      {"a line continuation in a text block", "s = \"\"\"\n a \\\n b\"\"\";\n", {3, 3, 0, 0, 0, 0}},
      {"quotes inside a text block", "s = \"\"\"\n \"a\" \"\" \n \"\"\"; // c\n", {3, 2, 1, 0, 1, 0}},
      {"an unterminated text block runs to the end", "s = \"\"\"\n/* a\n\n", {3, 3, 0, 0, 0, 0}},
  };
  expectLines(cases);
}

TEST(SourceScannerLines, LineTerminatorsAndTheLastLine) {
  // LF, CR and CR LF each end one line, but LF CR is two ends, so the mixed case has four lines,
  // the last of them empty. A final newline opens no further line, while text after the last
  // newline counts as a line even if it is only blanks. A byte order mark alone leaves its line
  // empty.
  const LineCase cases[] = {
      {"an empty file", "", {0, 0, 0, 0, 0, 0}},
      {"code without a final newline", "a();", {1, 1, 0, 0, 0, 0}},
      {"a comment without a final newline", "a();\n// end", {2, 1, 0, 1, 1, 0}},
      {"blanks without a final newline", "a();\n  ", {2, 1, 0, 0, 0, 1}},
      {"an open comment without a final newline", "/* a\n b", {2, 0, 0, 2, 1, 0}},
      {"CR LF", "a();\r\n\r\n// c\r\nb();\r\n", {4, 2, 0, 1, 1, 1}},
      {"CR", "a();\r\r// c\rb();\r", {4, 2, 0, 1, 1, 1}},
      {"CR and LF mixed", "a();\r\n// c\rb();\n\r", {4, 2, 0, 1, 1, 1}},
      {"CR LF inside a comment", "/* a\r\n\r\n b */\r\n", {3, 0, 0, 3, 1, 0}},
      {"CR inside a comment", "/* a\r\r b */ c();\r", {3, 0, 1, 2, 1, 0}},
      {"CR LF inside a text block", "s = \"\"\"\r\n x\r\n \"\"\";\r\n", {3, 3, 0, 0, 0, 0}},
      {"a line comment ended by CR", "// c\ra();\r", {2, 1, 0, 1, 1, 0}},
      {"a byte order mark", "\xEF\xBB\xBF\nint a;\n", {2, 1, 0, 0, 0, 1}},
  };
  expectLines(cases);
}

// scanFile() clears the counts first, so the cases do not add up, and the trace names the case
// that failed.
void expectLines(std::span<const LineCase> cases) {
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.what);
    scanFile(c.text);
    EXPECT_EQ(linesOfMetTab(), c.expected);
  }
}

TEST(SourceScannerLines, LongTokensDoNotStopTheScan) {
  const std::string mb(1 << 20, 'x');
  // The operand count shows that a long token is taken as one piece. In the text block case s, the
  // block and b make 3; in the first case the comment adds nothing and a alone is counted.
  const struct {
    const char* what;
    std::string text;
    Lines expected;
    int operands;  // occurrences, the long token's included
  } cases[] = {
      {"a 1 MB line comment", "// " + mb + "\nint a;\n", {2, 1, 0, 1, 1, 0}, 1},
      {"a 1 MB traditional comment line", "/*" + mb + "*/ a;\nb;\n", {2, 1, 1, 0, 1, 0}, 2},
      {"a 1 MB string", "s = \"" + mb + "\";\nint b;\n", {2, 2, 0, 0, 0, 0}, 3},
      {"a 1 MB text block line", "s = \"\"\"\n" + mb + "\"\"\"; // c\nint b;\n", {3, 2, 1, 0, 1, 0}, 3},
      {"a 1 MB identifier", mb + " = 1;\n// c\n", {2, 1, 0, 1, 1, 0}, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    scanFile(c.text);
    EXPECT_EQ(linesOfMetTab(), c.expected);
    EXPECT_EQ(metTab[kMetOperands], c.operands);
  }
  scanFile("s = \"" + mb + "\";\n");
  // The operand is stored under the whole text between the quotes, so a lookup with the bare
  // letters finds its one occurrence.
  EXPECT_EQ(operandTable.getItem(RString(mb.c_str())), 1);
}

TEST(SourceScannerLines, AFileEndingInsideACommentOrLiteralDoesNotAffectTheNext) {
  // These texts stop inside a traditional comment, a string, a text block, a character literal and
  // a line comment. If that state or the earlier counts survived into the second scan, the results
  // for its one code line and one empty line would differ.
  const char* unfinished[] = {"a();\n/* open", "s = \"open", "s = \"\"\"\nopen", "c = '", "// open"};
  for (const char* first : unfinished) {
    SCOPED_TRACE(first);
    scanFile(first);
    scanFile("a();\n\n");
    EXPECT_EQ(linesOfMetTab(), (Lines{2, 1, 0, 0, 0, 1}));
    EXPECT_EQ(metTab[kMetOperands], 1);
  }
}

// ---- reading through yyin ---------------------------------------------------

class ScanThroughYyin : public testing::Test {
 protected:
  // yyin is global, so it is closed and set to null here, which also happens after a failed
  // assertion. A later test then cannot read from a closed stream.
  void TearDown() override {
    if (yyin != nullptr) std::fclose(yyin);
    yyin = nullptr;
  }
  testing_fs::TempDir dir_;
};

TEST_F(ScanThroughYyin, ReadsTheWholeFile) {
  // The five lines are code, a comment, an empty line, code with a comment, and code without a
  // final newline. This gives Src1 2, Src2 1, Comment1 1 and Empty 1, with two comments.
  const std::string path = dir_.write("A.java", "class A {\n  // c\n\n  int a; /* d */\n}");
  yyin = std::fopen(path.c_str(), "rb");
  ASSERT_NE(yyin, nullptr);
  initHalsteadTab();
  EXPECT_EQ(yylex(), kScanOk);
  EXPECT_EQ(linesOfMetTab(), (Lines{5, 2, 1, 1, 2, 1}));
  EXPECT_EQ(opTab[7], 1);  // class
}

TEST_F(ScanThroughYyin, StartsAtTheCurrentPosition) {
  const std::string path = dir_.write("A.java", "// skipped\nint a;\n");
  yyin = std::fopen(path.c_str(), "rb");
  ASSERT_NE(yyin, nullptr);
  char line[32];
  // fgets() may already pull the whole file into the stream's buffer. The scanner therefore has to
  // go on reading through the same stream; from the descriptor it could miss the second line.
  ASSERT_NE(std::fgets(line, sizeof line, yyin), nullptr);
  initHalsteadTab();
  EXPECT_EQ(yylex(), kScanOk);
  EXPECT_EQ(linesOfMetTab(), (Lines{1, 1, 0, 0, 0, 0}));
}

TEST_F(ScanThroughYyin, ReadsAStreamOfUnknownSize) {
  // A memory stream has no file descriptor, so its size is not known ahead.
  std::string text;
  // 20000 lines of 12 bytes make 240000 bytes. The operands a and b on each line give the 40000
  // occurrences expected below.
  for (int i = 0; i < 20000; ++i) text += "a = b; // c\n";
  yyin = fmemopen(text.data(), text.size(), "r");
  ASSERT_NE(yyin, nullptr);
  initHalsteadTab();
  EXPECT_EQ(yylex(), kScanOk);
  EXPECT_EQ(linesOfMetTab(), (Lines{20000, 0, 20000, 0, 20000, 0}));
  EXPECT_EQ(metTab[kMetOperands], 40000);
}

TEST_F(ScanThroughYyin, AReadErrorIsReportedAsAStatus) {
  yyin = std::fopen(dir_.path().c_str(), "r");  // a directory opens, but reading it fails
  ASSERT_NE(yyin, nullptr);
  initHalsteadTab();
  metrics_test::StderrCapture capture;
  EXPECT_EQ(yylex(), kScanReadFailed);
  EXPECT_EQ(capture.text(), "input in flex scanner failed\n");
  // Nothing was read, so the counts are still as initHalsteadTab() left them.
  EXPECT_EQ(linesOfMetTab(), (Lines{}));
}

// The test opens no stream and expects yyin to be null. That gives the same status and message as
// a failed read, not a wait on standard input, which is the usual default of a flex scanner.
TEST_F(ScanThroughYyin, NoStreamIsAReadError) {
  initHalsteadTab();
  metrics_test::StderrCapture capture;
  EXPECT_EQ(yylex(), kScanReadFailed);
  EXPECT_EQ(capture.text(), "input in flex scanner failed\n");
}

}  // namespace
