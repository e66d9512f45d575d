// The parser's entry points and the parts every other parser file leans on:
// the cursor's checked steps, diagnostics and their fill-ins, recovery
// after an error, the nesting guard; then the outermost grammar (JLS 7):
// compilation units, package and import declarations, module declarations
// and compact source files (JEP 512).
#include "frontend/syntax/parser.h"

#include <string>
#include <utility>

#include "frontend/syntax/parser_impl.h"

namespace frontend {

using ast::Modifier;

namespace {

std::u16string quoted(std::u16string_view text) {
  std::u16string out = u"'";
  out.append(text);
  out += u'\'';
  return out;
}

// Turns each char into one UTF-16 unit without decoding, so the text has to be ASCII. That holds
// for the keywords, token spellings and numbers passed in here.
std::u16string widen(std::string_view text) { return std::u16string(text.begin(), text.end()); }

}  // namespace

Parser::Parser(const SourceFile& file, std::span<const Token> tokens, Arena& arena, ParseDiagnosticSink& sink)
    : _impl(std::make_unique<Impl>(file, tokens, arena, sink)) {}
// Defined here, where Impl is a complete type, because destroying the unique_ptr needs its full
// definition.
Parser::~Parser() = default;

ast::CompilationUnit* Parser::parseCompilationUnit() { return _impl->parseCompilationUnit(); }
ast::Expr* Parser::parseStandaloneExpression() { return _impl->parseStandaloneExpression(); }
ast::Block* Parser::parseStandaloneBlock() { return _impl->parseStandaloneBlock(); }
int Parser::errorCount() const { return _impl->errorCount(); }

Parser::Impl::Impl(const SourceFile& file, std::span<const Token> tokens, Arena& arena, ParseDiagnosticSink& sink)
    : _text(file.text()), _tokens(tokens.data()), _count(tokens.size()), _arena(arena), _sink(sink) {
  // The rest of the parser relies on a final EndOfFile token: loops stop at it, and seek(_count -
  // 1) jumps to it. A span without one, even an empty span, is copied and completed; otherwise the
  // caller's array is used in place and must outlive the parser.
  if (tokens.empty() || tokens.back().kind != TokenKind::EndOfFile) {
    _ownedTokens.assign(tokens.begin(), tokens.end());
    _ownedTokens.push_back(Token{TokenKind::EndOfFile, 0, static_cast<std::uint32_t>(_text.size()), 0});
    _tokens = _ownedTokens.data();
    _count = _ownedTokens.size();
  }
  // _cur is a copy of the token, which lets acceptClosingAngle replace it with the rest of a split
  // token without changing the array.
  _cur = _tokens[0];
  _nodes.reserve(256);
}

void* Parser::Impl::allocate(std::size_t size, std::size_t align) { return _arena.allocate(size, align); }

// ---- cursor -------------------------------------------------------------------

bool Parser::Impl::expect(TokenKind k) {
  if (_cur.kind == k) {
    advance();
    return true;
  }
  // The unexpected token is not consumed. It may be the start of what comes next, and leaving it
  // there lets the caller or a resync method decide.
  errorExpected(k);
  return false;
}

bool Parser::Impl::expectContextual(ContextualKeyword k) {
  if (atContextual(k)) {
    advance();
    return true;
  }
  errorExpectedText(widen(contextualKeywordText(k)));
  return false;
}

bool Parser::Impl::acceptClosingAngle() {
  if (at(TokenKind::Greater)) {
    advance();
    return true;
  }
  // Splits a token such as '>>' when one '>' closes a type argument list. In List<Set<A>> the
  // inner list takes the first '>' and the remainder becomes _cur for the outer list. _pos stays
  // on the same token, so _progress is raised by hand to show loops that something was consumed.
  if (const auto parts = splitLeadingGreater(_cur)) {
    _prevEnd = parts->first.end();
    ++_progress;
    _cur = parts->second;
    return true;
  }
  return false;
}

ast::Name Parser::Impl::expectIdentifier() {
  if (at(TokenKind::Identifier)) {
    const ast::Name name = currentName();
    advance();
    return name;
  }
  if (at(TokenKind::Underscore)) {
    // Uses note, not errorHere: the underscore is still taken as the name, so parsing goes on
    // without entering recovery.
    note(MessageId::UnderscoreNotAllowed, offset());
    const ast::Name name = currentName();
    advance();
    return name;
  }
  errorHere(MessageId::ExpectedIdentifier);
  // An empty name tells the caller that nothing was read; parseQualifiedName ends its loop on it.
  return {};
}

ast::Name Parser::Impl::parseVariableName(bool allowUnderscore) {
  if (allowUnderscore && at(TokenKind::Underscore)) {
    const ast::Name name = currentName();
    advance();
    return name;
  }
  return expectIdentifier();
}

// Looks for a line break in the text between the previous token and this one, so a break inside a
// comment counts too. The resync methods use this as a hint that an identifier begins something
// new.
bool Parser::Impl::atLineStart() const {
  if (_pos == 0) return true;
  for (std::uint32_t i = _tokens[_pos - 1].end(); i < _cur.offset && i < _text.size(); ++i) {
    if (_text[i] == u'\n' || _text[i] == u'\r') return true;
  }
  return false;
}

// ---- diagnostics ----------------------------------------------------------------

namespace {

// The message naming a literal's kind in a diagnostic.
MessageId literalKindMessage(TokenKind kind) {
  switch (kind) {
    case TokenKind::IntLiteral: return MessageId::FillInIntLiteral;
    case TokenKind::LongLiteral: return MessageId::FillInLongLiteral;
    case TokenKind::FloatLiteral: return MessageId::FillInFloatLiteral;
    case TokenKind::DoubleLiteral: return MessageId::FillInDoubleLiteral;
    case TokenKind::CharLiteral: return MessageId::FillInCharLiteral;
    case TokenKind::StringLiteral: return MessageId::FillInStringLiteral;
    // Callers have already checked isLiteral, so the one literal kind left for the default is the
    // text block.
    default: return MessageId::FillInTextBlock;
  }
}

}  // namespace

FillIn Parser::Impl::foundFillIn(const Token& token) const {
  if (token.kind == TokenKind::EndOfFile) return messageFillIn('t', MessageId::FillInEndOfFile);
  if (isLiteral(token.kind)) return messageFillIn('t', literalKindMessage(token.kind));
  // A token reaching past the end of the text gets an empty spelling instead of an out-of-range
  // read.
  std::u16string_view spelling = token.end() <= _text.size() ? token.spelling(_text) : std::u16string_view();
  // Keeps messages short: a name of 60 units is quoted by its first 40.
  if (spelling.size() > 40) spelling = spelling.substr(0, 40);
  return FillIn{'t', quoted(spelling)};
}

FillIn Parser::Impl::kindFillIn(TokenKind kind) { return FillIn{'t', quoted(widen(tokenKindText(kind)))}; }

// Reports unconditionally, even during recovery, and leaves the recovery state alone. An error at
// the end of file is placed at the end of the text, whatever offset the token carries.
void Parser::Impl::report(MessageId id, const Token& at, std::vector<FillIn> fillIns) {
  const bool atEnd = at.kind == TokenKind::EndOfFile;
  _sink.report(ParseDiagnostic{id, atEnd ? static_cast<std::uint32_t>(_text.size()) : at.offset, atEnd,
                               std::move(fillIns)});
  ++_errors;
}

// The first error switches on _recovering, and further ones are dropped until a resync method
// switches it off. For import 5; the missing name is reported, and the failed expect(Semicolon) at
// the same token stays quiet.
void Parser::Impl::syntaxError(MessageId id, const Token& at, std::vector<FillIn> fillIns) {
  if (_recovering || _aborted) return;
  report(id, at, std::move(fillIns));
  _recovering = true;
}

void Parser::Impl::errorHere(MessageId id) { syntaxError(id, _cur, {foundFillIn(_cur)}); }

void Parser::Impl::errorAt(MessageId id, const Token& token) { syntaxError(id, token, {foundFillIn(token)}); }

void Parser::Impl::errorExpected(TokenKind expected) {
  syntaxError(MessageId::ExpectedToken, _cur, {kindFillIn(expected), foundFillIn(_cur)});
}

void Parser::Impl::errorExpectedText(std::u16string_view text) {
  syntaxError(MessageId::ExpectedToken, _cur, {FillIn{'t', quoted(text)}, foundFillIn(_cur)});
}

void Parser::Impl::note(MessageId id, std::uint32_t at) { note(id, at, {}); }

void Parser::Impl::noteToken(MessageId id, const Token& token) { note(id, token.offset, {foundFillIn(token)}); }

void Parser::Impl::noteModifier(MessageId id, std::uint32_t at, ast::Modifier modifier) {
  note(id, at, {FillIn{'t', quoted(widen(modifierText(modifier)))}});
}

// For errors that do not disturb the grammar: the parse is still in step, so _recovering is not
// set and the next error is reported as well. Notes are dropped during recovery, which is why some
// callers switch _recovering off around them.
void Parser::Impl::note(MessageId id, std::uint32_t at, std::vector<FillIn> fillIns) {
  if (_recovering || _aborted) return;
  _sink.report(ParseDiagnostic{id, at, false, std::move(fillIns)});
  ++_errors;
}

// ---- recovery -------------------------------------------------------------------

bool Parser::Impl::isStatementKeyword(TokenKind k) const {
  // Besides the statement keywords proper, this covers the words that open a local declaration,
  // such as class, enum and final.
  switch (k) {
    case TokenKind::If:
    case TokenKind::While:
    case TokenKind::For:
    case TokenKind::Do:
    case TokenKind::Try:
    case TokenKind::Switch:
    case TokenKind::Return:
    case TokenKind::Throw:
    case TokenKind::Break:
    case TokenKind::Continue:
    case TokenKind::Synchronized:
    case TokenKind::Assert:
    case TokenKind::Class:
    case TokenKind::Interface:
    case TokenKind::Enum:
    case TokenKind::Final:
    case TokenKind::Abstract:
      return true;
    default:
      return false;
  }
}

bool Parser::Impl::isMemberKeyword(TokenKind k) const {
  return isModifierKeyword(k) || isPrimitiveKeyword(k) || k == TokenKind::Class || k == TokenKind::Interface ||
         k == TokenKind::Enum || k == TokenKind::Void;
}

void Parser::Impl::skipGroup() {
  const std::size_t end = scanGroup(_pos);
  // With no end to the group, just the opening token is skipped, so the tokens after it can still
  // be parsed.
  if (end == kNone) {
    advance();
    return;
  }
  while (_pos < end && !at(TokenKind::EndOfFile)) advance();
}

void Parser::Impl::resyncStatements(bool inSwitchGroup) {
  // A resync does nothing unless an error is pending, so it can be called before each construct
  // without skipping valid tokens.
  if (!_recovering || _aborted) return;
  for (;;) {
    const TokenKind k = kind();
    // The closing brace is left in place for the enclosing block, which still has to match it.
    if (k == TokenKind::EndOfFile || k == TokenKind::RBrace) break;
    // The semicolon is taken, because it ends the broken statement.
    if (k == TokenKind::Semicolon) {
      advance();
      break;
    }
    if (inSwitchGroup && (k == TokenKind::Case || k == TokenKind::Default)) break;
    if (isStatementKeyword(k)) break;
    // Skips a braced group whole, so that a semicolon or keyword inside it does not end the
    // search. The search then goes on, since the broken statement may continue after the brace.
    if (k == TokenKind::LBrace) {
      skipGroup();
      continue;
    }
    // These tokens also occur in the middle of a statement, so they count as a new start just when
    // they come first on a line. In a = b c; the c is skipped, but on the next line it would stop
    // the search.
    if ((k == TokenKind::Identifier || k == TokenKind::At || k == TokenKind::This || k == TokenKind::Super ||
         isMemberKeyword(k)) &&
        atLineStart()) {
      break;
    }
    advance();
  }
  // The end of file resynchronises nothing: what is still open stays quiet.
  _recovering = at(TokenKind::EndOfFile);
}

void Parser::Impl::resyncMembers() {
  if (!_recovering || _aborted) return;
  for (;;) {
    const TokenKind k = kind();
    if (k == TokenKind::EndOfFile || k == TokenKind::RBrace) break;
    if (k == TokenKind::Semicolon) {
      advance();
      break;
    }
    if (isMemberKeyword(k)) break;
    if (k == TokenKind::LBrace) {
      // The body of a member whose header was garbled.
      skipGroup();
      break;
    }
    // '<' is here because a generic method or constructor can begin with its type parameters.
    if ((k == TokenKind::Identifier || k == TokenKind::At || k == TokenKind::Less) && atLineStart()) break;
    advance();
  }
  // The end of file resynchronises nothing: what is still open stays quiet.
  _recovering = at(TokenKind::EndOfFile);
}

void Parser::Impl::resyncTopLevel() {
  if (!_recovering || _aborted) return;
  for (;;) {
    const TokenKind k = kind();
    // Unlike the other two searches, this one does not stop at a closing brace. No body is open at
    // this level, so a stray one is skipped.
    if (k == TokenKind::EndOfFile) break;
    if (k == TokenKind::Semicolon) {
      advance();
      break;
    }
    if (k == TokenKind::Import || isMemberKeyword(k)) break;
    if (k == TokenKind::LBrace) {
      skipGroup();
      break;
    }
    if ((k == TokenKind::Identifier || k == TokenKind::At) && atLineStart()) break;
    advance();
  }
  // The end of file resynchronises nothing: what is still open stays quiet.
  _recovering = at(TokenKind::EndOfFile);
}

bool Parser::Impl::enterNesting() {
  // A depth equal to kMaxNesting still passes. The counter is raised even when the answer is
  // false.
  if (++_depth <= kMaxNesting) return true;
  if (!_aborted) {
    // Calls report directly, because syntaxError would drop the message if an earlier error were
    // still pending.
    report(MessageId::NestingTooDeep, _cur, {FillIn{'d', widen(std::to_string(kMaxNesting))}});
    _aborted = true;
    _recovering = true;
    // Moves to the EndOfFile token, so the loops of every active parse method end while the calls
    // unwind. _aborted keeps them from reporting what then seems to be missing.
    seek(_count - 1);
  }
  return false;
}

// ---- compilation units -------------------------------------------------------------

bool Parser::Impl::atModuleStart() const {
  // module and open are ordinary identifiers elsewhere, so the tokens that follow decide: module a
  // and open module a start a declaration, while module.a does not.
  if (atContextual(ContextualKeyword::Module)) return peek() == TokenKind::Identifier;
  return atContextual(ContextualKeyword::Open) && contextualAt(_pos + 1, ContextualKeyword::Module) &&
         peek(2) == TokenKind::Identifier;
}

ast::CompilationUnit* Parser::Impl::parseCompilationUnit() {
  auto* unit = make<ast::CompilationUnit>(0);
  // Annotations at the start belong to the package, the module or the first
  // type, whichever follows them.
  ast::Modifiers leading = parseModifiers();
  if (at(TokenKind::Package)) {
    unit->package = parsePackage(leading);
    // Consumed by the package. Left filled, they would block the import loop and be applied to the
    // first type as well.
    leading = {};
  }
  // _nodes is one stack shared by nested parse methods. Each remembers its height, pushes its
  // children and takes back what lies above the mark, so a method must take its own nodes before
  // its caller takes the rest.
  const std::size_t importMark = nodeMark();
  // Modifiers already read without a package must belong to a declaration, so the import section
  // is skipped and they wait for the loop below.
  while (leading.empty()) {
    if (accept(TokenKind::Semicolon)) continue;
    if (!at(TokenKind::Import)) break;
    pushNode(parseImport());
  }
  unit->imports = takeNodes<ast::ImportDecl>(importMark);

  const std::size_t typeMark = nodeMark();
  bool hasMember = false;
  bool pendingLeading = !leading.empty();
  while (!at(TokenKind::EndOfFile)) {
    resyncTopLevel();
    // Checked again because the resync may have run to the end of the file.
    if (at(TokenKind::EndOfFile)) break;
    // Compared at the end of the round: if nothing was consumed, one token is skipped, without
    // which the loop would never end.
    const std::uint64_t before = _progress;
    if (!pendingLeading && accept(TokenKind::Semicolon)) continue;
    const ast::Modifiers modifiers = pendingLeading ? leading : parseModifiers();
    pendingLeading = false;
    const std::uint32_t start = modifiers.empty() ? offset() : modifiers.offset;
    if (atTypeDeclarationStart()) {
      if (ast::TypeDecl* type = parseTypeDeclaration(modifiers, TypePlace::TopLevel)) pushNode(type);
    } else if (atModuleStart() && unit->module == nullptr && nodeMark() == typeMark) {
      // Reached while no type or member has been pushed, and at most once. parseModule leaves the
      // cursor at the end of the file, so this loop then finishes.
      unit->module = parseModule(modifiers);
    } else if (at(TokenKind::Import) && modifiers.empty()) {
      // An import after the first declaration is reported once, then parsed to get past it. Its
      // node is not kept, and errors inside it stay quiet because recovery is on.
      errorHere(MessageId::UnexpectedToken);
      parseImport();
    } else {
      // A field or method of a compact source file: a type and a name.
      const std::size_t typeEnd = at(TokenKind::Less) || at(TokenKind::Void) ? _pos : scanType(_pos);
      // The first test covers '<' and void, where no type is scanned. Otherwise a name must follow
      // the type: String s counts as a member, while a + 1 ends the scan at '+' and does not. A
      // type too deep to scan is passed on to the member parser.
      const bool looksLikeMember = typeEnd == _pos || typeEnd == kTooDeep ||
                                   (typeEnd != kNone && (kindAt(typeEnd) == TokenKind::Identifier ||
                                                         kindAt(typeEnd) == TokenKind::Underscore));
      if (looksLikeMember) {
        if (ast::Decl* member = parseMemberAfterModifiers(modifiers, start, BodyKind::TopLevel)) {
          pushNode(member);
          // Types do not count, so a file holding nothing but classes stays an ordinary one.
          hasMember = hasMember || member->as<ast::TypeDecl>() == nullptr;
        }
      } else {
        errorHere(MessageId::ExpectedTypeDeclaration);
      }
    }
    if (_progress == before) advance();
  }
  // A field or method outside any class makes this a compact source file,
  // whose top-level classes are members of the implicit class.
  const bool compact = hasMember;
  // Modifiers of top-level types are checked this late because the permitted set depends on
  // whether the file is compact, and a field or method after the last class can still decide that.
  for (std::size_t i = typeMark; i < _nodes.size(); ++i) {
    if (const auto* type = _nodes[i]->as<ast::TypeDecl>(); type != nullptr && !_aborted) {
      const std::uint32_t allowed = allowedTypeModifiers(type->declKind, compact ? TypePlace::Member : TypePlace::TopLevel);
      // If the file ended during recovery, the flag is still on and would swallow these notes. It
      // is switched off for the check and then restored.
      const bool saved = std::exchange(_recovering, false);
      checkModifiers(type->modifiers, allowed);
      _recovering = saved;
    }
  }
  if (compact) {
    finishCompactUnit(unit, typeMark);
  } else {
    unit->types = takeNodes<ast::Decl>(typeMark);
  }
  unit->end = static_cast<std::uint32_t>(_text.size());
  return unit;
}

void Parser::Impl::finishCompactUnit(ast::CompilationUnit* unit, std::size_t mark) {
  // At least one node must lie above mark, which the caller's hasMember ensures. The implicit
  // class has no text of its own, so it spans from the first member to the last.
  auto* implicit = make<ast::TypeDecl>(_nodes[mark]->offset);
  implicit->isImplicit = true;
  implicit->bodyOffset = implicit->offset;
  implicit->end = _nodes.back()->end;
  bool hasMethod = false;
  for (std::size_t i = mark; i < _nodes.size(); ++i) hasMethod = hasMethod || _nodes[i]->as<ast::MethodDecl>() != nullptr;
  // Same reason as for the modifier check: both notes concern the file as a whole and must appear
  // even when its end was reached in recovery.
  const bool saved = std::exchange(_recovering, false);
  if (unit->package != nullptr) note(MessageId::CompactUnitWithPackage, unit->package->offset);
  if (!hasMethod) note(MessageId::CompactUnitWithoutMethod, implicit->offset);
  _recovering = saved;
  implicit->members = takeNodes<ast::Decl>(mark);
  // The members have to be taken off the stack first. The implicit class is then pushed alone, so
  // the unit gets a list with exactly one type.
  const std::size_t typeMark = nodeMark();
  pushNode(implicit);
  unit->types = takeNodes<ast::Decl>(typeMark);
}

ast::QualifiedName Parser::Impl::parseQualifiedName() {
  const std::size_t mark = _names.size();
  ast::Name part = expectIdentifier();
  // An empty part ends the name but keeps what was read: a. followed by a semicolon reports the
  // missing identifier and yields a.
  while (!part.empty()) {
    _names.push_back(part);
    // Stops before '.*' and leaves both tokens to parseImport. For java.util.* the name is
    // java.util, with the cursor on the last dot.
    if (!at(TokenKind::Dot) || peek() == TokenKind::Star) break;
    advance();
    part = expectIdentifier();
  }
  return ast::QualifiedName{takeValues(_names, mark)};
}

ast::PackageDecl* Parser::Impl::parsePackage(const ast::Modifiers& leading) {
  // Annotations are kept, but each modifier keyword is noted as illegal. The package is still
  // parsed normally afterwards.
  for (const ast::ModifierToken& m : leading.tokens) noteModifier(MessageId::IllegalModifier, m.offset, m.modifier);
  auto* package = make<ast::PackageDecl>(leading.empty() ? offset() : leading.offset);
  package->annotations = leading.annotations;
  advance();  // package
  package->name = parseQualifiedName();
  expect(TokenKind::Semicolon);
  return finish(package);
}

ast::ImportDecl* Parser::Impl::parseImport() {
  auto* import = make<ast::ImportDecl>(offset());
  advance();  // import
  // Requires a name after module, so import module java.base; is a module import, while import
  // module.A; falls through to an ordinary import from a package called module.
  if (atContextual(ContextualKeyword::Module) && peek() == TokenKind::Identifier) {
    advance();
    import->importKind = ast::ImportKind::Module;
    import->name = parseQualifiedName();
    expect(TokenKind::Semicolon);
    return finish(import);
  }
  const bool isStatic = accept(TokenKind::Static);
  import->importKind = isStatic ? ast::ImportKind::SingleStatic : ast::ImportKind::SingleType;
  import->name = parseQualifiedName();
  if (at(TokenKind::Dot) && peek() == TokenKind::Star) {
    advance();
    advance();
    import->importKind = isStatic ? ast::ImportKind::StaticOnDemand : ast::ImportKind::TypeOnDemand;
  }
  expect(TokenKind::Semicolon);
  return finish(import);
}

ast::ModuleDecl* Parser::Impl::parseModule(const ast::Modifiers& leading) {
  // As for a package, modifier keywords are noted one by one and the annotations stay with the
  // declaration.
  for (const ast::ModifierToken& m : leading.tokens) noteModifier(MessageId::IllegalModifier, m.offset, m.modifier);
  auto* module = make<ast::ModuleDecl>(leading.empty() ? offset() : leading.offset);
  module->annotations = leading.annotations;
  if (atContextual(ContextualKeyword::Open)) {
    module->isOpen = true;
    advance();
  }
  advance();  // module
  module->name = parseQualifiedName();
  const std::size_t mark = nodeMark();
  if (expect(TokenKind::LBrace)) {
    while (!at(TokenKind::RBrace) && !at(TokenKind::EndOfFile)) {
      if (_recovering) {
        // Module bodies have their own resync, since directives begin with contextual keywords
        // that the other searches do not know. The accept in the condition also consumes the
        // semicolon that ends the broken directive.
        while (!at(TokenKind::RBrace) && !at(TokenKind::EndOfFile) && !atDirectiveStart() &&
               !accept(TokenKind::Semicolon)) {
          advance();
        }
        _recovering = at(TokenKind::EndOfFile);
        continue;
      }
      const std::uint64_t before = _progress;
      if (ast::ModuleDirective* directive = parseDirective()) pushNode(directive);
      // parseDirective consumes nothing when the token starts no directive, so one token is
      // skipped here to keep the loop moving.
      if (_progress == before) advance();
    }
    expect(TokenKind::RBrace);
  }
  module->directives = takeNodes<ast::ModuleDirective>(mark);
  finish(module);
  // Nothing may follow the module declaration.
  if (!at(TokenKind::EndOfFile)) {
    errorHere(MessageId::UnexpectedToken);
    // Skips the remaining tokens after a single error, so they are not parsed as types.
    seek(_count - 1);
  }
  return module;
}

bool Parser::Impl::atDirectiveStart() const {
  return atContextual(ContextualKeyword::Requires) || atContextual(ContextualKeyword::Exports) ||
         atContextual(ContextualKeyword::Opens) || atContextual(ContextualKeyword::Uses) ||
         atContextual(ContextualKeyword::Provides);
}

ast::ModuleDirective* Parser::Impl::parseDirective() {
  auto* directive = make<ast::ModuleDirective>(offset());
  // _qualifiedNames works like the node stack: the targets pushed after mark belong to this
  // directive.
  const std::size_t mark = _qualifiedNames.size();
  if (atContextual(ContextualKeyword::Requires)) {
    directive->directive = ast::DirectiveKind::Requires;
    advance();
    // Looping lets the two modifiers come in either order, as in requires static transitive a;.
    for (;;) {
      // 'transitive' names a module when nothing but ';' or '.' follows it.
      if (atContextual(ContextualKeyword::Transitive) && peek() != TokenKind::Semicolon && peek() != TokenKind::Dot) {
        directive->isTransitive = true;
        advance();
      } else if (at(TokenKind::Static)) {
        directive->isStatic = true;
        advance();
      } else {
        break;
      }
    }
    directive->name = parseQualifiedName();
  } else if (atContextual(ContextualKeyword::Exports) || atContextual(ContextualKeyword::Opens)) {
    directive->directive =
        atContextual(ContextualKeyword::Exports) ? ast::DirectiveKind::Exports : ast::DirectiveKind::Opens;
    advance();
    directive->name = parseQualifiedName();
    if (atContextual(ContextualKeyword::To)) {
      advance();
      do {
        _qualifiedNames.push_back(parseQualifiedName());
      } while (accept(TokenKind::Comma));
    }
  } else if (atContextual(ContextualKeyword::Uses)) {
    directive->directive = ast::DirectiveKind::Uses;
    advance();
    directive->name = parseQualifiedName();
  } else if (atContextual(ContextualKeyword::Provides)) {
    directive->directive = ast::DirectiveKind::Provides;
    advance();
    directive->name = parseQualifiedName();
    // with is required, unlike the optional to above. When it is missing the error is reported and
    // the target list stays empty.
    if (expectContextual(ContextualKeyword::With)) {
      do {
        _qualifiedNames.push_back(parseQualifiedName());
      } while (accept(TokenKind::Comma));
    }
  } else {
    errorHere(MessageId::ExpectedModuleDirective);
    // Nothing has been pushed on _qualifiedNames on this path, so returning early leaves no stray
    // entries behind.
    return nullptr;
  }
  // For requires and uses nothing was pushed, which gives an empty list.
  directive->targets = takeValues(_qualifiedNames, mark);
  expect(TokenKind::Semicolon);
  return finish(directive);
}

// ---- standalone forms ---------------------------------------------------------------

ast::Expr* Parser::Impl::parseStandaloneExpression() {
  ast::Expr* expr = parseExpression();
  // The whole input has to be one expression. If parsing it already failed, recovery is on and no
  // second error appears for the leftover tokens.
  if (!at(TokenKind::EndOfFile)) errorHere(MessageId::UnexpectedToken);
  return expr;
}

ast::Block* Parser::Impl::parseStandaloneBlock() {
  auto* block = make<ast::Block>(offset());
  const std::size_t mark = nodeMark();
  // No enclosing brace exists to end the block, so the statements go on after a stray '}' until
  // the end of the file. Those from every round gather above the same mark and form one list.
  for (;;) {
    parseBlockStatements(false, false);
    if (at(TokenKind::EndOfFile)) break;
    errorHere(MessageId::UnexpectedToken);  // a '}' without its '{'
    advance();
  }
  block->statements = takeNodes<ast::Stmt>(mark);
  return finish(block);
}

}  // namespace frontend
