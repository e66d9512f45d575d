// Binding of declarations: syntax tree to model records.
#include "frontend/sema/declaration_binder.h"

#include <cstdio>
#include <string>
#include <unordered_set>

namespace frontend {

namespace {

using ast::Modifier;

// Mask over the three access bits. bindMethod clears them all with it before making an enum
// constructor private, and addImplicitMembers and addRecordMembers use it to copy a type's access
// to its implicit constructor.
constexpr a_modifier_set kAccessBits = MOD_PUBLIC | MOD_PROTECTED | MOD_PRIVATE;

// An annotation counts as an interface here, so bindType gives both the kind dk_interface. The
// form from formOf is what still tells them apart.
bool isInterfaceLike(ast::TypeDeclKind kind) {
  return kind == ast::TypeDeclKind::Interface || kind == ast::TypeDeclKind::Annotation;
}

a_type_form formOf(ast::TypeDeclKind kind) {
  switch (kind) {
    case ast::TypeDeclKind::Class: return tf_class;
    case ast::TypeDeclKind::Interface: return tf_interface;
    case ast::TypeDeclKind::Enum: return tf_enum;
    case ast::TypeDeclKind::Record: return tf_record;
    case ast::TypeDeclKind::Annotation: return tf_annotation;
  }
  // Reached only if kind holds a value outside the listed enumerators; such a type is treated as a
  // class.
  return tf_class;
}

// The base name of a path without directories and without its last extension.
std::u16string fileBaseName(const std::string& path) {
  // Without a slash find_last_of returns npos, and npos + 1 wraps to 0, so the whole path is kept.
  // For example "src/Main.java" gives "Main.java", which the next step cuts to "Main".
  std::string base = path.substr(path.find_last_of('/') + 1);
  const auto dot = base.find_last_of('.');
  // A dot in first place is not taken as the start of an extension, so ".java" stays whole instead
  // of becoming empty. Only the last extension goes: "a.b.java" gives "a.b".
  if (dot != std::string::npos && dot > 0) base.resize(dot);
  std::u16string out;
  // The cast through unsigned char keeps bytes above 0x7F from being sign-extended into values
  // such as 0xFFE9. Bytes are widened one by one, not decoded, so a character of several bytes
  // becomes several code units.
  for (char c : base) out += static_cast<char16_t>(static_cast<unsigned char>(c));
  return out;
}

// Turns UTF-16 text into ASCII for binary names. A unit from 0x80 up is written as an escape, so
// U+00E9 becomes a backslash followed by u00e9, and a surrogate pair becomes two escapes.
std::string narrow(std::u16string_view text) {
  std::string out;
  for (char16_t c : text) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      // An escape needs seven bytes: the backslash, the u, four hex digits and the terminating
      // null. A char16_t is at most 0xFFFF, so four digits are enough.
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "\\u%04x", static_cast<unsigned>(c));
      out += buffer;
    }
  }
  return out;
}

}  // namespace

// Translates the written modifiers that have a MOD_ bit. Sealed, NonSealed and Default have no bit
// here; bindType and bindMethod record them as separate flags. Implicit modifiers are added by the
// callers, since they depend on the surrounding type.
a_modifier_set modelModifiers(const ast::Modifiers& modifiers) {
  a_modifier_set bits = 0;
  const auto map = [&](Modifier m, a_modifier_set bit) {
    if (modifiers.has(m)) bits |= bit;
  };
  map(Modifier::Public, MOD_PUBLIC);
  map(Modifier::Protected, MOD_PROTECTED);
  map(Modifier::Private, MOD_PRIVATE);
  map(Modifier::Final, MOD_FINAL);
  map(Modifier::Static, MOD_STATIC);
  map(Modifier::Synchronized, MOD_SYNCHRONIZED);
  map(Modifier::Abstract, MOD_ABSTRACT);
  map(Modifier::Native, MOD_NATIVE);
  map(Modifier::Transient, MOD_TRANSIENT);
  map(Modifier::Volatile, MOD_VOLATILE);
  map(Modifier::Strictfp, MOD_STRICTFP);
  return bits;
}

// Where a type is declared and what surrounds it.
struct DeclarationBinder::TypeContext {
  a_scope* declaredIn = nullptr;    // the scope the type's `scope` names
  a_scope* listedIn = nullptr;      // the scope whose declarations list it
  a_scope* memberParent = nullptr;  // parent of the type's member scope
  // Null for a type directly in the file. It is set for local and anonymous classes as well as for
  // members, so bindType needs isLocal to tell a member from a class in a body.
  a_reference_type* enclosing = nullptr;
  bool inStaticContext = false;  // a local or anonymous class in a static method or initializer
  // Also true for anonymous classes; bindType separates the two by the declaration's isAnonymous.
  bool isLocal = false;
};

DeclarationBinder::DeclarationBinder(ModelBuilder& builder, BindingResults& results, const SourceFile& file,
                                     std::uint32_t firstSequence, a_compilation_unit* unit,
                                     const LocalTypeIndex* localTypes)
    : _builder(builder),
      _results(results),
      _file(file),
      _firstSequence(firstSequence),
      _unit(unit),
      _localTypes(localTypes) {}

// Both ends of the range are inclusive, while end() is one past the name: a name on offsets 10 to
// 12 has end() 13 and last position 12. For an empty name the end falls back to the offset itself,
// so the range never ends before it starts.
a_source_locator DeclarationBinder::locatorOf(ast::Name name) const {
  a_source_locator l;
  l.first_sequence = sequenceOf(name.offset);
  l.last_sequence = sequenceOf(name.end() > name.offset ? name.end() - 1 : name.offset);
  l.first_column = static_cast<unsigned short>(_file.columnOf(name.offset));
  l.last_column = static_cast<unsigned short>(_file.columnOf(name.end() > name.offset ? name.end() - 1 : name.offset));
  return l;
}

// An empty name leaves the name fields as they are, which is why bindType tests t->name for null.
// The stored pointer has no terminator after the name, so readers must go by name_length.
void DeclarationBinder::setName(a_declaration* d, ast::Name name) {
  if (name.empty()) return;
  // Names point into the file's text, which lives as long as the model.
  d->name = _file.text().data() + name.offset;
  d->name_length = name.length;
  d->name_position = locatorOf(name);
}

// Binds one file. The package has to be set up before any type, because bindType reads _package
// for the binary name and for recognizing java.lang.Object, and the package scope is what
// top-level types name as their scope.
void DeclarationBinder::bind(const ast::CompilationUnit& tree) {
  _results.firstSequence[&_file] = _firstSequence;
  _results.units.push_back(BoundUnit{_unit, &tree, &_file});
  std::u16string packageName;
  if (tree.package != nullptr) {
    for (const ast::Name& part : tree.package->name.parts) {
      // The dot goes before every part but the first, so the parts a, b and c give "a.b.c".
      // Without a package declaration the name stays empty and the builder is asked for the
      // package of that empty name.
      if (!packageName.empty()) packageName += u'.';
      packageName += text(part);
    }
  }
  _package = _builder.package(packageName);
  _results.declaredPackages.insert(_package);
  auto* packageRef = _builder.arena().make<a_package_reference>();
  packageRef->package = _package;
  _unit->package = packageRef;
  bindImports(tree);

  TypeContext context;
  // Top-level types name the package scope as their scope but are listed in the unit's own scope.
  // For member types bindMembers sets both to the enclosing type's member scope.
  context.declaredIn = _package->package_scope;
  context.listedIn = _unit->scope;
  context.memberParent = _unit->scope;
  for (const ast::Decl* d : tree.types) {
    if (const auto* type = d->as<ast::TypeDecl>()) bindType(*type, context);
  }
}

void DeclarationBinder::bindImports(const ast::CompilationUnit& tree) {
  an_import_declaration* last = nullptr;
  // The imports seen so far by kind and name (the names are the arena's copies).
  struct SeenHash {
    std::size_t operator()(const std::pair<ast::ImportKind, std::u16string_view>& key) const {
      return std::hash<std::u16string_view>{}(key.second) * 31 + static_cast<std::size_t>(key.first);
    }
  };
  // The kind is part of the key, so a static and a plain import of the same name are not
  // duplicates of each other.
  std::unordered_set<std::pair<ast::ImportKind, std::u16string_view>, SeenHash> seen;
  for (const ast::ImportDecl* import : tree.imports) {
    std::u16string written;
    for (const ast::Name& part : import->name.parts) {
      if (!written.empty()) written += u'.';
      written += text(part);
    }
    auto* d = _builder.arena().make<an_import_declaration>();
    d->on_demand = import->importKind == ast::ImportKind::TypeOnDemand ||
                   import->importKind == ast::ImportKind::StaticOnDemand;
    d->is_static = import->importKind == ast::ImportKind::SingleStatic ||
                   import->importKind == ast::ImportKind::StaticOnDemand;
    d->is_module = import->importKind == ast::ImportKind::Module;
    d->written_name = _builder.name(written);
    d->written_name_length = static_cast<unsigned int>(written.size());
    d->position = sequenceOf(import->offset);
    // emplace reports false when the key is already there, so the first import stays unmarked and
    // later repeats are marked, yet still linked into the list. The view must point at
    // d->written_name: the local string dies at the end of the iteration while the set lives on.
    d->is_duplicate =
        !seen.emplace(import->importKind, std::u16string_view(d->written_name, d->written_name_length)).second;
    // Appending at the tail keeps the imports in source order.
    if (last == nullptr) {
      _unit->imports = d;
    } else {
      last->next = d;
    }
    last = d;
  }
}

// Creates the record of one type, then binds its members, which recurses for nested and local
// types. Names of superclasses and interfaces are only queued in pendingTypes. The returned record
// lets bindEnumConstants and bindLocalTypes replace the superclass of an anonymous class.
a_reference_type* DeclarationBinder::bindType(const ast::TypeDecl& decl, const TypeContext& context) {
  Arena& arena = _builder.arena();
  auto* t = arena.make<a_reference_type>();
  t->kind = isInterfaceLike(decl.declKind) ? dk_interface : dk_class;
  t->form = formOf(decl.declKind);
  // Context.isLocal covers anonymous classes too, so they are taken out here and is_local and
  // is_anonymous are never both set.
  t->is_local = context.isLocal && !decl.isAnonymous;
  t->is_anonymous = decl.isAnonymous;
  t->is_sealed = decl.modifiers.has(Modifier::Sealed);
  t->is_non_sealed = decl.modifiers.has(Modifier::NonSealed);
  // An implicit class has no name in the source, so it takes that of its file: "Main.java" gives
  // Main. Its name position is the single point where the declaration starts.
  if (decl.isImplicit) {
    _implicitClassName = fileBaseName(_file.path());
    t->name = _builder.name(_implicitClassName);
    t->name_length = static_cast<unsigned int>(_implicitClassName.size());
    t->name_position.first_sequence = t->name_position.last_sequence = sequenceOf(decl.offset);
  } else {
    setName(t, decl.name);
  }
  t->position = decl.name.empty() ? sequenceOf(decl.offset) : sequenceOf(decl.name.offset);
  t->compilation_unit = _unit;

  // Modifiers as written, plus the implicit ones.
  a_modifier_set m = modelModifiers(decl.modifiers);
  const bool nested = context.enclosing != nullptr || context.isLocal;
  // A class inside a method body of an interface has that interface as enclosing type but is no
  // member of it. The isLocal test keeps it from becoming public and static.
  const bool inInterface = context.enclosing != nullptr && context.enclosing->kind == dk_interface &&
                           !context.isLocal;
  if (inInterface) m |= MOD_PUBLIC | MOD_STATIC;
  if (decl.isImplicit) m |= MOD_FINAL;
  switch (decl.declKind) {
    case ast::TypeDeclKind::Enum: {
      bool constantWithBody = false;
      // A constant with a body is a subclass of the enum, so the enum can be final only if no
      // constant has one.
      for (const ast::EnumConstant* c : decl.enumConstants) constantWithBody |= c->body != nullptr;
      if (!constantWithBody) m |= MOD_FINAL;
      // Nested includes local here, so an enum declared inside an instance method is static too.
      // The same goes for records and interfaces below.
      if (nested) m |= MOD_STATIC;
      break;
    }
    case ast::TypeDeclKind::Record:
      m |= MOD_FINAL;
      if (nested) m |= MOD_STATIC;
      break;
    case ast::TypeDeclKind::Interface:
    case ast::TypeDeclKind::Annotation:
      if (nested) m |= MOD_STATIC;
      break;
    case ast::TypeDeclKind::Class:
      break;
  }
  t->modifiers = m;
  // Despite its name the flag is also true for static nested types, for members of interfaces and
  // for local classes in a static context. It is false for an inner class and for a local class in
  // an instance context.
  t->is_top_level = context.enclosing == nullptr && !context.isLocal ? true
                    : (m & MOD_STATIC) != 0 || inInterface ? true
                    : context.isLocal                      ? context.inStaticContext
                                                           : false;

  // Binary name: package/Outer$Inner.
  // Local and anonymous classes: Outer$1, Outer$2 and Outer$1Local,
  // Outer$2Local, with the first number not taken, as compilers name them.
  std::string binary;
  // Empty for an anonymous class, whose name is null; the numbered candidates below then end in
  // the bare number.
  const std::string simple = narrow({t->name, t->name == nullptr ? 0u : t->name_length});
  if (context.enclosing != nullptr && context.enclosing->binary_name != nullptr) {
    binary = context.enclosing->binary_name;
    binary += '$';
    if (context.isLocal) {
      // The number counts per simple name. In p/Outer two anonymous classes become p/Outer$1 and
      // p/Outer$2, and a local class Foo bound after them is still p/Outer$1Foo, as that string is
      // not taken. _localNames outlives this call, so numbers follow the order in which types are
      // bound, and reordering the binding changes the names.
      for (int number = 1;; ++number) {
        const std::string candidate = binary + std::to_string(number) + simple;
        if (_localNames.insert(candidate).second) {
          binary = candidate;
          break;
        }
      }
    } else {
      binary += simple;
    }
  } else {
    // A type without an enclosing one starts from its package: List in java.util becomes
    // java/util/List. In a package without a name it is just the simple name.
    if (_package->name != nullptr) {
      binary = narrow({_package->name, _package->name_length});
      for (char& c : binary) c = c == '.' ? '/' : c;
      binary += '/';
    }
    binary += simple;
  }
  t->binary_name = _builder.text(binary);

  if (context.listedIn != nullptr) ModelBuilder::addDeclaration(context.listedIn, t);
  t->scope = context.declaredIn;
  t->members = _builder.newScope(sk_reference_type, t, context.memberParent);
  _builder.typeOf(t);
  // Recorded before the members are bound, so an enclosing type comes before its nested types in
  // the results.
  _results.types.push_back(BoundType{t, &decl, &_file});

  // The superclass and the interfaces, resolved later.
  const bool isObject = _package->name != nullptr &&
                        std::u16string_view(_package->name, _package->name_length) == u"java.lang" &&
                        t->name != nullptr && std::u16string_view(t->name, t->name_length) == u"Object";
  if (t->kind == dk_class && !isObject) {
    if (decl.superclass != nullptr) {
      // The names are looked up from the type's own member scope. The braces form a span of one
      // element over the single superclass node.
      t->superclass = classReferences({&decl.superclass, 1}, t->members);
    } else if (decl.declKind == ast::TypeDeclKind::Enum) {
      t->superclass = namedClassReference("java/lang/Enum");
    } else if (decl.declKind == ast::TypeDeclKind::Record) {
      t->superclass = namedClassReference("java/lang/Record");
    } else {
      // An anonymous class without a superclass in its declaration gets this one too,
      // provisionally. Its caller puts the real base in place, except for a creation with an outer
      // expression, where this reference stays for now.
      t->superclass = namedClassReference("java/lang/Object");
    }
  }
  t->interfaces = classReferences(decl.interfaces, t->members);
  // classReferences returns null for an empty list, so null here means that no interface was
  // written.
  if (decl.declKind == ast::TypeDeclKind::Annotation && t->interfaces == nullptr) {
    t->interfaces = namedClassReference("java/lang/annotation/Annotation");
  }

  // Must come last: nested types read this type's binary name, kind and member scope, all of which
  // are set above.
  bindMembers(decl, t);
  return t;
}

// The order matters. Record components go first because a compact constructor copies them from the
// member scope, and implicit members go last because they depend on which constructors and methods
// were written.
void DeclarationBinder::bindMembers(const ast::TypeDecl& decl, a_reference_type* type) {
  if (decl.declKind == ast::TypeDeclKind::Record) bindRecordComponents(decl, type);
  if (decl.declKind == ast::TypeDeclKind::Enum) bindEnumConstants(decl, type);
  TypeContext memberContext;
  memberContext.declaredIn = type->members;
  memberContext.listedIn = type->members;
  memberContext.memberParent = type->members;
  memberContext.enclosing = type;
  for (const ast::Decl* member : decl.members) {
    if (const auto* field = member->as<ast::FieldDecl>()) {
      bindField(*field, type);
    } else if (const auto* method = member->as<ast::MethodDecl>()) {
      bindMethod(*method, type);
    } else if (const auto* init = member->as<ast::Initializer>()) {
      bindInitializer(*init, type);
    } else if (const auto* nested = member->as<ast::TypeDecl>()) {
      bindType(*nested, memberContext);
    }
  }
  addImplicitMembers(&decl, type);
}

// Each component becomes a private final field of the record, flagged so that
// addComponentParameters and addRecordMembers can find it again. A varargs component gets one more
// array dimension: int... is bound as int[].
void DeclarationBinder::bindRecordComponents(const ast::TypeDecl& decl, a_reference_type* type) {
  for (const ast::Parameter* component : decl.recordComponents) {
    auto* v = _builder.arena().make<a_variable>();
    v->kind = dk_variable;
    setName(v, component->name);
    v->position = sequenceOf(component->name.offset);
    v->modifiers = MOD_PRIVATE | MOD_FINAL;
    v->type = typeReference(component->type, type->members, component->isVarargs ? 1 : 0);
    v->is_field = true;
    v->is_record_component = true;
    ModelBuilder::addDeclaration(type->members, v);
  }
}

void DeclarationBinder::bindEnumConstants(const ast::TypeDecl& decl, a_reference_type* type) {
  for (const ast::EnumConstant* constant : decl.enumConstants) {
    auto* v = _builder.arena().make<a_variable>();
    v->kind = dk_variable;
    setName(v, constant->name);
    v->position = sequenceOf(constant->name.offset);
    v->modifiers = MOD_PUBLIC | MOD_STATIC | MOD_FINAL;
    // The enum's own type is already known, so the reference is complete at once and nothing is
    // queued.
    v->type = _builder.reference(_builder.typeOf(type), v->position);
    v->is_field = true;
    v->is_enum_constant = true;
    ModelBuilder::addDeclaration(type->members, v);
    if (constant->body != nullptr) {
      // The body is an anonymous class; it lives in a block scope of the enum.
      TypeContext context;
      context.declaredIn = _builder.newScope(sk_block, nullptr, type->members);
      context.listedIn = context.declaredIn;
      context.memberParent = context.declaredIn;
      context.enclosing = type;
      context.isLocal = true;
      // Enum constants are static, so a constant's body has no enclosing instance. Through
      // bindType this makes its is_top_level true.
      context.inStaticContext = true;
      a_reference_type* body = bindType(*constant->body, context);
      // Replaces the provisional superclass from bindType with the enum itself. The target is
      // known, so no pending entry is needed.
      body->superclass = _builder.arena().make<a_class_reference>();
      body->superclass->reference_type = type;
    }
  }
}

void DeclarationBinder::bindField(const ast::FieldDecl& field, a_reference_type* type) {
  a_modifier_set m = modelModifiers(field.modifiers);
  // Interface fields are public, static and final even when none of it is written. The variables
  // of one field declaration share these modifiers.
  if (type->kind == dk_interface) m |= MOD_PUBLIC | MOD_STATIC | MOD_FINAL;
  for (const ast::VariableDeclarator* declarator : field.variables) {
    auto* v = _builder.arena().make<a_variable>();
    v->kind = dk_variable;
    setName(v, declarator->name);
    v->position = sequenceOf(declarator->name.offset);
    v->modifiers = m;
    // A declarator's own type, when it has one, wins over the type shared by the whole field
    // declaration.
    v->type = typeReference(declarator->type != nullptr ? declarator->type : field.type, type->members);
    v->is_field = true;
    ModelBuilder::addDeclaration(type->members, v);
    if (declarator->initializer != nullptr) {
      // The test uses the completed modifiers, so an initializer in an interface counts as static
      // even without a written static.
      bindLocalTypes(declarator->initializer, type, type->members, (m & MOD_STATIC) != 0);
    }
  }
}

// The classes declared in a body live in a block scope of that body.
void DeclarationBinder::bindLocalTypes(const ast::Node* body, a_reference_type* type, a_scope* parent,
                                       bool inStaticContext) {
  // Holds the result of the fallback search. It is declared out here because found may point to it
  // until the end of the method. The search runs when there is no index or the index has no entry
  // for this body.
  std::vector<LocalTypeSite> searched;
  const std::vector<LocalTypeSite>* found = _localTypes != nullptr ? _localTypes->find(body) : nullptr;
  if (found == nullptr) {
    searched = findLocalTypes(body);
    found = &searched;
  }
  const std::vector<LocalTypeSite>& sites = *found;
  // Bodies without local types, including those whose index entry is empty, get no block scope.
  if (sites.empty()) return;
  TypeContext context;
  // All sites of the body share this scope. Its parent is the parameter scope for a method body
  // and the type's member scope for field initializers and initializer blocks.
  context.declaredIn = _builder.newScope(sk_block, nullptr, parent);
  context.listedIn = context.declaredIn;
  context.memberParent = context.declaredIn;
  context.enclosing = type;
  context.isLocal = true;
  context.inStaticContext = inStaticContext || type->kind == dk_interface;
  for (const LocalTypeSite& site : sites) {
    a_reference_type* local = bindType(*site.decl, context);
    // The base of outer.new Inner() { ... } is a member of outer's type,
    // which attribution finds.
    if (site.creation == nullptr || site.creation->type == nullptr || site.creation->outer != nullptr) continue;
    // The base of an anonymous class: its superclass, or its interface.
    auto* base = _builder.arena().make<a_class_reference>();
    local->superclass = base;
    // The base name is looked up from the block scope, not from the members of the anonymous
    // class. The entry also carries the class itself, because whether the base is a superclass or
    // an interface is known only once the name is resolved.
    _results.pendingTypes.push_back(
        PendingTypeReference{nullptr, base, site.creation->type, 0, {}, context.declaredIn, &_file, local});
  }
}

// Binds a method or constructor with its parameters, and through bindLocalTypes the classes in its
// body. The method is put into the type's scope first, and its own scope then becomes the context
// for its result, parameter and throws types.
a_method* DeclarationBinder::bindMethod(const ast::MethodDecl& method, a_reference_type* type) {
  auto* m = _builder.arena().make<a_method>();
  m->kind = dk_method;
  m->is_constructor = method.isConstructor;
  m->is_compact = method.isCompactConstructor;
  m->is_default = method.modifiers.has(Modifier::Default);
  if (method.isConstructor) {
    // A constructor carries the name of its class.
    m->name = type->name;
    m->name_length = type->name_length;
    m->name_position = locatorOf(method.name);
  } else {
    setName(m, method.name);
  }
  m->position = sequenceOf(method.name.empty() ? method.offset : method.name.offset);

  a_modifier_set bits = modelModifiers(method.modifiers);
  if (type->kind == dk_interface && !method.isConstructor) {
    // In an interface, a plain void f(); becomes public abstract, a default or static method
    // becomes public only, and a private one stays private.
    if ((bits & MOD_PRIVATE) == 0) bits |= MOD_PUBLIC;
    if (!m->is_default && (bits & (MOD_STATIC | MOD_PRIVATE)) == 0) bits |= MOD_ABSTRACT;
  }
  // Enum constructors end up private whatever access was written.
  if (method.isConstructor && type->form == tf_enum) bits = (bits & ~kAccessBits) | MOD_PRIVATE;
  m->modifiers = bits;

  ModelBuilder::addDeclaration(type->members, m);
  m->parameters = _builder.newScope(sk_method, m, type->members);
  // The compact canonical constructor takes the record's components.
  if (method.isCompactConstructor) addComponentParameters(type, m);
  for (const ast::Parameter* parameter : method.parameters) {
    a_variable* p = bindParameter(*parameter, m->parameters);
    m->is_varargs = m->is_varargs || parameter->isVarargs;
    (void)p;
  }
  // Constructors have no result type. For a method without one, typeReference supplies the error
  // type.
  if (!method.isConstructor) m->result_type = typeReference(method.resultType, m->parameters);
  m->throws = classReferences(method.throws, m->parameters);
  if (method.defaultValue != nullptr) {
    // An annotation element's default, as written; it points into the
    // file's text, which lives as long as the model.
    const ast::Expr& value = *method.defaultValue;
    m->default_value = _file.text().data() + value.offset;
    m->default_value_length = value.end - value.offset;
  }
  if (method.body != nullptr) bindLocalTypes(method.body, type, m->parameters, (bits & MOD_STATIC) != 0);
  _results.methods.push_back(BoundMethod{m, &method, type, &_file});
  return m;
}

// Gives a canonical constructor one parameter per record component, in order.
void DeclarationBinder::addComponentParameters(a_reference_type* record, a_method* constructor) {
  // The member list also holds other fields and methods, so it is filtered by the component flag.
  // Its order is the order in the record header, which gives the parameters their order.
  for (a_declaration* d = record->members->declarations; d != nullptr; d = d->next) {
    const auto* component = d->kind == dk_variable ? static_cast<a_variable*>(d) : nullptr;
    if (component == nullptr || !component->is_record_component) continue;
    auto* p = _builder.arena().make<a_variable>();
    *p = *component;
    // The copy brought along the component's link into the record's member list. It must be cut
    // before the parameter is added, or the parameter list would run on into the record's members.
    p->next = nullptr;
    // Drops the field's private and final. The type reference stays shared with the component, so
    // resolving it once serves both.
    p->modifiers = 0;
    p->is_field = false;
    p->is_record_component = false;
    p->is_parameter = true;
    ModelBuilder::addDeclaration(constructor->parameters, p);
  }
}

a_variable* DeclarationBinder::bindParameter(const ast::Parameter& parameter, a_scope* scope) {
  auto* p = _builder.arena().make<a_variable>();
  p->kind = dk_variable;
  setName(p, parameter.name);
  p->position = sequenceOf(parameter.name.empty() ? parameter.offset : parameter.name.offset);
  p->modifiers = modelModifiers(parameter.modifiers);
  p->type = typeReference(parameter.type, scope, parameter.isVarargs ? 1 : 0);
  p->is_parameter = true;
  // A receiver parameter is bound and returned but not listed, so the parameter scope holds the
  // real arguments only. Its type is still queued for resolution like any other.
  if (!parameter.isReceiver) ModelBuilder::addDeclaration(scope, p);
  return p;
}

void DeclarationBinder::bindInitializer(const ast::Initializer& init, a_reference_type* type) {
  auto* block = _builder.arena().make<an_initialization_block>();
  block->kind = dk_initialization_block;
  block->is_static = init.isStatic;
  block->position = sequenceOf(init.offset);
  block->name_position.first_sequence = block->name_position.last_sequence = block->position;
  ModelBuilder::addDeclaration(type->members, block);
  if (init.body != nullptr) bindLocalTypes(init.body, type, type->members, init.isStatic);
}

// Adds a method that has no source text, so it borrows its positions from the type. The parameter
// scope starts empty; callers add parameters, the result type and the constructor flag.
a_method* DeclarationBinder::newImplicitMethod(a_reference_type* type, std::u16string_view name,
                                               a_modifier_set modifiers) {
  auto* m = _builder.arena().make<a_method>();
  m->kind = dk_method;
  // When the caller passes the type's own name, the pointer is reused instead of copying the text
  // again. An empty name, as for the constructor of an anonymous class, becomes null.
  m->name = name.empty() ? nullptr : (name.data() == type->name ? type->name : _builder.name(name));
  m->name_length = static_cast<unsigned int>(name.size());
  m->name_position = type->name_position;
  m->position = type->position;
  m->is_implicit = true;
  m->modifiers = modifiers;
  ModelBuilder::addDeclaration(type->members, m);
  m->parameters = _builder.newScope(sk_method, m, type->members);
  return m;
}

// Runs after the written members are bound, as it searches for a written constructor. Interfaces
// get nothing, and records are handled entirely by addRecordMembers.
void DeclarationBinder::addImplicitMembers(const ast::TypeDecl* decl, a_reference_type* type) {
  if (type->kind != dk_class) return;
  if (decl != nullptr && decl->declKind == ast::TypeDeclKind::Record) {
    addRecordMembers(*decl, type);
    return;
  }
  if (type->form == tf_enum) addEnumMembers(type);
  bool hasConstructor = false;
  for (a_declaration* d = type->members->declarations; d != nullptr; d = d->next) {
    hasConstructor |= d->kind == dk_method && static_cast<a_method*>(d)->is_constructor;
  }
  if (hasConstructor) return;
  // The default constructor has the class's access; an enum's is private.
  const a_modifier_set access = type->form == tf_enum ? MOD_PRIVATE : (type->modifiers & kAccessBits);
  a_method* constructor = newImplicitMethod(type, {type->name, type->name == nullptr ? 0u : type->name_length}, access);
  constructor->is_constructor = true;
}

// Adds the canonical constructor and the accessors that were not written. The components are read
// from the member scope, while written members are checked in the syntax tree.
void DeclarationBinder::addRecordMembers(const ast::TypeDecl& decl, a_reference_type* type) {
  std::vector<a_variable*> components;
  for (a_declaration* d = type->members->declarations; d != nullptr; d = d->next) {
    if (d->kind == dk_variable && static_cast<a_variable*>(d)->is_record_component) {
      components.push_back(static_cast<a_variable*>(d));
    }
  }
  // The canonical constructor is written when a constructor is compact or
  // takes as many parameters as there are components, with the same types
  // as written.
  bool canonicalWritten = false;
  for (const ast::Decl* member : decl.members) {
    const auto* method = member->as<ast::MethodDecl>();
    if (method == nullptr || !method->isConstructor) continue;
    if (method->isCompactConstructor) {
      canonicalWritten = true;
      continue;
    }
    // A constructor with another number of parameters cannot be the canonical one.
    if (method->parameters.size() != decl.recordComponents.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < method->parameters.size() && same; ++i) {
      const ast::TypeNode* a = method->parameters[i]->type;
      const ast::TypeNode* b = decl.recordComponents[i]->type;
      // Types are not resolved yet, so their source text is compared. The ranges cover the type
      // nodes only, so parameter names play no part. String and java.lang.String count as
      // different, and a missing type never matches.
      same = a != nullptr && b != nullptr &&
             _file.text().substr(a->offset, a->end - a->offset) == _file.text().substr(b->offset, b->end - b->offset);
    }
    canonicalWritten |= same;
  }
  if (!canonicalWritten) {
    a_method* canonical = newImplicitMethod(type, {type->name, type->name_length}, type->modifiers & kAccessBits);
    canonical->is_constructor = true;
    addComponentParameters(type, canonical);
  }
  // An accessor per component that has no written method of its name without parameters.
  for (a_variable* component : components) {
    const std::u16string_view name(component->name, component->name_length);
    bool written = false;
    for (const ast::Decl* member : decl.members) {
      const auto* method = member->as<ast::MethodDecl>();
      // The result type and modifiers are not looked at. For a component x, a written x()
      // suppresses the accessor, while x(int) does not.
      written |= method != nullptr && !method->isConstructor && method->parameters.empty() &&
                 text(method->name) == name;
    }
    if (written) continue;
    a_method* accessor = newImplicitMethod(type, name, MOD_PUBLIC);
    // Points the accessor at the component's name text in place of the copy made by
    // newImplicitMethod.
    accessor->name = component->name;
    // The reference is shared, so the accessor's result is resolved together with the component.
    // For a varargs component it is the array type.
    accessor->result_type = component->type;
  }
}

// Adds values(), returning an array of the enum, and valueOf(String name), returning the enum. The
// enum's types are known here; only String has to wait for resolution.
void DeclarationBinder::addEnumMembers(a_reference_type* type) {
  a_type* enumType = _builder.typeOf(type);
  a_method* values = newImplicitMethod(type, u"values", MOD_PUBLIC | MOD_STATIC);
  values->result_type = _builder.reference(_builder.arrayOf(enumType, nullptr));
  values->result_type->element = _builder.reference(enumType);
  a_method* valueOf = newImplicitMethod(type, u"valueOf", MOD_PUBLIC | MOD_STATIC);
  valueOf->result_type = _builder.reference(enumType);
  auto* name = _builder.arena().make<a_variable>();
  name->kind = dk_variable;
  name->name = _builder.name(u"name");
  name->name_length = 4;
  name->is_parameter = true;
  name->type = namedReference("java/lang/String", u"String");
  ModelBuilder::addDeclaration(valueOf->parameters, name);
}

// Wraps the element once per dimension, from the inside out, and returns the outermost reference:
// int with 2 gives int[][], whose element is int[], whose element is int. Zero dimensions return
// the element unchanged. While the element's type is null, the array types stay null as well.
a_type_reference* DeclarationBinder::arrayReference(a_type_reference* element, std::uint32_t dimensions) {
  a_type_reference* ref = element;
  for (std::uint32_t i = 0; i < dimensions; ++i) {
    a_type_reference* outer = _builder.reference(ref->type != nullptr ? _builder.arrayOf(ref->type, nullptr) : nullptr,
                                                 element->position);
    outer->element = ref;
    ref = outer;
  }
  return ref;
}

// Returns a reference that is either complete or has an entry in pendingTypes. extraDimensions
// adds dimensions not in the type node, such as the one of a varargs parameter. A missing type
// gives the error type, so callers never receive null for it.
a_type_reference* DeclarationBinder::typeReference(const ast::TypeNode* type, a_scope* context,
                                                   std::uint32_t extraDimensions) {
  if (type == nullptr) return _builder.reference(_builder.basicType(tk_error));
  const unsigned int position = sequenceOf(type->offset);
  if (const auto* primitive = type->as<ast::PrimitiveType>()) {
    return arrayReference(_builder.reference(_builder.basicType(primitiveKind(primitive->primitive)), position),
                          extraDimensions);
  }
  if (const auto* array = type->as<ast::ArrayType>()) {
    // Arrays of primitives are complete now; arrays of classes wait for
    // their element type like the class types themselves.
    const ast::TypeNode* leaf = array;
    std::uint32_t dimensions = 0;
    // Peels off the array layers down to the leaf. A varargs parameter written String[][]... has 2
    // dimensions here and 1 extra, 3 in all.
    while (const auto* a = leaf->as<ast::ArrayType>()) {
      leaf = a->element;
      ++dimensions;
    }
    if (leaf != nullptr && leaf->as<ast::PrimitiveType>() != nullptr) {
      return arrayReference(typeReference(leaf, context), dimensions + extraDimensions);
    }
    const std::size_t pendingBefore = _results.pendingTypes.size();
    a_type_reference* element = typeReference(leaf, context);
    // The leaf queued nothing, so it is already complete, as with the error type, and the array
    // can be built straight away.
    if (_results.pendingTypes.size() == pendingBefore) return arrayReference(element, dimensions + extraDimensions);
    // Takes back the entry that the call for the leaf has just added. Otherwise the element and
    // the array would both be queued.
    _results.pendingTypes.pop_back();  // the whole array is resolved at once
    a_type_reference* ref = arrayReference(element, dimensions + extraDimensions);
    _results.pendingTypes.push_back(PendingTypeReference{ref, nullptr, leaf, dimensions + extraDimensions, {},
                                                         context, &_file});
    return ref;
  }
  if (const auto* classType = type->as<ast::ClassType>()) {
    a_type_reference* element = _builder.reference(nullptr, position);
    if (!classType->segments.empty()) {
      const ast::Name last = classType->segments.back().name;
      // Only the last segment is kept as the written name: java.util.List gives List. The pending
      // entry holds the whole type node, so the qualifier is not lost.
      element->written_name = _file.text().data() + last.offset;
      element->written_name_length = last.length;
    }
    a_type_reference* ref = arrayReference(element, extraDimensions);
    _results.pendingTypes.push_back(PendingTypeReference{ref, nullptr, type, extraDimensions, {}, context, &_file});
    return ref;
  }
  // Any other kind of type node becomes the error type, but unlike a missing type it keeps its
  // position.
  return _builder.reference(_builder.basicType(tk_error), position);
}

// Queues a type by binary name, without a syntax node or a scope. The callers in this file pass
// string literals, so the view stays valid after the call.
a_type_reference* DeclarationBinder::namedReference(std::string_view binaryName, std::u16string_view written) {
  a_type_reference* ref = _builder.reference(nullptr);
  ref->written_name = _builder.name(written);
  ref->written_name_length = static_cast<unsigned int>(written.size());
  _results.pendingTypes.push_back(PendingTypeReference{ref, nullptr, nullptr, 0, binaryName, nullptr, &_file});
  return ref;
}

// Builds a linked list in source order and queues one entry per name. These entries fill the class
// reference and leave the type reference null, the reverse of those from typeReference. An empty
// span gives null, which bindType relies on for annotations.
a_class_reference* DeclarationBinder::classReferences(std::span<ast::TypeNode* const> types, a_scope* context) {
  a_class_reference* first = nullptr;
  a_class_reference* last = nullptr;
  for (const ast::TypeNode* type : types) {
    auto* ref = _builder.arena().make<a_class_reference>();
    _results.pendingTypes.push_back(PendingTypeReference{nullptr, ref, type, 0, {}, context, &_file});
    if (last == nullptr) {
      first = ref;
    } else {
      last->next = ref;
    }
    last = ref;
  }
  return first;
}

a_class_reference* DeclarationBinder::namedClassReference(std::string_view binaryName) {
  auto* ref = _builder.arena().make<a_class_reference>();
  _results.pendingTypes.push_back(PendingTypeReference{nullptr, ref, nullptr, 0, binaryName, nullptr, &_file});
  return ref;
}

// Void is mapped here too, since the result type of a void method comes through typeReference as a
// primitive. A value outside the listed ones gives tk_error.
a_type_kind primitiveKind(ast::PrimitiveKind kind) {
  switch (kind) {
    case ast::PrimitiveKind::Boolean: return tk_boolean;
    case ast::PrimitiveKind::Byte: return tk_byte;
    case ast::PrimitiveKind::Short: return tk_short;
    case ast::PrimitiveKind::Int: return tk_int;
    case ast::PrimitiveKind::Long: return tk_long;
    case ast::PrimitiveKind::Char: return tk_char;
    case ast::PrimitiveKind::Float: return tk_float;
    case ast::PrimitiveKind::Double: return tk_double;
    case ast::PrimitiveKind::Void: return tk_void;
  }
  return tk_error;
}


}  // namespace frontend
