// Stub: the class text of a stubbed class, its members, the superclass
// constructor arguments, the copied imports and the writing of the file.
#include "stubgen/stub.h"

#include <QStringList>

#include <cstring>
#include <map>
#include <string>
#include <tuple>
#include <utility>

#include "driver/messages.h"
#include "driver/settings.h"
#include "frontend/front_end.h"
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

bool isUsableConstructor(const a_declaration* declaration) {
  if (declaration == nullptr || declaration->kind != dk_method) return false;
  const auto* method = static_cast<const a_method*>(declaration);
  return method->is_constructor && (method->modifiers & MOD_PRIVATE) == 0;
}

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
  if (reference == nullptr || reference->type == nullptr) return "";
  const a_type& type = *reference->type;
  if (type.kind == tk_class || type.kind == tk_interface) {
    _storePackageName(type.declaration);
    return className(type.declaration);
  }
  if (type.kind != tk_array) return get_type_Name(reference);
  RString text;
  if (reference->element != nullptr) {
    text = typeText(reference->element);
  } else if (type.declaration != nullptr && type.declaration->element_type != nullptr) {
    a_type_reference element;
    element.type = type.declaration->element_type;
    text = typeText(&element);
  } else {
    return get_type_Name(reference);
  }
  _storePackageName(type.declaration);
  text += "[]";
  return text;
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
        if ((method->modifiers & MOD_PRIVATE) != 0 || (level > 0 && method->is_constructor)) break;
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
  modifier_parse(type->modifiers, context);
  declaration_kind_parse(type->kind);
  _classSection += " ";
  _classSection += walk::declarationName(type);
  // The header's names stand outside the class's body, where its type
  // parameters are in scope.
  _namePlace = NamePlace{enclosingStubType(type), type};
  _classSection += _generic.typeParameterList(type->type_parameters);
  appendSupertypes(type, context);
  _classSection += GetIndentStr();
  addPackage(packageName);

  _namePlace = NamePlace{type, nullptr};

  for (TextPieces& nested : _nestedInterfaces) appendNested(std::move(nested));
  for (TextPieces& nested : _nestedClasses) appendNested(std::move(nested));
  _nestedInterfaces.clear();
  _nestedClasses.clear();
  for (int i = 0; i < _fields._count; ++i) variable_parse(_fields[i]);
  for (int i = 0; i < _methods._count; ++i) method_parse(_methods[i], context);
  for (const InheritedMethods::Inherited& inherited : _inherited.methods()) {
    writeMethod(inherited.method, inherited.bindings);
  }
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
    const RString arguments = constructor_type_parse_version_longue(superclass, nullptr, ok, 0);
    if (ok != 0) {
      _superArguments = arguments;
    } else {
      if (!_quiet) printMessage(kContext, kNoSuperConstructor, QStringList{fromLocal(superName)});
      _superArguments = "null";
    }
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
  _classSection += "(";
  int counter = 0;
  bool first = true;
  if (method->parameters != nullptr) {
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
  _classSection += ")";
  appendThrows(method, bindings);
  _namePlace = around;
  _classSection += " {\n";
  if (method->is_constructor) {
    _classSection += indentAt(level + 2);
    _classSection += "super(";
    _classSection += _superArguments;
    _classSection += ");\n";
  }
  if (returnsValue) {
    _classSection += indentAt(level + 2);
    _classSection += resultName;
    _classSection += " ret = ";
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
    _classSection += "return ret;\n";
  }
  _classSection += indentAt(level + 1);
  _classSection += "}\n";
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
    _classSection += _getInitialValue(typeName);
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

RString Stub::constructor_type_parse_version_longue(a_reference_type* type, void* context, int& ok, int flag) {
  ok = 0;
  if (type == nullptr) return "";
  const int depth = stub_deep_function + 1;
  if (depth > kMaxProposalDepth) return "";
  const auto key = std::make_tuple(static_cast<const a_reference_type*>(type), depth, flag);
  if (const auto known = _proposals.find(key); known != _proposals.end()) {
    ok = known->second.second;
    return known->second.first;
  }
  ok = 1;
  ++stub_deep_function;

  const bool isArray = type->kind == dk_array;
  bool withNew = true;
  RString name = proposalName(type, withNew, [&](a_reference_type* element) {
    return constructor_type_parse_version_longue(element, context, ok, 1);
  });
  if (flag != 0) name = creationName(type, name);
  RString expr = "";
  if (flag != 0) {
    if (withNew) expr += "new ";
    expr += name;
    if (!isArray) expr += "( ";
  }

  int found = 0;
  int min = 9999;
  RString best = "";
  forEachMember(type, [&](a_declaration* member) {
    if (!isUsableConstructor(member)) return;
    found = 1;
    ok = 1;
    auto* constructor = static_cast<a_method*>(member);
    if (constructor->parameters == nullptr) return;
    RString args = "";
    int count = 0;
    int argOk = 1;
    // Every argument must have been proposed: a failed proposal is no
    // expression, and the stub would not even parse.
    bool allProposed = true;
    forEachParameter(constructor, [&](a_variable* parameter) {
      if (parameter->type == nullptr || parameter->type->type == nullptr) return;
      if (count > 0) args += ", ";
      a_reference_type* parameterType = referencedType(parameter->type);
      if (parameterType == type) {
        // The expression built so far; for the bare argument list there is
        // none, and the argument can only be null.
        if (flag != 0) {
          args += expr;
          args += ")";
        } else {
          args += "null";
        }
        ++count;
        return;
      }
      const a_type_kind kind = parameter->type->type->kind;
      if (const char* scalar = scalarProposal(kind)) args += scalar;
      switch (kind) {
        case tk_class:
          if (parameterType != nullptr && (parameterType->modifiers & MOD_ABSTRACT) != 0) {
            args += "null";
          } else {
            args += constructor_type_parse_version_longue(parameterType, context, argOk, 1);
          }
          break;
        case tk_interface:
          args += "null";
          argOk = 1;
          break;
        case tk_array:
          if (IsScalarType(parameter->type->element)) {
            args += "new ";
            args += codeGen::get_type_Name(parameter->type->element);
            args += "[1]";
          } else {
            args += constructor_type_parse_version_longue(parameterType, context, argOk, 1);
          }
          break;
        default:
          if (scalarProposal(kind) == nullptr) args += "null";
          break;
      }
      if (argOk == 0) allProposed = false;
      ++count;
    });
    if (flag != 0) args += ")";
    if (count < min && argOk != 0 && allProposed) {
      min = count;
      best = args;
    }
  });
  if (isArray) best += "[1]";
  expr += best;
  if (found == 0 && !isArray) ok = 0;
  --stub_deep_function;
  _proposals[key] = {expr, ok};
  return expr;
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
