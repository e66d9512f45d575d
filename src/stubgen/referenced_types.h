// ReferencedTypes: every class and interface that the source of a class
// refers to, anywhere: its imports, its supertypes, signatures and throws clauses, field
// initializers, initialization blocks, method bodies, the types of the
// values its expressions compute, the classes of the members it uses, and
// the same for its member and anonymous classes. A class compiled against
// stubs needs each of them, where typical mode's dependency list keeps only
// some.
#pragma once

#include <unordered_set>
#include <vector>

#include "frontend/model/model.h"
#include "walk/class_parse.h"

class ReferencedTypes : public ClassParse {
 public:
  // The types the class refers to, in the order first met, each once; the
  // class itself and its member types are not among them.
  std::vector<a_reference_type*> of(a_reference_type* type);

  void flushResults() override {}
  void unit_type_parse(a_reference_type* type, void* context) override;
  void declaration_parse(a_declaration* declaration, void* context) override;
  void method_parse(a_method* method, void* context) override;
  RString variable_parse(a_variable* variable) override;
  void local_variable_parse(a_variable* variable, void* context) override;
  RString called_method_parse(a_declaration* declaration) override;
  void expression_parse(an_expr* expression, void* context) override;
  RString get_type_Name(a_type_reference* reference) override;

 private:
  // Records a class or interface (an array's element type).
  void add(a_reference_type* type);
  void addType(const a_type* type);
  // Records the class or interface that declares a member.
  void addOwner(const a_declaration* member);
  void addSupertypes(const a_reference_type* type);

  std::vector<a_reference_type*> _found;
  std::unordered_set<const a_reference_type*> _seen;
  std::unordered_set<const a_reference_type*> _walked;  // the class and the types declared in it
};
