// Placeholder filling and literal printing of messages.
#include "driver/messages.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// A placeholder may repeat or come out of order, as its digit picks the value. %3 with a single
// value stays as it is, and so does a percent sign with no digit after it.
TEST(Placeholders, FilledInOrderInOnePass) {
  const struct {
    const char* text;
    QStringList values;
    const char* expected;
  } rows[] = {
      {"Error: file %1 does not exist\n", {"A.java"}, "Error: file A.java does not exist\n"},
      {"%2 before %1", {"one", "two"}, "two before one"},
      {"%1 and %1", {"x"}, "x and x"},
      {"value %1", {"%2%1"}, "value %2%1"},  // a value is never scanned again
      {"100% of %1", {"it"}, "100% of it"},
      {"%3 has no value", {"a"}, "%3 has no value"},
      {"ends with %", {}, "ends with %"},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(fillPlaceholders(QString::fromUtf8(row.text), row.values).toStdString(), row.expected) << row.text;
  }
}

TEST(Printing, WritesLiterallyNotAsAFormat) {
  FILE* out = std::tmpfile();
  ASSERT_NE(out, nullptr);
  localPrint(QStringLiteral("%s %n %d\n"), out);
  // A null string must add nothing: the bytes read back below are those of the first call alone.
  localPrint(QString(), out);
  std::rewind(out);
  char buffer[64] = {};
  const size_t n = std::fread(buffer, 1, sizeof buffer - 1, out);
  std::fclose(out);
  // Built from the count n, so the comparison covers every byte read, a zero byte too.
  EXPECT_EQ(std::string(buffer, n), "%s %n %d\n");
}

TEST(Printing, DiagnosticPrefix) { EXPECT_EQ(jStartMessage().toStdString(), "tavlinrun "); }

}  // namespace
