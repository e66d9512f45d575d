// Which characters may make up a Java identifier (JLS 3.8), as the lexer and
// later the class path (names taken from archives) test them.
//
// ASCII follows Character.isJavaIdentifierStart/Part exactly: letters, '$'
// and '_' start an identifier, digits may follow. Outside ASCII the test is
// an approximation that needs no Unicode database: every code point counts as
// both start and part except those in a compact table of known white space,
// punctuation, symbol and emoji blocks, lone surrogates and non-characters.
// So letters of every script, currency symbols and combining marks are
// accepted; a few symbols Java rejects are accepted too, and non-ASCII digits
// are accepted at the start of an identifier.
#pragma once

namespace frontend {

// Whether the code point is accepted outside ASCII (cp >= 0x80).
bool isNonAsciiIdentifierChar(char32_t cp);

// Whether cp may begin an identifier.
inline bool isIdentifierStart(char32_t cp) {
  if (cp < 0x80) {
    return (cp >= 'a' && cp <= 'z') || (cp >= 'A' && cp <= 'Z') || cp == '_' || cp == '$';
  }
  return isNonAsciiIdentifierChar(cp);
}

// Whether cp may continue an identifier.
inline bool isIdentifierPart(char32_t cp) { return (cp >= '0' && cp <= '9') || isIdentifierStart(cp); }

}  // namespace frontend
