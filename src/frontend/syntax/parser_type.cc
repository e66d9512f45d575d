// Types (JLS 4.1-4.5, 8.1.2): primitive, class and array types with their
// type annotations and type arguments, wildcards, and the lists of types in
// headers and throws clauses. Also the token scanners that the other parts
// use to look ahead for a type without building nodes (is this a local
// variable declaration, a cast, a generic type before '::'?). The scanners
// are loops over token indices; none of them recurses.
#include "frontend/syntax/parser_impl.h"

namespace frontend {

namespace {

// int is the default and has no case of its own. parseTypeAfterAnnotations checks
// isPrimitiveKeyword first, so other tokens are not meant to get here.
ast::PrimitiveKind primitiveOf(TokenKind k) {
  switch (k) {
    case TokenKind::Boolean: return ast::PrimitiveKind::Boolean;
    case TokenKind::Byte: return ast::PrimitiveKind::Byte;
    case TokenKind::Short: return ast::PrimitiveKind::Short;
    case TokenKind::Long: return ast::PrimitiveKind::Long;
    case TokenKind::Char: return ast::PrimitiveKind::Char;
    case TokenKind::Float: return ast::PrimitiveKind::Float;
    case TokenKind::Double: return ast::PrimitiveKind::Double;
    case TokenKind::Void: return ast::PrimitiveKind::Void;
    default: return ast::PrimitiveKind::Int;
  }
}

// Numbers the bracket kinds. closerOf must use the same numbers, since scanGroup compares the two
// and indexes its counters with them; -1 means that the token is no opener.
int openerOf(TokenKind k) {
  switch (k) {
    case TokenKind::LParen: return 0;
    case TokenKind::LBracket: return 1;
    case TokenKind::LBrace: return 2;
    default: return -1;
  }
}

int closerOf(TokenKind k) {
  switch (k) {
    case TokenKind::RParen: return 0;
    case TokenKind::RBracket: return 1;
    case TokenKind::RBrace: return 2;
    default: return -1;
  }
}

}  // namespace

// ---- scanners ---------------------------------------------------------------------

std::size_t Parser::Impl::scanGroup(std::size_t i) const {
  // The table is built on the first call and kept, so later calls are a plain lookup. It depends
  // on token indices, and the result is the index just past the closer.
  if (_groupEnds.empty()) {
    // One pass over the file pairs every opener with its closer. A closer
    // with no opener of its kind open is ignored; one that meets other
    // openers first leaves those unclosed.
    _groupEnds.assign(_count, UINT32_MAX);
    std::vector<std::uint32_t> open;
    std::size_t openOfKind[3] = {0, 0, 0};
    for (std::size_t j = 0; j < _count; ++j) {
      const TokenKind k = _tokens[j].kind;
      if (const int o = openerOf(k); o >= 0) {
        open.push_back(static_cast<std::uint32_t>(j));
        ++openOfKind[o];
        continue;
      }
      const int c = closerOf(k);
      // Without the count, the stray ')' in "{ ) }" would pop the '{' in search of a partner and
      // leave the block unpaired.
      if (c < 0 || openOfKind[c] == 0) continue;
      // In "( [ )" at indices 0 to 2, the ')' pops '[' without an end and then pairs with '('. So
      // scanGroup(0) gives 3 and scanGroup(1) gives kNone. Each opener is popped at most once,
      // which keeps the pass linear.
      while (!open.empty()) {
        const std::uint32_t top = open.back();
        open.pop_back();
        const int o = openerOf(_tokens[top].kind);
        --openOfKind[o];
        if (o == c) {
          _groupEnds[top] = static_cast<std::uint32_t>(j);
          break;
        }
      }
    }
  }
  // Covers an index past the end, an opener that was left unclosed and a token that is no opener
  // at all.
  if (i >= _count || _groupEnds[i] == UINT32_MAX) return kNone;
  return _groupEnds[i] + 1;
}

// Expects '@' at i and returns the index after the name and any arguments. For "@A.B(x)" at index
// 0 that is 7. An unclosed '(' makes the whole annotation fail with kNone.
std::size_t Parser::Impl::scanAnnotation(std::size_t i) const {
  std::size_t j = i + 1;
  if (kindAt(j) != TokenKind::Identifier) return kNone;
  ++j;
  while (kindAt(j) == TokenKind::Dot && kindAt(j + 1) == TokenKind::Identifier) j += 2;
  if (kindAt(j) == TokenKind::LParen) return scanGroup(j);
  return j;
}

// Expects '<' at i and returns the index after the matching '>'. It only counts angles and checks
// that each token could occur in a type; the exact grammar is left to parseTypeArguments.
std::size_t Parser::Impl::scanTypeArguments(std::size_t i) const {
  int depth = 0;
  std::size_t j = i;
  for (;;) {
    switch (kindAt(j)) {
      case TokenKind::Less:
        // Kept apart from kNone so that callers can choose: atLocalVariableDeclaration takes it as
        // a type, isTypeBeforeColonColon does not.
        if (++depth > kScanDepth) return kTooDeep;
        break;
      case TokenKind::Greater: --depth; break;
      // The lexer joins closing angles. In "<A<B>>" the depth goes 1, 2 and then straight to 0 at
      // '>>'.
      case TokenKind::GreaterGreater: depth -= 2; break;
      case TokenKind::GreaterGreaterGreater: depth -= 3; break;
      case TokenKind::At:
        j = scanAnnotation(j);
        if (j == kNone) return kNone;
        // j already points past the annotation, so the increment below must be skipped.
        continue;
      case TokenKind::Identifier:
      case TokenKind::Question:
      case TokenKind::Extends:
      case TokenKind::Super:
      case TokenKind::Comma:
      case TokenKind::Dot:
      case TokenKind::LBracket:
      case TokenKind::RBracket:
        break;
      default:
        // This is where a comparison drops out: in "a < 3" the literal cannot be part of a type
        // argument.
        if (!isPrimitiveKeyword(kindAt(j))) return kNone;
        break;
    }
    ++j;
    if (depth == 0) return j;
    // More angles were closed than opened, as in "<A>>", where the depth goes from 1 to -1.
    if (depth < 0) return kNone;
  }
}

// Returns the index of the first token after the longest type found at i, or kNone if there is
// none. kTooDeep is passed on from the type arguments, so callers must test for both before using
// the result as an index.
std::size_t Parser::Impl::scanType(std::size_t i) const {
  std::size_t j = i;
  while (kindAt(j) == TokenKind::At) {
    j = scanAnnotation(j);
    if (j == kNone) return kNone;
  }
  if (isPrimitiveKeyword(kindAt(j))) {
    ++j;
  } else if (kindAt(j) == TokenKind::Identifier) {
    for (;;) {
      ++j;
      if (kindAt(j) == TokenKind::Less) {
        j = scanTypeArguments(j);
        if (j == kNone || j == kTooDeep) return j;
      }
      if (kindAt(j) != TokenKind::Dot) break;
      // n looks ahead while j stays on the dot. In "Foo.class" no identifier follows, so the scan
      // ends at the '.' and the caller can tell this from a declaration.
      std::size_t n = j + 1;
      while (n != kNone && kindAt(n) == TokenKind::At) n = scanAnnotation(n);
      if (n == kNone || kindAt(n) != TokenKind::Identifier) break;
      j = n;
    }
  } else {
    return kNone;
  }
  for (;;) {
    std::size_t n = j;
    while (n != kNone && kindAt(n) == TokenKind::At) n = scanAnnotation(n);
    // Only an empty pair is part of the type. For "a[0]" the result is the index of '[', which
    // shows an array access.
    if (n == kNone || kindAt(n) != TokenKind::LBracket || kindAt(n + 1) != TokenKind::RBracket) break;
    j = n + 2;
  }
  return j;
}

std::size_t Parser::Impl::scanModifiers(std::size_t i) const {
  std::size_t j = i;
  for (;;) {
    const TokenKind k = kindAt(j);
    // "@interface" begins a declaration and is not an annotation, so the modifiers end before it.
    if (k == TokenKind::At && kindAt(j + 1) != TokenKind::Interface) {
      j = scanAnnotation(j);
      // A malformed annotation makes the result i, as if there were no modifiers at all.
      if (j == kNone) return i;
      continue;
    }
    if (isModifierKeyword(k)) {
      ++j;
      continue;
    }
    if (contextualAt(j, ContextualKeyword::Sealed) && isSealedModifierAt(j, 1)) {
      ++j;
      continue;
    }
    if (k == TokenKind::Identifier && isNonSealedAt({_tokens, _count}, j, _text) && isSealedModifierAt(j, 3)) {
      // 'non-sealed' is three tokens: an identifier, a minus and another identifier.
      j += 3;
      continue;
    }
    return j;
  }
}

// A type with a name behind it is a declaration: "a.b c" qualifies, "a.b(c)" and "a = c" do not.
// The underscore is a token kind of its own and counts as a name here.
bool Parser::Impl::atLocalVariableDeclaration() const {
  const std::size_t end = scanType(_pos);
  if (end == kNone) return false;
  if (end == kTooDeep) return true;  // only a type nests '<' that deep
  const TokenKind after = kindAt(end);
  return after == TokenKind::Identifier || after == TokenKind::Underscore;
}

// Called at a '<' to tell the type arguments in "List<String>::new" from a less-than. Further
// segments and "[]" pairs may follow before the '::', as in "Map<K, V>.Entry<K, V>[]::new".
bool Parser::Impl::isTypeBeforeColonColon(std::size_t i) const {
  std::size_t j = scanTypeArguments(i);
  if (j == kNone || j == kTooDeep) return false;
  while (kindAt(j) == TokenKind::Dot && kindAt(j + 1) == TokenKind::Identifier) {
    j += 2;
    if (kindAt(j) == TokenKind::Less) {
      j = scanTypeArguments(j);
      if (j == kNone || j == kTooDeep) return false;
    }
  }
  while (kindAt(j) == TokenKind::LBracket && kindAt(j + 1) == TokenKind::RBracket) j += 2;
  return kindAt(j) == TokenKind::ColonColon;
}

// The third token settles it, because 'record' may also be a type name: "record r;" and "record r
// = x;" declare a variable, "record R(" and "record R<" begin a record.
bool Parser::Impl::isRecordStartAt(std::size_t i) const {
  if (!contextualAt(i, ContextualKeyword::Record) || kindAt(i + 1) != TokenKind::Identifier) return false;
  switch (kindAt(i + 2)) {
    case TokenKind::LParen:
    case TokenKind::Less:
      return true;
    case TokenKind::LBrace:
    case TokenKind::Implements:
      return true;  // a record without its components: reported as such
    default:
      return false;
  }
}

// length is the number of tokens the modifier takes, 1 for 'sealed' and 3 for 'non-sealed'. The
// word is a modifier only if the next token can continue a type declaration, so "sealed = 1" stays
// an expression. Looking one step ahead suffices, since scanModifiers repeats the test for each
// modifier.
bool Parser::Impl::isSealedModifierAt(std::size_t i, std::size_t length) const {
  const std::size_t j = i + length;
  switch (kindAt(j)) {
    case TokenKind::Class:
    case TokenKind::Interface:
    case TokenKind::Abstract:
    case TokenKind::Final:
    case TokenKind::Public:
    case TokenKind::Protected:
    case TokenKind::Private:
    case TokenKind::Static:
    case TokenKind::Strictfp:
    case TokenKind::Enum:
    case TokenKind::At:
      return true;
    case TokenKind::Identifier:
      return contextualAt(j, ContextualKeyword::Sealed) || isNonSealedAt({_tokens, _count}, j, _text) ||
             isRecordStartAt(j);
    default:
      return false;
  }
}

// Meant to be asked after the modifiers have been read, so an '@' counts only as the start of
// "@interface".
bool Parser::Impl::atTypeDeclarationStart() const {
  switch (kind()) {
    case TokenKind::Class:
    case TokenKind::Interface:
    case TokenKind::Enum:
      return true;
    case TokenKind::At:
      return peek() == TokenKind::Interface;
    case TokenKind::Identifier:
      return isRecordStartAt(_pos);
    default:
      return false;
  }
}

// ---- types -------------------------------------------------------------------------

ast::TypeNode* Parser::Impl::parseType(bool allowDiamond) {
  return parseTypeAfterAnnotations(parseTypeAnnotations(), allowDiamond);
}

// Separate from parseType because parseTypeArgument must read the annotations before it can see
// whether a '?' or a type follows. With annotations present, the node begins at the first of them.
ast::TypeNode* Parser::Impl::parseTypeAfterAnnotations(ast::List<ast::Annotation> annotations, bool allowDiamond) {
  if (isPrimitiveKeyword(kind())) {
    auto* primitive = make<ast::PrimitiveType>(annotations.empty() ? offset() : annotations.front()->offset);
    primitive->primitive = primitiveOf(kind());
    primitive->annotations = annotations;
    advance();
    return parseDimensions(finish(primitive));
  }
  if (at(TokenKind::Identifier)) return parseDimensions(parseClassType(annotations, allowDiamond));
  errorHere(MessageId::ExpectedType);
  // An error node is returned so that callers can push it or read through it without a null test.
  return errorType();
}

ast::ClassType* Parser::Impl::parseClassType(ast::List<ast::Annotation> annotations, bool allowDiamond) {
  auto* type = make<ast::ClassType>(annotations.empty() ? offset() : annotations.front()->offset);
  // _segments is shared by nested class types. Type arguments are parsed before the current
  // segment is pushed, so the inner types have taken their own entries off by then and those above
  // the mark belong to this type alone.
  const std::size_t mark = _segments.size();
  ast::TypeSegment segment;
  segment.annotations = annotations;
  segment.name = expectIdentifier();
  for (;;) {
    if (at(TokenKind::Less)) {
      segment.hasTypeArguments = true;
      segment.typeArguments = parseTypeArguments(allowDiamond);
    }
    _segments.push_back(segment);
    // The dot is left in place unless a name or an annotation follows, so "Foo.class" yields Foo
    // and the caller handles the rest.
    if (!at(TokenKind::Dot) || (peek() != TokenKind::Identifier && peek() != TokenKind::At)) break;
    // <> may only end the type: new A<>.B() is not allowed.
    if (segment.hasTypeArguments && segment.typeArguments.empty()) note(MessageId::DiamondNotAllowed, offset());
    advance();
    segment = ast::TypeSegment{};
    segment.annotations = parseTypeAnnotations();
    segment.name = expectIdentifier();
    if (segment.name.empty()) {
      // The segment is kept with its empty name, so any annotations read after the dot are not
      // lost.
      _segments.push_back(segment);
      break;
    }
  }
  type->segments = takeValues(_segments, mark);
  return finish(type);
}

ast::TypeNode* Parser::Impl::parseResultType() {
  // Returns before parseDimensions, so a "[]" after 'void' is not taken as part of the type.
  if (at(TokenKind::Void)) {
    auto* type = make<ast::PrimitiveType>(offset());
    type->primitive = ast::PrimitiveKind::Void;
    advance();
    return finish(type);
  }
  return parseType();
}

// The list is empty both for "<>" and at the nesting limit. parseClassType sets hasTypeArguments
// beforehand, which tells "A<>" from a plain "A".
ast::List<ast::TypeNode> Parser::Impl::parseTypeArguments(bool allowDiamond) {
  const Nesting nesting(*this);
  if (!nesting.ok) return {};
  const std::uint32_t start = offset();
  advance();  // <
  if (acceptClosingAngle()) {
    if (!allowDiamond) note(MessageId::DiamondNotAllowed, start);
    return {};
  }
  const std::size_t mark = nodeMark();
  do {
    pushNode(parseTypeArgument());
  } while (accept(TokenKind::Comma));
  // A plain accept would not do here: in "List<List<A>>" two lists end within one '>>' token.
  if (!acceptClosingAngle()) errorExpected(TokenKind::Greater);
  return takeNodes<ast::TypeNode>(mark);
}

// An unbounded '?' leaves bound unset. A diamond is refused inside an argument, so "A<B<>>" is
// reported.
ast::TypeNode* Parser::Impl::parseTypeArgument() {
  const ast::List<ast::Annotation> annotations = parseTypeAnnotations();
  if (!at(TokenKind::Question)) return parseTypeAfterAnnotations(annotations, false);
  auto* wildcard = make<ast::WildcardType>(annotations.empty() ? offset() : annotations.front()->offset);
  wildcard->annotations = annotations;
  advance();  // ?
  if (accept(TokenKind::Extends)) {
    wildcard->boundKind = ast::WildcardBound::Extends;
    wildcard->bound = parseType();
  } else if (accept(TokenKind::Super)) {
    wildcard->boundKind = ast::WildcardBound::Super;
    wildcard->bound = parseType();
  }
  return finish(wildcard);
}

ast::List<ast::TypeNode> Parser::Impl::parseTypeList() {
  const std::size_t mark = nodeMark();
  do {
    pushNode(parseType());
  } while (accept(TokenKind::Comma));
  return takeNodes<ast::TypeNode>(mark);
}

// Looks past annotations without consuming them, because they belong to a dimension only if "[]"
// follows. "[5]" is not a dimension in this sense.
bool Parser::Impl::atDimension() const {
  std::size_t j = _pos;
  while (j != kNone && kindAt(j) == TokenKind::At) j = scanAnnotation(j);
  return j != kNone && kindAt(j) == TokenKind::LBracket && kindAt(j + 1) == TokenKind::RBracket;
}

// Leaves one annotation list per "[]" on the shared stack and returns how many lie above mark. The
// caller passes the size from before the call, and wrapDimensions removes them again.
std::size_t Parser::Impl::parseDimensionList(std::size_t mark) {
  while (atDimension()) {
    const ast::List<ast::Annotation> annotations = parseTypeAnnotations();
    advance();  // [
    advance();  // ]
    _dimensionAnnotations.push_back(annotations);
  }
  return _dimensionAnnotations.size() - mark;
}

ast::TypeNode* Parser::Impl::wrapDimensions(ast::TypeNode* element, std::size_t mark, std::uint32_t end) {
  // The first pair written is the outermost array type (JLS 10.2).
  ast::TypeNode* type = element;
  // Working from the last pair to the first puts the first one outermost. For "int @A [] @B []"
  // the int is wrapped with @B and that array with @A.
  for (std::size_t i = _dimensionAnnotations.size(); i > mark; --i) {
    auto* array = make<ast::ArrayType>(element->offset);
    array->element = type;
    array->annotations = _dimensionAnnotations[i - 1];
    array->end = end;
    type = array;
  }
  // Drops the entries just used, so an enclosing type that shares the stack finds it as it was.
  _dimensionAnnotations.resize(mark);
  return type;
}

ast::TypeNode* Parser::Impl::parseDimensions(ast::TypeNode* element) {
  const std::size_t mark = _dimensionAnnotations.size();
  if (parseDimensionList(mark) == 0) return element;
  return wrapDimensions(element, mark, _prevEnd);
}

// Turns a dotted name that was parsed as an expression into a class type. Any other part, such as
// the call in "f().C", gives null; the counting pass finds this before _segments is touched.
ast::ClassType* Parser::Impl::classTypeFromNames(const ast::Expr* names) {
  std::size_t count = 0;
  for (const ast::Expr* e = names;;) {
    ++count;
    if (e->as<ast::NameExpr>() != nullptr) break;
    const auto* access = e->as<ast::FieldAccess>();
    if (access == nullptr) return nullptr;
    e = access->target;
  }
  const std::size_t mark = _segments.size();
  _segments.resize(mark + count);
  // The outermost access holds the last name, so the slots are filled from the back: for a.b.C
  // with mark 0, C goes to 2, b to 1 and a to 0.
  std::size_t i = mark + count;
  const ast::Expr* e = names;
  while (const auto* access = e->as<ast::FieldAccess>()) {
    _segments[--i].name = access->name;
    e = access->target;
  }
  _segments[--i].name = e->as<ast::NameExpr>()->name;
  auto* type = make<ast::ClassType>(e->offset);
  type->segments = takeValues(_segments, mark);
  type->end = names->end;
  return type;
}

}  // namespace frontend
