// The generic view of the program's declarations, and the type relations
// attribution needs: the type parameters, generic supertypes and member
// types of classes and methods (from the source syntax, or from the
// class files' Signature attributes), erasure into the model's types,
// supertypes as seen from a parameterized type, subtyping, boxing and
// primitive widening, and the functional interface method of a type.
#pragma once

#include <string_view>
#include <unordered_map>
#include <vector>

#include "frontend/base/pointer_map.h"
#include "frontend/classpath/descriptor.h"
#include "frontend/model/model_builder.h"
#include "frontend/sema/declaration_binder.h"
#include "frontend/sema/java_type.h"
#include "frontend/sema/syntax_index.h"
#include "frontend/syntax/ast.h"
#include "frontend/syntax/source.h"

namespace frontend {

class ClassLoader;
class TypeResolver;

struct ClassGenerics {
  bool supertypesDone = false;  // made once the model's supertypes were resolved
  std::vector<TypeVariable*> parameters;
  const JType* superclass = nullptr;  // absent for Object and interfaces
  std::vector<const JType*> interfaces;
};

struct MethodGenerics {
  std::vector<TypeVariable*> parameters;
  std::vector<const JType*> parameterTypes;
  const JType* result = nullptr;  // void for constructors
};

// Where a written type name is looked up: the scope and the file it was
// written in.
struct TypeContext {
  a_scope* scope = nullptr;
  const SourceFile* file = nullptr;
};

class TypeSystem {
 public:
  TypeSystem(TypeFactory& factory, ModelBuilder& builder, BindingResults& results, TypeResolver& resolver,
             ClassLoader* loader);

  TypeFactory& factory() { return _factory; }

  // Well-known classes (placeholders when the class path lacks them).
  const JType* object();
  const JType* string();
  a_reference_type* known(std::string_view binaryName);
  const JType* knownType(std::string_view binaryName) { return _factory.classType(known(binaryName)); }

  // Generic descriptions, made on first use.
  const ClassGenerics& classGenerics(a_reference_type* type);
  const MethodGenerics& methodGenerics(a_method* method);
  // The parameterized base an anonymous class was created with.
  void setAnonymousBase(a_reference_type* anonymous, const JType* base);
  // The declared type of a field or parameter with its type arguments.
  const JType* variableType(a_variable* variable);
  // The type variable named name declared by owner (a class or method), or null.
  TypeVariable* typeParameter(a_declaration* owner, std::u16string_view name);
  // The class type of a declaration with its own type variables as arguments
  // (the type of "this" inside it).
  const JType* thisType(a_reference_type* type);

  // A type written in source, resolved in context. Misses are error types
  // (resolution diagnostics are the resolver's).
  const JType* fromSyntax(const ast::TypeNode* type, const TypeContext& context);
  // The generic type of a declared type reference, erased model type otherwise.
  const JType* fromReference(const a_type_reference* reference);
  // A model type as a JType.
  const JType* fromModel(const a_type* type);

  // The erasure into the model's types.
  a_type* erasure(const JType* type);
  // The erased class of a reference type (Object for variables without a bound).
  a_reference_type* erasedClass(const JType* type);
  // The upper bound a variable or wildcard stands for, recursively.
  const JType* upperBound(const JType* type);

  // The parameterization of target that type has as a supertype, or null
  // when target is not a supertype. Raw when type is raw.
  const JType* asSuper(const JType* type, a_reference_type* target);
  // The substitution that maps the type variables of declaring (and of the
  // classes enclosing it) to what receiver gives them.
  Substitution memberSubstitution(const JType* receiver, a_reference_type* declaring);
  // The type of member type m (a field, parameter or result type) seen from receiver.
  const JType* memberType(const JType* receiver, a_reference_type* declaring, const JType* m);

  bool isSubclass(const a_reference_type* sub, const a_reference_type* super);
  // Whether type or one of its supertypes is a type found nowhere (a
  // placeholder): a member type lacks may then be inherited from it.
  bool hasUnknownSupertype(const a_reference_type* type);
  // A least upper bound of two reference types, as far as one class or
  // interface of a's supertypes is one: the nearest superclass, else the
  // first interface, that b is a subtype of; Object when there is none.
  const JType* leastUpperBound(const JType* a, const JType* b);
  // Subtyping on erasures, with the null type below every reference type.
  bool isSubtype(const JType* sub, const JType* super);
  // Method invocation conversion: strict (widening only) or loose (boxing too).
  bool isConvertible(const JType* from, const JType* to, bool loose);
  static bool isPrimitiveWidening(a_type_kind from, a_type_kind to);

  // Boxing and unboxing: the wrapper class of a primitive; the primitive
  // of a wrapper type (null when it is none).
  const JType* box(const JType* primitive);
  const JType* unbox(const JType* type);
  // Unboxed numeric kind of a type, tk_none when it is not numeric.
  a_type_kind numericKind(const JType* type);

  // The single abstract method of a functional interface, or null.
  a_method* functionalMethod(a_reference_type* type);
  // Member lookups through the class hierarchy, loading class-file members
  // on demand.
  void ensureMembers(a_reference_type* type);
  // The syntax of the bound declarations, indexed up to now.
  const SyntaxIndex& syntaxIndex() {
    indexSyntax();
    return *_index;
  }
  // Uses other's index, which must cover what is bound, read-only while
  // nothing more is bound: the type systems of threads attributing in
  // parallel share the main one's instead of each indexing everything.
  void shareSyntaxIndex(const TypeSystem& other);
  // The supertypes of type (superclass first, then interfaces), erased.
  template <class F>
  void forEachSupertype(a_reference_type* type, F&& f) {
    if (type->superclass != nullptr && type->superclass->reference_type != nullptr) f(type->superclass->reference_type);
    for (a_class_reference* i = type->interfaces; i != nullptr; i = i->next) {
      if (i->reference_type != nullptr) f(i->reference_type);
    }
  }

 private:
  using SyntaxOf = SyntaxIndex::SyntaxOf;

  void indexSyntax();
  bool writtenWithoutTypeParameters(const a_declaration* owner);
  void makeSourceClassGenerics(a_reference_type* type, const ast::TypeDecl& decl, const SourceFile& file,
                               ClassGenerics& out);
  void makeSourceSupertypes(a_reference_type* type, const ast::TypeDecl& decl, const TypeContext& context,
                            ClassGenerics& out);
  bool makeClassFileGenerics(a_reference_type* type, ClassGenerics& out);
  void makeSourceMethodGenerics(a_method* method, const ast::MethodDecl& decl, const SourceFile& file,
                                MethodGenerics& out);
  bool makeClassFileMethodGenerics(a_method* method, MethodGenerics& out);
  std::vector<TypeVariable*> declareVariables(std::span<ast::TypeParameter* const> params, a_declaration* owner);
  void resolveBounds(std::span<ast::TypeParameter* const> params, const std::vector<TypeVariable*>& vars,
                     const TypeContext& context);
  std::vector<TypeVariable*> declareSignatureVariables(const std::vector<TypeParameter>& params,
                                                       a_declaration* owner);
  void resolveSignatureBounds(const std::vector<TypeParameter>& params, const std::vector<TypeVariable*>& vars,
                              a_declaration* context);
  const JType* fromSignature(const TypeSignature& signature, a_declaration* context);
  const JType* fromSignatureArgument(const TypeArgument& argument, a_declaration* context);
  TypeVariable* signatureVariable(std::u16string_view name, a_declaration* context);
  const JType* fromClassType(const ast::ClassType& type, const TypeContext& context);
  const JType* asSuperIn(const JType* type, a_reference_type* target, int depth);
  const JType* capture(const TypeVariable* parameter, const JType* argument);

  TypeFactory& _factory;
  ModelBuilder& _builder;
  BindingResults& _results;
  TypeResolver& _resolver;
  ClassLoader* _loader;
  SyntaxIndex _ownIndex;
  SyntaxIndex* _index = &_ownIndex;  // its own, or another type system's shared
  PointerMap<a_reference_type, ClassGenerics> _classes;
  PointerMap<a_method, MethodGenerics> _methods;
  PointerMap<a_variable, const JType*> _variables;
  PointerMap<a_reference_type, const JType*> _thisTypes;
  std::unordered_map<std::string_view, a_reference_type*> _known;
  PointerMap<a_reference_type, a_method*> _functional;
  PointerMap<a_reference_type, bool> _unknownSupertype;
  const JType* _object = nullptr;
  const JType* _string = nullptr;
};

}  // namespace frontend
