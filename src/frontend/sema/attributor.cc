// Attribution of declarations: which bodies there are, in which environment
// each is attributed, implicit constructor invocations, imports.
#include "frontend/sema/attributor.h"

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "frontend/base/binary_name.h"
#include "frontend/sema/attributor_env.h"

namespace frontend {

namespace {

bool hasConstructorCall(const ast::Block* body) {
  if (body == nullptr) return false;
  for (const ast::Stmt* s : body->statements) {
    if (s->as<ast::ExplicitConstructorCall>() != nullptr) return true;
  }
  return false;
}

}  // namespace

Attributor::Attributor(ModelBuilder& builder, BindingResults& results, TypeResolver& resolver, TypeSystem& types,
                       Reporter reporter)
    : _builder(builder),
      _results(results),
      _resolver(resolver),
      _types(types),
      _factory(types.factory()),
      _report(std::move(reporter)),
      _scopeIndex(resolver.scopeIndex()) {}

bool Attributor::attributeAll(const std::function<bool()>& goOn) {
  // On-demand sources may bind more types while attributing: loop to the end.
  while (!_stopped && (_attributedTypes < _results.types.size() || _checkedUnits < _results.units.size())) {
    const std::size_t end = checkDeclarations();
    for (; _attributedTypes < end && !_stopped; ++_attributedTypes) {
      if (goOn && !goOn()) return false;
      attributeBound(_attributedTypes);
    }
  }
  return true;
}

std::size_t Attributor::checkDeclarations() {
  _resolver.resolveAll();
  _resolver.enableCaches();
  for (; _checkedUnits < _results.units.size(); ++_checkedUnits) {
    resolveImports(_results.units[_checkedUnits]);
    checkUnitTypesUnique(_results.units[_checkedUnits]);
  }
  const std::size_t end = _results.types.size();
  for (; _checkedTypes < end; ++_checkedTypes) {
    const BoundType& b = _results.types[_checkedTypes];
    if (b.syntax != nullptr) checkHierarchy(b.type, *b.syntax, *b.file);
  }
  return end;
}

bool Attributor::attributesOnItsOwn(std::size_t index) const {
  const BoundType& b = _results.types[index];
  // Local classes are attributed where they are declared.
  if (b.type->is_local || b.type->is_anonymous || b.syntax == nullptr) return false;
  // Member types are attributed with their outer type.
  return b.type->scope == nullptr || b.type->scope->kind != sk_reference_type;
}

void Attributor::attributeBound(std::size_t index) {
  if (!attributesOnItsOwn(index)) return;
  const BoundType b = _results.types[index];
  attributeType(b.type, *b.syntax, *b.file, nullptr);
}

void Attributor::attributeType(a_reference_type* type, const ast::TypeDecl& decl, const SourceFile& file,
                               Env* outer) {
  Env env;
  env.file = &file;
  env.type = type;
  env.scope = type->members;
  env.outer = outer;
  _types.ensureMembers(type);
  checkMembersUnique(type, file);
  checkAnnotations(decl.modifiers.annotations, type->members, file);
  for (const ast::Decl* member : decl.members) {
    if (const auto* field = member->as<ast::FieldDecl>()) checkAnnotations(field->modifiers.annotations, type->members, file);
  }
  for (const ast::EnumConstant* constant : decl.enumConstants) checkAnnotations(constant->annotations, type->members, file);
  for (const ast::TypeParameter* p : decl.typeParameters) {
    for (const ast::TypeNode* bound : p->bounds) _resolver.reportUnknownTypes(bound, type->members, file, true);
  }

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
      if (a_method* m = _types.syntaxIndex().methodOf(method)) attributeMethod(m, *method, env);
    } else if (const auto* nested = member->as<ast::TypeDecl>()) {
      if (a_reference_type* t = _types.syntaxIndex().typeOf(nested)) attributeType(t, *nested, file, outer);
    }
  }
  for (a_method* m : implicitConstructors) attributeImplicitConstructor(m, type, env);
}

void Attributor::attributeMethod(a_method* method, const ast::MethodDecl& decl, Env& classEnv) {
  checkAnnotations(decl.modifiers.annotations, method->parameters, *classEnv.file);
  for (const ast::Parameter* p : decl.parameters) checkAnnotations(p->modifiers.annotations, method->parameters, *classEnv.file);
  for (const ast::TypeParameter* p : decl.typeParameters) {
    for (const ast::TypeNode* bound : p->bounds) {
      _resolver.reportUnknownTypes(bound, method->parameters, *classEnv.file, true);
    }
  }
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
      s->next = method->body->statements;
      method->body->statements = s;
    }
  }
}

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
  if (type->is_anonymous) {
    if (a_method* const* base = _anonymousBaseConstructors.find(type)) {
      e->constructor = *base;
      return e;
    }
  }
  std::vector<Candidate> candidates;
  collectConstructors(super, candidates);
  a_method* chosen = nullptr;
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
  Typed t = constructorCall(e, type, _factory.classType(type), syntax.arguments, syntax, env, nullptr, false);
  if (syntax.body != nullptr) {
    if (a_reference_type* body = typeOfSyntax(syntax.body)) {
      _builder.extension(e).anonymous_class = body;
      _anonymousBaseConstructors.set(body, e->constructor);
      attributeType(body, *syntax.body, *env.file, &env);
    }
  }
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
  if (old != nullptr) {
    ModelBuilder::removeDeclaration(old, local);
    _scopeIndex.forget(old);
    if (local->members != nullptr && local->members->parent == old) ModelBuilder::moveScope(local->members, target);
    if (old->declarations == nullptr && old->first_child == nullptr) ModelBuilder::detachScope(old);
  }
  ModelBuilder::addDeclaration(target, local);
}

void Attributor::attributeLocalType(const ast::TypeDecl& decl, Env& env) {
  a_reference_type* local = typeOfSyntax(&decl);
  if (local == nullptr) return;
  placeLocalType(local, env);
  attributeType(local, decl, *env.file, &env);
}

// The offset of a declaration's name in its file: on the line of the name,
// where the name is first written on it.
std::uint32_t Attributor::offsetOfName(const SourceFile& file, const a_declaration* d) const {
  auto it = _results.firstSequence.find(&file);
  const std::uint32_t first = it == _results.firstSequence.end() ? 0 : it->second;
  const std::uint32_t line = d->name_position.first_sequence > first ? d->name_position.first_sequence - first : 1;
  const std::vector<std::uint32_t>& starts = file.lineStarts();
  if (line == 0 || line > starts.size()) return 0;
  const std::uint32_t start = starts[line - 1];
  const std::uint32_t end = line < starts.size() ? starts[line] : static_cast<std::uint32_t>(file.text().size());
  const std::u16string_view text = file.text().substr(start, end - start);
  const std::size_t at = d->name == nullptr ? std::u16string_view::npos : text.find(std::u16string_view(d->name, d->name_length));
  return start + (at == std::u16string_view::npos ? 0 : static_cast<std::uint32_t>(at));
}

// Two fields, two member types or two methods with the same erased
// parameter types may not share a name in one class.
void Attributor::checkMembersUnique(a_reference_type* type, const SourceFile& file) {
  Env env;
  env.file = &file;
  const std::u16string where = type->name != nullptr ? std::u16string(type->name, type->name_length)
                                                     : messageText(static_cast<int>(MessageId::FillInThisClass));
  auto sameParameters = [](const a_method* a, const a_method* b) {
    const a_declaration* x = a->parameters != nullptr ? a->parameters->declarations : nullptr;
    const a_declaration* y = b->parameters != nullptr ? b->parameters->declarations : nullptr;
    for (; x != nullptr && y != nullptr; x = x->next, y = y->next) {
      const a_type_reference* tx = static_cast<const a_variable*>(x)->type;
      const a_type_reference* ty = static_cast<const a_variable*>(y)->type;
      if (tx == nullptr || ty == nullptr || tx->type != ty->type) return false;
    }
    return x == nullptr && y == nullptr;
  };
  // A method's name and parameter types hashed, or nothing when a parameter
  // has no type reference (such a method clashes with none).
  auto signatureHash = [](const a_method* m, std::u16string_view name) -> std::optional<std::size_t> {
    std::size_t h = std::hash<std::u16string_view>{}(name) * 2 + (m->is_constructor ? 1 : 0);
    for (const a_declaration* p = m->parameters != nullptr ? m->parameters->declarations : nullptr; p != nullptr;
         p = p->next) {
      const a_type_reference* t = static_cast<const a_variable*>(p)->type;
      if (t == nullptr) return std::nullopt;
      h = h * 0x100000001b3ull ^ std::hash<const void*>{}(t->type);
    }
    return h;
  };
  // Fields clash with the earlier fields of their name, member types with
  // the earlier member types, methods with the earlier methods of the same
  // kind and parameter types: each member is looked up among the earlier
  // ones by hash, and the duplicates are reported in declaration order.
  std::unordered_set<std::u16string_view> fields;
  std::unordered_set<std::u16string_view> memberTypes;
  std::unordered_multimap<std::size_t, const a_method*> methods;
  for (a_declaration* d = type->members != nullptr ? type->members->declarations : nullptr; d != nullptr; d = d->next) {
    if (d->name == nullptr || d->kind == dk_initialization_block) continue;
    if (d->kind == dk_method && static_cast<a_method*>(d)->is_implicit) continue;
    const std::u16string_view name(d->name, d->name_length);
    bool duplicate = false;
    if (d->kind == dk_variable) {
      duplicate = !fields.insert(name).second;
    } else if (d->kind == dk_class || d->kind == dk_interface) {
      duplicate = !memberTypes.insert(name).second;
    } else if (d->kind == dk_method) {
      const auto* m = static_cast<const a_method*>(d);
      const std::optional<std::size_t> hash = signatureHash(m, name);
      if (!hash) continue;
      const auto [first, last] = methods.equal_range(*hash);
      for (auto it = first; it != last && !duplicate; ++it) {
        const a_method* other = it->second;
        duplicate = std::u16string_view(other->name, other->name_length) == name &&
                    other->is_constructor == m->is_constructor && sameParameters(m, other);
      }
      methods.emplace(*hash, m);
    }
    if (duplicate) {
      report(env, offsetOfName(file, d), MessageId::DuplicateDeclaration,
             {FillIn{'n', std::u16string(name)}, FillIn{'s', where}});
    }
  }
}

// The top-level types of a unit have different names.
void Attributor::checkUnitTypesUnique(const BoundUnit& unit) {
  Env env;
  env.file = unit.file;
  std::unordered_set<std::u16string_view> seen;
  for (a_declaration* d = unit.unit->scope != nullptr ? unit.unit->scope->declarations : nullptr; d != nullptr;
       d = d->next) {
    if (d->name == nullptr) continue;
    const std::u16string_view name(d->name, d->name_length);
    if (!seen.insert(name).second) {
      report(env, offsetOfName(*unit.file, d), MessageId::DuplicateDeclaration,
             {FillIn{'n', std::u16string(name)}, messageFillIn('s', MessageId::FillInThisFile)});
    }
  }
}

// Whether a type has a static member (field, method or member type) of that name.
bool Attributor::hasStaticMember(a_declaration* type, std::u16string_view name) {
  if (type->kind != dk_class && type->kind != dk_interface) return false;
  auto* t = static_cast<a_reference_type*>(type);
  a_reference_type* declaring = nullptr;
  if (a_variable* v = findFieldIn(t, name, &declaring, 0); v != nullptr && (v->modifiers & MOD_STATIC) != 0) return true;
  std::vector<Candidate> methods;
  collectMethods(t, name, methods, 0);
  for (const Candidate& c : methods) {
    if ((c.method->modifiers & MOD_STATIC) != 0) return true;
  }
  return _resolver.memberType(t, name) != nullptr;
}

namespace {

// Whether inner is type or declared inside it.
bool enclosedBy(const a_reference_type* inner, const a_reference_type* type) {
  int depth = 0;
  for (const a_declaration* d = inner; d != nullptr && depth < 256; ++depth) {
    if (d == type) return true;
    const a_scope* s = d->scope;
    while (s != nullptr && s->declaration == nullptr) s = s->parent;  // block scopes of local classes
    d = s != nullptr ? s->declaration : nullptr;
    if (d != nullptr && d->kind == dk_package) return false;
  }
  return false;
}

// Whether type declares member types.
bool hasMemberTypes(const a_reference_type* type) {
  for (const a_declaration* d = type->members != nullptr ? type->members->declarations : nullptr; d != nullptr;
       d = d->next) {
    if (d->kind == dk_class || d->kind == dk_interface) return true;
  }
  return false;
}

// Whether target is reachable from start through interfaces (and superclasses).
bool reaches(a_reference_type* start, const a_reference_type* target) {
  std::vector<a_reference_type*> work{start};
  std::unordered_set<const a_reference_type*> seen;
  while (!work.empty() && seen.size() < 100000) {
    a_reference_type* t = work.back();
    work.pop_back();
    if (t == nullptr || !seen.insert(t).second) continue;
    if (t == target) return true;
    if (t->superclass != nullptr) work.push_back(t->superclass->reference_type);
    for (a_class_reference* i = t->interfaces; i != nullptr; i = i->next) work.push_back(i->reference_type);
  }
  return false;
}

}  // namespace

// The supertypes written for a type: a class extends a class and implements
// interfaces, an interface extends interfaces, and no type is its own
// supertype. A cycle is cut (the superclass becomes Object, the interface
// that closes it is dropped), so that no walk over the supertypes loops.
void Attributor::checkHierarchy(a_reference_type* type, const ast::TypeDecl& decl, const SourceFile& file) {
  if (decl.isAnonymous || decl.isImplicit) return;
  Env env;
  env.file = &file;
  const std::u16string name = displayName(type);
  a_reference_type* object = _types.known("java/lang/Object");
  if (type->superclass != nullptr && decl.superclass != nullptr && type->kind == dk_class) {
    a_reference_type* super = type->superclass->reference_type;
    if (super != nullptr && !super->is_error && super->kind == dk_interface) {
      report(env, decl.superclass->offset, MessageId::ExpectedClass, {FillIn{'n', displayName(super)}});
    }
    // A class enclosed by type can be named in a header above it only
    // through the member types of type. Without those, the walk may stop at
    // a class whose own chain was found free of cycles: a chain through it
    // that met type again would have met it too.
    const bool mayReachInner = hasMemberTypes(type);
    std::unordered_set<const a_reference_type*> seen;
    bool cyclic = false;
    bool ended = false;  // at the top of the chain, or at a class whose chain is known
    for (a_reference_type* c = super; seen.size() < 100000;
         c = c->superclass != nullptr ? c->superclass->reference_type : nullptr) {
      if (c == nullptr || (!mayReachInner && _acyclicSuperclasses.count(c) != 0)) {
        ended = true;
        break;
      }
      if (c == type || enclosedBy(c, type)) {
        cyclic = true;
        break;
      }
      if (!seen.insert(c).second) break;  // a cycle further up is reported there
    }
    if (cyclic) {
      report(env, decl.superclass->offset, MessageId::CyclicInheritance, {FillIn{'n', name}});
      type->superclass->reference_type = object;
    } else if (ended) {
      _acyclicSuperclasses.insert(type);
    }
  }
  std::size_t index = 0;
  a_class_reference* previous = nullptr;
  for (a_class_reference* i = type->interfaces; i != nullptr; ++index) {
    a_class_reference* next = i->next;
    const ast::TypeNode* written = index < decl.interfaces.size() ? decl.interfaces[index] : nullptr;
    a_reference_type* super = i->reference_type;
    const std::uint32_t offset = written != nullptr ? written->offset : decl.offset;
    if (super != nullptr && !super->is_error && super->kind != dk_interface) {
      report(env, offset, MessageId::ExpectedInterface, {FillIn{'n', displayName(super)}});
    }
    if (super != nullptr && (super == type || reaches(super, type))) {
      report(env, offset, MessageId::CyclicInheritance, {FillIn{'n', name}});
      (previous == nullptr ? type->interfaces : previous->next) = next;
    } else {
      previous = i;
    }
    i = next;
  }
}

// The annotations written on a declaration name annotation interfaces; their
// element values are not part of the model.
void Attributor::checkAnnotations(std::span<ast::Annotation* const> annotations, a_scope* scope,
                                  const SourceFile& file) {
  for (const ast::Annotation* a : annotations) {
    if (a == nullptr || a->typeName.empty()) continue;
    const std::u16string_view text = file.text();
    a_reference_type* found = nullptr;
    const TypeNameLookup first = _resolver.lookupSimple(a->typeName.parts.front().in(text), scope);
    if (first.type != nullptr) {
      found = first.type;
      for (std::size_t i = 1; found != nullptr && i < a->typeName.parts.size(); ++i) {
        found = _resolver.memberType(found, a->typeName.parts[i].in(text));
      }
    } else {
      std::vector<std::u16string_view> parts;
      for (const ast::Name& n : a->typeName.parts) parts.push_back(n.in(text));
      found = _resolver.findQualified(parts);
    }
    if (found != nullptr) continue;
    std::u16string written;
    for (const ast::Name& n : a->typeName.parts) {
      if (!written.empty()) written += u'.';
      written += n.in(text);
    }
    Env env;
    env.file = &file;
    report(env, a->typeName.offset(), MessageId::TypeNotFound, {FillIn{'n', written}});
  }
}

// ---- imports --------------------------------------------------------------------------

void Attributor::resolveImports(const BoundUnit& boundUnit) {
  const BoundUnit* bound = &boundUnit;
  a_compilation_unit* unit = bound->unit;
  std::size_t index = 0;
  for (an_import_declaration* i = unit->imports; i != nullptr; i = i->next, ++index) {
    if (i->written_name == nullptr) continue;
    const std::u16string_view written(i->written_name, i->written_name_length);
    if (i->is_module) {
      // "import module m": m must be a module of the class path.
      if (!_resolver.moduleExists(written) && index < bound->syntax->imports.size()) {
        Env env;
        env.file = bound->file;
        report(env, bound->syntax->imports[index]->name.offset(), MessageId::ImportNotFound,
               {FillIn{'n', std::u16string(written)}});
      }
      continue;
    }
    std::vector<std::u16string_view> parts = splitDotted(written);
    if (i->is_static && !i->on_demand && parts.size() > 1) parts.pop_back();
    a_declaration* imported = _resolver.findQualified(parts);
    if (imported != nullptr && i->is_static && !i->on_demand && !hasStaticMember(imported, splitDotted(written).back())) {
      // import static T.m names a static field, method or member type of T.
      imported = nullptr;
    }
    if (imported == nullptr && i->on_demand && !i->is_static) {
      // A package: known when the class path or the sources have classes in it.
      std::string slashed = toUtf8(written);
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
  if (!_report(*env.file, offset, id, std::move(fillIns))) _stopped = true;
}

unsigned int Attributor::sequenceOf(const Env& env, std::uint32_t offset) const {
  if (env.file == nullptr) return 0;
  // Positions come mostly in text order: the line of the last one, or the
  // next, is tried before a search.
  LineCache& c = _lineCache;
  if (c.file != env.file) {
    auto it = _results.firstSequence.find(env.file);
    c = LineCache{env.file, it == _results.firstSequence.end() ? 0 : it->second, 0, 0, 0};
  }
  const std::vector<std::uint32_t>& starts = env.file->lineStarts();
  if (c.line != 0 && offset >= c.start && offset < c.end) return c.first + c.line;
  const std::uint32_t line = env.file->lineOf(offset, c.line + 1);
  c.line = line;
  c.start = starts[line - 1];
  c.end = line < starts.size() ? starts[line] : UINT32_MAX;
  return c.first + line;
}

}  // namespace frontend
