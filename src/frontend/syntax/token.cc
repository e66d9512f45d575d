// Names and texts of token kinds, and the token-level helpers of token.h.
#include "frontend/syntax/token.h"

#include <array>

namespace frontend {
namespace {

// Looks up names and texts of token kinds in tables and tests single tokens against the text they
// were lexed from. The tables come from the same definition list as the enumerations in token.h,
// so an enumerator's value is its index and the lookups need no search. The keyword, punctuation
// and literal tests rest on the order of that list as well. No state is kept between calls.
constexpr std::array<std::string_view, kTokenKindCount> kKindNames = {
#define TOKEN(name, text) #name,
#include "frontend/syntax/token_kinds.def"
};

constexpr std::array<std::string_view, kTokenKindCount> kKindTexts = {
#define TOKEN(name, text) text,
#include "frontend/syntax/token_kinds.def"
};

constexpr std::array<std::string_view, kContextualKeywordCount> kContextualTexts = {
#define CONTEXTUAL(name, spelling) spelling,
#include "frontend/syntax/token_kinds.def"
};

// The first and last kinds of each group, taken from the table's order.
constexpr TokenKind kFirstKeyword = TokenKind::Abstract;
constexpr TokenKind kLastKeyword = TokenKind::Null;
constexpr TokenKind kFirstPunct = TokenKind::LParen;
constexpr TokenKind kLastPunct = TokenKind::GreaterGreaterGreaterAssign;

// Both ends belong to the range, so a kind counts as part of a group just when the table lists it
// between the group's first and last kinds.
bool inRange(TokenKind kind, TokenKind first, TokenKind last) { return kind >= first && kind <= last; }

// Compares UTF-16 text with an ASCII spelling.
bool spells(std::u16string_view text, std::string_view ascii) {
  if (text.size() != ascii.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != static_cast<char16_t>(ascii[i])) return false;
  }
  return true;
}

bool isIdentifierSpelled(const Token& token, std::u16string_view text, std::string_view ascii) {
  // The end test comes before spelling(), because substr throws when the offset lies past the
  // text.
  return token.kind == TokenKind::Identifier && token.end() <= text.size() &&
         spells(token.spelling(text), ascii);
}

}  // namespace

std::string_view tokenKindName(TokenKind kind) { return kKindNames[static_cast<std::size_t>(kind)]; }

std::string_view tokenKindText(TokenKind kind) { return kKindTexts[static_cast<std::size_t>(kind)]; }

bool isKeyword(TokenKind kind) { return inRange(kind, kFirstKeyword, kLastKeyword); }

bool isPunctuation(TokenKind kind) { return inRange(kind, kFirstPunct, kLastPunct); }

bool isLiteral(TokenKind kind) { return inRange(kind, TokenKind::IntLiteral, TokenKind::TextBlock); }

std::string_view contextualKeywordText(ContextualKeyword keyword) {
  return kContextualTexts[static_cast<std::size_t>(keyword)];
}

bool isContextual(const Token& token, std::u16string_view text, ContextualKeyword keyword) {
  return isIdentifierSpelled(token, text, contextualKeywordText(keyword));
}

bool isNonSealedAt(std::span<const Token> tokens, std::size_t i, std::u16string_view text) {
  if (i + 2 >= tokens.size()) return false;
  const Token& non = tokens[i];
  const Token& minus = tokens[i + 1];
  const Token& sealed = tokens[i + 2];
  // Matching offsets rule out blanks and comments: in "non - sealed" the minus starts one unit
  // past non.end(), so the answer is false.
  return isIdentifierSpelled(non, text, "non") && minus.kind == TokenKind::Minus &&
         isIdentifierSpelled(sealed, text, "sealed") && non.end() == minus.offset &&
         minus.end() == sealed.offset;
}

std::optional<std::pair<Token, Token>> splitLeadingGreater(const Token& token) {
  TokenKind rest;
  switch (token.kind) {
    case TokenKind::GreaterGreater: rest = TokenKind::Greater; break;
    case TokenKind::GreaterGreaterGreater: rest = TokenKind::GreaterGreater; break;
    case TokenKind::GreaterEqual: rest = TokenKind::Assign; break;
    case TokenKind::GreaterGreaterAssign: rest = TokenKind::GreaterEqual; break;
    case TokenKind::GreaterGreaterGreaterAssign: rest = TokenKind::GreaterGreaterAssign; break;
    default: return std::nullopt;
  }
  // For >>= at offset 10 this gives > at 10 with length 1 and >= at 11 with length 2. The flags
  // stay with the first half, so a documentation comment is not reported twice.
  Token first{TokenKind::Greater, token.flags, token.offset, 1};
  Token second{rest, 0, token.offset + 1, token.length - 1};
  return std::pair{first, second};
}

}  // namespace frontend
