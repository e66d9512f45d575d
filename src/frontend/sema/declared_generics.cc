// The generics of source declarations as written.
#include "frontend/sema/declared_generics.h"

#include "frontend/base/binary_name.h"
#include "frontend/sema/java_type.h"
#include "frontend/sema/type_resolver.h"
#include "frontend/sema/type_system.h"

namespace frontend {

namespace {

bool isClassOrInterface(const a_declaration* d) {
  return d != nullptr && (d->kind == dk_class || d->kind == dk_interface);
}

// The class or interface a member type is declared in, or null.
a_reference_type* enclosingType(const a_reference_type* type) {
  a_declaration* owner = type != nullptr && type->scope != nullptr ? type->scope->declaration : nullptr;
  return isClassOrInterface(owner) ? static_cast<a_reference_type*>(owner) : nullptr;
}

// A bit for each length of name up to 63, one for all longer ones: most
// class names are longer than any type parameter's, and are not hashed.
std::uint64_t lengthBit(std::size_t length) { return std::uint64_t{1} << (length < 63 ? length : 63); }

// Whether a declaration lies in a body: a local or anonymous class, or a
// member of one. Attribution moves such classes from the scopes they are
// bound in into the block scopes of their bodies. Only the scopes of
// declarations outside local classes are read, which nothing moves.
bool inBody(const a_declaration* d) {
  while (d != nullptr) {
    if (isClassOrInterface(d)) {
      const auto* type = static_cast<const a_reference_type*>(d);
      if (type->is_local || type->is_anonymous) return true;
    }
    if (d->scope == nullptr) return false;
    if (d->scope->kind == sk_block) return true;
    d = d->scope->declaration;
  }
  return false;
}

bool inBody(const a_scope* context) {
  return context != nullptr && (context->kind == sk_block || inBody(context->declaration));
}

bool hasTypeArguments(const ast::ClassType& type) {
  for (const ast::TypeSegment& segment : type.segments) {
    if (!segment.typeArguments.empty()) return true;
  }
  return false;
}

}  // namespace

DeclaredGenerics::DeclaredGenerics(ModelBuilder& builder, BindingResults& results)
    : _builder(builder), _results(results) {}

a_reference_type* DeclaredGenerics::objectClass() {
  if (_object == nullptr) _object = _resolver->findBinary("java/lang/Object");
  return _object;
}

void DeclaredGenerics::fillOutsideBodies(TypeResolver& resolver, TypeSystem& typeSystem) {
  _resolver = &resolver;
  _types = &typeSystem;
  const std::size_t types = _results.types.size();
  const std::size_t methods = _results.methods.size();
  const std::size_t pending = _results.pendingTypes.size();
  declareParameters(types, methods);
  for (std::size_t i = _typesDone; i < types; ++i) {
    if (inBody(_results.types[i].type)) {
      _laterTypes.push_back(i);
    } else {
      fillType(_results.types[i]);
    }
  }
  for (std::size_t i = _methodsDone; i < methods; ++i) {
    if (inBody(_results.methods[i].method)) {
      _laterMethods.push_back(i);
    } else {
      fillMethod(_results.methods[i]);
    }
  }
  for (std::size_t i = _pendingDone; i < pending; ++i) {
    if (inBody(_results.pendingTypes[i].context)) {
      _laterPending.push_back(i);
    } else {
      fillPending(_results.pendingTypes[i]);
    }
  }
  _typesDone = types;
  _methodsDone = methods;
  _pendingDone = pending;
  _resolver = nullptr;
  _types = nullptr;
}

void DeclaredGenerics::fillNew(TypeResolver& resolver, TypeSystem& typeSystem) {
  _resolver = &resolver;
  _types = &typeSystem;
  for (const std::size_t i : _laterTypes) fillType(_results.types[i]);
  for (const std::size_t i : _laterMethods) fillMethod(_results.methods[i]);
  for (const std::size_t i : _laterPending) fillPending(_results.pendingTypes[i]);
  _laterTypes.clear();
  _laterMethods.clear();
  _laterPending.clear();
  // Resolving a written name may read a source on demand, which binds more
  // declarations: they are filled in turn, until none is left.
  while (_typesDone < _results.types.size() || _methodsDone < _results.methods.size() ||
         _pendingDone < _results.pendingTypes.size()) {
    const std::size_t types = _results.types.size();
    const std::size_t methods = _results.methods.size();
    const std::size_t pending = _results.pendingTypes.size();
    // Every type variable a reference may name is declared before any
    // reference is filled.
    declareParameters(types, methods);
    for (std::size_t i = _typesDone; i < types; ++i) fillType(_results.types[i]);
    for (std::size_t i = _methodsDone; i < methods; ++i) fillMethod(_results.methods[i]);
    for (std::size_t i = _pendingDone; i < pending; ++i) fillPending(_results.pendingTypes[i]);
    _typesDone = types;
    _methodsDone = methods;
    _pendingDone = pending;
  }
  _resolver = nullptr;
  _types = nullptr;
}

void DeclaredGenerics::publish() {
  for (const auto& [owner, declared] : _declared) *declared.field = declared.first;
}

a_type_parameter* DeclaredGenerics::declaredParameters(const a_declaration* owner) const {
  const auto found = _declared.find(owner);
  return found == _declared.end() ? nullptr : found->second.first;
}

bool DeclaredGenerics::typeParameterAround(std::u16string_view name, const a_scope* scope) const {
  if ((_parameterNameLengths & lengthBit(name.size())) == 0 || !_parameterNames.contains(name)) return false;
  for (; scope != nullptr; scope = scope->parent) {
    if (scope->declaration == nullptr) continue;
    for (const a_type_parameter* p = declaredParameters(scope->declaration); p != nullptr; p = p->next) {
      if (std::u16string_view(p->name, p->name_length) == name) return true;
    }
  }
  return false;
}

void DeclaredGenerics::declareParameters(std::size_t types, std::size_t methods) {
  for (std::size_t i = _typesDone; i < types; ++i) {
    const BoundType& b = _results.types[i];
    if (b.syntax == nullptr) continue;
    if (a_type_parameter* first = parameterList(b.syntax->typeParameters, b.type, *b.file)) {
      _declared[b.type] = Declared{&b.type->type_parameters, first};
    }
  }
  for (std::size_t i = _methodsDone; i < methods; ++i) {
    const BoundMethod& b = _results.methods[i];
    if (b.syntax == nullptr) continue;
    if (a_type_parameter* first = parameterList(b.syntax->typeParameters, b.method, *b.file)) {
      _declared[b.method] = Declared{&b.method->type_parameters, first};
    }
  }
}

a_type_parameter* DeclaredGenerics::parameterList(std::span<ast::TypeParameter* const> syntax, a_declaration* owner,
                                                  const SourceFile& file) {
  a_type_parameter* first = nullptr;
  a_type_parameter* last = nullptr;
  for (const ast::TypeParameter* p : syntax) {
    auto* parameter = _builder.arena().make<a_type_parameter>();
    // Names point into the file's text, which lives as long as the model.
    parameter->name = file.text().data() + p->name.offset;
    parameter->name_length = p->name.length;
    parameter->owner = owner;
    _parameterNames.emplace(parameter->name, parameter->name_length);
    _parameterNameLengths |= lengthBit(parameter->name_length);
    (last == nullptr ? first : last->next) = parameter;
    last = parameter;
  }
  return first;
}

void DeclaredGenerics::fillBounds(a_type_parameter* first, std::span<ast::TypeParameter* const> syntax,
                                  const Place& place) {
  a_type_parameter* parameter = first;
  for (const ast::TypeParameter* p : syntax) {
    if (parameter == nullptr) return;
    parameter->bounds = referenceList(p->bounds, place);
    parameter = parameter->next;
  }
}

void DeclaredGenerics::fillType(const BoundType& bound) {
  if (bound.syntax == nullptr || bound.file == nullptr) return;
  a_reference_type* type = bound.type;
  const ast::TypeDecl& decl = *bound.syntax;
  const Place place{type->members, bound.file};
  // The header sees the type parameters, not the member types of the class.
  const a_declaration* previous = _resolver->setHeaderOwner(type);
  if (!decl.typeParameters.empty()) fillBounds(declaredParameters(type), decl.typeParameters, place);
  if (!decl.isAnonymous) {
    if (decl.superclass != nullptr && type->kind == dk_class) {
      type->written_superclass = newReference(decl.superclass, place);
    }
    type->written_interfaces = referenceList(decl.interfaces, place);
  }
  _resolver->setHeaderOwner(previous);
}

void DeclaredGenerics::fillMethod(const BoundMethod& bound) {
  if (bound.syntax == nullptr || bound.file == nullptr) return;
  a_method* method = bound.method;
  const Place place{method->parameters, bound.file};
  if (!bound.syntax->typeParameters.empty()) {
    fillBounds(declaredParameters(method), bound.syntax->typeParameters, place);
  }
  method->written_throws = referenceList(bound.syntax->throws, place);
}

// The reference a declaration holds: its leaf, below the array dimensions,
// is the class type written.
void DeclaredGenerics::fillPending(const PendingTypeReference& pending) {
  if (pending.reference == nullptr || pending.syntax == nullptr || pending.file == nullptr) return;
  const auto* classType = pending.syntax->as<ast::ClassType>();
  if (classType == nullptr || classType->segments.empty()) return;
  // Most declared types are a class written without type arguments: their
  // reference has nothing to add unless the name is a type variable, which
  // needs a type parameter of its name around it. They are not looked up
  // again.
  if (!hasTypeArguments(*classType) &&
      (classType->segments.size() > 1 ||
       !typeParameterAround(classType->segments.front().name.in(pending.file->text()), pending.context))) {
    return;
  }
  a_type_reference* leaf = pending.reference;
  for (std::uint32_t i = 0; i < pending.extraDimensions && leaf != nullptr; ++i) leaf = leaf->element;
  if (leaf == nullptr) return;
  fillClassType(leaf, *classType, Place{pending.context, pending.file}, false);
}

a_type_reference_list* DeclaredGenerics::referenceList(std::span<ast::TypeNode* const> types, const Place& place) {
  a_type_reference_list* first = nullptr;
  a_type_reference_list* last = nullptr;
  for (const ast::TypeNode* type : types) {
    auto* entry = _builder.arena().make<a_type_reference_list>();
    entry->reference = newReference(type, place);
    (last == nullptr ? first : last->next) = entry;
    last = entry;
  }
  return first;
}

a_type_reference* DeclaredGenerics::newReference(const ast::TypeNode* type, const Place& place) {
  if (type == nullptr) return _builder.reference(_builder.basicType(tk_error));
  if (const auto* primitive = type->as<ast::PrimitiveType>()) {
    return _builder.reference(_builder.basicType(primitiveKind(primitive->primitive)));
  }
  if (const auto* array = type->as<ast::ArrayType>()) {
    a_type_reference* element = newReference(array->element, place);
    a_type_reference* ref = _builder.reference(
        element->type != nullptr ? _builder.arrayOf(element->type, objectClass()) : _builder.basicType(tk_error));
    ref->element = element;
    return ref;
  }
  if (const auto* classType = type->as<ast::ClassType>()) {
    a_type_reference* ref = _builder.reference(nullptr);
    fillClassType(ref, *classType, place, true);
    return ref;
  }
  return _builder.reference(_builder.basicType(tk_error));
}

// For a new reference the erased type is set too: the class, or for a type
// variable the erasure of its bound; a placeholder for a name found nowhere.
void DeclaredGenerics::fillClassType(a_type_reference* ref, const ast::ClassType& type, const Place& place,
                                     bool newRef) {
  if (type.segments.empty()) {
    if (newRef) ref->type = _builder.basicType(tk_error);
    return;
  }
  const std::u16string_view text = place.file->text();
  const ast::TypeSegment& last = type.segments.back();
  if (newRef) {
    ref->written_name = text.data() + last.name.offset;
    ref->written_name_length = last.name.length;
  }
  if (type.segments.size() == 1) {
    const TypeNameLookup found = _resolver->lookupSimple(last.name.in(text), place.scope);
    if (found.variable != nullptr) {
      ref->type_variable = parameterOf(found.variable);
      if (newRef) ref->type = _types->erasure(_types->factory().variable(found.variable));
      return;
    }
  }
  const std::vector<a_reference_type*> classes = segmentTypes(type, place);
  a_reference_type* declaration = classes.back();
  if (newRef) {
    if (declaration == nullptr) {
      std::string written;
      for (const ast::TypeSegment& segment : type.segments) {
        if (!written.empty()) written += '/';
        written += toUtf8(segment.name.in(text));
      }
      declaration = _builder.placeholder(written);
    }
    ref->type = _builder.typeOf(declaration);
  }
  ref->type_arguments = arguments(last.typeArguments, place);
  // Outer<A>.Inner<B>: the enclosing reference keeps Outer's arguments.
  ref->enclosing = enclosingReference(type, classes, type.segments.size() - 1, place);
}

// The reference of the nearest segment before `before` written with type
// arguments (the segments between have none), with its own enclosing one.
a_type_reference* DeclaredGenerics::enclosingReference(const ast::ClassType& type,
                                                       const std::vector<a_reference_type*>& classes,
                                                       std::size_t before, const Place& place) {
  const std::u16string_view text = place.file->text();
  for (std::size_t i = before; i-- > 0;) {
    if (type.segments[i].typeArguments.empty() || classes[i] == nullptr) continue;
    a_type_reference* outer = _builder.reference(_builder.typeOf(classes[i]));
    outer->written_name = text.data() + type.segments[i].name.offset;
    outer->written_name_length = type.segments[i].name.length;
    outer->type_arguments = arguments(type.segments[i].typeArguments, place);
    outer->enclosing = enclosingReference(type, classes, i, place);
    return outer;
  }
  return nullptr;
}

a_type_argument* DeclaredGenerics::arguments(std::span<ast::TypeNode* const> types, const Place& place) {
  a_type_argument* first = nullptr;
  a_type_argument* last = nullptr;
  for (const ast::TypeNode* type : types) {
    auto* argument = _builder.arena().make<a_type_argument>();
    if (const auto* wildcard = type->as<ast::WildcardType>()) {
      argument->kind = wildcard->boundKind == ast::WildcardBound::Extends ? tak_extends
                       : wildcard->boundKind == ast::WildcardBound::Super ? tak_super
                                                                         : tak_any;
      if (argument->kind != tak_any) argument->type = newReference(wildcard->bound, place);
    } else {
      argument->kind = tak_type;
      argument->type = newReference(type, place);
    }
    (last == nullptr ? first : last->next) = argument;
    last = argument;
  }
  return first;
}

std::vector<a_reference_type*> DeclaredGenerics::segmentTypes(const ast::ClassType& type, const Place& place) {
  const std::u16string_view text = place.file->text();
  std::vector<a_reference_type*> classes(type.segments.size(), nullptr);
  const TypeNameLookup first = _resolver->lookupSimple(type.segments.front().name.in(text), place.scope);
  if (first.type != nullptr) {
    classes[0] = first.type;
    for (std::size_t i = 1; i < classes.size() && classes[i - 1] != nullptr; ++i) {
      classes[i] = _resolver->memberType(classes[i - 1], type.segments[i].name.in(text));
    }
    return classes;
  }
  // A qualified name: a package, then a type and the member types inside it.
  std::vector<std::u16string_view> parts;
  for (const ast::TypeSegment& segment : type.segments) parts.push_back(segment.name.in(text));
  classes.back() = _resolver->findQualified(parts);
  for (std::size_t i = classes.size() - 1; i > 0 && classes[i] != nullptr; --i) {
    classes[i - 1] = enclosingType(classes[i]);
  }
  return classes;
}

a_type_parameter* DeclaredGenerics::parameterOf(const TypeVariable* variable) const {
  if (variable == nullptr) return nullptr;
  for (a_type_parameter* p = declaredParameters(variable->owner); p != nullptr; p = p->next) {
    if (std::u16string_view(p->name, p->name_length) == variable->name) return p;
  }
  return nullptr;
}

}  // namespace frontend
