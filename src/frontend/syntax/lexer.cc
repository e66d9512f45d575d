// The lexer's hot loop: a switch on the current character, keywords found by
// a perfect hash, literals checked as they are scanned.
//
// The translated text of a SourceFile is followed by a NUL unit. The scanning
// loops rely on it: a NUL is not a digit, identifier part, quote or white
// space, so a loop stops at the end of the text without a bounds test, and
// looking one character ahead of a position before the end is always valid.
// Every loop advances only past characters it has recognised, so it never
// steps over that NUL.
#include "frontend/syntax/lexer.h"

#include <array>
#include <bit>
#include <cassert>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "frontend/base/char_class.h"

namespace frontend {
namespace {

// The first of [p, end) that is a or b, or end. Comments and indentation are
// most of the JDK's text, so these scans take eight units at a time.
const char16_t* findEither(const char16_t* p, const char16_t* end, char16_t a, char16_t b) {
#if defined(__SSE2__)
  const __m128i va = _mm_set1_epi16(static_cast<short>(a));
  const __m128i vb = _mm_set1_epi16(static_cast<short>(b));
  for (; end - p >= 8; p += 8) {
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const int mask = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi16(chunk, va), _mm_cmpeq_epi16(chunk, vb)));
    if (mask != 0) return p + std::countr_zero(static_cast<unsigned>(mask)) / 2;
  }
#endif
  while (p < end && *p != a && *p != b) ++p;
  return p;
}

// The first of [p, end) that is not a space, or end.
const char16_t* skipSpaces(const char16_t* p, const char16_t* end) {
#if defined(__SSE2__)
  const __m128i space = _mm_set1_epi16(' ');
  for (; end - p >= 8; p += 8) {
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const int mask = _mm_movemask_epi8(_mm_cmpeq_epi16(chunk, space)) ^ 0xFFFF;
    if (mask != 0) return p + std::countr_zero(static_cast<unsigned>(mask)) / 2;
  }
#endif
  while (p < end && *p == ' ') ++p;
  return p;
}


constexpr std::array<std::string_view, 64> kDiagnosticMessages = {
#define LEX_DIAGNOSTIC(name, message) message,
#include "frontend/base/lex_diagnostic_kinds.def"
};

constexpr std::array<std::string_view, 64> kDiagnosticNames = {
#define LEX_DIAGNOSTIC(name, message) #name,
#include "frontend/base/lex_diagnostic_kinds.def"
};

// ASCII character classes for the hot loops.
enum : std::uint8_t { kIdentStart = 1, kDigit = 2, kIdentPart = kIdentStart | kDigit };

constexpr std::array<std::uint8_t, 128> makeAsciiClasses() {
  std::array<std::uint8_t, 128> classes{};
  for (int c = 'a'; c <= 'z'; ++c) classes[c] = kIdentStart;
  for (int c = 'A'; c <= 'Z'; ++c) classes[c] = kIdentStart;
  classes['_'] = kIdentStart;
  classes['$'] = kIdentStart;
  for (int c = '0'; c <= '9'; ++c) classes[c] = kDigit;
  return classes;
}
constexpr std::array<std::uint8_t, 128> kAscii = makeAsciiClasses();

bool hasClass(char16_t c, std::uint8_t mask) { return c < 128 && (kAscii[c] & mask) != 0; }
bool isDecimalDigit(char16_t c) { return c >= '0' && c <= '9'; }
bool isHexDigit(char16_t c) {
  return isDecimalDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
bool isOctalDigit(char16_t c) { return c >= '0' && c <= '7'; }
bool isLineEnd(char16_t c) { return c == '\n' || c == '\r'; }
bool isHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool isLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// The code point at p (a surrogate pair counts as one) and its length in units.
char32_t codePointAt(const char16_t* p, const char16_t* end, int& units) {
  if (isHighSurrogate(p[0]) && p + 1 < end && isLowSurrogate(p[1])) {
    units = 2;
    return 0x10000 + ((char32_t(p[0]) - 0xD800) << 10) + (char32_t(p[1]) - 0xDC00);
  }
  units = 1;
  return p[0];
}

// Keywords by perfect hash: the hash of a keyword's first, second and last
// characters and its length selects one slot of a 128-entry table, and a
// static_assert below proves that no two keywords share a slot.
struct KeywordSlot {
  std::string_view spelling;
  TokenKind kind = TokenKind::Identifier;
};

constexpr std::size_t kLongestKeyword = 12;  // "synchronized"

constexpr std::uint32_t keywordHash(char32_t first, char32_t second, char32_t last, std::size_t length) {
  return (first * 30 + second * 24 + last * 46 + static_cast<std::uint32_t>(length)) & 127;
}

struct KeywordTable {
  std::array<KeywordSlot, 128> slots{};
  bool perfect = true;
};

constexpr KeywordTable makeKeywordTable() {
  KeywordTable table;
  const auto add = [&table](std::string_view spelling, TokenKind kind) {
    const std::size_t n = spelling.size();
    const std::uint32_t h = keywordHash(spelling[0], n > 1 ? spelling[1] : 0, spelling[n - 1], n);
    if (!table.slots[h].spelling.empty() || n > kLongestKeyword) table.perfect = false;
    table.slots[h] = {spelling, kind};
  };
#define KEYWORD(name, spelling) add(spelling, TokenKind::name);
#include "frontend/syntax/token_kinds.def"
  return table;
}

constexpr KeywordTable kKeywords = makeKeywordTable();
static_assert(kKeywords.perfect, "keyword hash has a collision: change its factors");

TokenKind keywordOrIdentifier(const char16_t* s, std::size_t n) {
  if (n > kLongestKeyword) return TokenKind::Identifier;
  const KeywordSlot& slot = kKeywords.slots[keywordHash(s[0], n > 1 ? s[1] : 0, s[n - 1], n)];
  if (slot.spelling.size() != n) return TokenKind::Identifier;
  for (std::size_t i = 0; i < n; ++i) {
    if (s[i] != static_cast<char16_t>(slot.spelling[i])) return TokenKind::Identifier;
  }
  return slot.kind;
}

}  // namespace

std::string_view lexDiagnosticMessage(LexDiagnosticKind kind) {
  return kDiagnosticMessages[static_cast<std::size_t>(kind)];
}

std::string_view lexDiagnosticName(LexDiagnosticKind kind) {
  return kDiagnosticNames[static_cast<std::size_t>(kind)];
}

Lexer::Lexer(const SourceFile& file, LexDiagnosticSink& sink)
    : _begin(file.text().data()), _end(_begin + file.text().size()), _p(_begin), _sink(&sink) {
  assert(*_end == 0);
  for (const std::uint32_t offset : file.malformedEscapes()) {
    report(LexDiagnosticKind::MalformedUnicodeEscape, _begin + offset);
  }
}

void Lexer::report(LexDiagnosticKind kind, const char16_t* at) {
  _sink->report({kind, static_cast<std::uint32_t>(at - _begin)});
}

Token Lexer::next() {
  const std::uint8_t flags = skipTrivia();
  const char16_t* start = _p;
  TokenKind kind;
  if (_p >= _end) {
    kind = TokenKind::EndOfFile;
  } else if (*_p == 0x1A && _p + 1 == _end) {
    // JLS 3.5: a Ctrl-Z ending the input is ignored.
    _p = _end;
    start = _p;
    kind = TokenKind::EndOfFile;
  } else {
    const char16_t c = *_p;
    if (hasClass(c, kIdentStart)) {
      kind = lexWord();
    } else if (isDecimalDigit(c) || (c == '.' && isDecimalDigit(_p[1]))) {
      kind = lexNumber();
    } else if (c == '"') {
      kind = lexString();
    } else if (c == '\'') {
      kind = lexChar();
    } else if (c >= 0x80) {
      kind = lexNonAscii();
    } else {
      kind = lexPunct(c);
    }
  }
  return Token{kind, flags, static_cast<std::uint32_t>(start - _begin), static_cast<std::uint32_t>(_p - start)};
}

// Skips white space (JLS 3.6) and comments (3.7). Returns the token flags
// they imply.
std::uint8_t Lexer::skipTrivia() {
  std::uint8_t flags = 0;
  for (;;) {
    switch (*_p) {
      case ' ':
        _p = skipSpaces(_p + 1, _end);
        break;
      case '\t':
      case '\f':
      case '\n':
      case '\r':
        ++_p;
        break;
      case '/':
        if (_p[1] == '/') {
          _p = findEither(_p + 2, _end, u'\n', u'\r');
        } else if (_p[1] == '*') {
          if (skipBlockComment()) flags |= Token::kAfterDocComment;
        } else {
          return flags;
        }
        break;
      default:
        return flags;
    }
  }
}

// Skips the comment at _p ("/*"). Returns whether it is a documentation
// comment: "/**" but not the empty comment "/**/".
bool Lexer::skipBlockComment() {
  const char16_t* start = _p;
  const bool doc = _p[2] == '*' && _p[3] != '/';
  _p += 2;
  while ((_p = findEither(_p, _end, u'*', u'*')) < _end) {
    if (_p[1] == '/') {
      _p += 2;
      return doc;
    }
    ++_p;
  }
  report(LexDiagnosticKind::UnterminatedComment, start);
  return doc;
}

// An identifier or keyword starting with an ASCII letter, '$' or '_'.
TokenKind Lexer::lexWord() {
  const char16_t* start = _p;
  ++_p;
  while (hasClass(*_p, kIdentPart)) ++_p;
  if (*_p >= 0x80 && _p < _end) {
    skipNonAsciiIdentifierTail();
    return TokenKind::Identifier;
  }
  return keywordOrIdentifier(start, static_cast<std::size_t>(_p - start));
}

void Lexer::skipNonAsciiIdentifierTail() {
  while (_p < _end) {
    int units;
    const char32_t cp = codePointAt(_p, _end, units);
    if (!isIdentifierPart(cp)) return;
    _p += units;
  }
}

// A character outside ASCII: an identifier if it may start one, otherwise an
// illegal character (a surrogate pair is skipped as one).
TokenKind Lexer::lexNonAscii() {
  int units;
  const char32_t cp = codePointAt(_p, _end, units);
  if (isIdentifierStart(cp)) {
    _p += units;
    skipNonAsciiIdentifierTail();
    return TokenKind::Identifier;
  }
  report(LexDiagnosticKind::IllegalCharacter, _p);
  _p += units;
  return TokenKind::Error;
}

// Numeric literals (JLS 3.10.1, 3.10.2), from a digit or from '.' + digit.
TokenKind Lexer::lexNumber() {
  const char16_t* start = _p;
  if (_p[0] == '0' && (_p[1] == 'x' || _p[1] == 'X')) return lexHexNumber(start);
  if (_p[0] == '0' && (_p[1] == 'b' || _p[1] == 'B')) return lexBinaryNumber(start);
  return lexDecimalNumber(start);
}

// Scans digits and underscores from _p; an underscore must stand between two
// digits. Returns the number of digits.
std::uint32_t Lexer::scanDigits(bool (*isDigit)(char16_t)) {
  const char16_t* run = _p;
  std::uint32_t digits = 0;
  for (;; ++_p) {
    if (isDigit(*_p)) {
      ++digits;
    } else if (*_p == '_') {
      if (_p == run) report(LexDiagnosticKind::IllegalUnderscore, _p);
    } else {
      break;
    }
  }
  if (digits > 0 && _p[-1] == '_') report(LexDiagnosticKind::IllegalUnderscore, _p - 1);
  return digits;
}

// An exponent: 'e' or 'p', an optional sign and decimal digits.
void Lexer::scanExponent() {
  const char16_t* marker = _p;
  ++_p;
  if (*_p == '+' || *_p == '-') ++_p;
  if (scanDigits(isDecimalDigit) == 0) report(LexDiagnosticKind::MissingDigits, marker);
}

TokenKind Lexer::lexHexNumber(const char16_t* start) {
  _p += 2;
  std::uint32_t digits = scanDigits(isHexDigit);
  bool floating = false;
  if (*_p == '.') {
    floating = true;
    ++_p;
    digits += scanDigits(isHexDigit);
  }
  if (digits == 0) report(LexDiagnosticKind::MissingDigits, start);
  if (*_p == 'p' || *_p == 'P') {
    floating = true;
    scanExponent();
  } else if (floating) {
    report(LexDiagnosticKind::MissingBinaryExponent, start);
  }
  if (floating) {
    if (*_p == 'f' || *_p == 'F') return ++_p, TokenKind::FloatLiteral;
    if (*_p == 'd' || *_p == 'D') ++_p;
    return TokenKind::DoubleLiteral;
  }
  if (*_p == 'l' || *_p == 'L') return ++_p, TokenKind::LongLiteral;
  return TokenKind::IntLiteral;
}

TokenKind Lexer::lexBinaryNumber(const char16_t* start) {
  _p += 2;
  const char16_t* digitsStart = _p;
  if (scanDigits(isDecimalDigit) == 0) report(LexDiagnosticKind::MissingDigits, start);
  for (const char16_t* d = digitsStart; d < _p; ++d) {
    if (*d >= '2' && *d <= '9') {
      report(LexDiagnosticKind::IllegalDigit, d);
      break;
    }
  }
  if (*_p == 'l' || *_p == 'L') return ++_p, TokenKind::LongLiteral;
  return TokenKind::IntLiteral;
}

// Decimal integers, octal integers and decimal floating-point literals. The
// digits before a '.' or an exponent may have a leading 0 (09.5 is a
// double), so an octal's digits are checked only once it is known to be one.
TokenKind Lexer::lexDecimalNumber(const char16_t* start) {
  bool floating = false;
  if (*_p != '.') scanDigits(isDecimalDigit);
  const char16_t* integerEnd = _p;
  if (*_p == '.') {
    floating = true;
    ++_p;
    scanDigits(isDecimalDigit);
  }
  if (*_p == 'e' || *_p == 'E') {
    floating = true;
    scanExponent();
  }
  if (*_p == 'f' || *_p == 'F') return ++_p, TokenKind::FloatLiteral;
  if (*_p == 'd' || *_p == 'D') return ++_p, TokenKind::DoubleLiteral;
  if (floating) return TokenKind::DoubleLiteral;
  if (start[0] == '0') {
    for (const char16_t* d = start + 1; d < integerEnd; ++d) {
      if (*d == '8' || *d == '9') {
        report(LexDiagnosticKind::IllegalDigit, d);
        break;
      }
    }
  }
  if (*_p == 'l' || *_p == 'L') return ++_p, TokenKind::LongLiteral;
  return TokenKind::IntLiteral;
}

// A string literal (JLS 3.10.5), or a text block when three quotes open it.
// An unterminated string ends before the line terminator, so the next line
// is lexed normally.
TokenKind Lexer::lexString() {
  const char16_t* start = _p;
  if (_p[1] == '"' && _p[2] == '"') return lexTextBlock(start);
  ++_p;
  for (;;) {
    const char16_t c = *_p;
    if (c == '"') {
      ++_p;
      return TokenKind::StringLiteral;
    }
    if (_p >= _end || isLineEnd(c)) {
      report(LexDiagnosticKind::UnterminatedString, start);
      return TokenKind::StringLiteral;
    }
    if (c == '\\') {
      lexEscape(false);
    } else {
      ++_p;
    }
  }
}

// A text block (JLS 3.10.6): three quotes, optional spaces, tabs and form
// feeds, a line terminator, then content up to the first three quotes that
// are not escaped.
TokenKind Lexer::lexTextBlock(const char16_t* start) {
  _p += 3;
  while (*_p == ' ' || *_p == '\t' || *_p == '\f') ++_p;
  if (*_p == '\r') {
    ++_p;
    if (*_p == '\n') ++_p;
  } else if (*_p == '\n') {
    ++_p;
  } else {
    report(LexDiagnosticKind::TextBlockOpening, _p);
  }
  while (_p < _end) {
    if (_p[0] == '"' && _p[1] == '"' && _p[2] == '"') {
      _p += 3;
      return TokenKind::TextBlock;
    }
    if (*_p == '\\') {
      lexEscape(true);
    } else {
      ++_p;
    }
  }
  report(LexDiagnosticKind::UnterminatedTextBlock, start);
  return TokenKind::TextBlock;
}

// A character literal (JLS 3.10.4). When no quote closes it right after one
// character, the rest of its line up to a quote is taken into the token, so
// 'ab' is one bad literal rather than a cascade of errors.
TokenKind Lexer::lexChar() {
  const char16_t* start = _p;
  ++_p;
  if (_p >= _end || isLineEnd(*_p)) {
    report(LexDiagnosticKind::UnterminatedChar, start);
    return TokenKind::CharLiteral;
  }
  if (*_p == '\'') {
    report(LexDiagnosticKind::EmptyChar, start);
    ++_p;
    return TokenKind::CharLiteral;
  }
  if (*_p == '\\') {
    lexEscape(false);
  } else {
    ++_p;
  }
  if (*_p == '\'') {
    ++_p;
    return TokenKind::CharLiteral;
  }
  report(LexDiagnosticKind::UnterminatedChar, start);
  while (_p < _end && !isLineEnd(*_p) && *_p != '\'') {
    if (*_p == '\\' && _p + 1 < _end && !isLineEnd(_p[1])) ++_p;  // an escaped character, \' too
    ++_p;
  }
  if (*_p == '\'') ++_p;
  return TokenKind::CharLiteral;
}

// An escape sequence (JLS 3.10.7) at _p (a backslash). In a text block a
// backslash may also end the line. An illegal escape is reported and its
// backslash and next character skipped, unless that is a line end.
void Lexer::lexEscape(bool inTextBlock) {
  const char16_t* backslash = _p;
  ++_p;
  const char16_t c = *_p;
  switch (c) {
    case 'b':
    case 's':
    case 't':
    case 'n':
    case 'f':
    case 'r':
    case '"':
    case '\'':
    case '\\':
      ++_p;
      return;
    case '\r':
    case '\n':
      if (!inTextBlock) break;
      ++_p;
      if (c == '\r' && *_p == '\n') ++_p;
      return;
    default:
      if (isOctalDigit(c)) {
        ++_p;
        if (isOctalDigit(*_p)) {
          ++_p;
          if (c <= '3' && isOctalDigit(*_p)) ++_p;
        }
        return;
      }
      break;
  }
  report(LexDiagnosticKind::IllegalEscape, backslash);
  if (_p < _end && !isLineEnd(c)) ++_p;
}

TokenKind Lexer::pick(char16_t second, TokenKind twoChars, TokenKind oneChar) {
  if (_p[1] == second) {
    _p += 2;
    return twoChars;
  }
  ++_p;
  return oneChar;
}

// Separators and operators (JLS 3.11, 3.12), longest match first. Anything
// else in ASCII is an illegal character.
TokenKind Lexer::lexPunct(char16_t c) {
  using K = TokenKind;
  switch (c) {
    case '(': return ++_p, K::LParen;
    case ')': return ++_p, K::RParen;
    case '{': return ++_p, K::LBrace;
    case '}': return ++_p, K::RBrace;
    case '[': return ++_p, K::LBracket;
    case ']': return ++_p, K::RBracket;
    case ';': return ++_p, K::Semicolon;
    case ',': return ++_p, K::Comma;
    case '@': return ++_p, K::At;
    case '~': return ++_p, K::Tilde;
    case '?': return ++_p, K::Question;
    case '.':
      if (_p[1] == '.' && _p[2] == '.') return _p += 3, K::Ellipsis;
      return ++_p, K::Dot;
    case ':': return pick(':', K::ColonColon, K::Colon);
    case '=': return pick('=', K::EqualEqual, K::Assign);
    case '!': return pick('=', K::BangEqual, K::Bang);
    case '*': return pick('=', K::StarAssign, K::Star);
    case '/': return pick('=', K::SlashAssign, K::Slash);
    case '^': return pick('=', K::CaretAssign, K::Caret);
    case '%': return pick('=', K::PercentAssign, K::Percent);
    case '&':
      if (_p[1] == '&') return _p += 2, K::AmpAmp;
      return pick('=', K::AmpAssign, K::Amp);
    case '|':
      if (_p[1] == '|') return _p += 2, K::PipePipe;
      return pick('=', K::PipeAssign, K::Pipe);
    case '+':
      if (_p[1] == '+') return _p += 2, K::PlusPlus;
      return pick('=', K::PlusAssign, K::Plus);
    case '-':
      if (_p[1] == '-') return _p += 2, K::MinusMinus;
      if (_p[1] == '>') return _p += 2, K::Arrow;
      return pick('=', K::MinusAssign, K::Minus);
    case '<':
      if (_p[1] == '<') {
        ++_p;
        return pick('=', K::LessLessAssign, K::LessLess);
      }
      return pick('=', K::LessEqual, K::Less);
    case '>':
      if (_p[1] == '>') {
        if (_p[2] == '>') {
          _p += 2;
          return pick('=', K::GreaterGreaterGreaterAssign, K::GreaterGreaterGreater);
        }
        ++_p;
        return pick('=', K::GreaterGreaterAssign, K::GreaterGreater);
      }
      return pick('=', K::GreaterEqual, K::Greater);
    default:
      report(LexDiagnosticKind::IllegalCharacter, _p);
      ++_p;
      return K::Error;
  }
}

std::vector<Token> lexAll(const SourceFile& file, LexDiagnosticSink& sink) {
  Lexer lexer(file, sink);
  std::vector<Token> tokens;
  // Java source averages well over four characters per token (identifiers,
  // white space, comments), so this is usually the only allocation.
  tokens.reserve(file.text().size() / 4 + 16);
  do {
    tokens.push_back(lexer.next());
  } while (tokens.back().kind != TokenKind::EndOfFile);
  return tokens;
}

}  // namespace frontend
