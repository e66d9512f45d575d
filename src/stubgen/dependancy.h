// dependancy: the walker that lists the classes one class uses, for typical
// mode, where each of them is stubbed unless it belongs to the Java
// platform's packages.
//
// A class is used when it shows up as
//   - a superclass anywhere up the chain (interfaces are never followed),
//   - the public result type or a public parameter type of a method,
//   - the class of a constructor (so the class under test lists itself once
//     per constructor, the implicit one included),
//   - the type of a field, local variable, catch parameter or of a variable
//     an expression refers to, when that class is top-level in the front
//     end's sense (a static member class counts),
//   - the class owning a called method, unless the method belongs to the
//     class under test or to a type nested in it,
//   - the class of a "new" or the element class of an array creation.
// Classes whose package name holds "java." or "javax." are left out. Every
// use gives one record, in the order of the walk: nothing is merged, with
// one exception: a superclass chain is listed once per walker. The chain
// walk stops after the first ancestor whose own ancestors an earlier call
// listed (they were recorded then), so walking every class of an n-class
// chain gives O(n) records, not n * n / 2. At the end only records of root
// classes (not declared inside another type) are kept. Member types of the class under test are not walked, nor are field
// initializers, initialization blocks and local variables' initializers.
//
// One walker serves a whole run: computeDependancy is called once per class
// under test. The walker writes no file.
#pragma once

#include <unordered_set>

#include "frontend/model/model.h"
#include "stubgen/class_dep.h"
#include "support/rlist.h"
#include "support/rstring.h"
#include "walk/class_parse.h"

class dependancy : public ClassParse {
 public:
  // No records, no current class.
  dependancy();
  // Drops the walker's list; records handed out stay with their callers.
  ~dependancy() override;

  // The classes that type uses, in the order found. The records of the
  // previous call are forgotten, not freed: they belong to that call's
  // caller, as the returned list (which shares its records) belongs to this
  // one's. A null type gives an empty list.
  RList<classDep> computeDependancy(a_reference_type* type);
  // 1 when the type is not declared inside another type or one of its
  // methods (a class declared in a block counts as root); 0 otherwise and
  // for null.
  int IsRootClasse(a_reference_type* type);
  // Keeps, in order, only the records whose class IsRootClasse accepts; the
  // others are dropped, not replaced by their enclosing class.
  void ResetDependancytoRootClass();
  // The outermost type enclosing type (type itself when it is declared in a
  // package); null for null, for a package, and for a type whose scope has
  // no owning declaration (a class declared in a block).
  a_reference_type* GetRootClassOrInterface(a_reference_type* type);

  // ---- walk overrides ----
  // Nothing to write.
  void flushResults() override;
  // The superclass chain, then each member declaration. A class (not an
  // interface) becomes the current class.
  void reference_type_parse(a_reference_type* type, void* context) override;
  // Named methods and fields only; member types and initialization blocks
  // are not walked.
  void declaration_parse(a_declaration* declaration, void* context) override;
  // Result type, parameters, the constructor's class, then the body. Implicit
  // methods are handled like written ones.
  void method_parse(a_method* method, void* context) override;
  // The variable's top-level class; returns "".
  RString variable_parse(a_variable* variable) override;
  // The outermost class around the method, unless the method lies in the
  // current class; returns "".
  RString called_method_parse(a_declaration* method) override;
  // As variable_parse; the initializer is not visited.
  void local_variable_parse(a_variable* variable, void* context) override;
  // The class of a "new" or of an array creation's elements, then the base
  // traversal of the expression.
  void expression_parse(an_expr* expression, void* context) override;
  // The package name of the base, with this walker's GetExtraScopeName for
  // the enclosing types and every ".class" removed: a class read from
  // com/acme/Foo.class gives com.acme.Foo.
  RString getPackageName(a_reference_type* type) override;
  // The name of the outermost type around the declaration (the type itself
  // at the top); "" for a package, for null, and without an owning
  // declaration.
  RString GetExtraScopeName(a_reference_type* type) override;

 protected:
  a_reference_type* _currentClass = nullptr;  // the last class analysed; never reset
  RList<classDep> _classDeps;                 // the records found so far, in order
  // Classes all of whose ancestors some call has listed.
  std::unordered_set<const a_reference_type*> _chainsListed;

 private:
  // Whether the class's package name holds neither "java." nor "javax.".
  bool passesPackageFilter(a_reference_type* type);
  // Lists the superclass chain of a class whose direct superclass is a
  // class, up to its end or to a class whose chain was listed before.
  void addSuperclassChain(a_reference_type* type);
  // Appends (name, type); no duplicate check.
  void addDependancy(const RString& name, a_reference_type* type);
  // Adds the declaration of a result or parameter type when it is a public,
  // named class that passes the filter.
  void addPublicClassOf(a_type* type);
};
