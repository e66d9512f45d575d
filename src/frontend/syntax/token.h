// Tokens of the Java lexer: the kind enumeration generated from
// token_kinds.def, the Token value itself (a kind, an offset and a length into
// the translated text of a SourceFile) and the few token-level helpers the
// parser needs: contextual keywords, non-sealed, and splitting '>>'-like
// tokens when they close type arguments.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>
#include <utility>

namespace frontend {

enum class TokenKind : std::uint8_t {
#define TOKEN(name, text) name,
#include "frontend/syntax/token_kinds.def"
};

// The number of token kinds.
inline constexpr std::size_t kTokenKindCount = 0
#define TOKEN(name, text) +1
#include "frontend/syntax/token_kinds.def"
    ;

// Contextual keywords (JLS 3.9); such a word is lexed as an identifier.
enum class ContextualKeyword : std::uint8_t {
#define CONTEXTUAL(name, spelling) name,
#include "frontend/syntax/token_kinds.def"
};

// The number of contextual keywords.
inline constexpr std::size_t kContextualKeywordCount = 0
#define CONTEXTUAL(name, spelling) +1
#include "frontend/syntax/token_kinds.def"
    ;

// One token: a small value pointing into the translated text of its file.
struct Token {
  // Set in flags when a documentation comment (/** ... */) stands between
  // the previous token and this one.
  static constexpr std::uint8_t kAfterDocComment = 1;

  TokenKind kind = TokenKind::EndOfFile;
  std::uint8_t flags = 0;
  std::uint32_t offset = 0;  // first UTF-16 unit in the translated text
  std::uint32_t length = 0;  // in UTF-16 units

  // The offset just past the token.
  std::uint32_t end() const { return offset + length; }
  // The token's characters within text, the translated text it was lexed from.
  std::u16string_view spelling(std::u16string_view text) const { return text.substr(offset, length); }
  friend bool operator==(const Token&, const Token&) = default;
};

static_assert(sizeof(Token) == 12 && std::is_trivially_copyable_v<Token>, "tokens stay small values");

// The enumerator's name, e.g. "GreaterGreaterAssign" (for tests and dumps).
std::string_view tokenKindName(TokenKind kind);
// What a message shows for the kind: the spelling of a keyword, separator or
// operator ("while", ">>="), a description otherwise ("identifier").
std::string_view tokenKindText(TokenKind kind);
// True for the reserved keywords including '_', true, false and null.
bool isKeyword(TokenKind kind);
// True for separators and operators.
bool isPunctuation(TokenKind kind);
// True for the literal kinds, from IntLiteral to TextBlock (not true/false/null).
bool isLiteral(TokenKind kind);

// The spelling of a contextual keyword ("permits").
std::string_view contextualKeywordText(ContextualKeyword keyword);
// Whether token is an identifier spelled as keyword, text being the
// translated text it was lexed from.
bool isContextual(const Token& token, std::u16string_view text, ContextualKeyword keyword);
// Whether tokens[i] begins the modifier non-sealed: the identifier "non", '-'
// and the identifier "sealed", each directly adjacent to the previous one.
// The modifier then spans the three tokens.
bool isNonSealedAt(std::span<const Token> tokens, std::size_t i, std::u16string_view text);

// For a token that begins with '>' and is longer than one character (>>, >>>,
// >=, >>=, >>>=): the leading '>' and the rest as a token of its own, so the
// parser can close a type argument list with the first '>'. Nullopt for any
// other token.
std::optional<std::pair<Token, Token>> splitLeadingGreater(const Token& token);

}  // namespace frontend
