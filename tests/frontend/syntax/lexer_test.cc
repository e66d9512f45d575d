// Tests of the lexer and of the token helpers: every token kind, literals
// valid and invalid, comments, Unicode escapes as the lexer sees them, error
// recovery, a realistic Java 21 file, and a fuzz loop over random input.
#include "frontend/syntax/lexer.h"

#include <gtest/gtest.h>

#include <cctype>
#include <random>
#include <string>
#include <vector>

#include "frontend/syntax/literals.h"
#include "frontend/syntax/source.h"
#include "frontend/syntax/test_text.h"
#include "frontend/syntax/token.h"

namespace frontend {
namespace {

using K = TokenKind;
using D = LexDiagnosticKind;

// The tokens hold offsets and lengths, not text, so the file they were lexed from has to travel
// with them. Offsets count UTF-16 units of file.text(), which is the text after Unicode escapes
// were translated, not the bytes the test wrote.
struct Lexed {
  SourceFile file;
  std::vector<Token> tokens;  // without the final EndOfFile
  std::vector<LexDiagnostic> diagnostics;

  // The index is not checked, so the number of tokens must be known first. The view points into
  // this object's own text and must not outlive it: a spelling taken from a temporary Lexed
  // dangles.
  std::u16string_view spelling(std::size_t i) const { return tokens[i].spelling(file.text()); }
  std::vector<TokenKind> kinds() const {
    std::vector<TokenKind> result;
    for (const Token& t : tokens) result.push_back(t.kind);
    return result;
  }
};

// Lexes a whole file and checks what must hold for any input: the last token is EndOfFile and sits
// at the end of the text. The checks are EXPECT rather than ASSERT because a function that returns
// a value cannot use the fatal form.
Lexed lexFile(SourceFile file) {
  // The file is moved into the result before lexing, and lexed.file is read from here on; the
  // parameter is left moved-from, so lexing it instead would read a text that may be gone.
  Lexed lexed{std::move(file), {}, {}};
  LexDiagnosticList sink;
  lexed.tokens = lexAll(lexed.file, sink);
  EXPECT_EQ(lexed.tokens.back().kind, K::EndOfFile);
  EXPECT_EQ(lexed.tokens.back().offset, lexed.file.text().size());
  // Dropping EndOfFile lets the tests count and compare real tokens alone: an input that is just a
  // comment gives an empty list. back() and pop_back() need at least one token, so lexAll has to
  // deliver EndOfFile even for empty text.
  lexed.tokens.pop_back();
  lexed.diagnostics = sink.items();
  return lexed;
}

Lexed lex(std::string_view source) { return lexFile(SourceFile::fromBytes("T.java", source)); }

// Token lists are compared as these strings, so a failed comparison prints names such as
// "Identifier Dot " instead of bare numbers. Order and count both take part in the comparison.
std::string kindNames(const std::vector<TokenKind>& kinds) {
  std::string out;
  for (const TokenKind kind : kinds) out += std::string(tokenKindName(kind)) + " ";
  return out;
}

// Gives text such as "IllegalUnderscore@1 ", so kind, offset and order are compared at once. No
// diagnostics give an empty string.
std::string describe(const std::vector<LexDiagnostic>& diagnostics) {
  std::string out;
  for (const LexDiagnostic& d : diagnostics) {
    out += std::string(lexDiagnosticName(d.kind)) + "@" + std::to_string(d.offset) + " ";
  }
  return out;
}

// ---------------------------------------------------------------------------
// Every keyword, separator and operator, from the kind table itself.

struct Spelled {
  TokenKind kind;
  std::string_view spelling;
};

// TOKEN expands to nothing, which leaves out the kinds with no fixed spelling, such as identifiers
// and literals. A keyword or operator added to the .def file is picked up by the tests over this
// table without a change here.
constexpr Spelled kSpelledKinds[] = {
#define TOKEN(name, text)
#define KEYWORD(name, spelling) {K::name, spelling},
#define PUNCT(name, spelling) {K::name, spelling},
#include "frontend/syntax/token_kinds.def"
};

// The table is checked in both directions: the spelling must lex to the kind, and tokenKindText
// must give the spelling back for the kind.
TEST(LexerKinds, EveryKeywordAndOperatorLexesAlone) {
  for (const Spelled& s : kSpelledKinds) {
    const Lexed lexed = lex(s.spelling);
    ASSERT_EQ(lexed.tokens.size(), 1u) << s.spelling;
    EXPECT_EQ(lexed.tokens[0].kind, s.kind) << s.spelling;
    EXPECT_EQ(lexed.tokens[0].length, s.spelling.size()) << s.spelling;
    EXPECT_TRUE(lexed.diagnostics.empty()) << s.spelling;
    EXPECT_EQ(tokenKindText(s.kind), s.spelling);
    // Two bools that differ: a kind in the table is a keyword or punctuation, but not both and not
    // neither.
    EXPECT_TRUE(isKeyword(s.kind) != isPunctuation(s.kind)) << s.spelling;
  }
}

TEST(LexerKinds, KeywordsNeedTheirWholeSpelling) {
  // Each keyword with a letter added, dropped or changed is an identifier.
  for (const Spelled& s : kSpelledKinds) {
    if (!isKeyword(s.kind)) continue;
    const std::string word(s.spelling);
    // For "if" the variants are "ifx", "if_", "iQ" and "If". They show that a keyword is matched
    // over the whole identifier and with regard to case, not as a prefix.
    for (const std::string& variant : {word + "x", word + "_", word.substr(0, word.size() - 1) + "Q",
                                       std::string(1, static_cast<char>(std::toupper(word[0]))) + word.substr(1)}) {
      if (variant == word) continue;  // '_' has no capital
      const Lexed lexed = lex(variant);
      ASSERT_EQ(lexed.tokens.size(), 1u) << variant;
      EXPECT_EQ(lexed.tokens[0].kind, K::Identifier) << variant;
    }
  }
}

// The kinds leave out EndOfFile, as lexFile removes it. The tests that use this type also expect
// the source to give no diagnostic.
struct SequenceCase {
  const char* source;
  std::vector<TokenKind> kinds;
};

TEST(LexerKinds, LongestMatch) {
  // At each position the lexer takes the longest operator there is and does not go back on it. So
  // ">>>>=" is ">>>" and then ">=", although ">>" and ">>=" would also use up the text. Two dots
  // stay two Dot tokens because there is no two-dot operator, and in "x.5" the dot followed by a
  // digit starts a number rather than a member access.
  const SequenceCase cases[] = {
      {">>>=", {K::GreaterGreaterGreaterAssign}},
      {">>>>=", {K::GreaterGreaterGreater, K::GreaterEqual}},
      {">>>>", {K::GreaterGreaterGreater, K::Greater}},
      {">> >", {K::GreaterGreater, K::Greater}},
      {"<<<=", {K::LessLess, K::LessEqual}},
      {"-->", {K::MinusMinus, K::Greater}},
      {"- >", {K::Minus, K::Greater}},
      {"-=>", {K::MinusAssign, K::Greater}},
      {":::", {K::ColonColon, K::Colon}},
      {"..", {K::Dot, K::Dot}},
      {"....", {K::Ellipsis, K::Dot}},
      {"&&=", {K::AmpAmp, K::Assign}},
      {"||=", {K::PipePipe, K::Assign}},
      {"+++", {K::PlusPlus, K::Plus}},
      {"===", {K::EqualEqual, K::Assign}},
      {"!==", {K::BangEqual, K::Assign}},
      {"i+++j", {K::Identifier, K::PlusPlus, K::Plus, K::Identifier}},
      {"x/=y/z", {K::Identifier, K::SlashAssign, K::Identifier, K::Slash, K::Identifier}},
      {"a->b", {K::Identifier, K::Arrow, K::Identifier}},
      {"@interface", {K::At, K::Interface}},
      {"a.b", {K::Identifier, K::Dot, K::Identifier}},
      {"String...args", {K::Identifier, K::Ellipsis, K::Identifier}},
      {"x.5", {K::Identifier, K::DoubleLiteral}},
      {"a?b:c", {K::Identifier, K::Question, K::Identifier, K::Colon, K::Identifier}},
  };
  for (const SequenceCase& c : cases) {
    const Lexed lexed = lex(c.source);
    EXPECT_EQ(kindNames(lexed.kinds()), kindNames(c.kinds)) << c.source;
    EXPECT_TRUE(lexed.diagnostics.empty()) << c.source;
  }
}

TEST(LexerKinds, IdentifiersAndReservedWords) {
  struct Case {
    std::string source;
    TokenKind kind;
  };
  // Words that are special only in some places, such as var, record, yield and sealed, must come
  // out as plain identifiers, while goto and const have kinds of their own although Java gives
  // them no use. A lone underscore is a kind of its own, but two of them are an identifier.
  const Case cases[] = {
      {"_", K::Underscore},     {"__", K::Identifier},         {"_x", K::Identifier},
      {"$", K::Identifier},     {"$1", K::Identifier},         {"x1", K::Identifier},
      {"classy", K::Identifier}, {"Class", K::Identifier},      {"var", K::Identifier},
      {"record", K::Identifier}, {"yield", K::Identifier},      {"sealed", K::Identifier},
      {"goto", K::Goto},        {"const", K::Const},           {"true", K::True},
      {"null", K::Null},        {"synchronized", K::Synchronized},
      {"synchronizedX", K::Identifier},
      {"\xC3\xA9t\xC3\xA9", K::Identifier},             // été
      {"\xE6\x97\xA5\xE6\x9C\xAC", K::Identifier},      // 日本
      {"\xCF\x80" "2", K::Identifier},                  // π2
      {"a\xF0\x9D\x92\xB3" "b", K::Identifier},         // a𝒳b, a surrogate pair inside
      {"\xE2\x82\xAC" "uro", K::Identifier},            // €uro: currency symbols start identifiers
      {"x\\u0041", K::Identifier},                      // an escape inside an identifier
      {"\\u0069f", K::If},                              // an escaped keyword is the keyword
  };
  for (const Case& c : cases) {
    const Lexed lexed = lex(c.source);
    ASSERT_EQ(lexed.tokens.size(), 1u) << c.source;
    EXPECT_EQ(lexed.tokens[0].kind, c.kind) << c.source;
    // The token must cover the translated text to its end. For the source with the surrogate pair
    // that is four UTF-16 units: a, two for the pair, and b.
    EXPECT_EQ(lexed.tokens[0].length, lexed.file.text().size()) << c.source;
    EXPECT_TRUE(lexed.diagnostics.empty()) << c.source;
  }
}

TEST(LexerKinds, ContextualKeywordsAreIdentifiers) {
  // Built from the same .def file as the table of keywords, this time through CONTEXTUAL, so a new
  // contextual keyword joins the test by itself.
  constexpr ContextualKeyword kAll[] = {
#define CONTEXTUAL(name, spelling) ContextualKeyword::name,
#include "frontend/syntax/token_kinds.def"
  };
  for (const ContextualKeyword keyword : kAll) {
    // The added x gives a second identifier that is no contextual keyword, so the loop below also
    // proves that isContextual looks at the spelling and not just at the Identifier kind.
    const Lexed lexed = lex(std::string(contextualKeywordText(keyword)) + " x");
    ASSERT_EQ(lexed.tokens.size(), 2u);
    EXPECT_EQ(lexed.tokens[0].kind, K::Identifier);
    for (const ContextualKeyword other : kAll) {
      // Each contextual keyword is compared with the whole list: the answer is true for itself
      // alone, which rules out a match on a prefix or on length.
      EXPECT_EQ(isContextual(lexed.tokens[0], lexed.file.text(), other), other == keyword)
          << contextualKeywordText(keyword) << " as " << contextualKeywordText(other);
      EXPECT_FALSE(isContextual(lexed.tokens[1], lexed.file.text(), other));
    }
  }
  // A reserved word is never contextual, since its token is not an identifier in the first place.
  const Lexed keyword = lex("class");
  EXPECT_FALSE(isContextual(keyword.tokens[0], keyword.file.text(), ContextualKeyword::Record));
}

TEST(LexerKinds, NonSealedNeedsAdjacentTokens) {
  struct Case {
    const char* source;
    bool nonSealed;
  };
  // Java's non-sealed arrives as three tokens: the identifier non, a minus and the identifier
  // sealed. They count as one modifier just when nothing stands between them; with spaces the same
  // tokens are a subtraction. "non-" ends after two tokens, so the helper must check the length of
  // the list before it looks at the third.
  const Case cases[] = {
      {"non-sealed class", true}, {"non - sealed", false}, {"non-sealedx", false},
      {"non -sealed", false},     {"nonsealed", false},    {"Non-sealed", false},
      {"non+sealed", false},      {"non-", false},
  };
  for (const Case& c : cases) {
    const Lexed lexed = lex(c.source);
    EXPECT_EQ(isNonSealedAt(lexed.tokens, 0, lexed.file.text()), c.nonSealed) << c.source;
  }
  // The index names the token where the modifier would begin: here 0 is public, 1 is non and 2 is
  // the minus, and just the middle one is a start.
  const Lexed lexed = lex("public non-sealed");
  EXPECT_FALSE(isNonSealedAt(lexed.tokens, 0, lexed.file.text()));
  EXPECT_TRUE(isNonSealedAt(lexed.tokens, 1, lexed.file.text()));
  EXPECT_FALSE(isNonSealedAt(lexed.tokens, 2, lexed.file.text()));
}

TEST(LexerKinds, SplitsLeadingGreater) {
  struct Case {
    const char* source;
    TokenKind rest;
  };
  // A parser closing nested type arguments needs one ">" out of a longer operator. What remains
  // must be a real token: ">>>=" leaves ">>=", and ">=" leaves a plain assignment.
  const Case cases[] = {
      {">>", K::Greater},
      {">>>", K::GreaterGreater},
      {">=", K::Assign},
      {">>=", K::GreaterEqual},
      {">>>=", K::GreaterGreaterAssign},
  };
  for (const Case& c : cases) {
    // The two leading spaces put the operator at offset 2, so a split that worked with offsets
    // from zero would show. The first part is then offset 2 with length 1, and the rest starts at
    // 3 and ends where the whole token ended.
    const Lexed lexed = lex(std::string("  ") + c.source);
    const Token whole = lexed.tokens[0];
    const auto split = splitLeadingGreater(whole);
    ASSERT_TRUE(split.has_value()) << c.source;
    EXPECT_EQ(split->first, (Token{K::Greater, 0, 2, 1})) << c.source;
    EXPECT_EQ(split->second.kind, c.rest) << c.source;
    EXPECT_EQ(split->second.offset, 3u) << c.source;
    EXPECT_EQ(split->second.end(), whole.end()) << c.source;
    // The rest lexes as that kind by itself.
    EXPECT_EQ(lex(std::string(c.source + 1)).tokens[0].kind, c.rest) << c.source;
  }
  // A lone ">" has nothing left after its first character, so it is not split either; the caller
  // must take it as it is.
  for (const char* other : {">", "<", "-", "a"}) {
    EXPECT_FALSE(splitLeadingGreater(lex(other).tokens[0]).has_value()) << other;
  }
}

TEST(LexerKinds, KindNamesAndTexts) {
  // tokenKindName gives the enumerator's name, while tokenKindText gives the spelling or, for a
  // kind without a fixed one, a description such as "identifier".
  EXPECT_EQ(tokenKindName(K::GreaterGreaterAssign), "GreaterGreaterAssign");
  EXPECT_EQ(tokenKindText(K::Identifier), "identifier");
  EXPECT_TRUE(isLiteral(K::TextBlock));
  EXPECT_TRUE(isLiteral(K::IntLiteral));
  // Java's grammar counts true among the literals, but isLiteral does not: it is false for
  // K::True, so code that wants Boolean values must ask for them separately.
  EXPECT_FALSE(isLiteral(K::True));
  EXPECT_FALSE(isLiteral(K::Identifier));
}

// ---------------------------------------------------------------------------
// Numeric literals.

struct NumberCase {
  const char* source;
  TokenKind kind;
};

class ValidNumberTest : public ::testing::TestWithParam<NumberCase> {};

// One token as long as the text means that nothing was split off: "1.e5" must not become "1." and
// e5. In "0x1f" and "0x1d" the last letter is a hexadecimal digit, not a suffix, so both are ints.
// "09.5" is valid because the leading zero means octal just for integers. "2147483648" passes
// without a diagnostic as well: the lexer does not check the range, and the number is legal after
// a minus.
TEST_P(ValidNumberTest, LexesAsOneToken) {
  const Lexed lexed = lex(GetParam().source);
  ASSERT_EQ(lexed.tokens.size(), 1u) << kindNames(lexed.kinds());
  EXPECT_EQ(lexed.tokens[0].kind, GetParam().kind);
  EXPECT_EQ(lexed.tokens[0].length, lexed.file.text().size());
  EXPECT_TRUE(lexed.diagnostics.empty()) << describe(lexed.diagnostics);
}

INSTANTIATE_TEST_SUITE_P(
    Lexer, ValidNumberTest,
    ::testing::Values(
        NumberCase{"0", K::IntLiteral}, NumberCase{"123", K::IntLiteral}, NumberCase{"1_000_000", K::IntLiteral},
        NumberCase{"1__2", K::IntLiteral}, NumberCase{"2147483648", K::IntLiteral},
        NumberCase{"0x7fff_ffff", K::IntLiteral}, NumberCase{"0XCAFEBABEL", K::LongLiteral},
        NumberCase{"0x1f", K::IntLiteral}, NumberCase{"0x1d", K::IntLiteral}, NumberCase{"0b1010", K::IntLiteral},
        NumberCase{"0B1_0L", K::LongLiteral}, NumberCase{"017", K::IntLiteral}, NumberCase{"0_17", K::IntLiteral},
        NumberCase{"00", K::IntLiteral}, NumberCase{"1L", K::LongLiteral}, NumberCase{"1l", K::LongLiteral},
        NumberCase{"1.", K::DoubleLiteral}, NumberCase{".5", K::DoubleLiteral}, NumberCase{".5f", K::FloatLiteral},
        NumberCase{"1.e5", K::DoubleLiteral}, NumberCase{"1e10", K::DoubleLiteral},
        NumberCase{"1E+10", K::DoubleLiteral}, NumberCase{"1e-10", K::DoubleLiteral},
        NumberCase{"1e1_0", K::DoubleLiteral}, NumberCase{"1D", K::DoubleLiteral}, NumberCase{"1f", K::FloatLiteral},
        NumberCase{"1.5F", K::FloatLiteral}, NumberCase{"09.5", K::DoubleLiteral},
        NumberCase{"09e1", K::DoubleLiteral}, NumberCase{"09f", K::FloatLiteral},
        NumberCase{"0_9.5", K::DoubleLiteral}, NumberCase{"0x1.8p3", K::DoubleLiteral},
        NumberCase{"0x1p-2f", K::FloatLiteral}, NumberCase{"0x.8p1", K::DoubleLiteral},
        NumberCase{"0x1.p0d", K::DoubleLiteral}, NumberCase{"0X1_0P+1_0D", K::DoubleLiteral}),
    [](const auto& info) {
      // GoogleTest wants names of letters, digits and underscores with no duplicates, so other
      // characters become underscores and the index is added: ".5f" is "_5f_18". The cast matters
      // because isalnum is undefined for a negative char.
      std::string name;
      for (const char c : std::string(info.param.source)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name + "_" + std::to_string(info.index);
    });

// A malformed number still gives one token of the kind its form asks for, so the tokens after it
// are not disturbed. Offsets in the diagnostics count from the start of the text.
struct BadNumberCase {
  const char* source;
  std::vector<LexDiagnostic> diagnostics;
  std::vector<TokenKind> kinds;
};

TEST(LexerNumbers, ReportsMalformedNumbers) {
  // The offset tells which part is wrong. For an underscore it is the one next to something other
  // than a digit: the last in "1__" (2), the first after the prefix in "0x_1" (2). Missing
  // exponent digits point at the exponent letter ("1e+" gives 1), whereas a number with no digits
  // at all, or a hexadecimal fraction without its exponent, points at its start. An illegal digit
  // points at itself: in "x = 019;" the 9 is at 6.
  const BadNumberCase cases[] = {
      {"1_", {{D::IllegalUnderscore, 1}}, {K::IntLiteral}},
      {"1__", {{D::IllegalUnderscore, 2}}, {K::IntLiteral}},
      {"1_L", {{D::IllegalUnderscore, 1}}, {K::LongLiteral}},
      {"1_.5", {{D::IllegalUnderscore, 1}}, {K::DoubleLiteral}},
      {"1._5", {{D::IllegalUnderscore, 2}}, {K::DoubleLiteral}},
      {"1_e5", {{D::IllegalUnderscore, 1}}, {K::DoubleLiteral}},
      {"1e_5", {{D::IllegalUnderscore, 2}}, {K::DoubleLiteral}},
      {"1.5_f", {{D::IllegalUnderscore, 3}}, {K::FloatLiteral}},
      {"0x_1", {{D::IllegalUnderscore, 2}}, {K::IntLiteral}},
      {"0x1_p1", {{D::IllegalUnderscore, 3}}, {K::DoubleLiteral}},
      {"0b_1", {{D::IllegalUnderscore, 2}}, {K::IntLiteral}},
      {"0x", {{D::MissingDigits, 0}}, {K::IntLiteral}},
      {"0xL", {{D::MissingDigits, 0}}, {K::LongLiteral}},
      {"0b", {{D::MissingDigits, 0}}, {K::IntLiteral}},
      {"0x.p1", {{D::MissingDigits, 0}}, {K::DoubleLiteral}},
      {"1e", {{D::MissingDigits, 1}}, {K::DoubleLiteral}},
      {"1e+", {{D::MissingDigits, 1}}, {K::DoubleLiteral}},
      {"0x1p", {{D::MissingDigits, 3}}, {K::DoubleLiteral}},
      {"0x1.8", {{D::MissingBinaryExponent, 0}}, {K::DoubleLiteral}},
      {"0b102", {{D::IllegalDigit, 4}}, {K::IntLiteral}},
      {"08", {{D::IllegalDigit, 1}}, {K::IntLiteral}},
      {"0_8L", {{D::IllegalDigit, 2}}, {K::LongLiteral}},
      {"x = 019;", {{D::IllegalDigit, 6}}, {K::Identifier, K::Assign, K::IntLiteral, K::Semicolon}},
  };
  for (const BadNumberCase& c : cases) {
    const Lexed lexed = lex(c.source);
    EXPECT_EQ(describe(lexed.diagnostics), describe(c.diagnostics)) << c.source;
    EXPECT_EQ(kindNames(lexed.kinds()), kindNames(c.kinds)) << c.source;
  }
}

// ---------------------------------------------------------------------------
// Character and string literals, text blocks.

TEST(LexerLiterals, ValidCharAndStringLiterals) {
  struct Case {
    const char* source;
    TokenKind kind;
  };
  // Backslashes are doubled for C++, so these are Java escapes as a Java file has them. "\400" is
  // legal in a string because an octal escape ends at \377: it reads as \40 followed by the digit
  // 0. White space may stand between the opening quotes of a text block and the end of that line,
  // and an escaped quote keeps three quotes in a row from closing the block.
  const Case cases[] = {
      {"'a'", K::CharLiteral},
      {"'\\''", K::CharLiteral},
      {"'\\\\'", K::CharLiteral},
      {"'\"'", K::CharLiteral},
      {"'\\u0041'", K::CharLiteral},
      {"'\\377'", K::CharLiteral},
      {"'\\s'", K::CharLiteral},
      {"\"\"", K::StringLiteral},
      {"\"abc\"", K::StringLiteral},
      {"\"'\"", K::StringLiteral},
      {"\"a\\\"b\"", K::StringLiteral},
      {"\"\\b\\s\\t\\n\\f\\r\\\"\\'\\\\\"", K::StringLiteral},
      {"\"\\0\\7\\77\\377\\400\"", K::StringLiteral},
      {"\"\xE2\x82\xAC \xF0\x9F\x98\x80\"", K::StringLiteral},
      {"\"\"\"\n  text\n  \"\"\"", K::TextBlock},
      {"\"\"\" \t\f\r\n  text\"\"\"", K::TextBlock},
      {"\"\"\"\r  text\"\"\"", K::TextBlock},
      {"\"\"\"\n a \\\"\"\" b \"\" c\"\"\"", K::TextBlock},
      {"\"\"\"\n  one \\\n  two \\s\n\"\"\"", K::TextBlock},
      {"\"\"\"\n  \"quoted\"\n\"\"\"", K::TextBlock},
  };
  for (const Case& c : cases) {
    const Lexed lexed = lex(c.source);
    ASSERT_EQ(lexed.tokens.size(), 1u) << c.source << ": " << kindNames(lexed.kinds());
    EXPECT_EQ(lexed.tokens[0].kind, c.kind) << c.source;
    EXPECT_EQ(lexed.tokens[0].length, lexed.file.text().size()) << c.source;
    EXPECT_TRUE(lexed.diagnostics.empty()) << c.source << ": " << describe(lexed.diagnostics);
  }
}

// Diagnostics are listed in the order they are reported, which need not be the order of their
// offsets: a string ending in a backslash reports the escape at 2 before the unterminated string
// at 0.
struct RecoveryCase {
  const char* source;
  std::vector<LexDiagnostic> diagnostics;
  std::vector<TokenKind> kinds;
};

// Each broken construct is reported where it starts, and lexing goes on.
TEST(LexerRecovery, ReportsAndContinues) {
  const RecoveryCase cases[] = {
      {"\"abc", {{D::UnterminatedString, 0}}, {K::StringLiteral}},
      {"x = \"abc\ny;", {{D::UnterminatedString, 4}},
       {K::Identifier, K::Assign, K::StringLiteral, K::Identifier, K::Semicolon}},
      {"\"abc\r\n1", {{D::UnterminatedString, 0}}, {K::StringLiteral, K::IntLiteral}},
      {"\"a\\qb\" c", {{D::IllegalEscape, 2}}, {K::StringLiteral, K::Identifier}},
      {"\"a\\", {{D::IllegalEscape, 2}, {D::UnterminatedString, 0}}, {K::StringLiteral}},
      {"\"\\u005c\"", {{D::UnterminatedString, 0}}, {K::StringLiteral}},  // is "\"
      {"\"a\\\nb\"", {{D::IllegalEscape, 2}, {D::UnterminatedString, 0}, {D::UnterminatedString, 5}},
       {K::StringLiteral, K::Identifier, K::StringLiteral}},
      {"''", {{D::EmptyChar, 0}}, {K::CharLiteral}},
      {"'ab' x", {{D::UnterminatedChar, 0}}, {K::CharLiteral, K::Identifier}},
      {"'a\nx", {{D::UnterminatedChar, 0}}, {K::CharLiteral, K::Identifier}},
      {"'", {{D::UnterminatedChar, 0}}, {K::CharLiteral}},
      {"'\n'", {{D::UnterminatedChar, 0}, {D::UnterminatedChar, 2}}, {K::CharLiteral, K::CharLiteral}},
      {"'\\x'", {{D::IllegalEscape, 1}}, {K::CharLiteral}},
      {"'\xF0\x9F\x98\x80'", {{D::UnterminatedChar, 0}}, {K::CharLiteral}},  // two UTF-16 units
      {"/* abc", {{D::UnterminatedComment, 0}}, {}},
      {"x /* y", {{D::UnterminatedComment, 2}}, {K::Identifier}},
      {"#", {{D::IllegalCharacter, 0}}, {K::Error}},
      {"a # b", {{D::IllegalCharacter, 2}}, {K::Identifier, K::Error, K::Identifier}},
      {"a\\b", {{D::IllegalCharacter, 1}}, {K::Identifier, K::Error, K::Identifier}},
      {"`x`", {{D::IllegalCharacter, 0}, {D::IllegalCharacter, 2}}, {K::Error, K::Identifier, K::Error}},
      {"a\x01" "b", {{D::IllegalCharacter, 1}}, {K::Identifier, K::Error, K::Identifier}},
      {"a\xC2\xA0" "b", {{D::IllegalCharacter, 1}}, {K::Identifier, K::Error, K::Identifier}},  // no-break space
      {"a\xE2\x86\x92" "b", {{D::IllegalCharacter, 1}}, {K::Identifier, K::Error, K::Identifier}},  // arrow
      {"\xF0\x9F\x98\x80 x", {{D::IllegalCharacter, 0}}, {K::Error, K::Identifier}},
      {"\\u00 x", {{D::MalformedUnicodeEscape, 0}, {D::IllegalCharacter, 0}}, {K::Error, K::Identifier, K::Identifier}},
      {"\"\"\"abc\"\"\"", {{D::TextBlockOpening, 3}}, {K::TextBlock}},
      {"\"\"\"\nabc", {{D::UnterminatedTextBlock, 0}}, {K::TextBlock}},
      {"\"\"\"\nab\"\"", {{D::UnterminatedTextBlock, 0}}, {K::TextBlock}},
      {"\"\"\"\n\\q\"\"\" x", {{D::IllegalEscape, 4}}, {K::TextBlock, K::Identifier}},
      {"x\x1A", {}, {K::Identifier}},
      {"x\\u001a", {}, {K::Identifier}},
      {"x \x1A y", {{D::IllegalCharacter, 2}}, {K::Identifier, K::Error, K::Identifier}},
  };
  for (const RecoveryCase& c : cases) {
    const Lexed lexed = lex(c.source);
    // The message prints the translated text, which is what the offsets refer to, rather than the
    // source as written.
    EXPECT_EQ(describe(lexed.diagnostics), describe(c.diagnostics)) << ascii(lexed.file.text());
    EXPECT_EQ(kindNames(lexed.kinds()), kindNames(c.kinds)) << ascii(lexed.file.text());
  }
}

TEST(LexerRecovery, NulAndLoneSurrogatesAreIllegalCharacters) {
  // The length is given because a string_view made from a plain C string would stop at the NUL and
  // leave just "a".
  const Lexed nul = lex(std::string_view("a\0b", 3));
  EXPECT_EQ(kindNames(nul.kinds()), kindNames({K::Identifier, K::Error, K::Identifier}));
  EXPECT_EQ(describe(nul.diagnostics), describe({{D::IllegalCharacter, 1}}));

  // A high surrogate alone, a low one alone (then 'b'), a high one at the end.
  const Lexed lone = lexFile(SourceFile::fromUtf16("T.java", u"a \xD800 \xDC00" u"b \xD800"));
  // The units are a, space, D800, space, DC00, b, space, D800, so the errors lie at 2, 4 and 7.
  // The text is handed over as UTF-16 because valid UTF-8 cannot carry a lone surrogate.
  EXPECT_EQ(kindNames(lone.kinds()), kindNames({K::Identifier, K::Error, K::Error, K::Identifier, K::Error}));
  EXPECT_EQ(describe(lone.diagnostics),
            describe({{D::IllegalCharacter, 2}, {D::IllegalCharacter, 4}, {D::IllegalCharacter, 7}}));
  // The low surrogate is an error of one unit, so the b directly after it remains an identifier of
  // its own.
  EXPECT_EQ(lone.tokens[2].length, 1u);
}

TEST(LexerRecovery, UnterminatedLiteralTokenEndsBeforeTheLineEnd) {
  const Lexed lexed = lex("s = \"abc\nnext");
  ASSERT_EQ(lexed.tokens.size(), 4u);
  // The line feed belongs to neither token. If the string took it in, its spelling would hold a
  // line end, and a search for the closing quote could swallow the next line.
  EXPECT_EQ(lexed.spelling(2), u"\"abc");
  EXPECT_EQ(lexed.spelling(3), u"next");
  EXPECT_EQ(lexed.file.lineOf(lexed.tokens[3].offset), 2u);
}

// ---------------------------------------------------------------------------
// White space, comments, offsets and Unicode escapes.

TEST(LexerTrivia, SkipsCommentsAndWhiteSpace) {
  const SequenceCase cases[] = {
      {"a // c\nb", {K::Identifier, K::Identifier}},
      {"a // c\r\nb", {K::Identifier, K::Identifier}},
      {"a // c\rb", {K::Identifier, K::Identifier}},
      {"a // c", {K::Identifier}},
      {"a /* c \n d */ b", {K::Identifier, K::Identifier}},
      {"/* ** / * */ x", {K::Identifier}},
      {"/*/ x */ y", {K::Identifier}},
      {"a/**/b", {K::Identifier, K::Identifier}},
      {"a\t\f\r\n b", {K::Identifier, K::Identifier}},
      {"a //\\u000a b", {K::Identifier, K::Identifier}},  // an escaped LF ends the comment
      {"a //\\u000d b", {K::Identifier, K::Identifier}},
      {"a /* *\\u002f b", {K::Identifier, K::Identifier}},  // and an escaped '/' ends a block comment
      {"a\\u0020b", {K::Identifier, K::Identifier}},
      {"x\\u002b\\u002b", {K::Identifier, K::PlusPlus}},
      {"a / b", {K::Identifier, K::Slash, K::Identifier}},
  };
  for (const SequenceCase& c : cases) {
    const Lexed lexed = lex(c.source);
    EXPECT_EQ(kindNames(lexed.kinds()), kindNames(c.kinds)) << c.source;
    EXPECT_TRUE(lexed.diagnostics.empty()) << c.source << ": " << describe(lexed.diagnostics);
  }
}

TEST(LexerTrivia, MarksTokensAfterDocComments) {
  struct Case {
    const char* source;
    std::vector<bool> afterDoc;
  };
  const Case cases[] = {
      {"/** doc */ a b", {true, false}},
      {"a /** doc */ /* plain */ b", {false, true}},
      {"/**/ a", {false}},
      {"/***/ a", {true}},
      {"/* x */ a // y\n b", {false, false}},
  };
  for (const Case& c : cases) {
    const Lexed lexed = lex(c.source);
    // Fatal, because the loop below indexes the tokens by the length of the expected list.
    ASSERT_EQ(lexed.tokens.size(), c.afterDoc.size()) << c.source;
    for (std::size_t i = 0; i < c.afterDoc.size(); ++i) {
      EXPECT_EQ((lexed.tokens[i].flags & Token::kAfterDocComment) != 0, c.afterDoc[i]) << c.source << " #" << i;
    }
  }
}

TEST(LexerOffsets, TokensPointIntoTheText) {
  const Lexed lexed = lex("  foo\t bar(1);");
  // The last two values are offset and length. The tab and the space after foo count as one unit
  // each, so bar starts at 7 and the parenthesis at 10.
  const std::vector<Token> expected = {
      {K::Identifier, 0, 2, 3}, {K::Identifier, 0, 7, 3}, {K::LParen, 0, 10, 1},
      {K::IntLiteral, 0, 11, 1}, {K::RParen, 0, 12, 1},   {K::Semicolon, 0, 13, 1},
  };
  EXPECT_EQ(lexed.tokens, expected);
}

TEST(LexerOffsets, EndOfFileRepeats) {
  const SourceFile file = SourceFile::fromBytes("T.java", "x  ");
  LexDiagnosticList sink;
  // The lexer is driven directly here, since lexFile would take EndOfFile away. Once the end is
  // reached, further calls give the same empty token at offset 3, after the trailing spaces, so a
  // caller that reads on gets no error and no offset beyond the text.
  Lexer lexer(file, sink);
  EXPECT_EQ(lexer.next(), (Token{K::Identifier, 0, 0, 1}));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(lexer.next(), (Token{K::EndOfFile, 0, 3, 0}));
}

TEST(LexerOffsets, EscapedTokensMapToTheirOriginalColumns) {
  const Lexed lexed = lex("int \\u0061b = 1;\n  \\u0030x1F;");
  // Offsets are in the translated text, but columns count from 1 in the text as written. In "int
  // ab = 1;" the equals sign would be in column 8; the escape took six characters for one, so
  // columnOf must answer 13. On the second line the escaped zero moves the semicolon from 7 to 12.
  ASSERT_EQ(lexed.tokens.size(), 7u);
  EXPECT_EQ(lexed.spelling(1), u"ab");
  EXPECT_EQ(lexed.file.columnOf(lexed.tokens[1].offset), 5u);
  EXPECT_EQ(lexed.file.columnOf(lexed.tokens[2].offset), 13u);  // '='
  EXPECT_EQ(lexed.spelling(5), u"0x1F");
  EXPECT_EQ(lexed.file.lineOf(lexed.tokens[5].offset), 2u);
  EXPECT_EQ(lexed.file.columnOf(lexed.tokens[5].offset), 3u);
  EXPECT_EQ(lexed.file.columnOf(lexed.tokens[6].offset), 12u);  // ';'
}

TEST(LexerOffsets, DiagnosticsPointAtWhatWasWritten) {
  const Lexed lexed = lex("a\r\n\tb = \"x\\q\";");
  ASSERT_EQ(lexed.diagnostics.size(), 1u);
  EXPECT_EQ(lexed.file.lineOf(lexed.diagnostics[0].offset), 2u);
  EXPECT_EQ(lexed.file.columnOf(lexed.diagnostics[0].offset), 8u);
  EXPECT_EQ(lexed.file.originalLine(2), u"\tb = \"x\\q\";");
}

// ---------------------------------------------------------------------------
// A realistic Java 21 file.

// One word per token: keywords in capitals, identifiers and separators as
// written, literals as Kind(spelling), text blocks as TextBlock.
std::string render(const Lexed& lexed) {
  std::string out;
  for (std::size_t i = 0; i < lexed.tokens.size(); ++i) {
    const Token& t = lexed.tokens[i];
    std::string word = ascii(lexed.spelling(i));
    // The text block has to be tested before isLiteral, which is true for it too; its spelling
    // would otherwise bring line ends and quotes into the one-line result.
    if (isKeyword(t.kind)) {
      for (char& c : word) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    } else if (t.kind == K::TextBlock) {
      word = "TextBlock";
    } else if (isLiteral(t.kind)) {
      // Cuts the seven letters of "Literal". This relies on the names of the remaining literal
      // kinds ending so; a new kind that does not would be cut wrongly.
      std::string kind(tokenKindName(t.kind));
      word = kind.substr(0, kind.size() - 7) + "(" + word + ")";  // "IntLiteral" -> "Int"
    }
    out += (out.empty() ? "" : " ") + word;
  }
  return out;
}

// The raw string keeps quotes and line ends as Java has them. The test below expects fixed line
// numbers (public on 7, the static method after the text block on 27), so a line added or removed
// above those places changes its numbers too.
constexpr const char* kJava21 = R"java(package demo.shapes;

import java.util.*;
import static java.util.stream.Collectors.toMap;

/** Shapes of the demo. */
public sealed interface Shape permits Circle, Square, Group {
    record Circle(double r) implements Shape {}
    record Square(double side) implements Shape {}
    non-sealed class Group implements Shape {
        final Map<String, List<Shape>> parts = new HashMap<>();
    }

    static double area(Shape s) {
        return switch (s) {
            case Circle c when c.r() > 0 -> Math.PI * c.r() * c.r();
            case Square(var side) -> side * side;
            default -> 0x1p0;
        };
    }

    String JSON = """
        {"kind": "shape",
          "sides": 4}
        """;

    static int count(List<? extends Shape> shapes) {
        shapes.forEach(s -> System.out.println("n=" + s));
        Function<Object, String> f = String::valueOf;
        long big = 1_000L + 'x';
        return shapes.size() >>> 1;
    }
}
)java";

TEST(LexerJava21, TokenSequenceOfARealisticFile) {
  const Lexed lexed = lex(kJava21);
  EXPECT_TRUE(lexed.diagnostics.empty()) << describe(lexed.diagnostics);
  // Words in small letters that look like keywords (sealed, permits, record, when, var) show that
  // the lexer left them as identifiers. The ">>" after List < Shape stays a single shift token,
  // because the lexer knows nothing of type arguments, and non - sealed stays three.
  const std::string expected =
      "PACKAGE demo . shapes ; "
      "IMPORT java . util . * ; "
      "IMPORT STATIC java . util . stream . Collectors . toMap ; "
      "PUBLIC sealed INTERFACE Shape permits Circle , Square , Group { "
      "record Circle ( DOUBLE r ) IMPLEMENTS Shape { } "
      "record Square ( DOUBLE side ) IMPLEMENTS Shape { } "
      "non - sealed CLASS Group IMPLEMENTS Shape { "
      "FINAL Map < String , List < Shape >> parts = NEW HashMap < > ( ) ; "
      "} "
      "STATIC DOUBLE area ( Shape s ) { "
      "RETURN SWITCH ( s ) { "
      "CASE Circle c when c . r ( ) > Int(0) -> Math . PI * c . r ( ) * c . r ( ) ; "
      "CASE Square ( var side ) -> side * side ; "
      "DEFAULT -> Double(0x1p0) ; "
      "} ; "
      "} "
      "String JSON = TextBlock ; "
      "STATIC INT count ( List < ? EXTENDS Shape > shapes ) { "
      "shapes . forEach ( s -> System . out . println ( String(\"n=\") + s ) ) ; "
      "Function < Object , String > f = String :: valueOf ; "
      "LONG big = Long(1_000L) + Char('x') ; "
      "RETURN shapes . size ( ) >>> Int(1) ; "
      "} "
      "}";
  EXPECT_EQ(render(lexed), expected);

  const std::u16string_view text = lexed.file.text();
  // Each loop variable keeps the last match, which is right as long as the file has one non, one
  // text block and one public. With no match the index stays 0, the package token, and the checks
  // below fail.
  std::size_t nonIndex = 0;
  std::size_t textBlock = 0;
  std::size_t publicIndex = 0;
  for (std::size_t i = 0; i < lexed.tokens.size(); ++i) {
    if (lexed.spelling(i) == u"non") nonIndex = i;
    if (lexed.tokens[i].kind == K::TextBlock) textBlock = i;
    if (lexed.tokens[i].kind == K::Public) publicIndex = i;
  }
  EXPECT_TRUE(isNonSealedAt(lexed.tokens, nonIndex, text));
  EXPECT_TRUE(lexed.tokens[publicIndex].flags & Token::kAfterDocComment);
  EXPECT_TRUE(isContextual(lexed.tokens[publicIndex + 1], text, ContextualKeyword::Sealed));
  // Decoding removes the indentation common to the lines, the closing quotes' line included: eight
  // spaces here, so "sides" with ten keeps two. The line end before the closing quotes stays in
  // the value.
  EXPECT_EQ(decodeTextBlock(lexed.spelling(textBlock)), u"{\"kind\": \"shape\",\n  \"sides\": 4}\n");
  EXPECT_EQ(lexed.file.lineOf(lexed.tokens[publicIndex].offset), 7u);
  // The semicolon follows the text block, so two tokens on is static. Its line is right only if
  // the line ends inside the block were counted.
  EXPECT_EQ(lexed.file.lineOf(lexed.tokens[textBlock + 2].offset), 27u);  // 'static' after the block
}

TEST(LexerJava21, ClosingTypeArgumentsSplitIntoTwoGreaters) {
  const Lexed lexed = lex("Map<String, List<Shape>> m;");
  // The tokens before it are Map, <, String, the comma, List, < and Shape, so the shift operator
  // has index 7.
  const Token closing = lexed.tokens[7];
  ASSERT_EQ(closing.kind, K::GreaterGreater);
  const auto split = splitLeadingGreater(closing);
  ASSERT_TRUE(split);
  EXPECT_EQ(split->first.spelling(lexed.file.text()), u">");
  EXPECT_EQ(split->second.spelling(lexed.file.text()), u">");
  EXPECT_EQ(split->second.kind, K::Greater);
}

// ---------------------------------------------------------------------------
// Random input: the lexer ends, every token lies in the text, in order, and
// every literal decodes without harm.

void checkLexesSanely(const SourceFile& file, const std::string& label) {
  // The lexer is called token by token instead of through lexAll, so that one that never ends is
  // caught by the count below instead of hanging the test.
  LexDiagnosticList sink;
  Lexer lexer(file, sink);
  const std::size_t size = file.text().size();
  std::uint32_t previousEnd = 0;
  for (std::size_t count = 0;; ++count) {
    // Tokens are not empty and do not overlap, so a text of size units has at most that many, plus
    // EndOfFile. An ASSERT leaves just this function, so the caller must look at HasFatalFailure
    // itself.
    ASSERT_LE(count, size + 1) << "lexer does not end: " << label;
    const Token token = lexer.next();
    // A gap after the previous token is allowed, for white space and comments; an overlap is not.
    ASSERT_GE(token.offset, previousEnd) << label;
    ASSERT_LE(token.end(), size) << label;
    if (token.kind == K::EndOfFile) {
      ASSERT_EQ(token.offset, size) << label;
      break;
    }
    // Checked after EndOfFile has left the loop, as that is the one token that may be empty. An
    // empty token elsewhere would mean the lexer did not move on.
    ASSERT_GT(token.length, 0u) << label;
    previousEnd = token.end();
    const std::u16string_view spelling = token.spelling(file.text());
    // The decoders also get malformed literals here, such as "0x" or a string without its closing
    // quote, because the lexer gives those the same kinds as valid ones. The results are dropped:
    // what is tested is that the calls return.
    switch (token.kind) {
      case K::IntLiteral:
      case K::LongLiteral: decodeInteger(spelling); break;
      case K::FloatLiteral:
      case K::DoubleLiteral: decodeFloating(spelling); break;
      case K::CharLiteral: decodeChar(spelling); break;
      case K::StringLiteral: decodeString(spelling); break;
      case K::TextBlock: decodeTextBlock(spelling); break;
      default: break;
    }
  }
  // A diagnostic may lie at the very end of the text, hence not strictly less.
  for (const LexDiagnostic& d : sink.items()) ASSERT_LE(d.offset, size) << label;
}

TEST(LexerFuzz, RandomInputNeverBreaksTheLexer) {
  // Characters that reach every branch of the lexer, and bytes of any value.
  const std::string alphabet = "\"\"\"''\\\\\\uuu0aA_9.eExXpPbBfFlLdD+-*/<>=!&|#@:;{}() \t\n\r\f\x1A\x01\xC3\xA9\xF0\x9F\x98";
  // A fixed seed, with the remainder taken instead of a standard distribution, whose results
  // differ between libraries, makes the same inputs on every run, so the round in a failure
  // message is enough to find its input again.
  std::mt19937 random(20240611);
  for (int round = 0; round < 4000; ++round) {
    const std::size_t length = random() % 200;
    std::string bytes;
    for (std::size_t i = 0; i < length; ++i) {
      // One round in four uses bytes of any value, which are mostly invalid UTF-8. The others draw
      // from the alphabet, where quotes, backslashes and u are repeated to make text blocks and
      // Unicode escapes more likely.
      bytes.push_back(round % 4 == 0 ? static_cast<char>(random() % 256) : alphabet[random() % alphabet.size()]);
    }
    checkLexesSanely(SourceFile::fromBytes("F.java", bytes), "bytes round " + std::to_string(round));
    // Stops at the first bad input; otherwise one fault could be reported for thousands of rounds.
    if (HasFatalFailure()) return;
  }
  // These rounds start from UTF-16, which brings in lone surrogates that decoding from bytes need
  // not let through.
  for (int round = 0; round < 1000; ++round) {
    std::u16string units;
    const std::size_t length = random() % 100;
    for (std::size_t i = 0; i < length; ++i) {
      const unsigned pick = random() % 4;
      // A quarter of the units are surrogates (D800 to DFFF), a quarter any unit, and half come
      // from the alphabet. The mask keeps those in ASCII: where char is signed, the byte C3 would
      // otherwise widen to FFC3, while masked it is 43, the letter C.
      units.push_back(pick == 0 ? static_cast<char16_t>(0xD800 + random() % 0x800)
                                : pick == 1 ? static_cast<char16_t>(random() % 0x10000)
                                            : static_cast<char16_t>(alphabet[random() % alphabet.size()] & 0x7F));
    }
    checkLexesSanely(SourceFile::fromUtf16("F.java", units), "units round " + std::to_string(round));
    if (HasFatalFailure()) return;
  }
}

}  // namespace
}  // namespace frontend
