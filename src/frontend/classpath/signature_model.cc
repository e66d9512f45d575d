// The generics of class-file declarations as model records.
#include "frontend/classpath/signature_model.h"

#include <string>

namespace frontend {

namespace {

// Turns parsed generic signatures into model records: type parameters with bounds, type references
// and type arguments, linked as lists in signature order. New references come from reference,
// while fill adds the generic parts to references whose erased type is already set; both end in
// fillLeaf, which goes through classReference and arguments back to reference for nested types.
// find resolves a variable's name to its parameter and erasure gives that parameter's plain type.
// parameters publishes its list before it makes the bounds, since find must already see every name
// in it.
bool isClassOrInterface(const a_declaration* d) {
  return d != nullptr && (d->kind == dk_class || d->kind == dk_interface);
}

// Limits two walks that might not end by themselves on damaged input: outwards through the scopes
// in find, and along variables bounded by variables in erasure, such as T extends U with U extends
// T.
constexpr int kMaxEnclosing = 64;

}  // namespace

a_type_kind baseTypeKind(BaseType base) {
  switch (base) {
    case BaseType::Byte: return tk_byte;
    case BaseType::Char: return tk_char;
    case BaseType::Double: return tk_double;
    case BaseType::Float: return tk_float;
    case BaseType::Int: return tk_int;
    case BaseType::Long: return tk_long;
    case BaseType::Short: return tk_short;
    case BaseType::Boolean: return tk_boolean;
    case BaseType::Void: return tk_void;
  }
  return tk_error;
}

SignatureModel::SignatureModel(ModelBuilder& builder, ClassNamed classNamed)
    : _builder(builder), _classNamed(std::move(classNamed)) {}

a_reference_type* SignatureModel::object() {
  // Looked up on first use, because classNamed may load classes, and kept for later calls.
  if (_object == nullptr) _object = _classNamed(u"java/lang/Object");
  return _object;
}

a_type_parameter* SignatureModel::parameters(const std::vector<TypeParameter>& parameters, a_declaration* owner,
                                             Variables variables) {
  a_type_parameter* first = nullptr;
  a_type_parameter* last = nullptr;
  for (const TypeParameter& p : parameters) {
    auto* parameter = _builder.arena().make<a_type_parameter>();
    parameter->name = _builder.name(p.name);
    parameter->name_length = static_cast<unsigned int>(p.name.size());
    parameter->owner = owner;
    (last == nullptr ? first : last->next) = parameter;
    last = parameter;
  }
  // The bounds may name any parameter of the list, also a later one: the
  // owner has its list before they are made.
  if (owner != nullptr && owner->kind == dk_method) {
    static_cast<a_method*>(owner)->type_parameters = first;
    // variables is a by-value copy, so pointing it at the new list affects the bounds made below
    // and not the caller's lookups.
    variables.method = first;
  } else if (isClassOrInterface(owner)) {
    static_cast<a_reference_type*>(owner)->type_parameters = first;
    variables.type = owner;
  }
  a_type_parameter* parameter = first;
  for (const TypeParameter& p : parameters) {
    a_type_reference_list* tail = nullptr;
    auto add = [&](const TypeSignature& bound) {
      auto* entry = _builder.arena().make<a_type_reference_list>();
      entry->reference = reference(bound, variables);
      (tail == nullptr ? parameter->bounds : tail->next) = entry;
      tail = entry;
    };
    // A compiler writes Object as the class bound of an unbounded variable.
    const bool onlyObject = p.classBound.has_value() && p.interfaceBounds.empty() &&
                            p.classBound->kind == TypeSignature::Kind::Class && p.classBound->dimensions == 0 &&
                            p.classBound->classes.size() == 1 && p.classBound->classes[0].name == u"java/lang/Object" &&
                            p.classBound->classes[0].arguments.empty();
    // Leaving out a lone Object bound changes no erasure, as erasure gives Object for a parameter
    // without bounds. With interface bounds Object has to stay first:
    // <T:Ljava/lang/Object;:Ljava/lang/Comparable<TT;>;> erases to Object, whereas
    // <T::Ljava/lang/Comparable<TT;>;> erases to Comparable.
    if (p.classBound.has_value() && !onlyObject) add(*p.classBound);
    for (const TypeSignature& bound : p.interfaceBounds) add(bound);
    parameter = parameter->next;
  }
  // A variable of the list named in the bounds was erased before it had
  // bounds of its own (E extends Enum<E>).
  for (a_type_parameter* q = first; q != nullptr; q = q->next) {
    // In <T:TU;U:Ljava/lang/Number;> the reference to U is made while U has no bounds and gets
    // Object; here it becomes Number.
    for (a_type_reference_list* b = q->bounds; b != nullptr; b = b->next) settle(b->reference, owner, 0);
  }
  return first;
}

// Follows arguments, elements and enclosing types but not the bounds of a variable it meets, so E
// extends Enum<E> does not lead back into itself. Variables of other owners keep the erasure they
// have.
void SignatureModel::settle(a_type_reference* ref, const a_declaration* owner, int depth) {
  if (ref == nullptr || depth > kMaxSignatureDepth) return;
  if (ref->type_variable != nullptr && ref->type_variable->owner == owner) {
    ref->type = erasure(ref->type_variable, 0);
  }
  for (a_type_argument* a = ref->type_arguments; a != nullptr; a = a->next) settle(a->type, owner, depth + 1);
  settle(ref->element, owner, depth + 1);
  settle(ref->enclosing, owner, depth + 1);
}

const a_type_parameter* SignatureModel::find(std::u16string_view name, const Variables& variables) {
  auto in = [name](const a_type_parameter* p) -> const a_type_parameter* {
    for (; p != nullptr; p = p->next) {
      if (std::u16string_view(p->name, p->name_length) == name) return p;
    }
    return nullptr;
  };
  // The method's own parameters come first, so they hide parameters of the same name on the types
  // around it.
  if (const a_type_parameter* p = in(variables.method)) return p;
  const a_declaration* type = variables.type;
  for (int depth = 0; isClassOrInterface(type) && depth < kMaxEnclosing; ++depth) {
    if (const a_type_parameter* p = in(static_cast<const a_reference_type*>(type)->type_parameters)) return p;
    type = type->scope != nullptr ? type->scope->declaration : nullptr;
  }
  return nullptr;
}

a_type* SignatureModel::erasure(const a_type_parameter* parameter, int depth) {
  // A variable that find could not resolve arrives here as null and erases to Object, like one
  // without bounds.
  if (parameter == nullptr || parameter->bounds == nullptr || depth > kMaxEnclosing) {
    return _builder.typeOf(object());
  }
  const a_type_reference* bound = parameter->bounds->reference;
  // Follows the variable instead of taking bound->type, which may date from before that variable
  // had its bounds.
  if (bound->type_variable != nullptr) return erasure(bound->type_variable, depth + 1);
  return bound->type != nullptr ? bound->type : _builder.typeOf(object());
}

a_type_reference* SignatureModel::reference(const TypeSignature& type, const Variables& variables) {
  // Dimensions are added from the inside out: for String[][] the leaf is String, the first round
  // wraps it as String[], the second as String[][], and the element of each array is the reference
  // one level in.
  a_type_reference* leaf = _builder.reference(nullptr);
  fillLeaf(leaf, type, variables, true);
  a_type_reference* ref = leaf;
  for (int i = 0; i < type.dimensions; ++i) {
    a_type_reference* array = _builder.reference(_builder.arrayOf(ref->type, object()));
    array->element = ref;
    ref = array;
  }
  return ref;
}

a_type_reference_list* SignatureModel::references(const std::vector<TypeSignature>& types,
                                                  const Variables& variables) {
  a_type_reference_list* first = nullptr;
  a_type_reference_list* last = nullptr;
  for (const TypeSignature& type : types) {
    auto* entry = _builder.arena().make<a_type_reference_list>();
    entry->reference = reference(type, variables);
    (last == nullptr ? first : last->next) = entry;
    last = entry;
  }
  return first;
}

a_type_reference_list* SignatureModel::erasedReferences(const std::vector<a_reference_type*>& types) {
  a_type_reference_list* first = nullptr;
  a_type_reference_list* last = nullptr;
  for (a_reference_type* type : types) {
    auto* entry = _builder.arena().make<a_type_reference_list>();
    entry->reference = _builder.reference(_builder.typeOf(type));
    (last == nullptr ? first : last->next) = entry;
    last = entry;
  }
  return first;
}

// Goes the opposite way to reference, from the outermost array inwards, reusing element references
// that exist and making the others from the array's element type. When the erased type has fewer
// array levels than the signature, the two disagree and the leaf gets no generics.
void SignatureModel::fill(a_type_reference* ref, const TypeSignature& type, const Variables& variables) {
  for (int i = 0; i < type.dimensions; ++i) {
    const a_type* array = ref->type;
    if (array == nullptr || array->kind != tk_array || array->declaration == nullptr) return;
    if (ref->element == nullptr) ref->element = _builder.reference(array->declaration->element_type);
    ref = ref->element;
  }
  fillLeaf(ref, type, variables, false);
}

void SignatureModel::fillLeaf(a_type_reference* ref, const TypeSignature& type, const Variables& variables,
                              bool newRef) {
  // With newRef false the type set from the descriptor is kept, and only the generic parts are
  // added.
  switch (type.kind) {
    case TypeSignature::Kind::Base:
      if (newRef) ref->type = _builder.basicType(baseTypeKind(type.base));
      return;
    case TypeSignature::Kind::TypeVariable: {
      const a_type_parameter* parameter = find(type.typeVariable, variables);
      ref->type_variable = const_cast<a_type_parameter*>(parameter);
      if (newRef) ref->type = erasure(parameter, 0);
      // A variable declared nowhere in reach keeps its written name, so the reference still shows
      // what the signature said.
      if (parameter == nullptr) {
        ref->written_name = _builder.name(type.typeVariable);
        ref->written_name_length = static_cast<unsigned int>(type.typeVariable.size());
      }
      return;
    }
    case TypeSignature::Kind::Class: {
      if (type.classes.empty()) {
        if (newRef) ref->type = _builder.typeOf(object());
        return;
      }
      // generic only carries the result: its arguments and enclosing reference are handed over to
      // ref, which in fill belongs to an existing record.
      const a_type_reference* generic = classReference(type.classes, type.classes.size(), variables);
      if (newRef) ref->type = generic->type;
      ref->type_arguments = generic->type_arguments;
      ref->enclosing = generic->enclosing;
      return;
    }
  }
}

// The class of the first count segments, with the arguments of the last of
// them; enclosing is the nearest class before it that has arguments.
a_type_reference* SignatureModel::classReference(const std::vector<ClassTypeSegment>& classes, std::size_t count,
                                                 const Variables& variables) {
  std::u16string binary;
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0) binary += u'$';
    binary += classes[i].name;
  }
  a_type_reference* ref = _builder.reference(_builder.typeOf(_classNamed(binary)));
  ref->type_arguments = arguments(classes[count - 1].arguments, variables);
  // Starts at the segment before the last and stops at the nearest one with arguments; the
  // recursion finds those further out. For Outer<String>.Mid.Inner<T>, Mid is skipped and
  // enclosing is Outer<String>. count must be at least 1, which fillLeaf ensures by handling an
  // empty list itself.
  for (std::size_t i = count - 1; i-- > 0;) {
    if (classes[i].arguments.empty()) continue;
    ref->enclosing = classReference(classes, i + 1, variables);
    break;
  }
  return ref;
}

a_type_argument* SignatureModel::arguments(const std::vector<TypeArgument>& arguments, const Variables& variables) {
  a_type_argument* first = nullptr;
  a_type_argument* last = nullptr;
  for (const TypeArgument& a : arguments) {
    auto* argument = _builder.arena().make<a_type_argument>();
    switch (a.wildcard) {
      case TypeArgument::Wildcard::None: argument->kind = tak_type; break;
      case TypeArgument::Wildcard::Any: argument->kind = tak_any; break;
      case TypeArgument::Wildcard::Extends: argument->kind = tak_extends; break;
      case TypeArgument::Wildcard::Super: argument->kind = tak_super; break;
    }
    if (argument->kind != tak_any) argument->type = reference(a.type, variables);
    (last == nullptr ? first : last->next) = argument;
    last = argument;
  }
  return first;
}

}  // namespace frontend
