// Finds the class declarations inside a body: local classes, records,
// enums and interfaces declared in blocks, and the bodies of anonymous
// classes, in source order. The walk keeps its own stack, so no nesting or
// chain of expressions, however long, can overflow the call stack; it does
// not look inside the classes it finds (their own members are bound with
// them).
#pragma once

#include <vector>

#include "frontend/base/pointer_map.h"
#include "frontend/syntax/ast.h"

namespace frontend {

// A class declaration found in a body; for an anonymous class, the
// instance creation whose body it is.
struct LocalTypeSite {
  const ast::TypeDecl* decl = nullptr;
  const ast::NewClass* creation = nullptr;
};

// The outermost class declarations found under root, in source order.
std::vector<LocalTypeSite> findLocalTypes(const ast::Node* root);

class LocalTypeFinder;

// The class declarations found, ahead of binding, in every body of a file
// that binding searches: method and initializer bodies and field
// initializers, of its classes at any depth (also of those declared in
// bodies). The search reads only the file's syntax, so files can be
// indexed on threads of their own.
class LocalTypeIndex {
 public:
  void addFile(const ast::CompilationUnit& tree);
  // What findLocalTypes(body) gives, or null when body was not searched.
  const std::vector<LocalTypeSite>* find(const ast::Node* body) const;

 private:
  void addType(const ast::TypeDecl& decl, LocalTypeFinder& finder);
  void addBody(const ast::Node* body, LocalTypeFinder& finder);

  PointerMap<ast::Node, std::vector<LocalTypeSite>> _sites;
};

}  // namespace frontend
