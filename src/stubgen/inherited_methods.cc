// The abstract methods a class inherits and leaves unimplemented.
#include "stubgen/inherited_methods.h"

#include <unordered_map>
#include <unordered_set>

#include "frontend/front_end.h"
#include "walk/output_location.h"
#include "walk/rendering.h"

namespace {

// Deeper than any hierarchy or type written by hand.
constexpr int kMaxDepth = 64;

// Loads the type's members first, then visits its methods in declaration order. Constructors,
// static and private methods are passed on too, so a caller that needs instance methods must
// filter.
template <typename Visit>
void forEachMethod(a_reference_type* type, Visit visit) {
  fe_ensure_members(type);
  if (type == nullptr || type->members == nullptr) return;
  for (a_declaration* d = type->members->declarations; d != nullptr; d = d->next) {
    if (d->kind == dk_method && !d->is_error) visit(static_cast<a_method*>(d));
  }
}

// Spells a type without its type arguments. An array recurses into its element type, so a
// two-dimensional int array gives "int[][]". The binary name is preferred because it keeps classes
// with the same simple name apart.
std::string typeKey(const a_type* type, int depth) {
  if (type == nullptr || depth > kMaxDepth) return "";
  if (const char* keyword = walk::primitiveTypeName(type->kind)) return keyword;
  if (type->kind == tk_array) {
    return type->declaration == nullptr ? "" : typeKey(type->declaration->element_type, depth + 1) + "[]";
  }
  const a_reference_type* d = type->declaration;
  if (d == nullptr) return "";
  if (d->binary_name != nullptr) return d->binary_name;
  return std::string(walk::textOf(walk::declarationName(d)));
}

// As typeKey, but first replaces a bound type variable with its argument. The argument is resolved
// in the bindings of the place where it was written, not in the current ones. A raw or unbound
// variable falls through to the key of ref->type.
std::string referenceKey(const a_type_reference* ref, const walk::TypeBindings* bindings, int depth) {
  if (ref == nullptr || depth > kMaxDepth) return "";
  if (ref->type_variable != nullptr && bindings != nullptr && !bindings->isRaw()) {
    if (const walk::TypeBindings::Binding* b = bindings->find(ref->type_variable)) {
      return referenceKey(b->value, b->valueBindings, depth + 1);
    }
  }
  // Recursing through the written element lets T[] become String[] when T is bound to String.
  if (ref->element != nullptr) return referenceKey(ref->element, bindings, depth + 1) + "[]";
  return typeKey(ref->type, depth);
}

// Reflexive, and compares declarations by pointer. The depth limit ends the search in a cyclic
// hierarchy.
bool isSubtypeOf(const a_reference_type* sub, const a_reference_type* super, int depth) {
  if (sub == nullptr || depth > kMaxDepth) return false;
  if (sub == super) return true;
  if (sub->superclass != nullptr && isSubtypeOf(sub->superclass->reference_type, super, depth + 1)) return true;
  for (const a_class_reference* i = sub->interfaces; i != nullptr; i = i->next) {
    if (isSubtypeOf(i->reference_type, super, depth + 1)) return true;
  }
  return false;
}

bool isInstanceMethod(const a_method* m) {
  return !m->is_constructor && (m->modifiers & (MOD_STATIC | MOD_PRIVATE)) == 0;
}

}  // namespace

// Two methods with equal keys count as overriding each other. The result type is left out, and
// each parameter ends with a comma, so f(int, int) gives "f(int,int,)".
std::string overrideKey(const a_method* method, const walk::TypeBindings* bindings) {
  std::string key(walk::textOf(walk::declarationName(method)));
  key += '(';
  const a_declaration* first = method->parameters == nullptr ? nullptr : method->parameters->declarations;
  for (const a_declaration* p = first; p != nullptr; p = p->next) {
    if (p->kind == dk_variable) key += referenceKey(static_cast<const a_variable*>(p)->type, bindings, 0);
    key += ',';
  }
  key += ')';
  return key;
}

void InheritedMethods::collect(a_reference_type* type) {
  _methods.clear();
  _supertypes.clear();
  if (type == nullptr || type->kind != dk_class) return;
  addSupertypes(type, nullptr, true, 0);

  // Holds abstract declarations as well, so a method that the class itself redeclares is not
  // reported as inherited.
  std::unordered_set<std::string> declared;
  forEachMethod(type, [&](a_method* m) { declared.insert(overrideKey(m, nullptr)); });
  std::unordered_map<std::string, std::size_t> found;  // key -> index in _methods
  std::vector<a_reference_type*> declaring;
  // Keeps one entry per key. A replacement takes over the old index, so the order of first
  // discovery stays; between unrelated declaring types the first one found wins.
  auto add = [&](const Supertype& s, a_method* m, const std::string& key) {
    const auto known = found.find(key);
    if (known == found.end()) {
      found.emplace(key, _methods.size());
      _methods.push_back(Inherited{m, s.bindings});
      declaring.push_back(s.type);
    } else if (isSubtypeOf(s.type, declaring[known->second], 0)) {
      // The more specific declaration decides the result type.
      _methods[known->second] = Inherited{m, s.bindings};
      declaring[known->second] = s.type;
    }
  };
  // In the superclass chain the nearest declaration decides: a concrete one
  // implements, an abstract one (also one that declares abstract again what
  // a class above implements) does not.
  std::unordered_map<std::string, bool> inChain;  // key -> implemented
  // Filled completely before the second loop starts, because a default method may come from an
  // interface listed after the one with the abstract method.
  std::unordered_set<std::string> defaults;
  for (const Supertype& s : _supertypes) {
    if (s.type == type) continue;
    forEachMethod(s.type, [&](a_method* m) {
      if (!isInstanceMethod(m)) return;
      const std::string key = overrideKey(m, s.bindings);
      const bool isAbstract = (m->modifiers & MOD_ABSTRACT) != 0 && !m->is_default;
      if (!s.inChain) {
        if (m->is_default) defaults.insert(key);
        return;
      }
      // The chain is listed nearest class first and emplace ignores a known key, so the first
      // declaration decides. If the parent declares run() abstract and the grandparent implements
      // it, the key stays false and run() is reported.
      if (inChain.emplace(key, !isAbstract).second && isAbstract && declared.count(key) == 0) add(s, m, key);
    });
  }
  // An interface's abstract method, unless the chain or a default method implements it.
  for (const Supertype& s : _supertypes) {
    if (s.inChain) continue;
    forEachMethod(s.type, [&](a_method* m) {
      if (!isInstanceMethod(m) || (m->modifiers & MOD_ABSTRACT) == 0 || m->is_default) return;
      const std::string key = overrideKey(m, s.bindings);
      if (declared.count(key) != 0 || defaults.count(key) != 0) return;
      if (const auto decided = inChain.find(key); decided != inChain.end() && decided->second) return;
      add(s, m, key);
    });
  }
}

// Appends the type before its supertypes, and the superclass before the interfaces. A type reached
// twice keeps the bindings and inChain flag of its first visit. Everything above an interface has
// inChain false.
void InheritedMethods::addSupertypes(a_reference_type* type, const walk::TypeBindings* bindings, bool inChain,
                                     int depth) {
  if (type == nullptr || type->is_error || depth > kMaxDepth) return;
  for (const Supertype& s : _supertypes) {
    if (s.type == type) return;
  }
  _supertypes.push_back(Supertype{type, bindings, inChain});
  // An enum's or record's superclass is not written in its stub.
  const bool ownSuperclass = depth > 0 || (type->form != tf_enum && type->form != tf_record);
  if (type->kind == dk_class && ownSuperclass && type->superclass != nullptr) {
    a_reference_type* superclass = type->superclass->reference_type;
    addSupertypes(superclass, bindingsFor(type->written_superclass, superclass, bindings), inChain, depth + 1);
  }
  const a_type_reference_list* written = type->written_interfaces;
  for (const a_class_reference* i = type->interfaces; i != nullptr; i = i->next) {
    // The written list is the erased one with its type arguments.
    const a_type_reference* ref = written != nullptr ? written->reference : nullptr;
    if (written != nullptr) written = written->next;
    // A mismatch between the two lists discards the written reference, and a generic interface is
    // then treated as raw.
    if (ref != nullptr && (ref->type == nullptr || ref->type->declaration != i->reference_type)) ref = nullptr;
    addSupertypes(i->reference_type, bindingsFor(ref, i->reference_type, bindings), false, depth + 1);
  }
}

// Returns null for a type without type parameters. Other results are owned by _bindings or passed
// through from around; since each object is allocated separately, the pointers held in _supertypes
// and _methods survive growth of the vector.
const walk::TypeBindings* InheritedMethods::bindingsFor(const a_type_reference* written,
                                                        a_reference_type* declaration,
                                                        const walk::TypeBindings* around) {
  // Rawness spreads upwards: the supertypes of a raw type are raw too.
  if (around != nullptr && around->isRaw()) return around;
  if (declaration == nullptr || declaration->type_parameters == nullptr) return nullptr;
  // A generic supertype written without type arguments is raw.
  if (written == nullptr || written->type_arguments == nullptr) {
    _bindings.push_back(std::make_unique<walk::TypeBindings>(walk::TypeBindings::raw()));
    return _bindings.back().get();
  }
  auto bindings = std::make_unique<walk::TypeBindings>();
  const a_type_argument* argument = written->type_arguments;
  for (const a_type_parameter* p = declaration->type_parameters; p != nullptr && argument != nullptr;
       p = p->next, argument = argument->next) {
    // Storing around lets an argument name the subtype's own variables. With C extends B<String>
    // and B<U> implements I<U>, I's parameter is bound to U, which around resolves to String. An
    // argument without a type leaves its parameter unbound.
    if (argument->type != nullptr) bindings->bind(p, argument->type, around);
  }
  _bindings.push_back(std::move(bindings));
  return _bindings.back().get();
}
