// StubNames: how one stub file names the types it refers to. A stub is
// compiled in place of the class it stubs, so every type name it writes must
// denote, at its place in the stub, the type the stubbed class refers to:
// the simple name where it does, else the name qualified by enclosing types
// (Map.Entry) where that does, else the canonical name.
//
// What a simple name denotes depends on the whole file: its imports, which
// are kept only when the stub uses what they name, and the on-demand imports
// of the packages of every type it names, known only once the file is
// whole. So the generators write a placeholder for each name and each copied
// import, and complete() replaces them in the file's finished text.
//
// The scoping follows Java's, as the stub's compilation sees it: type
// variables in scope; the member types (declared, and inherited through
// superclass and interfaces) of the enclosing types, innermost first; the
// file's top-level types and single-type imports; the types of the file's
// package; the on-demand imports and java.lang, a name in two of which is
// ambiguous; an on-demand import of a type imports the member types it
// declares.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "frontend/model/model.h"
#include "support/rstring.h"

// Where a type name is written.
struct NamePlace {
  // The class or interface whose body holds the name; null at the file's
  // level (the header of a top-level type).
  const a_reference_type* body = nullptr;
  // A method or type whose type parameters are in scope besides those of
  // body and its enclosing types: the method of a signature, the type of a
  // header.
  const a_declaration* generic = nullptr;
};

// The package of a type's unit: a source unit's package, or a class file's
// directory, dotted; "" for none.
RString typeUnitPackage(const a_reference_type* type);

// The erased Java text of a type as a stub writes it: nameClass for a class
// or interface, the element's text and "[]" for an array (arrayWritten is
// told of each array type), keyword for the rest (void, primitives).
RString erasedTypeText(a_type_reference* reference, const std::function<RString(a_reference_type*)>& nameClass,
                       const std::function<RString(a_type_reference*)>& keyword,
                       const std::function<void(a_reference_type*)>& arrayWritten);

class StubNames {
 public:
  // The package the stub declares ("" for none).
  void setPackage(const RString& packageName);
  // A type the file declares at its top level.
  void addTopLevelType(const a_reference_type* type);
  // A copied single-type import of type, written as text: the placeholder
  // of its line, kept when the stub uses the type or a type inside it.
  RString singleTypeImport(const a_reference_type* type, const RString& text);
  // A copied on-demand import of a package (container null) or of the
  // member types of container: the placeholder of its line, kept when a type
  // the stub names lies in it.
  RString onDemandImport(const RString& text, const a_reference_type* container);
  // An on-demand import the file writes in any case (the package of a type
  // it names, its own package).
  void writtenOnDemandImport(const RString& packageName);
  // The placeholder of the on-demand import lines of the packages of the
  // types named that the file does not import otherwise.
  RString remainingImports();

  // The placeholder of the name of type at place; the type counts as used.
  RString reference(const a_reference_type* type, const NamePlace& place);
  // Records a package to import on demand: the package of a type named by
  // the stub of a class (an interface's copy imports none).
  void recordPackage(const RString& packageName);

  // The types named, in the order first named.
  const std::vector<const a_reference_type*>& namedTypes() const { return _named; }

  // The text with every placeholder replaced.
  std::string complete(std::string_view text);

 private:
  struct Slot {
    const a_reference_type* type;
    NamePlace place;
  };
  struct CopiedImport {
    std::string text;
    const a_reference_type* type;  // single-type: the type; on-demand: the container type, or null
    bool onDemand;
  };
  // What a simple name denotes at a place: nothing, the type of a binary
  // name, or something else (a type variable, an ambiguous name).
  struct Meaning {
    enum Kind { None, Type, Other } kind = None;
    std::string binaryName;
  };

  std::string placeholder(char kind, std::size_t index) const;
  // Works out the kept imports and the on-demand containers, once.
  void settle();
  bool isUsed(const CopiedImport& import) const;
  std::string nameOf(const Slot& slot);
  Meaning meaning(const std::string& name, const NamePlace& place);
  // What name denotes in the body of a type (null: at the file's level).
  Meaning meaningInBody(const std::string& name, const a_reference_type* body);
  Meaning meaningInFile(const std::string& name);
  // The binary names of the member types called name of type: the one it
  // declares, else those it inherits (not private) through its supertypes.
  const std::set<std::string>& memberTypesNamed(const a_reference_type* type, const std::string& name,
                                                bool inherited);
  bool typeExists(const std::string& binaryName);

  std::string _package;
  std::vector<const a_reference_type*> _topLevel;
  std::vector<CopiedImport> _imports;
  std::vector<std::string> _written;  // on-demand imports written in any case
  std::vector<std::string> _recorded;  // packages of the types named, in order
  std::unordered_set<std::string> _recordedSet;
  std::vector<Slot> _slots;
  std::vector<const a_reference_type*> _named;
  std::unordered_set<const a_reference_type*> _namedSet;

  // Settled from the whole file.
  bool _settled = false;
  std::vector<bool> _keptImports;
  std::unordered_map<std::string, std::string> _singleTypes;  // simple name -> binary name
  std::vector<std::string> _remaining;
  std::vector<std::string> _onDemandPackages;  // slashed
  std::vector<const a_reference_type*> _onDemandTypes;
  std::map<std::pair<std::string, const a_reference_type*>, Meaning> _meanings;
  std::map<std::tuple<std::string, const a_reference_type*, bool>, std::set<std::string>> _memberTypes;
  std::unordered_map<std::string, bool> _exists;
};

// The names of the stub file being generated, for the whole run (like the
// indentation levels): the generators of its nested and later types write
// their names into it.
class CurrentStubNames {
 public:
  // Makes names the current ones while it lives.
  explicit CurrentStubNames(StubNames* names);
  ~CurrentStubNames();
  CurrentStubNames(const CurrentStubNames&) = delete;
  CurrentStubNames& operator=(const CurrentStubNames&) = delete;
  // The current names; null outside the generation of a stub file.
  static StubNames* get();

 private:
  StubNames* _previous;
};
