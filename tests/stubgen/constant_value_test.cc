// Tests of the constant values stubs keep: Java's constant expressions
// evaluated over models the real front end builds, one table of fields and
// the literal each must give (or none); the fixture is also compiled with
// javac.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "common/temp_dir.h"
#include "frontend/java_tools.h"
#include "frontend/model_fixture.h"
#include "stubgen/constant_value.h"

namespace {

using Files = std::vector<std::pair<std::string, std::string>>;

// One row of the table. The declaration is pasted verbatim into the generated class, and field
// must repeat the name it declares, because the test looks the member up by that name.
struct Case {
  const char* declaration;  // a member of class p.Values
  const char* field;
  const char* literal;  // nullptr: no constant
};

// All rows end up in one class, so field names must be unique and a row may read another, as
// CHOSEN reads INT_WRAP. Rows without a constant must still compile. Shift counts are masked to
// the width of the left operand: 1 << 33 shifts by 33 & 31 = 1 and gives 2. In MIXED, 5 % -3 is 2
// and -7 / 2 is -3, so the product is -6 and ~0 ^ -6 is 5.
const Case kCases[] = {
    {"static final int INT_WRAP = 0x7fffffff + 1;", "INT_WRAP", "-2147483648"},
    {"static final int INT_SHIFT = 1 << 33;", "INT_SHIFT", "2"},
    {"static final int UNSIGNED = -1 >>> 28;", "UNSIGNED", "15"},
    {"static final int SIGNED = -16 >> 2;", "SIGNED", "-4"},
    {"static final long LONG_SHIFT = 1L << 65;", "LONG_SHIFT", "2L"},
    {"static final long WIDENED = 5;", "WIDENED", "5L"},
    {"static final long LONG_MIN = -9223372036854775808L;", "LONG_MIN", "-9223372036854775808L"},
    {"static final char NEXT = 'A' + 1;", "NEXT", "(char) 66"},
    {"static final char ALL_ONES = (char) -1;", "ALL_ONES", "(char) 65535"},
    {"static final byte NARROWED = (byte) 200;", "NARROWED", "(byte) -56"},
    {"static final short SMALL = -3;", "SMALL", "(short) -3"},
    {"static final int MIXED = ~0 ^ (5 % -3) * (-7 / 2);", "MIXED", "5"},
    {"static final int TRUNCATED = (int) 3.9;", "TRUNCATED", "3"},
    {"static final int SATURATED = (int) -1e20;", "SATURATED", "-2147483648"},
    {"static final double INT_DIVISION = 1 / 2;", "INT_DIVISION", "0x0p+0"},
    {"static final double HALF = 1.0 / 2;", "HALF", "0x1p-1"},
    {"static final float FLOAT = 1.5f;", "FLOAT", "0x1.8p+0f"},
    {"static final double NOT_A_NUMBER = 0.0 / 0.0;", "NOT_A_NUMBER", "0.0 / 0.0"},
    {"static final double MINUS_INFINITY = -1 / 0.0;", "MINUS_INFINITY", "-1.0 / 0.0"},
    {"static final boolean FLAG = !(1 < 2) || 3 == 3 && true;", "FLAG", "true"},
    {"static final int CHOSEN = INT_WRAP < 0 ? 1 : 2;", "CHOSEN", "1"},
    {"static final int OTHER = Other.BASE + 1;", "OTHER", "41"},
    {"static final int INTERFACE_CONSTANT = Codes.LF * 2;", "INTERFACE_CONSTANT", "20"},
    {"static final String JOINED = \"a\\\"b\" + 1 + 'c' + true + Other.BASE;", "JOINED", "\"a\\\"b1ctrue40\""},
    {"static final String CONTROL = \"x\\n\\\\\";", "CONTROL", "\"x\\012\\\\\""},
    {"static final String WIDE = \"\\u00e9\";", "WIDE", "\"\\u00e9\""},
    {"static final String DOUBLE_TEXT = \"d\" + 0.5;", "DOUBLE_TEXT", nullptr},
    {"static final int BY_ZERO = 1 / 0;", "BY_ZERO", nullptr},
    {"static final int CALLED = Integer.parseInt(\"1\");", "CALLED", nullptr},
    {"static final Object OBJECT = \"s\";", "OBJECT", nullptr},
    {"static int NOT_FINAL = 1;", "NOT_FINAL", nullptr},
    {"final int NOT_STATIC = 1;", "NOT_STATIC", nullptr},
    {"static final int[] ARRAY = {1};", "ARRAY", nullptr},
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.field; }

// Builds the sources from the table, one member per row, so that both tests below see the same
// text. Other and Codes supply the 40 and 10 that rows read across classes.
Files files() {
  std::string values = "package p;\n\npublic class Values {\n";
  for (const Case& c : kCases) values += std::string("    ") + c.declaration + "\n";
  values += "}\n";
  // LF needs no modifiers, since interface fields are implicitly public, static and final.
  return {{"p/Values.java", values},
          {"p/Other.java", "package p;\n\npublic class Other {\n    public static final int BASE = 40;\n}\n"},
          {"p/Codes.java", "package p;\n\npublic interface Codes {\n    int LF = 0xA;\n}\n"}};
}

class ConstantValueTest : public testing_model::ModelFixture {};

TEST_F(ConstantValueTest, GivesEachConstantsLiteralOfItsType) {
  ASSERT_EQ(analyse(files(), true), kFrontEndOk);
  ASSERT_EQ(front_end_error_count(), 0);
  a_reference_type* values = type(unit("p/Values.java"), "Values");
  ASSERT_NE(values, nullptr);
  for (const Case& c : kCases) {
    // The cast is unchecked, so a row must name a field, not a method or nested type. A name that
    // is not found ends the whole test, while a wrong literal lets the remaining rows run.
    const auto* field = static_cast<const a_variable*>(testing_model::find(values->members, c.field));
    ASSERT_NE(field, nullptr) << c.field;
    const std::optional<std::string> literal = stubgen::constantLiteral(field);
    // This case must be split off first, because comparing a std::string with a null pointer is
    // undefined.
    if (c.literal == nullptr) {
      EXPECT_FALSE(literal.has_value()) << c.field << ": " << literal.value_or("");
    } else {
      // The placeholder turns a missing literal into an ordinary mismatch that names the field.
      EXPECT_EQ(literal.value_or("(none)"), c.literal) << c.field;
    }
  }
}

// Compiles all rows together, so one invalid declaration fails the test; an empty result means
// javac accepted them.
TEST(ConstantValueFixture, IsValidJava) {
  if (!testing_java::jdkTool("javac")) GTEST_SKIP() << "javac not found";
  testing_fs::TempDir dir;
  EXPECT_EQ(testing_java::compileJava(dir, files()), "");
}

}  // namespace
