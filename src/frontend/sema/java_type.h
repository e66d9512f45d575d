// The types attribution works with: Java types with their generic structure
// (parameterized classes, type variables with bounds, wildcards), as opposed
// to the model's erased a_type records. Every JType is immutable and lives in
// the compilation's arena; the model only ever receives erasures.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "frontend/base/arena.h"
#include "frontend/model/model.h"

namespace frontend {

struct JType;
struct TypeVariable;

enum class JKind : std::uint8_t {
  Error,      // unknown: compatible with everything, members never found
  Void,
  Primitive,  // primitive: the model kind in `primitive`
  Null,
  Class,      // a class or interface, raw or with type arguments
  Array,
  Variable,   // a type variable (declared, or an inference variable)
  Wildcard,   // only as a type argument
};

enum class WildcardKind : std::uint8_t { Unbounded, Extends, Super };

struct JType {
  JKind kind = JKind::Error;
  a_type_kind primitive = tk_none;           // Primitive
  a_reference_type* declaration = nullptr;  // Class
  std::span<const JType* const> arguments;  // Class: empty when raw or not generic
  const JType* element = nullptr;            // Array
  TypeVariable* variable = nullptr;          // Variable
  WildcardKind wildcard = WildcardKind::Unbounded;
  const JType* bound = nullptr;  // Wildcard: the bound (absent when unbounded)

  bool isReference() const {
    return kind == JKind::Class || kind == JKind::Array || kind == JKind::Variable || kind == JKind::Null;
  }
  bool isPrimitive() const { return kind == JKind::Primitive; }
  bool isError() const { return kind == JKind::Error; }
};

// A type variable of a class or a generic method. Inference variables are
// fresh copies made for one call whose type arguments are still open.
struct TypeVariable {
  std::u16string_view name;
  a_declaration* owner = nullptr;            // the generic class or method
  std::span<const JType* const> bounds;      // upper bounds; empty means Object
  bool isInference = false;
  const TypeVariable* origin = nullptr;  // inference variables: the declared one
};

// Pairs of type variables and the types that replace them.
struct Substitution {
  std::vector<std::pair<const TypeVariable*, const JType*>> pairs;

  const JType* find(const TypeVariable* v) const {
    for (const auto& [from, to] : pairs) {
      if (from == v) return to;
    }
    return nullptr;
  }
  void set(const TypeVariable* v, const JType* t) {
    for (auto& [from, to] : pairs) {
      if (from == v) {
        to = t;
        return;
      }
    }
    pairs.emplace_back(v, t);
  }
  bool empty() const { return pairs.empty(); }
};

// Makes JTypes in an arena; the types without structure are made once.
class TypeFactory {
 public:
  explicit TypeFactory(Arena& arena);

  // java.lang.Object, the bound of variables declared without one.
  void setObject(const JType* object) { _object = object; }
  const JType* object() const { return _object != nullptr ? _object : _error; }

  const JType* error() const { return _error; }
  const JType* voidType() const { return _void; }
  const JType* null() const { return _null; }
  const JType* primitive(a_type_kind kind) const;
  // A class type; the raw or non-generic form of a declaration is made once.
  const JType* classType(a_reference_type* declaration, std::span<const JType* const> arguments = {});
  const JType* arrayOf(const JType* element);
  const JType* variable(TypeVariable* v);
  const JType* wildcard(WildcardKind kind, const JType* bound);
  TypeVariable* newVariable(std::u16string_view name, a_declaration* owner);
  // An inference variable standing for v in one call.
  TypeVariable* freshCopy(const TypeVariable* v);
  std::span<const JType* const> copy(const std::vector<const JType*>& types);

  // t with the variables of s replaced. Where a replaced variable stands at
  // the top of t (not inside type arguments) and its replacement is a
  // wildcard, the wildcard's upper bound is used (a simple capture).
  const JType* substitute(const JType* t, const Substitution& s);

  Arena& arena() { return _arena; }

 private:
  const JType* substituteIn(const JType* t, const Substitution& s, bool top, int depth);

  Arena& _arena;
  const JType* _error;
  const JType* _void;
  const JType* _null;
  const JType* _object = nullptr;
  const JType* _primitives[tk_double + 1] = {};
  std::unordered_map<const a_reference_type*, const JType*> _plain;
  std::unordered_map<const JType*, const JType*> _arrays;
};

// A readable form for diagnostics and tests: "java.util.List<? extends T>".
std::string typeText(const JType* t);

}  // namespace frontend
