// Making and substituting attribution types.
#include "frontend/sema/java_type.h"

#include "frontend/base/binary_name.h"

namespace frontend {

namespace {

// Substitution depth beyond which a type is left as it is (cyclic bounds).
constexpr int kMaxDepth = 64;

JType* make(Arena& arena, JKind kind) {
  JType* t = arena.make<JType>();
  t->kind = kind;
  return t;
}

}  // namespace

// Error, void, null and each primitive exist once per factory. The loop needs the kinds from
// tk_boolean to tk_double to be consecutive, since the kind itself is the index into _primitives;
// the slots below tk_boolean stay null.
TypeFactory::TypeFactory(Arena& arena) : _arena(arena) {
  _error = make(arena, JKind::Error);
  _void = make(arena, JKind::Void);
  _null = make(arena, JKind::Null);
  for (int k = tk_boolean; k <= tk_double; ++k) {
    JType* t = make(arena, JKind::Primitive);
    t->primitive = static_cast<a_type_kind>(k);
    _primitives[k] = t;
  }
}

// Void is asked for first because it has its own kind of JType. Kinds outside the primitive range
// give the error type, so the null slots of the table are never returned.
const JType* TypeFactory::primitive(a_type_kind kind) const {
  if (kind == tk_void) return _void;
  if (kind < tk_boolean || kind > tk_double) return _error;
  return _primitives[kind];
}

const JType* TypeFactory::classType(a_reference_type* declaration, std::span<const JType* const> arguments) {
  if (declaration == nullptr) return _error;
  // The raw form is shared, so two raw types of one declaration are the same pointer.
  if (arguments.empty()) {
    auto [it, inserted] = _plain.emplace(declaration, nullptr);
    if (inserted) {
      JType* t = make(_arena, JKind::Class);
      t->declaration = declaration;
      it->second = t;
    }
    return it->second;
  }
  // Parameterized types are made anew at each call: equal ones may differ as pointers. The span is
  // kept as given, so its elements must live as long as the arena; copy() provides that.
  JType* t = make(_arena, JKind::Class);
  t->declaration = declaration;
  t->arguments = arguments;
  return t;
}

// Arrays are shared by element pointer, so two separately made List<String> elements give two
// array types.
const JType* TypeFactory::arrayOf(const JType* element) {
  auto [it, inserted] = _arrays.emplace(element, nullptr);
  if (inserted) {
    JType* t = make(_arena, JKind::Array);
    t->element = element;
    it->second = t;
  }
  return it->second;
}

const JType* TypeFactory::variable(TypeVariable* v) {
  JType* t = make(_arena, JKind::Variable);
  t->variable = v;
  return t;
}

const JType* TypeFactory::wildcard(WildcardKind kind, const JType* bound) {
  JType* t = make(_arena, JKind::Wildcard);
  t->wildcard = kind;
  t->bound = kind == WildcardKind::Unbounded ? nullptr : bound;
  return t;
}

TypeVariable* TypeFactory::newVariable(std::u16string_view name, a_declaration* owner) {
  TypeVariable* v = _arena.make<TypeVariable>();
  v->name = name;
  v->owner = owner;
  return v;
}

// The copy keeps the bounds of v, which still name the declared variables. A copy of a copy gets
// the first origin, so origin leads to the declared variable in one step.
TypeVariable* TypeFactory::freshCopy(const TypeVariable* v) {
  TypeVariable* copy = _arena.make<TypeVariable>(*v);
  copy->isInference = true;
  copy->origin = v->origin != nullptr ? v->origin : v;
  return copy;
}

std::span<const JType* const> TypeFactory::copy(const std::vector<const JType*>& types) {
  if (types.empty()) return {};
  return _arena.copy(std::span<const JType* const>(types.data(), types.size()));
}

const JType* TypeFactory::substitute(const JType* t, const Substitution& s) {
  if (s.empty()) return t;
  return substituteIn(t, s, true, 0);
}

// Returns t itself where nothing changes, which saves arena space and lets the callers below
// detect a change by pointer. A replacement is not substituted again, so T to List<T> ends after
// one step.
const JType* TypeFactory::substituteIn(const JType* t, const Substitution& s, bool top, int depth) {
  if (t == nullptr || depth > kMaxDepth) return t;
  switch (t->kind) {
    case JKind::Variable: {
      const JType* to = s.find(t->variable);
      if (to == nullptr) return t;
      // With T replaced by ? extends Number, a plain T becomes Number, while List<T> becomes
      // List<? extends Number>.
      if (top && to->kind == JKind::Wildcard) {
        if (to->wildcard == WildcardKind::Extends && to->bound != nullptr) return to->bound;
        // ? and ? super X: the variable's own bound.
        if (!t->variable->bounds.empty()) return substituteIn(t->variable->bounds.front(), s, true, depth + 1);
        return object();
      }
      return to;
    }
    case JKind::Class: {
      if (t->arguments.empty()) return t;
      std::vector<const JType*> args;
      args.reserve(t->arguments.size());
      bool changed = false;
      for (const JType* a : t->arguments) {
        const JType* b = substituteIn(a, s, false, depth + 1);
        if (b == nullptr) b = a;
        changed = changed || b != a;
        args.push_back(b);
      }
      return changed ? classType(t->declaration, copy(args)) : t;
    }
    case JKind::Array: {
      // top is passed on because an array element cannot be a wildcard: T[] with T replaced by ?
      // extends Number becomes Number[].
      const JType* e = substituteIn(t->element, s, top, depth + 1);
      if (e == nullptr) return t;
      return e == t->element ? t : arrayOf(e);
    }
    case JKind::Wildcard: {
      if (t->bound == nullptr) return t;
      const JType* b = substituteIn(t->bound, s, false, depth + 1);
      if (b == nullptr) return t;
      // A wildcard cannot bound a wildcard, so the replacement takes the place of the whole: ?
      // extends T with T replaced by ? super Integer becomes ? super Integer.
      if (b->kind == JKind::Wildcard) return b;
      return b == t->bound ? t : wildcard(t->wildcard, b);
    }
    default:
      return t;
  }
}

namespace {

// A variable is written by name without its bounds, so a bound that refers back to its variable
// causes no recursion here.
void appendText(std::string& out, const JType* t, int depth) {
  if (t == nullptr) {
    out += "Object";
    return;
  }
  if (depth > kMaxDepth) {
    out += "...";
    return;
  }
  switch (t->kind) {
    case JKind::Error: out += "<error>"; break;
    case JKind::Void: out += "void"; break;
    case JKind::Null: out += "null"; break;
    case JKind::Primitive: {
      // Indexed by the value of a_type_kind, so the names must stay in the order of that enum.
      static constexpr const char* kNames[] = {"", "", "void", "boolean", "byte", "short",
                                               "int", "long", "char", "float", "double"};
      out += kNames[t->primitive];
      break;
    }
    case JKind::Class: {
      std::string name = t->declaration->binary_name != nullptr ? t->declaration->binary_name : "?";
      // java/util/Map$Entry is written java.util.Map.Entry.
      for (char& c : name) c = c == '/' || c == '$' ? '.' : c;
      out += name;
      if (!t->arguments.empty()) {
        out += '<';
        for (std::size_t i = 0; i < t->arguments.size(); ++i) {
          if (i > 0) out += ", ";
          appendText(out, t->arguments[i], depth + 1);
        }
        out += '>';
      }
      break;
    }
    case JKind::Array:
      appendText(out, t->element, depth + 1);
      out += "[]";
      break;
    case JKind::Variable:
      out += toUtf8(t->variable->name);
      // The mark tells an inference variable T' from the declared T in the same text.
      if (t->variable->isInference) out += '\'';
      break;
    case JKind::Wildcard:
      out += '?';
      if (t->bound != nullptr) {
        out += t->wildcard == WildcardKind::Super ? " super " : " extends ";
        appendText(out, t->bound, depth + 1);
      }
      break;
  }
}

}  // namespace

std::string typeText(const JType* t) {
  std::string out;
  appendText(out, t, 0);
  return out;
}

}  // namespace frontend
