// The syntax tree the parser builds for one Java source file (Java SE 25).
// It records what was written and nothing more: names are not looked up,
// types are not resolved; the binder turns declarations into model records
// and attribution reads the bodies.
//
// Nodes are plain data allocated in an Arena and never destroyed one by one.
// Every node starts with its kind and with the offsets of its first token and
// of the end of its last token in the file's translated text (the text the
// tokens point into; SourceFile::lineOf and columnOf map them to positions).
// Lists are spans of node pointers in the arena, in source order; an absent
// optional child is a null pointer, an absent list an empty span. Names are
// token references (Name: an offset and a length into the translated text).
//
// Node structs derive from one of the category bases (Decl, TypeNode, Stmt,
// Expr, Pattern) or directly from Node; as<T>() checks the kind before a
// downcast. The kinds are listed in ast_kinds.def, operators and modifiers in
// ast_operators.def.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <type_traits>

namespace frontend::ast {

enum class NodeKind : std::uint8_t {
#define AST_NODE(name, text) name,
#include "frontend/syntax/ast_kinds.def"
};

// The dump name of kind ("method", "if", ...), for tests and messages.
std::string_view nodeKindName(NodeKind kind);

bool isDecl(NodeKind kind);
bool isType(NodeKind kind);
bool isStmt(NodeKind kind);
bool isExpr(NodeKind kind);
bool isPattern(NodeKind kind);

enum class UnaryOp : std::uint8_t {
#define UNARY(name, spelling) name,
#include "frontend/syntax/ast_operators.def"
};
enum class BinaryOp : std::uint8_t {
#define BINARY(name, token, precedence, spelling) name,
#include "frontend/syntax/ast_operators.def"
};
enum class AssignOp : std::uint8_t {
#define ASSIGN(name, token, spelling) name,
#include "frontend/syntax/ast_operators.def"
};
enum class Modifier : std::uint8_t {
#define MODIFIER(name, spelling) name,
#include "frontend/syntax/ast_operators.def"
};

// Spellings: "+", "post++", ">>>=", "non-sealed".
std::string_view unaryOpText(UnaryOp op);
std::string_view binaryOpText(BinaryOp op);
std::string_view assignOpText(AssignOp op);
std::string_view modifierText(Modifier modifier);

// An identifier (or the keyword '_', or 'this' of a receiver parameter) as a
// reference into the translated text. Length 0 means absent.
struct Name {
  std::uint32_t offset = 0;
  std::uint32_t length = 0;

  bool empty() const { return length == 0; }
  std::uint32_t end() const { return offset + length; }
  // The characters of the name in text, the file's translated text.
  std::u16string_view in(std::u16string_view text) const { return text.substr(offset, length); }
};

// A dotted name as written (package, import, module, annotation type names).
struct QualifiedName {
  std::span<const Name> parts;

  bool empty() const { return parts.empty(); }
  std::uint32_t offset() const { return parts.empty() ? 0 : parts.front().offset; }
  std::uint32_t end() const { return parts.empty() ? 0 : parts.back().end(); }
};

struct Node {
  NodeKind kind = NodeKind::Erroneous;
  std::uint32_t offset = 0;  // first token
  std::uint32_t end = 0;     // just past the last token

  // This node as a T, or null when it is of another kind.
  template <class T>
  T* as() {
    return kind == T::kKind ? static_cast<T*>(this) : nullptr;
  }
  template <class T>
  const T* as() const {
    return kind == T::kKind ? static_cast<const T*>(this) : nullptr;
  }
};

// Category bases: what may stand in a member list, a type position, a
// statement list, an expression position or a pattern position.
struct Decl : Node {};
struct TypeNode : Node {};
struct Stmt : Node {};
struct Expr : Node {};
struct Pattern : Node {};

template <class T>
using List = std::span<T* const>;

struct Annotation;
struct TypeParameter;
struct Parameter;
struct VariableDeclarator;
struct Block;
struct ClassType;
struct TypeDecl;
struct SwitchCase;
struct CaseLabel;
struct Catch;
struct LocalVariable;

// One modifier keyword as written.
struct ModifierToken {
  Modifier modifier = Modifier::Public;
  std::uint32_t offset = 0;
};

// The modifiers and declaration annotations before a declaration, in source
// order. Repeats are reported by the parser and kept once in the bit set.
struct Modifiers {
  std::uint32_t offset = 0;  // first modifier or annotation (0 and empty when none)
  std::uint32_t bits = 0;    // bit (1 << Modifier) for each modifier written
  std::span<const ModifierToken> tokens;
  List<Annotation> annotations;

  bool has(Modifier m) const { return (bits & (1u << static_cast<unsigned>(m))) != 0; }
  bool empty() const { return tokens.empty() && annotations.empty(); }
};

// ---- compilation units ----------------------------------------------------

struct PackageDecl;
struct ImportDecl;
struct ModuleDecl;

struct CompilationUnit : Node {
  static constexpr NodeKind kKind = NodeKind::CompilationUnit;
  PackageDecl* package = nullptr;
  List<ImportDecl> imports;
  // The top-level type declarations. In a compact source file (JEP 512: a
  // field or method written outside any class) this holds one TypeDecl with
  // isImplicit set whose members are all the top-level declarations in
  // order, to become the final class named after the file.
  List<Decl> types;
  ModuleDecl* module = nullptr;  // module-info.java
};

struct PackageDecl : Node {
  static constexpr NodeKind kKind = NodeKind::PackageDecl;
  List<Annotation> annotations;
  QualifiedName name;
};

enum class ImportKind : std::uint8_t {
  SingleType,    // import a.b.C;
  TypeOnDemand,  // import a.b.*;
  SingleStatic,  // import static a.b.C.m;
  StaticOnDemand,  // import static a.b.C.*;
  Module,        // import module m.n;
};

struct ImportDecl : Node {
  static constexpr NodeKind kKind = NodeKind::ImportDecl;
  ImportKind importKind = ImportKind::SingleType;
  QualifiedName name;  // without the trailing ".*"
};

struct ModuleDirective;

struct ModuleDecl : Node {
  static constexpr NodeKind kKind = NodeKind::ModuleDecl;
  List<Annotation> annotations;
  bool isOpen = false;
  QualifiedName name;
  List<ModuleDirective> directives;
};

enum class DirectiveKind : std::uint8_t { Requires, Exports, Opens, Uses, Provides };

struct ModuleDirective : Node {
  static constexpr NodeKind kKind = NodeKind::ModuleDirective;
  DirectiveKind directive = DirectiveKind::Requires;
  bool isTransitive = false;  // requires transitive
  bool isStatic = false;      // requires static
  QualifiedName name;         // module, package or service
  // exports/opens ... to modules; provides ... with implementations.
  std::span<const QualifiedName> targets;
};

// ---- declarations ---------------------------------------------------------

enum class TypeDeclKind : std::uint8_t { Class, Interface, Enum, Record, Annotation };

struct EnumConstant;

// A class, interface, enum, record or annotation interface; also the body of
// an anonymous class or an enum constant (isAnonymous, kind Class, no name)
// and the implicit class of a compact source file (isImplicit, no name).
struct TypeDecl : Decl {
  static constexpr NodeKind kKind = NodeKind::TypeDecl;
  TypeDeclKind declKind = TypeDeclKind::Class;
  bool isAnonymous = false;
  bool isImplicit = false;
  bool isLocal = false;  // declared in a block
  Modifiers modifiers;
  Name name;
  List<TypeParameter> typeParameters;
  TypeNode* superclass = nullptr;  // class ... extends
  List<TypeNode> interfaces;       // class/enum/record implements; interface extends
  List<TypeNode> permits;
  List<Parameter> recordComponents;
  List<EnumConstant> enumConstants;
  List<Decl> members;  // in source order; empty ';' members are dropped
  std::uint32_t bodyOffset = 0;  // the '{' of the body
};

struct EnumConstant : Decl {
  static constexpr NodeKind kKind = NodeKind::EnumConstant;
  List<Annotation> annotations;
  Name name;
  bool hasArguments = false;  // written with parentheses
  List<Expr> arguments;
  TypeDecl* body = nullptr;  // a constant with a class body
};

// A method, a constructor (isConstructor, no result type), a record's compact
// canonical constructor (isCompactConstructor too, no parameter list) or an
// annotation interface element (possibly with a default value).
struct MethodDecl : Decl {
  static constexpr NodeKind kKind = NodeKind::MethodDecl;
  bool isConstructor = false;
  bool isCompactConstructor = false;
  Modifiers modifiers;
  List<TypeParameter> typeParameters;
  // The result type, including dimensions written after the parameter list
  // (int m()[]); a PrimitiveType of kind Void for void; null for constructors.
  TypeNode* resultType = nullptr;
  Name name;
  Parameter* receiver = nullptr;  // Foo this / Outer Outer.this
  List<Parameter> parameters;
  List<TypeNode> throws;
  Expr* defaultValue = nullptr;  // annotation element default
  Block* body = nullptr;         // null when declared with ';'
};

// A field declaration: one type, one or more declarators.
struct FieldDecl : Decl {
  static constexpr NodeKind kKind = NodeKind::FieldDecl;
  Modifiers modifiers;
  TypeNode* type = nullptr;  // as written before the first name
  List<VariableDeclarator> variables;
};

struct Initializer : Decl {
  static constexpr NodeKind kKind = NodeKind::Initializer;
  bool isStatic = false;
  Block* body = nullptr;
};

struct TypeParameter : Node {
  static constexpr NodeKind kKind = NodeKind::TypeParameter;
  List<Annotation> annotations;
  Name name;
  List<TypeNode> bounds;  // T extends A & B
};

// A formal parameter of a method, constructor or lambda, a record component,
// or a receiver parameter (catch parameters are part of Catch).
struct Parameter : Node {
  static constexpr NodeKind kKind = NodeKind::Parameter;
  Modifiers modifiers;
  // The type as written, with dimensions written after the name added;
  // for T... it is T (isVarargs says the rest). Null for an implicitly typed
  // lambda parameter.
  TypeNode* type = nullptr;
  bool isVarargs = false;
  bool isReceiver = false;    // the name is 'this'
  List<Annotation> varargsAnnotations;  // String @A ... args
  Name name;
};

// One name of a field or local variable declaration.
struct VariableDeclarator : Node {
  static constexpr NodeKind kKind = NodeKind::VariableDeclarator;
  Name name;  // may be '_' for an unnamed local variable
  std::uint32_t extraDimensions = 0;  // int x[][]
  // The declared type: the declaration's type plus extraDimensions.
  TypeNode* type = nullptr;
  Expr* initializer = nullptr;  // may be an ArrayInitializer
};

// ---- types ----------------------------------------------------------------

enum class PrimitiveKind : std::uint8_t { Boolean, Byte, Short, Int, Long, Char, Float, Double, Void };

// The keyword of kind ("int", "void").
std::string_view primitiveText(PrimitiveKind kind);

struct PrimitiveType : TypeNode {
  static constexpr NodeKind kKind = NodeKind::PrimitiveType;
  PrimitiveKind primitive = PrimitiveKind::Int;
  List<Annotation> annotations;
};

// One identifier of a class type with what is attached to it.
struct TypeSegment {
  List<Annotation> annotations;  // java.util.@A List
  Name name;
  bool hasTypeArguments = false;  // true also for the diamond <>
  List<TypeNode> typeArguments;
};

// A class or interface type, or a type variable, or 'var': dotted segments,
// each with its own type arguments (Outer<A>.Inner<B>). Package names are
// segments too: the parser cannot tell them apart.
struct ClassType : TypeNode {
  static constexpr NodeKind kKind = NodeKind::ClassType;
  std::span<const TypeSegment> segments;

  // True for new Foo<>() (empty type arguments on the last segment).
  bool isDiamond() const {
    return !segments.empty() && segments.back().hasTypeArguments && segments.back().typeArguments.empty();
  }
};

struct ArrayType : TypeNode {
  static constexpr NodeKind kKind = NodeKind::ArrayType;
  TypeNode* element = nullptr;
  List<Annotation> annotations;  // of this dimension: String @A []
};

enum class WildcardBound : std::uint8_t { None, Extends, Super };

struct WildcardType : TypeNode {
  static constexpr NodeKind kKind = NodeKind::WildcardType;
  WildcardBound boundKind = WildcardBound::None;
  TypeNode* bound = nullptr;
  List<Annotation> annotations;
};

// A type that could not be parsed (the error was reported).
struct ErrorType : TypeNode {
  static constexpr NodeKind kKind = NodeKind::ErrorType;
};

// ---- statements -------------------------------------------------------------

struct Block : Stmt {
  static constexpr NodeKind kKind = NodeKind::Block;
  List<Stmt> statements;
};

// A local variable declaration statement; also the variable of an enhanced
// for and a try resource declaration.
struct LocalVariable : Stmt {
  static constexpr NodeKind kKind = NodeKind::LocalVariable;
  Modifiers modifiers;
  TypeNode* type = nullptr;  // 'var' is a ClassType named var
  List<VariableDeclarator> variables;
};

struct LocalClass : Stmt {
  static constexpr NodeKind kKind = NodeKind::LocalClass;
  TypeDecl* decl = nullptr;
};

struct ExpressionStmt : Stmt {
  static constexpr NodeKind kKind = NodeKind::ExpressionStmt;
  Expr* expr = nullptr;
};

struct If : Stmt {
  static constexpr NodeKind kKind = NodeKind::If;
  Expr* condition = nullptr;
  Stmt* thenStmt = nullptr;
  Stmt* elseStmt = nullptr;
};

struct While : Stmt {
  static constexpr NodeKind kKind = NodeKind::While;
  Expr* condition = nullptr;
  Stmt* body = nullptr;
};

struct DoWhile : Stmt {
  static constexpr NodeKind kKind = NodeKind::DoWhile;
  Stmt* body = nullptr;
  Expr* condition = nullptr;
};

struct For : Stmt {
  static constexpr NodeKind kKind = NodeKind::For;
  List<Stmt> init;  // one LocalVariable, or ExpressionStmts
  Expr* condition = nullptr;
  List<Expr> update;
  Stmt* body = nullptr;
};

struct ForEach : Stmt {
  static constexpr NodeKind kKind = NodeKind::ForEach;
  LocalVariable* variable = nullptr;  // one declarator, no initializer
  Expr* iterable = nullptr;
  Stmt* body = nullptr;
};

struct Labeled : Stmt {
  static constexpr NodeKind kKind = NodeKind::Labeled;
  Name label;
  Stmt* body = nullptr;
};

struct Break : Stmt {
  static constexpr NodeKind kKind = NodeKind::Break;
  Name label;
};

struct Continue : Stmt {
  static constexpr NodeKind kKind = NodeKind::Continue;
  Name label;
};

struct Return : Stmt {
  static constexpr NodeKind kKind = NodeKind::Return;
  Expr* value = nullptr;
};

struct Throw : Stmt {
  static constexpr NodeKind kKind = NodeKind::Throw;
  Expr* exception = nullptr;
};

struct Yield : Stmt {
  static constexpr NodeKind kKind = NodeKind::Yield;
  Expr* value = nullptr;
};

struct Synchronized : Stmt {
  static constexpr NodeKind kKind = NodeKind::Synchronized;
  Expr* lock = nullptr;
  Block* body = nullptr;
};

struct Try : Stmt {
  static constexpr NodeKind kKind = NodeKind::Try;
  // Resources in order: a LocalVariable (one declarator with its
  // initializer) or an Expr naming an existing variable (a NameExpr, a
  // FieldAccess, This...).
  List<Node> resources;
  Block* body = nullptr;
  List<Catch> catches;
  Block* finallyBlock = nullptr;
};

struct Catch : Node {
  static constexpr NodeKind kKind = NodeKind::Catch;
  Modifiers modifiers;
  List<TypeNode> types;  // one, or the alternatives of a multi-catch A | B
  Name name;
  Block* body = nullptr;
};

// The cases of a switch statement or expression.
struct Switch : Stmt {
  static constexpr NodeKind kKind = NodeKind::Switch;
  Expr* selector = nullptr;
  bool isArrowForm = false;  // case ... -> rules rather than case ...: groups
  List<SwitchCase> cases;
};

// One rule (case ... -> body) or one group of labels with its statements
// (case 1: case 2: statements). A rule's body is one statement: an
// ExpressionStmt, a Block or a Throw.
struct SwitchCase : Node {
  static constexpr NodeKind kKind = NodeKind::SwitchCase;
  bool isArrow = false;
  List<CaseLabel> labels;
  List<Stmt> body;
};

// One 'case ...' or 'default' label. items are the case constants (Expr,
// including the null literal) or patterns (Pattern), in order; isDefault is
// set for 'default' (no items) and for 'case null, default'.
struct CaseLabel : Node {
  static constexpr NodeKind kKind = NodeKind::CaseLabel;
  bool isDefault = false;
  List<Node> items;
  Expr* guard = nullptr;  // when ...
};

struct Assert : Stmt {
  static constexpr NodeKind kKind = NodeKind::Assert;
  Expr* condition = nullptr;
  Expr* message = nullptr;
};

struct Empty : Stmt {
  static constexpr NodeKind kKind = NodeKind::Empty;
};

// this(...), super(...), outer.super(...), <T>super(...). A statement of a
// constructor body, not necessarily the first (JEP 513).
struct ExplicitConstructorCall : Stmt {
  static constexpr NodeKind kKind = NodeKind::ExplicitConstructorCall;
  bool isSuper = false;
  Expr* qualifier = nullptr;  // outer in outer.super(...)
  List<TypeNode> typeArguments;
  List<Expr> arguments;
};

// ---- expressions ------------------------------------------------------------

enum class LiteralKind : std::uint8_t { Int, Long, Float, Double, Char, String, TextBlock, True, False, Null };

// A literal; its token spans offset to end. literals.h decodes the value.
struct Literal : Expr {
  static constexpr NodeKind kKind = NodeKind::Literal;
  LiteralKind literal = LiteralKind::Int;
};

// A simple name: a variable, or the first part of a qualified name whose
// meaning (package, type, variable) the binder decides (JLS 6.5).
struct NameExpr : Expr {
  static constexpr NodeKind kKind = NodeKind::NameExpr;
  Name name;
};

// target.name; a qualified name a.b.c is a chain of these over a NameExpr.
struct FieldAccess : Expr {
  static constexpr NodeKind kKind = NodeKind::FieldAccess;
  Expr* target = nullptr;  // may be Super for super.f
  Name name;
};

struct MethodCall : Expr {
  static constexpr NodeKind kKind = NodeKind::MethodCall;
  Expr* target = nullptr;  // null for an unqualified call; may be Super
  List<TypeNode> typeArguments;  // this.<T>m()
  Name name;
  List<Expr> arguments;
};

struct NewClass : Expr {
  static constexpr NodeKind kKind = NodeKind::NewClass;
  Expr* outer = nullptr;  // outer.new Inner()
  List<TypeNode> typeArguments;  // new <T>Foo()
  ClassType* type = nullptr;  // for outer.new, the single inner segment
  List<Expr> arguments;
  TypeDecl* body = nullptr;  // anonymous class
};

struct ArrayInitializer;

struct NewArray : Expr {
  static constexpr NodeKind kKind = NodeKind::NewArray;
  TypeNode* type = nullptr;  // the whole array type: new int[3][] is int[][]
  List<Expr> dimensions;     // the expressions written in brackets
  ArrayInitializer* initializer = nullptr;
};

// { a, b } in a variable initializer, array creation or annotation value.
struct ArrayInitializer : Expr {
  static constexpr NodeKind kKind = NodeKind::ArrayInitializer;
  List<Expr> elements;
};

struct ArrayAccess : Expr {
  static constexpr NodeKind kKind = NodeKind::ArrayAccess;
  Expr* array = nullptr;
  Expr* index = nullptr;
};

struct Unary : Expr {
  static constexpr NodeKind kKind = NodeKind::Unary;
  UnaryOp op = UnaryOp::Plus;
  Expr* operand = nullptr;
};

// A binary operation. Chains of one precedence are left-deep: a + b + c is
// (a + b) + c, so a long chain makes a deep left spine (walkers should follow
// left operands in a loop, not by recursion).
struct Binary : Expr {
  static constexpr NodeKind kKind = NodeKind::Binary;
  BinaryOp op = BinaryOp::Add;
  std::uint32_t operatorOffset = 0;
  Expr* left = nullptr;
  Expr* right = nullptr;
};

struct Assign : Expr {
  static constexpr NodeKind kKind = NodeKind::Assign;
  AssignOp op = AssignOp::Assign;
  Expr* target = nullptr;
  Expr* value = nullptr;
};

struct Conditional : Expr {
  static constexpr NodeKind kKind = NodeKind::Conditional;
  Expr* condition = nullptr;
  Expr* thenExpr = nullptr;
  Expr* elseExpr = nullptr;
};

// expr instanceof Type, or expr instanceof Pattern (exactly one is set).
struct InstanceOf : Expr {
  static constexpr NodeKind kKind = NodeKind::InstanceOf;
  Expr* expr = nullptr;
  TypeNode* type = nullptr;
  Pattern* pattern = nullptr;
};

struct Cast : Expr {
  static constexpr NodeKind kKind = NodeKind::Cast;
  List<TypeNode> types;  // one, or the bounds of an intersection (A & B)
  Expr* operand = nullptr;
};

struct Lambda : Expr {
  static constexpr NodeKind kKind = NodeKind::Lambda;
  bool hasParentheses = false;  // (x) -> versus x ->
  List<Parameter> parameters;   // implicitly typed ones have no type
  Node* body = nullptr;         // an Expr or a Block
};

// target::name, target::<T>name, Type::new. The target is an expression
// (including a name chain the binder may read as a type, and Super) or,
// when it can only be a type (int[]::new, List<String>::size), typeTarget.
struct MethodReference : Expr {
  static constexpr NodeKind kKind = NodeKind::MethodReference;
  Expr* target = nullptr;
  TypeNode* typeTarget = nullptr;
  List<TypeNode> typeArguments;
  bool isConstructor = false;  // ::new
  Name name;                   // empty for ::new
};

struct SwitchExpr : Expr {
  static constexpr NodeKind kKind = NodeKind::SwitchExpr;
  Expr* selector = nullptr;
  bool isArrowForm = false;
  List<SwitchCase> cases;
};

// int.class, String[].class, void.class, a.b.C.class.
struct ClassLiteral : Expr {
  static constexpr NodeKind kKind = NodeKind::ClassLiteral;
  TypeNode* type = nullptr;
};

// this or Outer.this.
struct This : Expr {
  static constexpr NodeKind kKind = NodeKind::This;
  ClassType* qualifier = nullptr;
};

// super or Outer.super; stands only as the target of a FieldAccess,
// MethodCall or MethodReference.
struct Super : Expr {
  static constexpr NodeKind kKind = NodeKind::Super;
  ClassType* qualifier = nullptr;
};

struct Parens : Expr {
  static constexpr NodeKind kKind = NodeKind::Parens;
  Expr* inner = nullptr;
};

// One element-value pair of an annotation; name is empty for the single
// element form @A(value).
struct ElementValuePair {
  Name name;
  Expr* value = nullptr;  // an expression, an Annotation or an ArrayInitializer
};

// @A, @A(v), @A(x = 1, y = {2, 3}). An Expr so that it can be an element value.
struct Annotation : Expr {
  static constexpr NodeKind kKind = NodeKind::Annotation;
  QualifiedName typeName;
  bool hasParentheses = false;
  std::span<const ElementValuePair> elements;
};

// A constructor invocation met inside an expression. The parser turns one
// that makes up an expression statement into an ExplicitConstructorCall and
// reports any other; it stays in the tree only after that error.
struct ConstructorCallExpr : Expr {
  static constexpr NodeKind kKind = NodeKind::ConstructorCallExpr;
  bool isSuper = false;
  Expr* qualifier = nullptr;
  List<TypeNode> typeArguments;
  List<Expr> arguments;
};

// An expression that could not be parsed (the error was reported).
struct Erroneous : Expr {
  static constexpr NodeKind kKind = NodeKind::Erroneous;
};

// ---- patterns ---------------------------------------------------------------

// final Type name, var name, Type _ .
struct TypePattern : Pattern {
  static constexpr NodeKind kKind = NodeKind::TypePattern;
  Modifiers modifiers;
  TypeNode* type = nullptr;
  Name name;  // '_' for an unnamed pattern variable
};

// Point(int x, var y), with nested patterns.
struct RecordPattern : Pattern {
  static constexpr NodeKind kKind = NodeKind::RecordPattern;
  TypeNode* type = nullptr;
  List<Pattern> components;
};

// A lone '_' among the components of a record pattern.
struct UnnamedPattern : Pattern {
  static constexpr NodeKind kKind = NodeKind::UnnamedPattern;
};

static_assert(std::is_trivially_destructible_v<TypeDecl> && std::is_trivially_destructible_v<Annotation>,
              "syntax nodes live in the arena and are never destroyed");

// True when name is the single character '_' in text (an unnamed variable).
bool isUnderscore(Name name, std::u16string_view text);
// True when type is the single identifier 'var' (the type of a local
// variable or lambda parameter to be inferred).
bool isVar(const TypeNode* type, std::u16string_view text);

}  // namespace frontend::ast
