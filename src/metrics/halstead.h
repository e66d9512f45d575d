// Halstead's software-science measures of a source file. The four base
// counts come from the token counts of the source scanner
// (source_scanner.h): computeHalsteadTab forms them in metTab once a file
// has been scanned. The seven derived measures, and the texts they are
// written as, are computed from the counts stored in the file's metric
// array when the metrics file is written (metric_file.h).
#pragma once

#include <array>
#include <string>

// Forms the distinct operators n1, their occurrences N1 (opTab entries that
// are not 0) and the distinct operands n2 (the texts of operandTable) in
// metTab, then empties operandTable for the next file.
void computeHalsteadTab();

// The four base counts of one file.
struct HalsteadCounts {
  int distinctOperators = 0;  // n1
  int distinctOperands = 0;   // n2
  int operators = 0;          // N1
  int operands = 0;           // N2
};

// The derived measures, in double precision where they are real numbers.
struct HalsteadMeasures {
  int vocabulary = 0;        // n = n1 + n2
  int length = 0;            // N = N1 + N2
  double volume = 0;         // V = N * log2(n), 0 when n is 0
  double difficulty = 0;     // D = (n1 / 2) * (N2 / n2), 0 when n2 is 0
  double effort = 0;         // E = V * D
  double errors = 0;         // V / 3000
  double testingTime = 0;    // E / 18
};

// The derived measures of counts.
HalsteadMeasures computeHalsteadMeasures(const HalsteadCounts& counts);

// One derived measure as the metrics file writes it.
struct HalsteadEntry {
  const char* key;    // "n1_n2", "N1_N2", "Volume", ...
  std::string value;  // a decimal integer, or fixed point with two decimals
};

// The seven derived measures of counts as key and value text, in the order
// the metrics file lists them: "n1_n2", "N1_N2", "Volume", "Difficulty",
// "Effort", "Errors", "TestingTime".
std::array<HalsteadEntry, 7> halsteadEntries(const HalsteadCounts& counts);

// value in fixed point: no exponent, a point, exactly two decimals rounded
// to the nearest, no padding; whatever the process's locale.
std::string formatFixed2(double value);
