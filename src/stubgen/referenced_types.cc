// ReferencedTypes: the walk over a class's source that collects every type
// it refers to.
#include "stubgen/referenced_types.h"

namespace {

// Collects the types a class's source refers to by running the ClassParse walk with overrides that
// record types and return empty text. The method of() resets the state, adds the supertypes and
// imports, then starts the walk, whose overrides hand what they meet to add, directly or through
// addType and addOwner. Types are kept in _found in the order met, while _seen lets each in once.
// Those whose own bodies are walked go into _walked, and of() leaves them out at the end.
bool isClassOrInterface(const a_declaration* declaration) {
  return declaration != nullptr && (declaration->kind == dk_class || declaration->kind == dk_interface);
}

}  // namespace

std::vector<a_reference_type*> ReferencedTypes::of(a_reference_type* type) {
  _found.clear();
  _seen.clear();
  _walked.clear();
  if (type == nullptr) return {};
  // The class is marked and its supertypes are added by hand, because the walk below starts at
  // reference_type_parse and not at unit_type_parse, which does this for other walked types.
  _walked.insert(type);
  _seen.insert(type);
  addSupertypes(type);
  // Every import must resolve where the class is compiled, also one of a
  // type used only in annotations, which the model does not hold.
  const a_compilation_unit* unit = type->compilation_unit;
  if (unit != nullptr && unit->kind == cuk_java_source) {
    for (const an_import_declaration* i = unit->imports; i != nullptr; i = i->next) {
      // An unresolved import has no declaration to record. A static import counts for the class
      // that declares the member; an import of a whole package matches neither branch.
      if (i->is_module || i->imported == nullptr) continue;
      if (isClassOrInterface(i->imported)) {
        add(static_cast<a_reference_type*>(i->imported));
      } else if (i->imported->kind == dk_method || i->imported->kind == dk_variable) {
        addOwner(i->imported);
      }
    }
  }
  reference_type_parse(type, nullptr);
  std::vector<a_reference_type*> found;
  // The filter waits until the walk is over, because a member type can be met before its
  // declaration: a field of type Node puts Node in _found before the walk enters Node and marks
  // it.
  for (a_reference_type* t : _found) {
    if (_walked.count(t) == 0) found.push_back(t);
  }
  return found;
}

void ReferencedTypes::add(a_reference_type* type) {
  if (type == nullptr || type->is_error) return;
  if (type->kind == dk_array) {
    addType(type->element_type);
    return;
  }
  // The insertion into _seen is tested last, so a type refused for another reason is not marked as
  // seen.
  if (!isClassOrInterface(type) || type->name == nullptr || !_seen.insert(type).second) return;
  _found.push_back(type);
}

void ReferencedTypes::addType(const a_type* type) {
  if (type != nullptr) add(type->declaration);
}

void ReferencedTypes::addOwner(const a_declaration* member) {
  if (member == nullptr || member->scope == nullptr) return;
  // The owner is the class that declares the member, which may be a supertype of the one it is
  // used through. An owner that is not a class or interface records nothing.
  a_declaration* owner = member->scope->declaration;
  if (isClassOrInterface(owner)) add(static_cast<a_reference_type*>(owner));
}

void ReferencedTypes::addSupertypes(const a_reference_type* type) {
  if (type->superclass != nullptr) add(type->superclass->reference_type);
  for (const a_class_reference* i = type->interfaces; i != nullptr; i = i->next) add(i->reference_type);
}

void ReferencedTypes::unit_type_parse(a_reference_type* type, void* context) {
  if (type == nullptr) return;
  _walked.insert(type);
  addSupertypes(type);
  ClassParse::unit_type_parse(type, context);
}

void ReferencedTypes::declaration_parse(a_declaration* declaration, void* context) {
  ClassParse::declaration_parse(declaration, context);
  if (declaration == nullptr) return;
  if (declaration->kind == dk_variable) {
    variable_initializer_parse(static_cast<a_variable*>(declaration)->initializer, context);
  } else if (declaration->kind == dk_initialization_block) {
    statement_parse(static_cast<an_initialization_block*>(declaration)->body, context);
  }
}

void ReferencedTypes::method_parse(a_method* method, void* context) {
  if (method == nullptr) return;
  for (const a_class_reference* t = method->throws; t != nullptr; t = t->next) add(t->reference_type);
  ClassParse::method_parse(method, context);
}

RString ReferencedTypes::variable_parse(a_variable* variable) {
  if (variable == nullptr) return "";
  if (variable->type != nullptr) addType(variable->type->type);
  if (variable->is_field) addOwner(variable);
  return "";
}

void ReferencedTypes::local_variable_parse(a_variable* variable, void* context) {
  variable_parse(variable);
  ClassParse::local_variable_parse(variable, context);
}

RString ReferencedTypes::called_method_parse(a_declaration* declaration) {
  if (declaration != nullptr && declaration->kind == dk_method) addOwner(declaration);
  return "";
}

RString ReferencedTypes::get_type_Name(a_type_reference* reference) {
  // The reference of an array leads to its element's reference, so each level is recorded; a level
  // without a type is skipped but does not end the loop.
  for (a_type_reference* r = reference; r != nullptr; r = r->element) {
    if (r->type != nullptr) addType(r->type);
  }
  return "";
}

void ReferencedTypes::expression_parse(an_expr* expression, void* context) {
  if (expression == nullptr) return;
  // The type of a value counts even where the source does not write it: a.b().c() needs the class
  // that b() returns.
  addType(expression->type);
  switch (expression->kind) {
    case ek_variable:
      expression_parse(expression->object, context);  // the qualifier, which the base leaves
      break;
    case ek_new:
      if (expression->constructor != nullptr) addOwner(expression->constructor);
      // An anonymous class is walked like a declared one, so its supertypes and body are recorded
      // and the class itself stays out of the result.
      if (a_reference_type* anonymous = anonymous_class_of(expression)) unit_type_parse(anonymous, context);
      break;
    case ek_method_reference:
      expression_parse(expression->object, context);
      get_type_Name(expression->target_type);
      if (a_declaration* referenced = referenced_of(expression)) addOwner(referenced);
      break;
    case ek_pattern:
      variable_parse(pattern_variable_of(expression));
      get_type_Name(expression->target_type);
      for (an_expr* e = subpatterns_of(expression); e != nullptr; e = e->next) expression_parse(e, context);
      break;
    default:
      break;
  }
  ClassParse::expression_parse(expression, context);
}
