// The depth walk: every child of every node kind, with an explicit stack of
// (node, depth) pairs, so that no depth can overflow the call stack here.
#include "frontend/syntax/tree_depth.h"

#include <algorithm>
#include <vector>

namespace frontend {

namespace {

using namespace ast;

// Finds the greatest depth of a syntax tree by expanding nodes from a heap-allocated stack until
// it is empty. The loop in run() takes one entry, records its depth, sets the depth for its
// children and hands the node to children(), which passes expressions, statements and declarations
// on to a method for each group. Those methods push the child nodes through the add helpers, which
// read the shared _below, so it must be set before a node is expanded. A child left out there
// would hide its whole subtree from the result.
class DepthWalk {
 public:
  // The root counts as depth 1, and a null root leaves the stack empty, so the result is 0. The
  // order of visits does not matter, since only the maximum is kept.
  std::size_t run(const Node* root) {
    push(root, 1);
    std::size_t deepest = 0;
    while (!_stack.empty()) {
      // A copy, not a reference: the entry is popped at once, and the pushes made while expanding
      // it may reallocate the stack.
      const Entry e = _stack.back();
      _stack.pop_back();
      deepest = std::max(deepest, e.depth);
      _below = e.depth + 1;
      children(e.node);
    }
    return deepest;
  }

 private:
  // The depth travels with the node because entries of different levels wait on the stack
  // together: after a node at depth 2 is expanded, its children at depth 3 lie above its siblings
  // at depth 2.
  struct Entry {
    const Node* node;
    std::size_t depth;
  };

  // Dropping null here lets the expansion methods pass optional children, such as a missing else
  // branch, without testing them. Every entry on the stack therefore has a node that can be
  // dereferenced.
  void push(const Node* n, std::size_t depth) {
    if (n != nullptr) _stack.push_back(Entry{n, depth});
  }
  void add(const Node* n) { push(n, _below); }
  template <class T>
  void addAll(List<T> list) {
    for (const T* n : list) add(n);
  }
  // Modifiers are not a node of the tree, so their annotations count as direct children of the
  // declaration that holds them.
  void addModifiers(const Modifiers& m) { addAll(m.annotations); }

  // Segments add no level of their own. If a type Map<String, List<String>> stands at depth 4, its
  // arguments String and List are at 5 and the inner String is at 6, however many segments a
  // qualified name has.
  void addSegments(const ClassType& type) {
    for (const TypeSegment& s : type.segments) {
      addAll(s.annotations);
      addAll(s.typeArguments);
    }
  }

  void children(const Node* n);
  void declarationChildren(const Node* n);
  void statementChildren(const Node* n);
  void expressionChildren(const Node* n);

  std::vector<Entry> _stack;
  std::size_t _below = 1;  // the depth of the children of the node being expanded
};

// Kinds named in this switch are finished here; the rest go to a group method by the isExpr and
// isStmt tests. A new node kind with children needs a case in one of the four switches, or it is
// silently treated as a leaf.
void DepthWalk::children(const Node* n) {
  switch (n->kind) {
    case NodeKind::CompilationUnit: {
      const auto* u = n->as<CompilationUnit>();
      // The comma only strings the calls together. Their order decides which child is visited
      // first, not the depth found.
      add(u->package), addAll(u->imports), addAll(u->types), add(u->module);
      return;
    }
    case NodeKind::PackageDecl: addAll(n->as<PackageDecl>()->annotations); return;
    case NodeKind::ModuleDecl:
      addAll(n->as<ModuleDecl>()->annotations), addAll(n->as<ModuleDecl>()->directives);
      return;
    // Leaves: their own depth was already recorded in run(), so there is nothing to push.
    case NodeKind::ImportDecl:
    case NodeKind::ModuleDirective:
    case NodeKind::ErrorType:
    case NodeKind::UnnamedPattern:
      return;
    case NodeKind::PrimitiveType: addAll(n->as<PrimitiveType>()->annotations); return;
    case NodeKind::ClassType: addSegments(*n->as<ClassType>()); return;
    case NodeKind::ArrayType:
      add(n->as<ArrayType>()->element), addAll(n->as<ArrayType>()->annotations);
      return;
    case NodeKind::WildcardType:
      add(n->as<WildcardType>()->bound), addAll(n->as<WildcardType>()->annotations);
      return;
    case NodeKind::TypePattern:
      addModifiers(n->as<TypePattern>()->modifiers), add(n->as<TypePattern>()->type);
      return;
    case NodeKind::RecordPattern:
      add(n->as<RecordPattern>()->type), addAll(n->as<RecordPattern>()->components);
      return;
    default: break;
  }
  if (isExpr(n->kind)) {
    expressionChildren(n);
  } else if (isStmt(n->kind)) {
    statementChildren(n);
  } else {
    declarationChildren(n);
  }
}

// Also expands the parts that belong to a larger construct, such as catch clauses, switch cases
// and case labels. Each is a node and so takes up a level of its own.
void DepthWalk::declarationChildren(const Node* n) {
  switch (n->kind) {
    case NodeKind::TypeDecl: {
      const auto* d = n->as<TypeDecl>();
      // The parts of a type are held in separate lists, and each has to be pushed: record
      // components and enum constants are not reached through members by this walk.
      addModifiers(d->modifiers), addAll(d->typeParameters), add(d->superclass), addAll(d->interfaces);
      addAll(d->permits), addAll(d->recordComponents), addAll(d->enumConstants), addAll(d->members);
      return;
    }
    case NodeKind::EnumConstant: {
      const auto* d = n->as<EnumConstant>();
      addAll(d->annotations), addAll(d->arguments), add(d->body);
      return;
    }
    case NodeKind::MethodDecl: {
      const auto* d = n->as<MethodDecl>();
      addModifiers(d->modifiers), addAll(d->typeParameters), add(d->resultType), add(d->receiver);
      addAll(d->parameters), addAll(d->throws), add(d->defaultValue), add(d->body);
      return;
    }
    case NodeKind::FieldDecl: {
      const auto* d = n->as<FieldDecl>();
      addModifiers(d->modifiers), add(d->type), addAll(d->variables);
      return;
    }
    case NodeKind::Initializer: add(n->as<Initializer>()->body); return;
    case NodeKind::TypeParameter:
      addAll(n->as<TypeParameter>()->annotations), addAll(n->as<TypeParameter>()->bounds);
      return;
    case NodeKind::Parameter: {
      const auto* p = n->as<Parameter>();
      addModifiers(p->modifiers), add(p->type), addAll(p->varargsAnnotations);
      return;
    }
    case NodeKind::VariableDeclarator:
      add(n->as<VariableDeclarator>()->type), add(n->as<VariableDeclarator>()->initializer);
      return;
    case NodeKind::Catch: {
      const auto* c = n->as<Catch>();
      addModifiers(c->modifiers), addAll(c->types), add(c->body);
      return;
    }
    // Cases of both switch statements and switch expressions arrive here. With the switch at depth
    // 3, a case is at 4, its labels and body statements at 5, and the items and guard of a label
    // at 6.
    case NodeKind::SwitchCase: addAll(n->as<SwitchCase>()->labels), addAll(n->as<SwitchCase>()->body); return;
    case NodeKind::CaseLabel: addAll(n->as<CaseLabel>()->items), add(n->as<CaseLabel>()->guard); return;
    default: return;
  }
}

void DepthWalk::statementChildren(const Node* n) {
  switch (n->kind) {
    case NodeKind::Block: addAll(n->as<Block>()->statements); return;
    case NodeKind::LocalVariable: {
      const auto* s = n->as<LocalVariable>();
      addModifiers(s->modifiers), add(s->type), addAll(s->variables);
      return;
    }
    // The wrapper statement is a level too, so a local class declaration lies two below the block
    // that contains it.
    case NodeKind::LocalClass: add(n->as<LocalClass>()->decl); return;
    case NodeKind::ExpressionStmt: add(n->as<ExpressionStmt>()->expr); return;
    case NodeKind::If: {
      const auto* s = n->as<If>();
      // An else-if chain nests through elseStmt, so each further if lies one level deeper: with
      // the first at depth 5, the third is at 7.
      add(s->condition), add(s->thenStmt), add(s->elseStmt);
      return;
    }
    case NodeKind::While: add(n->as<While>()->condition), add(n->as<While>()->body); return;
    case NodeKind::DoWhile: add(n->as<DoWhile>()->body), add(n->as<DoWhile>()->condition); return;
    case NodeKind::For: {
      const auto* s = n->as<For>();
      addAll(s->init), add(s->condition), addAll(s->update), add(s->body);
      return;
    }
    case NodeKind::ForEach: {
      const auto* s = n->as<ForEach>();
      add(s->variable), add(s->iterable), add(s->body);
      return;
    }
    case NodeKind::Labeled: add(n->as<Labeled>()->body); return;
    case NodeKind::Return: add(n->as<Return>()->value); return;
    case NodeKind::Throw: add(n->as<Throw>()->exception); return;
    case NodeKind::Yield: add(n->as<Yield>()->value); return;
    case NodeKind::Synchronized: add(n->as<Synchronized>()->lock), add(n->as<Synchronized>()->body); return;
    case NodeKind::Try: {
      const auto* s = n->as<Try>();
      addAll(s->resources), add(s->body), addAll(s->catches), add(s->finallyBlock);
      return;
    }
    case NodeKind::Switch: add(n->as<Switch>()->selector), addAll(n->as<Switch>()->cases); return;
    case NodeKind::Assert: add(n->as<Assert>()->condition), add(n->as<Assert>()->message); return;
    case NodeKind::ExplicitConstructorCall: {
      const auto* s = n->as<ExplicitConstructorCall>();
      add(s->qualifier), addAll(s->typeArguments), addAll(s->arguments);
      return;
    }
    default: return;  // break, continue, empty
  }
}

// Long operator or call chains can make this the deepest part of a tree, since each link is the
// child of the next.
void DepthWalk::expressionChildren(const Node* n) {
  switch (n->kind) {
    case NodeKind::FieldAccess: add(n->as<FieldAccess>()->target); return;
    case NodeKind::MethodCall: {
      const auto* e = n->as<MethodCall>();
      add(e->target), addAll(e->typeArguments), addAll(e->arguments);
      return;
    }
    case NodeKind::NewClass: {
      const auto* e = n->as<NewClass>();
      add(e->outer), addAll(e->typeArguments), add(e->type), addAll(e->arguments), add(e->body);
      return;
    }
    case NodeKind::NewArray: {
      const auto* e = n->as<NewArray>();
      add(e->type), addAll(e->dimensions), add(e->initializer);
      return;
    }
    case NodeKind::ArrayInitializer: addAll(n->as<ArrayInitializer>()->elements); return;
    case NodeKind::ArrayAccess: add(n->as<ArrayAccess>()->array), add(n->as<ArrayAccess>()->index); return;
    case NodeKind::Unary: add(n->as<Unary>()->operand); return;
    // In a left-nested a + b + c with the outer node at depth 1, c and the inner sum are at 2, and
    // a and b at 3.
    case NodeKind::Binary: add(n->as<Binary>()->left), add(n->as<Binary>()->right); return;
    case NodeKind::Assign: add(n->as<Assign>()->target), add(n->as<Assign>()->value); return;
    case NodeKind::Conditional: {
      const auto* e = n->as<Conditional>();
      add(e->condition), add(e->thenExpr), add(e->elseExpr);
      return;
    }
    case NodeKind::InstanceOf: {
      const auto* e = n->as<InstanceOf>();
      // Both the type and the pattern are offered; whichever is null is dropped by push().
      add(e->expr), add(e->type), add(e->pattern);
      return;
    }
    case NodeKind::Cast: addAll(n->as<Cast>()->types), add(n->as<Cast>()->operand); return;
    case NodeKind::Lambda: addAll(n->as<Lambda>()->parameters), add(n->as<Lambda>()->body); return;
    case NodeKind::MethodReference: {
      const auto* e = n->as<MethodReference>();
      add(e->target), add(e->typeTarget), addAll(e->typeArguments);
      return;
    }
    case NodeKind::SwitchExpr: add(n->as<SwitchExpr>()->selector), addAll(n->as<SwitchExpr>()->cases); return;
    case NodeKind::ClassLiteral: add(n->as<ClassLiteral>()->type); return;
    case NodeKind::This: add(n->as<This>()->qualifier); return;
    case NodeKind::Super: add(n->as<Super>()->qualifier); return;
    // Parentheses are kept as nodes, so ((x)) is three levels deep.
    case NodeKind::Parens: add(n->as<Parens>()->inner); return;
    case NodeKind::Annotation:
      // The name and value pair is not a node, so the value sits directly below the annotation. It
      // may be an annotation itself and is then expanded in the same way.
      for (const ElementValuePair& pair : n->as<Annotation>()->elements) add(pair.value);
      return;
    case NodeKind::ConstructorCallExpr: {
      const auto* e = n->as<ConstructorCallExpr>();
      add(e->qualifier), addAll(e->typeArguments), addAll(e->arguments);
      return;
    }
    default: return;  // literals, names, errors
  }
}

}  // namespace

// Each call gets a walker of its own, so calls share no stack and the tree is only read.
std::size_t syntaxTreeDepth(const Node* root) { return DepthWalk().run(root); }

}  // namespace frontend
