// Tests of SourceFile (decoding, Unicode escapes, line table, positions) and
// LineSequence.
#include "frontend/syntax/source.h"

#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "common/temp_dir.h"

namespace frontend {
namespace {

// One row of the decoding table. The name becomes the suffix of the generated test's name, so it
// must be unique among the rows and made of letters and digits.
struct DecodeCase {
  const char* name;
  // A std::string rather than a C string, because a source may hold NUL bytes. The NulKept row
  // passes the length 3 explicitly, since a plain literal would end at the NUL.
  std::string bytes;
  std::u16string text;
  bool invalidUtf8;
};

class DecodeTest : public ::testing::TestWithParam<DecodeCase> {};

// Invalid input is no failure: the text is still produced and the flag is set. One bad sequence
// changes how the whole input is decoded, one unit per byte, so C3 A9 20 E9 gives U+00C3 U+00A9
// U+0020 U+00E9, although C3 A9 alone would be U+00E9.
TEST_P(DecodeTest, DecodesBytes) {
  const DecodeCase& c = GetParam();
  const SourceFile file = SourceFile::fromBytes("T.java", c.bytes);
  EXPECT_EQ(file.text(), c.text);
  EXPECT_EQ(file.invalidUtf8(), c.invalidUtf8);
}

// The invalid rows include sequences with well-formed lead and continuation bytes but a forbidden
// value: C0 AF would be an overlong '/', ED A0 80 the surrogate U+D800 and F4 90 80 80 the value
// 0x110000, one past the last code point. A leading byte order mark is dropped even when the rest
// is invalid, so EF BB BF FF leaves just U+00FF.
INSTANTIATE_TEST_SUITE_P(
    Source, DecodeTest,
    ::testing::Values(
        DecodeCase{"Ascii", "class A {}", u"class A {}", false},
        DecodeCase{"Empty", "", u"", false},
        DecodeCase{"BomStripped", "\xEF\xBB\xBF" "class", u"class", false},
        DecodeCase{"BomOnlyAtStart", "a\xEF\xBB\xBF", u"a\uFEFF", false},
        DecodeCase{"TwoByte", "h\xC3\xA9!", u"h\u00E9!", false},
        DecodeCase{"ThreeByte", "\xE2\x82\xAC", u"\u20AC", false},
        DecodeCase{"FourByteToSurrogatePair", "\xF0\x9F\x98\x80", u"\U0001F600", false},
        DecodeCase{"MultibyteAfterLongAsciiRun", "abcdefghijk\xC3\xA9lmnopqrstuvwxyz",
                   u"abcdefghijk\u00E9lmnopqrstuvwxyz", false},
        DecodeCase{"NulKept", std::string("a\0b", 3), std::u16string(u"a\0b", 3), false},
        DecodeCase{"Latin1Byte", "caf\xE9", u"caf\u00E9", true},
        DecodeCase{"Latin1KeepsValidSequencesAsBytes", "\xC3\xA9 \xE9", u"\u00C3\u00A9 \u00E9", true},
        DecodeCase{"OverlongSlash", "\xC0\xAF", u"\u00C0\u00AF", true},
        DecodeCase{"OverlongThreeByte", "\xE0\x80\xAF", u"\u00E0\u0080\u00AF", true},
        DecodeCase{"EncodedSurrogate", "\xED\xA0\x80", u"\u00ED\u00A0\u0080", true},
        DecodeCase{"AboveMaxCodePoint", "\xF4\x90\x80\x80", u"\u00F4\u0090\u0080\u0080", true},
        DecodeCase{"TruncatedAtEnd", "ab\xE2\x82", u"ab\u00E2\u0082", true},
        DecodeCase{"LoneContinuation", "\x80z", u"\u0080z", true},
        DecodeCase{"BomThenInvalid", "\xEF\xBB\xBF\xFF", u"\u00FF", true}),
    [](const auto& info) { return std::string(info.param.name); });

struct EscapeCase {
  const char* name;
  std::u16string original;
  std::u16string translated;
  // Offsets of the backslashes of malformed escapes, counted in the translated text. In
  // GoodThenMalformed the backslash stands at 7 as written but at 2 here, because the escape
  // before it shrank from six units to one.
  std::vector<std::uint32_t> malformed;
};

class UnicodeEscapeTest : public ::testing::TestWithParam<EscapeCase> {};

// A malformed escape stays in the text unchanged and is only recorded. The original must survive
// translation unit for unit, since columns and quoted lines are taken from it.
TEST_P(UnicodeEscapeTest, Translates) {
  const EscapeCase& c = GetParam();
  const SourceFile file = SourceFile::fromUtf16("T.java", c.original);
  EXPECT_EQ(file.text(), c.translated);
  EXPECT_EQ(file.malformedEscapes(), c.malformed);
  EXPECT_EQ(file.originalText(), c.original);
}

INSTANTIATE_TEST_SUITE_P(
    Source, UnicodeEscapeTest,
    ::testing::Values(
        EscapeCase{"Simple", u"x\\u0041y", u"xAy", {}},
        EscapeCase{"SeveralUs", u"\\uuu0041", u"A", {}},
        EscapeCase{"HexCase", u"\\u00e9\\u00E9", u"\u00E9\u00E9", {}},
        EscapeCase{"EscapedBackslashIsNoEscape", u"\\\\u0041", u"\\\\u0041", {}},
        EscapeCase{"OddBackslashRun", u"\\\\\\u0041", u"\\\\A", {}},
        EscapeCase{"ProducedBackslashStartsNothing", u"\\u005cu005a", u"\\u005a", {}},
        EscapeCase{"BackslashAfterEscapeIsEligible", u"\\u005c\\u005a", u"\\Z", {}},
        EscapeCase{"SurrogatePair", u"\\uD83D\\uDE00", u"\U0001F600", {}},
        EscapeCase{"LineFeed", u"a\\u000ab", u"a\nb", {}},
        EscapeCase{"CapitalUIsNoEscape", u"\\U0041", u"\\U0041", {}},
        EscapeCase{"TooFewDigits", u"a\\u004g", u"a\\u004g", {1}},
        EscapeCase{"AtEnd", u"ab\\u", u"ab\\u", {2}},
        EscapeCase{"MalformedThenGood", u"\\uzzzz \\u0041", u"\\uzzzz A", {0}},
        EscapeCase{"GoodThenMalformed", u"\\u0041 \\uu12", u"A \\uu12", {2}}),
    [](const auto& info) { return std::string(info.param.name); });

struct LineCase {
  const char* name;
  std::string bytes;
  // Offsets in the translated text, the first being 0 even for an empty source. A terminator at
  // the end opens one more, empty line, so "a\n" has starts 0 and 2.
  std::vector<std::uint32_t> lineStarts;
};

class LineTableTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineTableTest, FindsLineStarts) {
  const SourceFile file = SourceFile::fromBytes("T.java", GetParam().bytes);
  EXPECT_EQ(file.lineStarts(), GetParam().lineStarts);
  EXPECT_EQ(file.lineCount(), GetParam().lineStarts.size());
}

// CR LF counts as one terminator, while LF CR counts as two. In "\r\r\n" the first CR ends a line
// alone and the second joins the LF, giving starts 0, 1 and 3.
INSTANTIATE_TEST_SUITE_P(
    Source, LineTableTest,
    ::testing::Values(LineCase{"Empty", "", {0}}, LineCase{"NoTerminator", "abc", {0}},
                      LineCase{"Lf", "a\nb", {0, 2}}, LineCase{"TrailingLf", "a\n", {0, 2}},
                      LineCase{"Mixed", "a\r\nb\rc\nd", {0, 3, 5, 7}}, LineCase{"CrThenCrLf", "\r\r\n", {0, 1, 3}},
                      LineCase{"LfCr", "\n\r", {0, 1, 2}},
                      // A translated \u000a is a line terminator for the lexer,
                      // but the line as written goes on.
                      LineCase{"EscapedLfIsNoLine", "a\\u000ab\nc", {0, 4}},
                      LineCase{"AfterEscape", "\\u0041\nb", {0, 2}},
                      // CR LF split over two eight-byte blocks of the decoder.
                      LineCase{"CrLfAcrossBlocks", "1234567\r\n89", {0, 9}},
                      LineCase{"CrEndingBlock", "1234567\rabcdefg\n", {0, 8, 16}}),
    [](const auto& info) { return std::string(info.param.name); });

// The offset counts UTF-16 units of the translated text from 0; line and column count from 1.
struct PositionCase {
  std::uint32_t offset;
  std::uint32_t line;
  std::uint32_t column;
};

TEST(SourcePositions, LinesAndColumnsAcrossTerminators) {
  const SourceFile file = SourceFile::fromBytes("T.java", "ab\ncd\r\nef\rg");
  const PositionCase cases[] = {
      {0, 1, 1}, {1, 1, 2}, {2, 1, 3},  // 'a', 'b', the LF
      {3, 2, 1}, {5, 2, 3}, {6, 2, 4},  // 'c', the CR and LF of CRLF
      {7, 3, 1}, {9, 3, 3},             // 'e', the CR
      {10, 4, 1}, {11, 4, 2},           // 'g', the end of the text
      {500, 4, 2},                      // past the end: the last line
  };
  for (const PositionCase& c : cases) {
    EXPECT_EQ(file.lineOf(c.offset), c.line) << "offset " << c.offset;
    // Only lineOf is asked about an offset past the end. The column is taken at 11 at most, the
    // length of the text, so the row for 500 expects the column of the end.
    EXPECT_EQ(file.columnOf(std::min<std::uint32_t>(c.offset, 11)), c.column) << "offset " << c.offset;
    // A hint, right or wrong, changes nothing.
    for (std::uint32_t hint = 0; hint <= 6; ++hint) {
      // The hints include 0, which is below the first line, and 5 and 6, which are beyond the last
      // of the four lines.
      EXPECT_EQ(file.lineOf(c.offset, hint), c.line) << "offset " << c.offset << ", hint " << hint;
    }
  }
}

// Offsets count units but columns count characters: x is at offset 4, after two units of the first
// line and the two of the pair, yet it is the second character of its line.
TEST(SourcePositions, ACharacterOfTwoCodeUnitsIsOneColumnWithoutEscapes) {
  const SourceFile file = SourceFile::fromBytes("T.java", "a\n\xF0\x9F\x98\x80x\xF0\x9F\x98\x80y");
  ASSERT_EQ(file.text(), u"a\n\U0001F600x\U0001F600y");
  EXPECT_EQ(file.columnOf(4), 2u);  // x
  EXPECT_EQ(file.columnOf(7), 4u);  // y
}

TEST(SourcePositions, ColumnsCountOriginalCharacters) {
  // Translated: "x = A + b;\n\U0001F600y = \\u;" (the last escape is malformed).
  const SourceFile file = SourceFile::fromUtf16("T.java", u"x = \\u0041 + b;\n\U0001F600y = \\uuu0042\\u;");
  ASSERT_EQ(file.text(), u"x = A + b;\n\U0001F600y = B\\u;");
  const PositionCase cases[] = {
      {4, 1, 5},    // the A, written as an escape from column 5
      {6, 1, 12},   // the '+' after the six characters of the escape
      {9, 1, 15},   // ';'
      {13, 2, 2},   // 'y' after a surrogate pair, one character
      {17, 2, 6},   // B from \uuu0042
      {18, 2, 14},  // the malformed escape's backslash
  };
  for (const PositionCase& c : cases) {
    EXPECT_EQ(file.lineOf(c.offset), c.line) << "offset " << c.offset;
    EXPECT_EQ(file.columnOf(c.offset), c.column) << "offset " << c.offset;
  }
  // The escape took six units for the one unit A, so each later offset on this line lies five
  // further on in the original: 6 becomes 11.
  EXPECT_EQ(file.originalOffset(6), 11u);
  EXPECT_EQ(file.originalLine(1), u"x = \\u0041 + b;");
  EXPECT_EQ(file.originalLine(2), u"\U0001F600y = \\uuu0042\\u;");
}

// Columns of every offset of lines mixing surrogate pairs, lone surrogates
// and escapes, against the characters of the original line counted one by one.
TEST(SourcePositions, EveryColumnOfLinesWithPairsAndEscapes) {
  const std::u16string pieces[] = {u"a", u"\U0001F600", u"\\u0041", u"\xD800", u"\xDC00", u"\t", u"\\uD83D\\uDE00"};
  // Each piece is added five times in a row, as i / 5 moves on. Where the run of lone D800 units
  // meets the run of DC00 units, the two that touch form a pair and count as one character.
  std::u16string text;
  for (int i = 0; i < 400; ++i) {
    text += pieces[(i * 7 + i / 5) % std::size(pieces)];
    if (i % 97 == 96) text += u"\n";
  }
  const SourceFile file = SourceFile::fromUtf16("T.java", text);
  for (std::uint32_t offset = 0; offset < file.text().size(); ++offset) {
    const std::uint32_t line = file.lineOf(offset);
    const std::u16string_view original = file.originalText();
    // Lines count from 1 but lineStarts from 0, hence the minus one. The start is then mapped to
    // the original text, where the characters are counted.
    const std::uint32_t start = file.originalOffset(file.lineStarts()[line - 1]);
    std::uint32_t characters = 0;
    for (std::uint32_t i = start; i < file.originalOffset(offset); ++i) {
      // A low surrogate directly after a high one adds nothing, as the high one was already
      // counted. An offset on the second unit of a pair therefore has the column of the character
      // after the pair. The test i > start comes first and keeps original[i - 1] within the line.
      const bool second = i > start && original[i] >= 0xDC00 && original[i] <= 0xDFFF && original[i - 1] >= 0xD800 &&
                          original[i - 1] <= 0xDBFF;
      characters += second ? 0 : 1;
    }
    ASSERT_EQ(file.columnOf(offset), 1 + characters) << "offset " << offset;
  }
}

TEST(SourcePositions, OriginalLinesWithoutTerminators) {
  const SourceFile file = SourceFile::fromBytes("T.java", "one\r\ntwo\n\rthree");
  const std::u16string_view expected[] = {u"", u"one", u"two", u"", u"three", u""};
  for (std::uint32_t line = 0; line <= 5; ++line) {
    EXPECT_EQ(file.originalLine(line), expected[line]) << "line " << line;
  }
}

// ASCII bytes are decoded in blocks, other text one unit at a time; both
// must find the same lines and escapes wherever they fall.
TEST(SourceDecoding, BytesAndUtf16AgreeOnLinesAndEscapes) {
  const std::string alphabet = "ab\r\n\\u0041 ";
  // The fixed seed, with plain remainders instead of a library distribution, gives the same inputs
  // on every run and platform.
  std::mt19937 random(7);
  for (int round = 0; round < 2000; ++round) {
    std::string bytes;
    const std::size_t length = random() % 40;
    for (std::size_t i = 0; i < length; ++i) bytes.push_back(alphabet[random() % alphabet.size()]);
    const SourceFile fromBytes = SourceFile::fromBytes("T.java", bytes);
    // Copying byte by byte into UTF-16 units is right only because the alphabet is ASCII.
    const SourceFile fromUnits = SourceFile::fromUtf16("T.java", std::u16string(bytes.begin(), bytes.end()));
    ASSERT_EQ(fromBytes.text(), fromUnits.text()) << bytes;
    ASSERT_EQ(fromBytes.lineStarts(), fromUnits.lineStarts()) << bytes;
    ASSERT_EQ(fromBytes.malformedEscapes(), fromUnits.malformedEscapes()) << bytes;
  }
  // The backslash is the eighth byte, the last of its block, and the rest of the escape falls into
  // the next one.
  EXPECT_EQ(SourceFile::fromBytes("T.java", "abcdefg\\u0041").text(), u"abcdefgA");
}

TEST(SourceFromUtf16, DropsLeadingByteOrderMark) {
  EXPECT_EQ(SourceFile::fromUtf16("T.java", u"\uFEFFclass").text(), u"class");
}

TEST(SourceText, IsNulTerminatedInMemory) {
  for (const char* bytes : {"", "abc", "a\\u0041"}) {
    const SourceFile file = SourceFile::fromBytes("T.java", bytes);
    EXPECT_EQ(file.text().data()[file.text().size()], u'\0') << bytes;
  }
}

TEST(SourceRead, ReadsFileFromDisk) {
  testing_fs::TempDir dir;
  const std::string path = dir.write("A.java", "\xEF\xBB\xBF" "class A {\n}\n");
  SourceFile file;
  ASSERT_EQ(SourceFile::read(path, file), ReadStatus::Ok);
  EXPECT_EQ(file.path(), path);
  EXPECT_EQ(file.text(), u"class A {\n}\n");
  EXPECT_EQ(file.lineCount(), 3u);
  EXPECT_FALSE(file.invalidUtf8());
}

TEST(SourceRead, ReportsFailuresAndLeavesFileEmpty) {
  testing_fs::TempDir dir;
  const std::string existing = dir.write("B.java", "class B {}");
  struct Case {
    std::string path;
    ReadStatus status;
  };
  const Case cases[] = {
      {dir / "Missing.java", ReadStatus::CannotOpen},
      {dir.path(), ReadStatus::IsDirectory},
  };
  for (const Case& c : cases) {
    SourceFile file;
    // The file is filled by a good read first, so the checks below show that a failed read clears
    // old contents.
    ASSERT_EQ(SourceFile::read(existing, file), ReadStatus::Ok);
    EXPECT_EQ(SourceFile::read(c.path, file), c.status) << c.path;
    EXPECT_TRUE(file.text().empty()) << c.path;
    EXPECT_NE(readStatusText(c.status), readStatusText(ReadStatus::Ok));
  }
}

// A range excludes firstSequence and includes lastSequence. The first file's three lines get 1 to
// 3 and the second file's two get 4 and 5, so b.firstSequence, 3, is the number of the last line
// before it. Adding no lines yields a range with equal ends and uses up no number.
TEST(LineSequence, NumbersLinesAcrossFiles) {
  LineSequence sequence;
  EXPECT_EQ(sequence.last(), 0u);
  const SourceFile first = SourceFile::fromBytes("A.java", "a\nb\nc");
  const SourceFile second = SourceFile::fromBytes("B.java", "x\r\ny");
  const LineRange a = sequence.add(first.lineCount());
  const LineRange empty = sequence.add(0);
  const LineRange b = sequence.add(second.lineCount());
  EXPECT_EQ(a.firstSequence, 0u);
  EXPECT_EQ(a.lastSequence, 3u);
  EXPECT_EQ(empty.firstSequence, 3u);
  EXPECT_EQ(empty.lastSequence, 3u);
  EXPECT_EQ(b.firstSequence, 3u);
  EXPECT_EQ(b.lastSequence, 5u);
  EXPECT_EQ(sequence.last(), 5u);
  // A position is firstSequence + line; subtracting gives the line back.
  const std::uint32_t yPosition = b.firstSequence + second.lineOf(3);
  EXPECT_EQ(yPosition, 5u);
  EXPECT_EQ(yPosition - b.firstSequence, 2u);
}

// In 32 bits the sum 0xFFFFFFF0 + 100 would wrap to 0x54, below the start of the range. Held at
// the maximum, the range keeps its order but has only 15 numbers for the 100 lines.
TEST(LineSequence, SaturatesInsteadOfWrapping) {
  LineSequence sequence;
  sequence.add(0xFFFFFFF0u);
  const LineRange range = sequence.add(100);
  EXPECT_EQ(range.firstSequence, 0xFFFFFFF0u);
  EXPECT_EQ(range.lastSequence, 0xFFFFFFFFu);
}

}  // namespace
}  // namespace frontend
