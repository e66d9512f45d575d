// The declarations of a scope by name.
#include "frontend/sema/scope_index.h"

namespace frontend {

ScopeIndex::SharedAnswer ScopeIndex::askShared(const a_scope* scope, std::u16string_view name) const {
  const Cursor* seen = _shared->_cursors.find(scope);
  if (seen == nullptr || seen->generation == 0) return {};
  // The list grows at its end: it is as the shared index saw it while
  // nothing follows the last declaration that index read.
  const a_declaration* tail = seen->last == nullptr ? scope->declarations : seen->last->next;
  if (tail != nullptr) return {};
  const Chain* chain = _shared->_chains.find(scope, name);
  return {true, chain != nullptr && chain->generation == seen->generation ? chain : nullptr};
}

bool ScopeIndex::isShort(const a_scope* scope) {
  int n = 0;
  for (const a_declaration* d = scope->declarations; d != nullptr; d = d->next) {
    ++_read;
    if (++n > kShortList) return false;
  }
  return true;
}

std::uint32_t ScopeIndex::catchUp(a_scope* scope) {
  Cursor& cursor = _cursors[scope];
  a_declaration* from = nullptr;
  if (cursor.generation == 0) {
    // First seen, or forgotten: the chains of an earlier generation no
    // longer count.
    cursor.generation = ++_generations;
    from = scope->declarations;
  } else {
    from = cursor.last == nullptr ? scope->declarations : cursor.last->next;
  }
  for (a_declaration* d = from; d != nullptr; d = d->next) {
    ++_read;
    _next.set(d, nullptr);
    cursor.last = d;
    const std::u16string_view name = nameOf(d);
    const Chain* known = _chains.find(scope, name);
    if (known == nullptr || known->generation != cursor.generation) {
      _chains.insert(scope, name, Chain{d, d, cursor.generation});
      continue;
    }
    Chain& chain = const_cast<Chain&>(*known);
    _next.set(chain.last, d);
    chain.last = d;
  }
  return cursor.generation;
}

}  // namespace frontend
