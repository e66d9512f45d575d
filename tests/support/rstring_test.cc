// Tests of RString: null and empty states, copies, appends and prepends,
// number forms, queries, edits and stream extraction, the growth of the
// buffer under repeated appends, and a random sequence of edits checked
// against std::string.
#include "support/rstring.h"

#include <gtest/gtest.h>

#include <climits>
#include <clocale>
#include <cstring>
#include <iterator>
#include <random>
#include <sstream>
#include <string>

#include "test_util.h"

namespace {

// Each test builds small RString values, edits or queries them and compares the result with a
// text, most often through HasText, which tells a null string from an empty one where == does not.
// Tests with many inputs loop over a local table and name the current row with SCOPED_TRACE, so a
// failure shows which case broke. Strings that an edit changes are built anew for each case, so no
// state passes from one case to the next. The later tests watch the buffer's address over many
// appends, then run the same edits on a std::string as a model.
TEST(RStringTest, NullAndEmptyAreDistinctButCompareEqual) {
  const RString byDefault;
  const RString fromNull(static_cast<const char*>(nullptr));
  const RString empty("");
  for (const RString* s : {&byDefault, &fromNull, &empty}) {
    EXPECT_EQ(s->get_length(), 0);
    EXPECT_TRUE(!*s);
    EXPECT_TRUE(*s == "");
    // Equality with nullptr holds for the empty string too, so it cannot be used to find out
    // whether a string is null. Only the converted pointer shows that.
    EXPECT_TRUE(*s == nullptr);
    EXPECT_FALSE(*s != "");
    EXPECT_TRUE(*s == byDefault);
    EXPECT_TRUE(*s == empty);
    EXPECT_FALSE(*s != empty);
  }
  // The loop above cannot tell the three strings apart; these checks can, because HasText looks at
  // the pointer before it compares text.
  EXPECT_TRUE(HasText(byDefault, nullptr));
  EXPECT_TRUE(HasText(fromNull, nullptr));
  EXPECT_TRUE(HasText(empty, ""));
  EXPECT_FALSE(!RString("a"));
}

TEST(RStringTest, CopiesAreDeepAndKeepNullOrEmpty) {
  RString original("a.b");
  RString copy(original);
  // The edit works in place, so if copy shared its buffer with original, the next check would see
  // "a/b" in both.
  copy.changeChar('.', '/');
  EXPECT_TRUE(HasText(original, "a.b"));
  EXPECT_TRUE(HasText(copy, "a/b"));
  EXPECT_NE(static_cast<char*>(copy), static_cast<char*>(original));

  RString assigned = "x";
  assigned = original;
  assigned.changeChar('a', 'z');
  EXPECT_TRUE(HasText(original, "a.b"));
  EXPECT_TRUE(HasText(assigned, "z.b"));

  const RString null;
  const RString empty("");
  EXPECT_TRUE(HasText(RString(null), nullptr));
  EXPECT_TRUE(HasText(RString(empty), ""));
  assigned = null;
  EXPECT_TRUE(HasText(assigned, nullptr));
  assigned = empty;
  EXPECT_TRUE(HasText(assigned, ""));
  // The cast makes this an assignment from a text pointer, which must give null and not an empty
  // string.
  assigned = static_cast<const char*>(nullptr);
  EXPECT_TRUE(HasText(assigned, nullptr));
}

TEST(RStringTest, AssignmentFromItselfOrItsOwnBuffer) {
  RString s("abc");
  // Going through a reference makes this a true self-assignment without the warning some compilers
  // give for s = s.
  const RString& alias = s;
  s = alias;
  EXPECT_TRUE(HasText(s, "abc"));
  // The source pointer is the string's own buffer, so an assignment that freed or cleared the
  // buffer before reading would lose the text.
  s = static_cast<const char*>(s);
  EXPECT_TRUE(HasText(s, "abc"));
  // Source and destination overlap here: the tail "bc" starts one character into the buffer that
  // receives it. A plain strcpy onto the front would be undefined.
  s = static_cast<const char*>(s) + 1;
  EXPECT_TRUE(HasText(s, "bc"));
}

TEST(RStringTest, MoveLeavesTheSourceNull) {
  RString source("abc");
  RString target(std::move(source));
  EXPECT_TRUE(HasText(target, "abc"));
  // Reading a moved-from object is intended. RString promises null here, which is more than the
  // valid but unspecified state that standard library types give.
  EXPECT_TRUE(HasText(source, nullptr));  // NOLINT(bugprone-use-after-move)
  // A moved-from string must take a new value like any other. The move below then replaces the
  // "abc" that target already holds.
  source = "x";
  target = std::move(source);
  EXPECT_TRUE(HasText(target, "x"));
  EXPECT_TRUE(HasText(source, nullptr));  // NOLINT(bugprone-use-after-move)
}

TEST(RStringTest, ClearMakesTheStringNull) {
  RString s("abc");
  s.clear();
  EXPECT_TRUE(HasText(s, nullptr));
  // Clearing a string that is already null must leave it null.
  s.clear();
  EXPECT_TRUE(HasText(s, nullptr));
}

// One row joins text with source in both directions. A null in either result field means that the
// string must still be null afterwards.
struct JoinCase {
  const char* text;    // null for a null string
  const char* source;  // null for a null source
  const char* appended;
  const char* prepended;
};

// A null source changes nothing, so null joined with null stays null. A source that is not null,
// even an empty one, makes a null string non-null: null joined with "" gives "". With "ab" and
// "cd" the order shows: appending gives "abcd", prepending "cdab".
const JoinCase kJoinCases[] = {
    {"abc", nullptr, "abc", "abc"}, {nullptr, "x", "x", "x"},     {nullptr, nullptr, nullptr, nullptr},
    {nullptr, "", "", ""},          {"ab", "cd", "abcd", "cdab"}, {"", "", "", ""},
    {"ab", "", "ab", "ab"},
};

TEST(RStringTest, AppendAndPrependFollowTheNullRules) {
  for (const JoinCase& c : kJoinCases) {
    SCOPED_TRACE(testing::Message() << "text=" << shown(c.text) << " source=" << shown(c.source));
    // Each of the four edits starts from its own string because it works in place. The raw pointer
    // and the RString built from it select different overloads, which must agree, null included.
    RString byPointer(c.text);
    byPointer += c.source;
    EXPECT_TRUE(HasText(byPointer, c.appended));
    RString byString(c.text);
    byString += RString(c.source);
    EXPECT_TRUE(HasText(byString, c.appended));
    RString front(c.text);
    front.prepend(c.source);
    EXPECT_TRUE(HasText(front, c.prepended));
    RString frontByString(c.text);
    frontByString.prepend(RString(c.source));
    EXPECT_TRUE(HasText(frontByString, c.prepended));
  }
}

TEST(RStringTest, SelfReferencingArgumentsAreSafe) {
  RString s("ab");
  // The argument is the string being grown, so its length and text must be taken before the append
  // changes them. Otherwise the copy could run into its own output.
  s += s;
  EXPECT_TRUE(HasText(s, "abab"));
  s.prepend(s);
  EXPECT_TRUE(HasText(s, "abababab"));
  // The text has 8 characters, so offset 6 points at the final "ab". If the append moves the
  // buffer, that pointer refers to the old one, which must stay readable until the bytes are
  // copied.
  s += static_cast<const char*>(s) + 6;
  EXPECT_TRUE(HasText(s, "ababababab"));
  // The 10 characters now end in "ab" at offset 8. Prepending shifts the text to the right, so the
  // argument's bytes may move before they are read; the result must have 12 characters.
  s.prepend(static_cast<const char*>(s) + 8);
  EXPECT_TRUE(HasText(s, "abababababab"));

  RString whole("abc");
  whole.changeRString(whole, RString("x"));
  EXPECT_TRUE(HasText(whole, "x"));
  RString inner("abc");
  // The replacement is the string's own text as it was before the edit: "a", then "abc" in place
  // of "b", then "c" gives "aabcc".
  inner.changeRString(RString("b"), inner);
  EXPECT_TRUE(HasText(inner, "aabcc"));
  RString both("aa");
  both.changeRString(both, both);
  EXPECT_TRUE(HasText(both, "aa"));
  RString part("abcabc");
  // Both arguments point into the buffer: offset 4 is "bc" and offset 5 is "c". Replacing "bc" by
  // "c" twice turns "abcabc" into "acac".
  part.changeRString(static_cast<const char*>(part) + 4, static_cast<const char*>(part) + 5);
  EXPECT_TRUE(HasText(part, "acac"));

  RString null;
  null += null;
  null.prepend(null);
  null.changeRString(null, null);
  EXPECT_TRUE(HasText(null, nullptr));
}

TEST(RStringTest, IntegerForms) {
  // INT_MIN is the edge case: its magnitude does not fit in an int, so a conversion that negates
  // the value first would overflow. Its form is also the longest, 11 characters before the
  // terminator.
  const struct {
    int value;
    const char* form;
  } cases[] = {{0, "0"}, {-42, "-42"}, {7, "7"}, {INT_MAX, "2147483647"}, {INT_MIN, "-2147483648"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.form);
    RString assigned("old");
    assigned = c.value;
    EXPECT_TRUE(HasText(assigned, c.form));
    RString appended("n=");
    appended += c.value;
    // The temporary std::string lives until the whole check has been evaluated, so the pointer
    // from c_str() is valid while HasText reads it.
    EXPECT_TRUE(HasText(appended, (std::string("n=") + c.form).c_str()));
    RString prepended(";");
    prepended.prepend(c.value);
    EXPECT_TRUE(HasText(prepended, (std::string(c.form) + ";").c_str()));
  }
}

TEST(RStringTest, FloatFormsUseShortestGeneralNotation) {
  // The forms carry at most six significant digits, as %g does: 1234567 becomes 1.23457e+06, while
  // 100000 just fits and stays plain. 0.0001 is the smallest power of ten written without an
  // exponent. Six digits also hide that 0.1f is not exactly 0.1.
  const struct {
    float value;
    const char* form;
  } cases[] = {{1.5f, "1.5"},
               {0.1f, "0.1"},
               {1e10f, "1e+10"},
               {100000.0f, "100000"},
               {1234567.0f, "1.23457e+06"},
               {0.0001f, "0.0001"},
               {-2.0f, "-2"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.form);
    RString assigned;
    assigned = c.value;
    EXPECT_TRUE(HasText(assigned, c.form));
    RString appended("x");
    appended += c.value;
    EXPECT_TRUE(HasText(appended, (std::string("x") + c.form).c_str()));
  }
}

struct DoubleCase {
  double value;
  const char* form;
};

// The forms follow from nine decimals with the trailing zeros removed, down to one digit after the
// point. So 1e-10 becomes 0.000000000 and then "0.0", and 2.0 keeps its ".0". 123456789.123 shows
// the nearest double, whose ninth decimal differs from the literal. An exponent is not used, even
// for 1e20.
const DoubleCase kDoubleCases[] = {
    {1.5, "1.5"},
    {2.0, "2.0"},
    {0.1, "0.1"},
    {3.141592653, "3.141592653"},
    {100.0, "100.0"},
    {0.25, "0.25"},
    {-0.5, "-0.5"},
    {0.0, "0.0"},
    {1e-10, "0.0"},
    {0.000001, "0.000001"},
    {123456789.123, "123456789.122999996"},
    {1e20, "100000000000000000000.0"},
};

TEST(RStringTest, FtoaDropsTrailingZerosButKeepsOneDecimal) {
  for (const DoubleCase& c : kDoubleCases) {
    SCOPED_TRACE(c.form);
    char buffer[RString::kFtoaBufferSize];
    EXPECT_STREQ(RString::_ftoa(buffer, c.value), c.form);
    // The returned pointer must be the caller's buffer, so a call can be used directly as a text
    // argument.
    EXPECT_EQ(RString::_ftoa(buffer, c.value), buffer);
  }
  char buffer[RString::kFtoaBufferSize];
  // The largest negative magnitude gives the longest form: a sign, 309 integer digits and ".0"
  // make 312 characters. With the terminator, kFtoaBufferSize has to be at least 313.
  EXPECT_EQ(std::string(RString::_ftoa(buffer, -1.7976931348623157e308)).size(), 312u);
}

TEST(RStringTest, DoubleFormsInAssignAppendAndPrepend) {
  for (const DoubleCase& c : kDoubleCases) {
    SCOPED_TRACE(c.form);
    RString assigned("old");
    assigned = c.value;
    EXPECT_TRUE(HasText(assigned, c.form));
    RString appended("v=");
    appended += c.value;
    EXPECT_TRUE(HasText(appended, (std::string("v=") + c.form).c_str()));
    RString prepended(" m");
    prepended.prepend(c.value);
    EXPECT_TRUE(HasText(prepended, (std::string(c.form) + " m").c_str()));
  }
}

TEST(RStringTest, NumberFormsIgnoreTheProcessLocale) {
  // With a null argument setlocale only reports the current locale. The name is copied because a
  // later setlocale call may overwrite the returned text.
  const std::string previous = std::setlocale(LC_ALL, nullptr);
  // A failed setlocale leaves the locale as it was, so the skip has nothing to restore.
  if (std::setlocale(LC_ALL, "de_DE.utf8") == nullptr) GTEST_SKIP() << "no German locale here";
  RString d;
  d = 1.5;
  RString f;
  f = 2.5f;
  const RString parsed("3.25");
  // German writes a decimal comma, so a locale-dependent parse would stop at the point and return
  // 3. All three conversions must run before the locale is put back.
  const double parsedValue = parsed.MStr2Double();
  // The locale belongs to the whole process, so it is restored for the tests that run after this
  // one.
  std::setlocale(LC_ALL, previous.c_str());
  EXPECT_TRUE(HasText(d, "1.5"));
  EXPECT_TRUE(HasText(f, "2.5"));
  EXPECT_EQ(parsedValue, 3.25);
}

TEST(RStringTest, CharacterAssignAndAppend) {
  RString s("old");
  // A char must be stored as a character and not taken for an integer, which would give a decimal
  // number as the text.
  s = 'x';
  EXPECT_TRUE(HasText(s, "x"));
  s += 'y';
  EXPECT_TRUE(HasText(s, "xy"));
  RString null;
  null += 'z';
  EXPECT_TRUE(HasText(null, "z"));
}

TEST(RStringTest, IndexingOutsideTheTextGivesZero) {
  // Index 3 of "abc" is the terminator's place, while 5 and -1 lie outside the text. All of them,
  // and any index tried on a null string, must give zero without reading beyond the buffer.
  const struct {
    const char* text;
    int index;
    char expected;
  } cases[] = {{"abc", 0, 'a'},   {"abc", 2, 'c'},    {"abc", 3, '\0'}, {"abc", 5, '\0'},
               {"abc", -1, '\0'}, {nullptr, 0, '\0'}, {"", 0, '\0'}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << shown(c.text) << "[" << c.index << "]");
    EXPECT_EQ(RString(c.text)[c.index], c.expected);
  }
}

// RString also converts to a character pointer, so an index type without an exact match can
// compete with the built-in pointer subscript, which checks no range. The negative and oversized
// indexes must still give zero.
TEST(RStringTest, IndexingWithOtherIntegerTypes) {
  const RString s("abc");
  EXPECT_EQ(s[2L], 'c');
  EXPECT_EQ(s[static_cast<size_t>(1)], 'b');
  EXPECT_EQ(s[static_cast<short>(0)], 'a');
  EXPECT_EQ(s[-1L], '\0');
  // The addition is done in long, so where long is wider than int it gives 2147483648 without
  // overflow, a value no int can hold.
  EXPECT_EQ(s[static_cast<long>(INT_MAX) + 1], '\0');
}

// These checks need a comparison of text. The built-in comparison of pointers would find s and
// same different, because the two arrays have different addresses.
TEST(RStringTest, ComparesWithMutableCharPointers) {
  char same[] = "abc";
  char other[] = "abd";
  char* none = nullptr;
  const RString s("abc");
  EXPECT_TRUE(s == same);
  EXPECT_TRUE(same == s);
  EXPECT_FALSE(s != same);
  EXPECT_FALSE(s == other);
  EXPECT_TRUE(s != other);
  EXPECT_TRUE(RString() == none);
  EXPECT_TRUE(RString("") == none);
  EXPECT_TRUE(s != none);
}

TEST(RStringTest, EqualityTreatsNullAsEmpty) {
  const struct {
    const char* a;
    const char* b;
    bool equal;
  } cases[] = {{nullptr, "", true},  {nullptr, nullptr, true}, {"abc", "abc", true}, {"abc", "abd", false},
               {"abc", "ab", false}, {"", "a", false},         {nullptr, "a", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << shown(c.a) << " vs " << shown(c.b));
    const RString a(c.a);
    const RString b(c.b);
    EXPECT_EQ(a == b, c.equal);
    EXPECT_EQ(b == a, c.equal);
    // The mixed forms compare a string with a raw pointer, which may itself be null, and must
    // agree with the comparison of two strings.
    EXPECT_EQ(a == c.b, c.equal);
    EXPECT_EQ(b == c.a, c.equal);
    EXPECT_EQ(a != b, !c.equal);
    EXPECT_EQ(a != c.b, !c.equal);
  }
}

TEST(RStringTest, LengthAndCounts) {
  EXPECT_EQ(RString("hello").get_length(), 5);
  const struct {
    const char* text;
    char c;
    int count;
  } cases[] = {{"a/b/c", '/', 2}, {nullptr, '/', 0}, {"", 'a', 0}, {"aaa", 'a', 3}, {"abc", 'x', 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(shown(c.text));
    EXPECT_EQ(RString(c.text).getNbOf(c.c), c.count);
  }
}

TEST(RStringTest, GetPosFindsTheNthOccurrence) {
  // Occurrences count from 1. When there are fewer than n, or n is 0, the result is the text's
  // length, so "a/b" with n = 2 gives 3; a null string gives -1. A result of 0 is therefore a hit
  // in "/" but a miss in "", and callers have to compare it with the length.
  const struct {
    const char* text;
    char c;
    int n;
    int expected;
  } cases[] = {{"a/b/c", '/', 2, 3}, {"a/b", '/', 2, 3}, {nullptr, '/', 1, -1}, {"a/b/c", '/', 1, 1},
               {"abc", 'x', 1, 3},   {"a/b", '/', 0, 3}, {"", '/', 1, 0},       {"/", '/', 1, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << shown(c.text) << " n=" << c.n);
    EXPECT_EQ(RString(c.text).getPos(c.c, c.n), c.expected);
  }
}

TEST(RStringTest, ContainsText) {
  // An empty part is found in any non-null text, even an empty one. A null on either side gives
  // false, so null and empty differ here although == treats them alike.
  const struct {
    const char* text;
    const char* part;
    bool expected;
  } cases[] = {{"abc", "bc", true},     {"abc", "", true},    {"", "", true},       {nullptr, "", false},
               {"abc", nullptr, false}, {"abc", "cd", false}, {"abc", "abc", true}, {"ab", "abc", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << shown(c.text) << " / " << shown(c.part));
    EXPECT_EQ(RString(c.text).contains(RString(c.part)), c.expected);
  }
}

TEST(RStringTest, ContainsCharacter) {
  EXPECT_TRUE(RString("abc").contains('b'));
  EXPECT_FALSE(RString("abc").contains('z'));
  EXPECT_FALSE(RString().contains('a'));
  // The terminator does not count as part of the text, whereas strchr would find it.
  EXPECT_FALSE(RString("abc").contains('\0'));
}

TEST(RStringTest, EndBy) {
  // The row with "ab" and "abc" has a suffix longer than the text, where a comparison from the end
  // would start before the buffer.
  const struct {
    const char* text;
    const char* suffix;
    bool expected;
  } cases[] = {{"File.java", ".java", true}, {"a.java", "a.javax", false},
               {"java", "java", true},       {"abc", "", true},
               {nullptr, "", false},         {"abc", nullptr, false},
               {"ab", "abc", false},         {"a.jav", ".java", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << shown(c.text) << " / " << shown(c.suffix));
    EXPECT_EQ(RString(c.text).endBy(RString(c.suffix)), c.expected);
  }
}

TEST(RStringTest, ChangeAndRemoveCharacters) {
  RString path("a.b.c");
  path.changeChar('.', '/');
  EXPECT_TRUE(HasText(path, "a/b/c"));
  RString truncated("ab.cd");
  // Writing a zero character ends the text at that place, so the string becomes "ab" and its
  // length has to follow.
  truncated.changeChar('.', '\0');
  EXPECT_TRUE(HasText(truncated, "ab"));
  RString spaced(" a b  c ");
  spaced.removeChar(' ');
  EXPECT_TRUE(HasText(spaced, "abc"));
  RString untouched("abc");
  untouched.removeChar('x');
  EXPECT_TRUE(HasText(untouched, "abc"));
  RString null;
  null.changeChar('a', 'b');
  null.removeChar('a');
  EXPECT_TRUE(HasText(null, nullptr));
}

TEST(RStringTest, ChangeRStringReplacesNonOverlappingOccurrences) {
  // The search runs from left to right and goes on after each match, so "aaa" gives "b" and a
  // leftover "a". Inserted text is not searched again, otherwise replacing "b" by "bb" would never
  // end. An empty or null pattern, or a null replacement, leaves the text alone, while an empty
  // replacement deletes the matches.
  const struct {
    const char* text;
    const char* pattern;
    const char* replacement;
    const char* expected;
  } cases[] = {
      {"a.class.b.class", ".class", "", "a.b"},
      {"aaaa", "aa", "b", "bb"},
      {"aaa", "aa", "b", "ba"},
      {"abc", "b", "bb", "abbc"},
      {"abab", "ab", "x", "xx"},
      {"x.y", ".", "::", "x::y"},
      {"abc", "x", "y", "abc"},
      {"abc", "", "y", "abc"},
      {"abc", nullptr, "y", "abc"},
      {"abc", "b", nullptr, "abc"},
      {nullptr, "a", "b", nullptr},
      {"", "a", "b", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << shown(c.text) << " / " << shown(c.pattern) << " -> "
                                    << shown(c.replacement));
    RString byPointer(c.text);
    byPointer.changeRString(c.pattern, c.replacement);
    EXPECT_TRUE(HasText(byPointer, c.expected));
    RString byString(c.text);
    byString.changeRString(RString(c.pattern), RString(c.replacement));
    EXPECT_TRUE(HasText(byString, c.expected));
  }
}

TEST(RStringTest, CutAndGetPartKeepAnInclusiveRange) {
  // A range counts only if 0 <= first <= last < length. Anything else leaves the text whole and is
  // not clamped: 2..9 on "abc" gives "abc", not "c".
  const struct {
    const char* text;
    int first;
    int last;
    const char* expected;
  } cases[] = {{"abc", 0, -1, "abc"},    {"abc", 2, 9, "abc"},  {"abc", 1, 2, "bc"},  {"abc", 1, 1, "b"},
               {"abc", 2, 1, "abc"},     {"abc", -1, 1, "abc"}, {"abc", 0, 2, "abc"}, {"abc", 0, 0, "a"},
               {nullptr, 0, 0, nullptr}, {"", 0, 0, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << shown(c.text) << " " << c.first << ".." << c.last);
    RString cut(c.text);
    cut.cut(c.first, c.last);
    EXPECT_TRUE(HasText(cut, c.expected));
    const RString original(c.text);
    EXPECT_TRUE(HasText(original.getPart(c.first, c.last), c.expected));
    // Unlike cut, getPart must leave its own string unchanged.
    EXPECT_TRUE(HasText(original, c.text));
  }
}

TEST(RStringTest, SetFormatedTruncatesOrPads) {
  // The width includes the terminator, so width 4 keeps three characters and width 5 pads "ab" to
  // "ab  ". Width 1 leaves no room for text, width 0 changes nothing, and a null string is padded
  // as if it were empty.
  const struct {
    const char* text;
    int width;
    const char* expected;
  } cases[] = {{"abcdef", 4, "abc"}, {"ab", 5, "ab  "},  {"ab", 1, ""},
               {"ab", 0, "ab"},      {nullptr, 3, "  "}, {"abc", 4, "abc"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << shown(c.text) << " width " << c.width);
    RString s(c.text);
    s.setFormated(c.width);
    EXPECT_TRUE(HasText(s, c.expected));
  }
}

TEST(RStringTest, PackSpacesCollapsesBlanks) {
  // Inner runs shrink to one blank and blanks at either end vanish. A text of blanks becomes empty
  // and not null.
  const struct {
    const char* text;
    const char* expected;
  } cases[] = {{"  a   b  ", "a b"}, {"a b", "a b"}, {"   ", ""}, {nullptr, nullptr},
               {"a  ", "a"},         {"  x", "x"},   {"", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(shown(c.text));
    RString s(c.text);
    s.packSpaces();
    EXPECT_TRUE(HasText(s, c.expected));
  }
}

TEST(RStringTest, GetLineAndGetTokenSplitTheText) {
  // Pieces count from 1, and a separator ends a piece instead of opening another: "a\n" has one
  // piece, "a,b," has two. An empty piece gives "", while a piece that does not exist gives null,
  // so a caller can stop at the first null.
  const struct {
    const char* text;
    char separator;
    int n;
    const char* expected;
  } cases[] = {
      {"one\ntwo\n\nfour", '\n', 1, "one"},
      {"one\ntwo\n\nfour", '\n', 2, "two"},
      {"one\ntwo\n\nfour", '\n', 3, ""},
      {"one\ntwo\n\nfour", '\n', 4, "four"},
      {"one\ntwo\n\nfour", '\n', 5, nullptr},
      {"one\ntwo", '\n', 0, nullptr},
      {"one\ntwo", '\n', -1, nullptr},
      {"a\n", '\n', 1, "a"},
      {"a\n", '\n', 2, nullptr},
      {"\n", '\n', 1, ""},
      {"", '\n', 1, nullptr},
      {nullptr, '\n', 1, nullptr},
      {"a,b,,c", ',', 3, ""},
      {"a,b,,c", ',', 4, "c"},
      {"a,b,", ',', 2, "b"},
      {"a,b,", ',', 3, nullptr},
      {",a", ',', 1, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << shown(c.text) << " piece " << c.n);
    const RString text(c.text);
    EXPECT_TRUE(HasText(text.getToken(c.separator, c.n), c.expected));
    if (c.separator == '\n') {
      EXPECT_TRUE(HasText(text.getLine(c.n), c.expected));
    }
  }
}

TEST(RStringTest, HtmlWrappers) {
  RString title("Report");
  title.asciiToHtmlTitle();
  EXPECT_TRUE(HasText(title, "<title>Report</title>"));
  // Levels outside 1 to 6 are clamped to the nearest valid heading.
  const struct {
    int level;
    const char* expected;
  } cases[] = {{0, "<h1>T</h1>"}, {-3, "<h1>T</h1>"}, {1, "<h1>T</h1>"},
               {3, "<h3>T</h3>"}, {6, "<h6>T</h6>"},  {9, "<h6>T</h6>"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    RString s("T");
    s.asciiToHtmlParagraph(c.level);
    EXPECT_TRUE(HasText(s, c.expected));
  }
  // Wrapping must not turn a null string into a pair of empty tags.
  RString null;
  null.asciiToHtmlTitle();
  null.asciiToHtmlParagraph(2);
  EXPECT_TRUE(HasText(null, nullptr));
}

TEST(RStringTest, NumbersReadFromTheText) {
  // Reading skips leading blanks and stops at the first character that does not fit, so "1.5e2" is
  // 1 as an integer but 150 as a double. The expected values are exactly representable, which
  // allows comparison without a tolerance.
  const struct {
    const char* text;
    int asInt;
    double asDouble;
  } cases[] = {{"42abc", 42, 42.0}, {"  -7", -7, -7.0}, {"abc", 0, 0.0},    {nullptr, 0, 0.0},
               {"1.5e2", 1, 150.0}, {"", 0, 0.0},       {"+3.25x", 3, 3.25}};
  for (const auto& c : cases) {
    SCOPED_TRACE(shown(c.text));
    const RString s(c.text);
    EXPECT_EQ(s.MStr2Int(), c.asInt);
    EXPECT_EQ(s.MStr2Double(), c.asDouble);
    EXPECT_EQ(s.MStr2Float(), static_cast<float>(c.asDouble));
  }
}

TEST(RStringTest, StreamExtractionAppendsUpToEndOrByteFF) {
  std::istringstream whole("line one\nline two\n");
  RString s("> ");
  whole >> s;
  EXPECT_TRUE(HasText(s, "> line one\nline two\n"));

  // The literal is split because c and d are hexadecimal digits and would otherwise be read as
  // part of the \xff escape.
  std::istringstream stopped(
      std::string("ab\xff"
                  "cd"));
  RString t;
  stopped >> t;
  EXPECT_TRUE(HasText(t, "ab"));
  // The stopping byte is taken from the stream but not stored, so the next read gives the
  // character after it.
  EXPECT_EQ(stopped.get(), 'c');

  std::istringstream empty("");
  RString kept("k");
  empty >> kept;
  EXPECT_TRUE(HasText(kept, "k"));
}

// ---- growth and the stored length ---------------------------------------------

// Number of times the buffer moved over count appends of piece, the text
// being checked at the end.
int bufferMovesOverAppends(RString& s, const char* piece, int count) {
  int moves = 0;
  // Only the address is kept for comparison; the old buffer is not read through it. For a null
  // string it is a null pointer, so the first allocation counts as a move.
  const char* before = s;
  for (int i = 0; i < count; ++i) {
    s += piece;
    const char* after = s;
    if (after != before) ++moves;
    before = after;
  }
  return moves;
}

TEST(RStringTest, AppendsInALoopMoveTheBufferLogarithmicallyOften) {
  constexpr int kAppends = 100000;
  const struct {
    const char* start;
    const char* piece;
  } cases[] = {{nullptr, "x"}, {"", "x"}, {"head", "a longer piece;\n"}, {nullptr, "0123456789012345678901234567890"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "start=" << shown(c.start) << " piece=" << c.piece);
    RString s(c.start);
    // The longest piece makes 3.1 million characters. Doubling reaches that in about 22 moves and
    // growth by half in about 37, so the limit of 64 does not depend on one growth factor.
    const int moves = bufferMovesOverAppends(s, c.piece, kAppends);
    // A geometric capacity moves the buffer O(log n) times; an exact one on
    // every append.
    EXPECT_LE(moves, 64);
    // Building a std::string from a null pointer is undefined, so a null start becomes an empty
    // one in the model.
    std::string expected(c.start != nullptr ? c.start : "");
    for (int i = 0; i < kAppends; ++i) expected += c.piece;
    EXPECT_EQ(s.get_length(), static_cast<int>(expected.size()));
    EXPECT_TRUE(HasText(s, expected.c_str()));
  }
}

TEST(RStringTest, CharacterAndNumberAppendsShareTheGrowth) {
  RString s;
  int moves = 0;
  const char* before = s;
  std::string expected;
  for (int i = 0; i < 50000; ++i) {
    s += 'c';
    s += i;
    expected += 'c';
    expected += std::to_string(i);
    // The cast forces a comparison of addresses; without it the string's own != could compare
    // text. The address is checked once per round, so two moves in one round count as one.
    if (static_cast<const char*>(s) != before) ++moves;
    before = s;
  }
  EXPECT_LE(moves, 64);
  EXPECT_TRUE(HasText(s, expected.c_str()));
}

// A string whose buffer has room to spare after many appends behaves like
// any other: copies, assignment, moves and every edit see only its text.
TEST(RStringTest, StringsWithSpareCapacityKeepTheirValue) {
  RString grown("ab");
  for (int i = 0; i < 100; ++i) grown += "cd";
  std::string text = "ab";
  for (int i = 0; i < 100; ++i) text += "cd";
  RString copy(grown);
  EXPECT_TRUE(HasText(copy, text.c_str()));
  EXPECT_EQ(copy.get_length(), grown.get_length());
  EXPECT_NE(static_cast<const char*>(copy), static_cast<const char*>(grown));
  copy += "!";
  EXPECT_TRUE(HasText(grown, text.c_str()));

  RString assigned("zz");
  assigned = grown;
  EXPECT_TRUE(HasText(assigned, text.c_str()));
  // The text shrinks from 202 characters to 2 while its buffer may stay large. The checks below
  // make sure that neither the length nor an index still shows the old text, and that the next
  // append starts right after "ab".
  grown.cut(0, 1);
  EXPECT_TRUE(HasText(grown, "ab"));
  EXPECT_EQ(grown.get_length(), 2);
  EXPECT_EQ(grown[2], '\0');
  grown += "x";
  EXPECT_TRUE(HasText(grown, "abx"));
  RString moved(std::move(assigned));
  EXPECT_EQ(moved.get_length(), static_cast<int>(text.size()));
  // Removing all 100 copies of "cd" leaves the first two characters. The stored length must have
  // come along with the move and must shrink with the edit.
  moved.changeRString("cd", "");
  EXPECT_TRUE(HasText(moved, "ab"));
  moved += "yz";
  EXPECT_TRUE(HasText(moved, "abyz"));
  EXPECT_EQ(moved.get_length(), 4);
}

// The same random edits applied to an RString and to a std::string give
// the same text and length after every step; appends dominate so that the
// string keeps spare capacity between the other edits.
TEST(RStringTest, RandomEditsAgreeWithStdString) {
  // A fixed seed makes each run draw the same edits, so a failure comes back at the same round and
  // step.
  std::mt19937 random(20260101);
  const char* const pieces[] = {"", "a", "b c", "  ", "ab", ".class", "xyz\n", "a  b "};
  for (int round = 0; round < 20; ++round) {
    // The string starts empty and not null because the model cannot be null and HasText would tell
    // the two apart.
    RString s("");
    std::string model;
    for (int step = 0; step < 400; ++step) {
      const char* piece = pieces[random() % std::size(pieces)];
      const int length = static_cast<int>(model.size());
      // Values 7 to 11 have no case of their own and reach the default, so 5 draws in 12 append.
      switch (random() % 12) {
        case 0:
          s.prepend(piece);
          model.insert(0, piece);
          break;
        case 1:
          if (length > 0) {
            // The text must not be empty, since a remainder by zero is undefined. With length 5
            // and first 2, last falls in 2..4, so the range given to cut is always valid.
            const int first = static_cast<int>(random() % length);
            const int last = first + static_cast<int>(random() % (length - first));
            s.cut(first, last);
            model = model.substr(first, last - first + 1);
          }
          break;
        case 2: {
          s.changeRString("ab", "b");
          std::string replaced;
          // The model replaces by hand from left to right: "aab" copies the first "a", writes "b"
          // for the "ab" and skips its second character, giving "ab". At the last character
          // compare sees only one character and cannot match.
          for (size_t i = 0; i < model.size(); ++i) {
            const bool hit = model.compare(i, 2, "ab") == 0;
            replaced += hit ? 'b' : model[i];
            if (hit) ++i;
          }
          model = replaced;
          break;
        }
        case 3:
          s.changeChar('b', 'q');
          for (char& c : model) c = c == 'b' ? 'q' : c;
          break;
        case 4:
          s.removeChar(' ');
          std::erase(model, ' ');
          break;
        case 5:
          s.changeChar('\n', '\0');
          // Without a newline, find returns npos and substr keeps the whole text.
          model = model.substr(0, model.find('\n'));
          break;
        case 6: {
          const RString copy(s);
          s = copy;
          break;
        }
        default:
          s += piece;
          model += piece;
          break;
      }
      // The fatal checks stop at the first difference, since later steps would only repeat it.
      ASSERT_EQ(s.get_length(), static_cast<int>(model.size())) << "round " << round << " step " << step;
      ASSERT_TRUE(HasText(s, model.c_str())) << "round " << round << " step " << step;
      ASSERT_EQ(s[static_cast<int>(model.size())], '\0');
      if (!model.empty()) {
        ASSERT_EQ(s[static_cast<int>(model.size()) - 1], model.back());
      }
    }
  }
}

}  // namespace
