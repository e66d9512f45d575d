// Attribution of statements: blocks and their scopes, local variables,
// the control statements, try and switch, labels.
#include "frontend/sema/attributor.h"

#include <algorithm>

#include "frontend/sema/attributor_env.h"

namespace frontend {

namespace {

// The labels of a statement, chained through next_label.
void attachLabels(a_statement* s, std::vector<a_label*>& pending) {
  if (pending.empty()) return;
  s->labels = pending.front();
  // Each label links to the next one in, so for `a: b: while` the statement points at a, and a at
  // b.
  for (std::size_t i = 0; i + 1 < pending.size(); ++i) pending[i]->next_label = pending[i + 1];
  pending.clear();
}

}  // namespace

// Gives a new statement its kind and its place in the source; the callers fill in the fields that
// belong to the kind.
a_statement* Attributor::newStatement(a_statement_kind kind, const ast::Node& at, Env& env) {
  auto* s = _builder.arena().make<a_statement>();
  s->kind = kind;
  s->position = sequenceOf(env, at.offset);
  return s;
}

a_statement* Attributor::block(const ast::Block& b, Env& env, bool newScope) {
  a_statement* s = newStatement(stmk_block, b, env);
  // Without a new scope, the block's declarations go straight into the scope of the caller.
  s->scope = newScope ? _builder.newScope(sk_block, nullptr, env.scope) : env.scope;
  Env inner = env.nested(s->scope);
  s->statements = statementList(b.statements, inner);
  return s;
}

// Chains the attributed statements through next and returns the first, or null when there are
// none.
a_statement* Attributor::statementList(std::span<ast::Stmt* const> statements, Env& env) {
  a_statement* first = nullptr;
  a_statement* last = nullptr;
  for (const ast::Stmt* stmt : statements) {
    // Once attribution has been stopped the rest is skipped, and the chain built so far is still
    // returned.
    if (_stopped) break;
    a_statement* s = statement(stmt, env);
    // A local class gives no statement; it has been attributed by then and leaves no gap in the
    // chain.
    if (s == nullptr) continue;
    (last == nullptr ? first : last->next) = s;
    // The tail moves past followers the new statement already has. Otherwise linking the next one
    // would cut them off.
    last = s;
    while (last->next != nullptr) last = last->next;
  }
  return first;
}

// A statement standing alone (a then part, a loop body): a class
// declaration there (an error the parser reported) leaves an empty statement.
a_statement* Attributor::subStatement(const ast::Stmt* stmt, Env& env) {
  // A missing part, such as an absent else, stays null, which keeps it apart from an empty
  // statement that was written.
  if (stmt == nullptr) return nullptr;
  a_statement* s = statement(stmt, env);
  return s != nullptr ? s : newStatement(stmk_empty, *stmt, env);
}

// Turns one syntax statement into its model statement. Simple kinds are built here, and those with
// scopes or several parts have methods of their own. Expressions are attributed in passing, and
// conditions get boolean as their target type.
a_statement* Attributor::statement(const ast::Stmt* stmt, Env& env) {
  if (stmt == nullptr) return nullptr;
  switch (stmt->kind) {
    case ast::NodeKind::Block: return block(*stmt->as<ast::Block>(), env);
    case ast::NodeKind::LocalVariable: return localVariable(*stmt->as<ast::LocalVariable>(), env);
    case ast::NodeKind::LocalClass: {
      const auto* local = stmt->as<ast::LocalClass>();
      // The class is attributed at its place among the statements, when the locals declared before
      // it are already in scope.
      if (local->decl != nullptr) attributeLocalType(*local->decl, env);
      return nullptr;  // a declaration of the block scope, not a statement
    }
    case ast::NodeKind::ExpressionStmt: {
      a_statement* s = newStatement(stmk_expression, *stmt, env);
      s->expr = expr(stmt->as<ast::ExpressionStmt>()->expr, env).expr;
      return s;
    }
    case ast::NodeKind::If: {
      const auto* i = stmt->as<ast::If>();
      a_statement* s = newStatement(stmk_if, *stmt, env);
      s->expr = expr(i->condition, env, _factory.primitive(tk_boolean)).expr;
      s->then_statement = subStatement(i->thenStmt, env);
      s->else_statement = subStatement(i->elseStmt, env);
      return s;
    }
    case ast::NodeKind::While: {
      const auto* w = stmt->as<ast::While>();
      a_statement* s = newStatement(stmk_while, *stmt, env);
      s->expr = expr(w->condition, env, _factory.primitive(tk_boolean)).expr;
      s->body = subStatement(w->body, env);
      return s;
    }
    case ast::NodeKind::DoWhile: {
      const auto* d = stmt->as<ast::DoWhile>();
      a_statement* s = newStatement(stmk_do, *stmt, env);
      // The body is attributed before the condition, in the order of the source.
      s->body = subStatement(d->body, env);
      s->expr = expr(d->condition, env, _factory.primitive(tk_boolean)).expr;
      return s;
    }
    case ast::NodeKind::For: return forStatement(*stmt->as<ast::For>(), env);
    case ast::NodeKind::ForEach: return forEach(*stmt->as<ast::ForEach>(), env);
    case ast::NodeKind::Labeled: {
      // Labels of nested labelled statements gather on the innermost statement.
      std::vector<a_label*> pending;
      const ast::Stmt* body = stmt;
      // Remembers how many labels were in force, so that exactly those added here can be dropped
      // afterwards.
      const std::size_t before = env.labels.size();
      while (const auto* l = body->as<ast::Labeled>()) {
        auto* label = _builder.arena().make<a_label>();
        label->kind = dk_label;
        const std::u16string_view name = text(l->label, env);
        label->name = _builder.name(name);
        label->name_length = static_cast<unsigned int>(name.size());
        label->name_position.first_sequence = label->name_position.last_sequence = sequenceOf(env, l->label.offset);
        pending.push_back(label);
        // The label must be in env before the body is attributed, because a break or continue
        // inside looks it up there.
        env.labels.push_back(label);
        body = l->body;
        // The loop condition reads body, so a label with nothing after it has to leave the loop
        // here.
        if (body == nullptr) break;
      }
      std::vector<a_label*> mine = pending;
      a_statement* s = statement(body, env);
      // The labels end with the statement; a later break outside it must not find them.
      env.labels.resize(before);
      // A missing body or a class declaration gives no statement, yet the labels need one to hang
      // on.
      if (s == nullptr) s = newStatement(stmk_empty, *stmt, env);
      attachLabels(s, mine);
      return s;
    }
    case ast::NodeKind::Break:
    case ast::NodeKind::Continue: {
      const bool isBreak = stmt->kind == ast::NodeKind::Break;
      a_statement* s = newStatement(isBreak ? stmk_break : stmk_continue, *stmt, env);
      const ast::Name label = isBreak ? stmt->as<ast::Break>()->label : stmt->as<ast::Continue>()->label;
      if (!label.empty()) {
        const std::u16string_view name = text(label, env);
        // The search runs from the innermost label outward, so the nearest of two equal names is
        // taken. When none matches, the statement keeps no target.
        for (auto it = env.labels.rbegin(); it != env.labels.rend(); ++it) {
          if (std::u16string_view((*it)->name, (*it)->name_length) == name) {
            s->label = *it;
            break;
          }
        }
      }
      return s;
    }
    case ast::NodeKind::Return: {
      a_statement* s = newStatement(stmk_return, *stmt, env);
      const ast::Expr* value = stmt->as<ast::Return>()->value;
      if (value != nullptr) {
        // In a void method there is no type to aim for, so the value is attributed without a
        // target.
        const JType* target = env.returnType != nullptr && env.returnType->kind != JKind::Void ? env.returnType
                                                                                               : nullptr;
        Typed t = expr(value, env, target);
        s->expr = t.expr;
        if (env.lambda != nullptr) {
          // Inside a lambda the type of each returned value is collected, so that the lambda's
          // result can be worked out from all its return statements.
          env.lambda->returns.push_back(t.type);
          env.lambda->returnsValue = true;
        }
      }
      return s;
    }
    case ast::NodeKind::Throw: {
      a_statement* s = newStatement(stmk_throw, *stmt, env);
      s->expr = expr(stmt->as<ast::Throw>()->exception, env).expr;
      return s;
    }
    case ast::NodeKind::Yield: {
      a_statement* s = newStatement(stmk_yield, *stmt, env);
      Typed t = expr(stmt->as<ast::Yield>()->value, env, env.yieldTarget);
      s->expr = t.expr;
      // The types of all yields gather in the list of the switch expression around them; outside
      // one there is no list.
      if (env.yields != nullptr) env.yields->push_back(t.type);
      return s;
    }
    case ast::NodeKind::Synchronized: {
      const auto* y = stmt->as<ast::Synchronized>();
      a_statement* s = newStatement(stmk_synchronized, *stmt, env);
      s->expr = expr(y->lock, env).expr;
      s->body = y->body != nullptr ? block(*y->body, env) : nullptr;
      return s;
    }
    case ast::NodeKind::Try: return tryStatement(*stmt->as<ast::Try>(), env);
    case ast::NodeKind::Switch: return switchStatement(*stmt->as<ast::Switch>(), env);
    case ast::NodeKind::Assert: {
      const auto* a = stmt->as<ast::Assert>();
      a_statement* s = newStatement(stmk_assert, *stmt, env);
      s->expr = expr(a->condition, env, _factory.primitive(tk_boolean)).expr;
      if (a->message != nullptr) s->detail = expr(a->message, env).expr;
      return s;
    }
    case ast::NodeKind::Empty: return newStatement(stmk_empty, *stmt, env);
    case ast::NodeKind::ExplicitConstructorCall:
      return explicitConstructorCall(*stmt->as<ast::ExplicitConstructorCall>(), env);
    // An unexpected kind still gives a statement, so its place in the list is kept.
    default: return newStatement(stmk_error, *stmt, env);
  }
}

// The type of a multi-catch parameter: the least upper bound of the
// alternatives when it is one class. When they also share an interface that
// class lacks, the bound is an intersection, which attribution does not
// model: the parameter then keeps the first alternative's type.
const JType* Attributor::multiCatchType(const JType* first, const ast::Catch& c, Env& env) {
  // The first alternative arrives resolved and the loop starts at 1, so its unknown types are not
  // reported a second time.
  std::vector<const JType*> alternatives{first};
  const JType* bound = first;
  for (std::size_t k = 1; k < c.types.size(); ++k) {
    alternatives.push_back(typeOf(c.types[k], env));
    bound = _types.leastUpperBound(bound, alternatives.back());
  }
  // An error type or another kind without a single class behind it leaves nothing to compare, so
  // the first alternative stands.
  if (first->kind != JKind::Class || bound->kind != JKind::Class) return first;
  std::vector<a_reference_type*> interfaces;
  std::vector<a_reference_type*> work{first->declaration};
  // Collects the interfaces of the first alternative and its supertypes. That suffices, because an
  // interface shared by all alternatives is among them. Nothing marks types already seen, so the
  // limit of 256 steps also ends a walk through a hierarchy that loops back on itself.
  for (std::size_t q = 0; q < work.size() && q < 256; ++q) {
    const a_reference_type* t = work[q];
    if (t == nullptr) continue;
    if (t->superclass != nullptr) work.push_back(t->superclass->reference_type);
    for (const a_class_reference* i = t->interfaces; i != nullptr; i = i->next) {
      work.push_back(i->reference_type);
      interfaces.push_back(i->reference_type);
    }
  }
  for (a_reference_type* i : interfaces) {
    if (i == nullptr) continue;
    const JType* shared = _factory.classType(i);
    // An interface the bound has already adds nothing to it.
    if (_types.isSubtype(bound, shared)) continue;
    const bool everyOne = std::all_of(alternatives.begin(), alternatives.end(),
                                      [&](const JType* a) { return _types.isSubtype(a, shared); });
    // If A and B both extend Exception and implement Marker, the bound Exception lacks Marker. The
    // true type would be Exception & Marker, so A is returned. For FileNotFoundException and
    // EOFException no such interface is left over, and the bound IOException is used.
    if (everyOne) return first;
  }
  return bound;
}

// Creates a local variable, records its type and enters it in env.scope. From then on findVariable
// can see it, so the moment of the call decides which expressions may use the name.
a_variable* Attributor::declareLocal(ast::Name name, const JType* type, a_modifier_set modifiers,
                                     std::uint32_t offset, Env& env, bool isPattern, const ast::TypeNode* written) {
  // The check must come before the variable enters the scope, or it would find itself. Nameless
  // variables and underscores declare nothing that could clash, and pattern variables are exempt.
  if (!isPattern && !name.empty() && !ast::isUnderscore(name, env.file->text())) checkLocalUnique(name, env);
  auto* v = _builder.arena().make<a_variable>();
  v->kind = dk_variable;
  const std::u16string_view n = text(name, env);
  v->name = _builder.name(n);
  v->name_length = static_cast<unsigned int>(n.size());
  // A variable without a name takes the position of its declarator.
  v->position = sequenceOf(env, name.empty() ? offset : name.offset);
  v->name_position.first_sequence = v->name_position.last_sequence = v->position;
  v->modifiers = modifiers;
  v->type = referenceTo(type, v->position, written, env);
  // The reference in the model is erased, so the full type is kept here: for List<String> the
  // reference says List and localVariableType still gives List<String>.
  _localTypes.set(v, type);
  // checkLocalUnique looks in this set to pass over pattern variables, so a later local may reuse
  // their name.
  if (isPattern) _patternVariables.insert(v);
  if (env.scope != nullptr) ModelBuilder::addDeclaration(env.scope, v);
  return v;
}

// A local variable may not redeclare a local or parameter of the same
// method (or lambda) that is still in scope.
void Attributor::checkLocalUnique(ast::Name name, Env& env) {
  const std::u16string_view n = text(name, env);
  // The walk ends at a class, so a method of an anonymous class may reuse the names of locals
  // around it.
  for (a_scope* s = env.scope; s != nullptr && s->kind != sk_reference_type; s = s->parent) {
    bool declared = false;
    _scopeIndex.forEachNamed(s, n, [&](const a_declaration* d) {
      // A pattern variable or a class of the same name does not count, and the walk goes on to the
      // next declaration until a proper variable turns up.
      declared = d->kind == dk_variable && _patternVariables.count(static_cast<const a_variable*>(d)) == 0;
      return !declared;
    });
    if (declared) {
      // Reporting does not stop the declaration: the new variable still enters the scope, and
      // later uses find it as the latest of its name.
      report(env, name.offset, MessageId::DuplicateDeclaration,
             {FillIn{'n', std::u16string(n)}, messageFillIn('s', MessageId::FillInThisMethod)});
      return;
    }
    // The method's own scope is searched before the walk stops, so its parameters are covered.
    if (s->kind == sk_method) return;
  }
}

// Makes one declaration statement for all declarators and takes them in order, so a later one may
// use those before it, as in `int a = 1, b = a`.
a_statement* Attributor::localVariable(const ast::LocalVariable& decl, Env& env) {
  a_statement* s = newStatement(stmk_declaration, decl, env);
  checkAnnotations(decl.modifiers.annotations, env.scope, *env.file);
  const a_modifier_set modifiers = modelModifiers(decl.modifiers);
  const bool inferred = ast::isVar(decl.type, env.file->text());
  for (const ast::VariableDeclarator* d : decl.variables) {
    // A type on the declarator itself goes before the type shared by the declaration.
    const ast::TypeNode* written = d->type != nullptr ? d->type : decl.type;
    if (written != nullptr && written->as<ast::ArrayType>() != nullptr) {
      const ast::TypeNode* leaf = written;
      while (leaf->as<ast::ArrayType>() != nullptr && leaf->as<ast::ArrayType>()->element != nullptr) {
        leaf = leaf->as<ast::ArrayType>()->element;
      }
      // The array levels are stripped first, so var[] and var[][] are both caught at their leaf.
      if (ast::isVar(leaf, env.file->text())) {
        report(env, leaf->offset, MessageId::VarArray, {});
        written = nullptr;  // declared, with an unknown type
      }
    }
    // With var there is no declared type yet; it comes from the initializer below. A declarator
    // left without a usable type gets the error type, and the variable still exists for later
    // uses.
    const JType* declared = inferred ? nullptr : (written != nullptr ? typeOf(written, env) : _factory.error());
    a_variable* v = nullptr;
    if (inferred) {
      // var: the type of the initializer; the variable is in scope only after it.
      const ast::Expr* bare = d->initializer;
      while (bare != nullptr && bare->as<ast::Parens>() != nullptr) bare = bare->as<ast::Parens>()->inner;
      // A lambda or method reference takes its type from a target, and var offers none.
      // Parentheses are stripped first, so `var f = (x -> x)` is caught as well.
      if (bare != nullptr && (bare->as<ast::Lambda>() != nullptr || bare->as<ast::MethodReference>() != nullptr)) {
        report(env, bare->offset, MessageId::NoTargetType,
               {messageFillIn('s', bare->as<ast::Lambda>() != nullptr ? MessageId::FillInLambdaExpression
                                                                       : MessageId::FillInMethodReference)});
      }
      Typed init = d->initializer != nullptr ? expr(d->initializer, env) : Typed{nullptr, _factory.error()};
      // The null type names no class a variable could have, so `var x = null` gives a variable of
      // the error type.
      const JType* t = init.type == nullptr || init.type->kind == JKind::Null ? _factory.error() : init.type;
      v = declareLocal(d->name, t, modifiers, d->offset, env);
      if (init.expr != nullptr) {
        v->initializer = _builder.arena().make<a_variable_initializer>();
        v->initializer->expr = init.expr;
      }
    } else {
      // With a written type the variable is declared before its initializer is attributed, the
      // reverse of var, so in `int x = (x = 1) + 1` the inner x is the new variable.
      v = declareLocal(d->name, declared, modifiers, d->offset, env, false, d->type != nullptr ? d->type : decl.type);
      v->initializer = initializer(d->initializer, declared, env);
    }
    // The scope chains its variables through next, in order: the
    // statement's first to last follow the same links.
    if (s->first_variable == nullptr) s->first_variable = v;
    s->last_variable = v;
  }
  return s;
}

// The loop gets a scope of its own for the variables of its header. Condition, updates and body
// are attributed inside it, and the names end with the loop.
a_statement* Attributor::forStatement(const ast::For& f, Env& env) {
  a_statement* s = newStatement(stmk_for, f, env);
  Env inner = env.nested(_builder.newScope(sk_block, nullptr, env.scope));
  // The header holds either one declaration, which may have several variables, or a list of
  // expressions. The flag tells readers of the model which of the two fields is filled.
  if (f.init.size() == 1 && f.init.front()->as<ast::LocalVariable>() != nullptr) {
    s->init_is_statement = true;
    s->init_statement = localVariable(*f.init.front()->as<ast::LocalVariable>(), inner);
  } else {
    an_expr* last = nullptr;
    for (const ast::Stmt* i : f.init) {
      const auto* es = i->as<ast::ExpressionStmt>();
      // The model keeps bare expressions here, so anything that is not an expression statement is
      // left out of the chain.
      if (es == nullptr) continue;
      an_expr* e = expr(es->expr, inner).expr;
      (last == nullptr ? s->init_expr : last->next) = e;
      last = e;
    }
  }
  if (f.condition != nullptr) s->expr = expr(f.condition, inner, _factory.primitive(tk_boolean)).expr;
  an_expr* last = nullptr;
  // The updates run after the body but are attributed before it, as they stand in the source. They
  // see the header's variables and none of the body's.
  for (const ast::Expr* u : f.update) {
    an_expr* e = expr(u, inner).expr;
    (last == nullptr ? s->update : last->next) = e;
    last = e;
  }
  s->body = subStatement(f.body, inner);
  return s;
}

// Uses the same statement kind as a plain for: the loop variable goes into the init statement and
// the iterated value into expr.
a_statement* Attributor::forEach(const ast::ForEach& f, Env& env) {
  a_statement* s = newStatement(stmk_for, f, env);
  Env inner = env.nested(_builder.newScope(sk_block, nullptr, env.scope));
  // The iterated expression is evaluated outside the loop variable's scope.
  Typed iterable = expr(f.iterable, env);
  s->expr = iterable.expr;
  // The error type stays when the iterated value is neither an array nor an Iterable, so a var
  // loop variable does not set off further errors.
  const JType* element = _factory.error();
  if (iterable.type != nullptr && iterable.type->kind == JKind::Array) {
    element = iterable.type->element;
  } else if (iterable.type != nullptr && !iterable.type->isError()) {
    // The value's type is viewed as Iterable to read its argument: a List<String> is an
    // Iterable<String>, so the element is String.
    const JType* it = _types.asSuper(iterable.type, _types.known("java/lang/Iterable"));
    if (it != nullptr && it->arguments.size() == 1) {
      // A wildcard is replaced by its bound, so iterating over a List<? extends Number> gives
      // Number.
      element = _types.upperBound(it->arguments.front());
    } else if (it != nullptr) {
      // A raw type has no argument to read, so its elements are plain objects.
      element = _types.object();
    }
  }
  s->init_is_statement = true;
  if (f.variable != nullptr) {
    a_statement* d = newStatement(stmk_declaration, *f.variable, inner);
    const bool inferred = ast::isVar(f.variable->type, env.file->text());
    for (const ast::VariableDeclarator* v : f.variable->variables) {
      const ast::TypeNode* written = inferred ? nullptr : (v->type != nullptr ? v->type : f.variable->type);
      // A written type is kept as the variable's type and is not compared with the element type
      // here.
      const JType* t = inferred ? element : typeOf(written, inner);
      a_variable* var = declareLocal(v->name, t, modelModifiers(f.variable->modifiers), v->offset, inner, false, written);
      if (d->first_variable == nullptr) d->first_variable = var;
      d->last_variable = var;
    }
    s->init_statement = d;
  }
  s->body = subStatement(f.body, inner);
  return s;
}

// Resources, body, catch clauses and finally block are attributed in source order. Resources and
// body share a chain of scopes, while catches and finally start again from env, so the names of
// resources are not visible in them.
a_statement* Attributor::tryStatement(const ast::Try& t, Env& env) {
  a_statement* s = newStatement(stmk_try, t, env);
  // Resources are declarations at the start of the try block.
  a_statement* tryBlock = newStatement(stmk_block, t.body != nullptr ? static_cast<const ast::Node&>(*t.body) : t, env);
  tryBlock->scope = _builder.newScope(sk_block, nullptr, env.scope);
  Env inner = env.nested(tryBlock->scope);
  a_statement* last = nullptr;
  auto append = [&](a_statement* x) {
    if (x == nullptr) return;
    (last == nullptr ? tryBlock->statements : last->next) = x;
    last = x;
    while (last->next != nullptr) last = last->next;
  };
  for (const ast::Node* r : t.resources) {
    if (const auto* local = r->as<ast::LocalVariable>()) {
      append(localVariable(*local, inner));
    } else if (ast::isExpr(r->kind)) {
      // A resource may also be an existing variable or field; it is kept as an expression
      // statement and declares nothing.
      a_statement* e = newStatement(stmk_expression, *r, inner);
      e->expr = expr(static_cast<const ast::Expr*>(r), inner).expr;
      append(e);
    }
  }
  if (t.body != nullptr) {
    // The body's scope lies inside that of the resources, so it can use them, and a local that
    // repeats a resource's name is reported.
    a_statement* body = block(*t.body, inner);
    // Without resources the extra block would hold nothing but the body, so the body takes its
    // place. Its scope still has the one made above as its parent.
    if (t.resources.empty()) {
      tryBlock = body;
    } else {
      append(body);
    }
  }
  s->try_block = tryBlock;
  a_catch_clause* lastCatch = nullptr;
  for (const ast::Catch* c : t.catches) {
    auto* clause = _builder.arena().make<a_catch_clause>();
    clause->position = sequenceOf(env, c->offset);
    // Each clause has its own scope, so two clauses may use the same parameter name.
    Env catchEnv = env.nested(_builder.newScope(sk_block, nullptr, env.scope));
    // A clause without types still gets a parameter, of the error type, so its body can be
    // attributed.
    const JType* type = c->types.empty() ? _factory.error() : typeOf(c->types.front(), env);
    clause->parameter = declareLocal(c->name, type, modelModifiers(c->modifiers), c->offset, catchEnv, false,
                                     c->types.empty() ? nullptr : c->types.front());
    // The model keeps the first alternative of a multi-catch; in the body the
    // parameter has the alternatives' least upper bound (JLS 14.20).
    if (c->types.size() > 1) _localTypes.set(clause->parameter, multiCatchType(type, *c, env));
    // The body's block adds a scope inside the one of the parameter, and a local that repeats the
    // parameter's name is found by the walk outward.
    if (c->body != nullptr) clause->block = block(*c->body, catchEnv);
    (lastCatch == nullptr ? s->catches : lastCatch->next) = clause;
    lastCatch = clause;
  }
  if (t.finallyBlock != nullptr) s->finally_block = block(*t.finallyBlock, env);
  return s;
}

// The selector comes first, because its type decides how the case labels are read.
a_statement* Attributor::switchStatement(const ast::Switch& sw, Env& env) {
  a_statement* s = newStatement(stmk_switch, sw, env);
  Typed selector = expr(sw.selector, env);
  s->expr = selector.expr;
  s->groups = switchGroups(sw.cases, selector.type, false, &s->body_block, env);
  return s;
}

// Builds the groups of a switch statement or a switch expression, with their labels and
// statements. The scope of the body is handed back through bodyBlock, which is set even when there
// are no cases.
a_switch_block_statement_group* Attributor::switchGroups(std::span<ast::SwitchCase* const> cases,
                                                         const JType* selector, bool isExpression,
                                                         a_statement** bodyBlock, Env& env) {
  // The body block only carries the scope of the switch body.
  auto* body = _builder.arena().make<a_statement>();
  body->kind = stmk_block;
  // An empty switch has no first case to take a position from, so it gets 0.
  body->position = env.file != nullptr && !cases.empty() ? sequenceOf(env, cases.front()->offset) : 0;
  body->scope = _builder.newScope(sk_block, nullptr, env.scope);
  *bodyBlock = body;
  // Groups of statements use this scope together, so a variable declared under one case is in
  // scope in the cases after it.
  Env shared = env.nested(body->scope);
  a_switch_block_statement_group* first = nullptr;
  a_switch_block_statement_group* last = nullptr;
  for (const ast::SwitchCase* c : cases) {
    if (_stopped) break;
    auto* group = _builder.arena().make<a_switch_block_statement_group>();
    group->is_arrow = c->isArrow;
    // A rule has a scope of its own for its pattern variables; a group of
    // statements shares the body's.
    Env caseEnv = c->isArrow ? shared.nested(_builder.newScope(sk_block, nullptr, body->scope)) : shared;
    a_switch_label* lastLabel = nullptr;
    for (const ast::CaseLabel* l : c->labels) {
      // Appends a label to the group and returns it, so that a guard can be attached afterwards.
      auto add = [&](an_expr* e, bool isDefault) {
        auto* label = _builder.arena().make<a_switch_label>();
        label->expr = e;
        label->is_default = isDefault;
        (lastLabel == nullptr ? group->labels : lastLabel->next) = label;
        lastLabel = label;
        return label;
      };
      a_switch_label* label = nullptr;
      // Each item becomes a label of its own: `case 1, 2` gives two, in order.
      for (const ast::Node* item : l->items) label = add(caseItem(item, selector, caseEnv), false);
      // The default label has no expression. It follows the items, so `case null, default` gives a
      // label for null and then the default one.
      if (l->isDefault) label = add(nullptr, true);
      // The guard goes on the last label added. It is attributed after the items, because it may
      // use the variables their patterns declare, as in `case Integer i when i > 0`.
      if (l->guard != nullptr && label != nullptr) {
        label->guard = expr(l->guard, caseEnv, _factory.primitive(tk_boolean)).expr;
      }
    }
    // This applies to a switch expression alone. In a switch statement the same rule is an
    // ordinary expression statement, and a block or a throw after the arrow goes through
    // statementList in both.
    if (isExpression && c->isArrow && c->body.size() == 1 && c->body.front()->as<ast::ExpressionStmt>() != nullptr) {
      // case ... -> value: the value is yielded.
      a_statement* y = newStatement(stmk_yield, *c->body.front(), caseEnv);
      // The value aims at the same target type as a written yield would, and its type joins the
      // same list, so both forms count alike towards the result of the switch.
      Typed value = expr(c->body.front()->as<ast::ExpressionStmt>()->expr, caseEnv, caseEnv.yieldTarget);
      y->expr = value.expr;
      if (caseEnv.yields != nullptr) caseEnv.yields->push_back(value.type);
      group->statements = y;
    } else {
      group->statements = statementList(c->body, caseEnv);
    }
    (last == nullptr ? first : last->next) = group;
    last = group;
  }
  return first;
}

// Attributes one item of a case label: a pattern, an enum constant or an ordinary expression.
an_expr* Attributor::caseItem(const ast::Node* item, const JType* selector, Env& env) {
  if (item == nullptr) return nullptr;
  if (ast::isPattern(item->kind)) return pattern(static_cast<const ast::Pattern*>(item), selector, env);
  const auto* e = static_cast<const ast::Expr*>(item);
  // An enum constant is named without its type.
  if (const auto* n = e->as<ast::NameExpr>()) {
    // The constant is looked up in the selector's enum, so RED is found in `case RED` although it
    // need not be in scope at the switch.
    a_reference_type* owner = selector != nullptr && selector->kind == JKind::Class ? selector->declaration : nullptr;
    if (owner != nullptr && owner->form == tf_enum) {
      a_reference_type* declaring = nullptr;
      if (a_variable* constant = findField(selector, text(n->name, env), &declaring)) {
        return variableUse(constant, nullptr, selector, declaring, *e, env).expr;
      }
    }
  }
  // Other items, and names the enum does not have, are attributed as expressions, which also
  // reports an unknown name.
  return expr(e, env, selector).expr;
}

// Handles this(...) and super(...) as an expression statement around a constructor invocation. The
// class to search is the current one for this and its superclass for super.
a_statement* Attributor::explicitConstructorCall(const ast::ExplicitConstructorCall& call, Env& env) {
  a_statement* s = newStatement(stmk_expression, call, env);
  an_expr* e = newExpr(ek_explicit_constructor_invocation, call, env);
  e->is_super = call.isSuper;
  // The qualifier is the object before the dot in outer.super(...), which the superclass needs as
  // its enclosing instance.
  if (call.qualifier != nullptr) e->enclosing_object = expr(call.qualifier, env).expr;
  a_reference_type* cls = env.type;
  if (call.isSuper) {
    cls = env.type->superclass != nullptr ? env.type->superclass->reference_type : nullptr;
  }
  // The arguments are evaluated before the object exists: a static context.
  Env argsEnv = env;
  const JType* classType = nullptr;
  if (cls != nullptr) {
    const ClassGenerics& generics = _types.classGenerics(env.type);
    // For super the type comes from the extends clause with its arguments: in a class that extends
    // Base<String>, the constructor is looked up on Base<String>. Otherwise it is the class's own
    // type.
    classType = call.isSuper && generics.superclass != nullptr ? generics.superclass : _types.thisType(cls);
  }
  // Without a known class there is no constructor to look for, so the invocation is kept as it is.
  Typed t = cls == nullptr ? Typed{e, _factory.error()}
                           : constructorCall(e, cls, classType, call.arguments, call, argsEnv, nullptr, false);
  // The call gives no value, so its type is set to void here, over whatever the lookup of the
  // constructor left.
  t.expr->type = _builder.basicType(tk_void);
  s->expr = t.expr;
  return s;
}

}  // namespace frontend
