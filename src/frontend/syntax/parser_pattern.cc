// Patterns (JLS 14.30) and switch labels (JLS 14.11.1): type patterns
// (final String s, var x, Type _), record patterns with nested component
// patterns and the unnamed pattern '_' (JEP 456), and case labels with
// constants, patterns, 'null', 'null, default' and 'when' guards.
//
// A case item is a pattern when it starts like a declaration: modifiers, or
// a type followed by a name or by '(' (a record pattern); otherwise it is a
// constant expression. Inside a label an identifier or '(...)' before '->'
// is not a lambda: the arrow belongs to the switch rule.
#include "frontend/syntax/parser_impl.h"

namespace frontend {

bool Parser::Impl::atPattern() const {
  if (at(TokenKind::Final) || at(TokenKind::At)) return true;
  const std::size_t end = scanType(_pos);
  if (end == kNone || end == kTooDeep) return false;
  switch (kindAt(end)) {
    case TokenKind::Identifier:
    case TokenKind::Underscore:
      return true;
    case TokenKind::LParen:
      return at(TokenKind::Identifier);
    default:
      return false;
  }
}

ast::Pattern* Parser::Impl::parsePattern() {
  const std::uint32_t start = offset();
  const Nesting nesting(*this);
  if (!nesting.ok) return finish(make<ast::UnnamedPattern>(start));
  const ast::Modifiers modifiers = parseModifiers();
  ast::TypeNode* type = parseType();
  return parsePatternAfterType(modifiers, modifiers.empty() ? start : modifiers.offset, type);
}

ast::Pattern* Parser::Impl::parsePatternAfterType(const ast::Modifiers& modifiers, std::uint32_t start,
                                                  ast::TypeNode* type) {
  if (at(TokenKind::LParen)) {
    checkModifiers(modifiers, 0);
    auto* record = make<ast::RecordPattern>(start);
    record->type = type;
    cover(record, type);
    advance();  // (
    const FlagScope notInCase(_inCaseLabel, false);
    const std::size_t mark = nodeMark();
    if (!at(TokenKind::RParen)) {
      do {
        pushNode(parseComponentPattern());
      } while (accept(TokenKind::Comma));
    }
    record->components = takeNodes<ast::Pattern>(mark);
    expect(TokenKind::RParen);
    return finish(record);
  }
  checkModifiers(modifiers, 1u << static_cast<unsigned>(ast::Modifier::Final));
  auto* pattern = make<ast::TypePattern>(start);
  pattern->modifiers = modifiers;
  pattern->type = type;
  cover(pattern, type);
  pattern->name = parseVariableName(true);
  return finish(pattern);
}

ast::Pattern* Parser::Impl::parseComponentPattern() {
  if (at(TokenKind::Underscore) && (peek() == TokenKind::Comma || peek() == TokenKind::RParen)) {
    auto* unnamed = make<ast::UnnamedPattern>(offset());
    advance();
    return finish(unnamed);
  }
  return parsePattern();
}

ast::CaseLabel* Parser::Impl::parseCaseLabel() {
  auto* label = make<ast::CaseLabel>(offset());
  // A level of its own: constants and guards recurse through long chains
  // of parse functions without passing parseExpression.
  const Nesting nesting(*this);
  if (!nesting.ok) return finish(label);
  if (accept(TokenKind::Default)) {
    label->isDefault = true;
    return finish(label);
  }
  advance();  // case
  const FlagScope inCase(_inCaseLabel, true);
  const std::size_t mark = nodeMark();
  do {
    if (at(TokenKind::Default)) {
      // Only 'case null, default' may name default among the items.
      const bool afterNull = nodeMark() == mark + 1 && _nodes.back()->as<ast::Literal>() != nullptr &&
                             _nodes.back()->as<ast::Literal>()->literal == ast::LiteralKind::Null;
      if (!afterNull || label->isDefault) note(MessageId::DefaultNotAfterNull, offset());
      label->isDefault = true;
      advance();
      continue;
    }
    const std::uint64_t before = _progress;
    pushNode(parseCaseItem());
    if (_progress == before) break;
  } while (accept(TokenKind::Comma));
  label->items = takeNodes<ast::Node>(mark);
  if (atContextual(ContextualKeyword::When)) {
    advance();
    label->guard = parseExpression();
  }
  return finish(label);
}

ast::Node* Parser::Impl::parseCaseItem() {
  if (atPattern()) return parsePattern();
  return parseConditional();
}

}  // namespace frontend
