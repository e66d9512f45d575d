// The generic rendering of declarations, beside the erased one of
// ClassParse: a type reference with its type arguments, wildcards, arrays,
// type variables and enclosing parameterized types ("Map<K, V>.Entry<K, V>",
// "List<? extends T>[]"), and a type-parameter list
// ("<T extends Comparable<? super T>, U>"). The walker that uses it names
// every class and interface itself, through a callback, so that a name is
// chosen at its place in the text. Type variables can be bound to the type
// arguments a subclass gives its supertypes (TypeBindings), for members
// inherited from a generic supertype.
#pragma once

#include <functional>
#include <vector>

#include "frontend/model/model.h"
#include "support/rstring.h"

namespace walk {

// The text that names a class or interface at its place.
using ClassNamer = std::function<RString(a_reference_type*)>;

// What the type variables of supertypes stand for, seen from a class below
// them: each bound variable stands for a reference written in the scope of
// other bindings (those of the class it was written in). A raw set erases
// every type rendered through it.
class TypeBindings {
 public:
  TypeBindings() = default;
  // The bindings of a raw supertype: every type is written erased.
  static TypeBindings raw() {
    TypeBindings b;
    b._raw = true;
    return b;
  }
  // variable stands for value, which is rendered with valueBindings (may be null).
  void bind(const a_type_parameter* variable, const a_type_reference* value, const TypeBindings* valueBindings) {
    _bindings.push_back(Binding{variable, value, valueBindings});
  }
  bool isRaw() const { return _raw; }

  struct Binding {
    const a_type_parameter* variable = nullptr;
    const a_type_reference* value = nullptr;
    const TypeBindings* valueBindings = nullptr;
  };
  // What variable stands for, or null when it is not bound.
  const Binding* find(const a_type_parameter* variable) const {
    for (const Binding& b : _bindings) {
      if (b.variable == variable) return &b;
    }
    return nullptr;
  }

 private:
  std::vector<Binding> _bindings;
  bool _raw = false;
};

class GenericRenderer {
 public:
  explicit GenericRenderer(ClassNamer namer) : _namer(std::move(namer)) {}

  // The Java text of a type as declared; "" for no reference or no type.
  RString typeName(const a_type_reference* reference, const TypeBindings* bindings = nullptr) const;
  // The text of a varargs parameter's type: its element type and "...".
  RString varargsTypeName(const a_type_reference* reference, const TypeBindings* bindings = nullptr) const;
  // "<T extends A & B<T>, U>", or "" for no parameters.
  RString typeParameterList(const a_type_parameter* first, const TypeBindings* bindings = nullptr) const;

 private:
  RString render(const a_type_reference* reference, const TypeBindings* bindings, int depth) const;
  RString erased(const a_type* type, int depth) const;
  RString arguments(const a_type_argument* first, const TypeBindings* bindings, int depth) const;

  ClassNamer _namer;
};

}  // namespace walk
