// Names of the syntax tree's kinds and operators, and the small helpers of
// ast.h, all taken from the tables in ast_kinds.def and ast_operators.def.
#include "frontend/syntax/ast.h"

#include <array>

namespace frontend::ast {
namespace {

// Turns enum values into text by direct array indexing, and sorts node kinds into categories by
// comparing their numeric values. The arrays expand the same table entries as the enums in ast.h,
// so the entry at position i belongs to enumerator i, and callers must pass a declared enumerator.
// The last two functions also need the file's translated text, because nodes hold offsets rather
// than characters.
constexpr std::string_view kNodeNames[] = {
#define AST_NODE(name, text) text,
#include "frontend/syntax/ast_kinds.def"
};

// The first and last kind of each category, from the table's order.
constexpr NodeKind kFirstDecl = NodeKind::TypeDecl;
constexpr NodeKind kLastDecl = NodeKind::Initializer;
constexpr NodeKind kFirstType = NodeKind::PrimitiveType;
constexpr NodeKind kLastType = NodeKind::ErrorType;
constexpr NodeKind kFirstStmt = NodeKind::Block;
constexpr NodeKind kLastStmt = NodeKind::ExplicitConstructorCall;
constexpr NodeKind kFirstExpr = NodeKind::Literal;
constexpr NodeKind kLastExpr = NodeKind::Erroneous;
constexpr NodeKind kFirstPattern = NodeKind::TypePattern;
constexpr NodeKind kLastPattern = NodeKind::UnnamedPattern;

// Both ends count. A kind added to the table joins a category only if it stands between that
// category's first and last kinds; one placed just after Initializer stays outside isDecl until
// kLastDecl is moved.
bool inRange(NodeKind kind, NodeKind first, NodeKind last) { return kind >= first && kind <= last; }

constexpr std::string_view kUnaryTexts[] = {
#define UNARY(name, spelling) spelling,
#include "frontend/syntax/ast_operators.def"
};
constexpr std::string_view kBinaryTexts[] = {
#define BINARY(name, token, precedence, spelling) spelling,
#include "frontend/syntax/ast_operators.def"
};
constexpr std::string_view kAssignTexts[] = {
#define ASSIGN(name, token, spelling) spelling,
#include "frontend/syntax/ast_operators.def"
};
constexpr std::string_view kModifierTexts[] = {
#define MODIFIER(name, spelling) spelling,
#include "frontend/syntax/ast_operators.def"
};
// Modifiers::has shifts 1u by the modifier's value, so 32 modifiers use bits 0 to 31; a 33rd would
// need a shift by 32, which is undefined for a 32-bit value.
static_assert(std::size(kModifierTexts) <= 32, "modifier bits fit in Modifiers::bits");

// Written by hand, so the order must follow PrimitiveKind: Char is 5 there and picks "char", after
// "long" at 4.
constexpr std::string_view kPrimitiveTexts[] = {"boolean", "byte", "short", "int", "long",
                                                "char",    "float", "double", "void"};

}  // namespace

std::string_view nodeKindName(NodeKind kind) { return kNodeNames[static_cast<std::size_t>(kind)]; }

bool isDecl(NodeKind kind) { return inRange(kind, kFirstDecl, kLastDecl); }
bool isType(NodeKind kind) { return inRange(kind, kFirstType, kLastType); }
bool isStmt(NodeKind kind) { return inRange(kind, kFirstStmt, kLastStmt); }
bool isExpr(NodeKind kind) { return inRange(kind, kFirstExpr, kLastExpr); }
bool isPattern(NodeKind kind) { return inRange(kind, kFirstPattern, kLastPattern); }

std::string_view unaryOpText(UnaryOp op) { return kUnaryTexts[static_cast<std::size_t>(op)]; }
std::string_view binaryOpText(BinaryOp op) { return kBinaryTexts[static_cast<std::size_t>(op)]; }
std::string_view assignOpText(AssignOp op) { return kAssignTexts[static_cast<std::size_t>(op)]; }
std::string_view modifierText(Modifier modifier) { return kModifierTexts[static_cast<std::size_t>(modifier)]; }
std::string_view primitiveText(PrimitiveKind kind) { return kPrimitiveTexts[static_cast<std::size_t>(kind)]; }

bool isUnderscore(Name name, std::u16string_view text) {
  // The offset test must precede the indexing; an absent name already fails on its length of 0.
  return name.length == 1 && name.offset < text.size() && text[name.offset] == u'_';
}

bool isVar(const TypeNode* type, std::u16string_view text) {
  const ClassType* classType = type == nullptr ? nullptr : type->as<ClassType>();
  // A null type, as for an implicitly typed lambda parameter, ends here, as does a dotted name
  // such as a.var.
  if (classType == nullptr || classType->segments.size() != 1) return false;
  const TypeSegment& segment = classType->segments.front();
  // Type arguments or an annotation make it an ordinary type: var<String> and @A var both give
  // false.
  return !segment.hasTypeArguments && segment.annotations.empty() && segment.name.in(text) == u"var";
}

}  // namespace frontend::ast
