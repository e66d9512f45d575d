// Test helper: walks everything a source unit's model holds (its types with
// their member, local and anonymous classes, method and initializer bodies,
// field initializers, every statement and expression) and collects the
// places where a name was resolved, each rendered as the declaration it
// resolved to, with erased types:
//   methods    java.util.List.add(java.lang.Object), p.C.<init>(int)
//   variables  field p.C.count, local i, param s
//   unresolved ?overload:name, ?error:name
// The walk keeps its own stack and remembers what it visited, so neither deep
// nesting nor a malformed (shared or cyclic) model can overflow or hang it.
#pragma once

#include <string>
#include <unordered_set>
#include <utility>
#include <variant>
#include <vector>

#include "frontend/front_end.h"
#include "frontend/model_fixture.h"

namespace testing_model {

// ---- renderings ------------------------------------------------------------

// The declarations of a scope, in order; a cyclic list ends where it repeats.
inline std::vector<const a_declaration*> membersOf(const a_scope* scope) {
  std::vector<const a_declaration*> out;
  std::unordered_set<const a_declaration*> seen;
  for (const a_declaration* d = scope == nullptr ? nullptr : scope->declarations; d != nullptr && seen.insert(d).second;
       d = d->next) {
    out.push_back(d);
  }
  return out;
}

inline bool isClassOrInterface(const a_declaration* d) {
  return d != nullptr && (d->kind == dk_class || d->kind == dk_interface);
}

inline std::string dottedBinaryName(const a_reference_type* t, bool keepDollars) {
  std::string name = t->binary_name == nullptr ? nameOf(t) : std::string(t->binary_name);
  for (char& c : name) {
    if (c == '/' || (c == '$' && !keepDollars)) c = '.';
  }
  return name;
}

// The dotted qualified name of a class or interface: its package and its
// enclosing types, p.Outer.Inner. A local or anonymous class has no such
// name; it is shown by its binary name (p.Outer$1Local, p.Outer$1).
inline std::string qualifiedName(const a_reference_type* t) {
  if (t == nullptr) return "?";
  std::vector<std::string> parts;
  for (const a_reference_type* at = t; at != nullptr;) {
    if (at->is_local || at->is_anonymous) {
      parts.push_back(dottedBinaryName(at, true));
      break;
    }
    parts.push_back(nameOf(at));
    const a_scope* scope = at->scope;
    if (scope != nullptr && scope->kind == sk_reference_type && isClassOrInterface(scope->declaration)) {
      at = static_cast<const a_reference_type*>(scope->declaration);
      if (parts.size() > 64) return dottedBinaryName(t, false);  // a cycle of enclosing types
      continue;
    }
    if (scope != nullptr && scope->kind == sk_package) {
      const std::string package = nameOf(scope->declaration);
      if (!package.empty()) parts.push_back(package);
    } else if (scope == nullptr || scope->kind != sk_compilation_unit) {
      return dottedBinaryName(t, false);  // not placed in a package: the binary name tells most
    }
    break;
  }
  std::string out;
  for (auto it = parts.rbegin(); it != parts.rend(); ++it) out += (out.empty() ? "" : ".") + *it;
  return out;
}

inline const char* primitiveKeyword(a_type_kind kind) {
  switch (kind) {
    case tk_boolean: return "boolean";
    case tk_byte: return "byte";
    case tk_short: return "short";
    case tk_int: return "int";
    case tk_long: return "long";
    case tk_char: return "char";
    case tk_float: return "float";
    case tk_double: return "double";
    default: return nullptr;
  }
}

// The erased rendering of a type: a primitive's keyword, a class's qualified
// name, element type + "[]", void, null, "?" for the error type.
inline std::string renderType(const a_type* type) {
  std::string brackets;
  for (int depth = 0; type != nullptr && type->kind == tk_array; ++depth) {
    if (depth > 255 || type->declaration == nullptr) return "?[]" + brackets;
    brackets += "[]";
    type = type->declaration->element_type;
  }
  if (type == nullptr) return "<untyped>" + brackets;
  if (const char* keyword = primitiveKeyword(type->kind)) return keyword + brackets;
  switch (type->kind) {
    case tk_class:
    case tk_interface: return qualifiedName(type->declaration) + brackets;
    case tk_void: return "void" + brackets;
    case tk_null: return "null" + brackets;
    case tk_error: return "?" + brackets;
    case tk_none: return "<none>" + brackets;
    default: return "<kind " + std::to_string(type->kind) + ">" + brackets;
  }
}

inline std::string renderType(const a_type_reference* ref) {
  return ref == nullptr ? std::string("<untyped>") : renderType(ref->type);
}

// The class, interface or array type that declares a member.
inline std::string ownerOf(const a_declaration* member) {
  const a_declaration* owner = member->scope == nullptr ? nullptr : member->scope->declaration;
  if (isClassOrInterface(owner)) return qualifiedName(static_cast<const a_reference_type*>(owner));
  if (owner != nullptr && owner->kind == dk_array) return renderType(static_cast<const a_reference_type*>(owner)->type);
  return "?";
}

// A method as declared: <declaring class>.<name>(<erased parameter types>),
// a constructor as <declaring class>.<init>(...); an unresolved call target
// as ?overload:<name> or ?error:<name>.
inline std::string renderMethod(const a_declaration* d) {
  if (d == nullptr) return "?null";
  if (d->is_error) return "?error:" + nameOf(d);
  if (d->kind == dk_overload_set) return "?overload:" + nameOf(d);
  if (d->kind != dk_method) return "?kind" + std::to_string(d->kind) + ":" + nameOf(d);
  const auto* m = static_cast<const a_method*>(d);
  std::string out = ownerOf(m) + "." + (m->is_constructor ? std::string("<init>") : nameOf(m)) + "(";
  bool first = true;
  for (const a_declaration* p : membersOf(m->parameters)) {
    if (p->kind != dk_variable) continue;
    out += (first ? "" : ",") + renderType(static_cast<const a_variable*>(p)->type);
    first = false;
  }
  return out + ")";
}

// A variable: field <declaring type>.<name>, param <name>, local <name>, or
// ?error:<name> when unresolved.
inline std::string renderVariable(const a_variable* v) {
  if (v == nullptr) return "?null";
  if (v->is_error) return "?error:" + nameOf(v);
  if (v->is_field) return "field " + ownerOf(v) + "." + nameOf(v);
  return (v->is_parameter ? "param " : "local ") + nameOf(v);
}

inline const char* exprKindName(an_expr_kind kind) {
  switch (kind) {
    case ek_call: return "call";
    case ek_new: return "new";
    case ek_explicit_constructor_invocation: return "this/super";
    case ek_method_reference: return "method reference";
    case ek_variable: return "variable";
    default: return "expression";
  }
}

// ---- the walk --------------------------------------------------------------

// One resolved name: a call, an instance creation, a written this(...) or
// super(...), a method reference or a variable.
struct Site {
  int line = 0;
  an_expr_kind kind = ek_error;
  std::string target;  // what it resolved to
  std::string type;    // the expression's type
  std::vector<std::string> argumentTypes;
};

// The type of the initializer of a field or local variable, at the line of
// the variable's name.
struct InitializerType {
  int line = 0;
  std::string variable;
  std::string type;
};

// A method or constructor declared in the unit, rendered like a call target.
struct DeclaredMethod {
  int line = 0;
  std::string rendering;
};

struct UnitModel {
  std::vector<Site> sites;
  std::vector<InitializerType> initializers;
  std::vector<DeclaredMethod> methods;
  std::vector<int> untypedLines;  // lines of expressions without a type
};

namespace detail {

// One walk over one unit; walkUnit below is the way to use it.
class UnitWalker {
 public:
  UnitWalker(const a_compilation_unit* unit, unsigned int firstSequence) : unit_(unit), firstSequence_(firstSequence) {}

  UnitModel run() {
    push(unit_->scope);
    while (!stack_.empty()) {
      const Item item = stack_.back();
      stack_.pop_back();
      std::visit([this](auto* node) { visit(node); }, item);
    }
    return std::move(model_);
  }

 private:
  using Item = std::variant<const a_scope*, const a_reference_type*, const a_method*, const a_variable*,
                            const a_statement*, const an_expr*, const a_variable_initializer*>;

  template <class Node>
  bool push(const Node* node) {
    if (node == nullptr || !seen_.insert(node).second) return false;
    stack_.emplace_back(node);
    return true;
  }
  // Pushes each element of a chain linked through link; a cyclic chain ends
  // where it repeats.
  template <class Node, class Link = Node* Node::*>
  void pushChain(const Node* first, Link link = &Node::next) {
    std::unordered_set<const Node*> inChain;
    for (const Node* node = first; node != nullptr && inChain.insert(node).second; node = node->*link) push(node);
  }

  int lineOf(unsigned int position) const {
    return static_cast<int>(position - firstSequence_);
  }

  // A scope: the unit's top-level types, a block's local classes and
  // variables, and the scopes nested in it.
  void visit(const a_scope* scope) {
    for (const a_declaration* d : membersOf(scope)) {
      if (isClassOrInterface(d)) {
        const auto* type = static_cast<const a_reference_type*>(d);
        if (type->compilation_unit == unit_) push(type);
      } else if (d->kind == dk_variable) {
        push(static_cast<const a_variable*>(d));
      }
    }
    pushChain(scope->first_child, &a_scope::next_sibling);
  }

  void visit(const a_reference_type* type) {
    for (const a_declaration* d : membersOf(type->members)) {
      switch (d->kind) {
        case dk_class:
        case dk_interface: push(static_cast<const a_reference_type*>(d)); break;
        case dk_method: push(static_cast<const a_method*>(d)); break;
        case dk_variable: push(static_cast<const a_variable*>(d)); break;
        case dk_initialization_block: push(static_cast<const an_initialization_block*>(d)->body); break;
        default: break;
      }
    }
  }

  void visit(const a_method* method) {
    if (!method->is_implicit) model_.methods.push_back({lineOf(method->position), renderMethod(method)});
    push(method->parameters);
    push(method->body);
  }

  void visit(const a_variable* variable) {
    const a_variable_initializer* init = variable->initializer;
    if (init != nullptr && !init->is_array && init->expr != nullptr) {
      model_.initializers.push_back({lineOf(variable->position), nameOf(variable), renderType(init->expr->type)});
    }
    push(init);
  }

  void visit(const a_variable_initializer* init) {
    if (init->is_array) {
      pushChain(init->elements);
    } else {
      push(init->expr);
    }
  }

  void visitGroups(const a_switch_block_statement_group* groups) {
    std::unordered_set<const void*> seen;
    for (const auto* group = groups; group != nullptr && seen.insert(group).second; group = group->next) {
      for (const auto* label = group->labels; label != nullptr && seen.insert(label).second; label = label->next) {
        push(label->expr);
        push(label->guard);
      }
      pushChain(group->statements);
    }
  }

  void visit(const a_statement* s) {
    pushChain(s->statements);
    push(s->scope);
    std::unordered_set<const a_declaration*> declared;
    for (const a_declaration* d = s->first_variable;
         d != nullptr && d->kind == dk_variable && declared.insert(d).second;
         d = d == s->last_variable ? nullptr : d->next) {
      push(static_cast<const a_variable*>(d));
    }
    push(s->expr);
    push(s->then_statement);
    push(s->else_statement);
    push(s->body);
    visitGroups(s->groups);
    push(s->body_block);
    pushChain(s->init_statement);
    pushChain(s->init_expr);
    pushChain(s->update);
    push(s->try_block);
    std::unordered_set<const a_catch_clause*> catches;
    for (const a_catch_clause* c = s->catches; c != nullptr && catches.insert(c).second; c = c->next) {
      push(c->parameter);
      push(c->block);
    }
    push(s->finally_block);
    push(s->detail);
  }

  void visit(const an_expr* e) {
    if (e->type == nullptr) model_.untypedLines.push_back(lineOf(e->position));
    record(*e);
    push(e->unfolded);
    push(e->object);
    push(e->enclosing_object);
    pushChain(e->arguments);
    push(anonymous_class_of(e));
    pushChain(e->dimensions);
    push(e->initializer);
    push(e->operand);
    pushChain(e->operands);
    push(lambda_scope_of(e));
    push(lambda_block_of(e));
    push(lambda_expr_of(e));
    visitGroups(groups_of(e));
    push(body_block_of(e));
    pushChain(subpatterns_of(e));
    push(pattern_of(e));
    push(pattern_variable_of(e));
  }

  void record(const an_expr& e) {
    Site site{lineOf(e.position), e.kind, {}, renderType(e.type), {}};
    switch (e.kind) {
      case ek_call: site.target = renderMethod(e.method); break;
      case ek_new:
        site.target = e.constructor == nullptr ? std::string("?error:<init>") : renderMethod(e.constructor);
        break;
      case ek_explicit_constructor_invocation:
        if (e.is_generated) return;
        site.target = e.constructor == nullptr ? std::string("?error:<init>") : renderMethod(e.constructor);
        break;
      case ek_method_reference: site.target = renderMethod(referenced_of(&e)); break;
      case ek_variable: site.target = renderVariable(e.variable); break;
      default: return;
    }
    std::unordered_set<const an_expr*> seen;
    for (const an_expr* a = e.arguments; a != nullptr && seen.insert(a).second; a = a->next) {
      site.argumentTypes.push_back(renderType(a->type));
    }
    model_.sites.push_back(std::move(site));
  }

  const a_compilation_unit* unit_;
  unsigned int firstSequence_;
  std::vector<Item> stack_;
  std::unordered_set<const void*> seen_;
  UnitModel model_;
};

}  // namespace detail

// Everything resolved in a unit whose file's lines start at firstSequence.
inline UnitModel walkUnit(const a_compilation_unit* unit, unsigned int firstSequence) {
  return unit == nullptr ? UnitModel{} : detail::UnitWalker(unit, firstSequence).run();
}

// Everything resolved in a unit the front end made.
inline UnitModel walkUnit(const a_compilation_unit* unit) {
  return unit == nullptr ? UnitModel{} : walkUnit(unit, line_number_xref[unit->line_xref_index].first_sequence);
}

// The sites of a line.
inline std::vector<const Site*> sitesAt(const UnitModel& model, int line) {
  std::vector<const Site*> out;
  for (const Site& s : model.sites) {
    if (s.line == line) out.push_back(&s);
  }
  return out;
}

}  // namespace testing_model
