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

std::string format(const Diagnostic& d) {
  FILE* out = std::tmpfile();
  construct_message(d, out);
  std::string text;
  std::rewind(out);
  for (int c; (c = std::fgetc(out)) != EOF;) text += static_cast<char>(c);
  std::fclose(out);
  return text;
}

Diagnostic at(const char* file, unsigned line, unsigned column, MessageId id, int severity,
              std::vector<FillIn> fillIns, const std::u16string& source) {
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

TEST(MessageTable, FixedNumbers) {
  EXPECT_EQ(frontend::englishMessageText(1), u"remark");
  EXPECT_EQ(frontend::englishMessageText(5), u"catastrophic error");
  EXPECT_EQ(frontend::englishMessageText(7), u"internal error");
  EXPECT_EQ(frontend::englishMessageText(235), u"at end of file");
  EXPECT_TRUE(frontend::englishMessageText(0).empty());
  EXPECT_TRUE(frontend::englishMessageText(267).empty());
  EXPECT_EQ(get_message_text(2).toStdString(), "warning");
}

}  // namespace
