// Tests of the literal value decoders.
#include "frontend/syntax/literals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "frontend/syntax/lexer.h"
#include "frontend/syntax/source.h"
#include "frontend/syntax/test_text.h"

namespace frontend {
namespace {

using R = IntegerRange;

// Decimal spellings are limited by the signed maximum, while hex, octal and binary may use the
// full unsigned width of the type. So 2147483648 is not a plain int, yet 0x80000000 fits, and
// 0x1_0000_0000 is the first hex value too large without an L suffix. Underscores are skipped, and
// a leading zero selects octal even across one: 0_17 is 1*8+7 = 15.
TEST(DecodeInteger, ValuesAndRanges) {
  struct Case {
    std::u16string_view spelling;
    // Holds the unsigned magnitude, not the signed Java value: 0xFFFFFFFF is expected as
    // 4294967295 with no sign extension. It stays exact for TooLarge spellings that still fit in
    // 64 bits.
    std::uint64_t value;
    bool isLong;
    // OnlyNegated marks exactly one decimal magnitude per type, 2^31 for int and 2^63 for long.
    // The minus sign is a separate operator, so the decoder cannot see it and leaves that check to
    // its caller.
    IntegerRange range;
  };
  const Case cases[] = {
      {u"0", 0, false, R::Fits},
      {u"1_000", 1000, false, R::Fits},
      {u"2147483647", 2147483647, false, R::Fits},
      {u"2147483648", 2147483648u, false, R::OnlyNegated},
      {u"2147483649", 2147483649u, false, R::TooLarge},
      {u"2147483648L", 2147483648u, true, R::Fits},
      {u"9223372036854775807L", 9223372036854775807u, true, R::Fits},
      {u"9223372036854775808l", 9223372036854775808u, true, R::OnlyNegated},
      {u"9223372036854775809L", 9223372036854775809u, true, R::TooLarge},
      {u"0xFFFFFFFF", 0xFFFFFFFFu, false, R::Fits},
      {u"0x8000_0000", 0x80000000u, false, R::Fits},
      {u"0x1_0000_0000", 0x100000000u, false, R::TooLarge},
      {u"0xFFFF_FFFF_FFFF_FFFFL", 0xFFFFFFFFFFFFFFFFu, true, R::Fits},
      {u"0XcafeBABE", 0xCAFEBABEu, false, R::Fits},
      {u"017", 15, false, R::Fits},
      {u"0_17", 15, false, R::Fits},
      {u"00", 0, false, R::Fits},
      {u"037777777777", 0xFFFFFFFFu, false, R::Fits},
      {u"040000000000", 0x100000000u, false, R::TooLarge},
      {u"0b1111", 15, false, R::Fits},
      {u"0B1000_0000_0000_0000_0000_0000_0000_0000", 0x80000000u, false, R::Fits},
      {u"0b1_0000_0000_0000_0000_0000_0000_0000_0000", 0x100000000u, false, R::TooLarge},
  };
  for (const Case& c : cases) {
    const IntegerValue v = decodeInteger(c.spelling);
    EXPECT_EQ(v.range, c.range) << ascii(c.spelling);
    EXPECT_EQ(v.value, c.value) << ascii(c.spelling);
    EXPECT_EQ(v.isLong, c.isLong) << ascii(c.spelling);
  }
}

// Only the range is compared here, because these spellings have no value that 64 bits could hold,
// or no valid value at all. 18446744073709551616 is 2^64, which would wrap to 0 and look like a
// fitting literal if overflow went undetected. A prefix or suffix without digits is malformed.
TEST(DecodeInteger, BeyondSixtyFourBitsOrMalformed) {
  const struct {
    std::u16string_view spelling;
    IntegerRange range;
  } cases[] = {
      {u"18446744073709551616L", R::TooLarge},
      {u"99999999999999999999999", R::TooLarge},
      {u"0x1_0000_0000_0000_0000L", R::TooLarge},
      {u"08", R::Malformed},
      {u"0x", R::Malformed},
      {u"0b2", R::Malformed},
      {u"", R::Malformed},
      {u"L", R::Malformed},
  };
  for (const auto& c : cases) EXPECT_EQ(decodeInteger(c.spelling).range, c.range) << ascii(c.spelling);
}

// The suffix decides which limits apply: 1e39 is within double but 1e39f is TooLarge. Overflow
// yields HUGE_VAL and underflow yields 0.0. TooSmall means a nonzero literal rounded to zero, so
// 0e400 still fits, while 2e-324 does not, being under half the smallest denormal (about
// 4.9e-324).
TEST(DecodeFloating, ValuesAndRanges) {
  using F = FloatRange;
  const struct {
    std::u16string_view spelling;
    // Float literals are widened to double after rounding to float. Hex forms scale by a power of
    // two: 0x1.8p3 is 1.5 * 8 = 12.
    double value;
    bool isFloat;
    FloatRange range;
  } cases[] = {
      {u"1.5", 1.5, false, F::Fits},
      {u"1.5f", 1.5, true, F::Fits},
      {u"1_000.25", 1000.25, false, F::Fits},
      {u"1.", 1.0, false, F::Fits},
      {u".5", 0.5, false, F::Fits},
      {u"1e1_0", 1e10, false, F::Fits},
      {u"2D", 2.0, false, F::Fits},
      {u"0.0", 0.0, false, F::Fits},
      {u"0e400", 0.0, false, F::Fits},
      {u"0.1f", static_cast<double>(0.1f), true, F::Fits},  // rounded to float, not double
      {u"0x1.8p3", 12.0, false, F::Fits},
      {u"0X1P-2F", 0.25, true, F::Fits},
      {u"0x.8p1", 1.0, false, F::Fits},
      {u"0x1p-1074", std::numeric_limits<double>::denorm_min(), false, F::Fits},
      {u"4.9e-324", std::numeric_limits<double>::denorm_min(), false, F::Fits},
      {u"1.7976931348623157e308", std::numeric_limits<double>::max(), false, F::Fits},
      {u"3.4028235e38f", static_cast<double>(std::numeric_limits<float>::max()), true, F::Fits},
      {u"1.4e-45f", static_cast<double>(std::numeric_limits<float>::denorm_min()), true, F::Fits},
      {u"1e400", HUGE_VAL, false, F::TooLarge},
      {u"1.8e308", HUGE_VAL, false, F::TooLarge},
      {u"1e39f", HUGE_VAL, true, F::TooLarge},
      {u"0x1p128f", HUGE_VAL, true, F::TooLarge},
      {u"1e-400", 0.0, false, F::TooSmall},
      {u"2e-324", 0.0, false, F::TooSmall},
      {u"1e-50f", 0.0, true, F::TooSmall},
      {u"0.000001e-320", 0.0, false, F::TooSmall},
  };
  for (const auto& c : cases) {
    const FloatValue v = decodeFloating(c.spelling);
    EXPECT_EQ(v.range, c.range) << ascii(c.spelling);
    // The comparison is exact, with no tolerance, so a result one rounding step away fails.
    // Infinity equals itself, which lets the HUGE_VAL rows use the same check.
    EXPECT_EQ(v.value, c.value) << ascii(c.spelling);
    EXPECT_EQ(v.isFloat, c.isFloat) << ascii(c.spelling);
  }
  // A hex literal needs a p exponent, so 0x1.8 is malformed although its digits are valid; an
  // exponent marker also needs at least one digit after it.
  for (const std::u16string_view bad : {u"0x1.8", u"1e", u"", u"0x", u"1e+"}) {
    EXPECT_EQ(decodeFloating(bad).range, F::Malformed) << ascii(bad);
  }
}

// Spellings include their quotes, and the content must come to exactly one UTF-16 unit. Octal
// escapes stop at \377: in '\400' the escape takes only \40, leaving a second character. U+1F600
// fails because it needs a surrogate pair.
TEST(DecodeChar, SingleCharactersAndEscapes) {
  const struct {
    std::u16string_view spelling;
    char16_t value;
  } cases[] = {
      {u"'a'", u'a'},     {u"'\\n'", u'\n'},   {u"'\\''", u'\''},  {u"'\\\\'", u'\\'},
      {u"'\"'", u'"'},    {u"'\\0'", u'\0'},   {u"'\\7'", 7},      {u"'\\77'", 077},
      {u"'\\377'", 0xFF}, {u"'\\s'", u' '},    {u"'\\b'", u'\b'},  {u"'\u00E9'", 0xE9},
  };
  for (const auto& c : cases) {
    const std::optional<char16_t> value = decodeChar(c.spelling);
    // Must be an ASSERT, since the next line dereferences the optional. In '\'' style input the
    // escape consumes a quote, so a separate closing quote is still required.
    ASSERT_TRUE(value.has_value()) << ascii(c.spelling);
    EXPECT_EQ(*value, c.value) << ascii(c.spelling);
  }
  for (const std::u16string_view bad :
       {u"''", u"'ab'", u"'\\q'", u"'\\400'", u"'\U0001F600'", u"'a", u"'", u"'\\'", u"a", u"'''"}) {
    EXPECT_FALSE(decodeChar(bad).has_value()) << ascii(bad);
  }
}

// Decoding strings gives text even for bad input: unknown escapes stay as written and a missing
// closing quote is tolerated. An octal escape takes three digits only if the first is 0 to 3, so
// \1234 is \123 (83, 'S') followed by '4'.
TEST(DecodeString, EscapeSequences) {
  const struct {
    std::u16string_view spelling;
    // A value containing NUL needs an explicit length, because a view built from a bare pointer
    // ends at the first NUL.
    std::u16string_view value;
  } cases[] = {
      {u"\"\"", u""},
      {u"\"abc\"", u"abc"},
      {u"\"a\\tb\"", u"a\tb"},
      {u"\"\\b\\s\\t\\n\\f\\r\\\"\\'\\\\\"", u"\b \t\n\f\r\"'\\"},
      {u"\"\\101\\7\\0\"", std::u16string_view(u"A\7\0", 3)},
      {u"\"\\400\"", u" 0"},  // \40 then the digit 0
      {u"\"\\1234\"", u"S4"},
      {u"\"\\8\"", u"\\8"},   // not an escape: kept as written
      {u"\"a\\qb\"", u"a\\qb"},
      {u"\"abc", u"abc"},     // unterminated
      {u"\"ab\\\"", u"ab\""},  // unterminated, ending in an escaped quote
      {u"\"\\\\\"", u"\\"},
  };
  for (const auto& c : cases) EXPECT_EQ(ascii(decodeString(c.spelling)), ascii(c.value)) << ascii(c.spelling);
}

// Order matters: line endings become LF, then indentation and trailing blanks are stripped, and
// escapes are decoded last. That is why \s and \040 survive at a line end and \n starts no new
// line for stripping. The closing delimiter's line counts toward the common indentation even when
// otherwise blank: content at 4 and delimiter at 2 removes 2, leaving "  abc".
TEST(DecodeTextBlock, StripsIncidentalWhiteSpaceThenEscapes) {
  const struct {
    // Labels failures in place of the spelling, since many rows differ only in white space.
    const char* name;
    std::u16string_view spelling;
    std::u16string_view value;
  } cases[] = {
      {"closing on its own line", u"\"\"\"\n    abc\n    \"\"\"", u"abc\n"},
      {"closing after content", u"\"\"\"\n    abc\n      def\"\"\"", u"abc\n  def"},
      {"closing less indented", u"\"\"\"\n    abc\n  \"\"\"", u"  abc\n"},
      {"closing more indented", u"\"\"\"\n  abc\n      \"\"\"", u"abc\n"},
      {"closing at column one", u"\"\"\"\n  abc\n\"\"\"", u"  abc\n"},
      {"trailing spaces stripped", u"\"\"\"\n  abc   \n  \"\"\"", u"abc\n"},
      {"\\s keeps a trailing space", u"\"\"\"\n  abc\\s\n  \"\"\"", u"abc \n"},
      {"octal space kept too", u"\"\"\"\n  abc\\040\n  \"\"\"", u"abc \n"},
      {"line continuation", u"\"\"\"\n  one \\\n  two\n  \"\"\"", u"one two\n"},
      {"continuation before CRLF", u"\"\"\"\r\n  one\\\r\n  two\"\"\"", u"onetwo"},
      {"blank lines become empty", u"\"\"\"\n  a\n     \n  b\n  \"\"\"", u"a\n\nb\n"},
      {"blank lines do not count", u"\"\"\"\n    a\n \n    b\"\"\"", u"a\n\nb"},
      {"CR and CRLF become LF", u"\"\"\"\r\n  a\r\n  b\r  \"\"\"", u"a\nb\n"},
      {"escaped quotes", u"\"\"\"\n  say \\\"\"\"hi\\\"\"\"\n  \"\"\"", u"say \"\"\"hi\"\"\"\n"},
      {"quotes inside", u"\"\"\"\n  \"a\" \"\"b\"\"\n  \"\"\"", u"\"a\" \"\"b\"\"\n"},
      {"\\n escape is not a line", u"\"\"\"\n    a\\n  b\"\"\"", u"a\n  b"},
      {"escape at line start is not white space", u"\"\"\"\n  \\tx\n  \"\"\"", u"\tx\n"},
      {"tabs as indentation", u"\"\"\"\n\tabc\n\t\"\"\"", u"abc\n"},
      {"empty", u"\"\"\"\n\"\"\"", u""},
      {"white space after opening", u"\"\"\" \t \n  x\"\"\"", u"x"},
      {"relative indentation kept", u"\"\"\"\n  <a>\n    <b/>\n  </a>\n  \"\"\"", u"<a>\n  <b/>\n</a>\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(ascii(decodeTextBlock(c.spelling)), ascii(c.value)) << c.name;
}

// Runs the decoder on a spelling cut from real lexer output. Indents of 8, 10 and 8 remove 8,
// leaving two spaces before World!, and the backslash before the CRLF joins the empty last line,
// so no final newline remains.
TEST(DecodeTextBlock, LexedFromASourceFile) {
  const SourceFile file = SourceFile::fromBytes(
      "T.java", "String s = \"\"\"\r\n        Hello,\\t\r\n          World!\\\r\n        \"\"\";\r\n");
  LexDiagnosticList sink;
  const std::vector<Token> tokens = lexAll(file, sink);
  // Guards the indexing below; the text block is at index 3, after String, s and =.
  ASSERT_EQ(tokens.size(), 6u);
  ASSERT_EQ(tokens[3].kind, TokenKind::TextBlock);
  EXPECT_TRUE(sink.items().empty());
  EXPECT_EQ(ascii(decodeTextBlock(tokens[3].spelling(file.text()))), ascii(u"Hello,\t\n  World!"));
}

// Follows Java's rule, which differs from Unicode's White_Space property: the controls U+001C to
// U+001F count, but the no-break spaces U+00A0, U+2007 and U+202F do not. U+001B sits just below
// the accepted control range.
TEST(JavaWhitespace, MatchesCharacterIsWhitespace) {
  for (const char16_t c : {u' ', u'\t', u'\n', u'\v', u'\f', u'\r', u'\x1C', u'\x1F', u'\u2000', u'\u3000'}) {
    // The cast makes a failure print the code unit as a decimal number, such as 8192 for U+2000.
    EXPECT_TRUE(isJavaWhitespace(c)) << static_cast<unsigned>(c);
  }
  for (const char16_t c : {u'a', u'\0', u'\x1B', u'\u00A0', u'\u2007', u'\u202F', u'\uFEFF'}) {
    EXPECT_FALSE(isJavaWhitespace(c)) << static_cast<unsigned>(c);
  }
}

}  // namespace
}  // namespace frontend
