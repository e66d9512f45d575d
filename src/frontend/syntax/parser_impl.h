// The parser's inner class, shared by the files that implement it:
//   parser.cc          the public functions, diagnostics, recovery, compilation
//                      units, imports and modules
//   parser_decl.cc     type declarations, members, modifiers, annotations,
//                      type parameters, formal parameters
//   parser_type.cc     types, type arguments and the token scanners that
//                      look ahead for a type without building anything
//   parser_stmt.cc     statements, switch bodies, try
//   parser_expr.cc     expressions, lambdas, method references
//   parser_pattern.cc  patterns and case labels
//
// The cursor reads the token vector by index. A '>>'-like token that closes
// type arguments is split in place: the current token becomes its remainder
// without moving the index. Lookahead never builds nodes: the scanners walk
// indices and answer "a type ends here" or "this is a lambda".
//
// Lists are built on scratch stacks (one per element type): a parse function
// remembers the stack's size, pushes its items and copies them to the arena
// at the end, so nested lists simply stack above their parent's items.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <optional>
#include <span>
#include <type_traits>
#include <vector>

#include "frontend/syntax/parser.h"

namespace frontend {

// Whether k is one of the eight primitive type keywords.
inline bool isPrimitiveKeyword(TokenKind k) {
  switch (k) {
    case TokenKind::Boolean:
    case TokenKind::Byte:
    case TokenKind::Short:
    case TokenKind::Int:
    case TokenKind::Long:
    case TokenKind::Char:
    case TokenKind::Float:
    case TokenKind::Double:
      return true;
    default:
      return false;
  }
}

// Whether k is a modifier keyword (sealed and non-sealed are contextual).
inline bool isModifierKeyword(TokenKind k) {
  switch (k) {
    case TokenKind::Public:
    case TokenKind::Protected:
    case TokenKind::Private:
    case TokenKind::Static:
    case TokenKind::Abstract:
    case TokenKind::Final:
    case TokenKind::Native:
    case TokenKind::Synchronized:
    case TokenKind::Transient:
    case TokenKind::Volatile:
    case TokenKind::Strictfp:
    case TokenKind::Default:
      return true;
    default:
      return false;
  }
}

// How a '(' that starts an operand reads (JLS 15.16, 15.27).
enum class ParenKind : std::uint8_t { Parens, Cast, Lambda };

// The kind of body a member is parsed in, for what it may declare.
enum class BodyKind : std::uint8_t { Class, Interface, Enum, Record, Annotation, TopLevel };

// Where a type declaration stands, for the modifiers it may have.
enum class TypePlace : std::uint8_t { TopLevel, Member, Local };

// A modifier at the cursor and the tokens it takes (non-sealed takes three).
struct ModifierAt {
  ast::Modifier modifier;
  std::size_t tokens;
};

class Parser::Impl {
 public:
  Impl(const SourceFile& file, std::span<const Token> tokens, Arena& arena, ParseDiagnosticSink& sink);

  ast::CompilationUnit* parseCompilationUnit();
  ast::Expr* parseStandaloneExpression();
  ast::Block* parseStandaloneBlock();
  int errorCount() const { return _errors; }

 private:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  // What a scanner answers for type arguments nested deeper than
  // kScanDepth: no real type is, and stopping there keeps lookahead over a
  // long a < b < c ... chain linear.
  static constexpr std::size_t kTooDeep = kNone - 1;
  static constexpr int kScanDepth = 64;

  // ---- token cursor ---------------------------------------------------------

  TokenKind kind() const { return _cur.kind; }
  bool at(TokenKind k) const { return _cur.kind == k; }
  // The token at index i; the current token (perhaps a split remainder) at
  // the cursor, the end of file past the end.
  const Token& tokenAt(std::size_t i) const {
    return i == _pos ? _cur : i < _count ? _tokens[i] : _tokens[_count - 1];
  }
  TokenKind kindAt(std::size_t i) const { return tokenAt(i).kind; }
  TokenKind peek(std::size_t n = 1) const { return kindAt(_pos + n); }
  bool contextualAt(std::size_t i, ContextualKeyword k) const { return isContextual(tokenAt(i), _text, k); }
  bool atContextual(ContextualKeyword k) const { return isContextual(_cur, _text, k); }
  bool atNonSealed() const {
    return _cur.kind == TokenKind::Identifier && isNonSealedAt({_tokens, _count}, _pos, _text);
  }
  bool atIdentifierOrUnderscore() const { return at(TokenKind::Identifier) || at(TokenKind::Underscore); }
  std::uint32_t offset() const { return _cur.offset; }
  ast::Name currentName() const { return {_cur.offset, _cur.length}; }

  void advance() {
    _prevEnd = _cur.end();
    ++_progress;
    if (_cur.kind != TokenKind::EndOfFile) _cur = _tokens[++_pos];
  }
  bool accept(TokenKind k) {
    if (_cur.kind != k) return false;
    advance();
    return true;
  }
  // Consumes a token of kind k, or reports that it is missing.
  bool expect(TokenKind k);
  // Consumes the contextual keyword k, or reports that it is missing.
  bool expectContextual(ContextualKeyword k);
  // Consumes one '>' closing type arguments or parameters, splitting a
  // longer token that starts with '>'; false when there is none.
  bool acceptClosingAngle();
  // An identifier (contextual keywords included) as a name, or a report and
  // an empty name. '_' is taken (and reported) so that parsing goes on.
  ast::Name expectIdentifier();
  // The name of a variable: an identifier, or '_' where allowUnderscore.
  ast::Name parseVariableName(bool allowUnderscore);
  // True when the current token is the first of its line.
  bool atLineStart() const;
  // Moves the cursor back to index (lookahead decided to reread a span).
  void seek(std::size_t index) {
    _pos = index;
    _cur = _tokens[index];
    _prevEnd = index > 0 ? _tokens[index - 1].end() : 0;
  }

  // ---- diagnostics ------------------------------------------------------------

  FillIn foundFillIn(const Token& token) const;
  static FillIn kindFillIn(TokenKind kind);
  // A syntax error: reported unless an earlier one is not yet resynchronised,
  // then recovery mode until a loop resynchronises.
  void syntaxError(MessageId id, const Token& at, std::vector<FillIn> fillIns);
  // The reports below are out of line on purpose: their fill-in vectors
  // would otherwise take stack in every recursive caller (sanitizer builds
  // give each temporary a slot of its own).

  // A syntax error at the current token (errorHere) or at token (errorAt),
  // with that token as the fill-in.
  void errorHere(MessageId id);
  void errorAt(MessageId id, const Token& token);
  // "expected X but found" the current token; X is a token kind, or a
  // spelling that the report quotes.
  void errorExpected(TokenKind expected);
  void errorExpectedText(std::u16string_view text);
  // A mistake that needs no recovery (a misplaced modifier, a literal out of
  // range): reported unless recovering, without entering recovery mode.
  void note(MessageId id, std::uint32_t at);
  void note(MessageId id, std::uint32_t at, std::vector<FillIn> fillIns);
  void noteToken(MessageId id, const Token& token);
  void noteModifier(MessageId id, std::uint32_t at, ast::Modifier modifier);
  void report(MessageId id, const Token& at, std::vector<FillIn> fillIns);

  // ---- recovery -----------------------------------------------------------------

  // After an error, skip to where the next statement, member or top-level
  // declaration can start; then leave recovery mode, unless only the end of
  // file was reached (what is still open there stays quiet).
  void resyncStatements(bool inSwitchGroup);
  void resyncMembers();
  void resyncTopLevel();
  // Skips the balanced group that starts at the current '{', '(' or '['.
  void skipGroup();
  bool isStatementKeyword(TokenKind k) const;
  bool isMemberKeyword(TokenKind k) const;

  // ---- nesting guard ----------------------------------------------------------

  // Counts one level of nesting for its lifetime; ok is false when the limit
  // is passed, after which the parse of the file has ended (the cursor
  // stands at the end of file and every report is suppressed).
  class Nesting {
   public:
    explicit Nesting(Impl& parser) : _parser(parser), ok(parser.enterNesting()) {}
    ~Nesting() { --_parser._depth; }
    Nesting(const Nesting&) = delete;
    Nesting& operator=(const Nesting&) = delete;

   private:
    Impl& _parser;

   public:
    const bool ok;
  };
  bool enterNesting();

  // ---- nodes and lists --------------------------------------------------------

  // Storage from the arena, out of line: inlined into every parse function
  // the arena's block allocation would add to each recursive frame.
  void* allocate(std::size_t size, std::size_t align);
  template <class T>
  T* make(std::uint32_t start) {
    static_assert(std::is_trivially_destructible_v<T>, "syntax nodes are never destroyed");
    T* n = ::new (allocate(sizeof(T), alignof(T))) T();
    n->kind = T::kKind;
    n->offset = start;
    n->end = start;
    return n;
  }
  // Ends n after the last token consumed. A node that consumed nothing (a
  // placeholder for something missing) becomes empty, right after the
  // previous token, so it lies within whatever encloses it.
  template <class T>
  T* finish(T* n) {
    if (_prevEnd < n->offset) n->offset = _prevEnd;
    n->end = _prevEnd;
    return n;
  }
  // Extends parent back over child when child, a placeholder, stands before
  // the token where parent began.
  static void cover(ast::Node* parent, const ast::Node* child) {
    if (child->offset < parent->offset) parent->offset = child->offset;
  }
  ast::Erroneous* erroneous() { return finish(make<ast::Erroneous>(offset())); }
  ast::ErrorType* errorType() { return finish(make<ast::ErrorType>(offset())); }

  std::size_t nodeMark() const { return _nodes.size(); }
  void pushNode(ast::Node* n) { _nodes.push_back(n); }
  // The nodes pushed since mark, as a list in the arena; pops them.
  template <class T>
  ast::List<T> takeNodes(std::size_t mark) {
    const std::size_t n = _nodes.size() - mark;
    if (n == 0) return {};
    T** items = static_cast<T**>(allocate(sizeof(T*) * n, alignof(T*)));
    for (std::size_t i = 0; i < n; ++i) items[i] = static_cast<T*>(_nodes[mark + i]);
    _nodes.resize(mark);
    return {items, n};
  }
  // The values pushed on stack since mark, copied to the arena; pops them.
  template <class T>
  std::span<const T> takeValues(std::vector<T>& stack, std::size_t mark) {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);
    const std::size_t n = stack.size() - mark;
    if (n == 0) return {};
    T* items = static_cast<T*>(allocate(sizeof(T) * n, alignof(T)));
    std::memcpy(static_cast<void*>(items), stack.data() + mark, sizeof(T) * n);
    stack.resize(mark);
    return {items, n};
  }

  // ---- lookahead (parser_type.cc) -----------------------------------------------

  // The index just past a type that starts at index i (annotations,
  // primitive or class type with type arguments, dimensions), or kNone, or
  // kTooDeep.
  std::size_t scanType(std::size_t i) const;
  // Past the type arguments that start at the '<' at i, or kNone, or
  // kTooDeep.
  std::size_t scanTypeArguments(std::size_t i) const;
  // Past the annotation that starts at the '@' at i, or kNone.
  std::size_t scanAnnotation(std::size_t i) const;
  // Past the group opened at i ('(', '[' or '{'), or kNone when unclosed.
  std::size_t scanGroup(std::size_t i) const;
  // Past the modifiers (keywords, annotations, non-sealed) starting at i.
  std::size_t scanModifiers(std::size_t i) const;
  // True when a local variable declaration starts at the cursor: a type
  // followed by a name (JLS 14.4).
  bool atLocalVariableDeclaration() const;
  // True when the '<' at i opens type arguments of a type that a '::'
  // follows (List<String>::size).
  bool isTypeBeforeColonColon(std::size_t i) const;
  // True at 'record Name (' or 'record Name <' (or at 'record Name {' and
  // 'record Name implements', a record missing its components).
  bool isRecordStartAt(std::size_t i) const;
  // True when the 'sealed' (length 1) or 'non-sealed' (length 3: non, -,
  // sealed) that starts at i is a modifier: a modifier or a type
  // declaration follows it.
  bool isSealedModifierAt(std::size_t i, std::size_t length) const;
  // True when a class, interface, enum, record or annotation interface
  // declaration starts at the cursor (after its modifiers).
  bool atTypeDeclarationStart() const;

  // ---- compilation units (parser.cc) --------------------------------------------

  ast::PackageDecl* parsePackage(const ast::Modifiers& leading);
  ast::ImportDecl* parseImport();
  ast::ModuleDecl* parseModule(const ast::Modifiers& leading);
  ast::ModuleDirective* parseDirective();
  bool atDirectiveStart() const;
  ast::QualifiedName parseQualifiedName();
  bool atModuleStart() const;
  // Makes the declarations pushed since mark the members of the implicit
  // class of a compact source file, the unit's one type.
  void finishCompactUnit(ast::CompilationUnit* unit, std::size_t mark);

  // ---- declarations (parser_decl.cc) --------------------------------------------

  // Modifier keywords and declaration annotations. In a block 'default' and
  // the like are not modifiers.
  ast::Modifiers parseModifiers();
  std::optional<ModifierAt> modifierAtCursor() const;
  ast::Annotation* parseAnnotation();
  // Type annotations: a possibly empty run of annotations.
  ast::List<ast::Annotation> parseTypeAnnotations();
  ast::Expr* parseElementValue();
  ast::Expr* parseElementValueArray();
  // Reports each modifier of modifiers that is not in allowed (bits of
  // ast::Modifier).
  void checkModifiers(const ast::Modifiers& modifiers, std::uint32_t allowed);
  std::uint32_t allowedTypeModifiers(ast::TypeDeclKind kind, TypePlace place) const;
  // A class, interface, enum, record or annotation interface declaration;
  // null when its name is missing (reported; the body is still read, but a
  // declaration without a name is left out of the tree).
  ast::TypeDecl* parseTypeDeclaration(const ast::Modifiers& modifiers, TypePlace place);
  void parseTypeHeader(ast::TypeDecl* decl);
  void parseClassBody(ast::TypeDecl* decl, BodyKind body);
  void parseMembers(BodyKind body);
  void parseEnumConstants(ast::TypeDecl* decl);
  bool atEnumConstant() const;
  ast::EnumConstant* parseEnumConstant();
  ast::TypeDecl* parseAnonymousBody();
  // One member of a body of kind body (or a top-level declaration of a
  // compact source file); null when nothing could be parsed.
  ast::Decl* parseMember(BodyKind body);
  ast::Decl* parseMemberAfterModifiers(const ast::Modifiers& modifiers, std::uint32_t start, BodyKind body);
  ast::MethodDecl* parseMethodRest(ast::MethodDecl* method, BodyKind body);
  ast::FieldDecl* parseFieldRest(const ast::Modifiers& modifiers, std::uint32_t start, ast::TypeNode* type,
                                 ast::Name first, BodyKind body);
  // Declarators after the first name: dimensions, initializer, more names.
  ast::List<ast::VariableDeclarator> parseDeclarators(ast::TypeNode* type, ast::Name first, bool allowUnderscore);
  ast::VariableDeclarator* parseDeclaratorRest(ast::TypeNode* type, ast::Name name);
  ast::Expr* parseVariableInitializer();
  ast::Expr* parseArrayInitializer();
  ast::List<ast::TypeParameter> parseTypeParameters();
  void parseFormalParameters(ast::MethodDecl* method);
  ast::Parameter* parseFormalParameter(bool allowReceiver, bool allowUnderscore);
  ast::List<ast::Parameter> parseRecordComponents();
  void checkTypeName(ast::Name name, const Token& token);

  // ---- types (parser_type.cc) ---------------------------------------------------

  ast::TypeNode* parseType(bool allowDiamond = false);
  ast::TypeNode* parseTypeAfterAnnotations(ast::List<ast::Annotation> annotations, bool allowDiamond);
  ast::ClassType* parseClassType(ast::List<ast::Annotation> annotations, bool allowDiamond);
  ast::TypeNode* parseResultType();
  ast::List<ast::TypeNode> parseTypeArguments(bool allowDiamond);
  ast::TypeNode* parseTypeArgument();
  ast::List<ast::TypeNode> parseTypeList();
  // Wraps element in the dimensions that follow ('[]' with annotations).
  ast::TypeNode* parseDimensions(ast::TypeNode* element);
  // The dimensions that follow as annotation lists, innermost last; the
  // count of pairs read.
  std::size_t parseDimensionList(std::size_t mark);
  ast::TypeNode* wrapDimensions(ast::TypeNode* element, std::size_t mark, std::uint32_t end);
  bool atDimension() const;
  ast::ClassType* classTypeFromNames(const ast::Expr* names);

  // ---- statements (parser_stmt.cc) ------------------------------------------------

  ast::Block* parseBlock(bool constructorBody = false);
  void parseBlockStatements(bool inSwitchGroup, bool constructorBody);
  ast::Stmt* parseBlockStatement(bool embedded);
  // An embedded statement (JLS 14.5); never null.
  ast::Stmt* parseStatement();
  ast::Stmt* parseLocalDeclaration(const ast::Modifiers& modifiers, std::uint32_t start, bool embedded);
  ast::LocalVariable* parseLocalVariable(const ast::Modifiers& modifiers, std::uint32_t start);
  ast::Stmt* parseExpressionStatement();
  ast::Stmt* statementFromExpression(ast::Expr* expr, std::uint32_t start, bool constructorTop);
  ast::Stmt* parseIf();
  ast::Stmt* parseWhile();
  ast::Stmt* parseDo();
  ast::Stmt* parseFor();
  ast::Stmt* parseTry();
  ast::Catch* parseCatch();
  ast::Node* parseResource();
  ast::Stmt* parseSwitchStatement();
  ast::Stmt* parseYield();
  ast::Stmt* parseJump(TokenKind keyword);
  ast::Stmt* parseReturnOrThrow(TokenKind keyword);
  ast::Stmt* parseSynchronized();
  ast::Stmt* parseAssert();
  ast::Stmt* parseLabeled();
  ast::Stmt* parseGenericConstructorCall();
  bool atYieldStatement() const;
  bool atMisplacedMember() const;
  ast::Expr* parseParenthesizedCondition();
  // The body of a switch statement or expression, from '{' to '}'.
  void parseSwitchBody(ast::List<ast::SwitchCase>& cases, bool& isArrowForm, bool isExpression);
  ast::SwitchCase* parseSwitchCase(bool isExpression, int& form);
  ast::Stmt* parseArrowBody(bool isExpression);

  // ---- expressions (parser_expr.cc) -------------------------------------------

  // A full expression: assignment, lambda, conditional and below.
  ast::Expr* parseExpression();
  // A conditional expression and below (no assignment at the top).
  ast::Expr* parseConditional();
  ast::Expr* parseBinary();
  ast::Expr* parseInstanceOfRest(ast::Expr* left);
  ast::Expr* parseUnary();
  // Pushes the prefix operator or cast at the cursor on the operand stack;
  // false when there is none.
  bool parsePrefix();
  // negated: a '-' directly precedes (for -2147483648).
  ast::Expr* parsePostfix(bool negated);
  // A primary; start is its first token's index. nameChain is set when it is
  // a simple name (which postfix operations may extend to a qualified name).
  ast::Expr* parsePrimary(std::size_t start, bool negated, bool& nameChain);
  ast::Expr* parsePostfixOperations(ast::Expr* expr, std::size_t start, bool nameChain);
  ast::Expr* parseLiteral(bool negated);
  ast::Expr* parseParens();
  ast::Expr* parseLambda();
  ast::Expr* parseNew(ast::Expr* outer, std::uint32_t start);
  ast::Expr* parseNewArray(ast::TypeNode* element, std::uint32_t start);
  ast::Expr* parseSwitchExpression();
  ast::Expr* parseMethodReference(ast::Expr* target, ast::TypeNode* typeTarget, std::uint32_t start);
  // A type used as an expression's start: T.class, T[]::new, List<T>::size.
  ast::Expr* parseTypeExpression();
  ast::Expr* parseConstructorCall(bool isSuper, ast::Expr* qualifier, ast::List<ast::TypeNode> typeArguments,
                                  std::uint32_t start, std::size_t startIndex);
  ast::List<ast::Expr> parseArguments();
  ParenKind classifyParen() const;
  // True when the group opened at the cursor is followed by '->'.
  bool closesBeforeArrow() const;
  bool isCastOperandStart(TokenKind k) const;
  bool isExpressionStart(TokenKind k) const;

  // ---- patterns and case labels (parser_pattern.cc) -----------------------------

  // True when a pattern (not a constant expression) starts at the cursor.
  bool atPattern() const;
  ast::Pattern* parsePattern();
  ast::Pattern* parsePatternAfterType(const ast::Modifiers& modifiers, std::uint32_t start, ast::TypeNode* type);
  ast::Pattern* parseComponentPattern();
  ast::CaseLabel* parseCaseLabel();
  ast::Node* parseCaseItem();

  // ---- state ------------------------------------------------------------------

  std::u16string_view _text;  // the file's translated text, which tokens point into
  std::vector<Token> _ownedTokens;  // only when the given tokens lack the final EndOfFile
  const Token* _tokens;
  std::size_t _count;  // tokens, the final EndOfFile included
  Arena& _arena;
  ParseDiagnosticSink& _sink;

  std::size_t _pos = 0;
  Token _cur;
  std::uint32_t _prevEnd = 0;
  std::uint64_t _progress = 0;  // tokens (and token parts) consumed

  int _errors = 0;
  int _depth = 0;
  bool _recovering = false;
  bool _aborted = false;
  // Inside a case label: an identifier or '(...)' before '->' is not a
  // lambda there. Cleared inside parentheses, brackets and braces.
  bool _inCaseLabel = false;
  // The token index where the statement being parsed may be an explicit
  // constructor invocation (a top-level statement of a constructor body).
  std::size_t _constructorCallAt = kNone;
  // The token index where the current expression statement starts.
  std::size_t _statementStart = kNone;

  // For each '(', '[' or '{': the index of its matching closer, or kNone;
  // built on first use (lookahead past a group, skipping a body).
  mutable std::vector<std::uint32_t> _groupEnds;

  std::vector<ast::Node*> _nodes;
  std::vector<ast::Name> _names;
  std::vector<ast::TypeSegment> _segments;
  std::vector<ast::ModifierToken> _modifierTokens;
  std::vector<ast::ElementValuePair> _pairs;
  std::vector<ast::QualifiedName> _qualifiedNames;
  std::vector<ast::List<ast::Annotation>> _dimensionAnnotations;
  struct Operator {
    ast::BinaryOp op;
    int precedence;
    std::uint32_t offset;
  };
  std::vector<Operator> _operators;
  std::vector<ast::Expr*> _operands;
};

// Saves a flag and sets it for a scope.
class FlagScope {
 public:
  FlagScope(bool& flag, bool value) : _flag(flag), _saved(flag) { flag = value; }
  ~FlagScope() { _flag = _saved; }
  FlagScope(const FlagScope&) = delete;
  FlagScope& operator=(const FlagScope&) = delete;

 private:
  bool& _flag;
  bool _saved;
};

}  // namespace frontend
