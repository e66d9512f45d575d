// Interface: the text of a reproduced interface: its line, constants,
// method declarations, member interfaces and the stubs of its member classes.
#include "stubgen/interface.h"

#include <optional>
#include <string>
#include <utility>

#include "frontend/front_end.h"
#include "stubgen/constant_value.h"
#include "stubgen/stub.h"
#include "testgen/test_case.h"
#include "walk/output_location.h"
#include "walk/rendering.h"

// Writes the Java text of an interface in two passes. generateInterface first has
// build_object_to_expose store the extends list, the methods, the fields and the finished texts of
// the member types, then has reference_type_parse print what was stored, so the order cannot be
// swapped. Text grows in _text; nested texts move into _pieces, which stands before it. How a
// class is named depends on _namePlace, so each step sets the place before it names anything. The
// indentation level is shared by the whole run and starts at -1, so that the first
// generateInterface writes at level 0.
int Interface::indent_level = -1;

RString stubIndent(int level) {
  RString text = "";
  for (int i = 0; i < level; ++i) text += "    ";
  return text;
}

// An interface generated within a stub file takes the names in force at that moment, so that the
// file names its classes consistently. With none in force it owns a set, and a non-null _ownNames
// later tells text() to complete the names itself.
Interface::Interface() : _names(CurrentStubNames::get()) {
  if (_names == nullptr) {
    _ownNames = std::make_unique<StubNames>();
    _names = _ownNames.get();
  }
}

namespace {

// The class or interface a member type is declared in; null for a top-level
// type.
const a_reference_type* enclosingTypeOf(const a_reference_type* type) {
  if (type->scope != nullptr && type->scope->kind == sk_reference_type && type->scope->declaration != nullptr &&
      (type->scope->declaration->kind == dk_class || type->scope->declaration->kind == dk_interface)) {
    return static_cast<const a_reference_type*>(type->scope->declaration);
  }
  return nullptr;
}

}  // namespace

Interface::~Interface() = default;

RString Interface::GetIndentStr() { return stubIndent(indent_level); }

RString Interface::_getInitialValue(const RString& typeName) { return testCase::_getInitialValue(typeName); }

RString Interface::className(const a_reference_type* type) {
  if (type == nullptr || type->name == nullptr || type->name_length == 0) return "";
  return names().reference(type, _namePlace);
}

RString Interface::typeText(a_type_reference* reference) {
  return erasedTypeText(
      reference, [this](a_reference_type* type) { return className(type); },
      [this](a_type_reference* other) { return get_type_Name(other); }, [](a_reference_type*) {});
}

// Leaves the stored text in place, unlike takeText. Names shared with a stub file stay uncompleted
// here, because the file completes its text once it is whole.
RString Interface::text() {
  RString joined = _pieces.joined(_text);
  if (_ownNames == nullptr) return joined;
  return _ownNames->complete(walk::textOf(joined)).c_str();
}

void Interface::generateInterface(a_reference_type* type) {
  if (type == nullptr || type->kind != dk_interface) return;
  // Keeps these names in force until the method returns, so that the Interface and Stub objects
  // created for member types find them in their constructors and share them.
  const CurrentStubNames current(_names);
  _type = type;
  ++indent_level;
  build_object_to_expose(type, 0);
  reference_type_parse(type, nullptr);
  --indent_level;
}

void Interface::build_object_to_expose(a_reference_type* type, int level) {
  if (type == nullptr || type->kind != dk_interface) return;
  const a_class_reference* first = type->interfaces;
  // The extended interfaces stand outside the interface's body.
  _namePlace = NamePlace{enclosingTypeOf(type), type};
  if (first != nullptr && first->reference_type != nullptr && first->reference_type->kind == dk_interface) {
    // The written list is the erased one with its type arguments.
    const a_type_reference_list* written = type->written_interfaces;
    // The erased list and the written one are walked in step. A written entry is used only when it
    // names the same declaration, as Comparable<String> does for Comparable; when it is missing or
    // differs, the erased name is written.
    for (const a_class_reference* i = first; i != nullptr; i = i->next) {
      const a_type_reference* ref = written != nullptr ? written->reference : nullptr;
      if (written != nullptr) written = written->next;
      if (i != first) _extendsList += ", ";
      _extendsList += GetIndentStr();
      if (ref != nullptr && ref->type != nullptr && ref->type->declaration == i->reference_type) {
        _extendsList += _generic.typeName(ref);
      } else {
        _extendsList += className(i->reference_type);
      }
    }
    _hasExtends = 1;
  }
  // From here on names are seen from inside the body. The fields that reference_type_parse writes
  // later still rely on this place.
  _namePlace = NamePlace{type, nullptr};
  forEachMember(type, [&](a_declaration* member) {
    if (member->is_error) return;
    switch (member->kind) {
      case dk_method: {
        auto* method = static_cast<a_method*>(member);
        if ((method->modifiers & MOD_PRIVATE) != 0 || (level > 0 && method->is_constructor)) break;
        RString key = GetIndentStr();
        key += build_method_name(method);
        collectOnce(_methodSignatures, _methods, key, method);
        break;
      }
      case dk_variable: {
        auto* field = static_cast<a_variable*>(member);
        if ((field->modifiers & MOD_PRIVATE) != 0) break;
        collectOnce(_fieldSignatures, _fields, build_attribute_name(field), field);
        break;
      }
      case dk_interface: {
        // The level rises here and once more in generateInterface, so a member of an interface at
        // level 0 is written at level 2. The class case below reaches the same depth by starting
        // the stub at indent_level + 1.
        ++indent_level;
        Interface nested;
        nested.generateInterface(static_cast<a_reference_type*>(member));
        --indent_level;
        _nestedInterfaces.push_back(nested.takeText());
        break;
      }
      case dk_class: {
        // Stub has its own static level, so it is set for the member class and put back
        // afterwards; otherwise later stubs would start from the wrong depth.
        const int saved = Stub::indent_level;
        Stub::indent_level = indent_level + 1;
        Stub nested;
        nested.generateClassStub(static_cast<a_reference_type*>(member));
        Stub::indent_level = saved;
        // Only the class section is taken. The nested stub's import lines are dropped, as imports
        // belong at the head of the file.
        _nestedClasses.push_back(nested.takeClassSection());
        break;
      }
      default:
        break;
    }
  });
}

void Interface::reference_type_parse(a_reference_type* type, void* context) {
  if (type == nullptr) return;
  _text += GetIndentStr();
  // An interface is implicitly abstract, and a member interface implicitly static, so only the
  // access keywords are written.
  modifier_parse(type->modifiers, context, 1);
  // An annotation type extends Annotation implicitly and may not say so.
  const bool annotation = type->form == tf_annotation;
  _text += annotation ? " @interface " : " interface ";
  _text += walk::declarationName(type);
  // The type parameters' bounds stand outside the interface's body.
  const NamePlace around = _namePlace;
  _namePlace = NamePlace{enclosingTypeOf(type), type};
  _text += _generic.typeParameterList(type->type_parameters);
  _namePlace = around;
  _text += " ";
  if (_hasExtends && !annotation) {
    _text += "extends ";
    _text += _extendsList;
  }
  _text += "{\n\n";
  for (int i = 0; i < _fields._count; ++i) variable_parse(_fields[i]);
  for (int i = 0; i < _methods._count; ++i) method_parse(_methods[i], context);
  _text += "\n";
  // Each splice moves the text so far and then the nested text into _pieces, so that what is
  // appended to _text afterwards, the closing brace included, follows the member types.
  for (TextPieces& nested : _nestedInterfaces) _pieces.splice(_text, std::move(nested));
  for (TextPieces& nested : _nestedClasses) _pieces.splice(_text, std::move(nested));
  _nestedInterfaces.clear();
  _nestedClasses.clear();
  _text += GetIndentStr();
  _text += "}\n\n";
}

TextPieces Interface::takeText() {
  TextPieces text = std::move(_pieces);
  _pieces = TextPieces();
  // _text goes last because it follows everything held in _pieces. Both members are reset
  // explicitly, since the content of a moved-from object is not to be relied on.
  text.add(std::move(_text));
  _text = "";
  return text;
}

void Interface::modifier_parse(unsigned short modifiers, void* /*context*/, int accessOnly) {
  if ((modifiers & MOD_PUBLIC) != 0) _text += "public ";
  if ((modifiers & MOD_PROTECTED) != 0) _text += "protected ";
  if ((modifiers & MOD_PRIVATE) != 0) _text += "private ";
  if (accessOnly) return;
  if ((modifiers & MOD_FINAL) != 0) _text += "final ";
  if ((modifiers & MOD_STATIC) != 0) _text += "static ";
  if ((modifiers & MOD_SYNCHRONIZED) != 0) _text += "synchronized ";
  // Java does not allow native on an interface method, so the keyword is kept only as a comment.
  if ((modifiers & MOD_NATIVE) != 0) _text += "/* native */ ";
  if ((modifiers & MOD_TRANSIENT) != 0) _text += "transient ";
  if ((modifiers & MOD_VOLATILE) != 0) _text += "volatile ";
  if ((modifiers & MOD_STRICTFP) != 0) _text += "strictfp ";
}

RString Interface::variable_parse(a_variable* variable) {
  if (variable == nullptr) return "";
  _text += stubIndent(indent_level + 1);
  modifier_parse(variable->modifiers, nullptr, 0);
  const RString typeName = _generic.typeName(variable->type);
  if (typeName.get_length() > 0) {
    _text += typeName;
    _text += " ";
    _text += walk::declarationName(variable);
    _text += " = ";
    // A constant keeps its value: code compiled against the stub may need it
    // as a constant (case labels), distinct from the others.
    const std::optional<std::string> constant = stubgen::constantLiteral(variable);
    // A field of an interface must have an initializer, so one without a constant literal gets the
    // initial value for its type.
    _text += constant ? RString(constant->c_str()) : _getInitialValue(typeName);
    _text += ";\n";
  }
  return "";
}

void Interface::method_parse(a_method* method, void* /*context*/) {
  if (method == nullptr || method->is_implicit) return;
  // Static and default methods of an interface must have a body.
  const bool withBody = (method->modifiers & MOD_STATIC) != 0 || method->is_default;
  // The method's type parameters are in scope in its whole signature, from the result to the
  // throws clause. The place returns to the body before the early return below, so both exits
  // leave it right for the next member.
  _namePlace = NamePlace{_type, method};
  _text += "\n";
  _text += stubIndent(indent_level + 1);
  modifier_parse(method->modifiers, nullptr, 0);
  if (method->is_default) _text += "default ";
  const RString typeParameters = _generic.typeParameterList(method->type_parameters);
  if (typeParameters.get_length() > 0) {
    _text += typeParameters;
    _text += " ";
  }
  RString resultName = "";
  if (method->result_type != nullptr) {
    resultName = _generic.typeName(method->result_type);
    _text += resultName;
    _text += " ";
  }
  _text += get_method_name(method);
  _text += "(";
  int counter = 0;
  if (method->parameters != nullptr) {
    for (a_declaration* parameter = method->parameters->declarations; parameter != nullptr;
         parameter = parameter->next) {
      if (counter > 0) _text += ", ";
      // Only the last parameter can be the varargs one: in f(String a, int... b) the flag is false
      // for a and true for b. It reaches parameter_parse through the member and is cleared right
      // after the call.
      _varargsParameter = method->is_varargs && parameter->next == nullptr;
      parameter_parse(parameter, &counter);
      _varargsParameter = false;
      ++counter;
    }
  }
  _text += ")";
  if (method->throws != nullptr) {
    _text += " throws ";
    const a_type_reference_list* written = method->written_throws;
    for (const a_class_reference* t = method->throws; t != nullptr; t = t->next) {
      const a_type_reference* ref = written != nullptr ? written->reference : nullptr;
      if (written != nullptr) written = written->next;
      if (t != method->throws) _text += ", ";
      // A type variable is thrown as written; a class as the erased list names it.
      _text += ref != nullptr && ref->type_variable != nullptr ? _generic.typeName(ref) : className(t->reference_type);
    }
  }
  // This is the default of an annotation element, as in int size() default 3, and not the keyword
  // that marks a method with a body.
  if (method->default_value != nullptr) {
    _text += " default ";
    _text += conv_unicode_to_text(method->default_value, method->default_value_length);
  }
  _namePlace = NamePlace{_type, nullptr};
  if (!withBody) {
    _text += ";\n";
    return;
  }
  _text += " {";
  // A body must return a value unless the method is void, whose body is written as { }. An empty
  // resultName means that no result type was written, so nothing is returned either.
  if (resultName.get_length() > 0 && resultName != "void") {
    _text += " return ";
    _text += _getInitialValue(resultName);
    _text += ";";
  }
  _text += " }\n";
}

void Interface::parameter_parse(a_declaration* parameter, void* context) {
  if (parameter == nullptr || parameter->kind != dk_variable || parameter->is_error) return;
  auto* variable = static_cast<a_variable*>(parameter);
  modifier_parse(variable->modifiers, nullptr, 0);
  _text += _varargsParameter ? _generic.varargsTypeName(variable->type) : _generic.typeName(variable->type);
  _text += " ";
  if (variable->name != nullptr && variable->name_length > 0) {
    _text += walk::declarationName(variable);
  } else {
    // An unnamed parameter is numbered by its position from 0, so the second one becomes p1;
    // without a counter it is p0.
    _text += "p";
    _text += context == nullptr ? 0 : *static_cast<int*>(context);
  }
}
