// The Halstead base counts after a scan, and the derived measures with the
// texts the metrics file carries.
#include "metrics/halstead.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "metrics/source_scanner.h"

void computeHalsteadTab() {
  int distinct = 0;
  int occurrences = 0;
  for (const int count : opTab) {
    if (count == 0) continue;
    ++distinct;
    occurrences += count;
  }
  // The entry for operand occurrences is not set here, so metTab must already hold it when the
  // caller copies the table.
  metTab[kMetDistinctOperators] = distinct;
  metTab[kMetOperators] = occurrences;
  // The count has to be read before the release below empties the table.
  metTab[kMetDistinctOperands] = operandTable.getNbOfItems();
  operandTable.release();
}

// With n1 = 4, n2 = 4, N1 = 10 and N2 = 6: n = 8, N = 16, V = 16 * 3 = 48, D = 2 * 1.5 = 3, E =
// 144, errors 0.016 and testing time 8.
HalsteadMeasures computeHalsteadMeasures(const HalsteadCounts& counts) {
  HalsteadMeasures m;
  m.vocabulary = counts.distinctOperators + counts.distinctOperands;
  m.length = counts.operators + counts.operands;
  if (m.vocabulary != 0) m.volume = m.length * (std::log(m.vocabulary) / std::log(2.0));
  if (counts.distinctOperands != 0) {
    // The 2.0 and the cast keep both divisions real; in integers 6 / 4 would give 1.
    m.difficulty = (counts.distinctOperators / 2.0) * (static_cast<double>(counts.operands) / counts.distinctOperands);
  }
  m.effort = m.volume * m.difficulty;
  m.errors = m.volume / 3000;
  m.testingTime = m.effort / 18;
  return m;
}

std::string formatFixed2(double value) {
  char buffer[400];  // the fixed form of any finite double fits
  const std::to_chars_result result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
  if (result.ec != std::errc()) return std::string();
  // to_chars writes no terminating null, so result.ptr marks the end.
  return std::string(buffer, result.ptr);
}

std::array<HalsteadEntry, 7> halsteadEntries(const HalsteadCounts& counts) {
  // Rounding happens only in the texts: 0.016 errors becomes "0.02".
  const HalsteadMeasures m = computeHalsteadMeasures(counts);
  return {{
      {"n1_n2", std::to_string(m.vocabulary)},
      {"N1_N2", std::to_string(m.length)},
      {"Volume", formatFixed2(m.volume)},
      {"Difficulty", formatFixed2(m.difficulty)},
      {"Effort", formatFixed2(m.effort)},
      {"Errors", formatFixed2(m.errors)},
      {"TestingTime", formatFixed2(m.testingTime)},
  }};
}
