// Statements (JLS 14): blocks and block statements (local variables and
// classes, explicit constructor invocations anywhere in a constructor body,
// JEP 513), every statement form, switch bodies in both the ':' and the '->'
// form (shared with switch expressions), try with resources and multi-catch,
// and the contextual 'yield' statement (JLS 14.21).
#include "frontend/syntax/parser_impl.h"

#include <algorithm>

namespace frontend {

using ast::Modifier;

namespace {

// Tells which expressions may stand alone before a ';'. Erroneous is accepted so that an
// expression which already failed to parse does not draw a second NotAStatement message.
bool isStatementExpression(const ast::Expr* e) {
  switch (e->kind) {
    case ast::NodeKind::Assign:
    case ast::NodeKind::MethodCall:
    case ast::NodeKind::NewClass:
    case ast::NodeKind::Erroneous:
    case ast::NodeKind::ConstructorCallExpr:
      return true;
    // Of the unary operators only the four that change their operand qualify: "i++;" passes, while
    // "-i;" and "!done;" do not.
    case ast::NodeKind::Unary: {
      const ast::UnaryOp op = e->as<ast::Unary>()->op;
      return op == ast::UnaryOp::PreIncrement || op == ast::UnaryOp::PreDecrement ||
             op == ast::UnaryOp::PostIncrement || op == ast::UnaryOp::PostDecrement;
    }
    default:
      return false;
  }
}

}  // namespace

// ---- blocks --------------------------------------------------------------------------

ast::Block* Parser::Impl::parseBlock(bool constructorBody) {
  auto* block = make<ast::Block>(offset());
  // Without a '{' the result is an empty block, not null, so callers such as parseTry store it
  // without a test, and the tokens that follow are not read as its body.
  if (!expect(TokenKind::LBrace)) return finish(block);
  const FlagScope notInCase(_inCaseLabel, false);
  // Nodes under construction share one stack. The mark separates this block's statements from
  // those an enclosing construct has pushed but not yet taken, so every mark needs its matching
  // takeNodes.
  const std::size_t mark = nodeMark();
  parseBlockStatements(false, constructorBody);
  block->statements = takeNodes<ast::Stmt>(mark);
  expect(TokenKind::RBrace);
  return finish(block);
}

// Reads the body of an if, a loop or a label. parseBlockStatement gives null after a stray 'case'
// or 'catch' or at the nesting limit; an Empty node then takes its place, so the callers can store
// the result as a body unchecked.
ast::Stmt* Parser::Impl::parseStatement() {
  ast::Stmt* statement = parseBlockStatement(true);
  return statement != nullptr ? statement : finish(make<ast::Empty>(offset()));
}

// An access modifier cannot start a statement, so it is enough by itself. 'void' needs more
// look-ahead: "void run(" is a method header, whereas "void.class" is an expression and must not
// end the block.
bool Parser::Impl::atMisplacedMember() const {
  switch (kind()) {
    case TokenKind::Public:
    case TokenKind::Protected:
    case TokenKind::Private:
      return true;
    case TokenKind::Void:
      return peek() == TokenKind::Identifier && peek(2) == TokenKind::LParen;
    default:
      return false;
  }
}

// Pushes statements until a token that ends the list and leaves that token to the caller: '}' or
// the end of file, and in a switch group also 'case' or 'default'. The caller must have taken a
// node mark first.
void Parser::Impl::parseBlockStatements(bool inSwitchGroup, bool constructorBody) {
  const std::size_t savedCall = _constructorCallAt;
  for (;;) {
    if (_aborted) break;
    // A member declaration here means the block's '}' is missing: end the
    // block so the enclosing body can read the member.
    if (atMisplacedMember()) {
      errorExpected(TokenKind::RBrace);
      break;
    }
    if (_recovering) {
      // The loop starts over after a resync because the token reached may itself be the '}' or the
      // case label that ends this list.
      resyncStatements(inSwitchGroup);
      if (_recovering) break;  // only the end of file was reached
      continue;
    }
    const TokenKind k = kind();
    if (k == TokenKind::RBrace || k == TokenKind::EndOfFile) break;
    if (inSwitchGroup && (k == TokenKind::Case || k == TokenKind::Default)) break;
    // Guards against an endless loop: if a statement consumed nothing, the same token would come
    // up again, so it is reported and stepped over.
    const std::uint64_t before = _progress;
    // Holds the token index at which this(...) or super(...) counts as a direct statement of the
    // constructor body. In "if (a) super();" with 'if' at index 10, 'super' is at 14 and does not
    // match. Nested blocks set kNone, which matches no statement.
    _constructorCallAt = constructorBody ? _pos : kNone;
    if (ast::Stmt* statement = parseBlockStatement(false)) pushNode(statement);
    if (_progress == before) {
      errorHere(MessageId::ExpectedStatement);
      advance();
    }
  }
  // The value is put back because a lambda body inside an expression can run this loop before the
  // outer statement has compared its own start index.
  _constructorCallAt = savedCall;
}

// Chooses the statement form by its first token. A null result means that no node was made;
// callers skip it or put an Empty in its place. The embedded flag matters only for declarations,
// which may stand in a block but not as the direct body of an if or a loop.
ast::Stmt* Parser::Impl::parseBlockStatement(bool embedded) {
  // Nested statements all recurse through this method, so counting the depth here bounds the call
  // stack. Past the limit it gives up before choosing a form.
  const Nesting nesting(*this);
  if (!nesting.ok) return nullptr;
  const std::uint32_t start = offset();
  switch (kind()) {
    case TokenKind::LBrace: return parseBlock();
    case TokenKind::Semicolon: {
      auto* empty = make<ast::Empty>(start);
      advance();
      return finish(empty);
    }
    case TokenKind::If: return parseIf();
    case TokenKind::While: return parseWhile();
    case TokenKind::Do: return parseDo();
    case TokenKind::For: return parseFor();
    case TokenKind::Try: return parseTry();
    case TokenKind::Switch: return parseSwitchStatement();
    case TokenKind::Return:
    case TokenKind::Throw: return parseReturnOrThrow(kind());
    case TokenKind::Break:
    case TokenKind::Continue: return parseJump(kind());
    case TokenKind::Synchronized: return parseSynchronized();
    case TokenKind::Assert: return parseAssert();
    // A statement can begin with '<' only when type arguments precede a constructor call, as in
    // "<T>this(x);".
    case TokenKind::Less: return parseGenericConstructorCall();
    case TokenKind::Class:
    case TokenKind::Interface:
    case TokenKind::Enum:
      return parseLocalDeclaration(ast::Modifiers{}, start, embedded);
    case TokenKind::Final:
    case TokenKind::Abstract:
    case TokenKind::Strictfp:
    case TokenKind::Static:
    case TokenKind::At: {
      const ast::Modifiers modifiers = parseModifiers();
      // An empty modifier set has no position of its own to offer, so the declaration then begins
      // at the token seen on entry.
      return parseLocalDeclaration(modifiers, modifiers.empty() ? start : modifiers.offset, embedded);
    }
    // The stray 'else' is dropped and the statement behind it is parsed as usual, so "else x = 1;"
    // still yields the assignment.
    case TokenKind::Else:
      note(MessageId::ElseWithoutIf, start);
      advance();
      return parseBlockStatement(embedded);
    // Within a switch group parseBlockStatements stops at these tokens itself, so this is reached
    // from an ordinary block or from an embedded body such as "if (a) case 1:". Only the keyword
    // is consumed.
    case TokenKind::Case:
    case TokenKind::Default:
      errorHere(MessageId::CaseOutsideSwitch);
      advance();
      return nullptr;
    case TokenKind::Catch:
    case TokenKind::Finally:
      errorHere(MessageId::WithoutTry);
      advance();
      return nullptr;
    // The order of these tests matters. 'yield', 'record' and 'sealed' are plain identifiers to
    // the lexer, and "yield x;" or "record P(int a)" would also pass atLocalVariableDeclaration,
    // which merely sees a type followed by a name. An expression statement is what remains.
    case TokenKind::Identifier:
      if (atContextual(ContextualKeyword::Yield) && atYieldStatement()) return parseYield();
      if (isRecordStartAt(_pos)) return parseLocalDeclaration(ast::Modifiers{}, start, embedded);
      if (atContextual(ContextualKeyword::Sealed) || atNonSealed()) {
        const ast::Modifiers modifiers = parseModifiers();
        // If no modifier was read, 'sealed' is being used as an ordinary name, as in "sealed =
        // 1;", and the tests below decide.
        if (!modifiers.empty()) return parseLocalDeclaration(modifiers, start, embedded);
      }
      if (peek() == TokenKind::Colon) return parseLabeled();
      if (atLocalVariableDeclaration()) return parseLocalDeclaration(ast::Modifiers{}, start, embedded);
      return parseExpressionStatement();
    case TokenKind::Boolean:
    case TokenKind::Byte:
    case TokenKind::Short:
    case TokenKind::Int:
    case TokenKind::Long:
    case TokenKind::Char:
    case TokenKind::Float:
    case TokenKind::Double: {
      // A primitive type starts a declaration, unless it is int.class or
      // int[]::new.
      const TokenKind after = kindAt(scanType(_pos));
      if (after == TokenKind::Dot || after == TokenKind::ColonColon) return parseExpressionStatement();
      return parseLocalDeclaration(ast::Modifiers{}, start, embedded);
    }
    default:
      return parseExpressionStatement();
  }
}

ast::Stmt* Parser::Impl::parseLocalDeclaration(const ast::Modifiers& modifiers, std::uint32_t start, bool embedded) {
  // The declaration is reported but still parsed, so the tree keeps it and the parser stays in
  // step with the tokens.
  if (embedded) note(MessageId::DeclarationNotAllowed, start);
  // A class declaration ends with its own body, so this branch returns before the ';' that a
  // variable needs.
  if (atTypeDeclarationStart()) {
    auto* local = make<ast::LocalClass>(start);
    local->decl = parseTypeDeclaration(modifiers, TypePlace::Local);
    return local->decl == nullptr ? nullptr : finish(local);
  }
  ast::LocalVariable* variable = parseLocalVariable(modifiers, start);
  expect(TokenKind::Semicolon);
  return finish(variable);
}

// Stops before the ';', which belongs to the caller. The modifiers must have been read already,
// and start is the offset of the first of them, or of the type if there are none.
ast::LocalVariable* Parser::Impl::parseLocalVariable(const ast::Modifiers& modifiers, std::uint32_t start) {
  auto* variable = make<ast::LocalVariable>(start);
  variable->modifiers = modifiers;
  // The mask has a single bit set: 'final' is the one keyword modifier a local variable can take.
  checkModifiers(modifiers, 1u << static_cast<unsigned>(Modifier::Final));
  variable->type = parseType();
  cover(variable, variable->type);
  const ast::Name name = parseVariableName(true);
  variable->variables = parseDeclarators(variable->type, name, true);
  return finish(variable);
}

// ---- expression statements -------------------------------------------------------------

ast::Stmt* Parser::Impl::parseExpressionStatement() {
  const std::uint32_t start = offset();
  // Taken before parsing moves _pos, since the check for a constructor call compares the index
  // where the statement began.
  const std::size_t startIndex = _pos;
  // Saved and restored because the expression may contain a lambda or a switch whose statements
  // set this field for themselves.
  const std::size_t savedStart = std::exchange(_statementStart, _pos);
  ast::Expr* expr = parseExpression();
  _statementStart = savedStart;
  ast::Stmt* statement = statementFromExpression(expr, start, startIndex == _constructorCallAt);
  expect(TokenKind::Semicolon);
  return finish(statement);
}

// Wraps a parsed expression as a statement but leaves the token after it alone, since the callers
// differ: a for header goes on with ',' or ';', an ordinary statement must end in ';'.
// constructorTop says whether this(...) or super(...) is allowed at this place.
ast::Stmt* Parser::Impl::statementFromExpression(ast::Expr* expr, std::uint32_t start, bool constructorTop) {
  // With start at 40 and a placeholder at 38 the statement begins at 38, so that its range still
  // encloses its child.
  start = std::min(start, expr->offset);  // an empty placeholder expression may stand before start
  if (const auto* call = expr->as<ast::ConstructorCallExpr>()) {
    // The parts of the call move into a statement node of its own, so later stages do not find a
    // constructor call inside an ExpressionStmt. A misplaced one is reported but gets the same
    // node.
    auto* statement = make<ast::ExplicitConstructorCall>(start);
    statement->isSuper = call->isSuper;
    statement->qualifier = call->qualifier;
    statement->typeArguments = call->typeArguments;
    statement->arguments = call->arguments;
    statement->end = expr->end;
    if (!constructorTop) note(MessageId::MisplacedConstructorCall, start);
    return statement;
  }
  if (!isStatementExpression(expr)) note(MessageId::NotAStatement, expr->offset);
  auto* statement = make<ast::ExpressionStmt>(start);
  statement->expr = expr;
  statement->end = expr->end;
  return statement;
}

// The type arguments come before 'this' or 'super', so they are read first and handed to
// parseConstructorCall with the start of the whole statement. From there on the path is the same
// as in parseExpressionStatement.
ast::Stmt* Parser::Impl::parseGenericConstructorCall() {
  const std::uint32_t start = offset();
  const std::size_t startIndex = _pos;
  const std::size_t savedStart = std::exchange(_statementStart, _pos);
  const ast::List<ast::TypeNode> typeArguments = parseTypeArguments(false);
  ast::Expr* call;
  if (at(TokenKind::This) || at(TokenKind::Super)) {
    const bool isSuper = at(TokenKind::Super);
    advance();
    call = parseConstructorCall(isSuper, nullptr, typeArguments, start, startIndex);
  } else {
    errorHere(MessageId::IllegalStartOfExpression);
    // The placeholder passes isStatementExpression, so "<T>foo();" is not reported as
    // NotAStatement on top of this error.
    call = erroneous();
  }
  _statementStart = savedStart;
  ast::Stmt* statement = statementFromExpression(call, start, startIndex == _constructorCallAt);
  expect(TokenKind::Semicolon);
  return finish(statement);
}

// ---- simple statements ----------------------------------------------------------------

bool Parser::Impl::atYieldStatement() const {
  // Decides by the token after 'yield'. One that can begin an expression makes it a yield
  // statement, as in "yield 1;"; "yield = 1;" keeps 'yield' as a variable name.
  switch (peek()) {
    case TokenKind::PlusPlus:
    case TokenKind::MinusMinus:
      // "yield ++x;" has x as its second token ahead and is a yield statement.
      return peek(2) != TokenKind::Semicolon;  // yield++; increments a variable
    case TokenKind::Semicolon:
      // A bare "yield;" is no valid expression statement either, so it is taken as a yield and the
      // lack of a value is left to parseExpression.
      return true;
    default:
      return isExpressionStart(peek());
  }
}

ast::Stmt* Parser::Impl::parseYield() {
  auto* statement = make<ast::Yield>(offset());
  advance();  // yield
  statement->value = parseExpression();
  expect(TokenKind::Semicolon);
  return finish(statement);
}

// Both advances are unconditional: the caller has already seen an identifier followed by ':'.
// Since the body goes through parseStatement, a declaration directly after a label is reported.
ast::Stmt* Parser::Impl::parseLabeled() {
  auto* statement = make<ast::Labeled>(offset());
  statement->label = currentName();
  advance();  // the label
  advance();  // :
  statement->body = parseStatement();
  return finish(statement);
}

ast::Stmt* Parser::Impl::parseJump(TokenKind keyword) {
  ast::Stmt* statement;
  const std::uint32_t start = offset();
  advance();
  // The label is optional; a plain "break;" leaves it as an empty Name.
  const ast::Name label = at(TokenKind::Identifier) ? expectIdentifier() : ast::Name{};
  if (keyword == TokenKind::Break) {
    auto* jump = make<ast::Break>(start);
    jump->label = label;
    statement = jump;
  } else {
    auto* jump = make<ast::Continue>(start);
    jump->label = label;
    statement = jump;
  }
  expect(TokenKind::Semicolon);
  return finish(statement);
}

// A return may lack its value, which then stays null, but a throw needs an expression.
// parseArrowBody also comes here for "case 1 -> throw e;", so the ';' has to be consumed in this
// method.
ast::Stmt* Parser::Impl::parseReturnOrThrow(TokenKind keyword) {
  const std::uint32_t start = offset();
  advance();
  if (keyword == TokenKind::Return) {
    auto* statement = make<ast::Return>(start);
    if (!at(TokenKind::Semicolon)) statement->value = parseExpression();
    expect(TokenKind::Semicolon);
    return finish(statement);
  }
  auto* statement = make<ast::Throw>(start);
  statement->exception = parseExpression();
  expect(TokenKind::Semicolon);
  return finish(statement);
}

ast::Stmt* Parser::Impl::parseSynchronized() {
  auto* statement = make<ast::Synchronized>(offset());
  advance();
  statement->lock = parseParenthesizedCondition();
  // Java requires braces here, hence parseBlock and not parseStatement.
  statement->body = parseBlock();
  return finish(statement);
}

ast::Stmt* Parser::Impl::parseAssert() {
  auto* statement = make<ast::Assert>(offset());
  advance();
  statement->condition = parseExpression();
  if (accept(TokenKind::Colon)) statement->message = parseExpression();
  expect(TokenKind::Semicolon);
  return finish(statement);
}

// Also reads the selector of a switch and the lock of a synchronized statement. If the '(' is
// missing, the ')' is not demanded either, so one slip gives one error.
ast::Expr* Parser::Impl::parseParenthesizedCondition() {
  const bool open = expect(TokenKind::LParen);
  const FlagScope notInCase(_inCaseLabel, false);
  ast::Expr* condition = parseExpression();
  if (open) expect(TokenKind::RParen);
  return condition;
}

// ---- compound statements ----------------------------------------------------------------

ast::Stmt* Parser::Impl::parseIf() {
  // else-if chains are read in a loop, so their length is not nesting.
  auto* first = make<ast::If>(offset());
  // current is the If being filled. In "if (a) x(); else if (b) y(); else z();" the second If
  // becomes the elseStmt of the first, and z() the elseStmt of the second.
  ast::If* current = first;
  for (;;) {
    advance();  // if
    current->condition = parseParenthesizedCondition();
    current->thenStmt = parseStatement();
    if (!accept(TokenKind::Else)) break;
    if (!at(TokenKind::If)) {
      current->elseStmt = parseStatement();
      break;
    }
    auto* next = make<ast::If>(offset());
    current->elseStmt = next;
    current = next;
  }
  // The chain is finished only now because every If in it encloses the rest of the chain and so
  // ends where the last branch ends. The walk stops at a missing else or at one that is not an If.
  for (ast::Stmt* s = first; s != nullptr && s->kind == ast::NodeKind::If;) {
    auto* statement = static_cast<ast::If*>(s);
    finish(statement);
    s = statement->elseStmt;
  }
  return first;
}

ast::Stmt* Parser::Impl::parseWhile() {
  auto* statement = make<ast::While>(offset());
  advance();
  statement->condition = parseParenthesizedCondition();
  statement->body = parseStatement();
  return finish(statement);
}

ast::Stmt* Parser::Impl::parseDo() {
  auto* statement = make<ast::DoWhile>(offset());
  advance();
  statement->body = parseStatement();
  expect(TokenKind::While);
  statement->condition = parseParenthesizedCondition();
  expect(TokenKind::Semicolon);
  return finish(statement);
}

ast::Stmt* Parser::Impl::parseFor() {
  const std::uint32_t start = offset();
  advance();  // for
  const bool open = expect(TokenKind::LParen);
  const FlagScope notInCase(_inCaseLabel, false);
  // Set before the header is read, so that the statements of the init part can be taken in one go,
  // be it a single declaration or several expressions.
  const std::size_t initMark = nodeMark();
  // "int i = 0" scans as a type followed by a name and is a declaration; "i = 0" has '=' after the
  // would-be type and goes to the expression list below.
  if (at(TokenKind::Final) || at(TokenKind::At) || atLocalVariableDeclaration()) {
    const std::uint32_t variableStart = offset();
    const ast::Modifiers modifiers = parseModifiers();
    auto* variable = make<ast::LocalVariable>(modifiers.empty() ? variableStart : modifiers.offset);
    variable->modifiers = modifiers;
    checkModifiers(modifiers, 1u << static_cast<unsigned>(Modifier::Final));
    variable->type = parseType();
    cover(variable, variable->type);
    const ast::Name name = parseVariableName(true);
    ast::VariableDeclarator* first = parseDeclaratorRest(variable->type, name);
    // Both loop forms begin alike, so the first declarator is read before the choice is made. A
    // ':' directly after a name without initializer means for-each, as in "for (String s : list)".
    if (at(TokenKind::Colon) && first->initializer == nullptr) {
      advance();
      const std::size_t mark = nodeMark();
      // The push and take around a single node turn it into the one-element list that
      // LocalVariable expects.
      pushNode(first);
      variable->variables = takeNodes<ast::VariableDeclarator>(mark);
      finish(variable);
      auto* loop = make<ast::ForEach>(start);
      loop->variable = variable;
      loop->iterable = parseExpression();
      if (open) expect(TokenKind::RParen);
      loop->body = parseStatement();
      return finish(loop);
    }
    // A second mark above initMark: the declarators are moved into the variable first, and then
    // the variable itself is pushed as the only init statement.
    const std::size_t mark = nodeMark();
    pushNode(first);
    while (accept(TokenKind::Comma)) {
      const ast::Name next = parseVariableName(true);
      pushNode(parseDeclaratorRest(variable->type, next));
      // A missing name after a comma ends the list, so that one error is not followed by more
      // declarators read from the wrong place.
      if (next.empty()) break;
    }
    variable->variables = takeNodes<ast::VariableDeclarator>(mark);
    pushNode(finish(variable));
  } else if (!at(TokenKind::Semicolon)) {
    do {
      const std::uint32_t exprStart = offset();
      ast::Expr* expr = parseExpression();
      // A constructor call has no place in a for header, hence the fixed false.
      pushNode(statementFromExpression(expr, exprStart, false));
    } while (accept(TokenKind::Comma));
  }
  auto* loop = make<ast::For>(start);
  loop->init = takeNodes<ast::Stmt>(initMark);
  expect(TokenKind::Semicolon);
  // In "for (;;)" the init list is empty, the condition stays null and the update list is empty.
  if (!at(TokenKind::Semicolon)) loop->condition = parseExpression();
  expect(TokenKind::Semicolon);
  const std::size_t updateMark = nodeMark();
  if (!at(TokenKind::RParen)) {
    do {
      ast::Expr* update = parseExpression();
      // The updates are stored as bare expressions and do not pass through
      // statementFromExpression, so the check is repeated here.
      if (!isStatementExpression(update)) note(MessageId::NotAStatement, update->offset);
      pushNode(update);
    } while (accept(TokenKind::Comma));
  }
  loop->update = takeNodes<ast::Expr>(updateMark);
  if (open) expect(TokenKind::RParen);
  loop->body = parseStatement();
  return finish(loop);
}

ast::Stmt* Parser::Impl::parseTry() {
  auto* statement = make<ast::Try>(offset());
  advance();  // try
  if (at(TokenKind::LParen)) {
    advance();
    const FlagScope notInCase(_inCaseLabel, false);
    const std::size_t mark = nodeMark();
    while (!at(TokenKind::RParen) && !at(TokenKind::EndOfFile)) {
      const std::uint64_t before = _progress;
      pushNode(parseResource());
      // A resource not followed by ';' is the last one. After the optional final ';' in "try (a;
      // b;)" the loop condition meets ')' and ends the list.
      if (!accept(TokenKind::Semicolon) || _progress == before) break;
    }
    statement->resources = takeNodes<ast::Node>(mark);
    expect(TokenKind::RParen);
  }
  statement->body = parseBlock();
  const std::size_t mark = nodeMark();
  while (at(TokenKind::Catch)) pushNode(parseCatch());
  statement->catches = takeNodes<ast::Catch>(mark);
  if (accept(TokenKind::Finally)) statement->finallyBlock = parseBlock();
  // Resources alone are enough: "try (r) { }" is accepted, while "try { }" with neither a catch
  // nor a finally is reported. The statement is kept in both cases.
  if (statement->catches.empty() && statement->finallyBlock == nullptr && statement->resources.empty()) {
    note(MessageId::TryWithoutCatch, statement->offset);
  }
  return finish(statement);
}

// Yields a LocalVariable for a declared resource, or an expression for an existing variable such
// as "r" or "this.r"; hence the common base type Node.
ast::Node* Parser::Impl::parseResource() {
  if (at(TokenKind::Final) || at(TokenKind::At) || atLocalVariableDeclaration()) {
    const std::uint32_t start = offset();
    const ast::Modifiers modifiers = parseModifiers();
    auto* variable = make<ast::LocalVariable>(modifiers.empty() ? start : modifiers.offset);
    variable->modifiers = modifiers;
    checkModifiers(modifiers, 1u << static_cast<unsigned>(Modifier::Final));
    variable->type = parseType();
    cover(variable, variable->type);
    auto* declarator = make<ast::VariableDeclarator>(offset());
    declarator->name = parseVariableName(true);
    declarator->type = variable->type;
    // Unlike a local variable, a declared resource must have an initializer. If the '=' is
    // missing, no expression is attempted and the initializer stays null.
    if (expect(TokenKind::Assign)) declarator->initializer = parseExpression();
    finish(declarator);
    const std::size_t mark = nodeMark();
    pushNode(declarator);
    variable->variables = takeNodes<ast::VariableDeclarator>(mark);
    return finish(variable);
  }
  return parseExpression();
}

ast::Catch* Parser::Impl::parseCatch() {
  auto* clause = make<ast::Catch>(offset());
  advance();  // catch
  const bool open = expect(TokenKind::LParen);
  clause->modifiers = parseModifiers();
  checkModifiers(clause->modifiers, 1u << static_cast<unsigned>(Modifier::Final));
  const std::size_t mark = nodeMark();
  // Multi-catch: "catch (A | B e)" gives two entries in types, a plain catch gives one.
  do {
    pushNode(parseType());
  } while (accept(TokenKind::Pipe));
  clause->types = takeNodes<ast::TypeNode>(mark);
  clause->name = parseVariableName(true);
  if (open) expect(TokenKind::RParen);
  clause->body = parseBlock();
  return finish(clause);
}

// ---- switch -----------------------------------------------------------------------------

ast::Stmt* Parser::Impl::parseSwitchStatement() {
  auto* statement = make<ast::Switch>(offset());
  advance();  // switch
  statement->selector = parseParenthesizedCondition();
  // The cases and the form are filled in through references, so a switch expression can use the
  // same method with its own node type.
  parseSwitchBody(statement->cases, statement->isArrowForm, false);
  return finish(statement);
}

void Parser::Impl::parseSwitchBody(ast::List<ast::SwitchCase>& cases, bool& isArrowForm, bool isExpression) {
  // A nesting level of its own: a case constant may be a switch expression
  // again, and constants are not parsed through parseExpression.
  const Nesting nesting(*this);
  // On the early returns cases and isArrowForm are left as the caller set them.
  if (!nesting.ok) return;
  if (!expect(TokenKind::LBrace)) return;
  const FlagScope notInCase(_inCaseLabel, false);
  // No statement in a switch body is a direct statement of the constructor. The old value comes
  // back at the end because the enclosing statement may still compare with it.
  const std::size_t savedCall = std::exchange(_constructorCallAt, kNone);
  const std::size_t mark = nodeMark();
  int form = 0;  // 0 unknown, 1 'case ...:' groups, 2 'case ... ->' rules
  while (!at(TokenKind::RBrace) && !at(TokenKind::EndOfFile)) {
    if (at(TokenKind::Case) || at(TokenKind::Default)) {
      pushNode(parseSwitchCase(isExpression, form));
      continue;
    }
    errorHere(MessageId::ExpectedCaseLabel);
    // Skips to the next label or to the end of the body. A braced group is skipped whole, so that
    // a 'case' of a nested switch is not mistaken for one of this switch.
    while (!at(TokenKind::RBrace) && !at(TokenKind::EndOfFile) && !at(TokenKind::Case) && !at(TokenKind::Default)) {
      if (at(TokenKind::LBrace)) {
        skipGroup();
      } else {
        advance();
      }
    }
    // The skip has already found a point to resume at, so the statement loop must not resync
    // again; only at the end of file does recovery stay on.
    _recovering = at(TokenKind::EndOfFile);
  }
  cases = takeNodes<ast::SwitchCase>(mark);
  // An empty body leaves form at 0 and so counts as not being in arrow form.
  isArrowForm = form == 2;
  expect(TokenKind::RBrace);
  _constructorCallAt = savedCall;
}

// Reads one or more labels and the body they share. "case 1: case 2: f();" becomes one SwitchCase
// with two labels and one statement. form carries the style of the first label from case to case
// within one switch body.
ast::SwitchCase* Parser::Impl::parseSwitchCase(bool isExpression, int& form) {
  auto* switchCase = make<ast::SwitchCase>(offset());
  const std::size_t mark = nodeMark();
  for (;;) {
    ast::CaseLabel* label = parseCaseLabel();
    pushNode(label);
    int labelForm = 0;
    if (at(TokenKind::Arrow)) {
      labelForm = 2;
    } else if (at(TokenKind::Colon)) {
      labelForm = 1;
    } else {
      // labelForm stays 0 here, so a broken label neither fixes the form of the switch nor counts
      // as mixed.
      errorExpected(TokenKind::Colon);
    }
    if (labelForm != 0) {
      if (form == 0) form = labelForm;
      // form keeps the first style, so after "case 1:" each later '->' label is reported, but its
      // case is still parsed by its own style.
      if (form != labelForm) note(MessageId::MixedSwitchLabels, label->offset);
    }
    if (labelForm == 2) {
      switchCase->isArrow = true;
      advance();  // ->
      break;
    }
    if (labelForm == 1) advance();  // :
    // Another label directly after ':' joins this case; anything else begins the body.
    if (labelForm == 0 || !(at(TokenKind::Case) || at(TokenKind::Default))) break;
  }
  switchCase->labels = takeNodes<ast::CaseLabel>(mark);
  const std::size_t bodyMark = nodeMark();
  if (switchCase->isArrow) {
    pushNode(parseArrowBody(isExpression));
  } else {
    parseBlockStatements(true, false);
  }
  switchCase->body = takeNodes<ast::Stmt>(bodyMark);
  return finish(switchCase);
}

// An arrow has one body: a block, a throw, or an expression with its ';'.
ast::Stmt* Parser::Impl::parseArrowBody(bool isExpression) {
  if (at(TokenKind::LBrace)) return parseBlock();
  if (at(TokenKind::Throw)) return parseReturnOrThrow(TokenKind::Throw);
  const std::uint32_t start = offset();
  ast::Expr* expr = parseExpression();
  ast::Stmt* statement;
  // In a switch expression the arm is a value, so "case 1 -> a + b;" is wrapped without a check.
  // In a switch statement the same arm goes through statementFromExpression and is reported as
  // NotAStatement.
  if (isExpression) {
    auto* wrapped = make<ast::ExpressionStmt>(start);
    wrapped->expr = expr;
    cover(wrapped, expr);
    statement = wrapped;
  } else {
    statement = statementFromExpression(expr, start, false);
  }
  expect(TokenKind::Semicolon);
  return finish(statement);
}

}  // namespace frontend
