// Finds the class declarations inside a body: local classes, records,
// enums and interfaces declared in blocks, and the bodies of anonymous
// classes, in source order. The walk keeps its own stack, so no nesting or
// chain of expressions, however long, can overflow the call stack; it does
// not look inside the classes it finds (their own members are bound with
// them).
#pragma once

#include <vector>

#include "frontend/ast.h"

namespace frontend {

// A class declaration found in a body; for an anonymous class, the
// instance creation whose body it is.
struct LocalTypeSite {
  const ast::TypeDecl* decl = nullptr;
  const ast::NewClass* creation = nullptr;
};

// The outermost class declarations found under root, in source order.
std::vector<LocalTypeSite> findLocalTypes(const ast::Node* root);

}  // namespace frontend
