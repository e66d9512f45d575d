// Generic descriptions of declarations and the relations between types.
#include "frontend/sema/type_system.h"

#include <algorithm>
#include <unordered_set>

#include "frontend/base/binary_name.h"
#include "frontend/base/visited_set.h"
#include "frontend/classpath/class_loader.h"
#include "frontend/classpath/signature_model.h"
#include "frontend/sema/type_resolver.h"

namespace frontend {

namespace {

// Limit for the walks along enclosing scopes, variable bounds and supertypes. Erroneous source can
// make these chains circular, such as two type variables that bound each other, and the limit ends
// the walk: signatureVariable and asSuperIn then give null, upperBound and erasedClass give
// Object.
constexpr int kMaxDepth = 48;

// A null declaration or a missing name reads as an empty view, so names can be compared without a
// check first. The view points into the declaration's own name and holds no copy.
std::u16string_view nameOf(const a_declaration* d) {
  return d == nullptr || d->name == nullptr ? std::u16string_view() : std::u16string_view(d->name, d->name_length);
}


// Pairs a primitive kind with the binary name of its wrapper class. box searches the pairs by kind
// and unbox by name, so each kind and each name may appear just once.
struct Wrapper {
  a_type_kind kind;
  std::string_view binaryName;
};
constexpr Wrapper kWrappers[] = {
    {tk_boolean, "java/lang/Boolean"}, {tk_byte, "java/lang/Byte"},   {tk_short, "java/lang/Short"},
    {tk_int, "java/lang/Integer"},     {tk_long, "java/lang/Long"},   {tk_char, "java/lang/Character"},
    {tk_float, "java/lang/Float"},     {tk_double, "java/lang/Double"},
};

}  // namespace

// Object is handed to the factory in the body and not in the initializer list, because object()
// already uses the resolver, the factory and, if the class is not found, the builder.
TypeSystem::TypeSystem(TypeFactory& factory, ModelBuilder& builder, BindingResults& results, TypeResolver& resolver,
                       ClassLoader* loader)
    : _factory(factory), _builder(builder), _results(results), _resolver(resolver), _loader(loader) {
  _factory.setObject(object());
}

// The first answer for a name is kept, even when it is a placeholder for a class that the resolver
// did not find. Later calls then get the same declaration, which matters because declarations are
// compared by pointer, as asSuperIn does with Object.
a_reference_type* TypeSystem::known(std::string_view binaryName) {
  auto it = _known.find(binaryName);
  if (it != _known.end()) return it->second;
  a_reference_type* t = _resolver.findBinary(binaryName);
  if (t == nullptr) t = _builder.placeholder(binaryName);
  _known.emplace(binaryName, t);
  return t;
}

// Made once, on the first request. capture compares a bound with this pointer, so the type must
// not be made anew while the type system is in use.
const JType* TypeSystem::object() {
  if (_object == nullptr) _object = _factory.classType(known("java/lang/Object"));
  return _object;
}

const JType* TypeSystem::string() {
  if (_string == nullptr) _string = _factory.classType(known("java/lang/String"));
  return _string;
}

void TypeSystem::ensureMembers(a_reference_type* type) { _resolver.ensureMembers(type); }

// ---- syntax of source declarations ------------------------------------------

void TypeSystem::indexSyntax() {
  // The results can have grown since the last lookup, so an index of its own is brought up to date
  // on every call. Methods that read _index directly rely on a caller having come through here
  // first.
  if (_index == &_ownIndex) {
    _ownIndex.update(_results);
  } else if (!_index->covers(_results)) {
    // A shared index is read-only: what was bound after it is indexed in
    // an index of this type system's own.
    _ownIndex.update(_results);
    // From here on the first branch is taken and the shared index is no longer read.
    _index = &_ownIndex;
  }
}

// Takes over the pointer, not the content: the index it points to must stay alive for as long as
// this type system reads it.
void TypeSystem::shareSyntaxIndex(const TypeSystem& other) { _index = other._index; }

// Makes the variables without their bounds, which resolveBounds fills in afterwards. Two passes
// are needed because a bound can name its own variable or a later one, as in <A extends B, B
// extends Comparable<B>>. When params is not empty the owner must be in the syntax index, since
// the names are cut from the text of its file.
std::vector<TypeVariable*> TypeSystem::declareVariables(std::span<ast::TypeParameter* const> params,
                                                        a_declaration* owner) {
  std::vector<TypeVariable*> out;
  const SyntaxOf* found = _index->syntaxOf(owner);
  const SyntaxOf& syntax = found != nullptr ? *found : SyntaxOf{};
  for (const ast::TypeParameter* p : params) {
    out.push_back(_factory.newVariable(p->name.in(syntax.file->text()), owner));
  }
  return out;
}

// Variables and parameters are matched by position. The bounds are written into the shared
// variable objects, so types that already refer to a variable see them too.
void TypeSystem::resolveBounds(std::span<ast::TypeParameter* const> params, const std::vector<TypeVariable*>& vars,
                               const TypeContext& context) {
  for (std::size_t i = 0; i < params.size() && i < vars.size(); ++i) {
    std::vector<const JType*> bounds;
    for (const ast::TypeNode* b : params[i]->bounds) bounds.push_back(fromSyntax(b, context));
    vars[i]->bounds = _factory.copy(bounds);
  }
}

// ---- classes ----------------------------------------------------------------

namespace {

// True when every superclass or interface reference that is present leads to a class. A missing
// superclass counts as resolved. classGenerics uses this to decide whether a description is final.
bool supertypesResolved(const a_reference_type* type) {
  if (type->superclass != nullptr && type->superclass->reference_type == nullptr) return false;
  for (const a_class_reference* i = type->interfaces; i != nullptr; i = i->next) {
    if (i->reference_type == nullptr) return false;
  }
  return true;
}

}  // namespace

// Describes a class by its type variables and generic supertypes, from the source if there is any,
// else from the class file's signature, else from the plain class references. The returned
// reference points into _classes, and building one class can add others to it, so the map has to
// keep its entries in place when it grows.
const ClassGenerics& TypeSystem::classGenerics(a_reference_type* type) {
  ClassGenerics* known = _classes.find(type);
  if (known != nullptr && known->supertypesDone) return *known;
  indexSyntax();
  // A known entry that is not done was made before its supertypes were resolved. Only its
  // supertypes are made again. The type variables stay, because types built in the meantime refer
  // to those very objects.
  const bool fresh = known == nullptr;
  ClassGenerics& out = _classes[type];
  // Nothing new can be learned yet, so the earlier description is returned. This also answers a
  // request for the same class that arises while its entry is being built, which would otherwise
  // start over.
  if (!fresh && !supertypesResolved(type)) return out;
  // Until the supertypes are resolved (while the declarations are), the
  // description is made again on the next request.
  out.supertypesDone = supertypesResolved(type);
  const SyntaxOf* syntax = _index->syntaxOf(type);
  if (syntax != nullptr && syntax->type != nullptr) {
    if (fresh) {
      makeSourceClassGenerics(type, *syntax->type, *syntax->file, out);
    } else {
      // makeSourceSupertypes appends to the interface list, so without clearing it a second run
      // would list each interface twice.
      out.superclass = nullptr;
      out.interfaces.clear();
      // The previous header owner is kept and put back afterwards, because building one class can
      // be nested inside the building of another.
      const a_declaration* previous = _resolver.setHeaderOwner(type);
      makeSourceSupertypes(type, *syntax->type, TypeContext{type->members, syntax->file}, out);
      _resolver.setHeaderOwner(previous);
    }
  } else if (!fresh || !makeClassFileGenerics(type, out)) {
    // Without syntax or a usable signature, the supertypes come from the class references and
    // carry no type arguments. References that are not resolved are left out. The entry may hold
    // supertypes from an earlier request, hence the clearing.
    out.superclass = nullptr;
    out.interfaces.clear();
    if (type->superclass != nullptr && type->superclass->reference_type != nullptr) {
      out.superclass = _factory.classType(type->superclass->reference_type);
    }
    for (a_class_reference* i = type->interfaces; i != nullptr; i = i->next) {
      if (i->reference_type != nullptr) out.interfaces.push_back(_factory.classType(i->reference_type));
    }
  }
  return out;
}

// Sets the generic supertypes of an anonymous class directly. Marking the entry done makes
// classGenerics return it as it is, so the type arguments in base are not replaced by the plain
// references. For a base of Comparator<String>, which is an interface, the superclass becomes
// Object and Comparator<String> the only interface; a class as base becomes the superclass. base
// must not be null.
void TypeSystem::setAnonymousBase(a_reference_type* anonymous, const JType* base) {
  ClassGenerics& out = _classes[anonymous];
  out.supertypesDone = true;
  out.interfaces.clear();
  if (base->kind == JKind::Class && base->declaration->kind == dk_interface) {
    out.superclass = object();
    out.interfaces.push_back(base);
  } else {
    out.superclass = base;
  }
}

// The order matters: variables first, then their bounds, then the supertypes. In class A<T extends
// Number> extends B<T>, both the bound and B<T> are read in a scope where T must already be known.
// out is the entry in _classes, so a lookup made along the way finds the variables.
void TypeSystem::makeSourceClassGenerics(a_reference_type* type, const ast::TypeDecl& decl, const SourceFile& file,
                                         ClassGenerics& out) {
  out.parameters = declareVariables(decl.typeParameters, type);
  const TypeContext context{type->members, &file};
  const a_declaration* previous = _resolver.setHeaderOwner(type);
  resolveBounds(decl.typeParameters, out.parameters, context);
  makeSourceSupertypes(type, decl, context, out);
  _resolver.setHeaderOwner(previous);
}

// Appends to out.interfaces, so the caller passes an empty list. A declaration with no written
// superclass takes the one its model refers to, if that is resolved.
void TypeSystem::makeSourceSupertypes(a_reference_type* type, const ast::TypeDecl& decl, const TypeContext& context,
                                      ClassGenerics& out) {
  if (decl.superclass != nullptr && !decl.isAnonymous) {
    out.superclass = fromSyntax(decl.superclass, context);
  } else if (decl.declKind == ast::TypeDeclKind::Enum) {
    // An enum passes itself as the argument of its superclass: enum Color gets Enum<Color>, so
    // members inherited from Enum that mention its variable are seen with Color.
    const JType* self = _factory.classType(type);
    out.superclass = _factory.classType(known("java/lang/Enum"), _factory.copy({self}));
  } else if (type->superclass != nullptr && type->superclass->reference_type != nullptr) {
    out.superclass = _factory.classType(type->superclass->reference_type);
  }
  // The interfaces of an anonymous class come from its resolved references, without type
  // arguments. setAnonymousBase is what supplies a base with arguments.
  if (decl.isAnonymous) {
    for (a_class_reference* i = type->interfaces; i != nullptr; i = i->next) {
      if (i->reference_type != nullptr) out.interfaces.push_back(_factory.classType(i->reference_type));
    }
    return;
  }
  for (const ast::TypeNode* i : decl.interfaces) out.interfaces.push_back(fromSyntax(i, context));
  // An annotation type has no extends clause to write, so its one superinterface is added here.
  if (decl.declKind == ast::TypeDeclKind::Annotation && out.interfaces.empty()) {
    out.interfaces.push_back(knownType("java/lang/annotation/Annotation"));
  }
}

// Each way to return false comes before out is touched, so classGenerics can fall back to the
// plain references with a clean entry. The variables are stored in out before the bounds are read,
// because signatureVariable finds them through that same entry.
bool TypeSystem::makeClassFileGenerics(a_reference_type* type, ClassGenerics& out) {
  const std::u16string* text = _loader != nullptr ? _loader->signature(type) : nullptr;
  if (text == nullptr) return false;
  ClassSignature signature;
  if (!parseClassSignature(*text, signature)) return false;
  out.parameters = declareSignatureVariables(signature.typeParameters, type);
  resolveSignatureBounds(signature.typeParameters, out.parameters, type);
  // A class without a superclass, such as Object, keeps a null one here and nothing is read from
  // the signature for it.
  if (type->superclass != nullptr) out.superclass = fromSignature(signature.superclass, type);
  for (const TypeSignature& i : signature.superinterfaces) out.interfaces.push_back(fromSignature(i, type));
  return true;
}

// The type a class has inside its own body, with its own variables as arguments: for Map<K, V> it
// is Map with the arguments K and V, and for a class without parameters a type with no arguments.
// It can be cached for good, since classGenerics keeps the variables when it makes the supertypes
// again.
const JType* TypeSystem::thisType(a_reference_type* type) {
  if (const JType* const* known = _thisTypes.find(type)) return *known;
  const ClassGenerics& generics = classGenerics(type);
  std::vector<const JType*> args;
  for (TypeVariable* v : generics.parameters) args.push_back(_factory.variable(v));
  const JType* t = _factory.classType(type, _factory.copy(args));
  _thisTypes.set(type, t);
  return t;
}

// ---- methods and variables ---------------------------------------------------

const MethodGenerics& TypeSystem::methodGenerics(a_method* method) {
  if (const MethodGenerics* known = _methods.find(method)) return *known;
  indexSyntax();
  // The entry exists before it is filled, so that a bound or parameter type naming one of the
  // method's own variables finds them through typeParameter instead of starting the description
  // again. As with _classes, the reference must survive other methods being added meanwhile.
  MethodGenerics& out = _methods[method];
  const SyntaxOf* syntax = _index->syntaxOf(method);
  if (syntax != nullptr && syntax->method != nullptr) {
    makeSourceMethodGenerics(method, *syntax->method, *syntax->file, out);
    return out;
  }
  // Reached for methods without syntax. When there is no signature, or it does not fit the
  // declaration, the steps below describe the method from its model and leave it without type
  // variables.
  if (makeClassFileMethodGenerics(method, out)) return out;
  for (a_declaration* d = method->parameters != nullptr ? method->parameters->declarations : nullptr; d != nullptr;
       d = d->next) {
    if (d->kind == dk_variable) out.parameterTypes.push_back(variableType(static_cast<a_variable*>(d)));
  }
  if (method->is_constructor) {
    out.result = _factory.voidType();
  } else if (method->is_implicit && method->parameters != nullptr && method->parameters->declarations == nullptr &&
             method->scope != nullptr && method->scope->declaration != nullptr) {
    // A record's accessor has the generic type of its component.
    auto* owner = static_cast<a_reference_type*>(method->scope->declaration);
    // The component is found by name among the fields of the record. For record Box<T>(T value),
    // the accessor value() thereby returns T and not the erased type in the model.
    for (a_declaration* d = owner->members != nullptr ? owner->members->declarations : nullptr; d != nullptr;
         d = d->next) {
      if (d->kind == dk_variable && static_cast<a_variable*>(d)->is_record_component && nameOf(d) == nameOf(method)) {
        out.result = variableType(static_cast<a_variable*>(d));
      }
    }
  }
  // Still unset for ordinary methods, and for implicit ones whose name matches no component. A
  // method without a result type reads as void.
  if (out.result == nullptr) out.result = method->result_type != nullptr ? fromReference(method->result_type)
                                                                         : _factory.voidType();
  return out;
}

// The method's variables and their bounds come first because parameter types and the result may
// name them, as in <T extends Number> T max(T a). Parameter types go through variableType, so the
// method and its parameter variables share one answer.
void TypeSystem::makeSourceMethodGenerics(a_method* method, const ast::MethodDecl& decl, const SourceFile& file,
                                          MethodGenerics& out) {
  out.parameters = declareVariables(decl.typeParameters, method);
  resolveBounds(decl.typeParameters, out.parameters, TypeContext{method->parameters, &file});
  for (a_declaration* d = method->parameters != nullptr ? method->parameters->declarations : nullptr; d != nullptr;
       d = d->next) {
    if (d->kind == dk_variable) out.parameterTypes.push_back(variableType(static_cast<a_variable*>(d)));
  }
  out.result = method->result_type != nullptr ? fromReference(method->result_type) : _factory.voidType();
}

// Leaves out untouched whenever it returns false, so that methodGenerics can describe the method
// from the model. On success the result of a constructor is void, whatever the signature says.
bool TypeSystem::makeClassFileMethodGenerics(a_method* method, MethodGenerics& out) {
  const std::u16string* text = _loader != nullptr ? _loader->signature(method) : nullptr;
  if (text == nullptr) return false;
  MethodSignature signature;
  if (!parseMethodSignature(*text, signature)) return false;
  std::size_t count = 0;
  for (a_declaration* d = method->parameters != nullptr ? method->parameters->declarations : nullptr; d != nullptr;
       d = d->next) {
    ++count;
  }
  // A signature may leave out parameters that the compiler added, as for constructors of inner
  // classes. With 3 declarations and 2 types in the signature, pairing them by position would give
  // parameters the wrong types, so the signature is dropped as a whole.
  if (count != signature.parameters.size()) return false;
  out.parameters = declareSignatureVariables(signature.typeParameters, method);
  resolveSignatureBounds(signature.typeParameters, out.parameters, method);
  for (const TypeSignature& p : signature.parameters) out.parameterTypes.push_back(fromSignature(p, method));
  out.result = method->is_constructor ? _factory.voidType() : fromSignature(signature.result, method);
  return true;
}

const JType* TypeSystem::variableType(a_variable* variable) {
  if (const JType* const* known = _variables.find(variable)) return *known;
  // The entry is replaced below once the type is known. Until then a request for the same variable
  // ends here instead of recursing, and isSubtype accepts the error type on either side.
  _variables.set(variable, _factory.error());  // a cycle reads as unknown
  const JType* t = nullptr;
  const std::u16string* text = _loader != nullptr ? _loader->signature(variable) : nullptr;
  if (text != nullptr) {
    TypeSignature signature;
    if (parseFieldSignature(*text, signature)) {
      // The declaration that owns the variable is where the search for type variables starts: a
      // field of type T in Box<T> finds T through its class.
      a_declaration* owner = variable->scope != nullptr ? variable->scope->declaration : nullptr;
      t = fromSignature(signature, owner);
    }
  }
  if (t == nullptr) t = variable->type != nullptr ? fromReference(variable->type) : _factory.error();
  _variables.set(variable, t);
  return t;
}

// A source method or class without type parameters declares none: its
// generic description is not needed to tell, and is made when it is needed.
bool TypeSystem::writtenWithoutTypeParameters(const a_declaration* owner) {
  indexSyntax();
  const SyntaxOf* syntax = _index->syntaxOf(owner);
  // False here means that the source cannot tell, not that there are type parameters. The caller
  // then has to make the full description.
  if (syntax == nullptr) return false;
  if (syntax->method != nullptr) return syntax->method->typeParameters.empty();
  return syntax->type != nullptr && syntax->type->typeParameters.empty();
}

// Looks only at the owner itself; signatureVariable does the walk outwards. An existing entry is
// used even if it is still being built, which is how a bound such as T extends Comparable<T> finds
// T. Owners other than methods, classes and interfaces have no variables, and an unknown name
// gives null.
TypeVariable* TypeSystem::typeParameter(a_declaration* owner, std::u16string_view name) {
  if (owner == nullptr) return nullptr;
  const std::vector<TypeVariable*>* params = nullptr;
  if (owner->kind == dk_method) {
    auto* method = static_cast<a_method*>(owner);
    const MethodGenerics* known = _methods.find(method);
    // Answers without building a description, which would resolve the types in the method's header
    // just to learn that there are no variables.
    if (known == nullptr && writtenWithoutTypeParameters(owner)) return nullptr;
    params = known != nullptr ? &known->parameters : &methodGenerics(method).parameters;
  } else if (owner->kind == dk_class || owner->kind == dk_interface) {
    auto* type = static_cast<a_reference_type*>(owner);
    const ClassGenerics* known = _classes.find(type);
    if (known == nullptr && writtenWithoutTypeParameters(owner)) return nullptr;
    params = known != nullptr ? &known->parameters : &classGenerics(type).parameters;
  }
  if (params == nullptr) return nullptr;
  for (TypeVariable* v : *params) {
    if (v->name == name) return v;
  }
  return nullptr;
}

// ---- signatures -------------------------------------------------------------------

std::vector<TypeVariable*> TypeSystem::declareSignatureVariables(const std::vector<TypeParameter>& params,
                                                                 a_declaration* owner) {
  std::vector<TypeVariable*> out;
  for (const TypeParameter& p : params) {
    const char16_t* name = _builder.name(p.name);
    // The name comes from the builder, while the length is taken from the signature's text. If the
    // builder returns null, the variable gets an empty name and not a null pointer with a length.
    out.push_back(_factory.newVariable(name == nullptr ? std::u16string_view() : std::u16string_view(name, p.name.size()),
                                       owner));
  }
  return out;
}

void TypeSystem::resolveSignatureBounds(const std::vector<TypeParameter>& params,
                                        const std::vector<TypeVariable*>& vars, a_declaration* context) {
  for (std::size_t i = 0; i < params.size() && i < vars.size(); ++i) {
    std::vector<const JType*> bounds;
    // The class bound goes before the interface bounds, because erasedClass and upperBound follow
    // the first bound. Where only interfaces are given, the first of them takes that place.
    if (params[i].classBound.has_value()) bounds.push_back(fromSignature(*params[i].classBound, context));
    for (const TypeSignature& b : params[i].interfaceBounds) bounds.push_back(fromSignature(b, context));
    vars[i]->bounds = _factory.copy(bounds);
  }
}

// A type variable named in a signature: the method's own, then those of its
// class and of the classes around it.
TypeVariable* TypeSystem::signatureVariable(std::u16string_view name, a_declaration* context) {
  // The search goes outwards, so a <T> of the method hides the T of its class. It stops at the
  // package, and each pass takes the declaration that owns the current scope.
  int depth = 0;
  for (a_declaration* d = context; d != nullptr && d->kind != dk_package && depth < kMaxDepth; ++depth) {
    if (TypeVariable* v = typeParameter(d, name)) return v;
    d = d->scope != nullptr ? d->scope->declaration : nullptr;
  }
  return nullptr;
}

const JType* TypeSystem::fromSignature(const TypeSignature& signature, a_declaration* context) {
  const JType* t = nullptr;
  switch (signature.kind) {
    case TypeSignature::Kind::Base:
      t = _factory.primitive(baseTypeKind(signature.base));
      break;
    case TypeSignature::Kind::TypeVariable: {
      TypeVariable* v = signatureVariable(signature.typeVariable, context);
      // A name that no enclosing declaration declares reads as Object, so the type stays usable.
      t = v != nullptr ? _factory.variable(v) : object();
      break;
    }
    case TypeSignature::Kind::Class: {
      a_reference_type* decl = _resolver.findBinary(toUtf8(signature.binaryName()));
      // A class that cannot be found is still represented under its name by a placeholder, so this
      // branch does not give a null declaration.
      if (decl == nullptr) decl = _builder.placeholder(toUtf8(signature.binaryName()));
      std::vector<const JType*> args;
      if (!signature.classes.empty()) {
        // Only the arguments of the innermost class are kept: Outer<String>.Inner<Integer> becomes
        // Inner<Integer>.
        for (const TypeArgument& a : signature.classes.back().arguments) args.push_back(fromSignatureArgument(a, context));
      }
      t = _factory.classType(decl, _factory.copy(args));
      break;
    }
  }
  // Wraps once for each dimension, so String with 2 dimensions becomes String[][].
  for (int i = 0; i < signature.dimensions; ++i) t = _factory.arrayOf(t);
  return t;
}

const JType* TypeSystem::fromSignatureArgument(const TypeArgument& argument, a_declaration* context) {
  switch (argument.wildcard) {
    case TypeArgument::Wildcard::None: return fromSignature(argument.type, context);
    case TypeArgument::Wildcard::Any: return _factory.wildcard(WildcardKind::Unbounded, nullptr);
    case TypeArgument::Wildcard::Extends:
      return _factory.wildcard(WildcardKind::Extends, fromSignature(argument.type, context));
    case TypeArgument::Wildcard::Super:
      return _factory.wildcard(WildcardKind::Super, fromSignature(argument.type, context));
  }
  return _factory.error();
}

// ---- written types ------------------------------------------------------------------

const JType* TypeSystem::fromSyntax(const ast::TypeNode* type, const TypeContext& context) {
  // Without a file there is no text to cut names from. The error type is the answer for whatever
  // cannot be read, and isSubtype and isConvertible accept it, so one unknown type does not lead
  // to further mismatches.
  if (type == nullptr || context.file == nullptr) return _factory.error();
  if (const auto* p = type->as<ast::PrimitiveType>()) return _factory.primitive(primitiveKind(p->primitive));
  if (const auto* a = type->as<ast::ArrayType>()) return _factory.arrayOf(fromSyntax(a->element, context));
  if (const auto* c = type->as<ast::ClassType>()) return fromClassType(*c, context);
  if (const auto* w = type->as<ast::WildcardType>()) {
    const WildcardKind kind = w->boundKind == ast::WildcardBound::Extends ? WildcardKind::Extends
                              : w->boundKind == ast::WildcardBound::Super ? WildcardKind::Super
                                                                          : WildcardKind::Unbounded;
    return _factory.wildcard(kind, w->bound != nullptr ? fromSyntax(w->bound, context) : nullptr);
  }
  return _factory.error();
}

// The first segment is looked up as a simple name. For Map.Entry, Map is found and Entry is then
// taken as its member. For java.util.List, java names no type, so all three parts go to the search
// for a qualified name. Once the first segment names a type, a missing member gives the error type
// without a qualified search.
const JType* TypeSystem::fromClassType(const ast::ClassType& type, const TypeContext& context) {
  if (type.segments.empty()) return _factory.error();
  const std::u16string_view text = context.file->text();
  const TypeNameLookup first = _resolver.lookupSimple(type.segments.front().name.in(text), context.scope);
  _resolver.reportIfAmbiguous(first, type.segments.front().name.in(text), *context.file, type.segments.front().name.offset);
  // A type variable has no member types, so it only counts when it is the whole name. T.X goes on
  // with whatever class the lookup found.
  if (first.variable != nullptr && type.segments.size() == 1) return _factory.variable(first.variable);
  a_reference_type* decl = first.type;
  if (decl != nullptr) {
    for (std::size_t i = 1; decl != nullptr && i < type.segments.size(); ++i) {
      decl = _resolver.memberType(decl, type.segments[i].name.in(text));
    }
  } else {
    std::vector<std::u16string_view> parts;
    for (const ast::TypeSegment& s : type.segments) parts.push_back(s.name.in(text));
    decl = _resolver.findQualified(parts);
  }
  if (decl == nullptr) return _factory.error();
  const ast::TypeSegment& last = type.segments.back();
  // A raw use and a class without parameters look the same here. asSuperIn and memberSubstitution
  // tell them apart by comparing with the parameters of the declaration.
  if (last.typeArguments.empty()) return _factory.classType(decl);
  std::vector<const JType*> args;
  for (const ast::TypeNode* a : last.typeArguments) args.push_back(fromSyntax(a, context));
  return _factory.classType(decl, _factory.copy(args));
}

// Prefers the type as written, because the model has no type arguments: a field declared
// List<String> is just List there. References without recorded syntax come from the model.
const JType* TypeSystem::fromReference(const a_type_reference* reference) {
  if (reference == nullptr) return _factory.error();
  indexSyntax();
  const PendingTypeReference* found = _index->pendingOf(reference);
  if (found == nullptr || found->syntax == nullptr) return fromModel(reference->type);
  const PendingTypeReference& p = *found;
  const JType* t = fromSyntax(p.syntax, TypeContext{p.context, p.file});
  if (t->isError()) {
    // A class found nowhere (reported where it is written) is unknown, not
    // a class without members.
    const a_type* leaf = reference->type;
    // Goes down through array types to the element, since it is the class at the bottom that may
    // be marked as an error: for Foo[][] it is Foo.
    while (leaf != nullptr && leaf->kind == tk_array && leaf->declaration != nullptr) {
      leaf = leaf->declaration->element_type;
    }
    // The syntax could not be read but the model has a class that is not an error, so the model's
    // type is used, without arguments.
    if (leaf == nullptr || leaf->declaration == nullptr || !leaf->declaration->is_error) return fromModel(reference->type);
  }
  // Adds the array levels that the written type does not contain, outermost last: int with 1 extra
  // dimension becomes int[]. The model's types returned above do not pass through here.
  for (std::uint32_t i = 0; i < p.extraDimensions; ++i) t = _factory.arrayOf(t);
  return t;
}

// Gives a class type without arguments, since the model holds erased types only. Kinds not listed
// are taken for primitives, so a new kind that is none needs a case of its own.
const JType* TypeSystem::fromModel(const a_type* type) {
  if (type == nullptr) return _factory.error();
  switch (type->kind) {
    case tk_class:
    case tk_interface:
      return _factory.classType(type->declaration);
    case tk_array:
      return type->declaration != nullptr ? _factory.arrayOf(fromModel(type->declaration->element_type))
                                          : _factory.error();
    case tk_null: return _factory.null();
    case tk_void: return _factory.voidType();
    case tk_none:
    case tk_error: return _factory.error();
    default: return _factory.primitive(type->kind);
  }
}

// ---- erasure and supertypes ------------------------------------------------------------

a_type* TypeSystem::erasure(const JType* type) {
  if (type == nullptr) return _builder.basicType(tk_error);
  switch (type->kind) {
    case JKind::Error: return _builder.basicType(tk_error);
    case JKind::Void: return _builder.basicType(tk_void);
    case JKind::Null: return _builder.basicType(tk_null);
    case JKind::Primitive: return _builder.basicType(type->primitive);
    // Arrays are erased by element: List<String>[] becomes List[]. Object is passed along for the
    // builder to make the array class with.
    case JKind::Array: return _builder.arrayOf(erasure(type->element), known("java/lang/Object"));
    default: return _builder.typeOf(erasedClass(type));
  }
}

// Follows first bounds down to a class: for T extends Number it is Number. An unbounded variable,
// an unbounded wildcard and ? super Integer give Object, as do primitives and the error type. With
// a null type the result is Object too, so callers need no check.
a_reference_type* TypeSystem::erasedClass(const JType* type) {
  for (int depth = 0; type != nullptr && depth < kMaxDepth; ++depth) {
    switch (type->kind) {
      case JKind::Class: return type->declaration;
      case JKind::Variable:
        if (type->variable->bounds.empty()) return known("java/lang/Object");
        type = type->variable->bounds.front();
        break;
      case JKind::Wildcard:
        if (type->bound == nullptr || type->wildcard == WildcardKind::Super) return known("java/lang/Object");
        type = type->bound;
        break;
      case JKind::Array: return _builder.arrayOf(erasure(type->element), known("java/lang/Object"))->declaration;
      default: return known("java/lang/Object");
    }
  }
  return known("java/lang/Object");
}

// Unlike erasedClass this keeps type arguments: T extends List<String> gives List<String>. A type
// that is neither a variable nor a wildcard comes back unchanged, arrays and primitives included.
// Null gives Object.
const JType* TypeSystem::upperBound(const JType* type) {
  for (int depth = 0; type != nullptr && depth < kMaxDepth; ++depth) {
    if (type->kind == JKind::Variable) {
      if (type->variable->bounds.empty()) return object();
      type = type->variable->bounds.front();
    } else if (type->kind == JKind::Wildcard) {
      if (type->bound == nullptr || type->wildcard == WildcardKind::Super) return object();
      type = type->bound;
    } else {
      return type;
    }
  }
  return object();
}

// Views a type as one of its supertypes, with the arguments it has there: ArrayList<String> seen
// as Collection is Collection<String>. Null means that target is not a supertype, or that one of
// the arguments is null.
const JType* TypeSystem::asSuper(const JType* type, a_reference_type* target) {
  if (type == nullptr || target == nullptr) return nullptr;
  return asSuperIn(type, target, 0);
}

const JType* TypeSystem::asSuperIn(const JType* type, a_reference_type* target, int depth) {
  if (depth > kMaxDepth || type == nullptr) return nullptr;
  switch (type->kind) {
    case JKind::Class: {
      if (type->declaration == target) return type;
      const ClassGenerics& generics = classGenerics(type->declaration);
      // The class has parameters but the type names none. Supertypes of a raw type are raw as
      // well, so visit drops their arguments.
      const bool raw = type->arguments.empty() && !generics.parameters.empty();
      Substitution s;
      if (type->arguments.size() == generics.parameters.size()) {
        for (std::size_t i = 0; i < generics.parameters.size(); ++i) {
          // Each parameter is mapped to the argument in the same position. If the counts differ,
          // nothing is mapped and the variables stay as they are.
          s.set(generics.parameters[i], capture(generics.parameters[i], type->arguments[i]));
        }
      }
      // The search below works with the supertypes as the declaration writes them, and the
      // arguments are put in on the way back. From ArrayList<String> to List, the declared List<E>
      // is found first, and E := String then turns it into List<String>. Over several levels each
      // one replaces its own variables.
      auto visit = [&](const JType* super) -> const JType* {
        if (super == nullptr) return nullptr;
        const JType* found = asSuperIn(super, target, depth + 1);
        if (found == nullptr) return nullptr;
        if (raw) return _factory.classType(target);
        return _factory.substitute(found, s);
      };
      if (const JType* found = visit(generics.superclass)) return found;
      for (const JType* i : generics.interfaces) {
        if (const JType* found = visit(i)) return found;
      }
      // An interface may have no superclass to lead to Object, yet an interface type has Object's
      // members, so the answer is given here.
      if (type->declaration->kind == dk_interface && target == known("java/lang/Object")) return object();
      return nullptr;
    }
    case JKind::Variable:
    case JKind::Wildcard: {
      if (type->kind == JKind::Variable && !type->variable->bounds.empty()) {
        // All bounds are tried in order, so T extends Number & Comparable<T> is found as
        // Comparable even though its first bound is Number. Variables without bounds go on as
        // Object.
        for (const JType* b : type->variable->bounds) {
          if (const JType* found = asSuperIn(b, target, depth + 1)) return found;
        }
        return nullptr;
      }
      return asSuperIn(upperBound(type), target, depth + 1);
    }
    case JKind::Array: {
      // Arrays have no declared generics to search. Apart from Object, they implement only these
      // two interfaces.
      const std::string_view name = target->binary_name != nullptr ? target->binary_name : "";
      if (name == "java/lang/Object" || name == "java/lang/Cloneable" || name == "java/io/Serializable") {
        return _factory.classType(target);
      }
      return nullptr;
    }
    default:
      return nullptr;
  }
}

// A wildcard argument without an upper bound stands for what the
// parameter's own bound allows: ? of CompoundElement<E extends Element> is
// ? extends Element.
const JType* TypeSystem::capture(const TypeVariable* parameter, const JType* argument) {
  // Types that are not wildcards pass through. A wildcard with extends already has an upper bound
  // and keeps it, and without a bound on the parameter there is nothing to add.
  if (argument == nullptr || argument->kind != JKind::Wildcard) return argument;
  if (argument->wildcard == WildcardKind::Extends || parameter->bounds.empty()) return argument;
  const JType* bound = parameter->bounds.front();
  // Object as a bound would change nothing, since upperBound already gives Object for an unbounded
  // wildcard.
  if (bound == nullptr || bound == object() || bound->kind == JKind::Variable) return argument;
  if (argument->wildcard == WildcardKind::Super) return argument;  // its lower bound matters more
  return _factory.wildcard(WildcardKind::Extends, bound);
}

// Maps the variables of the declaring class to what they mean for the receiver. For a receiver
// ArrayList<String> and a method declared in Collection<E>, E maps to String. If the declaring
// class has no parameters, or the receiver is not one of its subtypes, the map is empty and member
// types stay as declared.
Substitution TypeSystem::memberSubstitution(const JType* receiver, a_reference_type* declaring) {
  Substitution s;
  if (declaring == nullptr) return s;
  const ClassGenerics& generics = classGenerics(declaring);
  if (generics.parameters.empty()) return s;
  const JType* super = receiver != nullptr ? asSuper(receiver, declaring) : nullptr;
  if (super != nullptr && super->arguments.size() == generics.parameters.size()) {
    for (std::size_t i = 0; i < generics.parameters.size(); ++i) {
      s.set(generics.parameters[i], capture(generics.parameters[i], super->arguments[i]));
    }
  } else if (super != nullptr) {
    // A raw type: its members are erased.
    for (TypeVariable* v : generics.parameters) s.set(v, fromModel(erasure(_factory.variable(v))));
  }
  return s;
}

// Rewrites the declared type m of a member for one receiver: the result E of List.get becomes
// String for a List<String>.
const JType* TypeSystem::memberType(const JType* receiver, a_reference_type* declaring, const JType* m) {
  const Substitution s = memberSubstitution(receiver, declaring);
  return _factory.substitute(m, s);
}

// ---- relations -------------------------------------------------------------------------

bool TypeSystem::isSubclass(const a_reference_type* sub, const a_reference_type* super) {
  // Works on the resolved class references alone, so it needs no generic descriptions. References
  // that are not resolved are skipped.
  if (sub == nullptr || super == nullptr) return false;
  if (sub == super) return true;
  // Object is recognized by name, which holds for interfaces as well, whose references need not
  // lead to it.
  if (super->binary_name != nullptr && std::string_view(super->binary_name) == "java/lang/Object") return true;
  // Each type once: cycles in erroneous code end, and many paths to one
  // interface cost one visit.
  std::vector<const a_reference_type*> work{sub};
  VisitedSet<a_reference_type> seen;
  while (!work.empty()) {
    const a_reference_type* t = work.back();
    work.pop_back();
    if (t == super) return true;
    if (!seen.insert(t)) continue;
    if (t->superclass != nullptr && t->superclass->reference_type != nullptr) {
      work.push_back(t->superclass->reference_type);
    }
    for (a_class_reference* i = t->interfaces; i != nullptr; i = i->next) {
      if (i->reference_type != nullptr) work.push_back(i->reference_type);
    }
  }
  return false;
}

// Tells whether the class itself or anything above it is marked as an error, in which case its
// members cannot be fully known. The answer is stored for good while unresolved references are
// skipped, so it should be asked only once the supertypes are resolved.
bool TypeSystem::hasUnknownSupertype(const a_reference_type* type) {
  if (type == nullptr) return false;
  if (const bool* known = _unknownSupertype.find(type)) return *known;
  std::vector<const a_reference_type*> work{type};
  std::unordered_set<const a_reference_type*> seen;
  bool unknown = false;
  // Stops at the first unknown class, or after 512 classes, in which case the answer is that
  // nothing unknown was found.
  while (!work.empty() && !unknown && seen.size() < 512) {
    const a_reference_type* t = work.back();
    work.pop_back();
    if (!seen.insert(t).second) continue;
    // An answer stored for a supertype covers everything above it, so its own references need not
    // be walked again.
    if (const bool* known = _unknownSupertype.find(t)) {
      unknown = *known;
      continue;
    }
    unknown = t->is_error;
    if (t->superclass != nullptr && t->superclass->reference_type != nullptr) work.push_back(t->superclass->reference_type);
    for (const a_class_reference* i = t->interfaces; i != nullptr; i = i->next) {
      if (i->reference_type != nullptr) work.push_back(i->reference_type);
    }
  }
  _unknownSupertype.set(type, unknown);
  return unknown;
}

// Tries the cheap answer first, that one type already covers the other, then the superclasses of
// a, then its interfaces, then Object. Integer and Double meet at Number. The result is seen from
// a, so its type arguments are those of a. If a is null or an error, the first test passes and b
// is returned.
const JType* TypeSystem::leastUpperBound(const JType* a, const JType* b) {
  if (isSubtype(a, b)) return b;
  if (isSubtype(b, a)) return a;
  a_reference_type* start = a->kind == JKind::Class ? a->declaration : nullptr;
  if (start == nullptr) return object();
  a_reference_type* objectClass = known("java/lang/Object");
  // Object is left out of the walk, because it would match at once and hide a shared interface.
  // String and Integer have no other superclass in common, but do share interfaces.
  for (a_reference_type* c = start->superclass != nullptr ? start->superclass->reference_type : nullptr;
       c != nullptr && c != objectClass; c = c->superclass != nullptr ? c->superclass->reference_type : nullptr) {
    if (isSubtype(b, _factory.classType(c))) {
      const JType* super = asSuper(a, c);
      return super != nullptr ? super : _factory.classType(c);
    }
  }
  std::vector<a_reference_type*> queue;
  // Collects the interfaces of a itself before those of its superclasses, so that the nearest are
  // tried first.
  for (a_reference_type* c = start; c != nullptr && queue.size() < 256;
       c = c->superclass != nullptr ? c->superclass->reference_type : nullptr) {
    for (a_class_reference* i = c->interfaces; i != nullptr; i = i->next) queue.push_back(i->reference_type);
  }
  // Nothing records which interfaces were visited, so the limit on q is what ends a cycle among
  // them. Interfaces further up join at the end, which makes the search go breadth first.
  for (std::size_t q = 0; q < queue.size() && q < 256; ++q) {
    a_reference_type* i = queue[q];
    if (i == nullptr) continue;
    if (isSubtype(b, _factory.classType(i))) {
      const JType* super = asSuper(a, i);
      return super != nullptr ? super : _factory.classType(i);
    }
    for (a_class_reference* j = i->interfaces; j != nullptr; j = j->next) queue.push_back(j->reference_type);
  }
  return object();
}

// Null and error types are accepted on both sides, so that a type already found unknown causes no
// second complaint. The order of the tests matters: primitives, void and null are settled first,
// because the steps after them expect reference types.
bool TypeSystem::isSubtype(const JType* sub, const JType* super) {
  if (sub == nullptr || super == nullptr || sub->isError() || super->isError()) return true;
  if (sub == super) return true;
  // Primitives match only themselves here. That an int fits a long is for isPrimitiveWidening,
  // which isConvertible calls.
  if (sub->kind == JKind::Primitive || super->kind == JKind::Primitive) {
    return sub->kind == super->kind && sub->primitive == super->primitive;
  }
  if (sub->kind == JKind::Void || super->kind == JKind::Void) return false;
  if (sub->kind == JKind::Null) return true;
  if (super->kind == JKind::Null) return false;
  // A variable still being inferred has no fixed type yet, so it agrees with every reference type
  // on either side.
  if ((sub->kind == JKind::Variable && sub->variable->isInference) ||
      (super->kind == JKind::Variable && super->variable->isInference)) {
    return true;
  }
  if (sub->kind == JKind::Variable && super->kind == JKind::Variable && sub->variable == super->variable) return true;
  if (super->kind == JKind::Array) {
    if (sub->kind != JKind::Array) return false;
    const JType* a = sub->element;
    const JType* b = super->element;
    // Arrays of primitives must have the same element: int[] is no long[], nor an Object[]. Arrays
    // of references follow their elements, so String[] is an Object[].
    if (a->isPrimitive() || b->isPrimitive()) return a->isPrimitive() && b->isPrimitive() && a->primitive == b->primitive;
    return isSubtype(a, b);
  }
  if (sub->kind == JKind::Variable && !sub->variable->bounds.empty()) {
    // One matching bound is enough, since a value of the variable's type satisfies all of them.
    for (const JType* b : sub->variable->bounds) {
      if (isSubtype(b, super)) return true;
    }
    return false;
  }
  if (sub->kind == JKind::Array) {
    const std::string_view name = erasedClass(super)->binary_name != nullptr ? erasedClass(super)->binary_name : "";
    return name == "java/lang/Object" || name == "java/lang/Cloneable" || name == "java/io/Serializable";
  }
  // Compares the erased classes and ignores type arguments, so ArrayList<String> passes for
  // List<Integer>.
  return isSubclass(erasedClass(sub), erasedClass(super));
}

// byte does not widen to char, nor char to short, since their value ranges do not contain each
// other. boolean and the kinds not listed convert only to themselves.
bool TypeSystem::isPrimitiveWidening(a_type_kind from, a_type_kind to) {
  if (from == to) return true;
  switch (from) {
    case tk_byte: return to == tk_short || to == tk_int || to == tk_long || to == tk_float || to == tk_double;
    case tk_short:
    case tk_char: return to == tk_int || to == tk_long || to == tk_float || to == tk_double;
    case tk_int: return to == tk_long || to == tk_float || to == tk_double;
    case tk_long: return to == tk_float || to == tk_double;
    case tk_float: return to == tk_double;
    default: return false;
  }
}

// loose adds boxing and unboxing to widening and subtyping. Boxing happens before the subtype
// test: int fits Object through Integer, but not Long.
bool TypeSystem::isConvertible(const JType* from, const JType* to, bool loose) {
  if (from == nullptr || to == nullptr || from->isError() || to->isError()) return true;
  if (from->kind == JKind::Void || to->kind == JKind::Void) return false;
  if (from->isPrimitive() && to->isPrimitive()) return isPrimitiveWidening(from->primitive, to->primitive);
  if (from->isPrimitive()) return loose && isSubtype(box(from), to);
  if (to->isPrimitive()) {
    if (!loose) return false;
    const JType* unboxed = unbox(from);
    // Unboxing may be followed by widening, so Integer fits long by way of int. The null type and
    // classes that are no wrappers have no unboxed form and are refused.
    return unboxed != nullptr && isPrimitiveWidening(unboxed->primitive, to->primitive);
  }
  return isSubtype(from, to);
}

// Whatever is not a primitive comes back unchanged, null included, so callers may pass any type.
const JType* TypeSystem::box(const JType* primitive) {
  if (primitive == nullptr || !primitive->isPrimitive()) return primitive;
  for (const Wrapper& w : kWrappers) {
    if (w.kind == primitive->primitive) return knownType(w.binaryName);
  }
  return primitive;
}

// Primitives come back as they are, and variables and wildcards are judged by their upper bound,
// so T extends Integer gives int. Null means that the type has no primitive form.
const JType* TypeSystem::unbox(const JType* type) {
  if (type == nullptr) return nullptr;
  if (type->isPrimitive()) return type;
  if (type->kind == JKind::Variable || type->kind == JKind::Wildcard) type = upperBound(type);
  if (type->kind != JKind::Class || type->declaration->binary_name == nullptr) return nullptr;
  const std::string_view name = type->declaration->binary_name;
  // Turns away most classes before the table is searched. The prefix is exactly 10 characters
  // long, and a shorter name simply fails the comparison.
  if (name.substr(0, 10) != "java/lang/") return nullptr;
  for (const Wrapper& w : kWrappers) {
    if (w.binaryName == name) return _factory.primitive(w.kind);
  }
  return nullptr;
}

// The primitive kind used for arithmetic: Integer gives tk_int and char stays tk_char. boolean,
// and types without a primitive form, give tk_none.
a_type_kind TypeSystem::numericKind(const JType* type) {
  const JType* p = unbox(type);
  if (p == nullptr || !p->isPrimitive() || p->primitive == tk_boolean) return tk_none;
  return p->primitive;
}

// ---- functional interfaces ------------------------------------------------------------------

a_method* TypeSystem::functionalMethod(a_reference_type* type) {
  if (type == nullptr || type->kind != dk_interface) return nullptr;
  if (a_method* const* cached = _functional.find(type)) return *cached;
  // Stored before the search, so that a request made for the same interface meanwhile ends at
  // once. It also serves as the cached answer when the search finds two abstract methods and
  // returns early.
  _functional.set(type, nullptr);
  // Breadth first from the interface: the nearest declaration of a name and
  // arity decides whether it is abstract.
  struct Seen {
    std::u16string_view name;
    // Compared by pointer, so two methods match only if the builder gives the same object for the
    // same erased type.
    std::vector<const a_type*> parameters;  // erased
    bool isAbstract;
    a_method* method;
  };
  std::vector<Seen> seen;
  std::vector<a_reference_type*> queue{type};
  const JType* self = thisType(type);
  for (std::size_t q = 0; q < queue.size() && q < 256; ++q) {
    a_reference_type* t = queue[q];
    // The members may not have been loaded yet, and the loop below would then miss methods.
    ensureMembers(t);
    // Parameter types as seen from the interface asked about, so that
    // accept(T) of Consumer<Integer> is overridden by accept(Integer).
    const Substitution seenFrom = memberSubstitution(self, t);
    for (a_declaration* d = t->members != nullptr ? t->members->declarations : nullptr; d != nullptr; d = d->next) {
      if (d->kind != dk_method) continue;
      auto* m = static_cast<a_method*>(d);
      if ((m->modifiers & (MOD_STATIC | MOD_PRIVATE)) != 0) continue;
      std::vector<const a_type*> parameters;
      const MethodGenerics& generics = methodGenerics(m);
      for (const JType* p : generics.parameterTypes) parameters.push_back(erasure(_factory.substitute(p, seenFrom)));
      const std::u16string_view name = nameOf(m);
      const std::size_t arity = parameters.size();
      // The public methods of Object do not count.
      if ((name == u"equals" && arity == 1) || (name == u"hashCode" && arity == 0) ||
          (name == u"toString" && arity == 0)) {
        // Interfaces may redeclare these without making them count: Comparator declares equals,
        // yet compare remains its one abstract method.
        continue;
      }
      // A method overrides those of the same name and parameters further up.
      bool known = false;
      // Supertypes come later in the queue, so an entry already present hides the one at hand.
      // Methods that are not abstract are recorded for this reason too: a default method in a
      // subinterface keeps the abstract one above it from counting.
      for (const Seen& s : seen) known = known || (s.name == name && s.parameters == parameters);
      if (!known) seen.push_back(Seen{name, std::move(parameters), (m->modifiers & MOD_ABSTRACT) != 0 && !m->is_default, m});
    }
    for (a_class_reference* i = t->interfaces; i != nullptr; i = i->next) {
      if (i->reference_type != nullptr) queue.push_back(i->reference_type);
    }
  }
  a_method* found = nullptr;
  for (const Seen& s : seen) {
    if (!s.isAbstract) continue;
    // With a second abstract method the interface is not functional. The null stored at the start
    // stays as the cached answer.
    if (found != nullptr) return nullptr;
    found = s.method;
  }
  _functional.set(type, found);
  return found;
}

}  // namespace frontend
