// Interned names, packages, scopes and types of the program model.
#include "frontend/model/model_builder.h"

#include <atomic>
#include <shared_mutex>

#include <cstring>

#include "frontend/base/binary_name.h"

namespace frontend {

namespace {

// Builds and links the records that make up the program model, and keeps one record per key for
// packages, basic types, array types and placeholder classes. Table lookups and the records
// entered in the tables are guarded by one recursive mutex, since these makers call one another
// while holding it. Finished types can be read without that mutex, so a record is filled in
// completely before it is published. The scope and declaration lists are intrusive, with a tail
// pointer that every edit must keep in step.
constexpr char16_t kLength[] = u"length";
constexpr char16_t kClone[] = u"clone";

}  // namespace

// The slot belongs to the thread, not to a builder, so an arena set here redirects every builder
// used on that thread.
Arena*& ModelBuilder::threadArena() {
  thread_local Arena* arena = nullptr;
  return arena;
}

ModelBuilder::ModelBuilder(Arena& arena) : _arena(arena), _root(arena.make<a_scope>()) { _root->kind = sk_root; }

// The copy has no terminator, so whoever stores the pointer must store the length too. Each call
// makes a new copy, even for equal text.
const char16_t* ModelBuilder::name(std::u16string_view text) {
  if (text.empty()) return nullptr;
  auto* out = static_cast<char16_t*>(arena().allocate(text.size() * sizeof(char16_t), alignof(char16_t)));
  std::memcpy(out, text.data(), text.size() * sizeof(char16_t));
  return out;
}

const char* ModelBuilder::text(std::string_view text) {
  char* out = static_cast<char*>(arena().allocate(text.size() + 1, 1));
  std::memcpy(out, text.data(), text.size());
  out[text.size()] = '\0';
  return out;
}

// For "" the record gets a null name and length 0, but is still entered in the table under the
// empty key.
a_package* ModelBuilder::package(std::u16string_view dottedName) {
  const std::lock_guard<std::recursive_mutex> lock(_mutex);
  const std::u16string key(dottedName);
  auto it = _packages.find(key);
  if (it != _packages.end()) return it->second;
  auto* p = _arena.make<a_package>();
  p->kind = dk_package;
  p->name = name(dottedName);
  p->name_length = static_cast<unsigned int>(dottedName.size());
  // The parent is the root, so newScope locks the mutex again; this works only because it is
  // recursive.
  p->package_scope = newScope(sk_package, p, _root);
  _packages.emplace(key, p);
  return p;
}

a_package* ModelBuilder::findPackage(std::u16string_view dottedName) const {
  const std::lock_guard<std::recursive_mutex> lock(_mutex);
  auto it = _packages.find(std::u16string(dottedName));
  return it == _packages.end() ? nullptr : it->second;
}

// The scope comes from the calling thread's arena while its siblings may come from others, so
// those arenas must live as long as the scope tree.
a_scope* ModelBuilder::newScope(a_scope_kind kind, a_declaration* owner, a_scope* parent) {
  // The root and the package scopes gather children from everywhere; any
  // other parent belongs to the code being built by the caller.
  std::unique_lock<std::recursive_mutex> lock(_mutex, std::defer_lock);
  if (parent == _root || (parent != nullptr && parent->kind == sk_package)) lock.lock();
  auto* s = arena().make<a_scope>();
  s->kind = kind;
  s->declaration = owner;
  s->parent = parent;
  if (parent != nullptr) {
    if (parent->last_child == nullptr) {
      parent->first_child = s;
    } else {
      parent->last_child->next_sibling = s;
    }
    parent->last_child = s;
  }
  return s;
}

// Appending at the tail keeps declaration order. Clearing the link means d must first be out of
// any other list, or the rest of that list is lost. No lock is taken here.
void ModelBuilder::addDeclaration(a_scope* scope, a_declaration* d) {
  d->scope = scope;
  d->next = nullptr;
  if (scope->last_declaration == nullptr) {
    scope->declarations = d;
  } else {
    scope->last_declaration->next = d;
  }
  scope->last_declaration = d;
}

a_type* ModelBuilder::basicType(a_type_kind kind) {
  // Classes, interfaces and arrays have one type per declaration, not per kind, so they yield the
  // error type, as do kinds beyond the end of the table.
  if (kind > tk_null || kind == tk_class || kind == tk_interface || kind == tk_array) kind = tk_error;
  if (a_type* made = std::atomic_ref<a_type*>(_basic[kind]).load(std::memory_order_acquire)) return made;
  const std::lock_guard<std::recursive_mutex> lock(_mutex);
  if (_basic[kind] == nullptr) {
    auto* t = _arena.make<a_type>();
    t->kind = kind;
    // The release store pairs with the acquire load above: a thread that sees the pointer without
    // the lock also sees the kind already set.
    std::atomic_ref<a_type*>(_basic[kind]).store(t, std::memory_order_release);
  }
  return _basic[kind];
}

a_type* ModelBuilder::typeOf(a_reference_type* declaration) {
  // Made once: a type already made is read without the lock.
  if (a_type* made = std::atomic_ref<a_type*>(declaration->type).load(std::memory_order_acquire)) return made;
  const std::lock_guard<std::recursive_mutex> lock(_mutex);
  if (declaration->type == nullptr) {
    auto* t = _arena.make<a_type>();
    // The kind is read only once, so the declaration's kind must be set before the first call.
    t->kind = declaration->kind == dk_interface ? tk_interface : declaration->kind == dk_array ? tk_array : tk_class;
    t->declaration = declaration;
    std::atomic_ref<a_type*>(declaration->type).store(t, std::memory_order_release);
  }
  return declaration->type;
}

// The superclass argument counts only for the call that makes the array type; later calls for the
// same element return the existing one unchanged.
a_type* ModelBuilder::arrayOf(a_type* element, a_reference_type* objectClass) {
  {
    const std::shared_lock<std::shared_mutex> reading(_arraysMutex);
    if (auto it = _arrays.find(element); it != _arrays.end()) return it->second;
  }
  const std::lock_guard<std::recursive_mutex> lock(_mutex);
  // Another thread may have added the element between the two locks. Reading without the shared
  // lock is sound here because writers also hold the main mutex.
  if (auto it = _arrays.find(element); it != _arrays.end()) return it->second;
  if (_arrayUnit == nullptr) {
    _arrayUnit = _arena.make<a_compilation_unit>();
    _arrayUnit->kind = cuk_array_types;
    // The sink runs with the mutex held and only for the first array type, so it must be set
    // before then and must not wait on a thread that needs this builder.
    if (_unitSink != nullptr) _unitSink(_unitSinkContext, _arrayUnit);
  }
  auto* array = _arena.make<a_reference_type>();
  array->kind = dk_array;
  array->modifiers = MOD_PUBLIC | MOD_FINAL;
  array->is_top_level = true;
  array->form = tf_array;
  array->element_type = element;
  array->compilation_unit = _arrayUnit;
  if (objectClass == nullptr) objectClass = _arraySuperclass;
  if (objectClass != nullptr) {
    auto* super = _arena.make<a_class_reference>();
    super->reference_type = objectClass;
    array->superclass = super;
  }
  array->members = newScope(sk_reference_type, array, _root);

  auto* length = _arena.make<a_variable>();
  length->kind = dk_variable;
  length->name = kLength;
  length->name_length = 6;
  length->modifiers = MOD_PUBLIC | MOD_FINAL;
  length->type = reference(basicType(tk_int));
  length->is_field = true;
  addDeclaration(array->members, length);

  auto* clone = _arena.make<a_method>();
  clone->kind = dk_method;
  clone->name = kClone;
  clone->name_length = 5;
  clone->modifiers = MOD_PUBLIC;
  clone->is_implicit = true;
  clone->parameters = newScope(sk_method, clone, array->members);
  addDeclaration(array->members, clone);

  // The type must exist before clone can return it: for an int array, clone's result is that same
  // int array type.
  a_type* type = typeOf(array);
  clone->result_type = reference(type);
  {
    // Entered last, so that readers holding only the shared lock never find an array type whose
    // members are still being built.
    const std::unique_lock<std::shared_mutex> writing(_arraysMutex);
    _arrays.emplace(element, type);
  }
  return type;
}

// Holding the mutex leaves no gap: an array type being made is either already in the table and
// patched by the loop, or made later with the stored class. Superclasses already set are kept.
void ModelBuilder::setArraySuperclass(a_reference_type* object) {
  const std::lock_guard<std::recursive_mutex> lock(_mutex);
  if (object == nullptr) return;
  _arraySuperclass = object;
  for (auto& [element, array] : _arrays) {
    a_reference_type* declaration = array->declaration;
    if (declaration->superclass != nullptr) continue;
    declaration->superclass = _arena.make<a_class_reference>();
    declaration->superclass->reference_type = object;
  }
}

a_reference_type* ModelBuilder::placeholder(std::string_view binaryName) {
  const std::lock_guard<std::recursive_mutex> lock(_mutex);
  const std::string key(binaryName);
  if (auto it = _placeholders.find(key); it != _placeholders.end()) return it->second;
  auto* t = _arena.make<a_reference_type>();
  t->kind = dk_class;
  t->is_error = true;
  t->is_top_level = true;
  t->modifiers = MOD_PUBLIC;
  std::u16string simple;
  toUtf16(simpleNameOf(binaryName), simple);
  t->name = name(simple);
  t->name_length = static_cast<unsigned int>(simple.size());
  t->binary_name = text(binaryName);
  t->members = newScope(sk_reference_type, t, _root);
  std::u16string packageName;
  toUtf16(packageOf(binaryName), packageName);
  for (char16_t& c : packageName) c = c == u'/' ? u'.' : c;
  // Only the link to the package scope is set. The placeholder is not appended to that scope's
  // declarations, so a walk over the package does not meet it. For "no/such/Base" the package is
  // "no.such".
  t->scope = package(packageName)->package_scope;
  typeOf(t);
  _placeholders.emplace(key, t);
  return t;
}

// Makes a new record on each call, because the type is shared while the position belongs to one
// use.
a_type_reference* ModelBuilder::reference(a_type* type, unsigned int position) {
  auto* r = arena().make<a_type_reference>();
  r->type = type;
  r->position = position;
  return r;
}

// Does nothing when d is not in the list. With a, b, c, removing c makes b the tail; removing a
// sole entry leaves both head and tail null.
void ModelBuilder::removeDeclaration(a_scope* scope, a_declaration* d) {
  a_declaration* previous = nullptr;
  for (a_declaration* x = scope->declarations; x != nullptr; previous = x, x = x->next) {
    if (x != d) continue;
    (previous == nullptr ? scope->declarations : previous->next) = d->next;
    if (scope->last_declaration == d) scope->last_declaration = previous;
    d->next = nullptr;
    d->scope = nullptr;
    return;
  }
}

// A scope without a parent, such as the root, is left alone.
void ModelBuilder::detachScope(a_scope* scope) {
  a_scope* parent = scope->parent;
  if (parent == nullptr) return;
  a_scope* previous = nullptr;
  for (a_scope* x = parent->first_child; x != nullptr; previous = x, x = x->next_sibling) {
    if (x != scope) continue;
    (previous == nullptr ? parent->first_child : previous->next_sibling) = scope->next_sibling;
    if (parent->last_child == scope) parent->last_child = previous;
    break;
  }
  scope->parent = nullptr;
  scope->next_sibling = nullptr;
}

// Detaching first clears the sibling link, without which the scope would drag its old siblings
// along. The new parent must not lie inside the scope, or the tree would become a cycle.
void ModelBuilder::moveScope(a_scope* scope, a_scope* parent) {
  detachScope(scope);
  scope->parent = parent;
  (parent->last_child == nullptr ? parent->first_child : parent->last_child->next_sibling) = scope;
  parent->last_child = scope;
}

}  // namespace frontend
