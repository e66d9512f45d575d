// Indexing the bound declarations incrementally.
#include "frontend/sema/syntax_index.h"

namespace frontend {

void SyntaxIndex::update(const BindingResults& results) {
  _syntax.reserve(results.types.size() + results.methods.size());
  _typeOf.reserve(results.types.size());
  _methodOf.reserve(results.methods.size());
  _pendingOf.reserve(results.pendingTypes.size());
  for (; _types < results.types.size(); ++_types) {
    const BoundType& b = results.types[_types];
    _syntax.set(b.type, SyntaxOf{b.syntax, nullptr, b.file});
    if (b.syntax != nullptr && _typeOf.find(b.syntax) == nullptr) _typeOf.set(b.syntax, b.type);
  }
  for (; _methods < results.methods.size(); ++_methods) {
    const BoundMethod& b = results.methods[_methods];
    _syntax.set(b.method, SyntaxOf{nullptr, b.syntax, b.file});
    if (_methodOf.find(b.syntax) == nullptr) _methodOf.set(b.syntax, b.method);
  }
  for (; _pending < results.pendingTypes.size(); ++_pending) {
    const PendingTypeReference& p = results.pendingTypes[_pending];
    if (p.reference != nullptr) _pendingOf.set(p.reference, &p);
  }
}

}  // namespace frontend
