// Stub: the class text of a stubbed class, its members, the superclass
// constructor arguments, the copied imports and the writing of the file.
#include "stubgen/stub.h"

#include <QStringList>

#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

#include "driver/messages.h"
#include "driver/settings.h"
#include "frontend/front_end.h"
#include "stubgen/constant_value.h"
#include "stubgen/interface.h"
#include "testgen/test_case.h"
#include "walk/output_location.h"
#include "walk/rendering.h"

int stub_deep_function = 0;
int Stub::indent_level = -1;

namespace {

constexpr const char* kContext = "Tavlin";
const char* const kNoSuperConstructor =
    QT_TRANSLATE_NOOP("Tavlin", "Warning: Stub generation without available constructor for %1\n");
const char* const kTypeYourCode = QT_TRANSLATE_NOOP("Tavlin", "Please type your code hereafter\n\n");

constexpr int kMaxProposalDepth = 20;

// The type a member type is declared in, whose body holds its header; null
// for a top-level type.
const a_reference_type* enclosingStubType(const a_reference_type* type) {
  if (type->scope == nullptr || type->scope->kind != sk_reference_type) return nullptr;
  const a_declaration* owner = type->scope->declaration;
  if (owner == nullptr || (owner->kind != dk_class && owner->kind != dk_interface)) return nullptr;
  return static_cast<const a_reference_type*>(owner);
}

bool isClassOrInterface(const a_declaration* declaration) {
  return declaration != nullptr && (declaration->kind == dk_class || declaration->kind == dk_interface);
}

const a_reference_type* outermostStubType(const a_reference_type* type) {
  while (const a_reference_type* owner = enclosingStubType(type)) type = owner;
  return type;
}

// The instance methods java.lang.Enum declares final, by name and number of
// parameters: an enum cannot declare them.
bool isFinalInEnum(const RString& name, int parameters) {
  static constexpr const char* kNoParameter[] = {"name",  "ordinal",  "hashCode",          "getDeclaringClass",
                                                 "clone", "finalize", "describeConstable"};
  if (parameters == 1) return name == "equals" || name == "compareTo";
  if (parameters != 0) return false;
  for (const char* method : kNoParameter) {
    if (name == method) return true;
  }
  return false;
}

// Whether a reference is a type variable or an array of one.
bool namesTypeVariable(const a_type_reference* reference) {
  for (const a_type_reference* r = reference; r != nullptr; r = r->element) {
    if (r->type_variable != nullptr) return true;
  }
  return false;
}

}  // namespace

// The result name is settled once the package of the first class is known,
// so that only the name the file is written under is claimed for the run and
// only an older file of that name is renamed.
Stub::Stub(RString sourceFileName, RString outputDirectory, RString resultName, RString resultExtension)
    : codeGen(std::move(sourceFileName), std::move(outputDirectory), std::move(resultName),
              std::move(resultExtension), 1, ProposedName{}),
      _ownNames(std::make_unique<StubNames>()),
      _names(_ownNames.get()) {
  _importSection += "import ";
  _importSection += Settings::_testTarget;
  _importSection += ".framework.*;\n";
}

// A member class's or later class's stub writes no file, so it takes no
// result name: computing one would rename or create files outside the
// output directory.
Stub::Stub() : codeGen("", "", "", "", 0, ProposedName{}), _nested(true), _names(CurrentStubNames::get()) {
  if (_names == nullptr) {
    _ownNames = std::make_unique<StubNames>();
    _names = _ownNames.get();
  }
  forgoResultFile();
  _importSection += "import ";
  _importSection += Settings::_testTarget;
  _importSection += ".framework.*;\n";
}

Stub::~Stub() = default;

RString Stub::indentAt(int level) { return stubIndent(level); }

RString Stub::GetIndentStr() { return stubIndent(indent_level); }

RString Stub::className(const a_reference_type* type) {
  if (type == nullptr || type->name == nullptr || type->name_length == 0) return "";
  return names().reference(type, _namePlace);
}

RString Stub::typeText(a_type_reference* reference) {
  return erasedTypeText(
      reference,
      [this](a_reference_type* type) {
        _storePackageName(type);
        return className(type);
      },
      [this](a_type_reference* other) { return get_type_Name(other); },
      [this](a_reference_type* array) { _storePackageName(array); });
}

RString Stub::creationName(a_reference_type* type, const RString& proposed) {
  if (isClassOrInterface(type)) return className(type);
  if (type->kind == dk_array && type->element_type != nullptr && isClassOrInterface(type->element_type->declaration)) {
    return className(type->element_type->declaration);
  }
  return proposed;
}

std::vector<const a_reference_type*> Stub::typesNamed(const std::vector<a_reference_type*>& classes) {
  Stub stub;
  stub._quiet = true;
  const CurrentStubNames current(stub._names);
  for (a_reference_type* type : classes) stub.generateClassStub(type);
  return stub.names().namedTypes();
}

void Stub::generateClassStub(a_reference_type* type) {
  if (type == nullptr || (type->kind != dk_class && type->kind != dk_interface)) return;
  const CurrentStubNames current(_names);
  if (!_nested) names().addTopLevelType(type);
  if (type->kind == dk_interface) {
    Interface generated;
    Interface::indent_level = indent_level;
    generated.generateInterface(type);
    --Interface::indent_level;
    // Interfaces after the first class keep their place among the classes.
    if (_classDone) {
      _followingClasses.add(generated.text());
    } else {
      if (_firstInterface == nullptr) _firstInterface = type;
      _leadingInterfaces.add(generated.text());
    }
    return;
  }
  ++indent_level;
  if (!_classDone) {
    build_object_to_expose(type, 0);
    reference_type_parse(type, nullptr);
    _classDone = 1;
  } else {
    Stub following;
    following.build_object_to_expose(type, 0);
    following.reference_type_parse(type, nullptr);
    _followingClasses.add(following.classSection());
  }
  --indent_level;
}

void Stub::build_object_to_expose(a_reference_type* type, int level) {
  if (type == nullptr || type->kind != dk_class) return;
  // A class whose constructors are all private keeps them: without any, Java
  // would give the stub a public one, and a nested subclass could not call
  // the constructor it calls in the class.
  const bool keepPrivateConstructors = stubConstructors(type, false).empty();
  forEachMember(type, [&](a_declaration* member) {
    if (member->is_error) return;
    switch (member->kind) {
      case dk_class: {
        Stub nested;
        nested.generateClassStub(static_cast<a_reference_type*>(member));
        _nestedClasses.push_back(nested.takeClassSection());
        break;
      }
      case dk_interface: {
        Interface nested;
        Interface::indent_level = indent_level;
        nested.generateInterface(static_cast<a_reference_type*>(member));
        _nestedInterfaces.push_back(nested.takeText());
        break;
      }
      case dk_method: {
        auto* method = static_cast<a_method*>(member);
        const bool kept = method->is_constructor && keepPrivateConstructors;
        if (((method->modifiers & MOD_PRIVATE) != 0 && !kept) || (level > 0 && method->is_constructor)) break;
        collectOnce(_methodSignatures, _methods, build_method_name(method), method);
        break;
      }
      case dk_variable: {
        auto* field = static_cast<a_variable*>(member);
        if ((field->modifiers & MOD_PRIVATE) != 0) break;
        collectOnce(_fieldSignatures, _fields, build_attribute_name(field), field);
        break;
      }
      default:
        break;
    }
  });
  // The stub is concrete: what the class leaves abstract gets a body too.
  if (level == 0) _inherited.collect(type);
}

RString Stub::unitPackage(const a_reference_type* type) { return typeUnitPackage(type); }

RString Stub::startFileFor(a_reference_type* type) {
  const RString packageName = unitPackage(type);
  if (!_nested && resultNamePending()) {
    if (packageName.get_length() > 0) {
      manageDirectory(packageName);
    } else {
      settleResultFileName();
    }
  }
  if (packageName.get_length() > 0) {
    RString line = "package ";
    line += packageName;
    line += ";\n\n";
    _importSection.prepend(line);
  }
  if (!_nested) names().setPackage(packageName);
  const a_compilation_unit* unit = type->compilation_unit;
  if (unit != nullptr && unit->kind == cuk_java_source) import_parse(unit->imports, nullptr);
  return packageName;
}

void Stub::addPackage(const RString& packageName) {
  if (packageName.get_length() == 0 || !_packageNames.emplace(walk::textOf(packageName)).second) return;
  _packages.add(packageName);
}

void Stub::clearPackages() {
  _packages.clear();
  _packageNames.clear();
}

// A copied import is kept only when the stub uses what it names, and the
// packages of the types named in member and later classes are imported
// too: the stub file's names settle that once it is whole.
void Stub::appendOnDemandImports() {
  for (int i = 0; i < _packages._count; ++i) {
    const auto copied = _copiedOnDemand.find(std::string(walk::textOf(_packages[i])));
    if (!_nested && copied != _copiedOnDemand.end()) {
      _importSection += names().onDemandImport(_packages[i], copied->second);
      continue;
    }
    _importSection += "import ";
    _importSection += _packages[i];
    _importSection += ".*;\n";
    if (!_nested) names().writtenOnDemandImport(_packages[i]);
  }
  if (!_nested) _importSection += names().remainingImports();
}

void Stub::reference_type_parse(a_reference_type* type, void* context) {
  clearPackages();
  if (type == nullptr) return;
  _type = type;
  const RString packageName = startFileFor(type);
  for (int i = 0; i < _leadingInterfaces._count; ++i) _classSection += _leadingInterfaces[i];

  _classSection += GetIndentStr();
  // The header's names stand outside the class's body, where its type
  // parameters are in scope.
  _namePlace = NamePlace{enclosingStubType(type), type};
  writeClassHead(type, context);
  appendSupertypes(type, context);
  _namePlace = NamePlace{type, nullptr};
  if (type->form == tf_enum) writeEnumConstants(type);
  _classSection += GetIndentStr();
  addPackage(packageName);


  for (TextPieces& nested : _nestedInterfaces) appendNested(std::move(nested));
  for (TextPieces& nested : _nestedClasses) appendNested(std::move(nested));
  _nestedInterfaces.clear();
  _nestedClasses.clear();
  _currentType = type;
  _components.clear();
  _constructorsByArity.clear();
  if (type->form == tf_record) {
    _components = recordComponents(type);
    for (const a_method* constructor : stubConstructors(type, true)) ++_constructorsByArity[parameterCount(constructor)];
  }
  for (int i = 0; i < _fields._count; ++i) {
    if (!_fields[i]->is_enum_constant) variable_parse(_fields[i]);
  }
  for (int i = 0; i < _methods._count; ++i) {
    if (!isImplicitEnumMethod(type, _methods[i]) && !isFinalEnumMethod(type, _methods[i])) {
      method_parse(_methods[i], context);
    }
  }
  for (const InheritedMethods::Inherited& inherited : _inherited.methods()) {
    if (!isFinalEnumMethod(type, inherited.method)) writeMethod(inherited.method, inherited.bindings);
  }
  _currentType = nullptr;
  _classSection += get_Interface_Body();
  _classSection += "\n";
  _classSection += GetIndentStr();
  _classSection += "}\n\n";
  appendOnDemandImports();
}

void Stub::appendSupertypes(a_reference_type* type, void* /*context*/) {
  // An enum's or record's implicit superclass cannot be written.
  const bool writtenSuperclass = type->form != tf_enum && type->form != tf_record;
  if (writtenSuperclass && type->superclass != nullptr && type->superclass->reference_type != nullptr) {
    a_reference_type* superclass = type->superclass->reference_type;
    const RString superName = walk::declarationName(superclass);
    _classSection += " extends ";
    const a_type_reference* written = type->written_superclass;
    if (written != nullptr && written->type != nullptr && written->type->declaration == superclass) {
      _classSection += _generic.typeName(written);
    } else {
      _classSection += className(superclass);
      _storePackageName(superclass);
    }
    int ok = 0;
    _namePlace = NamePlace{type, nullptr};
    const RString arguments = proposedArguments(superclass, ok);
    if (ok != 0) {
      _superArguments = arguments;
    } else {
      if (!_quiet) printMessage(kContext, kNoSuperConstructor, QStringList{fromLocal(superName)});
      _superArguments = "null";
    }
    _superQualifier = superQualifier(superclass);
  }
  _namePlace = NamePlace{enclosingStubType(type), type};
  if (type->interfaces != nullptr) {
    _classSection += " implements ";
    // The written list is the erased one with its type arguments.
    const a_type_reference_list* written = type->written_interfaces;
    for (const a_class_reference* i = type->interfaces; i != nullptr; i = i->next) {
      const a_type_reference* ref = written != nullptr ? written->reference : nullptr;
      if (written != nullptr) written = written->next;
      if (ref != nullptr && ref->type != nullptr && ref->type->declaration == i->reference_type) {
        _classSection += _generic.typeName(ref);
      } else {
        _classSection += className(i->reference_type);
        _storePackageName(i->reference_type);
      }
      _classSection += ", ";
    }
    _classSection += "InterStub ";
    _classSection += "{\n";
  } else {
    _classSection += " implements ";
    _classSection += "InterStub";
    _classSection += "{\n";
  }
}

// The modifiers, the keyword and the name of a class, an enum or a record
// with its components. An enum cannot be declared final (the model marks one
// without constant bodies so); a constant with a body is written without it.
void Stub::writeClassHead(a_reference_type* type, void* context) {
  switch (type->form) {
    case tf_enum:
      modifier_parse(type->modifiers & ~(MOD_FINAL | MOD_ABSTRACT), context);
      _classSection += "enum ";
      _classSection += walk::declarationName(type);
      return;
    case tf_record: {
      modifier_parse(type->modifiers, context);
      _classSection += "record ";
      _classSection += walk::declarationName(type);
      _classSection += _generic.typeParameterList(type->type_parameters);
      _classSection += "(";
      bool first = true;
      for (a_variable* component : recordComponents(type)) {
        if (!first) _classSection += ", ";
        first = false;
        _classSection += _generic.typeName(component->type);
        _classSection += " ";
        _classSection += walk::declarationName(component);
      }
      _classSection += ")";
      return;
    }
    default:
      modifier_parse(type->modifiers, context);
      declaration_kind_parse(type->kind);
      _classSection += " ";
      _classSection += walk::declarationName(type);
      _classSection += _generic.typeParameterList(type->type_parameters);
      return;
  }
}

// The constants first in the body, each with the arguments proposed for the
// enum's own constructors.
void Stub::writeEnumConstants(a_reference_type* type) {
  int ok = 0;
  const RString arguments = proposedArguments(type, ok);
  _classSection += indentAt(indent_level + 1);
  bool first = true;
  forEachMember(type, [&](a_declaration* member) {
    if (member->kind != dk_variable || !static_cast<a_variable*>(member)->is_enum_constant) return;
    if (!first) _classSection += ", ";
    first = false;
    _classSection += walk::declarationName(member);
    if (ok != 0 && arguments.get_length() > 0) {
      _classSection += "(";
      _classSection += arguments;
      _classSection += ")";
    }
  });
  _classSection += ";\n";
}

std::vector<a_variable*> Stub::recordComponents(a_reference_type* type) {
  std::vector<a_variable*> components;
  forEachMember(type, [&](a_declaration* member) {
    if (member->kind == dk_variable && static_cast<a_variable*>(member)->is_record_component) {
      components.push_back(static_cast<a_variable*>(member));
    }
  });
  return components;
}

// values() and valueOf(String), which a class file of an enum declares and
// Java declares implicitly in the stub.
bool Stub::isImplicitEnumMethod(a_reference_type* type, a_method* method) {
  if (type->form != tf_enum || method->is_constructor || (method->modifiers & MOD_STATIC) == 0) return false;
  const RString name = walk::declarationName(method);
  const int count = parameterCount(method);
  if (name == "values") return count == 0;
  if (name != "valueOf" || count != 1) return false;
  bool takesString = false;
  forEachParameter(method, [&](a_variable* parameter) {
    takesString = codeGen::get_type_Name(parameter->type) == "String";
  });
  return takesString;
}

// An interface's equals(Object), hashCode() and the like are implemented by
// java.lang.Enum, finally: an enum's stub leaves them out.
bool Stub::isFinalEnumMethod(const a_reference_type* type, const a_method* method) {
  if (type->form != tf_enum || method->is_constructor || (method->modifiers & MOD_STATIC) != 0) return false;
  return isFinalInEnum(walk::declarationName(method), parameterCount(method));
}

// A record's canonical constructor takes its components' types in order.
bool Stub::isCanonicalConstructor(a_method* constructor) {
  if (constructor->is_compact) return true;
  std::size_t i = 0;
  bool same = true;
  forEachParameter(constructor, [&](a_variable* parameter) {
    same = same && i < _components.size() &&
           codeGen::get_type_Name(parameter->type) == codeGen::get_type_Name(_components[i]->type);
    ++i;
  });
  return same && i == _components.size();
}

// The first statement of a constructor's stub: super(...) with the proposed
// arguments in a class, this(...) with the components' default values in a
// record's other constructors; none in an enum and in a record's canonical
// constructor, which is written compact.
void Stub::writeConstructorCall(a_method* constructor, int level) {
  const a_type_form form = _currentType == nullptr ? tf_class : _currentType->form;
  if (form == tf_enum || (form == tf_record && isCanonicalConstructor(constructor))) return;
  _classSection += indentAt(level + 2);
  if (form != tf_record) {
    _classSection += _superQualifier;
    _classSection += "super(";
    _classSection += _superArguments;
    _classSection += ");\n";
    return;
  }
  const std::vector<a_variable*>& components = _components;
  // A null is cast where another constructor takes as many arguments.
  const auto arity = _constructorsByArity.find(static_cast<int>(components.size()));
  const int sameArity = arity == _constructorsByArity.end() ? 0 : arity->second;
  _classSection += "this(";
  for (std::size_t i = 0; i < components.size(); ++i) {
    if (i > 0) _classSection += ", ";
    const RString typeName = get_type_Name(components[i]->type);
    const RString initial = _getInitialValue(typeName);
    if (initial == "null" && sameArity > 1) {
      _classSection += "(";
      _classSection += typeName;
      _classSection += ") null";
    } else {
      _classSection += initial;
    }
  }
  _classSection += ");\n";
}

void Stub::appendNested(TextPieces&& nested) {
  _classSection += "\n";
  _sectionPieces.splice(_classSection, std::move(nested));
  _classSection += "\n";
}

RString Stub::classSection() {
  RString text = _sectionPieces.joined(_classSection);
  if (!ownsNames()) return text;
  return names().complete(walk::textOf(text)).c_str();
}

TextPieces Stub::takeClassSection() {
  TextPieces text = std::move(_sectionPieces);
  _sectionPieces = TextPieces();
  text.add(std::move(_classSection));
  _classSection = "";
  return text;
}

void Stub::completeInterfaceOnlyFile() {
  if (_classDone || _firstInterface == nullptr) return;
  clearPackages();
  _type = _firstInterface;
  addPackage(startFileFor(_firstInterface));
  for (int i = 0; i < _leadingInterfaces._count; ++i) _classSection += _leadingInterfaces[i];
  appendOnDemandImports();
  _classDone = 1;
}

void Stub::method_parse(a_method* method, void* /*context*/) { writeMethod(method, nullptr); }

void Stub::writeMethod(a_method* method, const walk::TypeBindings* bindings) {
  if (method == nullptr || method->is_implicit) return;
  const int level = indent_level;
  const RString key = build_method_name(method);
  const NamePlace around = _namePlace;
  _namePlace = NamePlace{_type, method};
  _classSection += "\n";
  _classSection += indentAt(level + 1);
  modifier_parse(method->modifiers, nullptr);
  const RString typeParameters = _generic.typeParameterList(method->type_parameters, bindings);
  if (typeParameters.get_length() > 0) {
    _classSection += typeParameters;
    _classSection += " ";
  }
  RString resultName = "";
  bool returnsValue = false;
  if (method->result_type != nullptr) {
    resultName = _generic.typeName(method->result_type, bindings);
    _classSection += resultName;
    _classSection += " ";
    returnsValue = resultName != "void";
  }
  _classSection += get_method_name(method);
  // A record's canonical constructor is written compact: its parameters
  // are the components, and the fields are assigned implicitly.
  const bool compact = method->is_constructor && _currentType != nullptr && _currentType->form == tf_record &&
                       isCanonicalConstructor(method);
  if (!compact) _classSection += "(";
  int counter = 0;
  bool first = true;
  if (!compact && method->parameters != nullptr) {
    for (a_declaration* parameter = method->parameters->declarations; parameter != nullptr;
         parameter = parameter->next) {
      if (!first) _classSection += ", ";
      first = false;
      if (parameter->kind == dk_variable) {
        auto* variable = static_cast<a_variable*>(parameter);
        modifier_parse(variable->modifiers, nullptr);
        _classSection += parameterTypeName(variable, method->is_varargs && parameter->next == nullptr, bindings);
        _classSection += " ";
        if (variable->name != nullptr && variable->name_length > 0) {
          _classSection += walk::declarationName(variable);
        } else {
          _classSection += "p";
          _classSection += counter;
        }
      }
      ++counter;
    }
  }
  if (!compact) _classSection += ")";
  appendThrows(method, bindings);
  _namePlace = around;
  _classSection += " {\n";
  if (method->is_constructor) writeConstructorCall(method, level);
  const RString result = resultLocalName(method);
  if (returnsValue) {
    _classSection += indentAt(level + 2);
    _classSection += resultName;
    _classSection += " ";
    _classSection += result;
    _classSection += " = ";
    _classSection += _getInitialValue(resultName);
    _classSection += ";\n";
  }
  if (!isStatic(method->modifiers)) {
    _classSection += indentAt(level + 2);
    _classSection += "entermethod(\"";
    _classSection += key;
    _classSection += "\");\n";
    _classSection += indentAt(level + 2);
    _classSection += "//";
    _classSection += local8Bit(translate(kContext, kTypeYourCode));
    _classSection += "\n";
    _classSection += indentAt(level + 2);
    _classSection += "exitmethod(\"";
    _classSection += key;
    _classSection += "\");";
  }
  _classSection += "\n";
  if (returnsValue) {
    _classSection += indentAt(level + 2);
    _classSection += "return ";
    _classSection += result;
    _classSection += ";\n";
  }
  _classSection += indentAt(level + 1);
  _classSection += "}\n";
}

// "ret", or, when a parameter is named so, "ret" with the first number no
// parameter is named with.
RString Stub::resultLocalName(const a_method* method) {
  std::unordered_set<std::string> names;
  forEachParameter(method, [&](a_variable* parameter) {
    if (parameter->name != nullptr && parameter->name_length > 0) {
      names.emplace(walk::textOf(walk::declarationName(parameter)));
    }
  });
  if (names.count("ret") == 0) return "ret";
  for (int number = 0;; ++number) {
    std::string name = "ret" + std::to_string(number);
    if (names.count(name) == 0) return name.c_str();
  }
}

RString Stub::parameterTypeName(const a_variable* parameter, bool varargs, const walk::TypeBindings* bindings) {
  return varargs ? _generic.varargsTypeName(parameter->type, bindings) : _generic.typeName(parameter->type, bindings);
}

void Stub::appendThrows(const a_method* method, const walk::TypeBindings* bindings) {
  if (method->throws == nullptr) return;
  _classSection += " throws ";
  const a_type_reference_list* written = method->written_throws;
  for (const a_class_reference* t = method->throws; t != nullptr; t = t->next) {
    if (t != method->throws) _classSection += ", ";
    const a_type_reference* ref = written != nullptr ? written->reference : nullptr;
    if (written != nullptr) written = written->next;
    // A type variable is thrown as written; a class as the erased list names it.
    if (ref != nullptr && ref->type_variable != nullptr) {
      _classSection += _generic.typeName(ref, bindings);
    } else {
      _classSection += className(t->reference_type);
      _storePackageName(t->reference_type);
    }
  }
}

RString Stub::variable_parse(a_variable* variable) {
  if (variable == nullptr) return "";
  ++indent_level;
  _classSection += GetIndentStr();
  modifier_parse(variable->modifiers, nullptr);
  const RString typeName = _generic.typeName(variable->type);
  if (typeName.get_length() > 0) {
    _classSection += typeName;
    _classSection += " ";
    _classSection += walk::declarationName(variable);
    _classSection += " = ";
    // A constant keeps its value: code compiled against the stub may need it
    // as a constant (case labels), distinct from the others.
    const std::optional<std::string> constant = stubgen::constantLiteral(variable);
    _classSection += constant ? RString(constant->c_str()) : _getInitialValue(typeName);
    _classSection += ";\n";
  }
  --indent_level;
  return "";
}

void Stub::parameter_parse(a_declaration* parameter, void* context) {
  if (parameter == nullptr || parameter->kind != dk_variable) return;
  auto* variable = static_cast<a_variable*>(parameter);
  modifier_parse(variable->modifiers, nullptr);
  _classSection += _generic.typeName(variable->type);
  _classSection += " ";
  if (variable->name != nullptr && variable->name_length > 0) {
    _classSection += walk::declarationName(variable);
  } else {
    _classSection += "p";
    _classSection += context == nullptr ? 0 : *static_cast<int*>(context);
  }
}

void Stub::import_parse(an_import_declaration* first, void* /*context*/) {
  RString text = "";
  for (an_import_declaration* import = first; import != nullptr; import = import->next) {
    if (import->is_duplicate || import->is_module) continue;
    if (a_declaration* imported = import->imported) {
      text = "";
      for (const a_scope* scope = imported->scope; scope != nullptr; scope = scope->parent) {
        if (scope->kind == sk_package && scope->declaration != nullptr) {
          text += walk::declarationName(scope->declaration);
          text += ".";
        }
      }
      const bool isType = imported->kind == dk_class || imported->kind == dk_interface;
      auto* type = static_cast<a_reference_type*>(imported);
      // A type read from a class file is not in a package scope: its package
      // comes from its class file's directory.
      if (text.get_length() == 0 && isType) text = unitPackage(type);
      if (text.get_length() > 0 && !text.endBy(RString("."))) text += ".";
      const RString extra = isType ? GetExtraScopeName(type) : RString("");
      text += extra.get_length() > 0 ? extra : walk::declarationName(imported);
    }
    if (text.get_length() == 0) continue;
    // Only the imports of what the stub names are kept (StubNames); one
    // that was not resolved names nothing.
    const a_declaration* imported = import->imported;
    const bool namesType = imported != nullptr && (imported->kind == dk_class || imported->kind == dk_interface);
    if (import->on_demand) {
      addPackage(text);
      _copiedOnDemand.emplace(std::string(walk::textOf(text)),
                              namesType ? static_cast<const a_reference_type*>(imported) : nullptr);
    } else if (!_nested) {
      _importSection += names().singleTypeImport(namesType ? static_cast<const a_reference_type*>(imported) : nullptr,
                                                 text);
    } else {
      _importSection += "import ";
      _importSection += text;
      _importSection += ";\n";
    }
  }
}

void Stub::modifier_parse(unsigned short modifiers, void* /*context*/) {
  static constexpr const char* kKeywords[] = {"public ",  "protected ",      "private ",       "final ",
                                              "static ",  "synchronized ",   "/* abstract */ ", "/* native */ ",
                                              "transient ", "volatile ", "strictfp "};
  for (unsigned bit = 0; bit < 11; ++bit) {
    if ((modifiers & (1u << bit)) != 0) _classSection += kKeywords[bit];
  }
}

void Stub::declaration_kind_parse(unsigned char kind) {
  static constexpr const char* kKinds[] = {"package", "class", "interface", "array"};
  if (kind < 4) _classSection += kKinds[kind];
}

RString Stub::called_method_parse(a_declaration* declaration) {
  if (declaration != nullptr && declaration->kind == dk_method && declaration->scope != nullptr) {
    a_declaration* owner = declaration->scope->declaration;
    if (owner != nullptr && (owner->kind == dk_class || owner->kind == dk_interface)) {
      _storePackageName(static_cast<a_reference_type*>(owner));
    }
  }
  return "";
}

RString Stub::get_type_Name(a_type_reference* reference) {
  const RString text = codeGen::get_type_Name(reference);
  if (a_reference_type* type = referencedType(reference)) _storePackageName(type);
  return text;
}

void Stub::_storePackageName(a_reference_type* type) {
  if (type == nullptr || (type->kind != dk_class && type->kind != dk_interface && type->kind != dk_array)) return;
  addPackage(unitPackage(type));
  // A member or later class's own import lines are dropped: the file
  // imports the package.
  names().recordPackage(unitPackage(type));
}

RString Stub::_getInitialValue(const RString& typeName) { return testCase::_getInitialValue(typeName); }

int Stub::IsScalarType(a_type_reference* reference) { return testCase::IsScalarType(reference); }

RString Stub::get_Interface_Body() {
  _interfaceBody = "\n";
  const RString indent = indentAt(indent_level + 1);
  for (const char* line : {"public void entermethod(String name) {}\n", "public void exitmethod(String name) {}\n",
                           "public void fail(String name) {}\n"}) {
    _interfaceBody += indent;
    _interfaceBody += line;
  }
  return _interfaceBody;
}

// The candidates are the constructors the stub of the type has: its
// non-private ones; at the top of a superclass proposal, when there is none,
// the private ones, which only a class nested in the type can call and which
// its stub keeps. A null argument is cast to its parameter's type when
// another candidate takes as many arguments, so that the call is not
// ambiguous; a parameter whose proposal fails takes null when no candidate
// could be proposed whole.
RString Stub::constructor_type_parse_version_longue(a_reference_type* type, void* context, int& ok, int flag) {
  ok = 0;
  if (type == nullptr) return "";
  const int depth = stub_deep_function + 1;
  if (depth > kMaxProposalDepth) return "";
  const auto key = std::make_tuple(static_cast<const a_reference_type*>(type), depth, flag);
  if (const auto known = _proposals.find(key); known != _proposals.end()) {
    ok = known->second.ok;
    _lastCastTypes = known->second.castTypes;
    return known->second.text;
  }
  ok = 1;
  ++stub_deep_function;

  const bool isArray = type->kind == dk_array;
  std::vector<a_reference_type*> nameCasts;  // of the element proposal in an array's name
  bool withNew = true;
  RString name = proposalName(type, withNew, [&](a_reference_type* element) {
    return nestedProposal(element, context, ok, nameCasts);
  });
  if (flag != 0) name = creationName(type, name);
  RString expr = "";
  if (flag != 0) {
    if (withNew) expr += "new ";
    expr += name;
    if (!isArray) expr += "( ";
  }

  // Only the constructors the stub may call where it calls them; an inner
  // class cannot be created without an instance around it, which a
  // proposal does not have.
  std::vector<a_method*> candidates;
  const bool creatable = flag == 0 || isArray || (type->is_top_level && isAccessibleType(type));
  if (creatable) {
    for (a_method* constructor : stubConstructors(type, flag == 0)) {
      if (isArray || isAccessibleConstructor(type, constructor, flag == 0)) candidates.push_back(constructor);
    }
  }
  std::map<int, int> candidatesByArity;
  for (const a_method* constructor : candidates) ++candidatesByArity[parameterCount(constructor)];

  int min = 9999;
  RString best = "";
  std::vector<a_reference_type*> bestCasts;
  int fallbackMin = 9999;
  RString fallback = "";
  std::vector<a_reference_type*> fallbackCasts;
  for (a_method* constructor : candidates) {
    ok = 1;
    if (constructor->parameters == nullptr) continue;
    const bool castNulls = candidatesByArity[parameterCount(constructor)] > 1;
    RString args = "";
    RString nullArgs = "";  // the same, with null for each argument that failed
    std::vector<a_reference_type*> casts;
    std::vector<a_reference_type*> nullCasts;
    int count = 0;
    // Every argument must have been proposed: a failed proposal is no
    // expression, and the stub would not even parse.
    bool allProposed = true;
    forEachParameter(constructor, [&](a_variable* parameter) {
      if (parameter->type == nullptr || parameter->type->type == nullptr) return;
      if (count > 0) {
        args += ", ";
        nullArgs += ", ";
      }
      ++count;
      int argOk = 1;
      std::vector<a_reference_type*> argumentCasts;
      const RString argument =
          argumentProposal(type, parameter, castNulls, flag == 0, context, argOk, argumentCasts);
      if (argOk == 0) {
        allProposed = false;
        nullArgs += nullArgument(parameter, castNulls, nullCasts);
        return;
      }
      args += argument;
      nullArgs += argument;
      casts.insert(casts.end(), argumentCasts.begin(), argumentCasts.end());
      nullCasts.insert(nullCasts.end(), argumentCasts.begin(), argumentCasts.end());
    });
    if (flag != 0) {
      args += ")";
      nullArgs += ")";
    }
    if (count < min && allProposed) {
      min = count;
      best = args;
      bestCasts = std::move(casts);
    }
    if (count < fallbackMin) {
      fallbackMin = count;
      fallback = nullArgs;
      fallbackCasts = std::move(nullCasts);
    }
  }
  if (!candidates.empty() && min == 9999) {
    best = fallback;
    bestCasts = std::move(fallbackCasts);
  }
  if (isArray) best += "[1]";
  expr += best;
  if (candidates.empty() && !isArray) ok = 0;
  --stub_deep_function;
  bestCasts.insert(bestCasts.begin(), nameCasts.begin(), nameCasts.end());
  _proposals[key] = {expr, ok, bestCasts};
  _lastCastTypes = std::move(bestCasts);
  return expr;
}

// An inner superclass is created with an instance of its outer class: the
// class's own when the class is an inner class of it (or of a subclass of
// it), at any depth; otherwise one written before super, created by a
// proposal, or a null of the outer class where none can be.
RString Stub::superQualifier(a_reference_type* superclass) {
  if (superclass->is_top_level || superclass->kind != dk_class) return "";
  const a_reference_type* outer = enclosingStubType(superclass);
  if (outer == nullptr) return "";
  for (const a_reference_type* around = _type; around != nullptr && !around->is_top_level;) {
    around = enclosingStubType(around);
    if (around != nullptr && isSubclassOf(around, outer)) return "";
  }
  auto* outerType = const_cast<a_reference_type*>(outer);
  int ok = 0;
  std::vector<a_reference_type*> casts;
  const RString created = nestedProposal(outerType, nullptr, ok, casts);
  for (a_reference_type* cast : casts) _storePackageName(cast);
  RString text;
  if (ok != 0) {
    text = created;
  } else {
    _storePackageName(outerType);
    text = "((";
    text += className(outerType);
    text += ") null)";
  }
  text += ".";
  return text;
}

bool Stub::isSubclassOf(const a_reference_type* type, const a_reference_type* super) {
  for (int depth = 0; type != nullptr && depth < 64; ++depth) {
    if (type == super) return true;
    type = type->superclass == nullptr ? nullptr : type->superclass->reference_type;
  }
  return false;
}

bool Stub::samePackage(const a_reference_type* type) const {
  return _type != nullptr && unitPackage(type) == unitPackage(_type);
}

bool Stub::sameTopLevel(const a_reference_type* type) const {
  return _type != nullptr && outermostStubType(type) == outermostStubType(_type);
}

// A class is accessible when it and every class around it are: a public one
// everywhere, a private one inside its top-level class, any other inside
// its package.
bool Stub::isAccessibleType(const a_reference_type* type) const {
  for (const a_reference_type* t = type; t != nullptr; t = enclosingStubType(t)) {
    const bool accessible = (t->modifiers & MOD_PUBLIC) != 0                    ? true
                            : (t->modifiers & MOD_PRIVATE) != 0                 ? sameTopLevel(t)
                            : enclosingStubType(t) != nullptr && enclosingStubType(t)->kind == dk_interface
                                ? true  // an interface's members are public
                                : samePackage(t);
    if (!accessible) return false;
  }
  return true;
}

// A constructor is accessible where the stub's class calls it: a public one
// everywhere; a protected one from a subclass's super(...) and inside its
// package (a creation in another package cannot use it); a package-private
// one inside its package; a private one inside its top-level class.
bool Stub::isAccessibleConstructor(const a_reference_type* type, const a_method* constructor, bool superCall) const {
  const unsigned short modifiers = constructor->modifiers;
  if ((modifiers & MOD_PUBLIC) != 0) return true;
  if ((modifiers & MOD_PRIVATE) != 0) return sameTopLevel(type);
  if ((modifiers & MOD_PROTECTED) != 0 && superCall) return true;
  return samePackage(type);
}

std::vector<a_method*> Stub::stubConstructors(a_reference_type* type, bool privateWhenNoOther) {
  std::vector<a_method*> open;
  std::vector<a_method*> closed;
  forEachMember(type, [&](a_declaration* member) {
    if (member == nullptr || member->kind != dk_method) return;
    auto* method = static_cast<a_method*>(member);
    if (!method->is_constructor) return;
    ((method->modifiers & MOD_PRIVATE) == 0 ? open : closed).push_back(method);
  });
  return open.empty() && privateWhenNoOther ? closed : open;
}

int Stub::parameterCount(const a_method* method) {
  int count = 0;
  forEachParameter(method, [&](a_variable* parameter) {
    if (parameter->type != nullptr && parameter->type->type != nullptr) ++count;
  });
  return count;
}

RString Stub::nullArgument(a_variable* parameter, bool cast, std::vector<a_reference_type*>& castTypes) {
  if (!cast) return "null";
  RString text = "(";
  text += castTypeText(parameter->type);
  text += ") null";
  if (a_reference_type* type = referencedType(parameter->type)) castTypes.push_back(type);
  return text;
}

// Classes are named as at the place of the call, like every class of the
// stub; the packages of the proposal chosen are recorded with its casts.
RString Stub::castTypeText(const a_type_reference* reference) {
  const a_type* type = reference == nullptr ? nullptr : reference->type;
  if (type == nullptr) return "";
  if (type->kind == tk_class || type->kind == tk_interface) return className(type->declaration);
  if (type->kind == tk_array && reference->element != nullptr) {
    RString text = castTypeText(reference->element);
    if (text.get_length() > 0) {
      text += "[]";
      return text;
    }
  }
  return codeGen::get_type_Name(const_cast<a_type_reference*>(reference));
}

RString Stub::proposedArguments(a_reference_type* type, int& ok) {
  RString arguments = constructor_type_parse_version_longue(type, nullptr, ok, 0);
  for (a_reference_type* cast : _lastCastTypes) _storePackageName(cast);
  return arguments;
}

RString Stub::argumentProposal(a_reference_type* type, a_variable* parameter, bool castNulls, bool superCall,
                               void* context, int& argOk, std::vector<a_reference_type*>& castTypes) {
  a_reference_type* parameterType = referencedType(parameter->type);
  // An argument of the type being proposed would need the proposal itself
  // (the expression built so far names a constructor without arguments,
  // which the type need not have): it is null.
  if (parameterType == type) return nullArgument(parameter, castNulls, castTypes);
  // The superclass's type variables stand for the type arguments of the
  // class line, which no created object of their erasure converts to: null
  // converts to any of them (a cast to the erasure would not).
  if (superCall && namesTypeVariable(parameter->type)) return "null";
  const a_type_kind kind = parameter->type->type->kind;
  // A literal of the parameter's own type: an int literal does not convert
  // to boolean, and in a call not to byte, short or char either.
  switch (kind) {
    case tk_boolean: return " false ";
    case tk_byte: return "(byte) 0 ";
    case tk_short: return "(short) 0 ";
    case tk_char: return "(char) 0 ";
    default: break;
  }
  if (const char* scalar = scalarProposal(kind)) return scalar;
  switch (kind) {
    case tk_class:
      // An enum cannot be created, an abstract class not directly.
      if (parameterType != nullptr && ((parameterType->modifiers & MOD_ABSTRACT) != 0 || parameterType->form == tf_enum)) {
        return nullArgument(parameter, castNulls, castTypes);
      }
      return nestedProposal(parameterType, context, argOk, castTypes);
    case tk_array:
      if (IsScalarType(parameter->type->element)) {
        RString text = "new ";
        text += codeGen::get_type_Name(parameter->type->element);
        text += "[1]";
        return text;
      }
      return nestedProposal(parameterType, context, argOk, castTypes);
    default:
      return nullArgument(parameter, castNulls, castTypes);
  }
}

void Stub::flushResults() {
  _written = false;
  completeInterfaceOnlyFile();
  settleResultFileName();  // a file without classes stays where it was proposed
  if (!hasResultFile()) return;  // refused a place to write: reported already
  ResultFile result;
  if (!openGeneratedFile(result, true)) return;
  // The nested texts are joined here, once.
  if (!_sectionPieces.empty()) {
    _classSection = _sectionPieces.joined(_classSection);
    _sectionPieces = TextPieces();
  }
  std::string text = generatedText();
  for (int i = 0; i < _followingClasses._count; ++i) text += walk::textOf(_followingClasses[i]);
  text = names().complete(text);
  _written = commitGeneratedFile(result, text);
  if (!_written) return;
  Settings::flushLogStr("SRC", _resultFileName);
}

RString Stub::nestedProposal(a_reference_type* type, void* context, int& ok, std::vector<a_reference_type*>& castTypes) {
  RString text = constructor_type_parse_version_longue(type, context, ok, 1);
  castTypes.insert(castTypes.end(), _lastCastTypes.begin(), _lastCastTypes.end());
  return text;
}
