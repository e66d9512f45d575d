// The declarations of a scope by name, for the lookups that attribution
// repeats: locals in a block, members of a class, the types of a unit. A
// scope with few declarations is searched along its list; a longer one is
// indexed once, by name, and the index is brought up to date with what was
// appended since, so that n lookups in a scope of n declarations cost O(n)
// and not O(n^2).
//
// The lists of the model only grow at their end, except that a local class
// may be moved out of the scope the binder gave it (ModelBuilder::
// removeDeclaration): whoever removes a declaration calls forget, and the
// scope is indexed again from its start when next searched.
//
// The threads attributing in parallel look the same long scopes up (the
// members of the common classes, the types of the units): an index may read
// through one made before they started, read-only, for each scope that one
// indexed to its end. A scope whose list grew since, or that a declaration
// left, is indexed by the thread's own index instead.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "frontend/base/arena.h"
#include "frontend/base/name_cache.h"
#include "frontend/base/pointer_map.h"
#include "frontend/model/model.h"

namespace frontend {

class ScopeIndex {
 public:
  explicit ScopeIndex(Arena& arena) : _chains(arena) {}
  ScopeIndex(const ScopeIndex&) = delete;
  ScopeIndex& operator=(const ScopeIndex&) = delete;

  // Calls visit(d) for each declaration of scope named name, in the order
  // of the scope's list, until visit returns false.
  template <class Visit>
  void forEachNamed(a_scope* scope, std::u16string_view name, Visit visit) {
    if (scope == nullptr) return;
    // An indexed scope stays indexed: it only grows, or loses a moved class.
    if (_cursors.find(scope) == nullptr) {
      if (_shared != nullptr) {
        const SharedAnswer shared = askShared(scope, name);
        if (shared.covers) {
          if (shared.chain != nullptr) _shared->visitChain(*shared.chain, visit);
          return;
        }
      }
      if (isShort(scope)) {
        for (a_declaration* d = scope->declarations; d != nullptr; d = d->next) {
          if (nameOf(d) == name && !visit(d)) return;
        }
        return;
      }
    }
    const std::uint32_t generation = catchUp(scope);
    const Chain* chain = _chains.find(scope, name);
    if (chain == nullptr || chain->generation != generation) return;
    visitChain(*chain, visit);
  }

  // Drops what is known of scope, after a declaration left it; a scope
  // that shared knows is indexed here from then on.
  void forget(const a_scope* scope) {
    if (Cursor* cursor = _cursors.find(scope)) {
      *cursor = Cursor{};
    } else if (_shared != nullptr) {
      _cursors.set(scope, Cursor{});
    }
  }

  // Reads through shared from now on for the scopes it has indexed to
  // their end. shared must not change while this index is in use: it is
  // read, never written, so that the indexes of several threads may share
  // one.
  void readThrough(const ScopeIndex& shared) { _shared = &shared; }

  // Declarations read from scope lists so far (a measure of the work done).
  std::size_t declarationsRead() const { return _read; }

  // Lists of at most this many declarations are searched without an index.
  static constexpr int kShortList = 24;

 private:
  struct Chain {
    a_declaration* first = nullptr;
    a_declaration* last = nullptr;
    std::uint32_t generation = 0;
  };
  struct Cursor {
    a_declaration* last = nullptr;  // the last declaration indexed
    std::uint32_t generation = 0;
  };

  static std::u16string_view nameOf(const a_declaration* d) {
    return d->name == nullptr ? std::u16string_view() : std::u16string_view(d->name, d->name_length);
  }
  // Visits a chain of this index (read only: a shared index is read so).
  template <class Visit>
  void visitChain(const Chain& chain, Visit& visit) const {
    for (a_declaration* d = chain.first; d != nullptr; d = *_next.find(d)) {
      if (!visit(d)) return;
    }
  }
  // Whether the shared index answers for scope, which this index has not
  // indexed: it indexed the whole of its list; then the chain of name
  // there (null: no declaration of that name).
  struct SharedAnswer {
    bool covers = false;
    const Chain* chain = nullptr;
  };
  SharedAnswer askShared(const a_scope* scope, std::u16string_view name) const;
  // Whether the list of scope is short enough to be searched along.
  bool isShort(const a_scope* scope);
  // Indexes what scope gained since the last call; returns the generation
  // of its chains.
  std::uint32_t catchUp(a_scope* scope);

  NameCache<Chain> _chains;
  PointerMap<a_declaration, a_declaration*> _next;  // the next declaration of the same name in its scope
  PointerMap<a_scope, Cursor> _cursors;
  std::uint32_t _generations = 0;
  std::size_t _read = 0;
  const ScopeIndex* _shared = nullptr;  // read through, never written
};

}  // namespace frontend
