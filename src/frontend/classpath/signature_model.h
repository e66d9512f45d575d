// The generics of class-file declarations as model records: type
// parameters with their bounds, and type references with their type
// arguments, wildcards, array elements, type variables and enclosing
// parameterized types, made from parsed Signature attributes. The erased
// type of each new reference is its class, or for a type variable the
// erasure of the variable's first bound (Object without one).
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "frontend/classpath/descriptor.h"
#include "frontend/model/model_builder.h"

namespace frontend {

// The model's kind of a descriptor's base type.
a_type_kind baseTypeKind(BaseType base);

class SignatureModel {
 public:
  // classNamed gives the type of an internal name ("java/util/Map$Entry"),
  // a placeholder when there is none; it may load classes.
  using ClassNamed = std::function<a_reference_type*(std::u16string_view internalName)>;
  SignatureModel(ModelBuilder& builder, ClassNamed classNamed);

  // Where a type variable named in a signature is declared: the method's
  // own parameters, then those of the type and of the types around it.
  struct Variables {
    const a_type_parameter* method = nullptr;
    const a_declaration* type = nullptr;
  };

  // Makes the parameter list of owner (a method, class or interface), with
  // bounds, and gives it to owner; variables are those around it.
  a_type_parameter* parameters(const std::vector<TypeParameter>& parameters, a_declaration* owner,
                               Variables variables);
  // A new reference of a signature's type.
  a_type_reference* reference(const TypeSignature& type, const Variables& variables);
  // A list of new references.
  a_type_reference_list* references(const std::vector<TypeSignature>& types, const Variables& variables);
  // Gives an existing reference, whose erased type the descriptor set, the
  // signature's generic structure: the element references of an array and,
  // at the leaf, the type arguments or the type variable.
  void fill(a_type_reference* ref, const TypeSignature& type, const Variables& variables);
  // A list of references to erased classes.
  a_type_reference_list* erasedReferences(const std::vector<a_reference_type*>& types);

 private:
  void fillLeaf(a_type_reference* ref, const TypeSignature& type, const Variables& variables, bool newRef);
  a_type_reference* classReference(const std::vector<ClassTypeSegment>& classes, std::size_t count,
                                   const Variables& variables);
  a_type_argument* arguments(const std::vector<TypeArgument>& arguments, const Variables& variables);
  // Erases again the references to owner's type variables below ref.
  void settle(a_type_reference* ref, const a_declaration* owner, int depth);
  static const a_type_parameter* find(std::u16string_view name, const Variables& variables);
  a_type* erasure(const a_type_parameter* parameter, int depth);
  a_reference_type* object();

  ModelBuilder& _builder;
  ClassNamed _classNamed;
  a_reference_type* _object = nullptr;
};

}  // namespace frontend
