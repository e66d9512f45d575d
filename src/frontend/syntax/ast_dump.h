// A compact, deterministic S-expression rendering of a syntax tree, for
// tests and debugging. Declarations and statements are lists headed by
// their kind ("(class Foo (field int x=1))", "(if c (block) (return))");
// expressions by their operator ("(+ a (* b c))", "(call System.out.println
// \"hi\")"); types are written as in Java ("Map<K,V>[]", "? extends T").
// Non-ASCII characters appear as \uXXXX.
#pragma once

#include <string>
#include <string_view>

#include "frontend/syntax/ast.h"

namespace frontend::ast {

// The rendering of node (and everything below it); text is the translated
// text of the file the tree was parsed from. A null node renders as "-".
std::string dump(const Node* node, std::u16string_view text);

}  // namespace frontend::ast
