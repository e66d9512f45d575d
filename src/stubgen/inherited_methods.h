// The abstract methods a class inherits and leaves unimplemented. A stub
// keeps its class concrete, so it gives each of them a body: every abstract
// method of its superclass chain and of all its interfaces (transitively)
// that no class of the chain implements, that no default method implements
// and that the class does not declare itself. Each comes with the bindings
// of its declaring type's variables to the type arguments the class gives
// its supertypes, so that it is written as the class sees it
// (AbstractList<String>'s get(int) returns String).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "frontend/model/model.h"
#include "walk/generic_rendering.h"

class InheritedMethods {
 public:
  struct Inherited {
    a_method* method = nullptr;
    const walk::TypeBindings* bindings = nullptr;  // owned by the finder
  };

  // Finds the unimplemented abstract methods type inherits, in the order of
  // its supertypes (superclass chain first, each type before its own
  // supertypes); nothing for an interface.
  void collect(a_reference_type* type);
  const std::vector<Inherited>& methods() const { return _methods; }

 private:
  struct Supertype {
    a_reference_type* type = nullptr;
    const walk::TypeBindings* bindings = nullptr;
    bool inChain = false;  // the class itself or a class of its superclass chain
  };

  void addSupertypes(a_reference_type* type, const walk::TypeBindings* bindings, bool inChain, int depth);
  const walk::TypeBindings* bindingsFor(const a_type_reference* written, a_reference_type* declaration,
                                        const walk::TypeBindings* around);

  std::vector<std::unique_ptr<walk::TypeBindings>> _bindings;
  std::vector<Supertype> _supertypes;
  std::vector<Inherited> _methods;
};

// The key under which methods override one another: the name and the
// erasures of the parameter types as the bindings give them.
std::string overrideKey(const a_method* method, const walk::TypeBindings* bindings);
