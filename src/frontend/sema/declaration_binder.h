// The declaration binder: turns the syntax tree of one source file into the
// model's declaration records — the unit with its package and imports, its
// types (top-level and member), their fields, methods, constructors,
// parameters and initialization blocks, with written and implicit modifiers,
// positions and the implicit members (default constructors, enum and record
// members). Names are not resolved here: type references to classes keep
// what was written and are listed for the resolution pass.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "frontend/base/stable_vector.h"
#include "frontend/model/model.h"
#include "frontend/model/model_builder.h"
#include "frontend/syntax/ast.h"
#include "frontend/syntax/local_type_finder.h"
#include "frontend/syntax/source.h"

namespace frontend {

// A class type written in a declaration, to be resolved later: either a
// syntax type (with the scope it was written in) or a fixed binary name.
struct PendingTypeReference {
  a_type_reference* reference = nullptr;       // a declared type to fill in, or
  a_class_reference* classReference = nullptr;  // a superclass, interface or throws entry
  const ast::TypeNode* syntax = nullptr;
  std::uint32_t extraDimensions = 0;  // reference is an array of this many dimensions over syntax
  std::string_view binaryName;  // used when syntax is null, e.g. "java/lang/String"
  a_scope* context = nullptr;
  const SourceFile* file = nullptr;
  // The anonymous class whose base this is: an interface base becomes its
  // interface, with java.lang.Object as superclass.
  a_reference_type* anonymousClass = nullptr;
};

// A type declared in source, with its syntax, for the later passes.
struct BoundType {
  a_reference_type* type = nullptr;
  const ast::TypeDecl* syntax = nullptr;  // a compact file's implicit class has one too (isImplicit)
  const SourceFile* file = nullptr;
};

// A method or constructor declared in source, with its syntax.
struct BoundMethod {
  a_method* method = nullptr;
  const ast::MethodDecl* syntax = nullptr;
  a_reference_type* owner = nullptr;
  const SourceFile* file = nullptr;
};

// A source unit with its syntax.
struct BoundUnit {
  a_compilation_unit* unit = nullptr;
  const ast::CompilationUnit* syntax = nullptr;
  const SourceFile* file = nullptr;
};

// What binding the files produced beyond the model records.
//
// A source found on the class path is bound when a type of it is first
// needed, which may be in the middle of resolving or attributing another
// declaration that holds references to entries of these lists. The lists
// therefore only grow at their end and never move an entry: a reference
// taken before a nested binding stays valid after it.
struct BindingResults {
  StableVector<PendingTypeReference> pendingTypes;
  StableVector<BoundType> types;
  StableVector<BoundMethod> methods;
  StableVector<BoundUnit> units;
  // The sequence number before the first line of each bound file.
  std::unordered_map<const SourceFile*, std::uint32_t> firstSequence;
  // The packages that a bound unit declares (JLS 7.4.3: such a package exists
  // whether or not the class path has it).
  std::unordered_set<const a_package*> declaredPackages;
};

class DeclarationBinder {
 public:
  // Binds into unit, whose lines start after firstSequence.
  // The local classes of its bodies come from localTypes when given.
  DeclarationBinder(ModelBuilder& builder, BindingResults& results, const SourceFile& file,
                    std::uint32_t firstSequence, a_compilation_unit* unit,
                    const LocalTypeIndex* localTypes = nullptr);

  // Binds the whole tree of the file.
  void bind(const ast::CompilationUnit& tree);

 private:
  struct TypeContext;

  a_reference_type* bindType(const ast::TypeDecl& decl, const TypeContext& context);
  void bindMembers(const ast::TypeDecl& decl, a_reference_type* type);
  void bindRecordComponents(const ast::TypeDecl& decl, a_reference_type* type);
  void bindEnumConstants(const ast::TypeDecl& decl, a_reference_type* type);
  void bindField(const ast::FieldDecl& field, a_reference_type* type);
  a_method* bindMethod(const ast::MethodDecl& method, a_reference_type* type);
  void bindInitializer(const ast::Initializer& init, a_reference_type* type);
  void bindLocalTypes(const ast::Node* body, a_reference_type* type, a_scope* parent, bool inStaticContext);
  a_variable* bindParameter(const ast::Parameter& parameter, a_scope* scope);
  void addComponentParameters(a_reference_type* record, a_method* constructor);
  void addImplicitMembers(const ast::TypeDecl* decl, a_reference_type* type);
  void addRecordMembers(const ast::TypeDecl& decl, a_reference_type* type);
  void addEnumMembers(a_reference_type* type);
  a_method* newImplicitMethod(a_reference_type* type, std::u16string_view name, a_modifier_set modifiers);
  void bindImports(const ast::CompilationUnit& tree);

  a_type_reference* typeReference(const ast::TypeNode* type, a_scope* context, std::uint32_t extraDimensions = 0);
  a_class_reference* classReferences(std::span<ast::TypeNode* const> types, a_scope* context);
  a_class_reference* namedClassReference(std::string_view binaryName);
  a_type_reference* arrayReference(a_type_reference* element, std::uint32_t dimensions);
  a_type_reference* namedReference(std::string_view binaryName, std::u16string_view written);

  std::u16string_view text(ast::Name name) const { return name.in(_file.text()); }
  // Declarations come in text order: the line of the last one is tried first.
  unsigned int sequenceOf(std::uint32_t offset) const {
    _lineHint = _file.lineOf(offset, _lineHint);
    return _firstSequence + _lineHint;
  }
  a_source_locator locatorOf(ast::Name name) const;
  void setName(a_declaration* d, ast::Name name);

  ModelBuilder& _builder;
  BindingResults& _results;
  const SourceFile& _file;
  std::uint32_t _firstSequence;
  a_compilation_unit* _unit;
  mutable std::uint32_t _lineHint = 1;
  const LocalTypeIndex* _localTypes;
  a_package* _package = nullptr;
  std::u16string _implicitClassName;
  std::unordered_set<std::string> _localNames;  // binary names given to local and anonymous classes
};

// Maps the modifier bits of the syntax tree to the model's modifier set.
a_modifier_set modelModifiers(const ast::Modifiers& modifiers);
// The model's type kind of a primitive type (or void) as written.
a_type_kind primitiveKind(ast::PrimitiveKind kind);

}  // namespace frontend
