// The syntax of the declarations bound so far, by model record and by
// syntax node: what the type system and the attributor look up to reach the
// source of a type, method or written type. It is read-only once every source
// is bound, so that the threads attributing in parallel share one index
// instead of each building its own copy.
#pragma once

#include <cstddef>

#include "frontend/base/pointer_map.h"
#include "frontend/sema/declaration_binder.h"
#include "frontend/syntax/ast.h"
#include "frontend/syntax/source.h"

namespace frontend {

class SyntaxIndex {
 public:
  // The source declaration of a type (type set) or a method (method set).
  struct SyntaxOf {
    const ast::TypeDecl* type = nullptr;
    const ast::MethodDecl* method = nullptr;
    const SourceFile* file = nullptr;
  };

  // Indexes what was bound since the last call.
  void update(const BindingResults& results);
  // Whether everything bound in results is indexed: nothing is then written.
  bool covers(const BindingResults& results) const {
    return _types == results.types.size() && _methods == results.methods.size() &&
           _pending == results.pendingTypes.size();
  }

  // Each declaration's last binding.
  const SyntaxOf* syntaxOf(const a_declaration* declaration) const { return _syntax.find(declaration); }
  const PendingTypeReference* pendingOf(const a_type_reference* reference) const {
    const PendingTypeReference* const* found = _pendingOf.find(reference);
    return found == nullptr ? nullptr : *found;
  }
  // Each syntax node's first binding.
  a_reference_type* typeOf(const ast::TypeDecl* syntax) const {
    a_reference_type* const* found = _typeOf.find(syntax);
    return found == nullptr ? nullptr : *found;
  }
  a_method* methodOf(const ast::MethodDecl* syntax) const {
    a_method* const* found = _methodOf.find(syntax);
    return found == nullptr ? nullptr : *found;
  }

 private:
  PointerMap<a_declaration, SyntaxOf> _syntax;
  PointerMap<a_type_reference, const PendingTypeReference*> _pendingOf;
  PointerMap<ast::TypeDecl, a_reference_type*> _typeOf;
  PointerMap<ast::MethodDecl, a_method*> _methodOf;
  std::size_t _types = 0;
  std::size_t _methods = 0;
  std::size_t _pending = 0;
};

}  // namespace frontend
