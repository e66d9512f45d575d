// Indexing the bound declarations incrementally.
#include "frontend/sema/syntax_index.h"

#include <functional>

#include "frontend/base/usable_cpus.h"
#include "frontend/base/worker_threads.h"

namespace frontend {

namespace {

// Below this many new entries the tables are filled on the calling thread.
constexpr std::size_t kParallelEntries = 65536;
// Filling a table does not recurse.
constexpr std::size_t kFillStackBytes = 1024 * 1024;

}  // namespace

// The tables are independent of one another: a large batch (all the
// sources at once) fills each on a thread of its own, in the same order as
// one thread does.
void SyntaxIndex::update(const BindingResults& results) {
  _syntax.reserve(results.types.size() + results.methods.size());
  _typeOf.reserve(results.types.size());
  _methodOf.reserve(results.methods.size());
  _pendingOf.reserve(results.pendingTypes.size());
  const std::size_t fresh = (results.types.size() - _types) * 2 + (results.methods.size() - _methods) * 2 +
                            (results.pendingTypes.size() - _pending);
  const std::function<void(unsigned)> fill = [&](unsigned table) {
    switch (table) {
      case 0:
        for (std::size_t i = _types; i < results.types.size(); ++i) {
          const BoundType& b = results.types[i];
          _syntax.set(b.type, SyntaxOf{b.syntax, nullptr, b.file});
        }
        for (std::size_t i = _methods; i < results.methods.size(); ++i) {
          const BoundMethod& b = results.methods[i];
          _syntax.set(b.method, SyntaxOf{nullptr, b.syntax, b.file});
        }
        break;
      case 1:
        for (std::size_t i = _types; i < results.types.size(); ++i) {
          const BoundType& b = results.types[i];
          if (b.syntax != nullptr && _typeOf.find(b.syntax) == nullptr) _typeOf.set(b.syntax, b.type);
        }
        break;
      case 2:
        for (std::size_t i = _methods; i < results.methods.size(); ++i) {
          const BoundMethod& b = results.methods[i];
          if (_methodOf.find(b.syntax) == nullptr) _methodOf.set(b.syntax, b.method);
        }
        break;
      default:
        for (std::size_t i = _pending; i < results.pendingTypes.size(); ++i) {
          const PendingTypeReference& p = results.pendingTypes[i];
          if (p.reference != nullptr) _pendingOf.set(p.reference, &p);
        }
        break;
    }
  };
  constexpr unsigned kTables = 4;
  if (fresh >= kParallelEntries && usableCpus() > 1) {
    runOnLargeStacks(kTables, fill, kFillStackBytes);
  } else {
    for (unsigned table = 0; table < kTables; ++table) fill(table);
  }
  _types = results.types.size();
  _methods = results.methods.size();
  _pending = results.pendingTypes.size();
}

}  // namespace frontend
