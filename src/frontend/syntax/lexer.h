// The Java lexer (JLS chapter 3): turns the translated text of a SourceFile
// into Tokens, skipping white space and comments. Tokens are values that
// point into the text; lexing allocates nothing per token. Lexical errors go
// to a LexDiagnosticSink and lexing goes on, so any text, however broken,
// ends in an EndOfFile token.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "frontend/syntax/source.h"
#include "frontend/syntax/token.h"

namespace frontend {

enum class LexDiagnosticKind : std::uint8_t {
#define LEX_DIAGNOSTIC(name, message) name,
#include "frontend/base/lex_diagnostic_kinds.def"
};

// The English message of kind, for logs and tests.
std::string_view lexDiagnosticMessage(LexDiagnosticKind kind);
// The enumerator's name, e.g. "UnterminatedString".
std::string_view lexDiagnosticName(LexDiagnosticKind kind);

// One lexical error at a translated offset of the file's text.
struct LexDiagnostic {
  LexDiagnosticKind kind;
  std::uint32_t offset;
  friend bool operator==(const LexDiagnostic&, const LexDiagnostic&) = default;
};

// Receives the lexical errors of one file, in the order they are found.
class LexDiagnosticSink {
 public:
  // Takes one diagnostic.
  virtual void report(const LexDiagnostic& diagnostic) = 0;

 protected:
  ~LexDiagnosticSink() = default;
};

// A sink that keeps every diagnostic.
class LexDiagnosticList final : public LexDiagnosticSink {
 public:
  // Appends the diagnostic to items().
  void report(const LexDiagnostic& diagnostic) override { _items.push_back(diagnostic); }
  // Every diagnostic reported so far, in order.
  const std::vector<LexDiagnostic>& items() const { return _items; }

 private:
  std::vector<LexDiagnostic> _items;
};

// Lexes one file token by token. The file and the sink must outlive it.
class Lexer {
 public:
  // Starts at the beginning of file; first reports the file's malformed
  // Unicode escapes, so the sink sees every lexical error of the file.
  Lexer(const SourceFile& file, LexDiagnosticSink& sink);

  // The next token; EndOfFile (at the end of the text, length 0) once the
  // text is used up, and again on every later call.
  Token next();
  // The translated text the tokens point into.
  std::u16string_view text() const { return {_begin, static_cast<std::size_t>(_end - _begin)}; }

 private:
  std::uint8_t skipTrivia();
  bool skipBlockComment();
  TokenKind lexWord();
  void skipNonAsciiIdentifierTail();
  TokenKind lexNonAscii();
  TokenKind lexNumber();
  TokenKind lexHexNumber(const char16_t* start);
  TokenKind lexBinaryNumber(const char16_t* start);
  TokenKind lexDecimalNumber(const char16_t* start);
  std::uint32_t scanDigits(bool (*isDigit)(char16_t));
  void scanExponent();
  TokenKind lexString();
  TokenKind lexTextBlock(const char16_t* start);
  TokenKind lexChar();
  void lexEscape(bool inTextBlock);
  TokenKind lexPunct(char16_t c);
  // Advances past second and returns twoChars when it follows, else oneChar.
  TokenKind pick(char16_t second, TokenKind twoChars, TokenKind oneChar);
  void report(LexDiagnosticKind kind, const char16_t* at);

  const char16_t* _begin;
  const char16_t* _end;
  const char16_t* _p;
  LexDiagnosticSink* _sink;
};

// Lexes the whole file into one vector that ends with the EndOfFile token.
// The parser takes this form: it needs lookahead of any depth (casts,
// lambdas, generic calls), and one vector, reserved from the text's size,
// costs one allocation or a few rather than one per token.
std::vector<Token> lexAll(const SourceFile& file, LexDiagnosticSink& sink);

}  // namespace frontend
