// Attribution of expressions other than calls: literals, operators and
// their promotions, casts, instanceof and patterns, arrays, class literals,
// this, switch expressions, lambdas and method references.
#include "frontend/sema/attributor.h"

#include "frontend/sema/attributor_env.h"
#include "frontend/syntax/literals.h"

#include <optional>

namespace frontend {

namespace {

// The choice rests on the syntax alone. binary() looks at the operand types afterwards and turns
// ok_add into ok_string_concat where a string takes part.
an_operator_kind binaryOperator(ast::BinaryOp op) {
  switch (op) {
    case ast::BinaryOp::Or: return ok_logical_or;
    case ast::BinaryOp::And: return ok_logical_and;
    case ast::BinaryOp::BitOr: return ok_or;
    case ast::BinaryOp::BitXor: return ok_xor;
    case ast::BinaryOp::BitAnd: return ok_and;
    case ast::BinaryOp::Equal: return ok_equal;
    case ast::BinaryOp::NotEqual: return ok_not_equal;
    case ast::BinaryOp::Less: return ok_less;
    case ast::BinaryOp::Greater: return ok_greater;
    case ast::BinaryOp::LessEqual: return ok_less_equal;
    case ast::BinaryOp::GreaterEqual: return ok_greater_equal;
    case ast::BinaryOp::ShiftLeft: return ok_shift_left;
    case ast::BinaryOp::ShiftRight: return ok_shift_right;
    case ast::BinaryOp::UnsignedShiftRight: return ok_unsigned_shift_right;
    case ast::BinaryOp::Add: return ok_add;
    case ast::BinaryOp::Subtract: return ok_subtract;
    case ast::BinaryOp::Multiply: return ok_multiply;
    case ast::BinaryOp::Divide: return ok_divide;
    case ast::BinaryOp::Remainder: return ok_remainder;
  }
  // Reached only by a value outside the enumerators. With no default in the switch, compilers that
  // check enum switches can point out an operator that was added but not mapped.
  return ok_error;
}

// Like binaryOperator, this knows no types: assign() replaces ok_add_assign when the target is a
// string.
an_operator_kind assignOperator(ast::AssignOp op) {
  switch (op) {
    case ast::AssignOp::Assign: return ok_assign;
    case ast::AssignOp::AddAssign: return ok_add_assign;
    case ast::AssignOp::SubtractAssign: return ok_subtract_assign;
    case ast::AssignOp::MultiplyAssign: return ok_multiply_assign;
    case ast::AssignOp::DivideAssign: return ok_divide_assign;
    case ast::AssignOp::RemainderAssign: return ok_remainder_assign;
    case ast::AssignOp::BitAndAssign: return ok_and_assign;
    case ast::AssignOp::BitOrAssign: return ok_or_assign;
    case ast::AssignOp::BitXorAssign: return ok_xor_assign;
    case ast::AssignOp::ShiftLeftAssign: return ok_shift_left_assign;
    case ast::AssignOp::ShiftRightAssign: return ok_shift_right_assign;
    case ast::AssignOp::UnsignedShiftRightAssign: return ok_unsigned_shift_right_assign;
  }
  return ok_error;
}

an_operator_kind unaryOperator(ast::UnaryOp op) {
  switch (op) {
    case ast::UnaryOp::Plus: return ok_unary_plus;
    case ast::UnaryOp::Minus: return ok_negate;
    case ast::UnaryOp::Not: return ok_not;
    case ast::UnaryOp::Complement: return ok_complement;
    case ast::UnaryOp::PreIncrement: return ok_pre_increment;
    case ast::UnaryOp::PreDecrement: return ok_pre_decrement;
    case ast::UnaryOp::PostIncrement: return ok_post_increment;
    case ast::UnaryOp::PostDecrement: return ok_post_decrement;
  }
  return ok_error;
}

// Relies on the order of the enumerators: those from ok_equal to ok_less_equal must stay one
// unbroken run that holds just the comparisons, or binary() gives other operators the type
// boolean.
bool isComparison(an_operator_kind op) { return op >= ok_equal && op <= ok_less_equal; }

// The int constant an expression is written as (a literal, possibly negated
// or parenthesized), if it is one.
std::optional<long long> intConstant(const an_expr* e) {
  bool negate = false;
  while (e != nullptr && e->kind == ek_operation &&
         (e->operator_kind == ok_parenthesis || e->operator_kind == ok_negate)) {
    // A minus flips the sign and a parenthesis leaves it. For -(-5) the flag goes true, stays true
    // at the parenthesis, then goes false, so the result is 5.
    negate = negate != (e->operator_kind == ok_negate);
    e = e->operands;
  }
  // Char constants are stored as ck_integer too, hence the test of is_char; the test of the type
  // keeps long constants out. What is left is an int literal.
  if (e == nullptr || e->kind != ek_constant || e->constant == nullptr || e->constant->kind != ck_integer ||
      e->constant->is_char || e->type == nullptr || e->type->kind != tk_int) {
    return std::nullopt;
  }
  return negate ? -e->constant->integer_value : e->constant->integer_value;
}

// Only the three types narrower than int have a range here; for other kinds the answer is no, so
// they never take part in narrowing. For example, 200 fits short and char but not byte.
bool fits(long long v, a_type_kind kind) {
  switch (kind) {
    case tk_byte: return v >= -128 && v <= 127;
    case tk_short: return v >= -32768 && v <= 32767;
    case tk_char: return v >= 0 && v <= 65535;
    default: return false;
  }
}

}  // namespace

// The node lives in the builder's arena, so nobody deletes it. Its type is not set yet: each path
// has to hand the node to finish() before giving it on.
an_expr* Attributor::newExprAt(an_expr_kind kind, std::uint32_t offset, Env& env) {
  auto* e = _builder.arena().make<an_expr>();
  e->kind = kind;
  e->position = sequenceOf(env, offset);
  return e;
}

an_expr* Attributor::newExpr(an_expr_kind kind, const ast::Node& at, Env& env) {
  return newExprAt(kind, at.offset, env);
}

// Splits the type in two: the node keeps only the erasure, while the returned pair carries the
// full type for further attribution. For List<String> the node says List, and the caller still
// sees String as the argument. A null type becomes the error type, so callers may pass on a failed
// lookup as it is.
Attributor::Typed Attributor::finish(an_expr* e, const JType* type) {
  if (type == nullptr) type = _factory.error();
  e->type = _types.erasure(type);
  return Typed{e, type};
}

Attributor::Typed Attributor::errorExpr(const ast::Node& at, Env& env) {
  return finish(newExpr(ek_error, at, env), _factory.error());
}

// The entry point for subexpressions, which the methods below call again for their operands.
// Missing syntax gives an error node without a position rather than null, because callers link the
// returned node into lists without testing it.
Attributor::Typed Attributor::expr(const ast::Expr* e, Env& env, const JType* target) {
  if (e == nullptr) {
    auto* x = _builder.arena().make<an_expr>();
    x->kind = ek_error;
    return finish(x, _factory.error());
  }
  // Once attribution has stopped, no further syntax is descended into, yet the caller still gets a
  // node to build on.
  if (_stopped) return errorExpr(*e, env);
  // The recursion follows the tree, however deep: attribution runs on a
  // stack sized from the depth of the syntax trees.
  Typed t = exprIn(e, env, target);
  // A generic call whose type arguments are still open takes them from its target.
  if (target != nullptr && t.type != nullptr && !t.type->isError()) {
    // Types are compared by pointer: the same pointer back means nothing was refined. Otherwise
    // finish() runs again on the same node, since its erased type may have changed as well.
    const JType* refined = refine(t.type, target);
    if (refined != t.type) t = finish(t.expr, refined);
  }
  return t;
}

// First half of attributing a poly argument; finishPolyArgument has to follow with the same
// PendingCall. A method call leaves its state in p and returns an empty Typed, so the result
// cannot be used as an expression yet. When attribution has stopped, p is left untouched and an
// error node comes back instead.
Attributor::Typed Attributor::preparePolyArgument(const ast::Expr* e, Env& env, PendingCall& p) {
  if (_stopped) return expr(e, env);
  Typed t;
  if (const auto* call = e->as<ast::MethodCall>()) {
    prepareMethodCall(*call, env, p);
  } else if (const auto* creation = e->as<ast::NewClass>()) {
    t = newClass(*creation, env, nullptr, &p);
  }
  return t;
}

// p.call tells the two kinds apart: it is set for a method call and null for an instance creation.
// The refinement by the target is repeated here because this path does not go through expr().
Attributor::Typed Attributor::finishPolyArgument(PendingCall& p, Env& env, const JType* target) {
  Typed t = p.call != nullptr ? finishMethodCall(p, env, target) : finishConstructorCall(p, env, target);
  if (target != nullptr && t.type != nullptr && !t.type->isError()) {
    const JType* refined = refine(t.type, target);
    if (refined != t.type) t = finish(t.expr, refined);
  }
  return t;
}

// Dispatches on the node kind. The target goes only to the kinds whose attribution can use it,
// such as calls, lambdas and conditionals; operators and casts are attributed without it. Callers
// use expr(), which adds the null and stop checks and the refinement.
Attributor::Typed Attributor::exprIn(const ast::Expr* e, Env& env, const JType* target) {
  switch (e->kind) {
    case ast::NodeKind::Literal: return literal(*e->as<ast::Literal>(), env);
    case ast::NodeKind::NameExpr: return name(*e->as<ast::NameExpr>(), env);
    case ast::NodeKind::FieldAccess: return fieldAccess(*e->as<ast::FieldAccess>(), env);
    case ast::NodeKind::MethodCall: return methodCall(*e->as<ast::MethodCall>(), env, target);
    case ast::NodeKind::NewClass: return newClass(*e->as<ast::NewClass>(), env, target);
    case ast::NodeKind::NewArray: return newArray(*e->as<ast::NewArray>(), env);
    case ast::NodeKind::ArrayInitializer: return arrayInitializerExpr(*e->as<ast::ArrayInitializer>(), env, target);
    case ast::NodeKind::ArrayAccess: return arrayAccess(*e->as<ast::ArrayAccess>(), env);
    case ast::NodeKind::Unary: return unary(*e->as<ast::Unary>(), env);
    case ast::NodeKind::Binary: return binary(*e->as<ast::Binary>(), env);
    case ast::NodeKind::Assign: return assign(*e->as<ast::Assign>(), env);
    case ast::NodeKind::Conditional: return conditional(*e->as<ast::Conditional>(), env, target);
    case ast::NodeKind::InstanceOf: return instanceOf(*e->as<ast::InstanceOf>(), env);
    case ast::NodeKind::Cast: return cast(*e->as<ast::Cast>(), env);
    case ast::NodeKind::Lambda: return lambda(*e->as<ast::Lambda>(), env, target);
    case ast::NodeKind::MethodReference: return methodReference(*e->as<ast::MethodReference>(), env, target);
    case ast::NodeKind::SwitchExpr: return switchExpr(*e->as<ast::SwitchExpr>(), env, target);
    case ast::NodeKind::ClassLiteral: return classLiteral(*e->as<ast::ClassLiteral>(), env);
    case ast::NodeKind::This: return thisExpr(*e->as<ast::This>(), env);
    case ast::NodeKind::Super: {
      // super alone (the parser reported it): the superclass.
      const JType* s = env.type != nullptr ? _types.classGenerics(env.type).superclass : nullptr;
      // Outside a class s is null, which finish() turns into the error type.
      return finish(newExpr(ek_super, *e, env), s);
    }
    // Parentheses stay in the tree as an operation of their own. The target passes through them,
    // so a parenthesized lambda still finds its function type, and the full type of the inner
    // expression is kept.
    case ast::NodeKind::Parens: {
      const ast::Expr* inner = e->as<ast::Parens>()->inner;
      Typed t = expr(inner, env, target);
      return operation(ok_parenthesis, *e, {t.expr}, t.type, env);
    }
    default: return errorExpr(*e, env);
  }
}

// Chains the operands through their next pointers in the order given and skips null ones. An
// expression can therefore be in one list only: passing a node that is already linked elsewhere
// would overwrite its next pointer and cut that list.
Attributor::Typed Attributor::operation(an_operator_kind op, const ast::Node& at,
                                        std::initializer_list<an_expr*> operands, const JType* type, Env& env) {
  an_expr* e = newExpr(ek_operation, at, env);
  e->operator_kind = op;
  an_expr* last = nullptr;
  for (an_expr* o : operands) {
    if (o == nullptr) continue;
    (last == nullptr ? e->operands : last->next) = o;
    last = o;
  }
  return finish(e, type);
}

// The value is decoded from the source text between the literal's offsets, so env.file must be set
// and must be the file the node was parsed from.
Attributor::Typed Attributor::literal(const ast::Literal& l, Env& env) {
  an_expr* e = newExpr(ek_constant, l, env);
  auto* c = _builder.arena().make<a_constant>();
  e->constant = c;
  const std::u16string_view spelling = env.file->text().substr(l.offset, l.end - l.offset);
  const JType* type = _factory.error();
  switch (l.literal) {
    case ast::LiteralKind::Int:
    case ast::LiteralKind::Long: {
      const IntegerValue v = decodeInteger(spelling);
      c->kind = ck_integer;
      // The cast to 32 bits gives int literals their Java value: 0xFFFFFFFF is 4294967295 as a
      // plain number but becomes -1 here. Long literals keep all 64 bits.
      c->integer_value = l.literal == ast::LiteralKind::Int ? static_cast<std::int32_t>(v.value)
                                                             : static_cast<long long>(v.value);
      type = _factory.primitive(l.literal == ast::LiteralKind::Int ? tk_int : tk_long);
      break;
    }
    case ast::LiteralKind::Float:
    case ast::LiteralKind::Double:
      c->kind = ck_floating;
      c->floating_value = decodeFloating(spelling).value;
      type = _factory.primitive(l.literal == ast::LiteralKind::Float ? tk_float : tk_double);
      break;
    case ast::LiteralKind::Char:
      c->kind = ck_integer;
      // The flag tells a char from an int constant of the same value; intConstant depends on it.
      c->is_char = true;
      // A char literal that cannot be decoded counts as 0, so the constant has a value in any
      // case.
      c->integer_value = decodeChar(spelling).value_or(0);
      type = _factory.primitive(tk_char);
      break;
    case ast::LiteralKind::String:
    case ast::LiteralKind::TextBlock: {
      const std::u16string value = l.literal == ast::LiteralKind::String ? decodeString(spelling)
                                                                          : decodeTextBlock(spelling);
      c->kind = ck_string;
      // Strings store the decoded value, not the spelling, and their length counts UTF-16 units,
      // so a character outside the basic plane counts as two. The early return below is needed:
      // the common end of the function would overwrite the text with the spelling.
      c->text = _builder.name(value);
      c->length = static_cast<unsigned int>(value.size());
      e->constant = c;
      return finish(e, _types.string());
    }
    case ast::LiteralKind::True:
    case ast::LiteralKind::False:
      c->kind = ck_boolean;
      c->boolean_value = l.literal == ast::LiteralKind::True;
      type = _factory.primitive(tk_boolean);
      break;
    case ast::LiteralKind::Null:
      c->kind = ck_null;
      type = _factory.null();
      break;
  }
  // Other constants keep their spelling.
  c->text = _builder.name(spelling);
  // Length of the spelling, not of the value: 0x10 has integer_value 16, the text "0x10" and
  // length 4.
  c->length = static_cast<unsigned int>(spelling.size());
  return finish(e, type);
}

// Types narrower than int become int; the other numeric kinds stay as they are. A type that is not
// numeric gives the error type here, whereas promote() returns null.
const JType* Attributor::unaryPromote(const JType* a) {
  const a_type_kind k = _types.numericKind(a);
  if (k == tk_none) return _factory.error();
  if (k == tk_byte || k == tk_short || k == tk_char) return _factory.primitive(tk_int);
  return _factory.primitive(k);
}

// The wider kind wins, in the order double, float, long, and int for all the rest: byte with char
// gives int, long with float gives float. Null means that one side is not numeric; conditional()
// and switchExpr() use that as a test, so it must not become the error type.
const JType* Attributor::promote(const JType* a, const JType* b) {
  const a_type_kind x = _types.numericKind(a);
  const a_type_kind y = _types.numericKind(b);
  if (x == tk_none || y == tk_none) return nullptr;
  if (x == tk_double || y == tk_double) return _factory.primitive(tk_double);
  if (x == tk_float || y == tk_float) return _factory.primitive(tk_float);
  if (x == tk_long || y == tk_long) return _factory.primitive(tk_long);
  return _factory.primitive(tk_int);
}

Attributor::Typed Attributor::binary(const ast::Binary& b, Env& env) {
  // Left-deep chains are attributed in a loop: the spine, then upwards.
  std::vector<const ast::Binary*> spine{&b};
  // For a + b + c the spine holds the whole expression first and a + b last. A parenthesized left
  // operand ends it, because its node is not a Binary; expr() then takes that operand as a leaf.
  while (const auto* left = spine.back()->left != nullptr ? spine.back()->left->as<ast::Binary>() : nullptr) {
    spine.push_back(left);
  }
  // The leftmost operand comes first, and the loop then goes from the innermost node outwards, so
  // operands are attributed in source order. A long concatenation costs no stack depth this way.
  Typed acc = expr(spine.back()->left, env);
  for (auto it = spine.rbegin(); it != spine.rend(); ++it) {
    const ast::Binary& node = **it;
    an_operator_kind op = binaryOperator(node.op);
    // The right operand of && sees the pattern variables of the left.
    Typed right = expr(node.right, env);
    const JType* type = nullptr;
    const JType* l = acc.type;
    const JType* r = right.type;
    const bool isString = [&] {
      auto isStr = [&](const JType* t) { return t != nullptr && t->kind == JKind::Class && t == _types.string(); };
      return isStr(l) || isStr(r) ||
             (l != nullptr && l->kind == JKind::Class && _types.erasedClass(l) == _types.erasedClass(_types.string())) ||
             (r != nullptr && r->kind == JKind::Class && _types.erasedClass(r) == _types.erasedClass(_types.string()));
    }();
    // Decided node by node from the type accumulated so far. In 1 + 2 + "a" the first node adds
    // two ints and has type int; only the second one is a string concatenation.
    if (op == ok_add && isString) {
      op = ok_string_concat;
      type = _types.string();
    } else if (op == ok_logical_and || op == ok_logical_or || isComparison(op)) {
      type = _factory.primitive(tk_boolean);
    } else if (op == ok_and || op == ok_or || op == ok_xor) {
      // The left operand decides between the logical and the bitwise form. It is unboxed first, so
      // Boolean & boolean gives boolean, while int & long goes through promote() and gives long.
      const JType* ul = _types.unbox(l);
      if (ul != nullptr && ul->isPrimitive() && ul->primitive == tk_boolean) {
        type = _factory.primitive(tk_boolean);
      } else {
        type = promote(l, r);
      }
    } else if (op == ok_shift_left || op == ok_shift_right || op == ok_unsigned_shift_right) {
      // The operands of a shift are not promoted together: the type follows the left one alone, so
      // an int shifted by a long stays int and a shifted byte becomes int.
      type = unaryPromote(l);
    } else {
      type = promote(l, r);
    }
    // promote() returned null, so at least one operand is not numeric.
    if (type == nullptr) type = _factory.error();
    // The finished node becomes the left operand of the next node up the spine.
    acc = operation(op, node, {acc.expr, right.expr}, type, env);
  }
  return acc;
}

// Minus, plus and complement promote, so negating a byte gives int. Increments and decrements keep
// the operand's own type, so a byte stays a byte.
Attributor::Typed Attributor::unary(const ast::Unary& u, Env& env) {
  Typed operand = expr(u.operand, env);
  const an_operator_kind op = unaryOperator(u.op);
  const JType* type = nullptr;
  switch (op) {
    case ok_not: type = _factory.primitive(tk_boolean); break;
    case ok_unary_plus:
    case ok_negate:
    case ok_complement: type = unaryPromote(operand.type); break;
    default: type = operand.type; break;  // ++ and --
  }
  return operation(op, u, {operand.expr}, type, env);
}

Attributor::Typed Attributor::assign(const ast::Assign& a, Env& env) {
  Typed target = expr(a.target, env);
  an_operator_kind op = assignOperator(a.op);
  // Only a plain assignment offers the variable's type as target, for lambdas and open generic
  // calls. In a compound assignment the value is an operand, and its type is not that of the
  // variable. The target side has to be attributed first for this.
  Typed value = expr(a.value, env, op == ok_assign ? target.type : nullptr);
  // The type of the variable decides here, not that of the value. The whole expression keeps the
  // variable's type in either case, so b += 1 on a byte has type byte.
  if (op == ok_add_assign && target.type != nullptr && target.type->kind == JKind::Class &&
      _types.erasedClass(target.type) == _types.erasedClass(_types.string())) {
    op = ok_string_concat_assign;
  }
  return operation(op, a, {target.expr, value.expr}, target.type, env);
}

// Attributes the three parts, then finds the type by a ladder of tests whose order matters, since
// later tests would also accept many cases meant for earlier ones.
Attributor::Typed Attributor::conditional(const ast::Conditional& c, Env& env, const JType* target) {
  // byte and short give short; a byte, short or char beside an int constant
  // that fits it gives that type.
  auto narrowConditional = [this](const JType* x, const an_expr* ex, const JType* y, const an_expr* ey) -> const JType* {
    if (!x->isPrimitive() || !y->isPrimitive()) return nullptr;
    const a_type_kind kx = x->primitive;
    const a_type_kind ky = y->primitive;
    if ((kx == tk_byte && ky == tk_short) || (kx == tk_short && ky == tk_byte)) return _factory.primitive(tk_short);
    // With a char on one side, the constant 0 on the other fits and the result is char; -1 does
    // not fit, and the conditional falls through to promotion, which gives int. The second test is
    // the same with the sides swapped.
    if (const auto v = intConstant(ey); v && fits(*v, kx)) return x;
    if (const auto v = intConstant(ex); v && fits(*v, ky)) return y;
    return nullptr;
  };
  Typed condition = expr(c.condition, env, _factory.primitive(tk_boolean));
  Typed a = expr(c.thenExpr, env, target);
  Typed b = expr(c.elseExpr, env, target);
  const JType* type = nullptr;
  const JType* x = a.type;
  const JType* y = b.type;
  const bool xBool = x != nullptr && _types.unbox(x) != nullptr && _types.unbox(x)->primitive == tk_boolean;
  const bool yBool = y != nullptr && _types.unbox(y) != nullptr && _types.unbox(y)->primitive == tk_boolean;
  // An arm that failed leaves the type to the other one, so a single error does not spread to the
  // code around it.
  if (x == nullptr || x->isError()) {
    type = y;
  } else if (y == nullptr || y->isError()) {
    type = x;
  } else if (x == y) {
    // Has to come before promotion, which would turn two chars or two bytes into int. Two arms of
    // type Integer also stay Integer and are not unboxed.
    type = x;
  } else if (xBool && yBool) {
    type = _factory.primitive(tk_boolean);
  } else if (const JType* narrow = narrowConditional(x, a.expr, y, b.expr)) {
    // Also ahead of promotion, which would widen a byte beside a short to int.
    type = narrow;
  } else if ((x->isPrimitive() || y->isPrimitive()) && promote(x, y) != nullptr) {
    // One primitive arm is enough for a numeric result: Integer beside double gives double.
    type = promote(x, y);
  } else if (x->kind == JKind::Null) {
    // null beside an int needs a reference type, so the result is Integer.
    type = y->isPrimitive() ? _types.box(y) : y;
  } else if (y->kind == JKind::Null) {
    type = x->isPrimitive() ? _types.box(x) : x;
  } else if (promote(x, y) != nullptr && _types.unbox(x) != nullptr && _types.unbox(y) != nullptr) {
    // Both arms are boxed but of different types, such as Integer and Long, which gives long.
    type = promote(x, y);
  } else {
    // From here on the result is a reference type, so a primitive arm is boxed first: int beside
    // String is compared as Integer and String. The wider of two related types wins; for unrelated
    // ones the target is preferred to a computed common supertype.
    const JType* rx = x->isPrimitive() ? _types.box(x) : x;
    const JType* ry = y->isPrimitive() ? _types.box(y) : y;
    if (_types.isSubtype(rx, ry)) {
      type = ry;
    } else if (_types.isSubtype(ry, rx)) {
      type = rx;
    } else if (target != nullptr && !target->isPrimitive()) {
      type = target;
    } else {
      type = _types.leastUpperBound(rx, ry);
    }
  }
  an_expr* e = newExpr(ek_operation, c, env);
  e->operator_kind = ok_conditional;
  e->operands = condition.expr;
  // The operand list is condition, then arm, else arm. It is linked by hand and, unlike in
  // operation(), without null checks, so it relies on expr() returning a node each time.
  condition.expr->next = a.expr;
  a.expr->next = b.expr;
  return finish(e, type);
}

Attributor::Typed Attributor::instanceOf(const ast::InstanceOf& i, Env& env) {
  Typed operand = expr(i.expr, env);
  an_expr* e = newExpr(ek_instanceof, i, env);
  e->operand = operand.expr;
  if (i.pattern != nullptr) {
    // The type tested is copied from the pattern to the instanceof node, so a reader of the node
    // finds it in the same place with or without a pattern.
    if (an_expr* p = pattern(i.pattern, operand.type, env)) {
      _builder.extension(e).pattern = p;
      if (p->target_type != nullptr) e->target_type = p->target_type;
    }
  } else {
    const JType* t = typeOf(i.type, env);
    e->target_type = referenceTo(t, sequenceOf(env, i.type != nullptr ? i.type->offset : i.offset), i.type, env);
  }
  return finish(e, _factory.primitive(tk_boolean));
}

// Builds the node for a pattern matched against a value of the given type, which may be null if
// unknown. Variables are declared in env as the patterns are met, and record patterns recurse into
// their components. Null comes back only for a null pattern.
an_expr* Attributor::pattern(const ast::Pattern* p, const JType* type, Env& env) {
  if (p == nullptr) return nullptr;
  an_expr* e = newExpr(ek_pattern, *p, env);
  if (const auto* tp = p->as<ast::TypePattern>()) {
    // With var or no written type the variable takes the type of the matched value, or the error
    // type if that is unknown. There is then no type syntax to refer to, hence the null passed for
    // it below.
    const bool inferred = tp->type == nullptr || ast::isVar(tp->type, env.file->text());
    const JType* t = inferred ? (type != nullptr ? type : _factory.error()) : typeOf(tp->type, env);
    e->target_type = referenceTo(t, e->position, inferred ? nullptr : tp->type, env);
    a_variable* v =
        declareLocal(tp->name, t, modelModifiers(tp->modifiers), tp->offset, env, true, inferred ? nullptr : tp->type);
    _builder.extension(e).pattern_variable = v;
    finish(e, t);
    return e;
  }
  if (const auto* rp = p->as<ast::RecordPattern>()) {
    const JType* t = typeOf(rp->type, env);
    e->target_type = referenceTo(t, e->position, rp->type, env);
    // The components' types are the record's component types, in order.
    std::vector<const JType*> componentTypes;
    if (t->kind == JKind::Class) {
      // The member list is walked directly, so it has to be filled in before the loop.
      _types.ensureMembers(t->declaration);
      for (a_declaration* d = t->declaration->members != nullptr ? t->declaration->members->declarations : nullptr;
           d != nullptr; d = d->next) {
        if (d->kind == dk_variable && static_cast<a_variable*>(d)->is_record_component) {
          // The component's type is taken as seen from t: for a record Box<T>(T value) matched as
          // Box<String>, the component pattern gets String rather than T.
          componentTypes.push_back(_types.memberType(t, t->declaration, _types.variableType(static_cast<a_variable*>(d))));
        }
      }
    }
    an_expr* last = nullptr;
    for (std::size_t k = 0; k < rp->components.size(); ++k) {
      // Subpatterns beyond the record's components are still attributed, with no known type, so
      // their variables get declared; a var among them has the error type.
      an_expr* sub = pattern(rp->components[k], k < componentTypes.size() ? componentTypes[k] : nullptr, env);
      if (sub == nullptr) continue;
      (last == nullptr ? _builder.extension(e).subpatterns : last->next) = sub;
      last = sub;
    }
    finish(e, t);
    return e;
  }
  finish(e, type);  // _
  return e;
}

Attributor::Typed Attributor::cast(const ast::Cast& c, Env& env) {
  const JType* t = c.types.empty() ? _factory.error() : typeOf(c.types.front(), env);
  // In an intersection cast such as (A & B) the first type becomes the type of the expression. The
  // others are attributed as well, but their results are not used.
  for (std::size_t k = 1; k < c.types.size(); ++k) typeOf(c.types[k], env);
  // A lambda or method reference takes the cast type as its target.
  Typed operand = expr(c.operand, env, t);
  an_expr* e = newExpr(ek_cast, c, env);
  e->target_type = referenceTo(t, e->position, c.types.empty() ? nullptr : c.types.front(), env);
  e->operand = operand.expr;
  return finish(e, t);
}

Attributor::Typed Attributor::newArray(const ast::NewArray& n, Env& env) {
  const JType* t = typeOf(n.type, env);
  an_expr* e = newExpr(ek_new_array, n, env);
  const JType* element = t;
  int dims = 0;
  // Counts all dimensions of the type, not just those with a size: new int[3][] has type int[][],
  // so the element is int and the count is 2, with a single dimension expression.
  while (element->kind == JKind::Array) {
    element = element->element;
    ++dims;
  }
  const ast::TypeNode* writtenElement = n.type;
  // Strips the array layers from the syntax as the loop above does from the type, so that the
  // element type is paired with the place where it was written.
  while (writtenElement != nullptr && writtenElement->as<ast::ArrayType>() != nullptr) {
    writtenElement = writtenElement->as<ast::ArrayType>()->element;
  }
  e->element_type = referenceTo(element, e->position, writtenElement, env);
  e->dimension_count = dims;
  an_expr* last = nullptr;
  for (const ast::Expr* d : n.dimensions) {
    an_expr* x = expr(d, env, _factory.primitive(tk_int)).expr;
    (last == nullptr ? e->dimensions : last->next) = x;
    last = x;
  }
  if (n.initializer != nullptr) e->initializer = initializer(n.initializer, t, env);
  return finish(e, t);
}

Attributor::Typed Attributor::arrayInitializerExpr(const ast::ArrayInitializer& a, Env& env, const JType* target) {
  // An array initializer where an expression stands (annotation values,
  // erroneous code): a new array of the target type.
  an_expr* e = newExpr(ek_new_array, a, env);
  // Without an array type as target there is nothing to type the elements by: the result has the
  // error type and a dimension count of 0.
  const JType* t = target != nullptr && target->kind == JKind::Array ? target : _factory.error();
  e->initializer = initializer(&a, t, env);
  e->dimension_count = t->kind == JKind::Array ? 1 : 0;
  return finish(e, t);
}

Attributor::Typed Attributor::arrayAccess(const ast::ArrayAccess& a, Env& env) {
  Typed array = expr(a.array, env);
  Typed index = expr(a.index, env, _factory.primitive(tk_int));
  const JType* t = array.type;
  // A type variable or wildcard may be bounded by an array type, so its bound is what gets
  // indexed.
  if (t != nullptr && (t->kind == JKind::Variable || t->kind == JKind::Wildcard)) t = _types.upperBound(t);
  const JType* element = t != nullptr && t->kind == JKind::Array ? t->element : _factory.error();
  // Only a known type that is not an array is reported; an operand that already failed gets no
  // second message.
  if (t != nullptr && !t->isError() && t->kind != JKind::Array) {
    const std::string found = typeText(t);
    report(env, a.offset, MessageId::ArrayRequired, {FillIn{'s', std::u16string(found.begin(), found.end())}});
  }
  return operation(ok_subscript, a, {array.expr, index.expr}, element, env);
}

Attributor::Typed Attributor::classLiteral(const ast::ClassLiteral& c, Env& env) {
  const JType* t = typeOf(c.type, env);
  an_expr* e = newExpr(ek_class_literal, c, env);
  e->target_type = referenceTo(t, e->position, c.type, env);
  // Type arguments cannot be primitive: int.class has type Class<Integer>, void.class Class<Void>,
  // and String.class simply Class<String>. The node itself keeps only the erased Class.
  const JType* argument = t->isPrimitive() || t->kind == JKind::Void
                              ? (t->kind == JKind::Void ? _types.knownType("java/lang/Void") : _types.box(t))
                              : t;
  return finish(e, _factory.classType(_types.known("java/lang/Class"), _factory.copy({argument})));
}

Attributor::Typed Attributor::thisExpr(const ast::This& t, Env& env) {
  an_expr* e = newExpr(ek_this, t, env);
  // A qualified this names one of the enclosing classes; if none is found, the result is the error
  // type.
  a_reference_type* cls = t.qualifier != nullptr ? enclosingClassNamed(t.qualifier, env) : env.type;
  if (cls == nullptr) return finish(e, _factory.error());
  // isStatic describes the code directly around, so only the unqualified form is checked against
  // it. After the report the expression still gets the type of the class, so that a member
  // selected from it can be attributed.
  if (env.isStatic && t.qualifier == nullptr) {
    report(env, t.offset, MessageId::ThisInStaticContext, {FillIn{'t', u"this"}});
  }
  return finish(e, _types.thisType(cls));
}

Attributor::Typed Attributor::switchExpr(const ast::SwitchExpr& s, Env& env, const JType* target) {
  Typed selector = expr(s.selector, env);
  an_expr* e = newExpr(ek_switch, s, env);
  e->operand = selector.expr;
  std::vector<const JType*> yields;
  // A copy, so yields inside the arms go to this switch, while the environment of a surrounding
  // switch keeps its own list. The copy points to the local vector and must not be kept beyond
  // this call.
  Env inner = env;
  inner.yieldTarget = target;
  inner.yields = &yields;
  an_expr_extension& parts = _builder.extension(e);
  // Has to run before the type is worked out, because attributing the arms is what fills yields.
  parts.groups = switchGroups(s.cases, selector.type, true, &parts.body_block, inner);
  // The type: the target's, else what the arms agree on.
  const JType* type = target;
  // A target settles the type without a look at the arms. Otherwise the type is built up over them
  // in order.
  if (type == nullptr) {
    for (const JType* y : yields) {
      if (y == nullptr || y->isError()) continue;
      if (type == nullptr) {
        type = y;
      } else if (type == y) {
        continue;  // arms of one type keep it (char stays char)
      } else if (const JType* p = (type->isPrimitive() || y->isPrimitive()) ? promote(type, y) : nullptr) {
        // Int followed by double gives double, and later arms are compared with that.
        type = p;
      } else if (_types.isSubtype(type, y)) {
        // The wider type replaces the narrower one: Integer followed by Number gives Number.
        type = y;
      }
    }
  }
  // If no arm gave a usable type, type is still null and finish() makes it the error type.
  return finish(e, type);
}

}  // namespace frontend
