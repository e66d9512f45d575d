// Attribution of method and constructor invocations, lambdas and method
// references: the candidates by name, applicability in the three phases
// (strict, loose, variable arity), the most specific method, inference of
// type arguments from the arguments, the target type and lambda bodies.
#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "frontend/base/binary_name.h"
#include "frontend/base/visited_set.h"
#include "frontend/sema/attributor.h"
#include "frontend/sema/attributor_env.h"

namespace frontend {

namespace {

// Nesting limit shared by hasTypeVariables, unify, collectInferenceVariables and mentions. Past it
// they give up quietly: the two tests answer false and the other two add nothing, so a type nested
// deeper is treated as if it held no variables below that point.
constexpr int kMaxUnifyDepth = 24;

// The view borrows the characters stored with the declaration and copies nothing. A null
// declaration or a missing name gives an empty view, so callers need no check of their own.
std::u16string_view nameOf(const a_declaration* d) {
  return d == nullptr || d->name == nullptr ? std::u16string_view() : std::u16string_view(d->name, d->name_length);
}

// The number of parameters of m, counted without making the list.
std::size_t parameterCount(const a_method* m) {
  // Uses the same dk_variable filter as parametersOf, so the two always agree. A method without a
  // parameter scope counts as taking no parameters.
  std::size_t n = 0;
  for (a_declaration* d = m->parameters != nullptr ? m->parameters->declarations : nullptr; d != nullptr; d = d->next) {
    if (d->kind == dk_variable) ++n;
  }
  return n;
}

// Keeps the declared order. selectMethod falls back on this list when the generic signature of a
// method does not have one type per parameter.
std::vector<a_variable*> parametersOf(const a_method* m) {
  std::vector<a_variable*> out;
  for (a_declaration* d = m->parameters != nullptr ? m->parameters->declarations : nullptr; d != nullptr; d = d->next) {
    if (d->kind == dk_variable) out.push_back(static_cast<a_variable*>(d));
  }
  return out;
}

// A hash of a method's erased parameter types, equal for two methods that
// sameErasedParameters finds the same.
std::size_t erasedParametersHash(const a_method* m) {
  // Mixes the addresses of the erased types in parameter order, so it relies on the same pointer
  // identity that sameErasedParameters compares. A parameter without a type counts as null in
  // both; changing one of the two functions means changing the other, or hidden methods would be
  // missed in collectMethodsUncached.
  std::size_t h = 0xcbf29ce484222325ull;
  for (const a_declaration* p = m->parameters != nullptr ? m->parameters->declarations : nullptr; p != nullptr;
       p = p->next) {
    const a_type_reference* t = static_cast<const a_variable*>(p)->type;
    h = (h ^ std::hash<const void*>{}(t == nullptr ? nullptr : t->type)) * 0x100000001b3ull;
  }
  return h;
}

// Whether two methods take the same erased parameter types.
bool sameErasedParameters(const a_method* a, const a_method* b) {
  // Walks both lists in step and compares type pointers. (int) against (int, int) leaves y
  // non-null at the end and so gives false. The result type plays no part: an override with a
  // narrower result still counts as the same method.
  const a_declaration* x = a->parameters != nullptr ? a->parameters->declarations : nullptr;
  const a_declaration* y = b->parameters != nullptr ? b->parameters->declarations : nullptr;
  for (; x != nullptr && y != nullptr; x = x->next, y = y->next) {
    const a_type_reference* tx = static_cast<const a_variable*>(x)->type;
    const a_type_reference* ty = static_cast<const a_variable*>(y)->type;
    if ((tx == nullptr ? nullptr : tx->type) != (ty == nullptr ? nullptr : ty->type)) return false;
  }
  return x == nullptr && y == nullptr;
}

// Null goes in and comes out as null, so callers test the result rather than the argument.
const ast::Expr* stripParens(const ast::Expr* e) {
  while (e != nullptr && e->as<ast::Parens>() != nullptr) e = e->as<ast::Parens>()->inner;
  return e;
}

// Whether a block body returns a value (1), returns none (0), looking
// through nested statements but not into classes or lambdas.
int blockReturnsValue(const ast::Stmt* s, int depth = 0) {
  // The third answer, -1, means that no return statement was met, or that the nesting went too
  // deep. It lets the caller try the next statement, while 0 or 1 ends the search: the first
  // return met speaks for the whole body.
  if (s == nullptr || depth > 64) return -1;
  switch (s->kind) {
    case ast::NodeKind::Return: return s->as<ast::Return>()->value != nullptr ? 1 : 0;
    case ast::NodeKind::Block:
      // In { if (x) return 1; run(); } the if answers 1, and run() is no longer looked at.
      for (const ast::Stmt* x : s->as<ast::Block>()->statements) {
        const int r = blockReturnsValue(x, depth + 1);
        if (r >= 0) return r;
      }
      return -1;
    case ast::NodeKind::If: {
      const int r = blockReturnsValue(s->as<ast::If>()->thenStmt, depth + 1);
      return r >= 0 ? r : blockReturnsValue(s->as<ast::If>()->elseStmt, depth + 1);
    }
    case ast::NodeKind::While: return blockReturnsValue(s->as<ast::While>()->body, depth + 1);
    case ast::NodeKind::DoWhile: return blockReturnsValue(s->as<ast::DoWhile>()->body, depth + 1);
    case ast::NodeKind::For: return blockReturnsValue(s->as<ast::For>()->body, depth + 1);
    case ast::NodeKind::ForEach: return blockReturnsValue(s->as<ast::ForEach>()->body, depth + 1);
    case ast::NodeKind::Labeled: return blockReturnsValue(s->as<ast::Labeled>()->body, depth + 1);
    case ast::NodeKind::Synchronized: return blockReturnsValue(s->as<ast::Synchronized>()->body, depth + 1);
    case ast::NodeKind::Try: {
      const auto* t = s->as<ast::Try>();
      // The catches are asked only while the answer is still -1: try { run(); } catch (E e) {
      // return 1; } gives 1 from the catch.
      int r = blockReturnsValue(t->body, depth + 1);
      for (const ast::Catch* c : t->catches) r = r >= 0 ? r : blockReturnsValue(c->body, depth + 1);
      return r;
    }
    case ast::NodeKind::Switch:
      for (const ast::SwitchCase* c : s->as<ast::Switch>()->cases) {
        for (const ast::Stmt* x : c->body) {
          const int r = blockReturnsValue(x, depth + 1);
          if (r >= 0) return r;
        }
      }
      return -1;
    // Local classes and expression statements end here, which is what keeps the returns of a
    // nested class or lambda from being taken for those of this body.
    default: return -1;
  }
}

// Whether an expression may stand as a statement (and so as the body of a
// lambda whose function returns nothing).
bool isStatementExpression(const ast::Expr* e) {
  e = stripParens(e);
  if (e == nullptr) return false;
  switch (e->kind) {
    case ast::NodeKind::MethodCall:
    case ast::NodeKind::NewClass:
    case ast::NodeKind::Assign: return true;
    // Of the unary operators only the four that change their operand qualify: x++ may stand as a
    // statement, -x may not.
    case ast::NodeKind::Unary: {
      const ast::UnaryOp op = e->as<ast::Unary>()->op;
      return op == ast::UnaryOp::PreIncrement || op == ast::UnaryOp::PreDecrement ||
             op == ast::UnaryOp::PostIncrement || op == ast::UnaryOp::PostDecrement;
    }
    default: return false;
  }
}

// Makes no difference between declared type variables and the fresh ones of an inference.
// reportIfAmbiguous and clearlyInapplicable use it to hold back where a type is not fully known.
// Null and a class without type arguments give false.
bool hasTypeVariables(const JType* t, int depth = 0) {
  if (t == nullptr || depth > kMaxUnifyDepth) return false;
  switch (t->kind) {
    case JKind::Variable: return true;
    case JKind::Class:
      for (const JType* a : t->arguments) {
        if (hasTypeVariables(a, depth + 1)) return true;
      }
      return false;
    case JKind::Array: return hasTypeVariables(t->element, depth + 1);
    case JKind::Wildcard: return hasTypeVariables(t->bound, depth + 1);
    default: return false;
  }
}

}  // namespace

// ---- candidates -------------------------------------------------------------------

void Attributor::collectMethods(a_reference_type* type, std::u16string_view name, std::vector<Candidate>& out,
                                int depth) {
  if (type == nullptr) return;
  using Found = std::vector<std::pair<a_method*, a_reference_type*>>;
  const Found* found = _methodsNamed.find(type, name);
  if (found == nullptr) {
    // The search runs on an empty list and not on out, because its result is kept for later calls
    // and must not depend on what this caller has already gathered. Only the method and its
    // declaring type are kept; formals, open variables and phase belong to a single call and are
    // filled in by selectMethod.
    std::vector<Candidate> fresh;
    collectMethodsUncached(type, name, fresh, depth);
    Found pairs;
    pairs.reserve(fresh.size());
    for (const Candidate& c : fresh) pairs.emplace_back(c.method, c.declaring);
    found = &_methodsNamed.insert(type, name, std::move(pairs));
  }
  // Only what was in out before this call can hide a method, as the found list is already free of
  // duplicates. This matters when several types feed one list: for T extends A & B, with m(int) in
  // both, the one from A stays and the one from B is dropped.
  const std::size_t before = out.size();
  out.reserve(before + found->size());
  for (const auto& [method, declaring] : *found) {
    bool hidden = false;
    for (std::size_t k = 0; k < before && !hidden; ++k) {
      hidden = out[k].method == method || sameErasedParameters(out[k].method, method);
    }
    if (hidden) continue;
    Candidate c;
    c.method = method;
    c.declaring = declaring;
    out.push_back(std::move(c));
  }
}

void Attributor::collectMethodsUncached(a_reference_type* type, std::u16string_view name,
                                        std::vector<Candidate>& out, int depth) {
  // The superclass chain first, then the interfaces breadth first, so that a
  // declaration comes before the ones it overrides or implements.
  // Each type once, however deep the chain and however many paths lead to
  // an interface.
  std::vector<a_reference_type*> order;
  // Besides removing duplicates, this set ends the walk over a circular hierarchy.
  VisitedSet<a_reference_type> listed;
  auto add = [&order, &listed](a_reference_type* t) {
    if (t != nullptr && listed.insert(t)) order.push_back(t);
  };
  // The insertion is part of the loop condition: with A extends B and B extends A, the chain lists
  // A and B, fails to insert A again and stops.
  for (a_reference_type* t = type; t != nullptr && listed.insert(t);
       t = t->superclass != nullptr ? t->superclass->reference_type : nullptr) {
    order.push_back(t);
  }
  // The candidates so far by the hash of their parameter types: a method
  // is hidden by one with the same parameter types found before it.
  std::unordered_multimap<std::size_t, const a_method*> bySignature;
  // out holds something here only in the inner call for Object made at the end. The methods
  // already found must then hide Object's, as when an interface declares equals(Object) itself.
  for (const Candidate& c : out) bySignature.emplace(erasedParametersHash(c.method), c.method);
  bool sawInterface = false;
  // The list grows while it is walked, since the interfaces of each type are appended at its end.
  // Hence the index instead of an iterator, which a growing vector would invalidate. The
  // superclasses are all in place before the first interface is added, so q == 0 is the type asked
  // for and larger values are its supertypes.
  for (std::size_t q = 0; q < order.size(); ++q) {
    a_reference_type* t = order[q];
    sawInterface = sawInterface || t->kind == dk_interface;
    // Has to come before the members are read below, as they may not have been made yet.
    _types.ensureMembers(t);
    _scopeIndex.forEachNamed(t->members, name, [&](a_declaration* d) {
      if (d->kind != dk_method) return true;
      auto* m = static_cast<a_method*>(d);
      if (m->is_constructor) return true;
      if (q > 0 && (m->modifiers & MOD_PRIVATE) != 0) return true;  // private methods are not inherited
      // Nor are the static methods of interfaces.
      if (q > 0 && t->kind == dk_interface && (m->modifiers & MOD_STATIC) != 0) return true;
      // The hash narrows the search and sameErasedParameters decides, since different signatures
      // may share a hash. Because the types nearest to the start come first, what gets hidden is
      // the overridden method and not the overriding one.
      const std::size_t hash = erasedParametersHash(m);
      bool hidden = false;
      for (auto [it, end] = bySignature.equal_range(hash); it != end && !hidden; ++it) {
        hidden = sameErasedParameters(it->second, m);
      }
      if (!hidden) {
        Candidate c;
        c.method = m;
        c.declaring = t;
        out.push_back(std::move(c));
        bySignature.emplace(hash, m);
      }
      return true;
    });
    for (a_class_reference* i = t->interfaces; i != nullptr; i = i->next) add(i->reference_type);
  }
  // The members of Object are members of every interface.
  if (sawInterface && depth == 0) {
    a_reference_type* object = _types.known("java/lang/Object");
    // A class usually reaches Object through its superclass chain, and then it is listed already.
    // An interface need not, and gets Object's methods last, behind its own. Passing depth + 1
    // keeps the inner call from doing this once more.
    if (!listed.contains(object)) {
      collectMethodsUncached(object, name, out, depth + 1);
    }
  }
}

// Constructors are not inherited, so only the type's own members are looked at. The formals are
// null placeholders that give the list its right length; selectMethod replaces them with types.
void Attributor::collectConstructors(a_reference_type* type, std::vector<Candidate>& out) {
  if (type == nullptr) return;
  _types.ensureMembers(type);
  for (a_declaration* d = type->members != nullptr ? type->members->declarations : nullptr; d != nullptr; d = d->next) {
    if (d->kind == dk_method && static_cast<a_method*>(d)->is_constructor) {
      Candidate c;
      c.method = static_cast<a_method*>(d);
      c.declaring = type;
      c.formals.resize(parameterCount(c.method));
      out.push_back(std::move(c));
    }
  }
}

// ---- arguments ---------------------------------------------------------------------

namespace {

// Whether e is a call or instance creation with a lambda or method
// reference among its arguments: its type then depends on its target.
bool hasFunctionalArguments(const ast::Expr* e) {
  std::span<ast::Expr* const> arguments;
  if (const auto* call = e != nullptr ? e->as<ast::MethodCall>() : nullptr) {
    arguments = call->arguments;
  } else if (const auto* creation = e != nullptr ? e->as<ast::NewClass>() : nullptr) {
    // An instance creation with a class body has the type of that anonymous class whatever its
    // target, so it is not put off.
    if (creation->body != nullptr) return false;
    arguments = creation->arguments;
  } else {
    return false;
  }
  // Looks only at the direct arguments. For f(g(x -> x)) the argument g(...) counts, while for
  // f(h(g(x -> x))) the argument h(...) does not: its own argument is a call, not a lambda.
  for (const ast::Expr* a : arguments) {
    const ast::Expr* inner = stripParens(a);
    if (inner != nullptr && (inner->as<ast::Lambda>() != nullptr || inner->as<ast::MethodReference>() != nullptr)) {
      return true;
    }
  }
  return false;
}

}  // namespace

// The function arities a method reference can fit, found without
// attributing it: its qualifier must be a type, a variable or this.
std::vector<std::size_t> Attributor::referenceArities(const ast::MethodReference& m, Env& env, bool* exact) {
  // An empty list means that nothing is known, and isApplicable then skips its test of the arity.
  // On the early ways out exact is not written, so the caller's own value stands.
  const JType* qualifier = nullptr;
  bool isType = false;
  if (m.typeTarget != nullptr) {
    qualifier = _types.fromSyntax(m.typeTarget, TypeContext{env.scope, env.file});
    isType = true;
  } else if (const auto* n = m.target != nullptr ? m.target->as<ast::NameExpr>() : nullptr) {
    const JType* receiver = nullptr;
    bool isField = false;
    // A variable is tried before a type, because in Java a variable obscures a type of the same
    // name in such a place.
    if (a_variable* v = findVariable(text(n->name, env), env, &receiver, &isField)) {
      qualifier = isField ? _types.memberType(receiver, static_cast<a_reference_type*>(v->scope->declaration),
                                              _types.variableType(v))
                          : localVariableType(v);
    } else {
      const TypeNameLookup t = _resolver.lookupSimple(text(n->name, env), env.scope);
      if (t.type != nullptr) qualifier = _factory.classType(t.type);
      isType = true;
    }
  } else if (const auto* f = m.target != nullptr ? m.target->as<ast::FieldAccess>() : nullptr) {
    // A dotted name: a type when its first part is no variable.
    // The parts are gathered last first, then put in order.
    std::vector<std::u16string_view> parts{text(f->name, env)};
    const ast::Expr* t = f->target;
    // For a.b.C::m the list starts as C, the loop adds b and the innermost name adds a; reversed,
    // it reads a, b, C. If a turns out to be a variable, the qualifier stays unknown and the
    // answer is an empty list.
    while (const auto* inner = t != nullptr ? t->as<ast::FieldAccess>() : nullptr) {
      parts.push_back(text(inner->name, env));
      t = inner->target;
    }
    const auto* first = t != nullptr ? t->as<ast::NameExpr>() : nullptr;
    const JType* receiver = nullptr;
    bool isField = false;
    if (first != nullptr && findVariable(text(first->name, env), env, &receiver, &isField) == nullptr) {
      parts.push_back(text(first->name, env));
      std::reverse(parts.begin(), parts.end());
      const TypeNameLookup head = _resolver.lookupSimple(parts.front(), env.scope);
      a_reference_type* type = head.type;
      // With a first part that is a type, the others must be member types, as in Map.Entry. Only
      // when the first part is no type is the whole tried as a qualified name, as in
      // java.util.Map: a type found first is not given up for a package of the same name.
      for (std::size_t i = 1; type != nullptr && i < parts.size(); ++i) type = _resolver.memberType(type, parts[i]);
      if (type == nullptr && head.type == nullptr) type = _resolver.findQualified(parts);
      if (type != nullptr) {
        qualifier = _factory.classType(type);
        isType = true;
      }
    }
  } else if (m.target != nullptr && m.target->as<ast::This>() != nullptr && m.target->as<ast::This>()->qualifier == nullptr) {
    qualifier = env.type != nullptr ? _types.thisType(env.type) : nullptr;
  }
  std::vector<std::size_t> out;
  if (qualifier == nullptr || qualifier->isError()) return out;
  auto add = [&out](std::size_t n) {
    if (std::find(out.begin(), out.end(), n) == out.end()) out.push_back(n);
  };
  if (m.isConstructor) {
    if (qualifier->kind == JKind::Array) {
      *exact = true;
      // An array constructor such as int[]::new takes one argument, the length.
      add(1);
      return out;
    }
    if (qualifier->kind != JKind::Class) return out;
    std::vector<Candidate> ctors;
    collectConstructors(qualifier->declaration, ctors);
    for (const Candidate& c : ctors) {
      // A variable arity constructor fits many argument counts, so the arities gathered so far are
      // thrown away and nothing is claimed. Methods are treated the same way below.
      if (c.method->is_varargs) return {};
      add(parameterCount(c.method));
    }
    // One constructor, not generic, of a class whose type arguments are given.
    *exact = ctors.size() == 1 && _types.methodGenerics(ctors.front().method).parameters.empty() &&
             (!qualifier->arguments.empty() || _types.classGenerics(qualifier->declaration).parameters.empty());
    return out;
  }
  std::vector<Candidate> methods;
  a_reference_type* cls = qualifier->kind == JKind::Array ? _types.erasure(qualifier)->declaration
                                                          : _types.erasedClass(qualifier);
  collectMethods(cls, text(m.name, env), methods, 0);
  for (const Candidate& c : methods) {
    if (c.method->is_varargs) return {};
    const std::size_t k = parameterCount(c.method);
    // String::length has k = 0 and a type as qualifier, so it gives arity 1 and fits
    // Function<String, Integer>. With a variable s, s::length gives arity 0 and fits
    // Supplier<Integer>.
    const bool isStatic = (c.method->modifiers & MOD_STATIC) != 0;
    // Type::instanceMethod takes the receiver as its first parameter.
    add(isType && !isStatic ? k + 1 : k);
  }
  // One method of that name, not generic (JLS 15.13.1).
  *exact = methods.size() == 1 && _types.methodGenerics(methods.front().method).parameters.empty();
  return out;
}

// The erased result of receiver.m(...) found without attributing it: the
// receiver must be a variable, and every method m of its class must have
// the same erased result.
const JType* Attributor::estimateResult(const ast::MethodCall& call, Env& env) {
  // A null answer means that there is no estimate, and isApplicable then lets the argument pass.
  // The method therefore gives up at the first doubt instead of guessing, since a wrong estimate
  // could rule out the right overload.
  const auto* receiverName = call.target != nullptr ? call.target->as<ast::NameExpr>() : nullptr;
  if (receiverName == nullptr) return nullptr;
  const JType* receiver = nullptr;
  bool isField = false;
  a_variable* v = findVariable(text(receiverName->name, env), env, &receiver, &isField);
  if (v == nullptr) return nullptr;
  const JType* type = isField ? _types.memberType(receiver, static_cast<a_reference_type*>(v->scope->declaration),
                                                  _types.variableType(v))
                              : localVariableType(v);
  if (type == nullptr || type->isError() || type->isPrimitive()) return nullptr;
  std::vector<Candidate> methods;
  collectMethods(_types.erasedClass(type), text(call.name, env), methods, 0);
  // Holds the erased result shared by the overloads seen so far. Two methods append(int) and
  // append(String) that both give StringBuilder leave StringBuilder; the first one with a
  // different result, or a result that is not a class type, ends the estimate.
  const a_type* result = nullptr;
  for (const Candidate& c : methods) {
    // A type variable's erasure says nothing about what is returned.
    const JType* generic = _types.methodGenerics(c.method).result;
    if (generic == nullptr || generic->kind != JKind::Class) return nullptr;
    const a_type* r = c.method->result_type != nullptr ? c.method->result_type->type : nullptr;
    if (r == nullptr || (result != nullptr && r != result)) return nullptr;
    result = r;
  }
  if (result == nullptr || (result->kind != tk_class && result->kind != tk_interface)) return nullptr;
  return _types.fromModel(result);
}

// Sorts the arguments by whether they can be typed without a target. Lambdas and method references
// are only described by their arity, calls with such arguments are prepared or estimated, and the
// rest are attributed at once. Afterwards a null type marks an argument that still waits for
// completeCall or attributeWithoutTarget.
void Attributor::attributeArguments(std::span<ast::Expr* const> arguments, CallSite& site, Env& env) {
  site.arguments.reserve(arguments.size());
  for (const ast::Expr* a : arguments) {
    CallArgument arg;
    arg.syntax = a;
    const ast::Expr* inner = stripParens(a);
    if (const auto* l = inner != nullptr ? inner->as<ast::Lambda>() : nullptr) {
      arg.lambdaArity = static_cast<int>(l->parameters.size());
    } else if (inner != nullptr && inner->as<ast::MethodReference>() != nullptr) {
      arg.isMethodReference = true;
      arg.referenceArities = referenceArities(*inner->as<ast::MethodReference>(), env, &arg.exactReference);
    } else if (hasFunctionalArguments(inner)) {
      arg.isPolyCall = true;
      if (inner == a) {
        // Its method is chosen now, independently of its target.
        auto pending = std::make_shared<PendingCall>();
        Typed t = preparePolyArgument(a, env, *pending);
        // When e was left null, the argument was attributed on the spot and t holds the result.
        // Its type is then set, and the later steps treat it like an ordinary argument although
        // isPolyCall is true.
        if (pending->e != nullptr) {
          arg.pending = std::move(pending);
        } else {
          arg.expr = t.expr;
          arg.type = t.type;
        }
      } else if (const auto* call = inner->as<ast::MethodCall>()) {
        // A call in parentheses is not prepared. It is attributed later from its syntax, and until
        // then only this estimate helps to choose the outer method.
        arg.estimate = estimateResult(*call, env);
      }
    } else {
      Typed t = expr(a, env);
      arg.expr = t.expr;
      arg.type = t.type;
    }
    site.arguments.push_back(std::move(arg));
  }
}

// The arguments left for a method that could not be chosen (lambdas,
// method references, calls with functional arguments), with no target.
void Attributor::attributeWithoutTarget(CallSite& site, Env& env) {
  for (CallArgument& a : site.arguments) {
    // Arguments with a record were attributed earlier; doing them again would make second records
    // and repeat their diagnostics. The remaining ones must still be visited after a failed call,
    // so that the names inside lambda bodies are resolved.
    if (a.expr != nullptr) continue;
    Typed t = a.pending != nullptr ? finishPolyArgument(*a.pending, env, nullptr) : expr(a.syntax, env);
    a.expr = t.expr;
    a.type = t.type;
  }
}

// Chains the argument records through their next fields in the order written and returns the
// first, or null without arguments. The site is const, but the records it points to are changed,
// so this runs once the arguments have their final records.
an_expr* Attributor::linkArguments(const CallSite& site) {
  an_expr* first = nullptr;
  an_expr* last = nullptr;
  for (const CallArgument& a : site.arguments) {
    if (a.expr == nullptr) continue;
    // Cuts off a link left from earlier, so that the chain ends at the last argument.
    a.expr->next = nullptr;
    (last == nullptr ? first : last->next) = a.expr;
    last = a.expr;
  }
  return first;
}

// The argument types of a call as a diagnostic shows them; a lambda or a
// method reference without a type is named by a text of the message table.
std::u16string Attributor::argumentText(const CallSite& site) {
  std::u16string out;
  for (const CallArgument& a : site.arguments) {
    if (!out.empty()) out += u", ";
    if (a.type != nullptr) {
      // The cast through unsigned char keeps a byte above 127 from being extended as a negative
      // number: 0xE9 becomes 0x00E9 and not 0xFFE9.
      for (char c : typeText(a.type)) out += static_cast<char16_t>(static_cast<unsigned char>(c));
    } else {
      out += messageText(static_cast<int>(a.isMethodReference ? MessageId::FillInMethodReference : MessageId::FillInLambda));
    }
  }
  return out;
}

// ---- applicability -------------------------------------------------------------------

namespace {

// The formal parameter type that argument i meets.
const JType* formalFor(const std::vector<const JType*>& formals, std::size_t i, bool varargs) {
  // With formals (String, Object[]) and varargs, argument 0 meets String, and arguments 1, 2 and
  // later ones meet Object. Without varargs, argument 1 meets Object[] and argument 2 gets null,
  // which callers read as nothing to compare with.
  if (formals.empty()) return nullptr;
  if (varargs && i + 1 >= formals.size()) {
    const JType* last = formals.back();
    return last != nullptr && last->kind == JKind::Array ? last->element : last;
  }
  return i < formals.size() ? formals[i] : nullptr;
}

}  // namespace

// Whether an array converts to a value of type to (an erased type).
bool Attributor::isArrayTarget(const JType* to) {
  // Types that are not known well enough count as fitting, so that doubt does not rule out a
  // method. Among class types only the three that Java makes supertypes of arrays qualify.
  if (to == nullptr || to->isError() || to->kind == JKind::Array || to->kind == JKind::Variable) return true;
  if (to->kind != JKind::Class || to->declaration == nullptr) return false;
  const a_reference_type* d = to->declaration;
  return d == _types.known("java/lang/Object") || d == _types.known("java/lang/Cloneable") ||
         d == _types.known("java/io/Serializable");
}

// Tests one candidate in one phase: 1 allows strict conversion, 2 loose conversion, 3 also
// variable arity. Unknown formals are taken as fitting, so a missing type does not cause a second
// error. On success the phase and the use of varargs are stored in the candidate, where
// moreSpecific and completeCall read them.
bool Attributor::isApplicable(Candidate& c, CallSite& site, int phase) {
  const std::size_t n = site.arguments.size();
  const std::size_t k = c.formals.size();
  const bool varargs = phase == 3;
  if (varargs) {
    // The variable part may be empty, so one argument fewer than the formals is enough. With k =
    // 3, two arguments pass (2 + 1 is not below 3) and one argument fails.
    if (!c.method->is_varargs || k == 0 || n + 1 < k) return false;
  } else if (n != k) {
    return false;
  }
  for (std::size_t i = 0; i < n; ++i) {
    const CallArgument& a = site.arguments[i];
    const JType* f = formalFor(c.formals, i, varargs);
    if (f == nullptr || f->isError()) continue;
    if (a.type == nullptr && a.isPolyCall) {
      // Typed once the method is chosen; the erasure of its result is known
      // already (a type variable's tells nothing).
      const JType* r = a.pending != nullptr ? a.pending->result() : a.estimate;
      const JType* element = r;
      while (element != nullptr && element->kind == JKind::Array) element = element->element;
      if (element != nullptr && (element->kind == JKind::Variable || element->kind == JKind::Wildcard)) {
        // An array of a type still open (toArray(String[]::new)) is an
        // array all the same: it converts only to an array, Object,
        // Cloneable or Serializable.
        if (r->kind == JKind::Array && !isArrayTarget(_types.fromModel(_types.erasure(f)))) return false;
        r = nullptr;
      }
      // Both sides are erased before they are compared, because the type arguments of the result
      // may still depend on the target. This can rule out a List where a String is wanted, but it
      // does not tell List<String> from List<Integer>.
      if (r != nullptr && !r->isPrimitive()) r = _types.fromModel(_types.erasure(r));
      if (r != nullptr && !_types.isConvertible(r, _types.fromModel(_types.erasure(f)), phase >= 2)) return false;
      continue;
    }
    if (a.type == nullptr) {
      // A lambda or method reference: the formal must be a functional interface.
      if (f->kind == JKind::Variable && !site.typeArguments.empty()) {
        // A type parameter given with the call: <T, List<T>>m(...).
        const auto at = std::find(c.open.begin(), c.open.end(), f->variable);
        const auto k = static_cast<std::size_t>(at - c.open.begin());
        if (k < site.typeArguments.size()) f = site.typeArguments[k];
        if (f == nullptr || f->isError()) continue;
      }
      // A bare type variable or wildcard names no function, so there is no arity or result to hold
      // the lambda against; the tests of its shape below do not apply.
      const JType* fi = f->kind == JKind::Variable || f->kind == JKind::Wildcard ? nullptr : f;
      if (fi == nullptr) {
        // Potentially compatible with a type parameter of the method (JLS 15.12.2.1).
        if (f->kind == JKind::Variable && f->variable->isInference && !isOpen(f->variable, c.open)) return false;
        continue;
      }
      a_method* fn = fi->kind == JKind::Class ? _types.functionalMethod(fi->declaration) : nullptr;
      if (fn == nullptr) return false;
      // String::length can be called with one argument. Against Supplier, whose method takes none,
      // the arity 0 is not in the list and the candidate is refused; against Function it is 1 and
      // passes.
      if (a.isMethodReference && !a.referenceArities.empty()) {
        const std::size_t arity = parameterCount(fn);
        if (std::find(a.referenceArities.begin(), a.referenceArities.end(), arity) == a.referenceArities.end()) {
          return false;
        }
      }
      if (a.lambdaArity >= 0) {
        if (parameterCount(fn) != static_cast<std::size_t>(a.lambdaArity)) return false;
        // A lambda that returns a value needs a function with a result, one
        // that cannot needs one without.
        const ast::Expr* inner = stripParens(a.syntax);
        const auto* l = inner->as<ast::Lambda>();
        const bool voidFunction = fn->result_type != nullptr && fn->result_type->type != nullptr &&
                                  fn->result_type->type->kind == tk_void;
        if (l != nullptr && l->body != nullptr) {
          if (const auto* b = l->body->as<ast::Block>()) {
            // The answers 0 and -1 are treated alike, as neither block yields a value: { return; }
            // and { run(); } both go with a function that returns nothing.
            const int r = blockReturnsValue(b);
            // A block that cannot complete normally fits both kinds.
            const bool endsAbruptly = !b->statements.empty() && b->statements.back()->as<ast::Throw>() != nullptr;
            if (r == 1 && voidFunction) return false;
            if (r != 1 && !voidFunction && !endsAbruptly) return false;
          } else if (voidFunction && !isStatementExpression(static_cast<const ast::Expr*>(l->body))) {
            return false;
          }
        }
      }
      continue;
    }
    if (!_types.isConvertible(a.type, f, phase >= 2)) return false;
  }
  // The loop judged each argument on its own. A generic candidate also needs one set of type
  // arguments that suits all of them together, which is tried out here.
  if (!c.open.empty() && !fitsInferredBounds(c, site, varargs, phase >= 2)) return false;
  c.varargs = varargs;
  c.phase = phase;
  return true;
}

// A generic method fits only when the type arguments the arguments imply
// respect the type parameters' bounds and every argument fits its parameter
// with them: <T extends Tree> T copy(T) does not take a List.
bool Attributor::fitsInferredBounds(const Candidate& c, const CallSite& site, bool varargs, bool loose) {
  // These bindings serve the test alone and are dropped; completeCall infers again, with the
  // target and the lambdas added. Arguments still without a type take no part, and when nothing
  // was bound there is nothing to refuse.
  Substitution bindings;
  for (std::size_t i = 0; i < site.arguments.size(); ++i) {
    const CallArgument& a = site.arguments[i];
    const JType* f = formalFor(c.formals, i, varargs);
    if (a.type != nullptr && f != nullptr) unify(f, a.type, bindings, c.open, 0);
  }
  if (bindings.empty()) return true;
  // The bounds name the declared variables; they stand for the same types.
  Substitution declared = bindings;
  for (const auto& [v, t] : bindings.pairs) {
    if (v->origin != nullptr) declared.set(v->origin, t);
  }
  for (const auto& [v, t] : bindings.pairs) {
    // A type that is unknown, or a variable of another inference still open, cannot be held
    // against a bound and is passed over.
    if (t == nullptr || t->isError() || (t->kind == JKind::Variable && t->variable->isInference)) continue;
    for (const JType* bound : v->bounds) {
      const JType* b = _factory.substitute(bound, declared);
      if (b == nullptr || b->isError() || (b->kind == JKind::Variable && b->variable->isInference)) continue;
      // The bound is compared in its erased form. For T extends Comparable<T> with T as Integer
      // this asks whether Integer is a Comparable, not of what.
      if (!_types.isSubtype(t, _types.fromModel(_types.erasure(b)))) return false;
    }
  }
  for (std::size_t i = 0; i < site.arguments.size(); ++i) {
    const CallArgument& a = site.arguments[i];
    const JType* f = formalFor(c.formals, i, varargs);
    if (a.type == nullptr || f == nullptr) continue;
    // A later argument may have widened a binding, so the earlier ones are tested again with the
    // final types. For <T> m(List<T>, T) called with List<Integer> and Number, T is first Integer
    // and then Number, and List<Integer> is put against List<Number>.
    if (!_types.isConvertible(a.type, _factory.substitute(f, bindings), loose)) return false;
  }
  return true;
}

// True when each formal of a converts strictly to the one of b, so two equal signatures are each
// more specific than the other. Callers that want a strict order must ask in both directions, as
// selectMethod does.
bool Attributor::moreSpecific(const Candidate& a, const Candidate& b, const CallSite& site) {
  const std::size_t n = std::max(site.arguments.size(), std::max(a.formals.size(), b.formals.size()));
  for (std::size_t i = 0; i < n; ++i) {
    // Formals beyond the arguments matter only between two variable arity methods. For a call m()
    // with m(int...) and m(long...), the loop runs once with i = 0 and compares int with long,
    // which makes the first more specific.
    if (i >= site.arguments.size() && (!a.varargs || !b.varargs)) break;
    const JType* fa = formalFor(a.formals, i, a.varargs);
    const JType* fb = formalFor(b.formals, i, b.varargs);
    if (fa == nullptr || fb == nullptr) continue;
    const JType* ea = _types.fromModel(_types.erasure(fa));
    const JType* eb = _types.fromModel(_types.erasure(fb));
    if (i < site.arguments.size() && site.arguments[i].type == nullptr) {
      // Functional interfaces: more specific by subtyping only.
      if (!_types.isSubtype(ea, eb)) return false;
      continue;
    }
    if (!_types.isConvertible(ea, eb, false)) return false;
  }
  return true;
}

// Two or more maximally specific methods with different parameter types
// make a call ambiguous. Reported only where attribution is sure: no
// generics, lambdas or unknown types among the arguments and parameters.
void Attributor::reportIfAmbiguous(const std::vector<Candidate*>& applicable, const Candidate& best,
                                   const CallSite& site, Env& env) {
  if (applicable.size() < 2) return;
  for (const CallArgument& a : site.arguments) {
    if (a.type == nullptr || a.type->isError() || hasTypeVariables(a.type)) return;
  }
  // A rival is a candidate that best does not beat and whose parameters differ. With m(Integer,
  // Object) and m(Object, Integer) called with two Integers, neither beats the other and rivals
  // becomes 1. A method inherited twice with the same parameters is no rival.
  int rivals = 0;
  for (const Candidate* c : applicable) {
    if (c == &best) continue;
    if (moreSpecific(best, *c, site) || sameErasedParameters(best.method, c->method)) continue;
    for (const JType* f : c->formals) {
      if (f == nullptr || hasTypeVariables(f)) return;
    }
    ++rivals;
  }
  for (const JType* f : best.formals) {
    if (f == nullptr || hasTypeVariables(f)) return;
  }
  // This only reports: the call keeps best as its method, and attribution goes on with it.
  if (rivals > 0) report(env, site.offset, MessageId::AmbiguousCall, {FillIn{'n', std::u16string(site.name)}});
}

// Fills in the formals, open variables and result of each candidate, then moves the chosen one to
// the front, where the callers expect it. Null means that none fits, but the formals are filled in
// all the same, and the callers' fallbacks use them. The open variables are appended and not
// reset, so a candidate may pass through here only once; methodReference hands over copies for
// that reason.
a_method* Attributor::selectMethod(std::vector<Candidate>& candidates, CallSite& site, Env& env) {
  // Formal parameter types as seen from the receiver, with fresh inference
  // variables for the method's own type parameters.
  for (Candidate& c : candidates) {
    const MethodGenerics& g = _types.methodGenerics(c.method);
    Substitution s = _types.memberSubstitution(site.receiver, c.declaring);
    for (TypeVariable* v : g.parameters) {
      // Each call gets its own copies of the type parameters. In max(max(a, b), c) the two calls
      // infer T separately, and without the copies they would share one variable.
      TypeVariable* fresh = _factory.freshCopy(v);
      c.open.push_back(fresh);
      s.set(v, _factory.variable(fresh));
    }
    // The variables of the class come after the method's own. Type arguments written with a call
    // are matched by position in open, and so meet the method's parameters first.
    for (const TypeVariable* v : site.classVariables) c.open.push_back(v);
    c.formals.clear();
    c.formals.reserve(g.parameterTypes.size());
    for (const JType* p : g.parameterTypes) c.formals.push_back(_factory.substitute(p, s));
    // The formals need one entry per parameter, since the arity tests go by their number. When the
    // generic signature gives another count, the types of the model's own parameters are used
    // instead.
    if (c.formals.size() != parameterCount(c.method)) {
      c.formals.clear();
      for (a_variable* p : parametersOf(c.method)) {
        c.formals.push_back(_factory.substitute(_types.fromModel(p->type != nullptr ? p->type->type : nullptr), s));
      }
    }
    // Constructors of a generic class created with <> also infer the class's variables.
    c.result = c.method->is_constructor ? site.receiver : _factory.substitute(g.result, s);
    if (c.result == nullptr) c.result = _factory.error();
  }
  std::vector<Candidate*> applicable;
  applicable.reserve(candidates.size());
  // The first phase that finds something decides, and later ones are not tried. For m(5) with
  // m(long) and m(Integer), int widens to long in phase 1, so boxing to Integer is not considered.
  for (int phase = 1; phase <= 3; ++phase) {
    applicable.clear();
    for (Candidate& c : candidates) {
      if (isApplicable(c, site, phase)) applicable.push_back(&c);
    }
    if (applicable.empty()) continue;
    Candidate* best = nullptr;
    for (Candidate* c : applicable) {
      bool maximal = true;
      for (Candidate* other : applicable) {
        if (other == c) continue;
        // Only a one-sided win removes a candidate. Two methods that are each as specific as the
        // other both stay, and the choice between them falls to the abstract test below or else to
        // their order.
        if (moreSpecific(*other, *c, site) && !moreSpecific(*c, *other, site)) {
          maximal = false;
          break;
        }
      }
      if (!maximal) continue;
      // Among equally specific methods a concrete one wins over an abstract one.
      if (best == nullptr || ((best->method->modifiers & MOD_ABSTRACT) != 0 &&
                              (c->method->modifiers & MOD_ABSTRACT) == 0)) {
        best = c;
      }
    }
    // Should each candidate be beaten by another, the first one is taken. collectMethodsUncached
    // lists a type's own methods before inherited ones, so the order means something.
    if (best == nullptr) best = applicable.front();
    // Must come before the swap: applicable and best point to places in candidates, and after the
    // swap those places hold other methods.
    reportIfAmbiguous(applicable, *best, site, env);
    std::swap(*best, candidates.front());
    return candidates.front().method;
  }
  return nullptr;
}

// ---- access ------------------------------------------------------------------------------

namespace {

// The top-level class a type is declared in (itself when top-level).
const a_reference_type* outermostOf(const a_reference_type* type) {
  // Each class or interface met on the way outwards replaces t, so the last one before the package
  // scope remains. For a class C in B in A, t goes from C to B to A. The depth limit ends the walk
  // if the scopes should form a circle.
  const a_reference_type* t = type;
  int depth = 0;
  for (const a_scope* s = t != nullptr ? t->scope : nullptr; s != nullptr && depth < 512; ++depth) {
    if (s->kind == sk_package) break;
    if (s->declaration != nullptr && (s->declaration->kind == dk_class || s->declaration->kind == dk_interface)) {
      t = static_cast<const a_reference_type*>(s->declaration);
      s = t->scope;
    } else if (s->declaration != nullptr && s->declaration->kind == dk_method) {
      s = s->declaration->scope;  // a local class's method: on to its class
    } else {
      s = s->parent;
    }
  }
  return t;
}

// The name java/util/Map$Entry gives java/util. Without a slash, or without a binary name, the
// result is empty, so two types of the unnamed package compare as being in the same one.
std::string_view packageOfType(const a_reference_type* t) {
  const std::string_view binary = t != nullptr && t->binary_name != nullptr ? t->binary_name : "";
  const std::size_t slash = binary.find_last_of('/');
  return slash == std::string_view::npos ? std::string_view() : binary.substr(0, slash);
}

}  // namespace

// Whether code in env may use member m of declaring: private members within
// one top-level class, package members within one package, protected ones
// also from subclasses. A protected constructor may also create an
// anonymous subclass, the class of new C(...) { ... } (JLS 6.6.2.2).
bool Attributor::isAccessible(const a_method* m, const a_reference_type* declaring, const Env& env,
                              const a_reference_type* anonymous) {
  // Code outside a type, an unknown declaring type and placeholder methods all pass, so that
  // something already unresolved does not lead to an access error as well.
  if (env.type == nullptr || declaring == nullptr || m->is_error || (m->modifiers & MOD_PUBLIC) != 0) return true;
  if (declaring->kind == dk_array) return true;
  // Compares top-level classes and not the classes themselves, because Java lets nested classes
  // use the private members of each other and of the class around them.
  if ((m->modifiers & MOD_PRIVATE) != 0) return outermostOf(env.type) == outermostOf(declaring);
  if (packageOfType(env.type) == packageOfType(declaring)) return true;
  if ((m->modifiers & MOD_PROTECTED) == 0) return false;
  if (anonymous != nullptr && m->is_constructor) return true;
  // The subclass test is repeated for each class around the code: an inner class of a subclass may
  // use the protected member although it is no subclass itself. The inner loop skips block and
  // method scopes to reach the next class, and a package scope ends the search.
  int depth = 0;
  for (const a_reference_type* t = env.type; t != nullptr && depth < 64; ++depth) {
    if (_types.isSubclass(t, declaring)) return true;
    const a_scope* s = t->scope;
    while (s != nullptr && (s->declaration == nullptr || (s->declaration->kind != dk_class &&
                                                          s->declaration->kind != dk_interface &&
                                                          s->declaration->kind != dk_package))) {
      s = s->declaration != nullptr && s->declaration->kind == dk_method ? s->declaration->scope : s->parent;
    }
    t = s != nullptr && s->declaration != nullptr && s->declaration->kind != dk_package
            ? static_cast<const a_reference_type*>(s->declaration)
            : nullptr;
  }
  return false;
}

// Leaves out the candidates the code cannot use, unless none would be left
// (the call is then resolved, or reported, among all of them).
void Attributor::dropInaccessible(std::vector<Candidate>& candidates, const Env& env,
                                  const a_reference_type* anonymous) {
  // Mostly all of them are accessible: the list is only rebuilt when not.
  std::size_t count = 0;
  for (const Candidate& c : candidates) count += isAccessible(c.method, c.declaring, env, anonymous) ? 1 : 0;
  if (count == 0 || count == candidates.size()) return;
  std::vector<Candidate> kept;
  kept.reserve(count);
  // Keeps the order of the candidates, which selectMethod uses to decide between equal ones.
  for (Candidate& c : candidates) {
    if (isAccessible(c.method, c.declaring, env, anonymous)) kept.push_back(std::move(c));
  }
  candidates = std::move(kept);
}

// ---- inference ---------------------------------------------------------------------------

bool Attributor::isOpen(const TypeVariable* v, const std::vector<const TypeVariable*>& open) {
  // Compares by identity, so the fresh copies that two calls made of one declared variable are
  // different variables here.
  return std::find(open.begin(), open.end(), v) != open.end();
}

// Adds one finding about v to what is known. The null type and void tell nothing, so an argument
// null leaves T unbound. After Integer, a Number widens the binding to Number; after Number, an
// Integer changes nothing; after Integer, a Double leads to a common supertype.
void Attributor::bind(const TypeVariable* v, const JType* actual, Substitution& bindings) {
  if (actual == nullptr || actual->kind == JKind::Void || actual->kind == JKind::Null) return;
  if (actual->isError()) {
    // Known only to be unknown (a type found nowhere): any real type found wins.
    if (bindings.find(v) == nullptr) bindings.set(v, actual);
    return;
  }
  // A type argument cannot be primitive, so an argument 5 binds T to Integer.
  if (actual->isPrimitive()) actual = _types.box(actual);
  // An unbounded wildcard tells nothing. One with a bound counts as that bound, whether written
  // with extends or with super.
  if (actual->kind == JKind::Wildcard) {
    if (actual->bound == nullptr || actual->wildcard == WildcardKind::Super) {
      if (actual->bound == nullptr) return;
    }
    actual = actual->bound;
  }
  // A variable bound to itself would say nothing and would look like a finding to later steps.
  if (actual->kind == JKind::Variable && actual->variable == v) return;
  const JType* existing = bindings.find(v);
  if (existing == nullptr || existing->isError() ||
      (existing->kind == JKind::Variable && existing->variable->isInference && actual->kind != JKind::Variable)) {
    // A binding to another call's open variable gives way to a real type.
    bindings.set(v, actual);
  } else if (existing != actual && _types.isSubtype(existing, actual) && !_types.isSubtype(actual, existing)) {
    bindings.set(v, actual);  // the least upper bound, as far as one of them is it
  } else if (existing->kind == JKind::Class && actual->kind == JKind::Class && !_types.isSubtype(actual, existing)) {
    bindings.set(v, _types.leastUpperBound(existing, actual));  // unrelated classes: a common supertype
  }
}

// Walks two types side by side and records what the open variables have to stand for. It does not
// report a mismatch: types that do not match just add no binding, and whether the argument fits is
// tested elsewhere. A formal List<T> against ArrayList<String> is compared as List<T> with
// List<String> and binds T to String.
void Attributor::unify(const JType* formal, const JType* actual, Substitution& bindings,
                       const std::vector<const TypeVariable*>& open, int depth) {
  if (formal == nullptr || actual == nullptr || depth > kMaxUnifyDepth) return;
  if (formal->kind == JKind::Variable && isOpen(formal->variable, open)) {
    bind(formal->variable, actual, bindings);
    return;
  }
  // Open variables may also stand on the actual side. Targets and bounds are unified with types
  // that still hold variables, and the finding then goes the other way.
  if (actual->kind == JKind::Variable && isOpen(actual->variable, open)) {
    if (formal->kind != JKind::Wildcard) bind(actual->variable, formal, bindings);
    return;
  }
  if (formal->kind == JKind::Wildcard) {
    if (formal->bound != nullptr) {
      // Both wildcards are peeled off, so ? extends T against ? extends String binds T to String.
      // An unbounded actual wildcard passes null on, which the inner call ignores.
      unify(formal->bound, actual->kind == JKind::Wildcard ? actual->bound : actual, bindings, open, depth + 1);
    }
    return;
  }
  if (actual->kind == JKind::Wildcard) {
    if (actual->bound != nullptr) unify(formal, actual->bound, bindings, open, depth + 1);
    return;
  }
  if (formal->kind == JKind::Array) {
    if (actual->kind == JKind::Array) unify(formal->element, actual->element, bindings, open, depth + 1);
    return;
  }
  if (formal->kind != JKind::Class || formal->arguments.empty()) return;
  // Reads both argument lists by the index of the first, so the two callers compare the sizes
  // beforehand.
  auto pairwise = [&](const JType* f, const JType* a) {
    for (std::size_t i = 0; i < f->arguments.size(); ++i) {
      unify(f->arguments[i], a->arguments[i], bindings, open, depth + 1);
    }
  };
  if (actual->kind == JKind::Class || actual->kind == JKind::Variable || actual->kind == JKind::Array) {
    const JType* sup = _types.asSuper(actual, formal->declaration);
    if (sup != nullptr && sup->arguments.size() == formal->arguments.size()) {
      pairwise(formal, sup);
      return;
    }
    if (actual->kind == JKind::Class && !actual->arguments.empty()) {
      // A target type that is a supertype of the formal.
      const JType* up = _types.asSuper(formal, actual->declaration);
      if (up != nullptr && up->arguments.size() == actual->arguments.size()) pairwise(up, actual);
    }
  }
}

// Gathers the variables of inferences, each once and in the order met. Declared ones, such as the
// T of the class around the code, are left out: they are fixed types there and not something to be
// inferred.
void Attributor::collectInferenceVariables(const JType* t, std::vector<const TypeVariable*>& out, int depth) {
  if (t == nullptr || depth > kMaxUnifyDepth) return;
  switch (t->kind) {
    case JKind::Variable:
      if (t->variable->isInference && !isOpen(t->variable, out)) out.push_back(t->variable);
      break;
    case JKind::Class:
      for (const JType* a : t->arguments) collectInferenceVariables(a, out, depth + 1);
      break;
    case JKind::Array: collectInferenceVariables(t->element, out, depth + 1); break;
    case JKind::Wildcard: collectInferenceVariables(t->bound, out, depth + 1); break;
    default: break;
  }
}

// Fills the variables still open in type from the target: List<E> with a target List<String>
// becomes List<String>. A type without open variables comes back unchanged, and so does one whose
// target is missing or unknown. The target is boxed because a variable cannot stand for int.
const JType* Attributor::refine(const JType* type, const JType* target) {
  if (type == nullptr || target == nullptr || target->isError()) return type;
  std::vector<const TypeVariable*> open;
  collectInferenceVariables(type, open, 0);
  if (open.empty()) return type;
  Substitution s;
  unify(type, target->isPrimitive() ? _types.box(target) : target, s, open, 0);
  return _factory.substitute(type, s);
}

// Gives the method of a functional interface, with its parameter and result types as seen from
// target. Either output pointer may be null. When target is no functional interface the answer is
// null and the outputs are left as they were, so callers must not read them then.
a_method* Attributor::functionType(const JType* target, std::vector<const JType*>* parameters, const JType** result) {
  if (target == nullptr) return nullptr;
  if (target->kind == JKind::Variable || target->kind == JKind::Wildcard) target = _types.upperBound(target);
  if (target->kind != JKind::Class) return nullptr;
  a_method* fn = _types.functionalMethod(target->declaration);
  if (fn == nullptr || fn->scope == nullptr || fn->scope->declaration == nullptr) return nullptr;
  auto* declaring = static_cast<a_reference_type*>(fn->scope->declaration);
  // The method may be declared in a superinterface. For UnaryOperator<String> it is apply of
  // Function<T, R>, so the target is first seen as Function<String, String>, and T and R are taken
  // from there.
  const JType* sup = _types.asSuper(target, declaring);
  const ClassGenerics& g = _types.classGenerics(declaring);
  Substitution s;
  if (sup != nullptr && sup->arguments.size() == g.parameters.size()) {
    // The function type of a wildcard-parameterized interface.
    for (std::size_t i = 0; i < g.parameters.size(); ++i) {
      const JType* a = sup->arguments[i];
      // Function<? super String, ? extends Number> is treated as taking a String and giving a
      // Number. A plain ? becomes the first declared bound of its parameter, or Object if it has
      // none.
      if (a->kind == JKind::Wildcard) {
        a = a->bound != nullptr ? a->bound
                                : (g.parameters[i]->bounds.empty() ? _types.object() : g.parameters[i]->bounds.front());
      }
      s.set(g.parameters[i], a);
    }
  } else if (!g.parameters.empty()) {
    // A raw interface has no type arguments, so its variables are replaced by their erasures and
    // do not leak into the types of the lambda.
    for (TypeVariable* v : g.parameters) s.set(v, _types.fromModel(_types.erasure(_factory.variable(v))));
  }
  const MethodGenerics& mg = _types.methodGenerics(fn);
  if (parameters != nullptr) {
    parameters->clear();
    for (const JType* p : mg.parameterTypes) parameters->push_back(_factory.substitute(p, s));
  }
  if (result != nullptr) *result = _factory.substitute(mg.result, s);
  return fn;
}

namespace {

// Whether t mentions one of the variables.
bool mentions(const JType* t, const std::vector<const TypeVariable*>& vars, int depth = 0) {
  // Asks only for the variables listed, unlike hasTypeVariables, which takes all kinds. It shows
  // whether a type still depends on something not yet inferred.
  if (t == nullptr || depth > kMaxUnifyDepth) return false;
  switch (t->kind) {
    case JKind::Variable: return std::find(vars.begin(), vars.end(), t->variable) != vars.end();
    case JKind::Class:
      for (const JType* a : t->arguments) {
        if (mentions(a, vars, depth + 1)) return true;
      }
      return false;
    case JKind::Array: return mentions(t->element, vars, depth + 1);
    case JKind::Wildcard: return mentions(t->bound, vars, depth + 1);
    default: return false;
  }
}

// A lambda whose parameters are all declared with a type (so one without any).
bool isExplicitLambda(const ast::Expr* e, std::u16string_view text) {
  const auto* l = e != nullptr ? e->as<ast::Lambda>() : nullptr;
  if (l == nullptr) return false;
  for (const ast::Parameter* p : l->parameters) {
    if (p->type == nullptr || ast::isVar(p->type, text)) return false;
  }
  return true;
}

}  // namespace

// Infers the type arguments of the chosen method and gives the call's result type. The order goes
// from sure to unsure: written type arguments, typed arguments, the target, and lambdas last,
// because their parameters take their types from what is known by then. It also updates the types
// and records in site, so linkArguments must come afterwards. The candidate must have gone through
// selectMethod.
const JType* Attributor::completeCall(Candidate& c, CallSite& site, Env& env, const JType* target) {
  Substitution bindings;
  std::vector<const TypeVariable*>& open = c.open;
  auto formal = [&](std::size_t i) { return formalFor(c.formals, i, c.varargs); };
  // Type arguments written with the call are taken as they are.
  if (!site.typeArguments.empty() && site.typeArguments.size() <= open.size()) {
    // Matches by position, which works because the method's own parameters stand first in open. A
    // longer list than there are open variables is ignored as a whole.
    for (std::size_t i = 0; i < site.typeArguments.size(); ++i) bindings.set(open[i], site.typeArguments[i]);
  }
  // From the arguments attributed on their own.
  for (std::size_t i = 0; i < site.arguments.size(); ++i) {
    const CallArgument& a = site.arguments[i];
    if (a.type != nullptr && !open.empty()) unify(formal(i), a.type, bindings, open, 0);
  }
  // Arguments that are generic calls with open type arguments take them from
  // their formal parameter; those still open may come from the target.
  std::vector<const TypeVariable*> argumentVariables;
  for (std::size_t i = 0; i < site.arguments.size(); ++i) {
    CallArgument& a = site.arguments[i];
    if (a.type == nullptr || formal(i) == nullptr) continue;
    std::vector<const TypeVariable*> inner;
    collectInferenceVariables(a.type, inner, 0);
    if (inner.empty()) continue;
    Substitution innerBindings;
    const JType* f = _factory.substitute(formal(i), bindings);
    // The roles are swapped: the argument's type takes the place of the formal, and its own
    // variables are the open ones. For m(List<String>) called with List.of(), the type List<E> is
    // put against List<String>, E becomes String and the argument a List<String>.
    unify(a.type, f->isPrimitive() ? _types.box(f) : f, innerBindings, inner, 0);
    for (const TypeVariable* v : inner) {
      // What the formal could not settle is remembered, so that the target may settle it below.
      if (innerBindings.find(v) == nullptr && !isOpen(v, open) && !isOpen(v, argumentVariables)) {
        argumentVariables.push_back(v);
      }
    }
    if (innerBindings.empty()) continue;
    a.type = _factory.substitute(a.type, innerBindings);
    // The record was finished with the type that was still open. Finishing it again keeps the
    // record in step with a.type.
    if (a.expr != nullptr) finish(a.expr, a.type);
    // Earlier bindings may name the inner call's variables and have to follow. The argument is
    // then unified once more, now that its type says more.
    for (auto& [v, t] : bindings.pairs) t = _factory.substitute(t, innerBindings);
    if (!open.empty()) unify(formal(i), a.type, bindings, open, 0);
  }
  // From the target type.
  if (target != nullptr && !open.empty() && c.result != nullptr) {
    const JType* boxedTarget = target->isPrimitive() ? _types.box(target) : target;
    // Collected apart from bindings so that the target only fills gaps. A real type found from the
    // arguments stays; one that is missing, or is just a variable of another inference, gives way.
    Substitution fromTarget;
    unify(c.result, boxedTarget, fromTarget, open, 0);
    Substitution s;  // for the open variables of the arguments' calls
    for (const auto& [v, t] : fromTarget.pairs) {
      // The target's own open variables (of an enclosing call) tell nothing.
      const bool foreign = t->kind == JKind::Variable && t->variable->isInference && !isOpen(t->variable, open);
      const JType* existing = bindings.find(v);
      const bool weak = existing == nullptr || (existing->kind == JKind::Variable && existing->variable->isInference);
      if (weak && !foreign) {
        // An argument's call bound to the same variable: the same type.
        if (existing != nullptr && isOpen(existing->variable, argumentVariables)) s.set(existing->variable, t);
        bindings.set(v, t);
      }
    }
    // fold(List.of(), ...) as a List<BigDecimal>: the open variables of an
    // argument's call that the result is made of come from the target too.
    if (!argumentVariables.empty()) {
      // Needed when an argument already bound the variable to a type with open parts. If U is
      // bound to List<E>, that is a class type and does not give way above; the result List<E> is
      // now put against List<BigDecimal>, and E becomes BigDecimal.
      Substitution inner;
      unify(_factory.substitute(c.result, bindings), boxedTarget, inner, argumentVariables, 0);
      for (const auto& [v, t] : inner.pairs) {
        if (t->kind == JKind::Variable && t->variable->isInference && !isOpen(t->variable, argumentVariables)) continue;
        if (s.find(v) == nullptr) s.set(v, t);
      }
      if (!s.empty()) {
        // What was learned has to reach the bindings as well as the arguments, or the result and
        // the argument records would disagree about the same variable.
        for (auto& [v, t] : bindings.pairs) t = _factory.substitute(t, s);
        for (CallArgument& a : site.arguments) {
          const JType* changed = a.type != nullptr ? _factory.substitute(a.type, s) : nullptr;
          if (changed == a.type) continue;
          a.type = changed;
          if (a.expr != nullptr) finish(a.expr, a.type);
        }
      }
    }
  }
  // Lambdas and method references, with what is known so far.
  std::vector<const JType*> parameters;
  // Attributes one waiting argument with its formal, as far as known, as the target, and then
  // learns from the outcome. A lambda body is attributed here, so variables bound afterwards no
  // longer reach its parameters; this is why the order of these calls matters.
  auto attributeFunctional = [&](std::size_t i) {
    CallArgument& a = site.arguments[i];
    const JType* f = formal(i) != nullptr ? _factory.substitute(formal(i), bindings) : nullptr;
    Typed t = a.pending != nullptr ? finishPolyArgument(*a.pending, env, f) : expr(a.syntax, env, f);
    a.expr = t.expr;
    a.type = t.type;
    if (f == nullptr || open.empty()) return;
    if (a.isPolyCall) {
      unify(formal(i), t.type, bindings, open, 0);
      return;
    }
    // Asks the formal as declared and not f, because the open variables must still be visible. For
    // Function<T, R> the function's result is R, and a body of type String binds R to String.
    const JType* fnResult = nullptr;
    if (functionType(formal(i), nullptr, &fnResult) == nullptr || fnResult == nullptr) return;
    // The maps of results and receivers are keyed by the record of the lambda or reference itself,
    // so surrounding parentheses are stepped through first.
    an_expr* core = t.expr;
    while (core != nullptr && core->kind == ek_operation && core->operator_kind == ok_parenthesis) core = core->operands;
    const JType* const* bodyResult = _lambdaResults.find(core);
    if (bodyResult != nullptr && *bodyResult != nullptr) unify(fnResult, *bodyResult, bindings, open, 0);
    // Type::method with the receiver as first parameter tells that
    // parameter's type (Comparator.comparing(P::name) is over P).
    if (const JType* const* receiver = _referenceReceivers.find(core)) {
      if (functionType(formal(i), &parameters, nullptr) != nullptr && !parameters.empty()) {
        unify(parameters.front(), *receiver, bindings, open, 0);
      }
    }
    // The parameter types of an exact method reference or an explicitly
    // typed lambda tell those of the function (JLS 18.2.1) where nothing
    // else did: apply(delegate::onClose, ...), comparingInt((P a) -> a.d).
    const std::span<const JType* const>* exact = _referenceParameters.find(core);
    const bool explicitLambda = exact == nullptr && core != nullptr && core->kind == ek_lambda && a.lambdaArity > 0 &&
                                isExplicitLambda(stripParens(a.syntax), env.file->text());
    // A lambda whose parameters have no written types got them from the formal, so reading them
    // back would teach nothing new.
    if ((exact == nullptr || exact->empty()) && !explicitLambda) return;
    if (functionType(formal(i), &parameters, nullptr) == nullptr) return;
    std::vector<const JType*> declared;
    if (exact != nullptr) {
      declared.assign(exact->begin(), exact->end());
    } else if (const a_scope* scope = lambda_scope_of(core); scope != nullptr) {
      // Its parameters are the first variables of its scope.
      const std::size_t n = std::min(parameters.size(), static_cast<std::size_t>(a.lambdaArity));
      for (a_declaration* d = scope->declarations; d != nullptr && declared.size() < n; d = d->next) {
        if (d->kind == dk_variable) declared.push_back(localVariableType(static_cast<a_variable*>(d)));
      }
    }
    if (declared.empty() || declared.size() > parameters.size()) return;
    // The declared parameters are lined up with the end of the function's. For String::compareTo
    // as a Comparator<T>, compare takes two parameters and compareTo one, so offset is 1: the
    // String meets the second T, and the first is the receiver.
    const std::size_t offset = parameters.size() - declared.size();
    Substitution s;
    for (std::size_t j = 0; j < declared.size(); ++j) unify(parameters[offset + j], declared[j], s, open, 0);
    // Gathered in s first so that only variables without a real type take the finding. Unifying
    // straight into bindings could widen a type that other arguments had settled.
    for (const auto& [v, type] : s.pairs) {
      const JType* existing = bindings.find(v);
      if (existing == nullptr || (existing->kind == JKind::Variable && existing->variable->isInference)) {
        bindings.set(v, type);
      }
    }
  };
  std::size_t functional = 0;
  // The trial calls of methodReference pass arguments with a type and no syntax; they do not count
  // here and are not attributed.
  for (const CallArgument& a : site.arguments) functional += a.type == nullptr && a.syntax != nullptr ? 1 : 0;
  // With a single waiting argument, or without anything to infer, the order makes no difference.
  if (functional < 2 || open.empty()) {
    for (std::size_t i = 0; i < site.arguments.size(); ++i) {
      if (site.arguments[i].type == nullptr && site.arguments[i].syntax != nullptr) attributeFunctional(i);
    }
  } else {
    // First those whose parameter types are known (JLS 18.5.2.2), else the
    // next in their order: apply(delegate::onClose, () -> h.run()).
    auto ready = [&](std::size_t i) {
      const CallArgument& a = site.arguments[i];
      if (a.isPolyCall || formal(i) == nullptr) return true;
      const JType* f = _factory.substitute(formal(i), bindings);
      if (f->kind == JKind::Variable) return !isOpen(f->variable, open);
      if (a.exactReference || isExplicitLambda(stripParens(a.syntax), env.file->text())) return true;
      if (functionType(f, &parameters, nullptr) == nullptr) return true;
      for (const JType* p : parameters) {
        if (mentions(p, open)) return false;
      }
      return true;
    };
    std::vector<std::size_t> waiting;
    waiting.reserve(functional);
    for (std::size_t i = 0; i < site.arguments.size(); ++i) {
      if (site.arguments[i].type == nullptr && site.arguments[i].syntax != nullptr) waiting.push_back(i);
    }
    // For <T, R> m(Function<T, R>, Supplier<T>) called with x -> x.length() and () -> "a", the
    // first lambda is not ready, since its parameter is the open T. The second goes first and
    // binds T to String, and x is then a String when the first body is attributed.
    while (!waiting.empty()) {
      std::size_t next = 0;
      while (next < waiting.size() && !ready(waiting[next])) ++next;
      // If none is ready, the first in order is taken with what is known. One argument leaves the
      // list on each turn, so the loop ends.
      if (next == waiting.size()) next = 0;
      const std::size_t i = waiting[next];
      waiting.erase(waiting.begin() + static_cast<std::ptrdiff_t>(next));
      attributeFunctional(i);
    }
  }
  if (!open.empty() && !bindings.empty()) incorporateBounds(bindings, open, target);
  // Variables without a binding remain in the result as they are. An enclosing call finds them
  // there with collectInferenceVariables and may still settle them.
  return _factory.substitute(c.result, bindings);
}

// Variables bound to a class type with the open variables of another
// inference among its arguments (a constructor reference C::new, a diamond
// in a lambda body) take those from their declared bounds: with M extends
// Map<K, D>, TreeMap<K', V'> is TreeMap<K, D>. Then the bindings that name
// other bound variables are given their types.
void Attributor::incorporateBounds(Substitution& bindings, const std::vector<const TypeVariable*>& open,
                                   const JType* target) {
  Substitution declared;
  bool declaredMade = false;
  for (std::size_t k = 0; k < bindings.pairs.size(); ++k) {
    const TypeVariable* v = bindings.pairs[k].first;
    const JType* t = bindings.pairs[k].second;
    if (t == nullptr || t->kind != JKind::Class || t->arguments.empty() || v->bounds.empty()) continue;
    std::vector<const TypeVariable*> others;
    collectInferenceVariables(t, others, 0);
    // Leaves out this call's own variables, which the other steps handle, and those named by the
    // target, which belong to an enclosing inference that has yet to settle them.
    std::erase_if(others, [&](const TypeVariable* w) { return isOpen(w, open) || mentions(target, {w}); });
    if (others.empty()) continue;
    // Built once, and only when a binding needs it. It maps both the fresh variable and the
    // declared one it was copied from, because the bounds are written with the latter.
    if (!declaredMade) {
      // The bounds name the declared variables: those of the call's own stand for theirs.
      for (const TypeVariable* w : open) {
        const JType* u = bindings.find(w);
        if (u == nullptr) u = _factory.variable(const_cast<TypeVariable*>(w));
        declared.set(w, u);
        if (w->origin != nullptr) declared.set(w->origin, u);
      }
      declaredMade = true;
    }
    Substitution s;
    // With K bound to String, the bound Map<K, D> becomes Map<String, D>. TreeMap<K', V'> seen as
    // a Map is put against it, so K' becomes String and V' becomes D.
    for (const JType* bound : v->bounds) unify(_factory.substitute(bound, declared), t, s, others, 0);
    // A finding that still names one of the variables sought would bring back what the
    // substitution is to remove.
    std::erase_if(s.pairs, [&](const auto& pair) { return mentions(pair.second, others); });
    if (s.empty()) continue;
    for (auto& [w, u] : bindings.pairs) u = _factory.substitute(u, s);
    for (auto& [w, u] : declared.pairs) u = _factory.substitute(u, s);
  }
  if (bindings.pairs.size() < 2) return;
  // A binding may name another variable whose own binding names a third, so one round may not be
  // enough. Three rounds is the limit, and a round without change ends it sooner.
  for (int pass = 0; pass < 3; ++pass) {
    bool changed = false;
    for (auto& [v, t] : bindings.pairs) {
      const JType* resolved = _factory.substitute(t, bindings);
      // A binding that would come to name its own variable is left alone: T as List<T> would grow
      // with each round.
      if (resolved == t || mentions(resolved, {v})) continue;
      t = resolved;
      changed = true;
    }
    if (!changed) break;
  }
}

// With candidates the call refers to an overload set that starts at the first of them, so the name
// still leads somewhere. Without them it refers to a placeholder method, one per name and shared
// by later calls of that name. Both are marked as errors.
a_declaration* Attributor::unresolvedCall(std::u16string_view name, const std::vector<Candidate>& candidates) {
  if (!candidates.empty()) {
    auto* set = _builder.arena().make<an_overload_set>();
    set->kind = dk_overload_set;
    set->is_error = true;
    set->name = candidates.front().method->name;
    set->name_length = candidates.front().method->name_length;
    set->first_method = candidates.front().method;
    return set;
  }
  // The name is entered with a null value first, so a single lookup tells whether it is new; the
  // value is filled in right below.
  auto [it, inserted] = _errorMethods.emplace(std::u16string(name), nullptr);
  if (inserted) {
    auto* m = _builder.arena().make<a_method>();
    m->kind = dk_method;
    m->is_error = true;
    m->name = _builder.name(name);
    m->name_length = static_cast<unsigned int>(name.size());
    it->second = m;
  }
  return it->second;
}

// ---- method invocations -------------------------------------------------------------------


// Whether the arguments are known well enough to be sure that c does not
// fit: no generics, lambdas or unknown types on either side.
bool Attributor::clearlyInapplicable(const Candidate& c, const CallSite& site) {
  // A wrong number of arguments is certain whatever their types are, so it is settled before the
  // types are looked at.
  const std::size_t n = site.arguments.size();
  if (c.method->is_varargs ? n + 1 < c.formals.size() : n != c.formals.size()) return true;
  // This is a loop of its own because doubt about one argument must outweigh a mismatch in
  // another. In a single loop, a mismatch at the first argument would return true before an
  // unknown type at the second was seen.
  for (std::size_t i = 0; i < site.arguments.size(); ++i) {
    const CallArgument& a = site.arguments[i];
    const JType* f = formalFor(c.formals, i, c.method->is_varargs && c.formals.size() != site.arguments.size());
    if (a.type == nullptr || f == nullptr || a.type->isError() || f->isError()) return false;
    if (hasTypeVariables(a.type) || hasTypeVariables(f)) return false;
  }
  for (std::size_t i = 0; i < site.arguments.size(); ++i) {
    const JType* f = formalFor(c.formals, i, c.method->is_varargs && c.formals.size() != site.arguments.size());
    if (!_types.isConvertible(site.arguments[i].type, f, true)) return true;
  }
  return false;
}

// The target is known here, so both steps follow each other at once. For an argument of another
// call they run apart, with the choice of the outer method between them.
Attributor::Typed Attributor::methodCall(const ast::MethodCall& call, Env& env, const JType* target) {
  PendingCall p;
  prepareMethodCall(call, env, p);
  return finishMethodCall(p, env, target);
}

// Finds the candidates, attributes what needs no target and chooses the method, without looking at
// the call's own target. The record in p has neither method nor arguments until finishMethodCall
// is run on it.
void Attributor::prepareMethodCall(const ast::MethodCall& call, Env& env, PendingCall& p) {
  const std::u16string_view name = text(call.name, env);
  // The record sits at the method's name and not at the start of the receiver, so the calls of a
  // chain such as a.b().c() have places of their own.
  an_expr* e = newExprAt(ek_call, call.name.empty() ? call.offset : call.name.offset, env);
  p.call = &call;
  p.e = e;
  CallSite& site = p.site;
  site.name = name;
  site.offset = call.name.offset;
  std::vector<Candidate>& candidates = p.candidates;
  bool& receiverKnown = p.receiverKnown;
  if (call.target == nullptr) {
    // The innermost enclosing class with a method of that name.
    for (a_scope* s = env.scope; s != nullptr && candidates.empty(); s = s->parent) {
      if (s->kind != sk_reference_type || s->declaration == nullptr || s->declaration->kind == dk_array) continue;
      auto* owner = static_cast<a_reference_type*>(s->declaration);
      // The search stops at the first class that has a method of that name, whether or not it
      // fits. An m(int) in an inner class therefore shuts out an m(String) of the class around it,
      // as Java requires.
      collectMethods(owner, name, candidates, 0);
      if (!candidates.empty()) site.receiver = _types.thisType(owner);
    }
    if (candidates.empty()) {
      const a_compilation_unit* unit = TypeResolver::unitOf(env.scope);
      // The first pass takes static imports of a single name, the second those on demand. The
      // second runs only if the first found nothing, so import static A.m goes before import
      // static B.*. Imports of the same pass add up.
      for (int pass = 0; pass < 2 && candidates.empty() && unit != nullptr; ++pass) {
        for (an_import_declaration* i = unit->imports; i != nullptr; i = i->next) {
          if (!i->is_static || i->on_demand != (pass == 1) || i->imported == nullptr) continue;
          if (i->imported->kind != dk_class && i->imported->kind != dk_interface) continue;
          if (pass == 0) {
            const std::u16string_view written(i->written_name, i->written_name_length);
            const auto dot = written.find_last_of(u'.');
            if (dot == std::u16string_view::npos || written.substr(dot + 1) != name) continue;
          }
          auto* type = static_cast<a_reference_type*>(i->imported);
          std::vector<Candidate> found;
          collectMethods(type, name, found, 0);
          for (Candidate& c : found) {
            // A static import brings in static members only, while collectMethods also gives the
            // instance methods of the type.
            if ((c.method->modifiers & MOD_STATIC) != 0) candidates.push_back(c);
          }
          if (!candidates.empty() && site.receiver == nullptr) site.receiver = _factory.classType(type);
        }
      }
    }
  } else if (const auto* sup = call.target->as<ast::Super>()) {
    if (env.isStatic && sup->qualifier == nullptr) {
      report(env, sup->offset, MessageId::ThisInStaticContext, {FillIn{'t', u"super"}});
    }
    a_reference_type* cls = env.type;
    const JType* receiver = nullptr;
    if (sup->qualifier != nullptr) {
      a_reference_type* named = enclosingClassNamed(sup->qualifier, env);
      if (named != nullptr && named->kind == dk_interface) {
        receiver = _factory.classType(named);  // Interface.super.m()
      } else {
        cls = named;
      }
    }
    // Takes the superclass with its type arguments and not just its class, so that inherited
    // methods show their types as the subclass sees them.
    if (receiver == nullptr && cls != nullptr) receiver = _types.classGenerics(cls).superclass;
    an_expr* object = newExpr(ek_super, *sup, env);
    finish(object, receiver);
    e->object = object;
    site.receiver = receiver;
    if (receiver != nullptr && receiver->isError()) {
      receiverKnown = false;  // a superclass found nowhere
    } else if (receiver != nullptr) {
      collectMethods(_types.erasedClass(receiver), name, candidates, 0);
    }
  } else {
    Qualifier q = qualifier(call.target, env);
    if (q.kind == Qualifier::Kind::Type) {
      site.receiver = q.type;
    } else if (q.kind == Qualifier::Kind::Expression) {
      site.receiver = q.value.type;
      e->object = q.value.expr;
    } else {
      reportUnknownQualified(q, *call.target, env);
      receiverKnown = false;
    }
    const JType* r = site.receiver;
    // Once receiverKnown is false, finishMethodCall does not report the method as missing. The
    // unknown receiver is the actual trouble, and a second message would only repeat it.
    if (r == nullptr || r->isError()) {
      receiverKnown = false;
    } else if (r->kind == JKind::Variable && r->variable->bounds.size() > 1) {
      // For T extends A & B the methods of both bounds are gathered in one list. collectMethods
      // drops those of B that have the same parameters as one already taken from A.
      for (const JType* b : r->variable->bounds) collectMethods(_types.erasedClass(b), name, candidates, 0);
    } else if (r->kind == JKind::Array) {
      collectMethods(_types.erasure(r)->declaration, name, candidates, 0);
    } else if (!r->isPrimitive()) {
      collectMethods(_types.erasedClass(r), name, candidates, 0);
    } else {
      const std::string t = typeText(r);
      report(env, call.name.offset, MessageId::PrimitiveHasNoMembers, {FillIn{'s', std::u16string(t.begin(), t.end())}});
      receiverKnown = false;
    }
  }
  for (const ast::TypeNode* t : call.typeArguments) site.typeArguments.push_back(typeOf(t, env));
  dropInaccessible(candidates, env);
  // Done even without candidates, so that the names in the arguments are resolved. The
  // inaccessible methods are gone by now and cannot win the selection.
  attributeArguments(call.arguments, site, env);
  a_method* chosen = candidates.empty() ? nullptr : selectMethod(candidates, site, env);
  if (chosen == nullptr && !candidates.empty()) {
    // No candidate fits as far as attribution can tell: one of the right
    // arity is taken; otherwise the call stays unresolved.
    std::vector<std::size_t> sameArity;
    for (std::size_t k = 0; k < candidates.size(); ++k) {
      const std::size_t n = candidates[k].formals.size();
      if (n == site.arguments.size() || (candidates[k].method->is_varargs && site.arguments.size() + 1 >= n)) {
        sameArity.push_back(k);
      }
    }
    // Keeping the one method of the right arity gives the call a type and its lambdas a target.
    // With two such methods the choice would be a guess, and with a clear mismatch the error below
    // is the better answer.
    if (sameArity.size() == 1 && !clearlyInapplicable(candidates[sameArity.front()], site)) {
      // Puts the method where selectMethod would have put it, since finishMethodCall completes the
      // front candidate. No phase set varargs for it, so that is worked out from the counts: three
      // arguments against two formals make it true.
      std::swap(candidates[sameArity.front()], candidates.front());
      chosen = candidates.front().method;
      candidates.front().varargs = candidates.front().formals.size() != site.arguments.size();
    }
  }
  p.chosen = chosen;
}

Attributor::Typed Attributor::finishMethodCall(PendingCall& p, Env& env, const JType* target) {
  const ast::MethodCall& call = *p.call;
  const std::u16string_view name = p.site.name;
  an_expr* e = p.e;
  CallSite& site = p.site;
  std::vector<Candidate>& candidates = p.candidates;
  a_method* chosen = p.chosen;
  const bool receiverKnown = p.receiverKnown;
  const JType* type = _factory.error();
  if (chosen != nullptr) {
    type = completeCall(candidates.front(), site, env, target);
    e->method = chosen;
    // A method called by its bare name is called on this, which static code does not have.
    if (call.target == nullptr && env.isStatic && (chosen->modifiers & MOD_STATIC) == 0 && site.receiver != nullptr &&
        site.receiver->kind == JKind::Class && site.receiver->declaration == env.type) {
      report(env, call.name.offset, MessageId::NonStaticReference, {FillIn{'n', std::u16string(name)}});
    }
    if (name == u"getClass" && site.arguments.empty() && site.receiver != nullptr) {
      // Object.getClass() is typed Class<? extends |T|>.
      const JType* bound = _types.fromModel(_types.erasure(site.receiver));
      type = _factory.classType(_types.known("java/lang/Class"),
                                _factory.copy({_factory.wildcard(WildcardKind::Extends, bound)}));
    }
  } else {
    // The lambdas and prepared calls among the arguments need records before linkArguments chains
    // them, and no formal is left to serve as their target.
    attributeWithoutTarget(site, env);
    e->method = unresolvedCall(name, candidates);
    // Methods inherited from a type found nowhere are unknown: no error of their own.
    const bool mayBeInherited =
        call.target == nullptr && candidates.empty() ? enclosingMayLackMembers(env) : mayLackMembers(site.receiver);
    // Two different errors: with candidates the name exists and the message shows the argument
    // types; without them the name itself is missing and the message names the class searched.
    if (!mayBeInherited && !candidates.empty()) {
      report(env, call.name.offset, MessageId::NoApplicableMethod, {FillIn{'n', std::u16string(name)},
                                                                     FillIn{'s', argumentText(site)}});
    } else if (!mayBeInherited && receiverKnown) {
      const a_reference_type* in = site.receiver != nullptr ? _types.erasedClass(site.receiver) : env.type;
      report(env, call.name.offset, MessageId::MethodNotFound,
             {FillIn{'n', std::u16string(name)}, FillIn{'n', displayName(in)}});
    }
  }
  // Linked last, because completeCall makes the records of the lambdas and prepared calls.
  e->arguments = linkArguments(site);
  return finish(e, type);
}

// Resolves the type, links an anonymous class to its base, and leaves the constructor to the
// two-step calls below. A type that is unknown or no class still gets its arguments and body
// attributed, so errors inside them are found.
Attributor::Typed Attributor::newClass(const ast::NewClass& n, Env& env, const JType* target, PendingCall* defer) {
  an_expr* e = newExpr(ek_new, n, env);
  const JType* type = _factory.error();
  if (n.outer != nullptr) {
    Typed outer = expr(n.outer, env);
    e->enclosing_object = outer.expr;
    if (n.type != nullptr && !n.type->segments.empty() && outer.type != nullptr && !outer.type->isError()) {
      // In outer.new Inner() the name Inner is looked up as a member of the type of outer, and not
      // in the scope around the code.
      a_reference_type* member = _resolver.memberType(_types.erasedClass(outer.type), text(n.type->segments.back().name, env));
      if (member == nullptr) {
        report(env, n.type->offset, MessageId::TypeNotFound,
               {FillIn{'n', std::u16string(text(n.type->segments.back().name, env))}});
      } else {
        std::vector<const JType*> args;
        for (const ast::TypeNode* a : n.type->segments.back().typeArguments) args.push_back(typeOf(a, env));
        type = _factory.classType(member, _factory.copy(args));
      }
    }
  } else {
    type = typeOf(n.type, env);
  }
  for (const ast::TypeNode* t : n.typeArguments) typeOf(t, env);
  e->class_type = referenceTo(type, e->position, n.type, env);
  const bool diamond = n.type != nullptr && n.type->isDiamond();
  a_reference_type* anonymous = nullptr;
  if (n.body != nullptr) {
    anonymous = typeOfSyntax(n.body);
  }
  if (type->kind != JKind::Class) {
    CallSite site;
    attributeArguments(n.arguments, site, env);
    attributeWithoutTarget(site, env);
    e->arguments = linkArguments(site);
    if (anonymous != nullptr) {
      _builder.extension(e).anonymous_class = anonymous;
      attributeLocalType(*n.body, env);
    }
    return finish(e, type);
  }
  if (anonymous != nullptr) {
    if (n.outer != nullptr || anonymous->superclass == nullptr || anonymous->superclass->reference_type == nullptr) {
      // The base of outer.new Inner() { ... }, known only now.
      auto* base = _builder.arena().make<a_class_reference>();
      base->reference_type = type->declaration;
      if (type->declaration->kind == dk_interface) {
        anonymous->interfaces = base;
        base = _builder.arena().make<a_class_reference>();
        base->reference_type = _types.known("java/lang/Object");
      }
      anonymous->superclass = base;
    }
    // The references above hold only the class. This adds the base with its type arguments, and it
    // has to be in place before the body is attributed, where inherited members are used.
    _types.setAnonymousBase(anonymous, type);
  }
  // An anonymous class of an interface is made by Object's constructor.
  a_reference_type* cls = type->declaration;
  const JType* created = type;
  if (anonymous != nullptr && cls->kind == dk_interface) {
    created = _types.object();
    cls = _types.known("java/lang/Object");
  }
  if (anonymous != nullptr) _builder.extension(e).anonymous_class = anonymous;  // the constructor is chosen for it
  // An instance creation with a class body does not get here even when defer is given, and is
  // attributed in full. Callers tell the two cases apart by whether the record in defer was set.
  if (defer != nullptr && anonymous == nullptr) {
    prepareConstructorCall(*defer, e, cls, created, n.arguments, n, env, diamond);
    return Typed{};
  }
  Typed t = constructorCall(e, cls, created, n.arguments, n, env, target, diamond && anonymous == nullptr);
  if (anonymous != nullptr) {
    // The anonymous class's own constructor passes the arguments on to this one.
    _anonymousBaseConstructors.set(anonymous, e->constructor);
    attributeLocalType(*n.body, env);
    // The value is of the anonymous class, whose supertypes are its base
    // with the type arguments written (var x = new T() { int f; }; x.f).
    return finish(e, _factory.classType(anonymous));
  }
  return t;
}

Attributor::Typed Attributor::constructorCall(an_expr* e, a_reference_type* cls, const JType* classType,
                                              std::span<ast::Expr* const> arguments, const ast::Node& at, Env& env,
                                              const JType* target, bool diamond) {
  PendingCall p;
  prepareConstructorCall(p, e, cls, classType, arguments, at, env, diamond);
  return finishConstructorCall(p, env, target);
}

void Attributor::prepareConstructorCall(PendingCall& p, an_expr* e, a_reference_type* cls, const JType* classType,
                                        std::span<ast::Expr* const> arguments, const ast::Node& at, Env& env,
                                        bool diamond) {
  p.e = e;
  p.cls = cls;
  p.offset = at.offset;
  CallSite& site = p.site;
  site.name = nameOf(cls);
  site.offset = at.offset;
  site.receiver = classType;
  // With fresh variables in the receiver, the constructor's formals are written in them, and
  // selectMethod opens them for each candidate. For new ArrayList<>(strings) with a List<String>,
  // the formal Collection<? extends E> binds E to String.
  if (diamond) {
    // new C<>(...): the class's type arguments are inferred like a method's.
    std::vector<const JType*> args;
    for (TypeVariable* v : _types.classGenerics(cls).parameters) {
      TypeVariable* fresh = _factory.freshCopy(v);
      site.classVariables.push_back(fresh);
      args.push_back(_factory.variable(fresh));
    }
    site.receiver = _factory.classType(cls, _factory.copy(args));
  }
  std::vector<Candidate>& candidates = p.candidates;
  collectConstructors(cls, candidates);
  // Only an ek_new record can have an anonymous class. newClass stores it in the record before
  // coming here, as it opens protected constructors of the base.
  dropInaccessible(candidates, env, e->kind == ek_new ? anonymous_class_of(e) : nullptr);
  attributeArguments(arguments, site, env);
  a_method* chosen = candidates.empty() ? nullptr : selectMethod(candidates, site, env);
  // A single constructor is kept even when the selection failed, unless it is plainly wrong. The
  // lambdas among the arguments then still get their formals as targets.
  if (chosen == nullptr && candidates.size() == 1 && !clearlyInapplicable(candidates.front(), site)) {
    chosen = candidates.front().method;
  }
  p.chosen = chosen;
}

Attributor::Typed Attributor::finishConstructorCall(PendingCall& p, Env& env, const JType* target) {
  an_expr* e = p.e;
  a_reference_type* cls = p.cls;
  CallSite& site = p.site;
  std::vector<Candidate>& candidates = p.candidates;
  a_method* chosen = p.chosen;
  const JType* type = site.receiver;
  if (chosen != nullptr) {
    Candidate& c = candidates.front();
    // The receiver's variables were substituted into the formals already.
    c.result = site.receiver;
    // For a diamond the receiver holds the open class variables, and completeCall replaces them
    // with what it inferred, from the target too. Otherwise the type comes back as written.
    type = completeCall(c, site, env, target);
    e->constructor = chosen;
  } else {
    attributeWithoutTarget(site, env);
    // Nothing is reported for a placeholder class, nor for a call without arguments on a class
    // that has no constructors listed, such as one with just the implicit constructor.
    if (!cls->is_error && (!candidates.empty() || !site.arguments.empty())) {
      report(env, p.offset, MessageId::ConstructorNotFound,
             {FillIn{'n', displayName(cls)}, FillIn{'s', argumentText(site)}});
    }
  }
  e->arguments = linkArguments(site);
  return finish(e, type);
}

// ---- lambdas and method references ---------------------------------------------------------

Attributor::Typed Attributor::lambda(const ast::Lambda& l, Env& env, const JType* target) {
  // The target supplies the parameter types and the result, and the body is attributed in an
  // environment of its own. The type of the body is kept in _lambdaResults, from where
  // completeCall infers the type arguments of the call around it.
  an_expr* e = newExpr(ek_lambda, l, env);
  an_expr_extension& parts = _builder.extension(e);
  parts.lambda_scope = _builder.newScope(sk_block, nullptr, env.scope);
  std::vector<const JType*> parameters;
  const JType* result = nullptr;
  a_method* fn = target != nullptr ? functionType(target, &parameters, &result) : nullptr;
  // A lambda without a target is not reported here: it comes from a call that could not be
  // resolved, or has an unknown formal.
  if (target != nullptr && fn == nullptr && !target->isError()) {
    report(env, l.offset, MessageId::NotAFunctionalInterface, {messageFillIn('s', MessageId::FillInLambdaExpression)});
  }
  Env inner = env.nested(parts.lambda_scope);
  LambdaFrame frame;
  // Return statements in the body belong to this frame and not to the method around it. Yield
  // targets and labels are cleared as well, because a lambda body cannot jump to a statement
  // outside itself.
  inner.lambda = &frame;
  inner.returnType = result != nullptr && result->kind != JKind::Void ? result : nullptr;
  inner.yields = nullptr;
  inner.yieldTarget = nullptr;
  inner.labels.clear();
  for (std::size_t i = 0; i < l.parameters.size(); ++i) {
    const ast::Parameter* p = l.parameters[i];
    const JType* type = nullptr;
    if (p->type != nullptr && !ast::isVar(p->type, env.file->text())) {
      type = typeOf(p->type, inner);
      if (p->isVarargs) type = _factory.arrayOf(type);
    } else {
      // A lambda with more parameters than the function gets the error type for the extra ones, so
      // its body can still be attributed. A wildcard is no type for a variable and is replaced by
      // its upper bound.
      type = i < parameters.size() ? parameters[i] : _factory.error();
      if (type->kind == JKind::Wildcard) type = _types.upperBound(type);
    }
    const bool written = p->type != nullptr && !ast::isVar(p->type, env.file->text());
    a_variable* v = declareLocal(p->name, type, modelModifiers(p->modifiers), p->offset, inner, false,
                                 written ? p->type : nullptr);
    v->is_parameter = true;
  }
  const JType* bodyType = nullptr;
  if (l.body != nullptr) {
    if (const auto* b = l.body->as<ast::Block>()) {
      parts.lambda_block = block(*b, inner);
      for (const JType* r : frame.returns) {
        if (r == nullptr || r->isError()) continue;
        // Keeps the widest of the returned types: Integer followed by Number gives Number, and
        // Number followed by Integer stays Number. Of two unrelated types the first remains.
        if (bodyType == nullptr || (_types.isSubtype(bodyType, r) && !_types.isSubtype(r, bodyType))) bodyType = r;
      }
      // Tells two cases apart: a block that returns no value gives void, while one whose returned
      // values all have unknown types leaves bodyType null, from which nothing is inferred.
      if (!frame.returnsValue) bodyType = _factory.voidType();
    } else if (ast::isExpr(l.body->kind)) {
      Typed t = expr(static_cast<const ast::Expr*>(l.body), inner, inner.returnType);
      parts.lambda_expr = t.expr;
      bodyType = t.type;
    }
  }
  _lambdaResults.set(e, bodyType);
  // The lambda's type is the target itself, with whatever variables are still open in it. What the
  // body tells goes through _lambdaResults instead.
  return finish(e, fn != nullptr ? target : _factory.error());
}

// The parameter types of the one method an exact method reference refers
// to, seen from its qualifier: they tell the function's parameter types.
void Attributor::recordExactParameters(an_expr* e, a_method* method, const JType* qualifier,
                                       a_reference_type* declaring) {
  const MethodGenerics& g = _types.methodGenerics(method);
  // Without one generic type per parameter nothing is recorded, and completeCall then learns
  // nothing from this reference.
  if (g.parameterTypes.size() != parameterCount(method)) return;
  std::vector<const JType*> types;
  types.reserve(g.parameterTypes.size());
  const Substitution s = _types.memberSubstitution(qualifier, declaring);
  for (const JType* p : g.parameterTypes) types.push_back(_factory.substitute(p, s));
  // The map keeps a view of the list, so the types are copied out of the local vector, which ends
  // with this method.
  _referenceParameters.set(e, _factory.copy(types));
}

Attributor::Typed Attributor::methodReference(const ast::MethodReference& m, Env& env, const JType* target) {
  an_expr* e = newExpr(ek_method_reference, m, env);
  e->references_constructor = m.isConstructor;
  std::vector<const JType*> parameters;
  const JType* result = nullptr;
  a_method* fn = target != nullptr ? functionType(target, &parameters, &result) : nullptr;
  // The qualifier: a type, or an expression whose value receives the call.
  const JType* qualifierType = nullptr;
  bool isType = false;
  if (m.typeTarget != nullptr) {
    qualifierType = typeOf(m.typeTarget, env);
    isType = true;
  } else if (m.target != nullptr) {
    if (const auto* sup = m.target->as<ast::Super>()) {
      a_reference_type* cls = sup->qualifier != nullptr ? enclosingClassNamed(sup->qualifier, env) : env.type;
      qualifierType = cls != nullptr ? _types.classGenerics(cls).superclass : nullptr;
      an_expr* object = newExpr(ek_super, *sup, env);
      finish(object, qualifierType);
      e->object = object;
    } else {
      Qualifier q = qualifier(m.target, env);
      if (q.kind == Qualifier::Kind::Type) {
        qualifierType = q.type;
        isType = true;
      } else if (q.kind == Qualifier::Kind::Expression) {
        qualifierType = q.value.type;
        e->object = q.value.expr;
      }
    }
  }
  if (isType && qualifierType != nullptr) {
    e->target_type = referenceTo(qualifierType, e->position, m.typeTarget, env);
  }
  const JType* produced = nullptr;
  // An unknown qualifier was dealt with when it was resolved. Nothing is looked up in it, no
  // second error is made, and the null result tells completeCall that there is nothing to learn.
  if (qualifierType == nullptr || qualifierType->isError()) {
    _lambdaResults.set(e, nullptr);
    return finish(e, fn != nullptr ? target : _factory.error());
  }
  std::vector<const TypeVariable*> classVariables;  // C::new of a generic class C: its type arguments, inferred
  // Treats the reference as a call whose arguments have the function's parameter types. The
  // candidates come in as copies, since selectMethod changes them and the same list may be tried a
  // second time. The function's result serves as the target, and produced is set only when a
  // method was chosen.
  auto trySite = [&](std::vector<Candidate> candidates, std::vector<const JType*> types, const JType* receiver,
                     bool staticOnly) -> a_method* {
    if (candidates.empty()) return nullptr;
    CallSite site;
    site.receiver = receiver;
    site.classVariables = classVariables;
    for (const JType* t : types) {
      CallArgument a;
      a.type = t;
      site.arguments.push_back(a);
    }
    std::vector<Candidate> kept;
    for (Candidate& c : candidates) {
      const bool isStatic = (c.method->modifiers & MOD_STATIC) != 0;
      // Takes either the static or the instance methods, as asked. Constructors carry no static
      // modifier and pass in both cases.
      if (staticOnly == isStatic || c.method->is_constructor) kept.push_back(c);
    }
    dropInaccessible(kept, env);
    if (kept.empty()) return nullptr;
    a_method* chosen = selectMethod(kept, site, env);
    if (chosen != nullptr) produced = completeCall(kept.front(), site, env, result);
    return chosen;
  };
  a_method* chosen = nullptr;
  if (m.isConstructor) {
    if (qualifierType->kind == JKind::Array) {
      // An array has no constructor to refer to, so chosen stays null and the array type itself is
      // what the function gives.
      produced = qualifierType;
    } else if (qualifierType->kind == JKind::Class) {
      std::vector<Candidate> ctors;
      collectConstructors(qualifierType->declaration, ctors);
      const JType* created = qualifierType;
      const ClassGenerics& generics = _types.classGenerics(qualifierType->declaration);
      if (qualifierType->arguments.empty() && !generics.parameters.empty() && fn != nullptr) {
        // C::new of a generic class C: its type arguments are inferred as for new C<>(...).
        std::vector<const JType*> args;
        for (TypeVariable* v : generics.parameters) {
          TypeVariable* fresh = _factory.freshCopy(v);
          classVariables.push_back(fresh);
          args.push_back(_factory.variable(fresh));
        }
        // For ArrayList::new as a Supplier<List<String>>, the created type is ArrayList<E>.
        // completeCall puts it against the function's result List<String>, E becomes String, and
        // produced is ArrayList<String>.
        created = _factory.classType(qualifierType->declaration, _factory.copy(args));
      }
      if (fn != nullptr) chosen = trySite(ctors, parameters, created, false);
      // When the function is unknown or fits none, the first constructor is taken, so the
      // reference still points to one.
      if (chosen == nullptr && !ctors.empty()) chosen = ctors.front().method;
      if (produced == nullptr) produced = qualifierType;
      // The same conditions as for exact in referenceArities; the two must agree, since
      // completeCall orders the arguments by the one and infers from the other. If created differs
      // from the qualifier, the class's type arguments were inferred and the parameter types are
      // not fixed.
      if (chosen != nullptr && ctors.size() == 1 && created == qualifierType && !chosen->is_varargs &&
          _types.methodGenerics(chosen).parameters.empty()) {
        recordExactParameters(e, chosen, qualifierType, qualifierType->declaration);
      }
    }
  } else {
    const std::u16string_view name = text(m.name, env);
    std::vector<Candidate> methods;
    a_reference_type* cls = qualifierType->kind == JKind::Array ? _types.erasure(qualifierType)->declaration
                                                                : _types.erasedClass(qualifierType);
    collectMethods(cls, name, methods, 0);
    if (fn != nullptr && !methods.empty()) {
      if (isType) {
        // Type::m: a static method taking every parameter, or an instance
        // method of the first parameter taking the rest.
        chosen = trySite(methods, parameters, qualifierType, true);
        if (chosen == nullptr && !parameters.empty()) {
          const JType* receiver = parameters.front();
          // A first parameter that is still open, or is no subtype of the qualifier, says nothing
          // of use and is replaced by the qualifier. Otherwise it may know more: List::get on a
          // List<String> sees the type argument that the bare List lacks.
          if (receiver->kind == JKind::Variable && receiver->variable->isInference) receiver = qualifierType;
          if (!_types.isSubtype(receiver, qualifierType)) receiver = qualifierType;
          std::vector<const JType*> rest(parameters.begin() + 1, parameters.end());
          chosen = trySite(methods, rest, receiver, false);
          // Lets completeCall bind the function's first parameter to the qualifier, which the
          // parameters of the method itself do not mention.
          if (chosen != nullptr) _referenceReceivers.set(e, qualifierType);
        }
      } else {
        // With an expression before the double colon, instance methods are tried first, and static
        // ones only if none of those fits.
        chosen = trySite(methods, parameters, qualifierType, false);
        if (chosen == nullptr) chosen = trySite(methods, parameters, qualifierType, true);
      }
    }
    if (chosen == nullptr && !methods.empty()) {
      // Without a usable target, a method of that name.
      chosen = methods.front().method;
      produced = _types.memberType(qualifierType, methods.front().declaring, _types.methodGenerics(chosen).result);
    }
    // Matches the test for exact in referenceArities, by which completeCall takes such a reference
    // before lambdas that depend on it.
    if (chosen != nullptr && methods.size() == 1 && !chosen->is_varargs &&
        _types.methodGenerics(chosen).parameters.empty()) {
      recordExactParameters(e, chosen, qualifierType, methods.front().declaring);
    }
    if (chosen == nullptr && !mayLackMembers(qualifierType)) {
      report(env, m.name.offset, MessageId::MethodNotFound,
             {FillIn{'n', std::u16string(name)}, FillIn{'n', displayName(cls)}});
    }
  }
  if (chosen != nullptr) _builder.extension(e).referenced = chosen;
  // produced stays null when no method was found, and completeCall then infers nothing from the
  // result.
  _lambdaResults.set(e, produced);
  if (target != nullptr && fn == nullptr && !target->isError()) {
    report(env, m.offset, MessageId::NotAFunctionalInterface, {messageFillIn('s', MessageId::FillInMethodReference)});
  }
  return finish(e, fn != nullptr ? target : _factory.error());
}

}  // namespace frontend
