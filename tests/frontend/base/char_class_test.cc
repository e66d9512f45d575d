// Tests of the identifier character classes.
#include "frontend/base/char_class.h"

#include <gtest/gtest.h>

namespace frontend {
namespace {

TEST(CharClass, IdentifierStartAndPart) {
  struct Case {
    char32_t cp;
    bool start;
    bool part;
  };
  const Case cases[] = {
      {'a', true, true},      {'Z', true, true},       {'$', true, true},      {'_', true, true},
      {'0', false, true},     {'9', false, true},      {' ', false, false},    {'-', false, false},
      {'@', false, false},    {0x7F, false, false},    {0, false, false},
      {0x00E9, true, true},   // é
      {0x03B1, true, true},   // α
      {0x65E5, true, true},   // 日
      {0x20AC, true, true},   // € (currency symbols may start identifiers)
      {0x0301, true, true},   // combining acute accent (accepted at the start too)
      {0x203F, true, true},   // undertie, a connector punctuation
      {0xFF04, true, true},   // fullwidth dollar sign
      {0x200C, true, true},   // zero width non-joiner
      {0x1D4B3, true, true},  // mathematical script X, beyond the BMP
      {0x20000, true, true},  // CJK extension B
      {0x0080, false, false}, {0x00A0, false, false},   // C1 control, no-break space
      {0x00A9, false, false}, {0x00D7, false, false},   // copyright, multiplication sign
      {0x2003, false, false}, {0x2028, false, false},   // em space, line separator
      {0x2192, false, false}, {0x2260, false, false},   // arrow, not-equal
      {0x3000, false, false}, {0x3001, false, false},   // ideographic space, comma
      {0xFEFF, false, false}, {0xFFFD, false, false},   // byte order mark, replacement character
      {0xD800, false, false}, {0xDFFF, false, false},   // lone surrogates
      {0x1F600, false, false},                          // emoji
      {0x110000, false, false},                         // not a code point
  };
  for (const Case& c : cases) {
    EXPECT_EQ(isIdentifierStart(c.cp), c.start) << std::hex << static_cast<unsigned>(c.cp);
    EXPECT_EQ(isIdentifierPart(c.cp), c.part) << std::hex << static_cast<unsigned>(c.cp);
  }
}

}  // namespace
}  // namespace frontend
