// The table of non-ASCII code points that are not identifier characters.
#include "frontend/base/char_class.h"

#include <algorithm>
#include <array>

namespace frontend {
namespace {

struct Range {
  char32_t first;
  char32_t last;
};

// Sorted, disjoint ranges of code points that never form identifiers.
constexpr std::array<Range, 40> kExcluded = {{
    {0x0080, 0x00A1},    // C1 controls, no-break space, inverted exclamation
    {0x00A6, 0x00A9},    // broken bar, section, diaeresis, copyright
    {0x00AB, 0x00B4},    // guillemet, not, soft hyphen, registered, degree, ...
    {0x00B6, 0x00B9},    // pilcrow, middle dot, cedilla, superscript one
    {0x00BB, 0x00BF},    // guillemet, vulgar fractions, inverted question
    {0x00D7, 0x00D7},    // multiplication sign
    {0x00F7, 0x00F7},    // division sign
    {0x1680, 0x1680},    // ogham space mark
    {0x2000, 0x200B},    // spaces, zero width space
    {0x2010, 0x2029},    // dashes, quotes, bullets, line and paragraph separators
    {0x202F, 0x203E},    // narrow no-break space, per mille, primes, ...
    {0x2041, 0x2053},    // punctuation (203F and 2040 are connectors)
    {0x2055, 0x205F},    // punctuation, medium mathematical space
    {0x2190, 0x2BFF},    // arrows, mathematical operators, technical, box
                         // drawing, shapes, dingbats, braille, ...
    {0x2E00, 0x2E7F},    // supplemental punctuation
    {0x3000, 0x3004},    // ideographic space and punctuation
    {0x3008, 0x3020},    // CJK brackets and marks
    {0x3030, 0x3030},    // wavy dash
    {0xD800, 0xDFFF},    // surrogates (a valid pair is tested as one code point)
    {0xFD3E, 0xFD3F},    // ornate parentheses
    {0xFE10, 0xFE19},    // vertical forms
    {0xFE30, 0xFE32},    // CJK compatibility forms ...
    {0xFE35, 0xFE4C},    // ... except the connectors FE33, FE34, FE4D-FE4F
    {0xFE50, 0xFE68},    // small form punctuation ...
    {0xFE6A, 0xFE6B},    // ... except the small dollar sign FE69
    {0xFEFF, 0xFEFF},    // byte order mark past the start of the file
    {0xFF01, 0xFF03},    // fullwidth punctuation, except the dollar sign FF04 ...
    {0xFF05, 0xFF0F},
    {0xFF1A, 0xFF20},
    {0xFF3B, 0xFF3E},    // ... and the low line FF3F
    {0xFF40, 0xFF40},
    {0xFF5B, 0xFF65},
    {0xFFF0, 0xFFFF},    // specials, replacement character, non-characters
    {0x1F000, 0x1FAFF},  // game symbols, emoji, pictographs
    {0x1FFFE, 0x1FFFF},  // non-characters of the supplementary planes ...
    {0x2FFFE, 0x2FFFF},
    {0x3FFFE, 0x3FFFF},
    {0xEFFFE, 0xEFFFF},
    {0xFFFFE, 0xFFFFF},
    {0x10FFFE, 0x10FFFF},
}};

constexpr bool sortedAndDisjoint() {
  for (std::size_t i = 1; i < kExcluded.size(); ++i) {
    if (kExcluded[i - 1].last >= kExcluded[i].first || kExcluded[i].first > kExcluded[i].last) return false;
  }
  return true;
}
static_assert(sortedAndDisjoint());

}  // namespace

bool isNonAsciiIdentifierChar(char32_t cp) {
  if (cp < 0x80 || cp > 0x10FFFF) return false;
  const auto range = std::upper_bound(kExcluded.begin(), kExcluded.end(), cp,
                                      [](char32_t c, const Range& r) { return c < r.last + 1; });
  // range is the first one ending at or after cp.
  return range == kExcluded.end() || cp < range->first;
}

}  // namespace frontend
