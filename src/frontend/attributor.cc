// Attribution of declarations: which bodies there are, in which environment
// each is attributed, implicit constructor invocations, imports.
#include "frontend/attributor.h"

#include "frontend/attributor_env.h"
#include "frontend/binary_name.h"

namespace frontend {

namespace {

// Looks at the top-level statements of the body and does not descend into nested blocks. A call at
// any position in that list counts, not just the first.
bool hasConstructorCall(const ast::Block* body) {
  if (body == nullptr) return false;
  for (const ast::Stmt* s : body->statements) {
    if (s->as<ast::ExplicitConstructorCall>() != nullptr) return true;
  }
  return false;
}

// Cuts at every dot: "a.b.C" gives a, b and C, and a name without dots gives one part. Empty text
// gives one empty part, so the result is never empty. The parts are views into the argument, whose
// characters must outlive them.
std::vector<std::u16string_view> splitDots(std::u16string_view written) {
  std::vector<std::u16string_view> parts;
  for (std::size_t start = 0;;) {
    const auto end = written.find(u'.', start);
    parts.push_back(written.substr(start, end == std::u16string_view::npos ? std::u16string_view::npos : end - start));
    if (end == std::u16string_view::npos) break;
    start = end + 1;
  }
  return parts;
}

}  // namespace

Attributor::Attributor(ModelBuilder& builder, BindingResults& results, TypeResolver& resolver, TypeSystem& types,
                       Reporter reporter)
    : _builder(builder),
      _results(results),
      _resolver(resolver),
      _types(types),
      _factory(types.factory()),
      _report(std::move(reporter)) {}

// Runs again in each round of attributeAll over the full lists. emplace leaves existing entries
// alone, so a repeat only adds what was bound since the last round.
void Attributor::indexSyntax() {
  for (const BoundType& b : _results.types) {
    if (b.syntax != nullptr) _typeOfSyntax.emplace(b.syntax, b.type);
  }
  for (const BoundMethod& b : _results.methods) _methodOfSyntax.emplace(b.syntax, b.method);
}

// Works in rounds, with two cursors that only move forward, so each unit's imports are resolved
// once and each type is visited once. Within a round the order matters: types are resolved,
// imports are looked up, and the syntax index is refreshed before a body is attributed, because
// attributeType finds methods and member types through that index.
void Attributor::attributeAll() {
  std::size_t units = 0;
  // On-demand sources may bind more types while attributing: loop to the end.
  while (!_stopped && (_attributedTypes < _results.types.size() || units < _results.units.size())) {
    _resolver.resolveAll();
    _resolver.enableCaches();
    for (; units < _results.units.size(); ++units) resolveImports(_results.units[units].unit);
    indexSyntax();
    // The end is fixed for this round. Types bound while bodies are attributed wait for the next
    // round, where they are first resolved and indexed.
    const std::size_t end = _results.types.size();
    for (; _attributedTypes < end && !_stopped; ++_attributedTypes) {
      // Taken as a copy because attributing can add to the list, which could move its elements
      // under a reference.
      const BoundType b = _results.types[_attributedTypes];
      // Local classes are attributed where they are declared.
      if (b.type->is_local || b.type->is_anonymous || b.syntax == nullptr) continue;
      // Member types are attributed with their outer type.
      if (b.type->scope != nullptr && b.type->scope->kind == sk_reference_type) continue;
      attributeType(b.type, *b.syntax, *b.file, nullptr);
    }
  }
}

// Pairs the model's members with the syntax. Methods and member types are found through the syntax
// maps, but fields, initializer blocks and enum constants are matched by position, so the model
// must list them in source order. Each member gets its own copy of the environment, so its static
// flag or return type does not leak into the next one.
void Attributor::attributeType(a_reference_type* type, const ast::TypeDecl& decl, const SourceFile& file,
                               Env* outer) {
  Env env;
  env.file = &file;
  env.type = type;
  env.scope = type->members;
  env.outer = outer;
  _types.ensureMembers(type);

  // Fields in declaration order, skipping enum constants and record components.
  std::vector<a_variable*> fields;
  std::vector<an_initialization_block*> blocks;
  std::vector<a_variable*> constants;
  std::vector<a_method*> implicitConstructors;
  for (a_declaration* d = type->members->declarations; d != nullptr; d = d->next) {
    if (d->kind == dk_variable) {
      auto* v = static_cast<a_variable*>(d);
      if (v->is_enum_constant) {
        constants.push_back(v);
      } else if (!v->is_record_component) {
        fields.push_back(v);
      }
    } else if (d->kind == dk_initialization_block) {
      blocks.push_back(static_cast<an_initialization_block*>(d));
    } else if (d->kind == dk_method) {
      auto* m = static_cast<a_method*>(d);
      if (m->is_constructor && m->is_implicit) implicitConstructors.push_back(m);
    }
  }
  // Stops at the shorter of the two lists. Constants are handled as static code, before the other
  // members.
  for (std::size_t i = 0; i < constants.size() && i < decl.enumConstants.size() && !_stopped; ++i) {
    Env constantEnv = env;
    constantEnv.isStatic = true;
    attributeEnumConstant(constants[i], *decl.enumConstants[i], type, constantEnv);
  }
  std::size_t nextField = 0;
  std::size_t nextBlock = 0;
  for (const ast::Decl* member : decl.members) {
    if (_stopped) return;
    if (const auto* field = member->as<ast::FieldDecl>()) {
      for (const ast::VariableDeclarator* declarator : field->variables) {
        if (nextField >= fields.size()) break;
        // The cursor moves for each declarator, with or without an initializer. For "int a, b = 1;
        // int c;" the fields are a, b and c, and the initializer goes to index 1; advancing only
        // on initializers would give it to a.
        a_variable* v = fields[nextField++];
        Env fieldEnv = env;
        fieldEnv.isStatic = (v->modifiers & MOD_STATIC) != 0;
        if (declarator->initializer != nullptr) attributeFieldInitializer(v, *declarator, fieldEnv);
      }
    } else if (const auto* init = member->as<ast::Initializer>()) {
      if (nextBlock >= blocks.size()) continue;
      an_initialization_block* b = blocks[nextBlock++];
      Env blockEnv = env;
      blockEnv.isStatic = init->isStatic;
      blockEnv.returnType = _factory.voidType();
      if (init->body != nullptr) b->body = block(*init->body, blockEnv);
    } else if (const auto* method = member->as<ast::MethodDecl>()) {
      auto it = _methodOfSyntax.find(method);
      if (it != _methodOfSyntax.end()) attributeMethod(it->second, *method, env);
    } else if (const auto* nested = member->as<ast::TypeDecl>()) {
      auto it = _typeOfSyntax.find(nested);
      if (it != _typeOfSyntax.end()) attributeType(it->second, *nested, file, outer);
    }
  }
  // These constructors have no syntax to meet in the loop above, so they get their bodies here.
  for (a_method* m : implicitConstructors) attributeImplicitConstructor(m, type, env);
}

// The body is attributed first and the implicit super() is put in front afterwards, so "A() { x =
// 1; }" ends up as super() followed by the assignment. Methods without a body are left untouched.
void Attributor::attributeMethod(a_method* method, const ast::MethodDecl& decl, Env& classEnv) {
  if (decl.body == nullptr) return;
  Env env = classEnv;
  env.method = method;
  env.isStatic = (method->modifiers & MOD_STATIC) != 0;
  env.scope = method->parameters;
  env.returnType = method->is_constructor ? _factory.voidType() : _types.methodGenerics(method).result;
  method->body = block(*decl.body, env);
  if (method->is_constructor && !hasConstructorCall(decl.body) && method->body != nullptr) {
    // Every constructor without this(...) or super(...) starts with super().
    an_expr* call = generatedSuperCall(classEnv.type, method->body->position, env);
    if (call != nullptr) {
      auto* s = _builder.arena().make<a_statement>();
      s->kind = stmk_expression;
      s->position = method->body->position;
      s->expr = call;
      // The old first statement must be saved as the successor before the head is replaced, or the
      // written body would be lost.
      s->next = method->body->statements;
      method->body->statements = s;
    }
  }
}

// Builds a block holding just the super() call, or an empty block when there is no superclass to
// call. A constructor that already has a body is skipped, so a second call changes nothing.
void Attributor::attributeImplicitConstructor(a_method* method, a_reference_type* type, Env& classEnv) {
  if (method->body != nullptr) return;
  Env env = classEnv;
  env.method = method;
  env.scope = method->parameters;
  auto* body = _builder.arena().make<a_statement>();
  body->kind = stmk_block;
  body->position = method->position;
  body->scope = _builder.newScope(sk_block, nullptr, method->parameters);
  an_expr* call = generatedSuperCall(type, method->position, env);
  if (call != nullptr) {
    auto* s = _builder.arena().make<a_statement>();
    s->kind = stmk_expression;
    s->position = method->position;
    s->expr = call;
    body->statements = s;
  }
  method->body = body;
}

// Returns null for interfaces and for a class without a resolved superclass, and callers then add
// no statement. Otherwise an expression is returned even if no constructor was chosen, with its
// constructor left null.
an_expr* Attributor::generatedSuperCall(a_reference_type* type, unsigned int position, Env& env) {
  if (type->kind != dk_class || type->superclass == nullptr || type->superclass->reference_type == nullptr) {
    return nullptr;
  }
  a_reference_type* super = type->superclass->reference_type;
  auto* e = _builder.arena().make<an_expr>();
  e->kind = ek_explicit_constructor_invocation;
  e->is_super = true;
  e->is_generated = true;
  e->position = position;
  e->type = _builder.basicType(tk_void);
  // The superclass's constructor without parameters (an enum's takes the
  // name and ordinal, which the compiler passes).
  std::vector<Candidate> candidates;
  collectConstructors(super, candidates);
  a_method* chosen = nullptr;
  // A constructor without parameters wins at once, whatever the order. One whose single parameter
  // is varargs is only kept as a fallback: with A(int...) and A() the choice is A(), with
  // A(int...) alone it is that one.
  for (const Candidate& c : candidates) {
    const bool noParameters = c.method->parameters == nullptr || c.method->parameters->declarations == nullptr;
    if (noParameters || (c.method->is_varargs && c.formals.size() == 1)) {
      chosen = c.method;
      if (noParameters) break;
    }
  }
  if (chosen == nullptr && type->form == tf_enum && !candidates.empty()) chosen = candidates.front().method;
  e->constructor = chosen;
  (void)env;
  return e;
}

void Attributor::attributeFieldInitializer(a_variable* field, const ast::VariableDeclarator& declarator, Env& env) {
  field->initializer = initializer(declarator.initializer, _types.variableType(field), env);
}

// Calls itself for nested braces, going down one array dimension each time. For "int[][] m = {{1},
// {2}}" the outer list expects int[][], each inner list int[], and the numbers int. Braces where
// no array type is expected give their elements the error type, so they are still attributed.
a_variable_initializer* Attributor::initializer(const ast::Expr* init, const JType* type, Env& env) {
  if (init == nullptr) return nullptr;
  auto* out = _builder.arena().make<a_variable_initializer>();
  if (const auto* array = init->as<ast::ArrayInitializer>()) {
    out->is_array = true;
    const JType* element = type != nullptr && type->kind == JKind::Array ? type->element : _factory.error();
    a_variable_initializer* last = nullptr;
    for (const ast::Expr* e : array->elements) {
      a_variable_initializer* item = initializer(e, element, env);
      if (item == nullptr) continue;
      (last == nullptr ? out->elements : last->next) = item;
      last = item;
    }
    return out;
  }
  out->expr = expr(init, env, type).expr;
  return out;
}

void Attributor::attributeEnumConstant(a_variable* constant, const ast::EnumConstant& syntax, a_reference_type* type,
                                       Env& env) {
  // The constant is initialised by a creation of its enum (or of its body).
  an_expr* e = newExprAt(ek_new, syntax.name.offset, env);
  e->class_type = _builder.reference(_builder.typeOf(type), e->position);
  if (syntax.body != nullptr) {
    auto it = _typeOfSyntax.find(syntax.body);
    if (it != _typeOfSyntax.end()) {
      // The constant's body is treated like an anonymous class: it is attributed with the
      // constant's environment around it, while the constructor call below is still resolved
      // against the enum itself.
      e->anonymous_class = it->second;
      attributeType(it->second, *syntax.body, *env.file, &env);
    }
  }
  Typed t = constructorCall(e, type, _factory.classType(type), syntax.arguments, syntax, env, nullptr, false);
  auto* init = _builder.arena().make<a_variable_initializer>();
  init->expr = t.expr;
  constant->initializer = init;
}

// Moves a local or anonymous class from the scope the binder gave it into
// the block scope where it is declared, so that the code around it is seen
// from its members.
void Attributor::placeLocalType(a_reference_type* local, Env& env) {
  a_scope* target = env.scope;
  if (target == nullptr || local->scope == target) return;
  a_scope* old = local->scope;
  if (target->kind != sk_block) {
    // Field initializers and enum constants have no block: keep the binder's.
    return;
  }
  // Declarations are chained through their own next pointer, so the class must leave the old list
  // before it joins the new one. Its member scope is moved before the emptiness test, since it
  // would otherwise count as a child and keep the old scope attached.
  if (old != nullptr) {
    ModelBuilder::removeDeclaration(old, local);
    if (local->members != nullptr && local->members->parent == old) ModelBuilder::moveScope(local->members, target);
    if (old->declarations == nullptr && old->first_child == nullptr) ModelBuilder::detachScope(old);
  }
  ModelBuilder::addDeclaration(target, local);
}

// The class is placed first, so that its bodies are attributed from its final position. A
// declaration the binder did not record is ignored.
void Attributor::attributeLocalType(const ast::TypeDecl& decl, Env& env) {
  auto it = _typeOfSyntax.find(&decl);
  if (it == _typeOfSyntax.end()) return;
  placeLocalType(it->second, env);
  attributeType(it->second, decl, *env.file, &env);
}

// ---- imports --------------------------------------------------------------------------

void Attributor::resolveImports(a_compilation_unit* unit) {
  const BoundUnit* bound = nullptr;
  for (const BoundUnit& u : _results.units) {
    if (u.unit == unit) bound = &u;
  }
  if (bound == nullptr) return;
  std::size_t index = 0;
  // The index runs beside the syntax's import list to locate messages. It advances in the loop
  // header, so skipped imports do not shift it.
  for (an_import_declaration* i = unit->imports; i != nullptr; i = i->next, ++index) {
    if (i->is_module || i->written_name == nullptr) continue;
    const std::u16string_view written(i->written_name, i->written_name_length);
    std::vector<std::u16string_view> parts = splitDots(written);
    // A single static import ends in a member name: for "a.b.C.max" the class a.b.C is looked up.
    // The member itself is not checked here.
    if (i->is_static && !i->on_demand && parts.size() > 1) parts.pop_back();
    a_declaration* imported = _resolver.findQualified(parts);
    if (imported == nullptr && i->on_demand && !i->is_static) {
      // A package: known when the class path or the sources have classes in it.
      std::string slashed = toUtf8(written);
      // Packages are looked up with slashes, so "java.util" becomes "java/util".
      for (char& c : slashed) c = c == '.' ? '/' : c;
      if (_resolver.packageExists(slashed)) imported = _builder.package(written);
    }
    i->imported = imported;
    if (imported == nullptr && index < bound->syntax->imports.size()) {
      Env env;
      env.file = bound->file;
      report(env, bound->syntax->imports[index]->name.offset(), MessageId::ImportNotFound,
             {FillIn{'n', std::u16string(written)}});
    }
  }
}

// ---- diagnostics and positions ------------------------------------------------------------

void Attributor::report(const Env& env, std::uint32_t offset, MessageId id, std::vector<FillIn> fillIns) {
  if (_stopped || env.file == nullptr || !_report) return;
  // A reporter that returns false stops the work: the loops over types and members end, and later
  // messages are dropped.
  if (!_report(*env.file, offset, id, std::move(fillIns))) _stopped = true;
}

unsigned int Attributor::sequenceOf(const Env& env, std::uint32_t offset) const {
  if (env.file == nullptr) return 0;
  auto it = _results.firstSequence.find(env.file);
  const std::uint32_t first = it == _results.firstSequence.end() ? 0 : it->second;
  return first + env.file->lineOf(offset);
}

}  // namespace frontend
