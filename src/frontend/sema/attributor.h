// The semantic stage (src/frontend/sema): takes in the syntax trees and the
// class loader; gives the bound declarations, their resolved types and the
// attributed bodies in the program model, with the semantic errors.
//
// Attribution: turns the bodies of the bound declarations (methods,
// constructors, initialization blocks, field initializers, enum constants)
// into the model's statement and expression records, with their block
// scopes and local variables, and resolves what they name: variables,
// fields, methods and constructors (overloads, generic inference, lambdas),
// and types. Every expression gets its type; what cannot be resolved gets a
// placeholder and a diagnostic, and attribution goes on.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "frontend/base/diagnostic.h"
#include "frontend/base/name_cache.h"
#include "frontend/base/pointer_map.h"
#include "frontend/model/model.h"
#include "frontend/model/model_builder.h"
#include "frontend/sema/declaration_binder.h"
#include "frontend/sema/java_type.h"
#include "frontend/sema/scope_index.h"
#include "frontend/sema/type_resolver.h"
#include "frontend/sema/type_system.h"
#include "frontend/syntax/ast.h"
#include "frontend/syntax/source.h"

namespace frontend {

class Attributor {
 public:
  // Reports a diagnostic; returns false once the compilation has ended.
  using Reporter = std::function<bool(const SourceFile& file, std::uint32_t offset, MessageId id,
                                      std::vector<FillIn> fillIns)>;

  Attributor(ModelBuilder& builder, BindingResults& results, TypeResolver& resolver, TypeSystem& types,
             Reporter reporter);

  // Attributes every source type bound so far (and those bound on demand
  // meanwhile), except local and anonymous classes, which are attributed
  // where they are declared. When goOn is given, it is asked before each
  // type, and attribution pauses (returning false) when it says no; a later
  // call goes on from that type. Returns true when every type was attributed
  // or the compilation ended.
  bool attributeAll(const std::function<bool()>& goOn = nullptr);
  // Resolves the import declarations of a unit.
  void resolveImports(const BoundUnit& unit);

  // attributeAll in parts, for attribution on several threads. First the
  // units and type headers bound so far are checked; it returns how many
  // types are bound. Then each bound type of an index below that is given to
  // attributeBound, of this attributor or of others made over the same model
  // (each first prepared), and finally this one is told they are done.
  std::size_t checkDeclarations();
  void prepare() { (void)_types.syntaxIndex(); }
  // Whether the bound type of that index is attributed by attributeBound:
  // local, anonymous and member types are attributed with their outer type.
  bool attributesOnItsOwn(std::size_t index) const;
  void attributeBound(std::size_t index);
  void attributedUpTo(std::size_t end) { _attributedTypes = end; }

 private:
  // What an expression evaluates to: the model record and its generic type.
  struct Typed {
    an_expr* expr = nullptr;
    const JType* type = nullptr;
  };
  // The code being attributed.
  struct Env;
  struct LambdaFrame;
  struct CallSite;
  struct Candidate;
  struct PendingCall;
  friend struct CallArgument;
  // What a name used as a qualifier stands for.
  struct Qualifier {
    enum class Kind : std::uint8_t { None, Expression, Type, Package } kind = Kind::None;
    Typed value;                         // Expression
    const JType* type = nullptr;         // Type
    std::u16string package;              // Package: dotted name
    // Package: the name neither is nor holds a package, so nothing longer
    // is a type; package stops growing there.
    bool packageClosed = false;
  };

  // ---- declarations (attributor.cc)
  // The type a class body was bound to: its first binding.
  a_reference_type* typeOfSyntax(const ast::TypeDecl* syntax) { return _types.syntaxIndex().typeOf(syntax); }
  void attributeType(a_reference_type* type, const ast::TypeDecl& decl, const SourceFile& file, Env* outer);
  void attributeMethod(a_method* method, const ast::MethodDecl& decl, Env& env);
  void attributeImplicitConstructor(a_method* method, a_reference_type* type, Env& env);
  void attributeFieldInitializer(a_variable* field, const ast::VariableDeclarator& declarator, Env& env);
  void attributeEnumConstant(a_variable* constant, const ast::EnumConstant& syntax, a_reference_type* type,
                             Env& env);
  void placeLocalType(a_reference_type* local, Env& env);
  void attributeLocalType(const ast::TypeDecl& decl, Env& env);
  an_expr* generatedSuperCall(a_reference_type* type, unsigned int position, Env& env);
  a_variable_initializer* initializer(const ast::Expr* init, const JType* type, Env& env);

  // ---- statements (attributor_stmt.cc)
  a_statement* block(const ast::Block& block, Env& env, bool newScope = true);
  a_statement* statementList(std::span<ast::Stmt* const> statements, Env& env);
  a_statement* statement(const ast::Stmt* stmt, Env& env);
  a_statement* subStatement(const ast::Stmt* stmt, Env& env);
  a_statement* newStatement(a_statement_kind kind, const ast::Node& at, Env& env);
  a_statement* localVariable(const ast::LocalVariable& decl, Env& env);
  const JType* multiCatchType(const JType* first, const ast::Catch& c, Env& env);
  a_variable* declareLocal(ast::Name name, const JType* type, a_modifier_set modifiers, std::uint32_t offset,
                           Env& env, bool isPattern = false, const ast::TypeNode* written = nullptr);
  void checkLocalUnique(ast::Name name, Env& env);
  void checkMembersUnique(a_reference_type* type, const SourceFile& file);
  void checkUnitTypesUnique(const BoundUnit& unit);
  void checkHierarchy(a_reference_type* type, const ast::TypeDecl& decl, const SourceFile& file);
  void checkAnnotations(std::span<ast::Annotation* const> annotations, a_scope* scope, const SourceFile& file);
  bool hasStaticMember(a_declaration* type, std::u16string_view name);
  std::uint32_t offsetOfName(const SourceFile& file, const a_declaration* d) const;
  a_statement* forStatement(const ast::For& f, Env& env);
  a_statement* forEach(const ast::ForEach& f, Env& env);
  a_statement* tryStatement(const ast::Try& t, Env& env);
  a_statement* switchStatement(const ast::Switch& s, Env& env);
  a_switch_block_statement_group* switchGroups(std::span<ast::SwitchCase* const> cases, const JType* selector,
                                               bool isExpression, a_statement** bodyBlock, Env& env);
  an_expr* caseItem(const ast::Node* item, const JType* selector, Env& env);
  a_statement* explicitConstructorCall(const ast::ExplicitConstructorCall& call, Env& env);

  // ---- expressions (attributor_expr.cc)
  Typed expr(const ast::Expr* e, Env& env, const JType* target = nullptr);
  Typed exprIn(const ast::Expr* e, Env& env, const JType* target);
  Typed literal(const ast::Literal& l, Env& env);
  Typed name(const ast::NameExpr& n, Env& env);
  Typed fieldAccess(const ast::FieldAccess& f, Env& env);
  Typed binary(const ast::Binary& b, Env& env);
  Typed unary(const ast::Unary& u, Env& env);
  Typed assign(const ast::Assign& a, Env& env);
  Typed conditional(const ast::Conditional& c, Env& env, const JType* target);
  Typed instanceOf(const ast::InstanceOf& i, Env& env);
  Typed cast(const ast::Cast& c, Env& env);
  Typed newArray(const ast::NewArray& n, Env& env);
  Typed arrayInitializerExpr(const ast::ArrayInitializer& a, Env& env, const JType* target);
  Typed arrayAccess(const ast::ArrayAccess& a, Env& env);
  Typed classLiteral(const ast::ClassLiteral& c, Env& env);
  Typed thisExpr(const ast::This& t, Env& env);
  Typed switchExpr(const ast::SwitchExpr& s, Env& env, const JType* target);
  Typed lambda(const ast::Lambda& l, Env& env, const JType* target);
  Typed methodReference(const ast::MethodReference& m, Env& env, const JType* target);
  void recordExactParameters(an_expr* e, a_method* method, const JType* qualifier, a_reference_type* declaring);
  an_expr* pattern(const ast::Pattern* p, const JType* type, Env& env);
  Typed operation(an_operator_kind op, const ast::Node& at, std::initializer_list<an_expr*> operands,
                  const JType* type, Env& env);
  an_expr* newExpr(an_expr_kind kind, const ast::Node& at, Env& env);
  an_expr* newExprAt(an_expr_kind kind, std::uint32_t offset, Env& env);
  Typed finish(an_expr* e, const JType* type);
  Typed errorExpr(const ast::Node& at, Env& env);
  // Binary numeric promotion of two operand types (tk_none when not numeric).
  const JType* promote(const JType* a, const JType* b);
  const JType* unaryPromote(const JType* a);

  // ---- names (attributor_names.cc)
  a_variable* findVariable(std::u16string_view name, Env& env, const JType** receiver, bool* isField);
  a_variable* findField(const JType* type, std::u16string_view name, a_reference_type** declaring);
  a_variable* findFieldIn(a_reference_type* type, std::u16string_view name, a_reference_type** declaring, int depth);
  a_variable* findStaticImportField(std::u16string_view name, Env& env, a_reference_type** declaring);
  Qualifier qualifier(const ast::Expr* e, Env& env);
  Typed variableUse(a_variable* v, an_expr* object, const JType* receiver, a_reference_type* declaring,
                    const ast::Node& at, Env& env);
  a_variable* errorVariable(std::u16string_view name);
  const JType* typeOf(const ast::TypeNode* type, Env& env);
  const JType* localVariableType(a_variable* v);
  a_type_reference* referenceTo(const JType* t, unsigned int position, const ast::TypeNode* written, const Env& env);
  std::u16string_view text(ast::Name n, const Env& env) const;
  a_reference_type* enclosingClassNamed(const ast::ClassType* qualifier, Env& env);
  void reportUnknownQualified(const Qualifier& q, const ast::Node& at, Env& env);
  // Whether a member missing from receiver, or from the classes around the
  // code, may come from a type found nowhere: its absence is then no error
  // of its own (the missing type was reported).
  bool mayLackMembers(const JType* receiver);
  bool enclosingMayLackMembers(const Env& env);
  static std::u16string displayName(const a_reference_type* type);

  // ---- calls (attributor_call.cc)
  Typed methodCall(const ast::MethodCall& call, Env& env, const JType* target);
  // A call attributed in two steps: its method chosen, then its arguments
  // given their targets once its own target is known.
  void prepareMethodCall(const ast::MethodCall& call, Env& env, PendingCall& p);
  Typed finishMethodCall(PendingCall& p, Env& env, const JType* target);
  // With defer, an instance creation without a class body is only prepared
  // into it (the value returned is then none).
  Typed newClass(const ast::NewClass& n, Env& env, const JType* target, PendingCall* defer = nullptr);
  Typed constructorCall(an_expr* e, a_reference_type* cls, const JType* classType,
                        std::span<ast::Expr* const> arguments, const ast::Node& at, Env& env, const JType* target,
                        bool diamond);
  void prepareConstructorCall(PendingCall& p, an_expr* e, a_reference_type* cls, const JType* classType,
                              std::span<ast::Expr* const> arguments, const ast::Node& at, Env& env, bool diamond);
  Typed finishConstructorCall(PendingCall& p, Env& env, const JType* target);
  // A call argument with lambdas among its own arguments, prepared when it
  // is met (into p when p.e is set after, else attributed at once and
  // returned) and finished with its target.
  Typed preparePolyArgument(const ast::Expr* e, Env& env, PendingCall& p);
  Typed finishPolyArgument(PendingCall& p, Env& env, const JType* target);
  void attributeArguments(std::span<ast::Expr* const> arguments, CallSite& site, Env& env);
  std::vector<std::size_t> referenceArities(const ast::MethodReference& m, Env& env, bool* exact);
  const JType* estimateResult(const ast::MethodCall& call, Env& env);
  void collectMethods(a_reference_type* type, std::u16string_view name, std::vector<Candidate>& out, int depth);
  void collectMethodsUncached(a_reference_type* type, std::u16string_view name, std::vector<Candidate>& out,
                              int depth);
  void collectConstructors(a_reference_type* type, std::vector<Candidate>& out);
  a_method* selectMethod(std::vector<Candidate>& candidates, CallSite& site, Env& env);
  bool isApplicable(Candidate& c, CallSite& site, int phase);
  bool isArrayTarget(const JType* to);
  bool fitsInferredBounds(const Candidate& c, const CallSite& site, bool varargs, bool loose);
  bool isAccessible(const a_method* m, const a_reference_type* declaring, const Env& env,
                    const a_reference_type* anonymous = nullptr);
  void dropInaccessible(std::vector<Candidate>& candidates, const Env& env,
                        const a_reference_type* anonymous = nullptr);
  bool moreSpecific(const Candidate& a, const Candidate& b, const CallSite& site);
  const JType* completeCall(Candidate& chosen, CallSite& site, Env& env, const JType* target);
  void incorporateBounds(Substitution& bindings, const std::vector<const TypeVariable*>& open, const JType* target);
  an_expr* linkArguments(const CallSite& site);
  void attributeWithoutTarget(CallSite& site, Env& env);
  void unify(const JType* formal, const JType* actual, Substitution& bindings,
             const std::vector<const TypeVariable*>& open, int depth);
  void bind(const TypeVariable* v, const JType* actual, Substitution& bindings);
  const JType* refine(const JType* type, const JType* target);
  static bool isOpen(const TypeVariable* v, const std::vector<const TypeVariable*>& open);
  void collectInferenceVariables(const JType* t, std::vector<const TypeVariable*>& out, int depth);
  a_method* functionType(const JType* target, std::vector<const JType*>* parameters, const JType** result);
  a_declaration* unresolvedCall(std::u16string_view name, const std::vector<Candidate>& candidates);
  bool clearlyInapplicable(const Candidate& c, const CallSite& site);
  void reportIfAmbiguous(const std::vector<Candidate*>& applicable, const Candidate& best, const CallSite& site,
                         Env& env);
  std::u16string argumentText(const CallSite& site);

  void report(const Env& env, std::uint32_t offset, MessageId id, std::vector<FillIn> fillIns);
  unsigned int sequenceOf(const Env& env, std::uint32_t offset) const;

  struct LineCache {
    const SourceFile* file = nullptr;
    std::uint32_t first = 0;  // sequence number before the file's first line
    std::uint32_t line = 0;   // the line last found, 0 for none
    std::uint32_t start = 0;  // its offsets: [start, end)
    std::uint32_t end = 0;
  };

  ModelBuilder& _builder;
  BindingResults& _results;
  mutable LineCache _lineCache;
  TypeResolver& _resolver;
  TypeSystem& _types;
  TypeFactory& _factory;
  Reporter _report;
  bool _stopped = false;
  std::size_t _attributedTypes = 0;
  std::size_t _checkedUnits = 0;
  std::size_t _checkedTypes = 0;
  PointerMap<a_variable, const JType*> _localTypes;
  std::unordered_map<std::u16string, a_variable*> _errorVariables;
  std::unordered_map<std::u16string, a_method*> _errorMethods;
  PointerMap<an_expr, const JType*> _lambdaResults;
  PointerMap<an_expr, const JType*> _referenceReceivers;  // Type::m with an unbound receiver
  // Exact method references: the parameter types of the method, seen from the qualifier.
  PointerMap<an_expr, std::span<const JType* const>> _referenceParameters;
  std::unordered_set<const a_variable*> _patternVariables;
  PointerMap<a_reference_type, a_method*> _anonymousBaseConstructors;
  // The classes whose superclass chain was checked and met no cycle.
  std::unordered_set<const a_reference_type*> _acyclicSuperclasses;
  // Locals of long blocks, members of large classes: the resolver's index,
  // which has indexed the members of most classes already.
  ScopeIndex& _scopeIndex;
  NameCache<std::pair<a_variable*, a_reference_type*>> _fieldsNamed{_builder.arena()};  // they may be declared again in a block
  // The methods of a name a type has (declared or inherited), with their declaring types.
  NameCache<std::vector<std::pair<a_method*, a_reference_type*>>> _methodsNamed{_builder.arena()};  // body result of lambdas and method references
};

}  // namespace frontend
