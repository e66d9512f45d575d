// Values of literal tokens, decoded from their spelling when the parser or
// attribution needs them (never in the lexer's loop). The lexer has already
// reported every malformed literal; the decoders accept any spelling and do
// their best with broken ones, keeping a bad escape as written.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace frontend {

// Whether an integer literal's value is representable (JLS 3.10.1).
enum class IntegerRange : std::uint8_t {
  Fits,
  OnlyNegated,  // 2147483648 or 9223372036854775808L: legal only after unary minus
  TooLarge,
  Malformed,    // no digits, or a digit outside the radix
};

struct IntegerValue {
  // The value as written. For hexadecimal, octal and binary literals it is
  // the bit pattern: as an int, 0xFFFFFFFF is -1.
  std::uint64_t value = 0;
  bool isLong = false;
  IntegerRange range = IntegerRange::Malformed;
};

// Decodes the spelling of an IntLiteral or LongLiteral token.
IntegerValue decodeInteger(std::u16string_view spelling);

// Whether a floating-point literal's value is representable (JLS 3.10.2).
enum class FloatRange : std::uint8_t {
  Fits,
  TooLarge,   // rounds to infinity
  TooSmall,   // not zero, but rounds to zero
  Malformed,
};

struct FloatValue {
  // The value, rounded to float for a float literal (then held exactly).
  double value = 0;
  bool isFloat = false;
  FloatRange range = FloatRange::Malformed;
};

// Decodes the spelling of a FloatLiteral or DoubleLiteral token.
FloatValue decodeFloating(std::u16string_view spelling);

// The value of a CharLiteral token's spelling; nullopt unless it holds exactly
// one UTF-16 unit or one valid escape.
std::optional<char16_t> decodeChar(std::u16string_view spelling);

// The value of a StringLiteral token's spelling: the characters between the
// quotes with escape sequences replaced.
std::u16string decodeString(std::u16string_view spelling);

// The value of a TextBlock token's spelling (JLS 3.10.6): line terminators
// turned into LF, incidental white space stripped, then escape sequences
// replaced ('\' before a line terminator joins the lines).
std::u16string decodeTextBlock(std::u16string_view spelling);

// Character.isWhitespace: the white space that text blocks strip.
bool isJavaWhitespace(char16_t c);

}  // namespace frontend
