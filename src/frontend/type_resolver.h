// Resolution of the class types written in declarations: superclasses,
// interfaces, throws lists, field, parameter and result types. A name is
// looked up among the member types of the enclosing classes, the types of
// the same unit, the single-type imports, the types of the same package,
// the on-demand imports and java.lang, then as a qualified name. Types not
// declared in the analysed sources stay placeholders (is_error) until the
// class path provides them.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "frontend/declaration_binder.h"
#include "frontend/model_builder.h"

namespace frontend {

class TypeResolver {
 public:
  // loader, when given, provides the types that the sources do not declare.
  TypeResolver(ModelBuilder& builder, BindingResults& results, class ClassLoader* loader);

  // Resolves every pending reference, in the order they were bound.
  void resolveAll();

  // The type of that binary name ("java/util/Map$Entry"): declared in the
  // sources, else from the class path; null when there is none.
  a_reference_type* findBinary(std::string_view binaryName);
  // The type a dotted name written in the sources names ("java.util.Map.Entry"):
  // a package prefix, a top-level type, then member types.
  a_reference_type* findQualified(const std::vector<std::u16string_view>& parts);

 private:
  a_type* resolve(const PendingTypeReference& pending);
  a_reference_type* resolveClassType(const ast::ClassType& type, a_scope* context, const SourceFile& file);
  a_reference_type* findSimple(std::u16string_view name, a_scope* context);
  a_reference_type* findInUnit(std::u16string_view name, const a_compilation_unit* unit);
  a_reference_type* memberType(const a_reference_type* owner, std::u16string_view name);
  void indexNewTypes();
  a_type* wrapArrays(a_type* type, std::uint32_t dimensions, a_type_reference* ref);

  ModelBuilder& _builder;
  BindingResults& _results;
  class ClassLoader* _loader;
  std::size_t _indexed = 0;
  std::unordered_map<std::string, a_reference_type*> _byBinaryName;
};

}  // namespace frontend
