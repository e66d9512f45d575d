// The depth of a syntax tree: how many nodes the longest path from the root
// to a leaf passes through. The parser builds long chains (a + b + ...,
// else-if, calls on calls, conditionals, casts) in loops, so a tree can be
// far deeper than the parser's nesting limit; every pass that recurses over
// the tree or the model made from it sizes its stack from this depth.
#pragma once

#include <cstddef>

#include "frontend/syntax/ast.h"

namespace frontend {

// The number of nodes on the longest path from root down, through every
// kind of child (declarations, statements, expressions, types, patterns,
// annotations); 0 for null. The walk keeps its own stack.
std::size_t syntaxTreeDepth(const ast::Node* root);

}  // namespace frontend
