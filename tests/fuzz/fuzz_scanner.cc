// Fuzz target: the metrics source scanner. The bytes are scanned as text
// and, through a stream, as yylex reads a file: both must give the same
// counts. The Halstead measures are then formed and written out as the
// metrics file writes them.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "metrics/halstead.h"
#include "metrics/source_scanner.h"

namespace {

struct Counts {
  std::array<int, kMetTabSize> met;
  std::array<int, kOperatorCount> ops;
  int operands;
};

Counts taken() { return Counts{metTab, opTab, operandTable.getNbOfItems()}; }

bool same(const Counts& a, const Counts& b) { return a.met == b.met && a.ops == b.ops && a.operands == b.operands; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  initHalsteadTab();
  scanSourceText(text);
  const Counts fromText = taken();

  // A read-only stream over the bytes (fmemopen takes no buffer of size 0).
  FILE* stream = size == 0 ? nullptr : fmemopen(const_cast<std::uint8_t*>(data), size, "r");
  if (stream != nullptr) {
    initHalsteadTab();
    yyin = stream;
    const int status = yylex();
    yyin = nullptr;
    std::fclose(stream);
    if (status == kScanOk && !same(taken(), fromText)) {
      std::fprintf(stderr, "the scan of a stream differs from the scan of its text\n");
      std::abort();
    }
  }

  computeHalsteadTab();
  const HalsteadCounts counts{metTab[kMetDistinctOperators], metTab[kMetDistinctOperands], metTab[kMetOperators],
                              metTab[kMetOperands]};
  for (const auto& entry : halsteadEntries(counts)) (void)entry;
  (void)computeHalsteadMeasures(counts);
  return 0;
}
