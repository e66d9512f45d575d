// Decoding of literal values: integers with their range checks, floating
// point through std::from_chars (locale-independent, correctly rounded),
// escape sequences, and the text-block processing of JLS 3.10.6.
#include "frontend/syntax/literals.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>
#include <vector>

namespace frontend {
namespace {

int digitValue(char16_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  return 99;
}

bool startsWithPrefix(std::u16string_view s, char16_t lower) {
  return s.size() >= 2 && s[0] == '0' && (s[1] == lower || s[1] == lower - 32);
}

bool isLineEnd(char16_t c) { return c == '\n' || c == '\r'; }

// The value of an octal escape's digits at body[i] (i just past the
// backslash); advances i past them.
char16_t octalEscape(std::u16string_view body, std::size_t& i) {
  const std::size_t maxDigits = body[i] <= '3' ? 3 : 2;
  unsigned value = 0;
  for (std::size_t k = 0; k < maxDigits && i < body.size() && body[i] >= '0' && body[i] <= '7'; ++k, ++i) {
    value = value * 8 + (body[i] - '0');
  }
  return static_cast<char16_t>(value);
}

// The character a simple escape letter stands for, or 0 if there is none.
char16_t simpleEscape(char16_t letter) {
  switch (letter) {
    case 'b': return u'\b';
    case 's': return u' ';
    case 't': return u'\t';
    case 'n': return u'\n';
    case 'f': return u'\f';
    case 'r': return u'\r';
    case '"': return u'"';
    case '\'': return u'\'';
    case '\\': return u'\\';
    default: return 0;
  }
}

// Appends body to out with its escape sequences replaced; a backslash before
// a line terminator (text blocks) joins the lines. Returns false when an
// escape was illegal; such an escape is kept as written.
bool appendUnescaped(std::u16string_view body, std::u16string& out) {
  bool valid = true;
  for (std::size_t i = 0; i < body.size();) {
    const char16_t c = body[i++];
    if (c != '\\' || i == body.size()) {
      valid = valid && c != '\\';
      out.push_back(c);
      continue;
    }
    const char16_t letter = body[i];
    if (const char16_t replacement = simpleEscape(letter)) {
      out.push_back(replacement);
      ++i;
    } else if (letter >= '0' && letter <= '7') {
      out.push_back(octalEscape(body, i));
    } else if (isLineEnd(letter)) {
      ++i;
      if (letter == '\r' && i < body.size() && body[i] == '\n') ++i;
    } else {
      out.push_back(c);
      valid = false;
    }
  }
  return valid;
}

// Whether the quote ending s closes the literal, rather than being escaped.
bool endsWithClosingQuote(std::u16string_view s, char16_t quote, std::size_t openLength) {
  if (s.size() <= openLength || s.back() != quote) return false;
  std::size_t backslashes = 0;
  for (std::size_t i = s.size() - 1; i > openLength && s[i - 1] == '\\'; --i) ++backslashes;
  return backslashes % 2 == 0;
}

std::u16string_view stripQuotes(std::u16string_view spelling, char16_t quote) {
  if (spelling.empty() || spelling.front() != quote) return spelling;
  const bool closed = endsWithClosingQuote(spelling, quote, 1);
  return spelling.substr(1, spelling.size() - (closed ? 2 : 1));
}

// Rough decimal (or, for hex, binary) order of magnitude of a floating-point
// spelling: positive when the value is at least about one. Only used to tell
// overflow from underflow, which happen far from one.
long orderOfMagnitude(std::string_view number, bool hex) {
  const std::size_t marker = number.find_first_of(hex ? "pP" : "eE");
  long exponent = 0;
  if (marker != std::string_view::npos) {
    std::string_view digits = number.substr(marker + 1);
    const bool negative = !digits.empty() && digits[0] == '-';
    if (!digits.empty() && (digits[0] == '-' || digits[0] == '+')) digits.remove_prefix(1);
    for (const char d : digits) exponent = std::min(exponent * 10 + (d - '0'), 1L << 40);
    if (negative) exponent = -exponent;
  }
  const std::string_view mantissa = number.substr(0, marker);
  long beforePoint = 0;  // digits before the point
  long firstNonZero = -1;
  long index = 0;
  for (const char c : mantissa) {
    if (c == '.') {
      beforePoint = index;
      continue;
    }
    if (c != '0' && firstNonZero < 0) firstNonZero = index;
    ++index;
  }
  if (mantissa.find('.') == std::string_view::npos) beforePoint = index;
  if (firstNonZero < 0) return std::numeric_limits<long>::min();
  return (beforePoint - firstNonZero) * (hex ? 4 : 1) + exponent;
}

}  // namespace

bool isJavaWhitespace(char16_t c) {
  switch (c) {
    case 0x09: case 0x0A: case 0x0B: case 0x0C: case 0x0D:
    case 0x1C: case 0x1D: case 0x1E: case 0x1F: case 0x20:
    case 0x1680: case 0x2028: case 0x2029: case 0x205F: case 0x3000:
      return true;
    default:
      // The space separators U+2000 to U+200A, except the figure space U+2007.
      return c >= 0x2000 && c <= 0x200A && c != 0x2007;
  }
}

IntegerValue decodeInteger(std::u16string_view spelling) {
  IntegerValue result;
  if (!spelling.empty() && (spelling.back() == 'l' || spelling.back() == 'L')) {
    result.isLong = true;
    spelling.remove_suffix(1);
  }
  unsigned radix = 10;
  if (startsWithPrefix(spelling, 'x')) {
    radix = 16;
    spelling.remove_prefix(2);
  } else if (startsWithPrefix(spelling, 'b')) {
    radix = 2;
    spelling.remove_prefix(2);
  } else if (spelling.size() > 1 && spelling[0] == '0') {
    radix = 8;
  }
  std::uint64_t value = 0;
  bool anyDigit = false;
  bool overflow = false;
  for (const char16_t c : spelling) {
    if (c == '_') continue;
    const unsigned digit = static_cast<unsigned>(digitValue(c));
    if (digit >= radix) return result;
    anyDigit = true;
    if (value > (std::numeric_limits<std::uint64_t>::max() - digit) / radix) overflow = true;
    value = value * radix + digit;
  }
  if (!anyDigit) return result;
  result.value = value;
  if (overflow) {
    result.range = IntegerRange::TooLarge;
  } else if (radix == 10) {
    const std::uint64_t limit = result.isLong ? std::uint64_t{1} << 63 : std::uint64_t{1} << 31;
    result.range = value < limit ? IntegerRange::Fits : value == limit ? IntegerRange::OnlyNegated : IntegerRange::TooLarge;
  } else {
    const std::uint64_t limit = result.isLong ? std::numeric_limits<std::uint64_t>::max() : 0xFFFFFFFFu;
    result.range = value <= limit ? IntegerRange::Fits : IntegerRange::TooLarge;
  }
  return result;
}

FloatValue decodeFloating(std::u16string_view spelling) {
  FloatValue result;
  const bool hex = startsWithPrefix(spelling, 'x');
  if (hex) spelling.remove_prefix(2);
  if (!spelling.empty()) {
    const char16_t suffix = spelling.back();
    if (suffix == 'f' || suffix == 'F' || suffix == 'd' || suffix == 'D') {
      result.isFloat = suffix == 'f' || suffix == 'F';
      spelling.remove_suffix(1);
    }
  }
  std::string number;
  number.reserve(spelling.size());
  for (const char16_t c : spelling) {
    if (c >= 0x80) return result;
    if (c != '_') number.push_back(static_cast<char>(c));
  }
  if (number.empty() || (hex && number.find_first_of("pP") == std::string::npos)) return result;
  const char* first = number.data();
  const char* last = first + number.size();
  const std::chars_format format = hex ? std::chars_format::hex : std::chars_format::general;
  std::from_chars_result parsed;
  if (result.isFloat) {
    float value = 0;
    parsed = std::from_chars(first, last, value, format);
    result.value = value;
  } else {
    parsed = std::from_chars(first, last, result.value, format);
  }
  if (parsed.ptr != last) return result;
  if (parsed.ec == std::errc::result_out_of_range) {
    const bool large = orderOfMagnitude(number, hex) > 0;
    result.range = large ? FloatRange::TooLarge : FloatRange::TooSmall;
    result.value = large ? std::numeric_limits<double>::infinity() : 0.0;
  } else if (parsed.ec != std::errc()) {
    return result;
  } else if (std::isinf(result.value)) {
    result.range = FloatRange::TooLarge;
  } else if (result.value == 0 && orderOfMagnitude(number, hex) != std::numeric_limits<long>::min()) {
    result.range = FloatRange::TooSmall;
  } else {
    result.range = FloatRange::Fits;
  }
  return result;
}

std::optional<char16_t> decodeChar(std::u16string_view spelling) {
  if (spelling.size() < 3 || spelling.front() != '\'' || !endsWithClosingQuote(spelling, '\'', 1)) {
    return std::nullopt;
  }
  const std::u16string_view body = spelling.substr(1, spelling.size() - 2);
  if (body.size() == 1 && (body[0] == '\'' || isLineEnd(body[0]))) return std::nullopt;
  if (body.size() > 1 && body[0] != '\\') return std::nullopt;
  std::u16string value;
  if (!appendUnescaped(body, value) || value.size() != 1) return std::nullopt;
  return value[0];
}

std::u16string decodeString(std::u16string_view spelling) {
  std::u16string value;
  appendUnescaped(stripQuotes(spelling, '"'), value);
  return value;
}

std::u16string decodeTextBlock(std::u16string_view spelling) {
  // The content: after the opening delimiter's line, before the closing one.
  std::u16string_view content = spelling.substr(std::min<std::size_t>(3, spelling.size()));
  while (!content.empty() && (content[0] == ' ' || content[0] == '\t' || content[0] == '\f')) content.remove_prefix(1);
  if (content.substr(0, 2) == u"\r\n") {
    content.remove_prefix(2);
  } else if (!content.empty() && isLineEnd(content[0])) {
    content.remove_prefix(1);
  }
  if (content.size() >= 3 && content.substr(content.size() - 3) == u"\"\"\"") content.remove_suffix(3);

  // 1. Line terminators become LF; split into lines.
  std::u16string normalized;
  normalized.reserve(content.size());
  for (std::size_t i = 0; i < content.size(); ++i) {
    if (content[i] == '\r') {
      normalized.push_back('\n');
      if (i + 1 < content.size() && content[i + 1] == '\n') ++i;
    } else {
      normalized.push_back(content[i]);
    }
  }
  std::vector<std::u16string_view> lines;
  const std::u16string_view all = normalized;
  for (std::size_t start = 0;;) {
    const std::size_t end = all.find(u'\n', start);
    lines.push_back(all.substr(start, end == std::u16string_view::npos ? std::u16string_view::npos : end - start));
    if (end == std::u16string_view::npos) break;
    start = end + 1;
  }

  // 2. Incidental white space: the least indentation of the non-blank lines
  //    and of the last line (the closing delimiter's), even when blank.
  const auto leadingWhite = [](std::u16string_view line) {
    std::size_t n = 0;
    while (n < line.size() && isJavaWhitespace(line[n])) ++n;
    return n;
  };
  std::size_t indent = std::numeric_limits<std::size_t>::max();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::size_t white = leadingWhite(lines[i]);
    if (white < lines[i].size() || i + 1 == lines.size()) indent = std::min(indent, white);
  }
  std::u16string stripped;
  stripped.reserve(normalized.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::u16string_view line = lines[i];
    if (leadingWhite(line) == line.size()) {
      line = {};  // blank lines become empty
    } else {
      line.remove_prefix(indent);
      while (!line.empty() && isJavaWhitespace(line.back())) line.remove_suffix(1);
    }
    if (i > 0) stripped.push_back('\n');
    stripped.append(line);
  }

  // 3. Escape sequences, last, so that \n, \s and \<line end> survive step 2.
  std::u16string value;
  value.reserve(stripped.size());
  appendUnescaped(stripped, value);
  return value;
}

}  // namespace frontend
