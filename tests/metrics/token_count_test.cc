// Tests of the source scanner's token counts: which operator index each
// spelling counts under, longest matches, and which texts are operands.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "metrics/source_scanner.h"
#include "metrics_test_util.h"

namespace {

using metrics_test::scanFile;

// The operator vocabulary in index order.
const std::array<std::string_view, kOperatorCount> kSpellings = {
    "abstract", "boolean", "break", "byte", "case", "catch", "char", "class", "const", "continue", "default",
    "do", "double", "else", "extends", "false", "final", "finally", "float", "for", "goto", "if", "implements",
    "import", "instanceof", "int", "interface", "long", "native", "new", "null", "package", "private",
    "protected", "public", "return", "short", "static", "strictfp", "super", "switch", "synchronized", "this",
    "throw", "throws", "transient", "true", "try", "void", "volatile", "while",
    "(", ")", "{", "}", "[", "]", ";", ",", ".", "=", ">", "<", "!", "~", "?", ":", "==", "<=", ">=", "!=", "&&",
    "||", "++", "--", "+", "-", "*", "/", "&", "|", "^", "%", "<<", ">>", ">>>", "+=", "-=", "*=", "/=", "&=",
    "|=", "^=", "%=", "<<=", ">>=", ">>>=",
    "->", "::", "...", "@", "assert", "enum",
};

// An unknown spelling records a failure and then yields 0, the index of "abstract", so the caller
// still reads opTab within range. ADD_FAILURE is used because the fatal ASSERT macros need a
// function that returns void.
int indexOf(std::string_view spelling) {
  for (int i = 0; i < kOperatorCount; ++i) {
    if (kSpellings[i] == spelling) return i;
  }
  ADD_FAILURE() << "no operator " << spelling;
  return 0;
}

// The non-zero opTab entries, by spelling.
std::map<std::string, int> operatorsCounted() {
  // Zero entries are left out, so comparing this map with an expected one also proves that no
  // other operator was counted. For "a-->b", a stray count under "-" would add a key and break the
  // equality.
  std::map<std::string, int> counted;
  for (int i = 0; i < kOperatorCount; ++i) {
    if (opTab[i] != 0) counted[std::string(kSpellings[i])] = opTab[i];
  }
  return counted;
}

TEST(TokenCounts, EachSpellingCountsUnderItsIndex) {
  for (int i = 0; i < kOperatorCount; ++i) {
    SCOPED_TRACE(kSpellings[i]);
    EXPECT_EQ(operatorText(i), kSpellings[i]);
    // The expected count of exactly 1 holds only if scanFile starts from cleared tables; otherwise
    // the previous spelling would still be in the map.
    scanFile(std::string(kSpellings[i]) + "\n");
    EXPECT_EQ(operatorsCounted(), (std::map<std::string, int>{{std::string(kSpellings[i]), 1}}));
    // A keyword such as "true" or "this" must count as an operator only, not as an operand as
    // well.
    EXPECT_EQ(metTab[kMetOperands], 0);
  }
  // The indices just outside the range on either side must give an empty text.
  EXPECT_EQ(operatorText(-1), "");
  EXPECT_EQ(operatorText(kOperatorCount), "");
}

TEST(TokenCounts, OperatorsAreMatchedLongestFirst) {
  // The last field counts operand occurrences, not distinct texts: "x -> x - 1" gives 3, for x
  // twice and 1 once. The scanner knows no grammar, so the ">>" that closes two type argument
  // lists in "List<List<String>> x" counts as one shift operator, next to two "<". Words such as
  // var and record are plain operands.
  const struct {
    const char* text;
    std::map<std::string, int> operators;
    int operands;
  } cases[] = {
      {"a>>>=b", {{">>>=", 1}}, 2},
      {"a>>>b>>c>d", {{">>>", 1}, {">>", 1}, {">", 1}}, 4},
      {"a<<=b<<c<=d", {{"<<=", 1}, {"<<", 1}, {"<=", 1}}, 4},
      {"List<List<String>> x", {{"<", 2}, {">>", 1}}, 4},
      {"i++ + ++j", {{"++", 2}, {"+", 1}}, 2},
      {"a-->b", {{"--", 1}, {">", 1}}, 2},
      {"x -> x - 1", {{"->", 1}, {"-", 1}}, 3},
      {"a/=b/c", {{"/=", 1}, {"/", 1}}, 3},
      {"a==b!=c=d", {{"==", 1}, {"!=", 1}, {"=", 1}}, 4},
      {"a&&b&c&=d||e|f|=g", {{"&&", 1}, {"&", 1}, {"&=", 1}, {"||", 1}, {"|", 1}, {"|=", 1}}, 7},
      {"String::valueOf", {{"::", 1}}, 2},
      {"c ? a : b", {{"?", 1}, {":", 1}}, 3},
      {"f(int... a)", {{"(", 1}, {"int", 1}, {"...", 1}, {")", 1}}, 2},
      {"a..b", {{".", 2}}, 2},
      {"a.b.c()", {{".", 2}, {"(", 1}, {")", 1}}, 3},
      {"@interface A {}", {{"@", 1}, {"interface", 1}, {"{", 1}, {"}", 1}}, 1},
      {"@Override void f() {}", {{"@", 1}, {"void", 1}, {"(", 1}, {")", 1}, {"{", 1}, {"}", 1}}, 2},
      {"assert x != null;", {{"assert", 1}, {"!=", 1}, {"null", 1}, {";", 1}}, 1},
      {"enum E { A, B }", {{"enum", 1}, {"{", 1}, {",", 1}, {"}", 1}}, 3},
      {"true false null", {{"true", 1}, {"false", 1}, {"null", 1}}, 0},
      {"iff int2 _x $y int", {{"int", 1}}, 4},
      {"var record yield sealed permits", {}, 5},
      {"a = b /* c = d; */ + e; // f = g;", {{"=", 1}, {"+", 1}, {";", 1}}, 3},
      {"s = \"int x = 1;\";", {{"=", 1}, {";", 1}}, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    scanFile(c.text);
    EXPECT_EQ(operatorsCounted(), c.operators);
    EXPECT_EQ(metTab[kMetOperands], c.operands);
  }
}

TEST(TokenCounts, OperandsAreDistinctByText) {
  // The keys show how operand texts are stored. Char literals keep their quotes while strings lose
  // theirs, so "abc" and the identifier abc share one entry with count 2, whereas 'a' and a stay
  // two entries.
  const struct {
    const char* what;
    std::string text;
    std::map<std::string, int> operands;  // text, occurrences
  } cases[] = {
      {"char literals keep their quotes", "c = '\\n'; d = 'x';", {{"c", 1}, {"'\\n'", 1}, {"d", 1}, {"'x'", 1}}},
      {"an escaped quote char literal", "q = '\\'';", {{"q", 1}, {"'\\''", 1}}},
      {"a backslash char literal", "q = '\\\\'; r = q;", {{"q", 2}, {"'\\\\'", 1}, {"r", 1}}},
      {"whole numeric literals",
       "x = 1_000L + 0x1Fp3 - 0b1010 * 3.14e-2f / .5 % 1e10 + 0x1.8p1 + 077 + 1. + 2D;",
       {{"x", 1},
        {"1_000L", 1},
        {"0x1Fp3", 1},
        {"0b1010", 1},
        {"3.14e-2f", 1},
        {".5", 1},
        {"1e10", 1},
        {"0x1.8p1", 1},
        {"077", 1},
        {"1.", 1},
        {"2D", 1}}},
      {"a hexadecimal e is a digit, not an exponent", "y = 0x1e+5;", {{"y", 1}, {"0x1e", 1}, {"5", 1}}},
      {"a string body and an identifier", "s = \"abc\"; abc();", {{"s", 1}, {"abc", 2}}},
      {"a char literal and an identifier", "c = 'a'; a = c;", {{"c", 2}, {"'a'", 1}, {"a", 1}}},
      {"a string keeps its escapes", "s = \"a\\\"b\\n\";", {{"s", 1}, {"a\\\"b\\n", 1}}},
      {"the empty string", "s = \"\"; t = \"\";", {{"s", 1}, {"", 2}, {"t", 1}}},
      {"a text block is one operand", "t = \"\"\"\n  x\n  \"\"\"; u = \"\"\"\n  x\n  \"\"\";",
       {{"t", 1}, {"\n  x\n  ", 2}, {"u", 1}}},
      {"a UTF-8 identifier", "int caf\xC3\xA9 = 1;", {{"caf\xC3\xA9", 1}, {"1", 1}}},
      {"an identifier used five times", "x = x + x * x - x;", {{"x", 5}}},
      {"comments hold no operands", "a = b /* c d */ + e; // f g", {{"a", 1}, {"b", 1}, {"e", 1}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    scanFile(c.text);
    // Sums the expected counts for the check against kMetOperands. In the backslash case q counts
    // 2, the literal 1 and r 1, so three table entries stand for 4 occurrences.
    int occurrences = 0;
    for (const auto& [text, count] : c.operands) {
      EXPECT_EQ(operandTable.getItem(RString(text.c_str())), count) << "operand [" << text << "]";
      occurrences += count;
    }
    // The lookups above cannot see an operand that was not expected. The number of entries shows
    // an extra text, and the total shows an occurrence counted without an entry.
    EXPECT_EQ(operandTable.getNbOfItems(), static_cast<int>(c.operands.size()));
    EXPECT_EQ(metTab[kMetOperands], occurrences);
  }
}

TEST(TokenCounts, InitHalsteadTabStartsAfresh) {
  scanFile("int a = b;");
  scanSourceText("int c;");  // a second file without a reset adds up
  // The two texts hold one "int" each, and the operands a, b and c, so the second scan must add to
  // the first.
  EXPECT_EQ(opTab[indexOf("int")], 2);
  EXPECT_EQ(metTab[kMetOperands], 3);
  EXPECT_EQ(metTab[kMetTotal], 2);

  // The reset is called with no scan after it, so the zeros below are its own work. It has to
  // clear opTab, metTab and operandTable alike, or counts would leak into the next file measured.
  initHalsteadTab();
  EXPECT_EQ(operatorsCounted(), (std::map<std::string, int>{}));
  for (int i = 0; i < kMetTabSize; ++i) EXPECT_EQ(metTab[i], 0) << kMetTabNames[i];
  EXPECT_EQ(operandTable.getNbOfItems(), 0);
}

}  // namespace
