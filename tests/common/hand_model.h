// Test helper: builds small program models by hand, for walkers tested
// before (or without) the front end's statement and expression binding.
//
// Records live in a frontend::Arena owned by the HandModel and are linked as
// the front end links them: a source unit's scope lists its top-level types,
// whose scope is their package's scope (the unnamed package has a nameless
// a_package); a type's member scope is a child of its unit's scope or of its
// enclosing type's member scope; a method's parameter scope is a child of its
// class's member scope; block scopes descend from there. Statements and
// expressions are made with a kind and filled in by the test, with chain()
// for their next links.
#pragma once

#include <initializer_list>
#include <map>
#include <string>
#include <string_view>

#include "frontend/base/arena.h"
#include "frontend/model/model.h"
#include "frontend/model/model_builder.h"

namespace hand_model {

class HandModel {
 public:
  HandModel() { _root = scope(sk_root, nullptr, nullptr); }
  HandModel(const HandModel&) = delete;
  HandModel& operator=(const HandModel&) = delete;

  frontend::Arena& arena() { return _arena; }

  // ---- names and scopes ----

  // Gives d the ASCII name text ("" leaves it without a name).
  void setName(a_declaration* d, std::string_view text) {
    if (text.empty()) {
      d->name = nullptr;
      d->name_length = 0;
      return;
    }
    auto* units = _arena.makeArray<char16_t>(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) units[i] = static_cast<char16_t>(text[i]);
    d->name = units;
    d->name_length = static_cast<unsigned int>(text.size());
  }

  // A new scope of kind owned by owner, appended to parent's children.
  a_scope* scope(a_scope_kind kind, a_declaration* owner, a_scope* parent) {
    auto* s = _arena.make<a_scope>();
    s->kind = kind;
    s->declaration = owner;
    s->parent = parent;
    if (parent != nullptr) {
      (parent->last_child == nullptr ? parent->first_child : parent->last_child->next_sibling) = s;
      parent->last_child = s;
    }
    return s;
  }

  // Appends d to the declarations of s and makes s its scope.
  static void declare(a_scope* s, a_declaration* d) {
    d->scope = s;
    d->next = nullptr;
    (s->last_declaration == nullptr ? s->declarations : s->last_declaration->next) = d;
    s->last_declaration = d;
  }

  // A block scope below parent (a method's parameter scope or another block).
  a_scope* blockScope(a_scope* parent) { return scope(sk_block, nullptr, parent); }

  // ---- packages and units ----

  // The package of a dotted name, made once with its package scope; "" is
  // the unnamed package.
  a_package* package(const std::string& dottedName) {
    auto found = _packages.find(dottedName);
    if (found != _packages.end()) return found->second;
    auto* p = _arena.make<a_package>();
    p->kind = dk_package;
    setName(p, dottedName);
    p->package_scope = scope(sk_package, p, _root);
    _packages.emplace(dottedName, p);
    return p;
  }

  // A Java source unit of package packageName ("" for the unnamed package).
  a_compilation_unit* sourceUnit(const char* fileName, const std::string& packageName) {
    return unit(cuk_java_source, fileName, packageName);
  }
  // A class-file unit; fileName is the class file's path, like java/util/List.class.
  a_compilation_unit* classFileUnit(const char* fileName, const std::string& packageName) {
    return unit(cuk_class_file, fileName, packageName);
  }

  // ---- types ----

  // A top-level class or interface of unit u.
  a_reference_type* topType(a_compilation_unit* u, std::string_view name, a_declaration_kind kind = dk_class,
                            a_modifier_set modifiers = MOD_PUBLIC) {
    a_reference_type* t = referenceType(u, name, kind, modifiers, u->scope);
    declare(u->scope, t);  // listed by the unit ...
    t->scope = u->package->package->package_scope;  // ... declared in the package
    t->is_top_level = true;
    return t;
  }

  // A member type of outer.
  a_reference_type* memberType(a_reference_type* outer, std::string_view name, a_declaration_kind kind = dk_class,
                               a_modifier_set modifiers = MOD_PUBLIC) {
    a_reference_type* t = referenceType(outer->compilation_unit, name, kind, modifiers, outer->members);
    declare(outer->members, t);
    return t;
  }

  // A local class ("" for an anonymous one) declared in a block scope.
  a_reference_type* localType(a_compilation_unit* u, a_scope* block, std::string_view name) {
    a_reference_type* t = referenceType(u, name, dk_class, 0, block);
    declare(block, t);
    t->is_local = !name.empty();
    t->is_anonymous = name.empty();
    return t;
  }

  // ---- type references ----

  // The one a_type of a primitive, void, null or error kind.
  a_type* basicType(a_type_kind kind) {
    a_type*& t = _basic[kind];
    if (t == nullptr) {
      t = _arena.make<a_type>();
      t->kind = kind;
    }
    return t;
  }
  a_type_reference* ref(a_type* type) {
    auto* r = _arena.make<a_type_reference>();
    r->type = type;
    return r;
  }
  a_type_reference* ref(a_type_kind kind) { return ref(basicType(kind)); }
  a_type_reference* ref(a_reference_type* declaration) { return ref(declaration->type); }
  // An array type reference as written: element[], with its element's reference.
  a_type_reference* arrayOf(a_type_reference* element) {
    auto* array = _arena.make<a_reference_type>();
    array->kind = dk_array;  // the front end's array types have no name
    array->modifiers = MOD_PUBLIC | MOD_FINAL;
    array->element_type = element->type;
    array->type = _arena.make<a_type>();
    array->type->kind = tk_array;
    array->type->declaration = array;
    a_type_reference* r = ref(array->type);
    r->element = element;
    return r;
  }

  // ---- members ----

  a_method* method(a_reference_type* owner, std::string_view name, a_type_reference* result,
                   a_modifier_set modifiers = MOD_PUBLIC) {
    auto* m = _arena.make<a_method>();
    m->kind = dk_method;
    setName(m, name);
    m->modifiers = modifiers;
    m->result_type = result;
    declare(owner->members, m);
    m->parameters = scope(sk_method, m, owner->members);
    return m;
  }
  // A constructor, carrying the class name; implicit when the front end
  // declared it without source text.
  a_method* constructor(a_reference_type* owner, bool implicit = false) {
    std::string name;
    for (unsigned int i = 0; i < owner->name_length; ++i) name += static_cast<char>(owner->name[i]);
    a_method* m = method(owner, name, nullptr, owner->modifiers & MOD_PUBLIC);
    m->is_constructor = true;
    m->is_implicit = implicit;
    return m;
  }
  a_variable* parameter(a_method* m, std::string_view name, a_type_reference* type) {
    a_variable* v = variable(name, type);
    v->is_parameter = true;
    declare(m->parameters, v);
    return v;
  }
  a_variable* field(a_reference_type* owner, std::string_view name, a_type_reference* type,
                    a_variable_initializer* initializer = nullptr) {
    a_variable* v = variable(name, type);
    v->is_field = true;
    v->initializer = initializer;
    declare(owner->members, v);
    return v;
  }
  // A local variable declared in scope s (a block or a method's parameter scope).
  a_variable* local(a_scope* s, std::string_view name, a_type_reference* type,
                    a_variable_initializer* initializer = nullptr) {
    a_variable* v = variable(name, type);
    v->initializer = initializer;
    declare(s, v);
    return v;
  }
  // A variable declared nowhere (a catch parameter, or a variable of another class).
  a_variable* variable(std::string_view name, a_type_reference* type) {
    auto* v = _arena.make<a_variable>();
    v->kind = dk_variable;
    setName(v, name);
    v->type = type;
    return v;
  }
  an_initialization_block* initializationBlock(a_reference_type* owner, a_statement* body) {
    auto* b = _arena.make<an_initialization_block>();
    b->kind = dk_initialization_block;
    b->body = body;
    declare(owner->members, b);
    return b;
  }
  a_label* label(std::string_view name) {
    auto* l = _arena.make<a_label>();
    l->kind = dk_label;
    setName(l, name);
    return l;
  }

  // ---- statements, expressions, initializers ----

  a_statement* stmt(a_statement_kind kind) {
    auto* s = _arena.make<a_statement>();
    s->kind = kind;
    return s;
  }
  a_statement* block(std::initializer_list<a_statement*> statements) {
    a_statement* b = stmt(stmk_block);
    b->statements = chain(statements);
    return b;
  }
  a_statement* exprStmt(an_expr* e) {
    a_statement* s = stmt(stmk_expression);
    s->expr = e;
    return s;
  }
  // A declaration statement of the variables first to last (chained by local()).
  a_statement* declaration(a_variable* first, a_variable* last) {
    a_statement* s = stmt(stmk_declaration);
    s->first_variable = first;
    s->last_variable = last;
    return s;
  }

  an_expr* expr(an_expr_kind kind) {
    auto* e = _arena.make<an_expr>();
    e->kind = kind;
    return e;
  }
  // The extension record of e (lambda, switch, pattern, ... fields), made on first use.
  an_expr_extension& extension(an_expr* e) { return frontend::extensionIn(_arena, e); }
  an_expr* use(a_variable* v) {
    an_expr* e = expr(ek_variable);
    e->variable = v;
    e->type = v->type == nullptr ? nullptr : v->type->type;
    return e;
  }
  an_expr* intConstant(int value) {
    auto* c = _arena.make<a_constant>();
    c->kind = ck_integer;
    c->integer_value = value;
    an_expr* e = expr(ek_constant);
    e->constant = c;
    e->type = basicType(tk_int);
    return e;
  }
  an_expr* call(a_declaration* method, an_expr* object, std::initializer_list<an_expr*> arguments) {
    an_expr* e = expr(ek_call);
    e->method = method;
    e->object = object;
    e->arguments = chain(arguments);
    return e;
  }
  an_expr* operation(an_operator_kind op, std::initializer_list<an_expr*> operands) {
    an_expr* e = expr(ek_operation);
    e->operator_kind = op;
    e->operands = chain(operands);
    return e;
  }

  a_variable_initializer* init(an_expr* e) {
    auto* i = _arena.make<a_variable_initializer>();
    i->expr = e;
    return i;
  }
  a_variable_initializer* arrayInit(std::initializer_list<a_variable_initializer*> elements) {
    auto* i = _arena.make<a_variable_initializer>();
    i->is_array = true;
    i->elements = chain(elements);
    return i;
  }

  // Links the records through next, in order; returns the first (null for none).
  template <class T>
  static T* chain(std::initializer_list<T*> records) {
    T* first = nullptr;
    T* last = nullptr;
    for (T* r : records) {
      (last == nullptr ? first : last->next) = r;
      last = r;
    }
    if (last != nullptr) last->next = nullptr;
    return first;
  }

 private:
  a_compilation_unit* unit(a_compilation_unit_kind kind, const char* fileName, const std::string& packageName) {
    auto* u = _arena.make<a_compilation_unit>();
    u->kind = kind;
    u->file_name = fileName;
    u->scope = scope(sk_compilation_unit, nullptr, _root);
    u->package = _arena.make<a_package_reference>();
    u->package->package = package(packageName);
    return u;
  }

  a_reference_type* referenceType(a_compilation_unit* u, std::string_view name, a_declaration_kind kind,
                                  a_modifier_set modifiers, a_scope* memberParent) {
    auto* t = _arena.make<a_reference_type>();
    t->kind = kind;
    setName(t, name);
    t->modifiers = modifiers;
    t->compilation_unit = u;
    t->form = kind == dk_interface ? tf_interface : tf_class;
    t->type = _arena.make<a_type>();
    t->type->kind = kind == dk_interface ? tk_interface : tk_class;
    t->type->declaration = t;
    t->members = scope(sk_reference_type, t, memberParent);
    return t;
  }

  frontend::Arena _arena;
  a_scope* _root = nullptr;
  std::map<std::string, a_package*> _packages;
  a_type* _basic[tk_null + 1] = {};
};

}  // namespace hand_model
