// Attribution of names: variables in scope, fields through the class
// hierarchy and the enclosing classes, static imports, and qualified names
// that are packages, types or expressions.
#include "frontend/sema/attributor.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

#include "frontend/base/binary_name.h"
#include "frontend/base/visited_set.h"
#include "frontend/sema/attributor_env.h"

namespace frontend {

namespace {


// A null declaration or one without a name gives an empty view. Otherwise the view points at the
// declaration's own characters, so it must not outlive them.
std::u16string_view nameOf(const a_declaration* d) {
  return d == nullptr || d->name == nullptr ? std::u16string_view() : std::u16string_view(d->name, d->name_length);
}

}  // namespace

// A class as messages name it: its qualified name, with '.' for nesting
// ("p.Outer.Inner", "p.Outer.1" for an anonymous class).
std::u16string Attributor::displayName(const a_reference_type* type) {
  std::u16string out;
  if (type == nullptr) return out;
  // With no binary name there is nothing to show the nesting, so the simple name stands in.
  if (type->binary_name == nullptr) return std::u16string(nameOf(type));
  for (const char* c = type->binary_name; *c != 0; ++c) {
    // The step through unsigned char matters where char is signed: a byte 0xE9 becomes 0x00E9,
    // while a direct widening would sign-extend it to 0xFFE9.
    out += *c == '/' || *c == '$' ? u'.' : static_cast<char16_t>(static_cast<unsigned char>(*c));
  }
  return out;
}

// The name is an offset and a length into the text of env's file, so it must come from that same
// file. Without a file the result is empty.
std::u16string_view Attributor::text(ast::Name n, const Env& env) const {
  return env.file == nullptr ? std::u16string_view() : n.in(env.file->text());
}

// Resolves the written type, then has the resolver walk the syntax again to report what is
// unknown, but just when something may be. String[][] that resolved skips the walk;
// List<Missing>[] takes it, since an unknown argument need not turn the type around it into an
// error.
const JType* Attributor::typeOf(const ast::TypeNode* type, Env& env) {
  const JType* t = _types.fromSyntax(type, TypeContext{env.scope, env.file});
  // A type that resolved and has no type arguments has nothing unknown in it.
  auto hasArguments = [](const ast::TypeNode* n) {
    while (n != nullptr && n->as<ast::ArrayType>() != nullptr) n = n->as<ast::ArrayType>()->element;
    const auto* c = n != nullptr ? n->as<ast::ClassType>() : nullptr;
    if (c == nullptr) return false;
    // Arguments may sit on an outer segment, as in Outer<String>.Inner, so the last segment alone
    // would not do.
    for (const ast::TypeSegment& s : c->segments) {
      if (s.hasTypeArguments) return true;
    }
    return false;
  };
  // Errors are looked for under the array levels: for Missing[][] the outer type is an array, and
  // the leaf is what failed.
  const JType* leaf = t;
  while (leaf->kind == JKind::Array) leaf = leaf->element;
  if (type != nullptr && env.file != nullptr && (leaf->isError() || hasArguments(type))) {
    _resolver.reportUnknownTypes(type, env.scope, *env.file, true);
  }
  return t;
}

// A type reference to t as the model keeps one: arrays with the chain of
// their element references, class types with their name as written.
a_type_reference* Attributor::referenceTo(const JType* t, unsigned int position, const ast::TypeNode* written,
                                          const Env& env) {
  a_type_reference* ref = _builder.reference(_types.erasure(t), position);
  const ast::TypeNode* leaf = written;
  while (leaf != nullptr && leaf->as<ast::ArrayType>() != nullptr) leaf = leaf->as<ast::ArrayType>()->element;
  // Each call peels one array level off the type, and one off the syntax where the syntax has one.
  // String[][] gives three linked references, for String[][], String[] and String, and the
  // innermost alone gets the written name.
  if (t != nullptr && t->kind == JKind::Array) {
    ref->element = referenceTo(t->element, position,
                               written != nullptr && written->as<ast::ArrayType>() != nullptr
                                   ? written->as<ast::ArrayType>()->element
                                   : written,
                               env);
    return ref;
  }
  const auto* classType = leaf != nullptr ? leaf->as<ast::ClassType>() : nullptr;
  if (classType != nullptr && !classType->segments.empty() && env.file != nullptr) {
    const ast::Name last = classType->segments.back().name;
    // The written name is the last segment, List for java.util.List. It points into the file's
    // text without a copy, so that text must live as long as the reference.
    ref->written_name = env.file->text().data() + last.offset;
    ref->written_name_length = last.length;
  }
  return ref;
}

// _localTypes is asked first because declareLocal puts the full type there, while the reference in
// the model is built from the erasure. Variables not entered there use the type of their
// declaration.
const JType* Attributor::localVariableType(a_variable* v) {
  if (const JType* const* known = _localTypes.find(v)) return *known;
  return _types.variableType(v);
}

a_variable* Attributor::errorVariable(std::u16string_view name) {
  auto [it, inserted] = _errorVariables.emplace(std::u16string(name), nullptr);
  if (inserted) {
    auto* v = _builder.arena().make<a_variable>();
    v->kind = dk_variable;
    v->is_error = true;
    v->name = _builder.name(name);
    v->name_length = static_cast<unsigned int>(name.size());
    v->type = _builder.reference(_builder.basicType(tk_error));
    it->second = v;
  }
  return it->second;
}

// Depth 0 is the entry that remembers results, and any other depth runs the search itself. The
// declaring class is remembered with the field, because callers need it on a repeated lookup too.
// A miss is stored as a null pair, so it is not searched again.
a_variable* Attributor::findFieldIn(a_reference_type* type, std::u16string_view name, a_reference_type** declaring,
                                    int depth) {
  if (type == nullptr) return nullptr;
  if (depth == 0) {
    // Remembered per type and name: unqualified names miss the fields of
    // every enclosing class before they are found elsewhere.
    if (const auto* known = _fieldsNamed.find(type, name)) {
      *declaring = known->second;
      return known->first;
    }
    a_reference_type* found = nullptr;
    a_variable* v = findFieldIn(type, name, &found, 1);
    _fieldsNamed.insert(type, name, {v, found});
    *declaring = found;
    return v;
  }
  // The search itself: the type, then each interface's whole hierarchy in
  // order, then the superclass's, depth first, as written. Iterative and
  // over each type once, so that neither deep chains nor hierarchies that
  // reach one interface along many paths cost more than their size.
  std::vector<a_reference_type*> pending{type};
  VisitedSet<a_reference_type> visited;
  bool inherited = false;
  while (!pending.empty()) {
    a_reference_type* t = pending.back();
    pending.pop_back();
    if (t == nullptr || !visited.insert(t)) continue;
    // The members must be there before the index is asked, or a field could be missed.
    _types.ensureMembers(t);
    a_variable* field = nullptr;
    // Methods and member classes of the same name are passed over. The walk ends at the first
    // variable.
    _scopeIndex.forEachNamed(t->members, name, [&field](a_declaration* d) {
      if (d->kind == dk_variable) field = static_cast<a_variable*>(d);
      return field == nullptr;
    });
    // A hit ends this branch even when the field is private and inherited. With A { int x; }, B
    // extends A { private int x; } and C extends B, a search from C meets B.x, does not return it
    // and does not push A. Types already pending are still searched.
    if (field != nullptr) {
      // A private field is not inherited, but it hides the fields of that
      // name its class would inherit.
      if (!inherited || (field->modifiers & MOD_PRIVATE) == 0) {
        *declaring = t;
        return field;
      }
    } else {
      if (t->superclass != nullptr) pending.push_back(t->superclass->reference_type);
      const std::size_t first = pending.size();
      for (a_class_reference* i = t->interfaces; i != nullptr; i = i->next) pending.push_back(i->reference_type);
      std::reverse(pending.begin() + static_cast<std::ptrdiff_t>(first), pending.end());
    }
    // Just the type the search began with may give a private field; whatever is popped after it is
    // a supertype.
    inherited = true;
  }
  return nullptr;
}

// Finds the class or classes behind a type and searches those. A null or error type gives null
// without a report, and callers decide what to say.
a_variable* Attributor::findField(const JType* type, std::u16string_view name, a_reference_type** declaring) {
  if (type == nullptr || type->isError()) return nullptr;
  // The bounds are tried in order and the first that has the field wins. A type variable without
  // bounds falls through to its erased class.
  if (type->kind == JKind::Variable && !type->variable->bounds.empty()) {
    for (const JType* b : type->variable->bounds) {
      if (a_variable* v = findField(b, name, declaring)) return v;
    }
    return nullptr;
  }
  a_reference_type* cls = type->kind == JKind::Array ? _types.erasure(type)->declaration : _types.erasedClass(type);
  return findFieldIn(cls, name, declaring, 0);
}

// Goes through the static imports of the unit that holds env.scope. A single import that names the
// field beats an import on demand wherever the two stand in the list.
a_variable* Attributor::findStaticImportField(std::u16string_view name, Env& env, a_reference_type** declaring) {
  const a_compilation_unit* unit = TypeResolver::unitOf(env.scope);
  if (unit == nullptr) return nullptr;
  // Single static imports first, then on demand.
  for (int pass = 0; pass < 2; ++pass) {
    for (an_import_declaration* i = unit->imports; i != nullptr; i = i->next) {
      if (!i->is_static || i->on_demand != (pass == 1) || i->imported == nullptr) continue;
      // The cast below needs a class or an interface, so imports that resolved to another kind of
      // declaration are passed over.
      if (i->imported->kind != dk_class && i->imported->kind != dk_interface) continue;
      if (pass == 0) {
        const std::u16string_view written(i->written_name, i->written_name_length);
        // The member's name is what follows the last dot, MAX in p.C.MAX. Comparing it before the
        // lookup spares a search of classes imported for other names.
        const auto dot = written.find_last_of(u'.');
        if (dot == std::u16string_view::npos || written.substr(dot + 1) != name) continue;
      }
      a_variable* v = findFieldIn(static_cast<a_reference_type*>(i->imported), name, declaring, 0);
      // A field that is not static does not end the search; the imports after it may still supply
      // one.
      if (v != nullptr && (v->modifiers & MOD_STATIC) != 0) return v;
    }
  }
  return nullptr;
}

// Searches the scopes from the inside out, then the static imports. For a field, receiver is the
// type it is seen through and isField is set; for a local variable receiver stays null. Both
// outputs are reset first, so a caller may rely on them after a miss as well.
a_variable* Attributor::findVariable(std::u16string_view name, Env& env, const JType** receiver, bool* isField) {
  *receiver = nullptr;
  *isField = false;
  for (a_scope* s = env.scope; s != nullptr; s = s->parent) {
    if (s->kind == sk_block || s->kind == sk_method) {
      // The latest declaration of the name wins: pattern variables of
      // earlier statements of a block may reuse it.
      a_variable* found = nullptr;
      _scopeIndex.forEachNamed(s, name, [&found](a_declaration* d) {
        if (d->kind == dk_variable) found = static_cast<a_variable*>(d);
        return true;
      });
      // A local variable ends the search, so it hides a field of that name in the class around it.
      if (found != nullptr) return found;
    } else if (s->kind == sk_reference_type && s->declaration != nullptr && s->declaration->kind != dk_array) {
      auto* owner = static_cast<a_reference_type*>(s->declaration);
      a_reference_type* declaring = nullptr;
      // Inherited fields are searched along with the class's own before the walk moves outward. A
      // field inherited by a local class therefore hides a local variable of the method around
      // that class.
      if (a_variable* v = findFieldIn(owner, name, &declaring, 0)) {
        *receiver = _types.thisType(owner);
        *isField = true;
        return v;
      }
    }
  }
  a_reference_type* declaring = nullptr;
  // Static imports come after all scopes, so a field of an enclosing class hides an imported one.
  if (a_variable* v = findStaticImportField(name, env, &declaring)) {
    *receiver = _factory.classType(declaring);
    *isField = true;
    return v;
  }
  return nullptr;
}

// Builds the expression for a use of v and works out its type. The object is null for simple names
// and for fields reached through a type. Callers without a declaring class may pass null, and the
// field's own scope then supplies it.
Attributor::Typed Attributor::variableUse(a_variable* v, an_expr* object, const JType* receiver,
                                          a_reference_type* declaring, const ast::Node& at, Env& env) {
  an_expr* e = newExpr(ek_variable, at, env);
  e->variable = v;
  e->object = object;
  const JType* type = nullptr;
  // The error check goes first: an error variable has no declaring class to derive a type from.
  if (v->is_error) {
    type = _factory.error();
  } else if (v->is_field) {
    if (declaring == nullptr && v->scope != nullptr && v->scope->declaration != nullptr &&
        v->scope->declaration->kind != dk_package) {
      declaring = static_cast<a_reference_type*>(v->scope->declaration);
    }
    if (declaring != nullptr && declaring->kind == dk_array) {
      type = _factory.primitive(tk_int);  // length
    } else {
      // The declared type is seen through the receiver: for a field `T value` of Box<T>, read on a
      // Box<String>, the type is String.
      type = _types.memberType(receiver, declaring, _types.variableType(v));
    }
  } else {
    type = localVariableType(v);
  }
  return finish(e, type);
}

// Classifies a possibly dotted name from left to right, as a variable first, then a type, then a
// package. The outcome for the target decides how the next part is read, which is why a variable
// hides a type of the same name.
Attributor::Qualifier Attributor::qualifier(const ast::Expr* e, Env& env) {
  Qualifier q;
  if (const auto* n = e->as<ast::NameExpr>()) {
    const std::u16string_view name = text(n->name, env);
    const JType* receiver = nullptr;
    bool isField = false;
    if (a_variable* v = findVariable(name, env, &receiver, &isField)) {
      q.kind = Qualifier::Kind::Expression;
      q.value = variableUse(v, nullptr, receiver, nullptr, *e, env);
      return q;
    }
    const TypeNameLookup type = _resolver.lookupSimple(name, env.scope);
    if (type.type != nullptr) {
      q.kind = Qualifier::Kind::Type;
      q.type = _factory.classType(type.type);
      return q;
    }
    if (type.variable != nullptr) {
      q.kind = Qualifier::Kind::Type;
      q.type = _factory.variable(type.variable);
      return q;
    }
    // Nothing checks here that the package exists. A wrong guess shows up when a later part is not
    // found, and reportUnknownQualified then works out which part to name.
    q.kind = Qualifier::Kind::Package;
    q.package = std::u16string(name);
    return q;
  }
  if (const auto* f = e->as<ast::FieldAccess>()) {
    if (f->target == nullptr || f->target->as<ast::Super>() != nullptr) {
      q.kind = Qualifier::Kind::Expression;
      q.value = fieldAccess(*f, env);
      return q;
    }
    // For java.util.Map.Entry, java is taken as a package; java.util is no type, so the package
    // grows; java/util/Map is found as a type; and Entry is then looked up as its member.
    Qualifier target = qualifier(f->target, env);
    const std::u16string_view name = text(f->name, env);
    if (target.kind == Qualifier::Kind::Package) {
      // package.Name is a top-level type of that package, else a longer
      // package name (member types come through the type's own branch).
      // The name is handed on from the target, not copied, and it stops at
      // the first part that is no package: what reportUnknownQualified
      // names lies within it, and a long dotted name stays linear.
      q.kind = Qualifier::Kind::Package;
      q.package = std::move(target.package);
      q.packageClosed = target.packageClosed;
      // Once closed, the package text stays as it is. In Other.thing.x, Other can hold no types,
      // so thing closes it and x returns at once, still with "Other" to report.
      if (q.packageClosed) return q;
      std::string binary = toUtf8(q.package);
      for (char& c : binary) c = c == '.' ? '/' : c;
      if (!_resolver.mayHoldTypes(binary)) {
        q.packageClosed = true;
        return q;
      }
      binary += '/';
      binary += toUtf8(name);
      if (a_reference_type* t = _resolver.findBinary(binary)) {
        q.kind = Qualifier::Kind::Type;
        q.type = _factory.classType(t);
        return q;
      }
      q.package += u'.';
      q.package += name;
      return q;
    }
    if (target.kind == Qualifier::Kind::Type) {
      a_reference_type* declaring = nullptr;
      // Fields are tried before member types, so a field wins when a type has both under one name.
      if (a_variable* v = findField(target.type, name, &declaring)) {
        q.kind = Qualifier::Kind::Expression;
        q.value = variableUse(v, nullptr, target.type, declaring, *e, env);
        return q;
      }
      a_reference_type* owner = _types.erasedClass(target.type);
      if (a_reference_type* member = _resolver.memberType(owner, name)) {
        q.kind = Qualifier::Kind::Type;
        q.type = _factory.classType(member);
        return q;
      }
      // With a supertype that was not found, the member might be inherited from it, so no second
      // error is reported.
      if (!mayLackMembers(target.type)) {
        report(env, f->name.offset, MessageId::FieldNotFound,
               {FillIn{'n', std::u16string(name)}, FillIn{'n', displayName(owner)}});
      }
      q.kind = Qualifier::Kind::Expression;
      // The result is still an expression, with the error type, so a longer chain such as
      // C.missing.x can go on.
      q.value = variableUse(errorVariable(name), nullptr, nullptr, nullptr, *e, env);
      return q;
    }
    // A field of the value of an expression.
    a_reference_type* declaring = nullptr;
    const JType* type = target.value.type;
    a_variable* v = findField(type, name, &declaring);
    if (v == nullptr) {
      // A primitive has no class to name, so its message carries the type's text instead.
      if (type != nullptr && type->isPrimitive()) {
        const std::string t = typeText(type);
        report(env, f->name.offset, MessageId::PrimitiveHasNoMembers, {FillIn{'s', std::u16string(t.begin(), t.end())}});
      } else if (type != nullptr && !mayLackMembers(type)) {
        report(env, f->name.offset, MessageId::FieldNotFound,
               {FillIn{'n', std::u16string(name)}, FillIn{'n', displayName(_types.erasedClass(type))}});
      }
      v = errorVariable(name);
    }
    q.kind = Qualifier::Kind::Expression;
    // The target's expression is kept as the object, even when the field is an error, so the model
    // still holds what was written before the dot.
    q.value = variableUse(v, target.value.expr, type, declaring, *e, env);
    return q;
  }
  q.kind = Qualifier::Kind::Expression;
  q.value = expr(e, env);
  return q;
}

// Attributes a simple name that must be a value. Types and packages are not considered, unlike in
// qualifier.
Attributor::Typed Attributor::name(const ast::NameExpr& n, Env& env) {
  const std::u16string_view name = text(n.name, env);
  const JType* receiver = nullptr;
  bool isField = false;
  if (a_variable* v = findVariable(name, env, &receiver, &isField)) {
    // The receiver is the class whose scope gave the field, so inherited fields of the current
    // class are covered too. A field found through another enclosing class is not reported by this
    // test.
    if (isField && env.isStatic && (v->modifiers & MOD_STATIC) == 0 && receiver != nullptr &&
        receiver->kind == JKind::Class && receiver->declaration == env.type) {
      report(env, n.name.offset, MessageId::NonStaticReference, {FillIn{'n', std::u16string(name)}});
    }
    // The use keeps the real field after the report, so the expression around it gets its proper
    // type.
    return variableUse(v, nullptr, receiver, nullptr, n, env);
  }
  if (!enclosingMayLackMembers(env)) {
    report(env, n.name.offset, MessageId::SymbolNotFound, {FillIn{'n', std::u16string(name)}});
  }
  return variableUse(errorVariable(name), nullptr, nullptr, nullptr, n, env);
}

// Handles super.f itself and leaves other targets to qualifier, which settles whether the parts
// before the dot are a package, a type or a value.
Attributor::Typed Attributor::fieldAccess(const ast::FieldAccess& f, Env& env) {
  const std::u16string_view name = text(f.name, env);
  if (f.target != nullptr && f.target->as<ast::Super>() != nullptr) {
    // super.f: a field of the superclass, on this object.
    const auto* sup = f.target->as<ast::Super>();
    if (env.isStatic && sup->qualifier == nullptr) {
      report(env, sup->offset, MessageId::ThisInStaticContext, {FillIn{'t', u"super"}});
    }
    // In Outer.super.f the class named before super takes the place of the current one.
    a_reference_type* cls = sup->qualifier != nullptr ? enclosingClassNamed(sup->qualifier, env) : env.type;
    const JType* superType = cls != nullptr ? _types.classGenerics(cls).superclass : nullptr;
    an_expr* object = newExpr(ek_super, *sup, env);
    // Without a known superclass the super expression still gets a type, the error type. findField
    // accepts the null superType and finds nothing.
    finish(object, superType != nullptr ? superType : _factory.error());
    a_reference_type* declaring = nullptr;
    a_variable* v = findField(superType, name, &declaring);
    if (v == nullptr) {
      if (!mayLackMembers(superType)) {
        report(env, f.name.offset, MessageId::SymbolNotFound, {FillIn{'n', std::u16string(name)}});
      }
      v = errorVariable(name);
    }
    return variableUse(v, object, superType, declaring, f, env);
  }
  Qualifier q = qualifier(&f, env);
  // An expression has had its errors reported by qualifier. A bare package or type is no value, so
  // it is reported below and becomes an error variable.
  if (q.kind == Qualifier::Kind::Expression) return q.value;
  reportUnknownQualified(q, f, env);
  return variableUse(errorVariable(name), nullptr, nullptr, nullptr, f, env);
}

// Tells whether a failed member lookup may be due to a supertype that was not found. Callers use
// it to hold back an error that would follow from an earlier one. A null receiver counts as
// complete, so its missing member is reported.
bool Attributor::mayLackMembers(const JType* receiver) {
  if (receiver == nullptr) return false;
  if (receiver->isError()) return true;
  // With several bounds, one incomplete bound is enough. A variable with a single bound is judged
  // by its erased class below.
  if (receiver->kind == JKind::Variable && receiver->variable->bounds.size() > 1) {
    for (const JType* b : receiver->variable->bounds) {
      if (mayLackMembers(b)) return true;
    }
    return false;
  }
  if (receiver->isPrimitive() || receiver->kind == JKind::Array) return false;
  return _types.hasUnknownSupertype(_types.erasedClass(receiver));
}

// A simple name may come from a class at any level of nesting, so the enclosing classes are
// checked outward until one has an unknown supertype.
bool Attributor::enclosingMayLackMembers(const Env& env) {
  for (const a_scope* s = env.scope; s != nullptr; s = s->parent) {
    if (s->kind != sk_reference_type || s->declaration == nullptr || s->declaration->kind == dk_array) continue;
    if (_types.hasUnknownSupertype(static_cast<const a_reference_type*>(s->declaration))) return true;
  }
  return false;
}

// A dotted name that is neither a variable nor a type: the first part
// that is not a package is what cannot be found (Other in Other.thing).
void Attributor::reportUnknownQualified(const Qualifier& q, const ast::Node& at, Env& env) {
  if (q.kind != Qualifier::Kind::Package) {
    report(env, at.offset, MessageId::SymbolNotFound, {FillIn{'n', u"?"}});
    return;
  }
  const std::u16string_view dotted = q.package;
  // Tests ever longer prefixes until one is no package. For java.utl the prefix java exists and no
  // dot is left, so the whole text counts as unknown and the message names its last part, utl.
  std::size_t end = dotted.find(u'.');
  while (end != std::u16string_view::npos) {
    std::string slashed = toUtf8(dotted.substr(0, end));
    for (char& c : slashed) c = c == '.' ? '/' : c;
    if (!_resolver.packageExists(slashed)) break;
    end = dotted.find(u'.', end + 1);
  }
  const std::u16string_view unknown = end == std::u16string_view::npos ? dotted : dotted.substr(0, end);
  const std::size_t lastDot = unknown.find_last_of(u'.');
  // A simple name may be a field or member type inherited from a type found nowhere.
  if (lastDot == std::u16string_view::npos && enclosingMayLackMembers(env)) return;
  report(env, at.offset, MessageId::SymbolNotFound,
         {FillIn{'n', std::u16string(lastDot == std::u16string_view::npos ? unknown : unknown.substr(lastDot + 1))}});
}

// Without a qualifier the answer is the current class. A qualifier that does not resolve to a
// class gives null, after typeOf has reported it, so callers must allow for null.
a_reference_type* Attributor::enclosingClassNamed(const ast::ClassType* qualifier, Env& env) {
  if (qualifier == nullptr) return env.type;
  const JType* t = typeOf(qualifier, env);
  if (t->kind != JKind::Class) return nullptr;
  return t->declaration;
}

}  // namespace frontend
