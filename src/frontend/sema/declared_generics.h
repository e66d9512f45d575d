// The generics of source declarations as written, entered into the model's
// extension fields once the declarations are resolved: the type parameters
// of classes, interfaces, records, methods and constructors with their
// bounds; the type arguments (wildcards and nested arguments included), the
// type variable and the enclosing parameterized type of every type
// reference a declaration holds (fields, parameters, results, record
// components); the superclass, interfaces and throws clause as written.
// Type references inside bodies are left as they are: only declarations
// need the generic form, and the model stays small.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "frontend/model/model_builder.h"
#include "frontend/sema/declaration_binder.h"
#include "frontend/syntax/ast.h"
#include "frontend/syntax/source.h"

namespace frontend {

class TypeResolver;
class TypeSystem;
struct TypeVariable;

class DeclaredGenerics {
 public:
  DeclaredGenerics(ModelBuilder& builder, BindingResults& results);

  // Fills the generic fields of the declarations bound since the last call,
  // also of those that sources read on demand meanwhile add, looking written
  // names up with resolver and types. The type parameter lists are kept
  // here until publish(): the class loader reads those of the enclosing
  // types of a class it loads, and must not see them while they are filled.
  void fillNew(TypeResolver& resolver, TypeSystem& typeSystem);
  // Fills those of the declarations bound so far that do not lie in a body
  // (in a local or anonymous class), which the next fillNew fills first.
  // Attribution may run meanwhile: it moves local classes into the scopes
  // of their blocks, and reads none of the fields filled here. Reads no
  // source on demand.
  void fillOutsideBodies(TypeResolver& resolver, TypeSystem& typeSystem);
  // Enters the type parameters filled so far into their declarations.
  void publish();

 private:
  // A type parameter list to enter into its declaration's field.
  struct Declared {
    a_type_parameter** field = nullptr;
    a_type_parameter* first = nullptr;
  };
  // Where a written type is resolved.
  struct Place {
    a_scope* scope = nullptr;
    const SourceFile* file = nullptr;
  };

  void declareParameters(std::size_t types, std::size_t methods);
  void fillType(const BoundType& bound);
  void fillMethod(const BoundMethod& bound);
  void fillPending(const PendingTypeReference& pending);

  a_type_parameter* parameterList(std::span<ast::TypeParameter* const> syntax, a_declaration* owner,
                                  const SourceFile& file);
  void fillBounds(a_type_parameter* first, std::span<ast::TypeParameter* const> syntax, const Place& place);
  a_type_reference_list* referenceList(std::span<ast::TypeNode* const> types, const Place& place);
  // A new reference for a written type (not a wildcard).
  a_type_reference* newReference(const ast::TypeNode* type, const Place& place);
  // Fills the generic fields of ref, whose type is the class type written.
  void fillClassType(a_type_reference* ref, const ast::ClassType& type, const Place& place, bool newRef);
  a_type_reference* enclosingReference(const ast::ClassType& type, const std::vector<a_reference_type*>& classes,
                                       std::size_t before, const Place& place);
  a_type_argument* arguments(std::span<ast::TypeNode* const> types, const Place& place);
  // The classes the segments of a class type name (null for package names).
  std::vector<a_reference_type*> segmentTypes(const ast::ClassType& type, const Place& place);
  // The type parameters declared for a declaration of the sources (null for none).
  a_type_parameter* declaredParameters(const a_declaration* owner) const;
  // Whether a declaration around scope declares a type parameter of that
  // name: only then may a simple name written there denote a type variable.
  bool typeParameterAround(std::u16string_view name, const a_scope* scope) const;
  a_type_parameter* parameterOf(const TypeVariable* variable) const;
  a_reference_type* objectClass();

  ModelBuilder& _builder;
  BindingResults& _results;
  // The lookups of the current fillNew call.
  TypeResolver* _resolver = nullptr;
  TypeSystem* _types = nullptr;
  a_reference_type* _object = nullptr;
  // The type parameter lists declared, by owner (those with at least one),
  // and every name they declare with a bit for each length of them.
  std::unordered_map<const a_declaration*, Declared> _declared;
  std::unordered_set<std::u16string_view> _parameterNames;
  std::uint64_t _parameterNameLengths = 0;
  // Those that fillOutsideBodies left (indexes in the binding results).
  std::vector<std::size_t> _laterTypes;
  std::vector<std::size_t> _laterMethods;
  std::vector<std::size_t> _laterPending;
  std::size_t _typesDone = 0;
  std::size_t _methodsDone = 0;
  std::size_t _pendingDone = 0;
};

}  // namespace frontend
