// The layout of front-end diagnostics: header, location, severity and
// number, fill-ins, supplementary diagnostics and the caret line.
#include "driver/diagnostics.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

using frontend::Diagnostic;
using frontend::FillIn;
using frontend::MessageId;

// Goes through a temporary FILE because construct_message writes to a stream. Reading it back lets
// the tests compare the whole output, down to the last newline.
std::string format(const Diagnostic& d) {
  FILE* out = std::tmpfile();
  construct_message(d, out);
  std::string text;
  std::rewind(out);
  for (int c; (c = std::fgetc(out)) != EOF;) text += static_cast<char>(c);
  std::fclose(out);
  return text;
}

// Sets both hasPosition and hasSourceLine, so a test that wants no echo must switch it off
// afterwards, by clearing hasSourceLine or by setting atEndOfFile.
Diagnostic at(const char* file, unsigned line, unsigned column, MessageId id, int severity,
              std::vector<FillIn> fillIns, std::u16string_view source) {
  Diagnostic d;
  d.hasPosition = true;
  d.fileName = file;
  d.line = line;
  d.column = column;
  d.number = static_cast<int>(id);
  d.severity = severity;
  d.fillIns = std::move(fillIns);
  d.hasSourceLine = true;
  d.sourceLine = source;
  return d;
}

TEST(DiagnosticLayout, PrimaryErrorWithSourceLineAndCaret) {
  const Diagnostic d = at("src/A.java", 3, 12, MessageId::ExpectedToken, frontend::kError,
                          {{'t', u"';'"}, {'t', u"'int'"}}, u"\tint x = 1 int y;");
  // Column 12 is the i of the second "int": the tab is character 1 and ten more come before it.
  // The marker repeats the tab and has ten spaces, so the caret lines up whatever the tab width.
  EXPECT_EQ(format(d),
            "tavlinrun \"src/A.java\", line 3: error #40: expected ';' but found 'int'\n"
            "\tint x = 1 int y;\n"
            "\t          ^\n\n");
}

TEST(DiagnosticLayout, SeverityNamesAndDiscretionaryMark) {
  const struct {
    int severity;
    const char* expected;
  } rows[] = {
      {frontend::kRemark, "remark #51-D: "},
      {frontend::kWarning, "warning #51-D: "},
      {frontend::kDiscretionaryError, "error #51-D: "},
      {frontend::kError, "error #51: "},
      {frontend::kCatastrophe, "catastrophic error #51: "},
      {frontend::kCommandLineError, "command-line error #51: "},
      {frontend::kInternalError, "internal error #51: "},
  };
  for (const auto& row : rows) {
    // With no position or source line set, the severity follows the program name directly. The -D
    // after the number is expected for remarks, warnings and discretionary errors only.
    Diagnostic d;
    d.number = static_cast<int>(MessageId::NotAStatement);
    d.severity = row.severity;
    EXPECT_EQ(format(d), std::string("tavlinrun ") + row.expected + "not a statement\n") << row.severity;
  }
}

TEST(DiagnosticLayout, AtEndOfFileHasNoLineAndNoCaret) {
  Diagnostic d = at("A.java", 9, 1, MessageId::ExpectedToken, frontend::kError, {{'t', u"'}'"}, {'t', u"end of file"}},
                    u"class A {");
  d.atEndOfFile = true;
  EXPECT_EQ(format(d), "tavlinrun \"A.java\", at end of file: error #40: expected '}' but found end of file\n");
}

TEST(DiagnosticLayout, PercentSignsAndSupplements) {
  // A "%" in a file name or a fill-in is printed unchanged.
  Diagnostic d = at("100%s.java", 1, 1, MessageId::CannotOpenSource, frontend::kCatastrophe, {{'s', u"\"%d%n.java\""}},
                    u"x");
  d.hasSourceLine = false;
  Diagnostic note;
  note.number = static_cast<int>(MessageId::NotAStatement);
  d.supplements.push_back(note);
  EXPECT_EQ(format(d),
            "tavlinrun \"100%s.java\", line 1: catastrophic error #9: could not open source file \"%d%n.java\"\n"
            "not a statement\n");
}

TEST(FillIns, MarkersKindsIndexesAndPercent) {
  // An index counts among the fill-ins of one kind, not over the whole list: %t2 is C, the third
  // element, since B is of kind s. A marker without an index takes the first of its kind, so "%t
  // %s" leaves C unused.
  const std::vector<FillIn> fills = {{'t', u"A"}, {'s', u"B"}, {'t', u"C"}};
  const struct {
    const char16_t* text;
    const char16_t* expected;
    bool allUsed;
  } rows[] = {
      {u"%t1 %s %t2", u"A B C", true},
      {u"%t2 then %t1 and %s", u"C then A and B", true},
      {u"%t %s", u"A B", false},
      {u"100%% %t1%s%t2", u"100% ABC", true},
      {u"%tq12 %s %t1", u"C B A", true},  // option letters, and the last index digit counts
      {u"%x %s %t1 %t2", u"%x B A C", true},
      {u"trailing %", u"trailing %", false},
  };
  for (const auto& row : rows) {
    bool allUsed = false;
    const std::u16string out = frontend::expandFillIns(row.text, fills, &allUsed);
    EXPECT_EQ(out, row.expected);
    EXPECT_EQ(allUsed, row.allUsed);
  }
}

// A line's echo: whole up to 200 characters, else the 200 characters around
// the column (counted in characters from 1) with "..." where it was cut.
TEST(SourceEcho, WindowAroundTheColumnOfALongLine) {
  std::u16string letters;
  for (int i = 0; i < 250; ++i) letters += static_cast<char16_t>(u'a' + i % 26);
  const std::u16string two00(letters.substr(0, 200));
  const QString q = QString::fromStdU16String(letters);
  const auto spaces = [](int n) { return QString(n, QLatin1Char(' ')); };
  // The window starts at column - 101, held between 0 and 250 - 200 = 50: column 102 starts it at
  // 1, column 151 at 50, and later columns move the caret instead. A leading "..." adds three to
  // the marker, so column 250 gives 3 + 249 - 50 = 202 spaces. Column 0 counts as 1, and a column
  // past the end as one after the last character.
  const struct {
    std::u16string_view line;
    std::uint32_t column;
    QString text;
    QString marker;
  } rows[] = {
      {letters, 1, q.left(200) + "...", "^"},
      {letters, 50, q.left(200) + "...", spaces(49) + "^"},
      {letters, 101, q.left(200) + "...", spaces(100) + "^"},
      {letters, 102, "..." + q.mid(1, 200) + "...", spaces(103) + "^"},
      {letters, 125, "..." + q.mid(24, 200) + "...", spaces(103) + "^"},
      {letters, 151, "..." + q.mid(50), spaces(103) + "^"},
      {letters, 250, "..." + q.mid(50), spaces(202) + "^"},
      {letters, 251, "..." + q.mid(50), spaces(203) + "^"},  // just past the end
      {letters, 4000000000u, "..." + q.mid(50), spaces(203) + "^"},
      {letters, 0, q.left(200) + "...", "^"},
      {two00, 150, q.left(200), spaces(149) + "^"},
      {two00, 300, q.left(200), spaces(200) + "^"},
  };
  for (const auto& row : rows) {
    const SourceEcho echo = echoSourceLine(row.line, row.column);
    EXPECT_EQ(echo.text, row.text) << row.column;
    EXPECT_EQ(echo.marker, row.marker) << row.column;
  }
}

// Tabs keep their place in the marker line; a surrogate pair is one
// character and is never cut.
TEST(SourceEcho, TabsAndCharactersOfTwoUnits) {
  const std::u16string emoji = u"\U0001F600";
  std::u16string pairs;
  for (int i = 0; i < 250; ++i) pairs += emoji;
  // The 250 characters are 500 units. The marker gets one space for each character, not each unit:
  // 3 for the dots and 100 for the pairs before the caret.
  const SourceEcho cut = echoSourceLine(pairs, 125);
  QString expected = QStringLiteral("...");
  for (int i = 0; i < 200; ++i) expected += QString::fromStdU16String(emoji);
  EXPECT_EQ(cut.text, expected + "...");
  EXPECT_EQ(cut.marker, QString(103, QLatin1Char(' ')) + "^");

  std::u16string tabbed;
  for (int i = 0; i < 125; ++i) tabbed += u"\tx";
  // The window starts at character 31, also a tab. The 100 characters from there to the caret are
  // 50 times a tab and an x, hence 50 times a tab and a space.
  const SourceEcho withTabs = echoSourceLine(tabbed, 131);  // character 131 is a tab
  const QString q = QString::fromStdU16String(tabbed);
  EXPECT_EQ(withTabs.text, "..." + q.mid(30, 200) + "...");
  QString marker = QStringLiteral("   ");
  for (int i = 0; i < 50; ++i) marker += QStringLiteral("\t ");
  EXPECT_EQ(withTabs.marker, marker + "^");

  // Characters of two units throughout a line of 200 characters: whole.
  std::u16string mixed;
  // These are 200 characters but 300 units, and the limit counts characters. Four come before
  // column 5, and the two tabs among them reappear in the marker.
  for (int i = 0; i < 100; ++i) mixed += emoji + u"\t";
  const SourceEcho whole = echoSourceLine(mixed, 5);
  EXPECT_EQ(whole.text, QString::fromStdU16String(mixed));
  EXPECT_EQ(whole.marker, QStringLiteral(" \t \t^"));
}

TEST(DiscretionaryErrorBound, OnlyDiscretionaryPrimaryErrorsAreBounded) {
  DiscretionaryErrorBound bound(2);
  Diagnostic discretionary;
  discretionary.severity = frontend::kDiscretionaryError;
  Diagnostic hard;
  hard.severity = frontend::kError;
  Diagnostic warning;
  warning.severity = frontend::kWarning;
  Diagnostic supplement = discretionary;
  // Has the severity that the bound applies to but is not primary, so it is admitted even once the
  // bound is used up.
  supplement.primary = false;
  const struct {
    const Diagnostic* d;
    bool admitted;
  } sequence[] = {
      {&discretionary, true}, {&hard, true},          {&discretionary, true}, {&discretionary, false},
      {&hard, true},          {&warning, true},       {&supplement, true},    {&discretionary, false},
  };
  // The order of the steps matters, since admit counts as it goes. The first two discretionary
  // errors use up the bound of 2; the fourth and eighth steps are refused and make up notShown.
  for (const auto& step : sequence) EXPECT_EQ(bound.admit(*step.d), step.admitted);
  EXPECT_EQ(bound.notShown(), 2u);
  EXPECT_EQ(DiscretionaryErrorBound().notShown(), 0u);
}

TEST(MessageTable, FixedNumbers) {
  EXPECT_EQ(frontend::englishMessageText(1), u"remark");
  EXPECT_EQ(frontend::englishMessageText(5), u"catastrophic error");
  EXPECT_EQ(frontend::englishMessageText(7), u"internal error");
  EXPECT_EQ(frontend::englishMessageText(235), u"at end of file");
  EXPECT_TRUE(frontend::englishMessageText(0).empty());
  // 266 is a gap inside the table, so an empty text does not mean that the numbers have ended; 281
  // is past the last one.
  EXPECT_TRUE(frontend::englishMessageText(266).empty());
  EXPECT_EQ(frontend::englishMessageText(267), u"end of file");
  EXPECT_EQ(frontend::englishMessageText(280), u"this class");
  EXPECT_EQ(frontend::kMessageCount, 280);
  EXPECT_TRUE(frontend::englishMessageText(281).empty());
  EXPECT_EQ(get_message_text(2).toStdString(), "warning");
  EXPECT_EQ(get_message_text(280).toStdString(), "this class");
}

}  // namespace
