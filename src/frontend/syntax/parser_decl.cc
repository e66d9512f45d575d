// Declarations (JLS 8, 9): modifiers and annotations, class, interface,
// enum, record and annotation interface declarations with their headers and
// bodies, and the members of a body: fields, methods, constructors (also
// compact ones), initializers, nested types. Also type parameters, formal
// parameters, record components and variable declarators, which statements
// share. Modifiers are checked against what each declaration may have.
#include "frontend/syntax/parser_impl.h"

#include <optional>

namespace frontend {

using ast::Modifier;

namespace {

// Maps a modifier to one bit, chosen by its enumerator value, so a set of modifiers fits in one
// word. An enumerator of value 3 gives 1u << 3 = 8. The values must stay below 32, since a wider
// shift of a 32-bit word is undefined.
constexpr std::uint32_t bit(Modifier m) { return 1u << static_cast<unsigned>(m); }

constexpr std::uint32_t kAccess = bit(Modifier::Public) | bit(Modifier::Protected) | bit(Modifier::Private);
constexpr std::uint32_t kSealing = bit(Modifier::Sealed) | bit(Modifier::NonSealed);
// The masks from here to kElementModifiers say what checkModifiers lets through for each sort of
// member. They test modifiers one by one, so a conflicting pair such as public private passes this
// check.
constexpr std::uint32_t kFieldModifiers =
    kAccess | bit(Modifier::Static) | bit(Modifier::Final) | bit(Modifier::Transient) | bit(Modifier::Volatile);
constexpr std::uint32_t kInterfaceFieldModifiers = bit(Modifier::Public) | bit(Modifier::Static) | bit(Modifier::Final);
constexpr std::uint32_t kMethodModifiers = kAccess | bit(Modifier::Abstract) | bit(Modifier::Static) |
                                           bit(Modifier::Final) | bit(Modifier::Synchronized) |
                                           bit(Modifier::Native) | bit(Modifier::Strictfp);
// Default and Private are allowed here because such methods carry a body; parseMethodRest relies
// on the same modifiers to decide whether a body must be present.
constexpr std::uint32_t kInterfaceMethodModifiers = bit(Modifier::Public) | bit(Modifier::Private) |
                                                    bit(Modifier::Abstract) | bit(Modifier::Default) |
                                                    bit(Modifier::Static) | bit(Modifier::Strictfp);
constexpr std::uint32_t kElementModifiers = bit(Modifier::Public) | bit(Modifier::Abstract);

// Annotation interfaces follow the interface rules for fields, initializers, constructors and
// method bodies, so those checks ask this question instead of comparing with one kind.
bool isInterfaceLike(BodyKind body) { return body == BodyKind::Interface || body == BodyKind::Annotation; }

}  // namespace

// ---- modifiers and annotations -------------------------------------------------------

std::optional<ModifierAt> Parser::Impl::modifierAtCursor() const {
  // Pure lookahead: the result names the modifier and how many tokens it spans, and the caller
  // does the advancing. An empty result is what ends the loop in parseModifiers.
  switch (kind()) {
    case TokenKind::Public: return ModifierAt{Modifier::Public, 1};
    case TokenKind::Protected: return ModifierAt{Modifier::Protected, 1};
    case TokenKind::Private: return ModifierAt{Modifier::Private, 1};
    case TokenKind::Static: return ModifierAt{Modifier::Static, 1};
    case TokenKind::Abstract: return ModifierAt{Modifier::Abstract, 1};
    case TokenKind::Final: return ModifierAt{Modifier::Final, 1};
    case TokenKind::Native: return ModifierAt{Modifier::Native, 1};
    case TokenKind::Synchronized: return ModifierAt{Modifier::Synchronized, 1};
    case TokenKind::Transient: return ModifierAt{Modifier::Transient, 1};
    case TokenKind::Volatile: return ModifierAt{Modifier::Volatile, 1};
    case TokenKind::Strictfp: return ModifierAt{Modifier::Strictfp, 1};
    case TokenKind::Default:
      // default: and default -> are switch labels.
      if (peek() == TokenKind::Colon || peek() == TokenKind::Arrow) return std::nullopt;
      // Returned whatever the enclosing body is. A default method in a class is rejected later,
      // because kMethodModifiers lacks this bit.
      return ModifierAt{Modifier::Default, 1};
    case TokenKind::Identifier:
      // The lexer delivers sealed as a plain identifier, which may also name a type or variable,
      // so the tokens after it must confirm the modifier. The second argument is the length to
      // look past: 1 for sealed, 3 for non-sealed, which arrives as separate tokens.
      if (atContextual(ContextualKeyword::Sealed) && isSealedModifierAt(_pos, 1)) return ModifierAt{Modifier::Sealed, 1};
      if (atNonSealed() && isSealedModifierAt(_pos, 3)) return ModifierAt{Modifier::NonSealed, 3};
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

// Reads annotations and modifiers in whatever order they are mixed. It collects them on two stacks
// shared by the whole parser and takes back what lies above its own marks. The marks matter
// because an annotation's value is parsed inside the loop and can use the same stacks.
ast::Modifiers Parser::Impl::parseModifiers() {
  ast::Modifiers modifiers;
  const std::uint32_t start = offset();
  const std::size_t tokenMark = _modifierTokens.size();
  const std::size_t annotationMark = nodeMark();
  for (;;) {
    // The @ of @interface begins a declaration and must be left for parseTypeDeclaration.
    if (at(TokenKind::At) && peek() != TokenKind::Interface) {
      pushNode(parseAnnotation());
      continue;
    }
    const std::optional<ModifierAt> m = modifierAtCursor();
    if (!m) break;
    // The test has to come before the bit is set, or each modifier would look repeated. A repeat
    // is still recorded: public public leaves one bit but two tokens.
    if ((modifiers.bits & bit(m->modifier)) != 0) noteModifier(MessageId::RepeatedModifier, offset(), m->modifier);
    modifiers.bits |= bit(m->modifier);
    // The offset is taken before advancing, so a message about non-sealed points at its first
    // token.
    _modifierTokens.push_back(ast::ModifierToken{m->modifier, offset()});
    for (std::size_t i = 0; i < m->tokens; ++i) advance();
  }
  modifiers.tokens = takeValues(_modifierTokens, tokenMark);
  modifiers.annotations = takeNodes<ast::Annotation>(annotationMark);
  // The offset is filled in only when something was read; callers test empty() first and otherwise
  // use the position of the declaration itself.
  if (!modifiers.empty()) modifiers.offset = start;
  return modifiers;
}

// Walks the recorded tokens rather than the bits, so each offending occurrence is noted at its own
// position. An allowed mask of 0 rejects every modifier, while annotations are kept in another
// list and are not affected.
void Parser::Impl::checkModifiers(const ast::Modifiers& modifiers, std::uint32_t allowed) {
  for (const ast::ModifierToken& m : modifiers.tokens) {
    if ((allowed & bit(m.modifier)) == 0) noteModifier(MessageId::IllegalModifier, m.offset, m.modifier);
  }
}

// Starts from a common set, adds what the kind permits, then removes what the place forbids. The
// removal must come last because the kind step adds kSealing. For a local class the result is
// strictfp, abstract and final.
std::uint32_t Parser::Impl::allowedTypeModifiers(ast::TypeDeclKind kind, TypePlace place) const {
  std::uint32_t allowed = kAccess | bit(Modifier::Static) | bit(Modifier::Strictfp);
  switch (kind) {
    case ast::TypeDeclKind::Class: allowed |= bit(Modifier::Abstract) | bit(Modifier::Final) | kSealing; break;
    case ast::TypeDeclKind::Interface:
    case ast::TypeDeclKind::Annotation: allowed |= bit(Modifier::Abstract) | kSealing; break;
    case ast::TypeDeclKind::Record: allowed |= bit(Modifier::Final); break;
    case ast::TypeDeclKind::Enum: break;
  }
  if (place == TypePlace::TopLevel) allowed &= ~(bit(Modifier::Protected) | bit(Modifier::Private) | bit(Modifier::Static));
  if (place == TypePlace::Local) allowed &= ~(kAccess | bit(Modifier::Static) | kSealing);
  return allowed;
}

// Expects the cursor on the @. It returns a node even when the nesting limit is hit, which callers
// rely on, since they push the result without testing for null. Nesting is counted because element
// values can hold further annotations, as in @A(@B(@C)).
ast::Annotation* Parser::Impl::parseAnnotation() {
  auto* annotation = make<ast::Annotation>(offset());
  const Nesting nesting(*this);
  if (!nesting.ok) return finish(annotation);
  advance();  // @
  annotation->typeName = parseQualifiedName();
  if (at(TokenKind::LParen)) {
    // Inside the parentheses no token can end an enclosing case label, so the flag is held off for
    // this block.
    const FlagScope notInCase(_inCaseLabel, false);
    annotation->hasParentheses = true;
    advance();
    // Nested annotations share _pairs, so this call may take only the entries above its mark.
    const std::size_t mark = _pairs.size();
    // Both @A(x = 1) and @A(x) begin with an identifier; the token after it tells named pairs from
    // a single value.
    if (at(TokenKind::Identifier) && peek() == TokenKind::Assign) {
      do {
        ast::ElementValuePair pair;
        pair.name = expectIdentifier();
        expect(TokenKind::Assign);
        pair.value = parseElementValue();
        // Stored only after the value is parsed, because a nested annotation pushes and takes its
        // own pairs on the same stack in the meantime.
        _pairs.push_back(pair);
      } while (accept(TokenKind::Comma));
    } else if (!at(TokenKind::RParen)) {
      // The single-value form leaves the pair's name unset. With @A() neither branch runs, and
      // hasParentheses alone distinguishes it from @A.
      ast::ElementValuePair pair;
      pair.value = parseElementValue();
      _pairs.push_back(pair);
    }
    annotation->elements = takeValues(_pairs, mark);
    expect(TokenKind::RParen);
  }
  return finish(annotation);
}

// For annotations where modifiers may not appear, such as before a type parameter or an ellipsis.
// It stops at any other token and returns an empty list if there is no annotation.
ast::List<ast::Annotation> Parser::Impl::parseTypeAnnotations() {
  if (!at(TokenKind::At) || peek() == TokenKind::Interface) return {};
  const std::size_t mark = nodeMark();
  while (at(TokenKind::At) && peek() != TokenKind::Interface) pushNode(parseAnnotation());
  return takeNodes<ast::Annotation>(mark);
}

ast::Expr* Parser::Impl::parseElementValue() {
  if (at(TokenKind::At)) return parseAnnotation();
  if (at(TokenKind::LBrace)) return parseElementValueArray();
  // A conditional expression is the widest form Java allows here; assignments and lambdas at the
  // top level of an element value are excluded.
  return parseConditional();
}

ast::Expr* Parser::Impl::parseElementValueArray() {
  auto* array = make<ast::ArrayInitializer>(offset());
  const Nesting nesting(*this);
  if (!nesting.ok) return finish(array);
  advance();  // {
  const std::size_t mark = nodeMark();
  // Testing for the brace again after each comma is what accepts a trailing comma, as in {1, 2,}.
  // The end-of-file test stops an unclosed array.
  while (!at(TokenKind::RBrace) && !at(TokenKind::EndOfFile)) {
    pushNode(parseElementValue());
    if (!accept(TokenKind::Comma)) break;
  }
  array->elements = takeNodes<ast::Expr>(mark);
  expect(TokenKind::RBrace);
  return finish(array);
}

// ---- type declarations ---------------------------------------------------------------

void Parser::Impl::checkTypeName(ast::Name name, const Token& token) {
  // With an empty name there is nothing to check; the message about the missing identifier belongs
  // to expectIdentifier.
  if (name.empty() || token.kind != TokenKind::Identifier) return;
  static constexpr ContextualKeyword kRestricted[] = {ContextualKeyword::Var, ContextualKeyword::Yield,
                                                      ContextualKeyword::Record, ContextualKeyword::Sealed,
                                                      ContextualKeyword::Permits};
  for (const ContextualKeyword k : kRestricted) {
    // The name is only noted as restricted and stays in the tree, so parsing goes on as for any
    // other name.
    if (isContextual(token, _text, k)) noteToken(MessageId::RestrictedTypeName, token);
  }
}

// Expects the modifiers to be consumed and the cursor on the keyword, or on the @ of @interface.
// Returns null at the nesting limit or when the name is missing, so callers must test the result
// before adding it to a list.
ast::TypeDecl* Parser::Impl::parseTypeDeclaration(const ast::Modifiers& modifiers, TypePlace place) {
  auto* decl = make<ast::TypeDecl>(modifiers.empty() ? offset() : modifiers.offset);
  decl->modifiers = modifiers;
  decl->isLocal = place == TypePlace::Local;
  const Nesting nesting(*this);
  if (!nesting.ok) return nullptr;
  BodyKind body = BodyKind::Class;
  switch (kind()) {
    case TokenKind::Interface: decl->declKind = ast::TypeDeclKind::Interface; body = BodyKind::Interface; break;
    case TokenKind::Enum: decl->declKind = ast::TypeDeclKind::Enum; body = BodyKind::Enum; break;
    case TokenKind::At:
      decl->declKind = ast::TypeDeclKind::Annotation;
      body = BodyKind::Annotation;
      advance();  // @ of @interface
      break;
    // An identifier is taken to be the word record without a further test, so the caller must
    // already have established that a declaration starts here.
    case TokenKind::Identifier: decl->declKind = ast::TypeDeclKind::Record; body = BodyKind::Record; break;
    default: break;
  }
  advance();  // the keyword
  // Copied before expectIdentifier moves the cursor, because checkTypeName needs the token as well
  // as the name.
  const Token nameToken = _cur;
  decl->name = expectIdentifier();
  checkTypeName(decl->name, nameToken);
  // Modifiers of a top-level type are not checked in this function; members and local types are.
  if (place != TypePlace::TopLevel) checkModifiers(modifiers, allowedTypeModifiers(decl->declKind, place));
  parseTypeHeader(decl);
  parseClassBody(decl, body);
  finish(decl);
  // The header and body are parsed even without a name, so their tokens are consumed and their
  // errors reported before the declaration is dropped.
  return decl->name.empty() ? nullptr : decl;
}

// Clauses are read in a fixed order: type parameters, record components, extends, implements,
// permits. A clause that does not suit the kind is noted but still parsed, which keeps the cursor
// in step for the body.
void Parser::Impl::parseTypeHeader(ast::TypeDecl* decl) {
  if (at(TokenKind::Less)) decl->typeParameters = parseTypeParameters();
  if (decl->declKind == ast::TypeDeclKind::Record) {
    if (at(TokenKind::LParen)) {
      decl->recordComponents = parseRecordComponents();
    } else {
      errorExpected(TokenKind::LParen);
    }
  }
  if (at(TokenKind::Extends)) {
    if (decl->declKind == ast::TypeDeclKind::Class) {
      advance();
      decl->superclass = parseType();
    } else {
      // Only interfaces may extend a list. For an enum, record or annotation interface the word is
      // noted, and the list is still stored as interfaces.
      if (decl->declKind != ast::TypeDeclKind::Interface) noteToken(MessageId::UnexpectedToken, _cur);
      advance();
      decl->interfaces = parseTypeList();
    }
  }
  if (at(TokenKind::Implements)) {
    if (decl->declKind == ast::TypeDeclKind::Interface || decl->declKind == ast::TypeDeclKind::Annotation) {
      noteToken(MessageId::UnexpectedToken, _cur);
    }
    advance();
    const ast::List<ast::TypeNode> interfaces = parseTypeList();
    // A list from extends wins. For interface A extends B implements C, the tree keeps B, and C is
    // parsed but not stored.
    if (decl->interfaces.empty()) decl->interfaces = interfaces;
  }
  if (atContextual(ContextualKeyword::Permits)) {
    advance();
    decl->permits = parseTypeList();
  }
}

// Shared by named and anonymous types. Without an opening brace it returns at once, leaving the
// lists empty but bodyOffset set.
void Parser::Impl::parseClassBody(ast::TypeDecl* decl, BodyKind body) {
  decl->bodyOffset = offset();
  if (!expect(TokenKind::LBrace)) return;
  const FlagScope notInCase(_inCaseLabel, false);
  // A class body can sit inside a constructor, so the outer constructor's state is put aside here
  // and restored at the end. The early return above comes before the exchange and has nothing to
  // restore.
  const std::size_t saveCall = std::exchange(_constructorCallAt, kNone);
  if (body == BodyKind::Enum) parseEnumConstants(decl);
  // The mark is taken after the enum constants have been removed from the node stack, which keeps
  // them out of the member list.
  const std::size_t mark = nodeMark();
  parseMembers(body);
  decl->members = takeNodes<ast::Decl>(mark);
  expect(TokenKind::RBrace);
  _constructorCallAt = saveCall;
}

// Parses up to the closing brace or the end of the file and leaves that token to the caller. Null
// results are members already reported as broken and are skipped.
void Parser::Impl::parseMembers(BodyKind body) {
  for (;;) {
    resyncMembers();
    if (at(TokenKind::RBrace) || at(TokenKind::EndOfFile)) break;
    const std::uint64_t before = _progress;
    if (accept(TokenKind::Semicolon)) continue;
    if (ast::Decl* member = parseMember(body)) pushNode(member);
    // If neither branch of parseMember consumed a token, one is skipped here; otherwise the loop
    // would meet the same token forever.
    if (_progress == before) {
      errorHere(MessageId::ExpectedMember);
      advance();
    }
  }
}

// Looks ahead without consuming. In @A X, Y the scan lands on X, followed by a comma, so a
// constant starts. In private String s; it lands on String, followed by another identifier, so the
// text is left to parseMembers.
bool Parser::Impl::atEnumConstant() const {
  if (at(TokenKind::Identifier) || at(TokenKind::Underscore)) return true;
  // Annotations or misplaced modifiers, then a name that a constant's
  // continuation follows.
  const std::size_t name = scanModifiers(_pos);
  // An unchanged position means there was no modifier or annotation to skip, and the current token
  // has already failed the name test.
  if (name == _pos || kindAt(name) != TokenKind::Identifier) return false;
  switch (kindAt(name + 1)) {
    case TokenKind::Comma:
    case TokenKind::Semicolon:
    case TokenKind::RBrace:
    case TokenKind::LParen:
    case TokenKind::LBrace:
      return true;
    default:
      return false;
  }
}

// The list may be empty and may end in a comma. A semicolon is needed only if members follow; a
// closing brace is left for parseClassBody.
void Parser::Impl::parseEnumConstants(ast::TypeDecl* decl) {
  const std::size_t mark = nodeMark();
  while (atEnumConstant()) {
    pushNode(parseEnumConstant());
    if (!accept(TokenKind::Comma)) break;
  }
  decl->enumConstants = takeNodes<ast::EnumConstant>(mark);
  if (!accept(TokenKind::Semicolon) && !at(TokenKind::RBrace)) errorExpected(TokenKind::RBrace);
}

ast::EnumConstant* Parser::Impl::parseEnumConstant() {
  auto* constant = make<ast::EnumConstant>(offset());
  const ast::Modifiers modifiers = parseModifiers();
  // No modifier is legal on a constant, so each is noted; only the annotations go into the node.
  checkModifiers(modifiers, 0);
  constant->annotations = modifiers.annotations;
  constant->name = expectIdentifier();
  if (at(TokenKind::LParen)) {
    // Separates A() from A, which would otherwise both show an empty argument list.
    constant->hasArguments = true;
    constant->arguments = parseArguments();
  }
  if (at(TokenKind::LBrace)) constant->body = parseAnonymousBody();
  return finish(constant);
}

// The body is parsed by class rules, also for an enum constant. The result is never null: at the
// nesting limit it is an empty anonymous declaration.
ast::TypeDecl* Parser::Impl::parseAnonymousBody() {
  auto* decl = make<ast::TypeDecl>(offset());
  decl->isAnonymous = true;
  const Nesting nesting(*this);
  if (!nesting.ok) return finish(decl);
  parseClassBody(decl, BodyKind::Class);
  return finish(decl);
}

// ---- members ---------------------------------------------------------------------------

ast::Decl* Parser::Impl::parseMember(BodyKind body) {
  const std::uint32_t start = offset();
  // Static alone could start a field, method or type, so the brace after it must be seen before
  // choosing an initializer.
  if (at(TokenKind::LBrace) || (at(TokenKind::Static) && peek() == TokenKind::LBrace)) {
    auto* init = make<ast::Initializer>(start);
    if (isInterfaceLike(body)) note(MessageId::InitializerInInterface, start);
    init->isStatic = accept(TokenKind::Static);
    init->body = parseBlock();
    return finish(init);
  }
  const ast::Modifiers modifiers = parseModifiers();
  return parseMemberAfterModifiers(modifiers, modifiers.empty() ? start : modifiers.offset, body);
}

// Narrows the choice step by step: type declaration, constructor, then result type and name, after
// which an opening parenthesis means a method and anything else a field. Returns null after
// reporting when no member fits.
ast::Decl* Parser::Impl::parseMemberAfterModifiers(const ast::Modifiers& modifiers, std::uint32_t start,
                                                   BodyKind body) {
  if (atTypeDeclarationStart()) {
    return parseTypeDeclaration(modifiers, body == BodyKind::TopLevel ? TypePlace::TopLevel : TypePlace::Member);
  }
  const ast::List<ast::TypeParameter> typeParameters = at(TokenKind::Less) ? parseTypeParameters() : ast::List<ast::TypeParameter>{};
  // A name directly before a parenthesis has no result type and is taken as a constructor. It is
  // not compared with the enclosing type's name, so foo() {} in class Bar also becomes one. After
  // type parameters, a name and a brace do not count as a compact constructor.
  if (at(TokenKind::Identifier) && (peek() == TokenKind::LParen || (peek() == TokenKind::LBrace && typeParameters.empty()))) {
    // A constructor, or a record's compact canonical constructor.
    auto* method = make<ast::MethodDecl>(start);
    method->isConstructor = true;
    method->modifiers = modifiers;
    method->typeParameters = typeParameters;
    method->name = currentName();
    advance();
    if (isInterfaceLike(body)) note(MessageId::ConstructorInInterface, method->name.offset);
    // An enum constructor may be marked private only; other bodies allow the access modifiers.
    checkModifiers(modifiers, body == BodyKind::Enum ? bit(Modifier::Private) : kAccess);
    if (at(TokenKind::LBrace)) {
      method->isCompactConstructor = true;
      if (body != BodyKind::Record) note(MessageId::CompactConstructorOutsideRecord, method->name.offset);
      method->body = parseBlock(true);
      return finish(method);
    }
    return parseMethodRest(method, body);
  }
  switch (kind()) {
    case TokenKind::Identifier:
    case TokenKind::Void:
    case TokenKind::At:
    case TokenKind::Boolean:
    case TokenKind::Byte:
    case TokenKind::Short:
    case TokenKind::Int:
    case TokenKind::Long:
    case TokenKind::Char:
    case TokenKind::Float:
    case TokenKind::Double:
      break;
    default:
      // Nothing is consumed here, which is why parseMembers compares its progress after the call.
      errorHere(MessageId::ExpectedMember);
      return nullptr;
  }
  ast::TypeNode* type = parseResultType();
  // Checked before expectIdentifier so that a member without a name yields null instead of a
  // nameless node.
  if (!at(TokenKind::Identifier) && !at(TokenKind::Underscore)) {
    errorHere(MessageId::ExpectedIdentifier);
    return nullptr;
  }
  const ast::Name name = expectIdentifier();
  if (at(TokenKind::LParen)) {
    auto* method = make<ast::MethodDecl>(start);
    method->modifiers = modifiers;
    method->typeParameters = typeParameters;
    method->resultType = type;
    method->name = name;
    checkModifiers(modifiers, body == BodyKind::Annotation ? kElementModifiers
                              : body == BodyKind::Interface ? kInterfaceMethodModifiers
                                                            : kMethodModifiers);
    return parseMethodRest(method, body);
  }
  // Fields cannot be generic, so <T> int x; is reported as a method lacking its parenthesis. It is
  // then parsed as a field, and the type parameters are not kept.
  if (!typeParameters.empty()) errorExpected(TokenKind::LParen);
  return parseFieldRest(modifiers, start, type, name, body);
}

// Completes a method or constructor from its parameter list onwards; the caller has filled in the
// modifiers, name and result type.
ast::MethodDecl* Parser::Impl::parseMethodRest(ast::MethodDecl* method, BodyKind body) {
  parseFormalParameters(method);
  if (body == BodyKind::Annotation && !method->parameters.empty()) {
    note(MessageId::AnnotationElementWithParameters, method->parameters.front()->offset);
  }
  // Java allows dimensions after the parameters: int f()[] returns int[]. Constructors have a null
  // result type and are excluded.
  if (method->resultType != nullptr && atDimension()) method->resultType = parseDimensions(method->resultType);
  if (accept(TokenKind::Throws)) method->throws = parseTypeList();
  if (at(TokenKind::Default)) {
    if (body != BodyKind::Annotation) note(MessageId::DefaultValueOutsideAnnotation, offset());
    advance();
    method->defaultValue = parseElementValue();
  }
  const ast::Modifiers& m = method->modifiers;
  if (at(TokenKind::LBrace)) {
    // A constructor was already reported in an interface by parseMemberAfterModifiers, so its body
    // brings no second message.
    if (isInterfaceLike(body) && !method->isConstructor && !m.has(Modifier::Default) &&
        !m.has(Modifier::Static) && !m.has(Modifier::Private)) {
      note(MessageId::MethodBodyInInterface, method->name.offset);
    }
    method->body = parseBlock(method->isConstructor);
    return finish(method);
  }
  if (expect(TokenKind::Semicolon)) {
    // Asked only once the semicolon is found. In a class, void f(); needs a body but abstract or
    // native methods do not. In an interface it is the reverse: void f(); is complete, while
    // default void f(); needs one.
    const bool needsBody =
        body == BodyKind::Annotation ? false
        : body == BodyKind::Interface
            ? !method->isConstructor &&
                  (m.has(Modifier::Default) || m.has(Modifier::Static) || m.has(Modifier::Private))
            : method->isConstructor || (!m.has(Modifier::Abstract) && !m.has(Modifier::Native));
    if (needsBody) note(MessageId::MissingMethodBody, method->name.offset);
  }
  return finish(method);
}

// The first name arrives as an argument because the caller had to read past it to rule out a
// method.
ast::FieldDecl* Parser::Impl::parseFieldRest(const ast::Modifiers& modifiers, std::uint32_t start,
                                             ast::TypeNode* type, ast::Name first, BodyKind body) {
  auto* field = make<ast::FieldDecl>(start);
  field->modifiers = modifiers;
  field->type = type;
  checkModifiers(modifiers, isInterfaceLike(body) ? kInterfaceFieldModifiers : kFieldModifiers);
  field->variables = parseDeclarators(type, first, false);
  expect(TokenKind::Semicolon);
  return finish(field);
}

// ---- variables -----------------------------------------------------------------------

ast::List<ast::VariableDeclarator> Parser::Impl::parseDeclarators(ast::TypeNode* type, ast::Name first,
                                                                  bool allowUnderscore) {
  const std::size_t mark = nodeMark();
  pushNode(parseDeclaratorRest(type, first));
  while (accept(TokenKind::Comma)) {
    const ast::Name name = parseVariableName(allowUnderscore);
    pushNode(parseDeclaratorRest(type, name));
    // A missing name ends the list, though its nameless declarator has already been pushed.
    if (name.empty()) break;
  }
  return takeNodes<ast::VariableDeclarator>(mark);
}

// In int[] a, b[] both declarators start from the same int[] node. The first uses it unchanged,
// while b counts one extra dimension and gets a wrapped type.
ast::VariableDeclarator* Parser::Impl::parseDeclaratorRest(ast::TypeNode* type, ast::Name name) {
  auto* declarator = make<ast::VariableDeclarator>(name.empty() ? offset() : name.offset);
  declarator->name = name;
  const std::size_t mark = _dimensionAnnotations.size();
  const std::size_t dimensions = parseDimensionList(mark);
  declarator->extraDimensions = static_cast<std::uint32_t>(dimensions);
  declarator->type = dimensions == 0 ? type : wrapDimensions(type, mark, _prevEnd);
  if (accept(TokenKind::Assign)) declarator->initializer = parseVariableInitializer();
  return finish(declarator);
}

// Braces are accepted here and not as a general expression. Together with parseArrayInitializer
// this recursion handles nested forms such as {{1}, {2}}.
ast::Expr* Parser::Impl::parseVariableInitializer() {
  return at(TokenKind::LBrace) ? parseArrayInitializer() : parseExpression();
}

ast::Expr* Parser::Impl::parseArrayInitializer() {
  auto* array = make<ast::ArrayInitializer>(offset());
  const Nesting nesting(*this);
  if (!nesting.ok) return finish(array);
  const FlagScope notInCase(_inCaseLabel, false);
  advance();  // {
  const std::size_t mark = nodeMark();
  while (!at(TokenKind::RBrace) && !at(TokenKind::EndOfFile)) {
    pushNode(parseVariableInitializer());
    if (!accept(TokenKind::Comma)) break;
  }
  array->elements = takeNodes<ast::Expr>(mark);
  expect(TokenKind::RBrace);
  return finish(array);
}

// ---- parameters ------------------------------------------------------------------------

ast::List<ast::TypeParameter> Parser::Impl::parseTypeParameters() {
  advance();  // <
  const std::size_t mark = nodeMark();
  // At least one parameter is required, so an empty <> leads to a missing identifier.
  do {
    auto* parameter = make<ast::TypeParameter>(offset());
    parameter->annotations = parseTypeAnnotations();
    const Token nameToken = _cur;
    parameter->name = expectIdentifier();
    checkTypeName(parameter->name, nameToken);
    if (accept(TokenKind::Extends)) {
      // The bounds are taken off the node stack before the parameter itself is pushed, so the
      // outer mark covers type parameters alone.
      const std::size_t boundMark = nodeMark();
      do {
        pushNode(parseType());
      } while (accept(TokenKind::Amp));
      parameter->bounds = takeNodes<ast::TypeNode>(boundMark);
    }
    pushNode(finish(parameter));
    if (parameter->name.empty()) break;
  } while (accept(TokenKind::Comma));
  if (!acceptClosingAngle()) errorExpected(TokenKind::Greater);
  return takeNodes<ast::TypeParameter>(mark);
}

// Fills in the receiver and the parameters separately: f(Foo this, int a) has one parameter, a. A
// missing opening parenthesis leaves both unset.
void Parser::Impl::parseFormalParameters(ast::MethodDecl* method) {
  if (!expect(TokenKind::LParen)) return;
  const FlagScope notInCase(_inCaseLabel, false);
  const std::size_t mark = nodeMark();
  const ast::Parameter* varargs = nullptr;
  bool first = true;
  if (!at(TokenKind::RParen)) {
    do {
      ast::Parameter* parameter = parseFormalParameter(true, false);
      if (parameter->isReceiver) {
        if (!first || method->receiver != nullptr) note(MessageId::ReceiverNotFirst, parameter->offset);
        if (method->receiver == nullptr) method->receiver = parameter;
      } else {
        // Reported when a further parameter appears, but at the earlier varargs parameter: in
        // f(int... a, int b) the message points at a.
        if (varargs != nullptr) note(MessageId::VarargsNotLast, varargs->offset);
        if (parameter->isVarargs) varargs = parameter;
        pushNode(parameter);
      }
      first = false;
      if (parameter->name.empty()) break;
    } while (accept(TokenKind::Comma));
  }
  method->parameters = takeNodes<ast::Parameter>(mark);
  expect(TokenKind::RParen);
}

ast::Parameter* Parser::Impl::parseFormalParameter(bool allowReceiver, bool allowUnderscore) {
  auto* parameter = make<ast::Parameter>(offset());
  parameter->modifiers = parseModifiers();
  checkModifiers(parameter->modifiers, bit(Modifier::Final));
  parameter->type = parseType();
  cover(parameter, parameter->type);
  // Annotations found after the type belong to the ellipsis, as in int @A ... a, so they are
  // stored apart from the parameter's own.
  if (at(TokenKind::At) || at(TokenKind::Ellipsis)) {
    const ast::List<ast::Annotation> annotations = parseTypeAnnotations();
    if (expect(TokenKind::Ellipsis)) {
      parameter->isVarargs = true;
      parameter->varargsAnnotations = annotations;
    }
  }
  if (allowReceiver && at(TokenKind::This)) {
    parameter->isReceiver = true;
    parameter->name = currentName();
    advance();
  } else if (allowReceiver && at(TokenKind::Identifier) && peek() == TokenKind::Dot && peek(2) == TokenKind::This) {
    // Handles a receiver such as Outer.this: the identifier and the dot are skipped, and the name
    // recorded is that of the this token.
    parameter->isReceiver = true;
    advance();
    advance();
    parameter->name = currentName();
    advance();
  } else {
    parameter->name = parseVariableName(allowUnderscore);
    // Dimensions may also follow the name, so int a[] gets the type int[]. A receiver does not
    // reach this branch.
    if (atDimension()) parameter->type = parseDimensions(parameter->type);
  }
  return finish(parameter);
}

// Kept apart from parseFormalParameter because components are stricter: annotations are allowed,
// but no modifiers, no receiver and no dimensions after the name. In record R(int a[]) the bracket
// therefore fails the closing parenthesis check.
ast::List<ast::Parameter> Parser::Impl::parseRecordComponents() {
  advance();  // (
  const FlagScope notInCase(_inCaseLabel, false);
  const std::size_t mark = nodeMark();
  const ast::Parameter* varargs = nullptr;
  if (!at(TokenKind::RParen)) {
    do {
      auto* component = make<ast::Parameter>(offset());
      component->modifiers = parseModifiers();
      checkModifiers(component->modifiers, 0);
      component->type = parseType();
      cover(component, component->type);
      if (at(TokenKind::At) || at(TokenKind::Ellipsis)) {
        const ast::List<ast::Annotation> annotations = parseTypeAnnotations();
        if (expect(TokenKind::Ellipsis)) {
          component->isVarargs = true;
          component->varargsAnnotations = annotations;
        }
      }
      if (varargs != nullptr) note(MessageId::VarargsNotLast, varargs->offset);
      if (component->isVarargs) varargs = component;
      component->name = expectIdentifier();
      pushNode(finish(component));
      if (component->name.empty()) break;
    } while (accept(TokenKind::Comma));
  }
  expect(TokenKind::RParen);
  return takeNodes<ast::Parameter>(mark);
}

}  // namespace frontend
