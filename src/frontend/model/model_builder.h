// Building blocks of the program model shared by the source binder and the
// class-file loader: interned names, packages with their scopes, scopes and
// their declaration lists, the types of primitives, classes and arrays.
// Everything lives in the compilation's arena, or in the arena of the thread
// building (see ThreadArena); the builder may be used by several threads.
#pragma once

#include <mutex>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include "frontend/base/arena.h"
#include "frontend/model/model.h"

namespace frontend {

class ModelBuilder {
 public:
  explicit ModelBuilder(Arena& arena);
  ModelBuilder(const ModelBuilder&) = delete;
  ModelBuilder& operator=(const ModelBuilder&) = delete;

  // Where callers allocate records: the calling thread's own arena while a
  // ThreadArena is in effect on it, else the compilation's.
  Arena& arena() { return threadArena() != nullptr ? *threadArena() : _arena; }
  // The root scope, parent of every unit and package scope.
  a_scope* root() const { return _root; }

  // A copy of text in the arena (null for empty text).
  const char16_t* name(std::u16string_view text);
  // A NUL-terminated copy of text in the arena.
  const char* text(std::string_view text);

  // The package of that dotted name, made with its package scope on first
  // use. The unnamed package ("") has no name.
  a_package* package(std::u16string_view dottedName);
  // The package of that name if it was made, else null.
  a_package* findPackage(std::u16string_view dottedName) const;

  // A new scope of kind, owned by owner (may be null), appended to parent's children.
  a_scope* newScope(a_scope_kind kind, a_declaration* owner, a_scope* parent);
  // Appends d to scope's declarations and makes scope its scope.
  static void addDeclaration(a_scope* scope, a_declaration* d);
  // Takes d out of scope's declarations (d keeps its own links cleared).
  static void removeDeclaration(a_scope* scope, a_declaration* d);
  // Takes scope out of its parent's children.
  static void detachScope(a_scope* scope);
  // Makes scope the last child of parent.
  static void moveScope(a_scope* scope, a_scope* parent);

  // The one type record of a primitive kind, void, null or error.
  a_type* basicType(a_type_kind kind);
  // The class or interface type of a reference type (made once).
  a_type* typeOf(a_reference_type* declaration);
  // The array type whose elements are of type element (made once per element
  // type), held by the unit of array types. Its superclass is objectClass when given.
  a_type* arrayOf(a_type* element, a_reference_type* objectClass);
  // The unit that holds the array types, made with the first array type.
  a_compilation_unit* arrayUnit() const { return _arrayUnit; }
  // Called with each unit the builder makes itself, to chain it in creation order.
  void setUnitSink(void (*sink)(void* context, a_compilation_unit* unit), void* context) {
    _unitSink = sink;
    _unitSinkContext = context;
  }

  // Gives every array type without a superclass, and every later one made
  // without, the class object (java.lang.Object) as superclass.
  void setArraySuperclass(a_reference_type* object);

  // The placeholder class (is_error) of a type found nowhere, named after
  // binaryName ("no/such/Base"), one per name, in its package.
  a_reference_type* placeholder(std::string_view binaryName);

  // A type reference to type.
  a_type_reference* reference(a_type* type, unsigned int position = 0);

  // The extension record of e, made in arena() on first use.
  an_expr_extension& extension(an_expr* e);

 private:
  friend class ThreadArena;
  static Arena*& threadArena();

  Arena& _arena;
  mutable std::recursive_mutex _mutex;  // the builder's own tables and the shared scopes
  std::shared_mutex _arraysMutex;       // _arrays, read without _mutex
  a_scope* _root;
  a_type* _basic[tk_null + 1] = {};
  std::unordered_map<std::u16string, a_package*> _packages;
  std::unordered_map<const a_type*, a_type*> _arrays;
  std::unordered_map<std::string, a_reference_type*> _placeholders;
  a_compilation_unit* _arrayUnit = nullptr;
  a_reference_type* _arraySuperclass = nullptr;
  void (*_unitSink)(void*, a_compilation_unit*) = nullptr;
  void* _unitSinkContext = nullptr;
};

// The extension record of e, made in arena (the arena of e) on first use.
inline an_expr_extension& extensionIn(Arena& arena, an_expr* e) {
  if (e->extension == nullptr) e->extension = arena.make<an_expr_extension>();
  return *e->extension;
}

inline an_expr_extension& ModelBuilder::extension(an_expr* e) { return extensionIn(arena(), e); }

// While it lives, ModelBuilder::arena() gives the calling thread this arena,
// so that threads building parts of the model at once allocate apart.
class ThreadArena {
 public:
  explicit ThreadArena(Arena& arena) : _previous(ModelBuilder::threadArena()) { ModelBuilder::threadArena() = &arena; }
  ~ThreadArena() { ModelBuilder::threadArena() = _previous; }
  ThreadArena(const ThreadArena&) = delete;
  ThreadArena& operator=(const ThreadArena&) = delete;

 private:
  Arena* _previous;
};

}  // namespace frontend
