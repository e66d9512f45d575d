// The dependency walk. Every candidate class goes through the package filter
// of passesPackageFilter before it is recorded; records are appended in walk
// order, and computeDependancy keeps the root classes among them at the end.
#include "stubgen/dependancy.h"

#include <unordered_set>

#include "walk/rendering.h"

namespace {

// The declaration that owns the scope a declaration is declared in, or null
// (no scope, or a block scope).
a_declaration* owningDeclaration(const a_declaration& declaration) {
  return declaration.scope == nullptr ? nullptr : declaration.scope->declaration;
}

// GetExtraScopeName's slot is typed a_reference_type*, but its recursion
// hands it whatever encloses a declaration (package, type or method); the
// slot reads only the common a_declaration part.
a_reference_type* asScopeNameArgument(a_declaration* declaration) {
  return static_cast<a_reference_type*>(declaration);
}

bool hasModifier(const a_reference_type& type, a_modifier_set modifier) { return (type.modifiers & modifier) != 0; }

}  // namespace

dependancy::dependancy() = default;

dependancy::~dependancy() = default;

// ---- entry and results ------------------------------------------------------

RList<classDep> dependancy::computeDependancy(a_reference_type* type) {
  _classDeps.clear();  // the previous caller keeps its records
  reference_type_parse(type, nullptr);
  ResetDependancytoRootClass();
  return _classDeps;
}

int dependancy::IsRootClasse(a_reference_type* type) {
  if (type == nullptr) return 0;
  a_declaration* owner = owningDeclaration(*type);
  if (owner == nullptr) return 1;  // no owner: declared in a block
  return !GetExtraScopeName(asScopeNameArgument(owner)) ? 1 : 0;
}

void dependancy::ResetDependancytoRootClass() {
  RList<classDep> roots;
  for (int i = 0; i < _classDeps._count; ++i) {
    const classDep& record = _classDeps[i];
    if (IsRootClasse(record._jil) != 0) roots.add(record);
  }
  _classDeps = roots;
}

a_reference_type* dependancy::GetRootClassOrInterface(a_reference_type* type) {
  // Climbs one enclosing declaration at a time; a method on the way leads on
  // to its type.
  a_declaration* declaration = type;
  while (declaration != nullptr && declaration->kind != dk_package) {
    a_declaration* owner = owningDeclaration(*declaration);
    if (owner == nullptr) return nullptr;
    if (owner->kind == dk_package) {
      return declaration->kind == dk_method ? nullptr : static_cast<a_reference_type*>(declaration);
    }
    declaration = owner;
  }
  return nullptr;
}

void dependancy::flushResults() {}

// ---- the filter and the records ---------------------------------------------

bool dependancy::passesPackageFilter(a_reference_type* type) {
  const RString package = getPackageName(type);
  return !package.contains(RString("java.")) && !package.contains(RString("javax."));
}

void dependancy::addDependancy(const RString& name, a_reference_type* type) {
  _classDeps.add(classDep{name, type});
}

void dependancy::addPublicClassOf(a_type* type) {
  if (type == nullptr || type->declaration == nullptr) return;
  a_reference_type* declaration = type->declaration;
  if (!hasModifier(*declaration, MOD_PUBLIC) || declaration->kind != dk_class) return;
  const RString name = walk::declarationName(declaration);
  if (!!name && passesPackageFilter(declaration)) addDependancy(name, declaration);
}

// ---- types and members ------------------------------------------------------

void dependancy::reference_type_parse(a_reference_type* type, void* context) {
  if (type == nullptr) return;
  if (type->kind == dk_class && !type->is_error) {
    const a_class_reference* link = type->superclass;
    const a_reference_type* direct = link == nullptr ? nullptr : link->reference_type;
    if (direct != nullptr && direct->kind == dk_class && !direct->is_error) addSuperclassChain(type);
    _currentClass = type;
  }
  if (type->members == nullptr) return;  // a class-file type never needed in full
  for (a_declaration* member = type->members->declarations; member != nullptr; member = member->next) {
    declaration_parse(member, context);
  }
}

void dependancy::addSuperclassChain(a_reference_type* type) {
  // A filtered ancestor is left out, its ancestors are not. The visited set
  // guards against a cyclic model.
  std::unordered_set<const a_reference_type*> visited;
  for (const a_class_reference* link = type->superclass; link != nullptr && link->reference_type != nullptr;
       link = link->reference_type->superclass) {
    a_reference_type* super = link->reference_type;
    if (!visited.insert(super).second) break;
    if (passesPackageFilter(super)) addDependancy(walk::declarationName(super), super);
    if (_chainsListed.contains(super)) break;
  }
  // Every class met has had the rest of its chain listed, now or before.
  _chainsListed.insert(type);
  _chainsListed.insert(visited.begin(), visited.end());
}

void dependancy::declaration_parse(a_declaration* declaration, void* context) {
  if (declaration == nullptr || declaration->is_error || declaration->name == nullptr) return;
  switch (declaration->kind) {
    case dk_method:
      method_parse(static_cast<a_method*>(declaration), context);
      break;
    case dk_variable:
      variable_parse(static_cast<a_variable*>(declaration));
      break;
    default:  // member types and initialization blocks are not walked
      break;
  }
}

void dependancy::method_parse(a_method* method, void* context) {
  if (method == nullptr) return;
  a_type_reference* result = method->result_type;
  if (result != nullptr && result->type != nullptr && result->type->kind != tk_void) addPublicClassOf(result->type);

  if (method->parameters != nullptr) {
    for (a_declaration* declaration = method->parameters->declarations; declaration != nullptr;
         declaration = declaration->next) {
      if (declaration->kind != dk_variable || declaration->is_error) continue;
      auto* parameter = static_cast<a_variable*>(declaration);
      if (parameter->type == nullptr || parameter->type->type == nullptr) continue;
      get_type_Name(parameter->type);
      addPublicClassOf(parameter->type->type);  // an array type is no class: nothing
    }
  }

  const a_scope* scope = method->scope;
  if (method->is_constructor && scope != nullptr && scope->kind == sk_reference_type && scope->declaration != nullptr &&
      scope->declaration->kind == dk_class) {
    auto* owner = static_cast<a_reference_type*>(scope->declaration);
    const RString name = walk::declarationName(owner);
    if (!!name && passesPackageFilter(owner)) addDependancy(name, owner);
  }

  statement_parse(method->body, context);
}

// ---- variables, calls, expressions --------------------------------------------

RString dependancy::variable_parse(a_variable* variable) {
  if (variable == nullptr || variable->type == nullptr || variable->type->type == nullptr) return "";
  a_reference_type* declaration = variable->type->type->declaration;
  if (declaration == nullptr || !declaration->is_top_level || declaration->is_error || declaration->kind != dk_class) {
    return "";
  }
  const RString name = walk::declarationName(declaration);
  if (!!name && passesPackageFilter(declaration)) addDependancy(name, declaration);
  return "";
}

void dependancy::local_variable_parse(a_variable* variable, void* /*context*/) { variable_parse(variable); }

RString dependancy::called_method_parse(a_declaration* method) {
  if (method == nullptr || method->is_error) return "";
  a_declaration* outermost = nullptr;
  for (const a_scope* scope = method->scope; scope != nullptr; scope = scope->parent) {
    a_declaration* owner = scope->declaration;
    if (owner == nullptr) continue;  // a block, unit or root scope
    if (owner == _currentClass) return "";  // the class's own methods and those of its nested types
    if (owner->kind == dk_class) outermost = owner;
  }
  if (outermost == nullptr) return "";
  auto* owner = static_cast<a_reference_type*>(outermost);
  const RString name = walk::declarationName(owner);
  if (!!name && passesPackageFilter(owner)) addDependancy(name, owner);
  return "";
}

void dependancy::expression_parse(an_expr* expression, void* context) {
  if (expression == nullptr) return;
  a_type_reference* created = nullptr;
  if (expression->kind == ek_new) created = expression->class_type;
  if (expression->kind == ek_new_array) created = expression->element_type;
  if (created != nullptr) {
    const RString name = get_type_Name(created);
    a_reference_type* declaration = created->type == nullptr ? nullptr : created->type->declaration;
    if (declaration != nullptr && passesPackageFilter(declaration)) addDependancy(name, declaration);
  }
  ClassParse::expression_parse(expression, context);
}

// ---- names --------------------------------------------------------------------

RString dependancy::GetExtraScopeName(a_reference_type* type) {
  const a_declaration* declaration = type;
  if (declaration == nullptr) return "";
  a_declaration* owner = owningDeclaration(*declaration);
  if (owner == nullptr) return "";
  RString outer = GetExtraScopeName(asScopeNameArgument(owner));
  return !outer ? walk::declarationName(declaration) : outer;
}

RString dependancy::getPackageName(a_reference_type* type) {
  if (type == nullptr) return "";
  RString package = "";
  RString extra = "";
  if (type->compilation_unit != nullptr) {
    if (a_declaration* owner = owningDeclaration(*type)) extra = GetExtraScopeName(asScopeNameArgument(owner));
    package = walk::unitPackageName(*type->compilation_unit);
  }
  RString qualifier = walk::joinDotted(package, extra);
  qualifier.changeRString(".class", "");  // a class file's path: nothing is appended
  return qualifier;
}
