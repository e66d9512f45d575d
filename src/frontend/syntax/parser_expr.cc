// Expressions (JLS 15): assignments, conditionals, binary operators by
// precedence, prefix operators and casts, postfix operations (member access,
// calls, indexing, method references), primaries, lambdas and switch
// expressions.
//
// Chains are loops, not recursion: assignment and conditional chains are
// collected and built from the right, binary operators go through an
// operator-precedence loop with explicit stacks (left-deep results), prefix
// operators and casts are collected and applied from the innermost, postfix
// operations extend the expression in place. Only real nesting (parentheses,
// arguments, lambda bodies, the middle of a conditional) recurses, and that
// passes through parseExpression's nesting guard.
//
// The ambiguities are settled by lookahead over tokens (JLS 15.16, 15.27):
// a '(' is a cast when a type and ')' are followed by what can start the
// operand, a lambda when its parameters are followed by '->'; a name
// followed by '<' is a type only when a '::' follows the type arguments.
#include "frontend/syntax/literals.h"
#include "frontend/syntax/parser_impl.h"

#include <array>

namespace frontend {

namespace {

// Precedence 0 doubles as the "no entry" mark, so parseBinary needs a single table lookup to learn
// both whether a token continues the expression and how tightly it binds.
struct BinaryInfo {
  std::uint8_t precedence = 0;  // 0: not a binary operator
  ast::BinaryOp op = ast::BinaryOp::Add;
};

// The table starts value-initialized, so a token kind that no BINARY row names keeps precedence 0.
// Rows index the table by token kind, so a token can carry one binary operator; a second row for
// it would overwrite the first.
constexpr std::array<BinaryInfo, kTokenKindCount> makeBinaryTable() {
  std::array<BinaryInfo, kTokenKindCount> table{};
#define BINARY(name, token, precedence, spelling) \
  table[static_cast<std::size_t>(TokenKind::token)] = BinaryInfo{precedence, ast::BinaryOp::name};
#include "frontend/syntax/ast_operators.def"
  return table;
}
constexpr std::array<BinaryInfo, kTokenKindCount> kBinary = makeBinaryTable();

// instanceof has no right operand expression and is handled apart from the table, so its
// precedence is given here. It has to stay equal to the value the .def file gives the relational
// operators, or expressions mixing the two would group wrongly.
constexpr int kRelationalPrecedence = 7;  // of instanceof, with < > <= >=

// The flag is needed because op defaults to Assign, which is itself a real operator; without it an
// empty slot would look like a plain '='.
struct AssignInfo {
  bool isAssign = false;
  ast::AssignOp op = ast::AssignOp::Assign;
};

constexpr std::array<AssignInfo, kTokenKindCount> makeAssignTable() {
  std::array<AssignInfo, kTokenKindCount> table{};
#define ASSIGN(name, token, spelling) \
  table[static_cast<std::size_t>(TokenKind::token)] = AssignInfo{true, ast::AssignOp::name};
#include "frontend/syntax/ast_operators.def"
  return table;
}
constexpr std::array<AssignInfo, kTokenKindCount> kAssign = makeAssignTable();

// Counts the keywords true, false and null as literals besides the kinds isLiteral accepts.
bool isLiteralToken(TokenKind k) {
  return isLiteral(k) || k == TokenKind::True || k == TokenKind::False || k == TokenKind::Null;
}

// Everything not listed maps to Int, so the caller must have checked that the token is a literal.
// parsePrimary does: of the kinds it sends to parseLiteral, only IntLiteral reaches the default.
ast::LiteralKind literalKindOf(TokenKind k) {
  switch (k) {
    case TokenKind::LongLiteral: return ast::LiteralKind::Long;
    case TokenKind::FloatLiteral: return ast::LiteralKind::Float;
    case TokenKind::DoubleLiteral: return ast::LiteralKind::Double;
    case TokenKind::CharLiteral: return ast::LiteralKind::Char;
    case TokenKind::StringLiteral: return ast::LiteralKind::String;
    case TokenKind::TextBlock: return ast::LiteralKind::TextBlock;
    case TokenKind::True: return ast::LiteralKind::True;
    case TokenKind::False: return ast::LiteralKind::False;
    case TokenKind::Null: return ast::LiteralKind::Null;
    default: return ast::LiteralKind::Int;
  }
}

}  // namespace

// ---- lookahead ---------------------------------------------------------------------

bool Parser::Impl::isExpressionStart(TokenKind k) const {
  // These four start an expression but are kept out of isCastOperandStart, because after a
  // parenthesized name they read as binary or postfix operators: (a) - b is a subtraction, not a
  // cast of -b.
  switch (k) {
    case TokenKind::Plus:
    case TokenKind::Minus:
    case TokenKind::PlusPlus:
    case TokenKind::MinusMinus:
      return true;
    default:
      return isCastOperandStart(k);
  }
}

// Tells what may follow the ')' of a cast to a reference type. Primitive keywords and void belong
// here because int.class or void.class can be the operand. classifyParen doesn't ask this for a
// cast to a primitive type.
bool Parser::Impl::isCastOperandStart(TokenKind k) const {
  switch (k) {
    case TokenKind::Identifier:
    case TokenKind::Underscore:
    case TokenKind::LParen:
    case TokenKind::Bang:
    case TokenKind::Tilde:
    case TokenKind::This:
    case TokenKind::Super:
    case TokenKind::New:
    case TokenKind::Switch:
    case TokenKind::Void:
      return true;
    default:
      return isLiteralToken(k) || isPrimitiveKeyword(k);
  }
}

// Expects _pos to be on the '('. scanGroup yields the index just past the matching ')', or kNone
// when there is no match, which counts as no arrow. Nothing is consumed.
bool Parser::Impl::closesBeforeArrow() const {
  const std::size_t end = scanGroup(_pos);
  return end != kNone && kindAt(end) == TokenKind::Arrow;
}

// Looks ahead from the '(' at _pos without moving. Short, fixed shapes are decided first and
// scanType runs only for what is left. Whatever fits neither a cast nor a lambda is Parens, so the
// ordinary parse of the contents reports any error.
ParenKind Parser::Impl::classifyParen() const {
  const std::size_t i = _pos + 1;
  const TokenKind first = kindAt(i);
  // In a case label the '->' ends the label, so in case (A) -> the parentheses are an ordinary
  // constant. Replacing the answer once here covers each lambda return below.
  const ParenKind lambda = _inCaseLabel ? ParenKind::Parens : ParenKind::Lambda;
  // An empty pair without an arrow goes on as Parens; parseParens then meets the ')' where an
  // expression is due and parsePrimary reports it.
  if (first == TokenKind::RParen) return kindAt(i + 1) == TokenKind::Arrow ? lambda : ParenKind::Parens;
  // 'final', perhaps after annotations, starts a lambda parameter.
  std::size_t afterAnnotations = i;
  while (afterAnnotations != kNone && kindAt(afterAnnotations) == TokenKind::At) {
    afterAnnotations = scanAnnotation(afterAnnotations);
  }
  if (afterAnnotations == kNone) return ParenKind::Parens;
  if (kindAt(afterAnnotations) == TokenKind::Final) return lambda;
  // A primitive type in parentheses is a cast whatever follows, since it can't be a value: (int)
  // -x is a cast while (a) - x is a subtraction. A name or '...' after the type makes a lambda
  // parameter, and anything else, as in (int.class), is an expression.
  if (isPrimitiveKeyword(first)) {
    const std::size_t t = scanType(i);  // never kTooDeep: no type arguments
    const TokenKind after = kindAt(t);
    if (after == TokenKind::RParen) return ParenKind::Cast;
    if (after == TokenKind::Identifier || after == TokenKind::Underscore || after == TokenKind::Ellipsis) {
      return lambda;
    }
    return ParenKind::Parens;
  }
  // A single name in parentheses is settled by the token after the ')': (a) -> is a lambda, (a) b
  // a cast, (a) + b a parenthesized operand. An underscore is never taken as a cast type.
  if (first == TokenKind::Identifier || first == TokenKind::Underscore) {
    const TokenKind second = kindAt(i + 1);
    if (second == TokenKind::RParen) {
      const TokenKind after = kindAt(i + 2);
      if (after == TokenKind::Arrow) return lambda;
      return first == TokenKind::Identifier && isCastOperandStart(after) ? ParenKind::Cast : ParenKind::Parens;
    }
    // No other parenthesized form has a comma after its first name, yet the arrow is still
    // required, so a list without one is left to parseParens to report.
    if (second == TokenKind::Comma) return closesBeforeArrow() ? lambda : ParenKind::Parens;
  }
  if (first != TokenKind::Identifier && first != TokenKind::At) return ParenKind::Parens;
  std::size_t t = scanType(i);
  // A failed scan and one that gave up on depth are treated alike. Both sentinels must be tested
  // before t is used as a token index below.
  if (t == kNone || t == kTooDeep) return ParenKind::Parens;
  switch (kindAt(t)) {
    case TokenKind::RParen:
      return isCastOperandStart(kindAt(t + 1)) ? ParenKind::Cast : ParenKind::Parens;
    case TokenKind::Amp:
      // (A & B) x: an intersection cast.
      while (kindAt(t) == TokenKind::Amp) {
        t = scanType(t + 1);
        if (t == kNone || t == kTooDeep) return ParenKind::Parens;
      }
      // The operand test is what separates the cast (A & B) x from the bitwise expression (a & b)
      // + c, as both scan as types joined by '&'.
      return kindAt(t) == TokenKind::RParen && isCastOperandStart(kindAt(t + 1)) ? ParenKind::Cast
                                                                                 : ParenKind::Parens;
    case TokenKind::Identifier:
    case TokenKind::Underscore:
    case TokenKind::Ellipsis:
    // An '@' after the type is an annotation on the dimension of a variable arity parameter, as in
    // String @A ... args.
    case TokenKind::At:
      // A typed lambda parameter, if the list is followed by '->'.
      return closesBeforeArrow() ? lambda : ParenKind::Parens;
    default:
      return ParenKind::Parens;
  }
}

// ---- assignment, conditional, binary --------------------------------------------------

ast::Expr* Parser::Impl::parseExpression() {
  const Nesting nesting(*this);
  if (!nesting.ok) return erroneous();
  // a = b = c is a = (b = c): the targets are collected, then the chain is
  // built from the right.
  const std::size_t mark = _operands.size();
  ast::Expr* result;
  // _operands is shared by all active levels of the parser. Each level notes the height on entry
  // and pops back to it before returning, so the entries of outer levels stay untouched beneath.
  for (;;) {
    // The target is parsed like any other operand and its form is not tested here: a + b = c gives
    // an Assign whose target is a Binary.
    ast::Expr* e = parseConditional();
    const AssignInfo info = kAssign[static_cast<std::size_t>(kind())];
    if (!info.isAssign) {
      result = e;
      break;
    }
    auto* assign = make<ast::Assign>(e->offset);
    assign->op = info.op;
    assign->target = e;
    advance();
    _operands.push_back(assign);
  }
  // For a = b = c the stack holds the nodes of a and b and result is c. Popping gives b = c first,
  // then a = (b = c). Value and end can only be set now, since the right side wasn't known when
  // the node was made.
  while (_operands.size() > mark) {
    // The cast holds because only Assign nodes are pushed above mark here, and parseConditional
    // leaves the stack at the height it found.
    auto* assign = static_cast<ast::Assign*>(_operands.back());
    _operands.pop_back();
    assign->value = result;
    assign->end = result->end;
    result = assign;
  }
  return result;
}

ast::Expr* Parser::Impl::parseConditional() {
  ast::Expr* condition = parseBinary();
  if (!at(TokenKind::Question)) return condition;
  // a ? b : c ? d : e is a ? b : (c ? d : e): collected, built from the right.
  const std::size_t mark = _operands.size();
  ast::Expr* result;
  for (;;) {
    auto* conditional = make<ast::Conditional>(condition->offset);
    conditional->condition = condition;
    advance();  // ?
    // The middle operand is delimited by '?' and ':', so it may be a full expression, even an
    // assignment. The else part is read with parseBinary, which leaves a following '?' to this
    // loop and a following '=' to parseExpression.
    conditional->thenExpr = parseExpression();
    expect(TokenKind::Colon);
    _operands.push_back(conditional);
    ast::Expr* next = parseBinary();
    if (!at(TokenKind::Question)) {
      result = next;
      break;
    }
    condition = next;
  }
  // For a ? b : c ? d : e the stack holds the nodes for a and c and result is e. The node for c
  // takes e as its else part, then the node for a takes that whole conditional.
  while (_operands.size() > mark) {
    auto* conditional = static_cast<ast::Conditional*>(_operands.back());
    _operands.pop_back();
    conditional->elseExpr = result;
    conditional->end = result->end;
    result = conditional;
  }
  return result;
}

ast::Expr* Parser::Impl::parseBinary() {
  // Both stacks may already hold entries of enclosing expressions, so everything below works above
  // these two marks. At the top of the loop this call has exactly one more operand than it has
  // pending operators.
  const std::size_t operandMark = _operands.size();
  const std::size_t operatorMark = _operators.size();
  // Applies the pending operators that bind at least as tightly as
  // precedence, so equal precedences group to the left.
  const auto reduce = [&](int precedence) {
    while (_operators.size() > operatorMark && _operators.back().precedence >= precedence) {
      const Operator op = _operators.back();
      _operators.pop_back();
      ast::Expr* right = _operands.back();
      _operands.pop_back();
      // The left operand stays on the stack and its slot is overwritten with the new node, so each
      // reduction removes one operator and one operand and keeps the two stacks in step.
      ast::Expr* left = _operands.back();
      auto* binary = make<ast::Binary>(left->offset);
      binary->op = op.op;
      binary->operatorOffset = op.offset;
      binary->left = left;
      binary->right = right;
      binary->end = right->end;
      _operands.back() = binary;
    }
  };
  _operands.push_back(parseUnary());
  for (;;) {
    const TokenKind k = kind();
    if (k == TokenKind::Instanceof) {
      // Operators that bind as tightly or tighter are built first, so a + b instanceof T tests the
      // sum, while in a && b instanceof T the && stays pending and only b is tested. The test then
      // replaces the top operand; no operator is pushed.
      reduce(kRelationalPrecedence);
      _operands.back() = parseInstanceOfRest(_operands.back());
      continue;
    }
    const BinaryInfo info = kBinary[static_cast<std::size_t>(k)];
    if (info.precedence == 0) break;
    // Reducing before the push decides the grouping. In a + b * c - d the '*' leaves '+' pending;
    // the '-' then builds b * c and a + (b * c), and ends up with that sum as its left operand. In
    // a - b - c the second '-' reduces the first.
    reduce(info.precedence);
    _operators.push_back(Operator{info.op, info.precedence, offset()});
    advance();
    _operands.push_back(parseUnary());
  }
  // Pending operators have at least precedence 1, because 0 ended the loop, so this applies all
  // that remain and leaves one operand. The resize below then drops it to restore the stack for
  // the caller.
  reduce(1);
  ast::Expr* result = _operands.back();
  _operands.resize(operandMark);
  return result;
}

ast::Expr* Parser::Impl::parseInstanceOfRest(ast::Expr* left) {
  auto* test = make<ast::InstanceOf>(left->offset);
  test->expr = left;
  advance();  // instanceof
  const std::uint32_t start = offset();
  // A modifier can only belong to a pattern variable, so the choice is made before the type is
  // read. start was taken ahead of the modifiers so that the pattern can begin at them.
  if (at(TokenKind::Final) || at(TokenKind::At)) {
    const ast::Modifiers modifiers = parseModifiers();
    ast::TypeNode* type = parseType();
    test->pattern = parsePatternAfterType(modifiers, start, type);
    return finish(test);
  }
  ast::TypeNode* type = parseType();
  // A name after the type makes a type pattern, as in x instanceof String s, and '(' a record
  // pattern, as in x instanceof Point(int a, int b). With anything else, such as &&, it is a plain
  // type test. Just one of pattern and type is set.
  if (at(TokenKind::Identifier) || at(TokenKind::Underscore) || at(TokenKind::LParen)) {
    test->pattern = parsePatternAfterType(ast::Modifiers{}, start, type);
  } else {
    test->type = type;
  }
  return finish(test);
}

// ---- prefix and postfix ------------------------------------------------------------------

bool Parser::Impl::parsePrefix() {
  // Returns true after pushing one node whose operand and end are still unset, which parseUnary
  // fills in. On false nothing has been consumed or pushed.
  ast::UnaryOp op;
  switch (kind()) {
    case TokenKind::Plus: op = ast::UnaryOp::Plus; break;
    case TokenKind::Minus: op = ast::UnaryOp::Minus; break;
    case TokenKind::Bang: op = ast::UnaryOp::Not; break;
    case TokenKind::Tilde: op = ast::UnaryOp::Complement; break;
    case TokenKind::PlusPlus: op = ast::UnaryOp::PreIncrement; break;
    case TokenKind::MinusMinus: op = ast::UnaryOp::PreDecrement; break;
    case TokenKind::LParen: {
      // Lambdas and plain parentheses are primaries; the '(' is left in place and parsePrimary
      // classifies it again.
      if (classifyParen() != ParenKind::Cast) return false;
      auto* cast = make<ast::Cast>(offset());
      advance();  // (
      const std::size_t typeMark = nodeMark();
      pushNode(parseType());
      while (accept(TokenKind::Amp)) pushNode(parseType());
      cast->types = takeNodes<ast::TypeNode>(typeMark);
      expect(TokenKind::RParen);
      _operands.push_back(cast);
      return true;
    }
    default:
      return false;
  }
  auto* unary = make<ast::Unary>(offset());
  unary->op = op;
  advance();
  _operands.push_back(unary);
  return true;
}

ast::Expr* Parser::Impl::parseUnary() {
  // Prefix operators and casts are collected, then applied from the
  // innermost, so a long prefix chain needs no recursion.
  const std::size_t mark = _operands.size();
  while (parsePrefix()) {
  }
  // Only a minus directly before the literal counts, since the smallest int is written as minus a
  // literal that is out of range by itself. In -2147483648 the top of the stack is that minus; in
  // - (int) 2147483648 it is the cast, so the literal is reported.
  const bool negated = _operands.size() > mark && _operands.back()->kind == ast::NodeKind::Unary &&
                       static_cast<ast::Unary*>(_operands.back())->op == ast::UnaryOp::Minus;
  ast::Expr* result = parsePostfix(negated);
  // For -(int) ~x the stack holds minus, cast and complement. x goes into the complement, that
  // into the cast, and the cast into the minus. Each offset was set at its own token; the end is
  // taken from the operand.
  while (_operands.size() > mark) {
    ast::Expr* prefix = _operands.back();
    _operands.pop_back();
    if (auto* unary = prefix->as<ast::Unary>()) {
      unary->operand = result;
    } else {
      static_cast<ast::Cast*>(prefix)->operand = result;
    }
    prefix->end = result->end;
    result = prefix;
  }
  return result;
}

ast::Expr* Parser::Impl::parsePostfix(bool negated) {
  // The index of the first token is kept for two uses further on: to go back and read a name again
  // as a type, and to tell whether a constructor call begins its statement.
  const std::size_t start = _pos;
  bool nameChain = false;
  ast::Expr* e = parsePrimary(start, negated, nameChain);
  return parsePostfixOperations(e, start, nameChain);
}

ast::Expr* Parser::Impl::parsePostfixOperations(ast::Expr* e, std::size_t start, bool nameChain) {
  // nameChain is true while e consists only of names joined by dots, which could still turn out to
  // be a type. Only then may the loop seek back to start or call classTypeFromNames. Every
  // operation except a plain .name clears it.
  for (;;) {
    switch (kind()) {
      case TokenKind::Dot: {
        const TokenKind next = peek();
        if (next == TokenKind::Identifier || next == TokenKind::Underscore) {
          advance();  // .
          const ast::Name name = expectIdentifier();
          if (at(TokenKind::LParen)) {
            auto* call = make<ast::MethodCall>(e->offset);
            call->target = e;
            call->name = name;
            call->arguments = parseArguments();
            e = finish(call);
            nameChain = false;
          } else {
            // nameChain is deliberately left as it is: a.b.c may still name a type, while f().b
            // had already lost the flag at the call.
            auto* access = make<ast::FieldAccess>(e->offset);
            access->target = e;
            access->name = name;
            e = finish(access);
          }
          continue;
        }
        if (next == TokenKind::Less) {
          // e.<T>m(...) or e.<T>super(...)
          advance();  // .
          const ast::List<ast::TypeNode> typeArguments = parseTypeArguments(false);
          if (at(TokenKind::Super) || at(TokenKind::This)) {
            const bool isSuper = at(TokenKind::Super);
            advance();
            e = parseConstructorCall(isSuper, e, typeArguments, e->offset, start);
          } else {
            auto* call = make<ast::MethodCall>(e->offset);
            call->target = e;
            call->typeArguments = typeArguments;
            call->name = expectIdentifier();
            call->arguments = parseArguments();
            e = finish(call);
          }
          nameChain = false;
          continue;
        }
        if (next == TokenKind::This) {
          advance();  // .
          auto* self = make<ast::This>(e->offset);
          // Outer.this needs a type name as qualifier. After any other expression the error is
          // reported and the node is still built, with a null qualifier, so parsing goes on behind
          // it.
          self->qualifier = nameChain ? classTypeFromNames(e) : nullptr;
          if (!nameChain) errorHere(MessageId::UnexpectedToken);
          advance();  // this
          e = finish(self);
          nameChain = false;
          continue;
        }
        if (next == TokenKind::Super) {
          advance();  // .
          // Whether this is an error is known only after looking past super, so the token is saved
          // to place the message on it. Before '(' any expression may be the qualifier, as in
          // outer.super(), so nameChain matters only in the other branch.
          const Token superToken = _cur;
          advance();  // super
          if (at(TokenKind::LParen)) {
            e = parseConstructorCall(true, e, {}, e->offset, start);
          } else {
            auto* base = make<ast::Super>(e->offset);
            base->qualifier = nameChain ? classTypeFromNames(e) : nullptr;
            if (!nameChain) errorAt(MessageId::UnexpectedToken, superToken);
            e = finish(base);
          }
          nameChain = false;
          continue;
        }
        if (next == TokenKind::New) {
          advance();  // .
          e = parseNew(e, e->offset);
          nameChain = false;
          continue;
        }
        // Other expressions before .class fall through to the identifier error below. Primitive
        // types and void never get here with .class; parseTypeExpression handles them.
        if (next == TokenKind::Class && nameChain) {
          auto* literal = make<ast::ClassLiteral>(e->offset);
          literal->type = classTypeFromNames(e);
          advance();
          advance();
          e = finish(literal);
          nameChain = false;
          continue;
        }
        // The dot is consumed and what was parsed before it is returned, so an unfinished "foo."
        // still yields foo, with the error on the token after the dot.
        advance();  // .
        errorHere(MessageId::ExpectedIdentifier);
        return e;
      }
      case TokenKind::LBracket:
        // An empty pair can't be an index, so the tokens from start on are read again as a type;
        // the expression built so far is dropped. a[0] goes to the block below.
        if (nameChain && (peek() == TokenKind::RBracket || atDimension())) {
          // Name[]::new, Name[].class: the name is a type.
          seek(start);
          e = parseTypeExpression();
          nameChain = false;
          continue;
        }
        {
          auto* index = make<ast::ArrayAccess>(e->offset);
          index->array = e;
          advance();  // [
          // Inside brackets a '->' can't end the case label, so lambdas are recognized again until
          // this scope closes and the old value returns.
          const FlagScope notInCase(_inCaseLabel, false);
          index->index = parseExpression();
          expect(TokenKind::RBracket);
          e = finish(index);
          nameChain = false;
        }
        continue;
      case TokenKind::Less:
        // The lookahead runs only after a name chain. When it fails, as in i < n, the '<' stays
        // unconsumed and e is returned for parseBinary to use it as an operator.
        if (nameChain && isTypeBeforeColonColon(_pos)) {
          // List<String>::size: the name with its type arguments is a type.
          seek(start);
          e = parseTypeExpression();
          nameChain = false;
          continue;
        }
        return e;
      case TokenKind::ColonColon:
        // A name before '::' is kept as an expression: in a.b::c the syntax alone doesn't tell
        // whether a.b is a type or a variable.
        e = parseMethodReference(e, nullptr, e->offset);
        nameChain = false;
        continue;
      case TokenKind::PlusPlus:
      case TokenKind::MinusMinus: {
        auto* unary = make<ast::Unary>(e->offset);
        unary->op = at(TokenKind::PlusPlus) ? ast::UnaryOp::PostIncrement : ast::UnaryOp::PostDecrement;
        unary->operand = e;
        advance();
        e = finish(unary);
        nameChain = false;
        continue;
      }
      default:
        return e;
    }
  }
}

// ---- primaries ------------------------------------------------------------------------

ast::Expr* Parser::Impl::parsePrimary(std::size_t start, bool negated, bool& nameChain) {
  // nameChain must come in false; only a bare name sets it. A call, a literal or a lambda leaves
  // it unset, since none of them can be the start of a type name.
  const std::uint32_t begin = offset();
  switch (kind()) {
    case TokenKind::IntLiteral:
    case TokenKind::LongLiteral:
    case TokenKind::FloatLiteral:
    case TokenKind::DoubleLiteral:
    case TokenKind::CharLiteral:
    case TokenKind::StringLiteral:
    case TokenKind::TextBlock:
    case TokenKind::True:
    case TokenKind::False:
    case TokenKind::Null:
      return parseLiteral(negated);
    case TokenKind::Underscore:
      if (peek() == TokenKind::Arrow && !_inCaseLabel) return parseLambda();
      note(MessageId::UnderscoreNotAllowed, begin);
      [[fallthrough]];
    case TokenKind::Identifier: {
      // In case A -> the arrow belongs to the label, so A has to be read as a plain name there.
      if (peek() == TokenKind::Arrow && !_inCaseLabel) return parseLambda();
      const ast::Name name = currentName();
      advance();
      if (at(TokenKind::LParen)) {
        auto* call = make<ast::MethodCall>(begin);
        call->name = name;
        call->arguments = parseArguments();
        return finish(call);
      }
      auto* e = make<ast::NameExpr>(begin);
      e->name = name;
      nameChain = true;
      return finish(e);
    }
    case TokenKind::This:
      advance();
      if (at(TokenKind::LParen)) return parseConstructorCall(false, nullptr, {}, begin, start);
      return finish(make<ast::This>(begin));
    case TokenKind::Super:
      advance();
      if (at(TokenKind::LParen)) return parseConstructorCall(true, nullptr, {}, begin, start);
      // super is no value by itself. The error is noted but the node is returned, and
      // parsePostfixOperations continues with whatever follows.
      if (!at(TokenKind::Dot) && !at(TokenKind::ColonColon)) errorExpected(TokenKind::Dot);
      return finish(make<ast::Super>(begin));
    case TokenKind::New:
      return parseNew(nullptr, begin);
    case TokenKind::LParen:
      // On the way through parseUnary, parsePrefix has already taken the casts, so only lambda or
      // parentheses remain to be told apart.
      return classifyParen() == ParenKind::Lambda ? parseLambda() : parseParens();
    case TokenKind::Switch:
      return parseSwitchExpression();
    case TokenKind::Void:
    case TokenKind::Boolean:
    case TokenKind::Byte:
    case TokenKind::Short:
    case TokenKind::Int:
    case TokenKind::Long:
    case TokenKind::Char:
    case TokenKind::Float:
    case TokenKind::Double:
      return parseTypeExpression();
    // These tokens close or separate something around the expression, so the message says that an
    // expression is missing, rather than blaming the token as a bad start.
    case TokenKind::RParen:
    case TokenKind::RBracket:
    case TokenKind::RBrace:
    case TokenKind::Semicolon:
    case TokenKind::Comma:
    case TokenKind::EndOfFile:
      errorHere(MessageId::ExpectedExpression);
      return erroneous();
    default:
      errorHere(MessageId::IllegalStartOfExpression);
      return erroneous();
  }
}

// Decoding serves only the range check; the node records the kind and its extent, not the value.
// An out-of-range literal is noted and still gives a normal node. The checks must come before
// advance(), because they read the spelling of _cur.
ast::Expr* Parser::Impl::parseLiteral(bool negated) {
  auto* literal = make<ast::Literal>(offset());
  literal->literal = literalKindOf(kind());
  switch (kind()) {
    case TokenKind::IntLiteral:
    case TokenKind::LongLiteral: {
      const IntegerValue value = decodeInteger(_cur.spelling(_text));
      // 2147483648 is accepted only directly after a minus, while 2147483649 is too large as an
      // int either way.
      if (value.range == IntegerRange::TooLarge || (value.range == IntegerRange::OnlyNegated && !negated)) {
        note(MessageId::IntegerLiteralTooLarge, offset());
      }
      break;
    }
    case TokenKind::FloatLiteral:
    case TokenKind::DoubleLiteral: {
      const FloatValue value = decodeFloating(_cur.spelling(_text));
      if (value.range == FloatRange::TooLarge) note(MessageId::FloatLiteralTooLarge, offset());
      if (value.range == FloatRange::TooSmall) note(MessageId::FloatLiteralTooSmall, offset());
      break;
    }
    default:
      break;
  }
  advance();
  return finish(literal);
}

ast::Expr* Parser::Impl::parseParens() {
  auto* parens = make<ast::Parens>(offset());
  advance();  // (
  const FlagScope notInCase(_inCaseLabel, false);
  parens->inner = parseExpression();
  expect(TokenKind::RParen);
  return finish(parens);
}

ast::List<ast::Expr> Parser::Impl::parseArguments() {
  // Without a '(' the caller gets an empty list and can still finish its node.
  if (!expect(TokenKind::LParen)) return {};
  const FlagScope notInCase(_inCaseLabel, false);
  const std::size_t mark = nodeMark();
  if (!at(TokenKind::RParen)) {
    // After a comma an expression is required, so f(a,) reaches parsePrimary at the ')' and is
    // reported there.
    do {
      pushNode(parseExpression());
    } while (accept(TokenKind::Comma));
  }
  expect(TokenKind::RParen);
  return takeNodes<ast::Expr>(mark);
}

ast::Expr* Parser::Impl::parseConstructorCall(bool isSuper, ast::Expr* qualifier,
                                              ast::List<ast::TypeNode> typeArguments, std::uint32_t start,
                                              std::size_t startIndex) {
  auto* call = make<ast::ConstructorCallExpr>(start);
  call->isSuper = isSuper;
  call->qualifier = qualifier;
  call->typeArguments = typeArguments;
  call->arguments = parseArguments();
  finish(call);
  // Only a whole expression statement may be a constructor invocation.
  if (startIndex != _statementStart || !at(TokenKind::Semicolon)) note(MessageId::MisplacedConstructorCall, start);
  return call;
}

// For places where the tokens can only be a type. A type is no expression by itself, so it must go
// on with '::' or .class; otherwise an Erroneous node covering the type is returned.
ast::Expr* Parser::Impl::parseTypeExpression() {
  const std::uint32_t begin = offset();
  ast::TypeNode* type = at(TokenKind::Void) ? parseResultType() : parseType();
  if (at(TokenKind::ColonColon)) return parseMethodReference(nullptr, type, begin);
  if (at(TokenKind::Dot) && peek() == TokenKind::Class) {
    auto* literal = make<ast::ClassLiteral>(begin);
    literal->type = type;
    advance();
    advance();
    return finish(literal);
  }
  errorExpectedText(u".class");
  auto* error = make<ast::Erroneous>(begin);
  return finish(error);
}

// The callers here pass either target or typeTarget and null for the other: an expression or name
// chain in the first, a type read by parseTypeExpression in the second.
ast::Expr* Parser::Impl::parseMethodReference(ast::Expr* target, ast::TypeNode* typeTarget, std::uint32_t start) {
  auto* reference = make<ast::MethodReference>(start);
  reference->target = target;
  reference->typeTarget = typeTarget;
  advance();  // ::
  if (at(TokenKind::Less)) reference->typeArguments = parseTypeArguments(false);
  if (accept(TokenKind::New)) {
    reference->isConstructor = true;
  } else {
    reference->name = expectIdentifier();
  }
  return finish(reference);
}

ast::Expr* Parser::Impl::parseNew(ast::Expr* outer, std::uint32_t start) {
  advance();  // new
  // Type arguments ahead of the class name belong to the constructor, as in new <T>Foo(); those of
  // the class itself are read by parseClassType.
  const ast::List<ast::TypeNode> typeArguments =
      at(TokenKind::Less) ? parseTypeArguments(false) : ast::List<ast::TypeNode>{};
  const ast::List<ast::Annotation> annotations = parseTypeAnnotations();
  if (isPrimitiveKeyword(kind())) {
    // The node starts at the first annotation if there is one, so that its extent includes them.
    auto* element = make<ast::PrimitiveType>(annotations.empty() ? offset() : annotations.front()->offset);
    element->annotations = annotations;
    element->primitive = kind() == TokenKind::Boolean ? ast::PrimitiveKind::Boolean
                         : kind() == TokenKind::Byte  ? ast::PrimitiveKind::Byte
                         : kind() == TokenKind::Short ? ast::PrimitiveKind::Short
                         : kind() == TokenKind::Long  ? ast::PrimitiveKind::Long
                         : kind() == TokenKind::Char  ? ast::PrimitiveKind::Char
                         : kind() == TokenKind::Float ? ast::PrimitiveKind::Float
                         : kind() == TokenKind::Double ? ast::PrimitiveKind::Double
                                                       : ast::PrimitiveKind::Int;
    advance();
    return parseNewArray(finish(element), start);
  }
  if (!at(TokenKind::Identifier)) {
    errorHere(MessageId::ExpectedType);
    return finish(make<ast::Erroneous>(start));
  }
  ast::ClassType* type = parseClassType(annotations, true);
  // An '@' here starts an annotated dimension, as in new String @A [3]. A diamond is noted for
  // arrays, but the array is still parsed.
  if (at(TokenKind::LBracket) || at(TokenKind::At)) {
    if (type->isDiamond()) note(MessageId::DiamondNotAllowed, type->offset);
    return parseNewArray(type, start);
  }
  auto* creation = make<ast::NewClass>(start);
  creation->outer = outer;
  creation->typeArguments = typeArguments;
  creation->type = type;
  creation->arguments = parseArguments();
  if (at(TokenKind::LBrace)) creation->body = parseAnonymousBody();
  return finish(creation);
}

ast::Expr* Parser::Impl::parseNewArray(ast::TypeNode* element, std::uint32_t start) {
  auto* array = make<ast::NewArray>(start);
  // Two lists grow side by side: one node for each dimension with an expression, and one
  // annotation list for each bracket pair, empty or not. Both use shared stacks, hence the marks.
  const std::size_t dimensionMark = nodeMark();
  const std::size_t annotationMark = _dimensionAnnotations.size();
  bool emptyPair = false;
  for (;;) {
    const ast::List<ast::Annotation> annotations = parseTypeAnnotations();
    if (!at(TokenKind::LBracket)) {
      if (!annotations.empty()) errorExpected(TokenKind::LBracket);
      break;
    }
    advance();  // [
    if (accept(TokenKind::RBracket)) {
      emptyPair = true;
    } else {
      // Sized dimensions must come before the empty pairs: new int[3][] is valid, new int[][3] is
      // noted at the 3 and the expression is kept all the same.
      if (emptyPair) note(MessageId::ArrayDimensionMissing, offset());
      const FlagScope notInCase(_inCaseLabel, false);
      pushNode(parseExpression());
      expect(TokenKind::RBracket);
    }
    // Pushed even when there are no annotations, because the entries also stand for the number of
    // pairs. new int[3][4][] leaves three entries for the type but only two dimension expressions.
    _dimensionAnnotations.push_back(annotations);
  }
  array->type = wrapDimensions(element, annotationMark, _prevEnd);
  array->dimensions = takeNodes<ast::Expr>(dimensionMark);
  // Sizes and an initializer exclude each other and one of them is required: new int[]{1, 2} and
  // new int[2] pass, while new int[2]{1, 2} and new int[] are each noted.
  if (at(TokenKind::LBrace)) {
    if (!array->dimensions.empty()) note(MessageId::ArrayCreationWithBoth, offset());
    array->initializer = static_cast<ast::ArrayInitializer*>(parseArrayInitializer());
  } else if (array->dimensions.empty()) {
    note(MessageId::ArrayDimensionMissing, offset());
  }
  return finish(array);
}

// ---- lambdas and switch expressions ----------------------------------------------------------

ast::Expr* Parser::Impl::parseLambda() {
  auto* lambda = make<ast::Lambda>(offset());
  const std::size_t mark = nodeMark();
  // The form without parentheses takes exactly one untyped parameter. The callers have already
  // seen the arrow, so this doesn't test for it again before choosing.
  if (at(TokenKind::Identifier) || at(TokenKind::Underscore)) {
    auto* parameter = make<ast::Parameter>(offset());
    parameter->name = currentName();
    advance();
    pushNode(finish(parameter));
  } else {
    lambda->hasParentheses = true;
    advance();  // (
    const FlagScope notInCase(_inCaseLabel, false);
    int implicit = 0;
    int typed = 0;
    int var = 0;
    if (!at(TokenKind::RParen)) {
      do {
        // A name directly before ',' or ')' has no type in front of it. In (String s) the name is
        // followed by another name and goes to parseFormalParameter, as does var x.
        if (atIdentifierOrUnderscore() && (peek() == TokenKind::Comma || peek() == TokenKind::RParen)) {
          auto* parameter = make<ast::Parameter>(offset());
          parameter->name = currentName();
          advance();
          pushNode(finish(parameter));
          ++implicit;
        } else {
          ast::Parameter* parameter = parseFormalParameter(false, true);
          if (ast::isVar(parameter->type, _text)) {
            ++var;
          } else {
            ++typed;
          }
          pushNode(parameter);
          // An empty name means the parameter could not be read properly, so the list stops here
          // and the ')' check below resumes.
          if (parameter->name.empty()) break;
        }
      } while (accept(TokenKind::Comma));
    }
    // Each comparison adds 1 for a style in use, so the sum exceeds 1 when styles are mixed: (a,
    // int b) and (var a, int b) are noted, (int a, String b) is not.
    if ((implicit != 0) + (typed != 0) + (var != 0) > 1) note(MessageId::InvalidLambdaParameters, lambda->offset);
    expect(TokenKind::RParen);
  }
  lambda->parameters = takeNodes<ast::Parameter>(mark);
  expect(TokenKind::Arrow);
  // The earlier scope ended with the parameter list, so the flag is cleared again for the body,
  // where a nested lambda must be recognized.
  const FlagScope notInCase(_inCaseLabel, false);
  if (at(TokenKind::LBrace)) {
    lambda->body = parseBlock();
  } else {
    lambda->body = parseExpression();
  }
  return finish(lambda);
}

ast::Expr* Parser::Impl::parseSwitchExpression() {
  auto* expr = make<ast::SwitchExpr>(offset());
  advance();  // switch
  // The body comes right after the parenthesized selector, and parseSwitchBody writes the cases
  // and the arrow form straight into the node. Being a primary, the finished switch can be
  // followed by postfix operations.
  expr->selector = parseParenthesizedCondition();
  parseSwitchBody(expr->cases, expr->isArrowForm, true);
  return finish(expr);
}

}  // namespace frontend
