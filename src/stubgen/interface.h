// Interface: reproduces a Java interface met by the stub generator (one of
// the stubbed file, or one declared inside a stubbed class or interface):
// its name, access modifiers, extended interfaces, non-private constants with
// default values, non-private method declarations, and its member interfaces
// and classes. It produces text only.
#pragma once

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "frontend/model/model.h"
#include "support/rlist.h"
#include "stubgen/stub_names.h"
#include "stubgen/text_pieces.h"
#include "support/rstring.h"
#include "walk/class_parse.h"
#include "walk/generic_rendering.h"

class Interface : public ClassParse {
 public:
  Interface();
  ~Interface() override;
  // Its renderer refers to the interface itself.
  Interface(const Interface&) = delete;
  Interface& operator=(const Interface&) = delete;

  // Generates the text of an interface; nothing for other kinds.
  void generateInterface(a_reference_type* type);
  void build_object_to_expose(a_reference_type* type, int level);

  void flushResults() override {}
  void reference_type_parse(a_reference_type* type, void* context) override;
  void method_parse(a_method* method, void* context) override;
  RString variable_parse(a_variable* variable) override;
  // context points to the parameter's counter (an int).
  void parameter_parse(a_declaration* parameter, void* context) override;
  // Appends the keywords of the set: the access ones only, or all but
  // abstract.
  void modifier_parse(unsigned short modifiers, void* context, int accessOnly);

  static RString _getInitialValue(const RString& typeName);
  static RString GetIndentStr();

  // The name written for a class or interface at the place being written,
  // as Stub::className does.
  RString className(const a_reference_type* type);
  // The Java text of a type, with className for its classes.
  RString typeText(a_type_reference* reference);

  // The interface's text (its names completed when it is not part of a
  // stub file's generation).
  RString text();
  // Moves the text out, as pieces; the interface's own text becomes "".
  TextPieces takeText();

  // The indentation level of the text being produced, for the whole run.
  static int indent_level;

 protected:
  RString _text = "";
  int _hasExtends = 0;
  RString _extendsList = "";
  std::unordered_set<std::string> _methodSignatures;  // keys of the collected methods
  RList<a_method*> _methods;
  std::unordered_set<std::string> _fieldSignatures;  // keys of the collected fields
  RList<a_variable*> _fields;
  // Texts of the member interfaces and of the stubs of member classes.
  std::vector<TextPieces> _nestedInterfaces;
  std::vector<TextPieces> _nestedClasses;
  // The text before _text: it holds the nested texts, moved in.
  TextPieces _pieces;
  // Generic types, every class named through className.
  bool _varargsParameter = false;  // the parameter being written is a varargs one
  walk::GenericRenderer _generic{[this](a_reference_type* type) { return className(type); }};

 private:
  StubNames& names() { return *_names; }

  const a_reference_type* _type = nullptr;  // the interface reproduced
  NamePlace _namePlace;  // where the names being written stand
  // The current stub file's names, or its own outside a file's generation.
  std::unique_ptr<StubNames> _ownNames;
  StubNames* _names = nullptr;
};

// Four blanks per level; nothing at level 0 or below.
RString stubIndent(int level);
