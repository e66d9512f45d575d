// testCase: writes, for one Java source file, the unit-test class of the
// public class it declares (a JUnit test case, or a J2MEUnit one for J2ME
// and MIDlets): a class named after the class under test with the run's
// prefix, holding the object under test in `obj`, creating it in setUp with
// the public constructor of fewest parameters, and one test method per
// selected public method.
//
// Construction, the skeleton and the creation proposals are in
// test_case.cc; the gathering, filtering and writing of the test methods in
// test_methods.cc.
#pragma once

#include <map>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "frontend/front_end.h"
#include "frontend/model/model.h"
#include "support/rlist.h"
#include "support/rstring.h"
#include "testgen/code_gen.h"
#include "walk/rendering.h"

// Depth of the recursive creation proposal (constructor_type_parse_version_longue),
// shared by every generator of the run; a proposal deeper than 20 is empty.
extern int x_deep_function;

class testCase : public codeGen {
 public:
  // The result file is named from resultName and extension in the output
  // directory; an older file of that name is kept under a numbered name.
  // The import section starts with the framework's import.
  testCase(RString sourceFileName, RString outputDirectory, RString resultName, RString resultExtension);
  ~testCase() override;

  // Builds the test class of a public, concrete class and returns its name:
  // the prefix, the class name and the suffix the run gave the result file
  // (runSuffix); "" (after a warning for a class that is abstract or not
  // public) when no test class is built.
  RString generateClassTestCase(a_reference_type* type);
  // Prepares the creation of the object under test and gathers its test
  // methods.
  void reference_type_parse(a_reference_type* type, void* context) override;
  // The rendering of ClassParse, except that a public class or interface
  // whose simple name an imported type or the class under test already
  // takes is written with its qualified name (and not imported): two types
  // of one simple name cannot both be imported.
  RString get_type_Name(a_type_reference* reference) override;

  // The argument list of the public constructor with the fewest parameters,
  // with the declarations of its argument variables in declarations.
  RString constructor_type_parse(a_reference_type* type, void* context, RString& declarations, int, int);
  // A creation expression for a type, for use in comments; ok is 0 when none
  // can be proposed.
  RString constructor_type_parse_version_longue(a_reference_type* type, void* context, int& ok);
  // The default value of a variable of the rendered type.
  static RString _getInitialValue(const RString& typeName);

  // ---- imports ----
  void AddImportSectionFor(a_reference_type* type);
  void AddImportSectionForArray(a_reference_type* type);
  void AddImportSectionForClasses(a_reference_type* type);
  int IsTheTypeAlreadyImported(a_reference_type* type);
  static int IsTypeAnArray(a_reference_type* type);

  // ---- tests on the model ----
  static int IsClassAbstract(a_reference_type* type);
  int AreAbstractMethodInTheClass(a_reference_type* type);
  static int IsScalarType(a_type_reference* reference);

  // ---- text pieces ----
  void generateImportCodeFeature(const RString& packageName, const RString& className);
  void generateTestCaseDeclaration(const RString& testName);
  void generateObjectUnderTestDeclaration(const RString& className);
  RString generateSetupFeature(const RString& className);
  static RString generateTearDownFeature();

  // ---- test methods (test_methods.cc) ----

  // Gathers, for every public method, its name, line, test body and entry.
  void method_to_test_type_parse(a_reference_type* type, void* context);
  // Sets the (method, line) selection; an empty name list selects all.
  void setFilterForMethodGenerated(RList<RString> names, RList<int> lines);
  // Keeps, in the selection's order, the gathered methods it names.
  void FilterResultOfParsing();
  int IsNumLineForMethodNameInParseSet(const RString& name, int line);
  int GetParseIndexForMethod(const RString& name, int line);
  int IsIndexMethodAvailable(int index);
  int GetAmountTestToGenerate();
  RString _generateMethodNumber(int index);
  static RString _getTestMethodName(const RString& className, const RString& methodName, int number);
  static RString _getInitialVerifyCode(const RString& typeName);
  RString generateFunctionUnderTestFeature();
  RString generateJ2MErunTest();
  RString generateJ2MErunTestSuite(const RString& testClassName);
  void LoadUnitOffset(a_reference_type* type);
  int GetSourceLine(a_method* method);

 protected:
  RString _classUnderTest = "";
  a_reference_type* _typeUnderTest = nullptr;
  int _noConstructor = 0;
  int _testNumber = 1;
  int _unitLineOffset = 0;
  RString _creation = "";
  RString _creationDeclarations = "";
  RList<RString> _filterNames;
  RList<int> _filterLines;
  RList<a_method*> _methods;
  RList<RString> _bodies;
  RList<RString> _names;
  RList<int> _lines;
  // The imported types, and the same by simple name: the generator asks
  // for every type it renders, so neither question may scan.
  std::unordered_set<const a_reference_type*> _importedTypes;
  std::unordered_map<std::string, std::vector<const a_reference_type*>> _importedByName;

 private:
  // The test body of one public method (steps of the gathering).
  RString testBodyFor(a_method* method, const RString& name);
  // package.Outer.Name, also for a type read from a class file.
  RString canonicalName(a_reference_type* type);
  // Whether another type of the same simple name is imported or under test.
  bool hidesOrIsHidden(a_reference_type* type);
  // The proposal of a type at a depth, computed once: it depends on nothing
  // else, and computing it again would only repeat imports already made.
  // Without it the proposal's search over every constructor grows
  // exponentially with the depth.
  struct Proposal {
    RString text;
    int ok = 0;
  };
  std::map<std::pair<const a_reference_type*, int>, Proposal> _proposals;
};

// The members of a type that the generators walk: the declarations of its
// own member scope, in order (a class-file type's are read first). Only that
// scope: the scopes after it belong to other types.
template <typename Visit>
void forEachMember(a_reference_type* type, Visit visit) {
  fe_ensure_members(type);
  if (type == nullptr || type->members == nullptr) return;
  for (a_declaration* d = type->members->declarations; d != nullptr; d = d->next) visit(d);
}

// The reference type a type reference names; null for primitive types and
// references without a type.
a_reference_type* referencedType(const a_type_reference* reference);

// The type's name; for an array whose element type is a class or
// interface, that element's name.
RString nameForCreation(const a_reference_type* type);

// The name a creation proposal writes for a type: nameForCreation, except
// that an unnamed array of a primitive type gets the element's keyword and
// one of arrays gets elementProposal(element array type), withNew then
// cleared: that proposal already holds its "new ".
template <typename ElementProposal>
RString proposalName(a_reference_type* type, bool& withNew, ElementProposal elementProposal) {
  withNew = true;
  RString name = nameForCreation(type);
  if (name.get_length() == 0 && type->kind == dk_array && type->element_type != nullptr) {
    if (const char* keyword = walk::primitiveTypeName(type->element_type->kind)) {
      name = keyword;
    } else if (type->element_type->kind == tk_array && type->element_type->declaration != nullptr) {
      name = elementProposal(type->element_type->declaration);
      withNew = false;
    }
  }
  return name;
}

// The signature keys a generator has collected; a null key counts as "".
using CollectedKeys = std::unordered_set<std::string>;

// Adds item under key unless an item of that key was collected: the
// generators write each method and field signature once. The keys are
// hashed, so a class of n members costs O(n), not a search per member.
template <typename T>
void collectOnce(CollectedKeys& keys, RList<T*>& items, const RString& key, T* item) {
  const char* text = key;
  if (!keys.emplace(text != nullptr ? text : "").second) return;
  items.add(item);
}

// The argument a creation proposal writes for a parameter of a primitive
// kind (" 0 ", "(float) 0.0 ", " 0.0 "), or null for other kinds.
const char* scalarProposal(a_type_kind kind);

// A public constructor of a type's members (an implicit one counts).
bool isPublicConstructor(const a_declaration* declaration);

// The parameters of a method: the variables of its parameters scope.
template <typename Visit>
void forEachParameter(const a_method* method, Visit visit) {
  if (method == nullptr || method->parameters == nullptr) return;
  for (a_declaration* d = method->parameters->declarations; d != nullptr; d = d->next) {
    if (d->kind == dk_variable) visit(static_cast<a_variable*>(d));
  }
}
