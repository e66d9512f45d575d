// The walk over statements and expressions that finds class declarations.
#include "frontend/syntax/local_type_finder.h"

#include <algorithm>

namespace frontend {

using namespace ast;

// Walks a tree with an explicit stack and collects the type declarations it meets. run seeds the
// stack with the root, then pops one node at a time and hands it to visit, which pushes the node's
// children or, for a type declaration, records a site. _anonymous and _found build up over a
// single run; a creation enters _anonymous before its body is popped, so the body can be paired
// with it.
class LocalTypeFinder {
 public:
  // The finder may be run again for another root.
  std::vector<LocalTypeSite> run(const Node* root) {
    // The two result lists are reset here, at the start, since the last run moved _found away and
    // left its creations in _anonymous. _stack needs no reset: the loop below ends when it is
    // empty.
    _anonymous.clear();
    _found.clear();
    push(root);
    while (!_stack.empty()) {
      const Node* n = _stack.back();
      _stack.pop_back();
      visit(n);
    }
    return std::move(_found);
  }

 private:
  // A null root leaves the stack empty, so run returns an empty list.
  void push(const Node* n) {
    if (n != nullptr) _stack.push_back(n);
  }
  // Children are pushed, then put in reverse, so that they are visited in
  // source order.
  void visit(const Node* n) {
    // Everything below mark is still waiting from enclosing nodes and must keep its order; the
    // reversal at the end touches just the children added from here on.
    const std::size_t mark = _stack.size();
    const auto add = [&](const Node* c) {
      if (c != nullptr) _stack.push_back(c);
    };
    const auto addAll = [&](auto list) {
      for (const Node* c : list) add(c);
    };
    switch (n->kind) {
      case NodeKind::TypeDecl: {
        const auto* decl = n->as<TypeDecl>();
        const NewClass* creation = nullptr;
        // Pairs by pointer identity, with a search through the creations recorded so far. creation
        // stays null for a class declared by a statement, which is how a local class is told from
        // an anonymous one.
        for (const NewClass* e : _anonymous) creation = e->body == decl ? e : creation;
        _found.push_back(LocalTypeSite{decl, creation});
        // Returns without pushing members, so classes nested inside this one are not reported.
        // LocalTypeIndex reaches them through addType instead.
        return;
      }
      case NodeKind::LocalClass: add(n->as<LocalClass>()->decl); break;
      case NodeKind::Block: addAll(n->as<Block>()->statements); break;
      case NodeKind::LocalVariable: addAll(n->as<LocalVariable>()->variables); break;
      case NodeKind::VariableDeclarator: add(n->as<VariableDeclarator>()->initializer); break;
      case NodeKind::ExpressionStmt: add(n->as<ExpressionStmt>()->expr); break;
      case NodeKind::If: {
        const auto* s = n->as<If>();
        add(s->condition), add(s->thenStmt), add(s->elseStmt);
        break;
      }
      case NodeKind::While: add(n->as<While>()->condition), add(n->as<While>()->body); break;
      case NodeKind::DoWhile: add(n->as<DoWhile>()->body), add(n->as<DoWhile>()->condition); break;
      case NodeKind::For: {
        const auto* s = n->as<For>();
        addAll(s->init), add(s->condition), addAll(s->update), add(s->body);
        break;
      }
      case NodeKind::ForEach: {
        const auto* s = n->as<ForEach>();
        add(s->variable), add(s->iterable), add(s->body);
        break;
      }
      case NodeKind::Labeled: add(n->as<Labeled>()->body); break;
      case NodeKind::Return: add(n->as<Return>()->value); break;
      case NodeKind::Throw: add(n->as<Throw>()->exception); break;
      case NodeKind::Yield: add(n->as<Yield>()->value); break;
      case NodeKind::Synchronized: add(n->as<Synchronized>()->lock), add(n->as<Synchronized>()->body); break;
      case NodeKind::Try: {
        const auto* s = n->as<Try>();
        addAll(s->resources), add(s->body), addAll(s->catches), add(s->finallyBlock);
        break;
      }
      case NodeKind::Catch: add(n->as<Catch>()->body); break;
      case NodeKind::Switch: add(n->as<Switch>()->selector), addAll(n->as<Switch>()->cases); break;
      case NodeKind::SwitchExpr: add(n->as<SwitchExpr>()->selector), addAll(n->as<SwitchExpr>()->cases); break;
      case NodeKind::SwitchCase: addAll(n->as<SwitchCase>()->labels), addAll(n->as<SwitchCase>()->body); break;
      case NodeKind::CaseLabel: addAll(n->as<CaseLabel>()->items), add(n->as<CaseLabel>()->guard); break;
      case NodeKind::Assert: add(n->as<Assert>()->condition), add(n->as<Assert>()->message); break;
      case NodeKind::ExplicitConstructorCall: {
        const auto* s = n->as<ExplicitConstructorCall>();
        add(s->qualifier), addAll(s->arguments);
        break;
      }
      case NodeKind::ConstructorCallExpr: {
        const auto* e = n->as<ConstructorCallExpr>();
        add(e->qualifier), addAll(e->arguments);
        break;
      }
      case NodeKind::FieldAccess: add(n->as<FieldAccess>()->target); break;
      case NodeKind::MethodCall: add(n->as<MethodCall>()->target), addAll(n->as<MethodCall>()->arguments); break;
      case NodeKind::NewClass: {
        const auto* e = n->as<NewClass>();
        add(e->outer), addAll(e->arguments);
        // Recorded before the body is pushed, so the entry exists when the body is popped. The
        // latest entry need not be the match: in new A(new B() {}) {} the list holds A's creation,
        // then B's, but B's body comes up first because arguments precede the body.
        if (e->body != nullptr) _anonymous.push_back(e);
        add(e->body);
        break;
      }
      case NodeKind::NewArray: addAll(n->as<NewArray>()->dimensions), add(n->as<NewArray>()->initializer); break;
      case NodeKind::ArrayInitializer: addAll(n->as<ArrayInitializer>()->elements); break;
      case NodeKind::ArrayAccess: add(n->as<ArrayAccess>()->array), add(n->as<ArrayAccess>()->index); break;
      case NodeKind::Unary: add(n->as<Unary>()->operand); break;
      case NodeKind::Binary: add(n->as<Binary>()->left), add(n->as<Binary>()->right); break;
      case NodeKind::Assign: add(n->as<Assign>()->target), add(n->as<Assign>()->value); break;
      case NodeKind::Conditional: {
        const auto* e = n->as<Conditional>();
        add(e->condition), add(e->thenExpr), add(e->elseExpr);
        break;
      }
      case NodeKind::InstanceOf: add(n->as<InstanceOf>()->expr); break;
      case NodeKind::Cast: add(n->as<Cast>()->operand); break;
      case NodeKind::Lambda: add(n->as<Lambda>()->body); break;
      case NodeKind::MethodReference: add(n->as<MethodReference>()->target); break;
      case NodeKind::Parens: add(n->as<Parens>()->inner); break;
      default: break;  // literals, names, types, patterns, annotations: no classes inside
    }
    // Children a, b, c are pushed with c on top; reversed, a is on top. a and its whole subtree
    // are then popped before b, which gives source order.
    std::reverse(_stack.begin() + static_cast<std::ptrdiff_t>(mark), _stack.end());
  }

  std::vector<const Node*> _stack;
  std::vector<const NewClass*> _anonymous;  // creations with a body, to pair bodies with
  std::vector<LocalTypeSite> _found;
};

std::vector<LocalTypeSite> findLocalTypes(const Node* root) { return LocalTypeFinder().run(root); }

void LocalTypeIndex::addFile(const CompilationUnit& tree) {
  LocalTypeFinder finder;
  // For a compact source file, types holds the single implicit class built by the parser, so its
  // fields and methods are indexed like those of a written class.
  for (const Decl* d : tree.types) {
    if (const auto* type = d->as<TypeDecl>()) addType(*type, finder);
  }
}

// Recurses once for each level of class nesting, whereas statements and expressions inside a body
// go through the finder's own stack.
void LocalTypeIndex::addType(const TypeDecl& decl, LocalTypeFinder& finder) {
  // The body of an enum constant is a type declaration held directly by the constant, with no
  // NewClass around it, so it is entered here as a class and not recorded as a site.
  for (const EnumConstant* constant : decl.enumConstants) {
    if (constant->body != nullptr) addType(*constant->body, finder);
  }
  for (const Decl* member : decl.members) {
    if (const auto* field = member->as<FieldDecl>()) {
      // The key is the initializer expression, not the field: int a = f(), b = g(); makes two
      // entries, one for each expression. A declarator without an initializer makes none.
      for (const VariableDeclarator* declarator : field->variables) {
        if (declarator->initializer != nullptr) addBody(declarator->initializer, finder);
      }
    } else if (const auto* method = member->as<MethodDecl>()) {
      if (method->body != nullptr) addBody(method->body, finder);
    } else if (const auto* init = member->as<Initializer>()) {
      if (init->body != nullptr) addBody(init->body, finder);
    } else if (const auto* type = member->as<TypeDecl>()) {
      addType(*type, finder);
    }
  }
}

void LocalTypeIndex::addBody(const Node* body, LocalTypeFinder& finder) {
  // run hands over its list by value, so the same finder can be run again by the recursion below
  // while sites is still being read. A body without classes also gets an entry, an empty one,
  // which lets find tell "nothing there" from "not searched".
  std::vector<LocalTypeSite>& sites = _sites.set(body, finder.run(body));
  // The classes found are bound with their own members, bodies and all.
  // Indexing them may add entries, but the entries never move.
  for (std::size_t i = 0; i < sites.size(); ++i) addType(*sites[i].decl, finder);
}

const std::vector<LocalTypeSite>* LocalTypeIndex::find(const Node* body) const { return _sites.find(body); }

}  // namespace frontend
