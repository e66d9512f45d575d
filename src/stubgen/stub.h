// Stub: writes, for one Java source file whose classes are to be stubbed, a
// source file declaring the same classes with the same names, modifiers,
// superclass and interfaces, plus InterStub: non-private fields get default
// values, non-private methods a body that reports entry and exit, leaves a
// comment for the user's code and returns a default value; constructors
// call the superclass constructor with proposed arguments. Interfaces are
// reproduced by Interface, member classes by nested Stub objects.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_set>
#include <utility>
#include <vector>

#include "frontend/model/model.h"
#include "support/rlist.h"
#include "stubgen/inherited_methods.h"
#include "stubgen/stub_names.h"
#include "stubgen/text_pieces.h"
#include "support/rstring.h"
#include "testgen/code_gen.h"
#include "walk/generic_rendering.h"

// Depth of the superclass-argument proposal, separate from the test-case
// generator's; a proposal deeper than 20 is empty.
extern int stub_deep_function;

class Stub : public codeGen {
 public:
  // The stub file of a source file: named after it (an empty result name),
  // moved below the directories of its package when the first class is
  // stubbed; an older file of that name is kept under a numbered name.
  Stub(RString sourceFileName, RString outputDirectory, RString resultName, RString resultExtension);
  // A stub of a member class or of a later class of the file, whose class
  // text its owner takes: it has no result file and creates no directory.
  Stub();
  ~Stub() override;
  // Its renderer refers to the stub itself.
  Stub(const Stub&) = delete;
  Stub& operator=(const Stub&) = delete;

  // Stubs one class or interface of the file, in declaration order.
  void generateClassStub(a_reference_type* type);
  // Collects the non-private fields and methods, member classes and member
  // interfaces of a class.
  void build_object_to_expose(a_reference_type* type, int level);
  // The arguments of the superclass constructor (flag 0) or a creation
  // expression (flag 1); ok is 0 when the type has no usable constructor.
  RString constructor_type_parse_version_longue(a_reference_type* type, void* context, int& ok, int flag);
  // The entry, exit and fail methods every stub class defines.
  RString get_Interface_Body();
  // Records the package of a type for an on-demand import.
  void _storePackageName(a_reference_type* type);
  static RString _getInitialValue(const RString& typeName);
  static int IsScalarType(a_type_reference* reference);
  static int isStatic(unsigned short modifiers) { return (modifiers & MOD_STATIC) != 0 ? 1 : 0; }
  // Four blanks per level of indent_level; nothing at level 0 or below.
  static RString GetIndentStr();

  // The name the stub writes for a class or interface at the place being
  // written (a header, a member, a signature): one that denotes that type
  // there (StubNames). Every class name of the stub's code goes through it.
  RString className(const a_reference_type* type);
  // The Java text of a type for the stub's code: a keyword, className of a
  // class or interface, an element type followed by "[]".
  RString typeText(a_type_reference* reference);
  // The types a stub file of these classes names, in the order first named:
  // the stub is generated and dropped, without messages.
  static std::vector<const a_reference_type*> typesNamed(const std::vector<a_reference_type*>& classes);

  // Writes the file, creating the directories of its path when needed.
  void flushResults() override;
  void reference_type_parse(a_reference_type* type, void* context) override;
  void method_parse(a_method* method, void* context) override;
  RString variable_parse(a_variable* variable) override;
  // context points to the parameter's counter (an int).
  void parameter_parse(a_declaration* parameter, void* context) override;
  void import_parse(an_import_declaration* first, void* context) override;
  void modifier_parse(unsigned short modifiers, void* context) override;
  void declaration_kind_parse(unsigned char kind) override;
  RString called_method_parse(a_declaration* declaration) override;
  RString get_type_Name(a_type_reference* reference) override;

  // The class text built by reference_type_parse (its names completed when
  // the stub is not part of a stub file's generation).
  RString classSection();
  // Moves the class text out, as pieces; the stub's own text becomes "".
  TextPieces takeClassSection();

  // The indentation level of the text being produced, for the whole run.
  static int indent_level;

 protected:
  RString _interfaceBody = "";
  std::unordered_set<std::string> _fieldSignatures;  // keys of the collected fields
  std::unordered_set<std::string> _methodSignatures;  // keys of the collected methods
  RList<a_variable*> _fields;
  RList<a_method*> _methods;
  RList<RString> _packages;  // the packages to import on demand, in order
  std::unordered_set<std::string> _packageNames;  // the same, for lookups
  // Texts of the interfaces before the first class, of the interfaces and
  // classes declared inside the stubbed class, and of what follows the first
  // class in the file (later classes and interfaces, in declaration order).
  RList<RString> _leadingInterfaces;
  std::vector<TextPieces> _nestedInterfaces;
  std::vector<TextPieces> _nestedClasses;
  // The class text before _classSection: it holds the nested texts, moved in.
  TextPieces _sectionPieces;
  int _classDone = 0;
  RList<RString> _followingClasses;
  RString _superArguments = "";
  RString _superQualifier = "";  // "outer." before super( for an inner superclass, or ""

 private:
  // The package line, the package directory and the copied imports of the
  // type's file; returns the package ("" for none).
  RString startFileFor(a_reference_type* type);
  // The package of a type's unit: a source unit's package, or a class file's
  // directory, dotted.
  static RString unitPackage(const a_reference_type* type);
  void addPackage(const RString& packageName);
  // The name a creation proposal writes for a class or an array of a class
  // (className); proposed, the proposal's own, for other types.
  RString creationName(a_reference_type* type, const RString& proposed);
  void clearPackages();
  void appendOnDemandImports();
  // A file that declares only interfaces: the texts around a class text,
  // then the interfaces.
  void completeInterfaceOnlyFile();
  static RString indentAt(int level);
  // The constructors of a type that its stub has and a caller outside it
  // may use: the non-private ones, or, when privateWhenNoOther and there is
  // none, the private ones.
  static std::vector<a_method*> stubConstructors(a_reference_type* type, bool privateWhenNoOther);
  static int parameterCount(const a_method* method);
  void writeClassHead(a_reference_type* type, void* context);
  void writeEnumConstants(a_reference_type* type);
  void writeConstructorCall(a_method* constructor, int level);
  static std::vector<a_variable*> recordComponents(a_reference_type* type);
  bool isImplicitEnumMethod(a_reference_type* type, a_method* method);
  static bool isFinalEnumMethod(const a_reference_type* type, const a_method* method);
  // The name of the local holding a method stub's result: one no parameter has.
  static RString resultLocalName(const a_method* method);
  // Whether a constructor of the record being written is its canonical one:
  // compact, or taking the components' types in order.
  bool isCanonicalConstructor(a_method* constructor);
  // "null", or "(T) null" with the parameter's type when cast; the type
  // of a cast is added to castTypes.
  RString nullArgument(a_variable* parameter, bool cast, std::vector<a_reference_type*>& castTypes);
  // The type of a null's cast: erased, its classes named through className.
  RString castTypeText(const a_type_reference* reference);
  // The argument proposed for one parameter of a constructor of type; argOk
  // is cleared when a creation proposal fails.
  RString argumentProposal(a_reference_type* type, a_variable* parameter, bool castNulls, bool superCall,
                           void* context, int& argOk, std::vector<a_reference_type*>& castTypes);
  // Accessibility from the class being stubbed: its package, its top-level
  // class; a class and a constructor of type (superCall: called by super()).
  bool samePackage(const a_reference_type* type) const;
  // What super( is qualified with for an inner superclass ("" when the
  // class has an instance of its outer class around it).
  RString superQualifier(a_reference_type* superclass);
  static bool isSubclassOf(const a_reference_type* type, const a_reference_type* super);
  bool sameTopLevel(const a_reference_type* type) const;
  bool isAccessibleType(const a_reference_type* type) const;
  bool isAccessibleConstructor(const a_reference_type* type, const a_method* constructor, bool superCall) const;
  // A creation proposal inside an argument list; its casts' types are added
  // to castTypes.
  RString nestedProposal(a_reference_type* type, void* context, int& ok, std::vector<a_reference_type*>& castTypes);
  // The arguments of a call of type's constructors written in the stub; the
  // packages of the types it casts to are imported.
  RString proposedArguments(a_reference_type* type, int& ok);
  // Writes a nested interface's or class's text, each on lines of its own.
  void appendNested(TextPieces&& nested);
  // The superclass and interfaces of the class line, with their type arguments.
  void appendSupertypes(a_reference_type* type, void* context);
  // A method stub; bindings give the type variables of an inherited
  // method's declaring type the class's type arguments (null for its own).
  void writeMethod(a_method* method, const walk::TypeBindings* bindings);
  // A parameter's type: generic, and for the last one of a varargs method T...
  RString parameterTypeName(const a_variable* parameter, bool varargs, const walk::TypeBindings* bindings);
  // The throws clause, with type variables.
  void appendThrows(const a_method* method, const walk::TypeBindings* bindings);

  // The names of the stub file: owned by the stub of a file, or by one made
  // outside the generation of a file; else the current file's.
  StubNames& names() { return *_names; }
  bool ownsNames() const { return _ownNames != nullptr; }

  bool _nested = false;
  // Generic types, every class named through className (and its package
  // recorded for the imports).
  walk::GenericRenderer _generic{[this](a_reference_type* type) {
    _storePackageName(type);
    return className(type);
  }};
  // The abstract methods the class inherits without an implementation.
  InheritedMethods _inherited;
  bool _quiet = false;  // no messages
  a_reference_type* _type = nullptr;  // the class stubbed
  NamePlace _namePlace;  // where the names being written stand
  std::unique_ptr<StubNames> _ownNames;
  StubNames* _names = nullptr;
  // The copied on-demand imports: text -> the type whose members they import
  // (null for a package).
  std::map<std::string, const a_reference_type*> _copiedOnDemand;
  a_reference_type* _currentType = nullptr;  // the class whose members are being written
  // Of the record being written: its components, and how many of its stub's
  // constructors take each number of arguments.
  std::vector<a_variable*> _components;
  std::map<int, int> _constructorsByArity;
  a_reference_type* _firstInterface = nullptr;
  // Each proposal by type, depth and flag, computed once: it depends on
  // nothing else, and the search over every constructor would otherwise
  // grow exponentially with the depth.
  struct Proposal {
    RString text;
    int ok = 0;
    std::vector<a_reference_type*> castTypes;  // the types its nulls are cast to
  };
  std::map<std::tuple<const a_reference_type*, int, int>, Proposal> _proposals;
  std::vector<a_reference_type*> _lastCastTypes;  // of the proposal last returned
};
