// Tests of the Halstead measures: the base counts formed after a scan, the
// derived measures and their fixed-point texts.
#include "metrics/halstead.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "metrics/source_scanner.h"
#include "metrics_test_util.h"

namespace {

using metrics_test::scanFile;

// Field order is n1, n2, N1, N2, the order in which the expected values below are braced. The
// defaulted comparison lets EXPECT_EQ check all four at once, and the stream operator labels them
// when a case fails.
struct Counts {
  int n1, n2, bigN1, bigN2;
  friend bool operator==(const Counts&, const Counts&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Counts& c) {
    return out << "{n1 " << c.n1 << ", n2 " << c.n2 << ", N1 " << c.bigN1 << ", N2 " << c.bigN2 << "}";
  }
};

// Reads the shared metTab, so call it after computeHalsteadTab() and before another scan.
Counts countsOfMetTab() {
  return Counts{metTab[kMetDistinctOperators], metTab[kMetDistinctOperands], metTab[kMetOperators],
                metTab[kMetOperands]};
}

// Totals count repeats, distinct counts do not: "x = x + x * x - x;" has the operators = + * - ;
// once each (n1 5, N1 5) and x five times (n2 1, N2 5). In the "abc" case the operands are s, abc,
// 'a' and a, so n2 is 4: the character literal stays apart from the name a.
TEST(HalsteadBaseCounts, FormedFromTheScan) {
  const struct {
    const char* text;
    Counts expected;
  } cases[] = {
      {"int a = b + 1;", {4, 3, 4, 3}},
      {"", {0, 0, 0, 0}},
      {";;", {1, 0, 2, 0}},
      {"x = x + x * x - x;", {5, 1, 5, 5}},
      {"s = \"abc\"; abc = 'a'; a = s;", {2, 4, 6, 6}},  // "abc" and abc are one operand
      {"f(a -> a::b, c...); @A assert enum", {10, 5, 10, 6}},
      {"public class A { int i; int j; }", {6, 3, 8, 3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    scanFile(c.text);
    computeHalsteadTab();
    EXPECT_EQ(countsOfMetTab(), c.expected);
    EXPECT_EQ(operandTable.getNbOfItems(), 0);  // emptied for the next file
  }
}

// Both files share the operand a. Were b still in the table, n2 would be 3 instead of 2.
TEST(HalsteadBaseCounts, TheNextFileStartsWithoutTheOperandsOfThePrevious) {
  scanFile("a = b;");
  computeHalsteadTab();
  scanFile("a = c;");
  computeHalsteadTab();
  EXPECT_EQ(countsOfMetTab(), (Counts{2, 2, 2, 2}));
}

// Joins key and value, so one vector comparison checks the keys, their order and the formatted
// numbers.
std::vector<std::string> entryTexts(const HalsteadCounts& counts) {
  std::vector<std::string> texts;
  for (const HalsteadEntry& entry : halsteadEntries(counts)) texts.push_back(std::string(entry.key) + "=" + entry.value);
  return texts;
}

// For {3, 2, 5, 3}, Volume is 8 * log2(5) = 18.575, Difficulty is 3/2 * 3/2 = 2.25, which integer
// division would make 1, and Effort is their product, 41.79. Multiplying the rounded 18.58 would
// give 41.81 instead. Errors is Volume / 3000 and TestingTime is Effort / 18. With no operands N2
// / n2 has no value, and Difficulty is expected as 0.
TEST(HalsteadMeasures, DerivedMeasuresAndTheirTexts) {
  const struct {
    const char* what;
    HalsteadCounts counts;  // n1, n2, N1, N2
    std::vector<std::string> expected;
  } cases[] = {
      {"int a = b + 1;",
       {4, 3, 4, 3},
       {"n1_n2=7", "N1_N2=7", "Volume=19.65", "Difficulty=2.00", "Effort=39.30", "Errors=0.01",
        "TestingTime=2.18"}},
      {"both quotients keep their fractions",
       {19, 14, 45, 21},
       {"n1_n2=33", "N1_N2=66", "Volume=332.93", "Difficulty=14.25", "Effort=4744.25", "Errors=0.11",
        "TestingTime=263.57"}},
      {"odd n1 and a fractional N2 / n2",
       {3, 2, 5, 3},
       {"n1_n2=5", "N1_N2=8", "Volume=18.58", "Difficulty=2.25", "Effort=41.79", "Errors=0.01",
        "TestingTime=2.32"}},
      {"an empty file",
       {0, 0, 0, 0},
       {"n1_n2=0", "N1_N2=0", "Volume=0.00", "Difficulty=0.00", "Effort=0.00", "Errors=0.00",
        "TestingTime=0.00"}},
      {"operators and no operand",
       {2, 0, 4, 0},
       {"n1_n2=2", "N1_N2=4", "Volume=4.00", "Difficulty=0.00", "Effort=0.00", "Errors=0.00",
        "TestingTime=0.00"}},
      {"a vocabulary of one",
       {0, 1, 0, 3},
       {"n1_n2=1", "N1_N2=3", "Volume=0.00", "Difficulty=0.00", "Effort=0.00", "Errors=0.00",
        "TestingTime=0.00"}},
      {"a large file",
       {60, 2000, 150000, 120000},
       {"n1_n2=2060", "N1_N2=270000", "Volume=2972275.73", "Difficulty=1800.00", "Effort=5350096310.33",
        "Errors=990.76", "TestingTime=297227572.80"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(entryTexts(c.counts), c.expected);
  }
}

// Rounding may carry through every digit, as 99.999 to 100.00, and large values such as 1e15 are
// written without an exponent.
TEST(HalsteadMeasures, FixedPointWithTwoDecimals) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {0, "0.00"},           {19.651484454403228, "19.65"}, {0.006, "0.01"},     {0.004, "0.00"},
      {2.675, "2.67"},  // the nearest double lies below 2.675
      {1234567.891, "1234567.89"}, {1e15, "1000000000000000.00"}, {99.999, "100.00"}, {7, "7.00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(formatFixed2(c.value), c.text);
  }
}

}  // namespace
