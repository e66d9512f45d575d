// testCase: the class skeleton, setUp and tearDown, the constructor choice,
// the recursive creation proposal and the imports of the types the
// generated code names.
#include "testgen/test_case.h"

#include <QStringList>

#include <cstring>
#include <string>
#include <utility>

#include "driver/messages.h"
#include "driver/settings.h"
#include "frontend/front_end.h"
#include "walk/output_location.h"
#include "walk/rendering.h"

// Builds the text of one test class in two sections: imports, and the class body.
// generateClassTestCase drives it: it rejects unsuitable types, lets reference_type_parse prepare
// the creation code and gather methods, then appends the skeleton, setUp, tearDown and the test
// methods in source order. Rendering a parameter type may add an import, and the imports made so
// far decide whether a later type is written by its simple or its qualified name, so the order of
// these calls affects the output. The creation proposals recurse through constructor parameters,
// with x_deep_function as their shared depth counter; it is back at its old value when a proposal
// returns.
int x_deep_function = 0;

namespace {

constexpr const char* kContext = "Tavlin";
const char* const kObjectUnderTest = QT_TRANSLATE_NOOP("Tavlin", "Object under test");
const char* const kCannotProposeConstructor =
    QT_TRANSLATE_NOOP("Tavlin", "Can not propose the constructor for the build ...");
const char* const kStoppedAbstract =
    QT_TRANSLATE_NOOP("Tavlin", "Warning: TestCase generation stopped for %1, class is abstract\n");
const char* const kStoppedNotPublic =
    QT_TRANSLATE_NOOP("Tavlin", "Warning: TestCase generation stopped for %1, class is not public\n");
const char* const kNoConstructor =
    QT_TRANSLATE_NOOP("Tavlin", "Warning: TestCase generation without available constructor for %1\n");

// Ends the recursion for constructors that need one another, such as A(B) with B(A): the depth
// grows with each step until the proposal comes back empty with ok 0.
constexpr int kMaxProposalDepth = 20;

// The package of a type read from a class file: the directory part of its
// class file's path, dotted.
RString classFilePackage(const a_reference_type* type) {
  const char* path = type->compilation_unit == nullptr ? nullptr : type->compilation_unit->file_name;
  const char* slash = path == nullptr ? nullptr : std::strrchr(path, '/');
  // A class file without a directory in its path is in the default package. Otherwise
  // "pkg/sub/Foo.class" is cut at the last slash and becomes "pkg.sub".
  if (slash == nullptr) return "";
  RString package(std::string(path, static_cast<size_t>(slash - path)).c_str());
  package.changeChar('/', '.');
  return package;
}

}  // namespace

RString nameForCreation(const a_reference_type* type) {
  // Looks through one array level only: Foo[] gives "Foo", and the caller adds the brackets. An
  // array of a primitive type has no element declaration and falls through to its own name.
  if (type->kind == dk_array && type->element_type != nullptr && type->element_type->declaration != nullptr) {
    return walk::declarationName(type->element_type->declaration);
  }
  return walk::declarationName(type);
}

a_reference_type* referencedType(const a_type_reference* reference) {
  return reference == nullptr || reference->type == nullptr ? nullptr : reference->type->declaration;
}

// The kinds left to the default are those for which the caller must build an expression itself;
// null tells it so. The blanks are part of the text, so Foo(int) is proposed as "new Foo(  0 )".
const char* scalarProposal(a_type_kind kind) {
  switch (kind) {
    case tk_boolean:
    case tk_byte:
    case tk_short:
    case tk_int:
    case tk_long:
    case tk_char:
    case tk_void:
      return " 0 ";
    case tk_float:
      return "(float) 0.0 ";
    case tk_double:
      return " 0.0 ";
    default:
      return nullptr;
  }
}

bool isPublicConstructor(const a_declaration* declaration) {
  // The kind must be checked before the cast below, since a member list also holds declarations
  // that are not methods.
  if (declaration == nullptr || declaration->kind != dk_method) return false;
  const auto* method = static_cast<const a_method*>(declaration);
  return method->is_constructor && (method->modifiers & MOD_PUBLIC) != 0;
}

// The base constructor has already set _isJ2ME, so it can be tested here. With a target of "junit"
// the section becomes "import junit.framework.*;", and the imports of single types are appended
// after it later.
testCase::testCase(RString sourceFileName, RString outputDirectory, RString resultName, RString resultExtension)
    : codeGen(std::move(sourceFileName), std::move(outputDirectory), std::move(resultName),
              std::move(resultExtension), 1) {
  _importSection = "";
  if (_isJ2ME) _importSection += "import java.lang.*;\n";
  _importSection += "import ";
  _importSection += Settings::_testTarget;
  _importSection += ".framework.*;\n";
}

testCase::~testCase() = default;

// An empty result means that no class text was built, so callers must test it before using the
// name. The checks come before the parse, so a rejected type leaves both sections as they were.
RString testCase::generateClassTestCase(a_reference_type* type) {
  if (type == nullptr || type->kind != dk_class) return "";
  const RString className = walk::declarationName(type);
  if ((type->modifiers & MOD_PUBLIC) == 0) {
    printMessage(kContext, kStoppedNotPublic, QStringList{fromLocal(className)});
    return "";
  }
  // The modifier alone is not trusted to tell: a class with an abstract method among its own
  // members is refused as well, because setUp could not create it with new.
  if (IsClassAbstract(type) || AreAbstractMethodInTheClass(type)) {
    printMessage(kContext, kStoppedAbstract, QStringList{fromLocal(className)});
    return "";
  }
  const RString packageName = getPackageName(type);
  // A run that numbers the file (another result of the run has its name)
  // numbers the class the same way, so that it stays named as its file.
  RString testName = Settings::_testPrefix;
  testName += className;
  testName += runSuffix();
  _classUnderTest = className;
  // Must be set before the parse below: get_type_Name and the imports compare simple names with
  // this type through hidesOrIsHidden.
  _typeUnderTest = type;

  // Fills _creation, _creationDeclarations and _noConstructor, which generateSetupFeature reads
  // further down.
  reference_type_parse(type, nullptr);
  // A class in the default package has no package name to import it by.
  if (!!packageName && packageName.get_length() > 0) generateImportCodeFeature(packageName, className);

  // Comes first of the class text because it assigns _classSection instead of appending to it.
  generateTestCaseDeclaration(testName);
  generateObjectUnderTestDeclaration(className);
  _classSection += generateSetupFeature(className);
  _classSection += "\n";
  _classSection += generateTearDownFeature();
  _classSection += "\n";

  // The selection must be applied before the test methods are rendered from the gathered lists.
  FilterResultOfParsing();
  _classSection += generateFunctionUnderTestFeature();
  if (_isJ2ME) {
    _classSection += generateJ2MErunTest();
    _classSection += generateJ2MErunTestSuite(testName);
  }
  _classSection += "\n";
  _classSection += "}\n";
  return testName;
}

// Puts the creation together from "new ", the name and the argument list, for example "new Foo(v1,
// v2)". The declarations of v1 and v2 are kept apart because setUp has to write them before the
// creation.
void testCase::reference_type_parse(a_reference_type* type, void* context) {
  if (type == nullptr) return;
  LoadUnitOffset(type);
  _creation = "new ";
  _creation += nameForCreation(type);
  RString declarations = "";
  _creation += constructor_type_parse(type, context, declarations, 0, 0);
  _creationDeclarations = declarations;
  method_to_test_type_parse(type, context);
}

RString testCase::constructor_type_parse(a_reference_type* type, void* context, RString& declarations, int, int) {
  if (type == nullptr) return "";
  int found = 0;
  // Larger than a parameter count can be (the class file format allows 255), so the first
  // constructor examined is accepted.
  int min = 9999;
  RString best = "";
  RString decl = "";
  const RString typeName = nameForCreation(type);
  forEachMember(type, [&](a_declaration* member) {
    if (!isPublicConstructor(member)) return;
    found = 1;
    auto* constructor = static_cast<a_method*>(member);
    if (constructor->parameters == nullptr) return;
    RString args = "(";
    int count = 0;
    forEachParameter(constructor, [&](a_variable* parameter) {
      if (parameter->type == nullptr) return;
      const RString typeText = get_type_Name(parameter->type);
      const RString initial = _getInitialValue(typeText);
      decl += typeText;
      decl += " v";
      decl += count + 1;
      decl += " = ";
      decl += initial;
      // Only types whose default is null get a proposal; a primitive already has a usable value.
      if (parameter->type->type != nullptr && initial.contains(RString("null"))) {
        int ok = 0;
        const RString proposal =
            constructor_type_parse_version_longue(referencedType(parameter->type), context, ok);
        decl += "/*";
        decl += ok != 0 ? proposal : local8Bit(translate(kContext, kCannotProposeConstructor));
        decl += "*/";
      }
      decl += ";";
      if (count > 0) args += ", ";
      args += "v";
      args += count + 1;
      ++count;
      // Follows the rendering above, so the first type of a simple name is written short and then
      // imported, while a later type of that name is written qualified. Imports are added for the
      // constructors not chosen too.
      AddImportSectionFor(referencedType(parameter->type));
    });
    args += ")";
    // The strict comparison lets the constructor declared first win among those of equal length.
    if (count < min) {
      min = count;
      best = args;
      declarations = decl;
    }
    decl = typeName;
    decl += " v0 = null;";
  });
  if (found == 0) {
    printMessage(kContext, kNoConstructor, QStringList{fromLocal(walk::declarationName(type))});
    _noConstructor = 1;
  }
  return best;
}

// Works like constructor_type_parse but nests the arguments in one expression instead of naming
// variables. A result with ok 0 may still hold partial text, so callers have to look at ok and not
// at the text.
RString testCase::constructor_type_parse_version_longue(a_reference_type* type, void* context, int& ok) {
  ok = 0;
  if (type == nullptr) return "";
  const int depth = x_deep_function + 1;
  if (depth > kMaxProposalDepth) return "";
  // The depth belongs to the key because the limit makes the text depend on it: close to depth 20
  // a type may get no arguments where it gets a full expression higher up.
  const auto key = std::make_pair(static_cast<const a_reference_type*>(type), depth);
  if (const auto known = _proposals.find(key); known != _proposals.end()) {
    ok = known->second.ok;
    return known->second.text;
  }
  ok = 1;
  // Paired with the decrement near the end. The early returns all lie before this line; a return
  // added in between would leave the counter too high for later proposals.
  ++x_deep_function;
  const bool isArray = type->kind == dk_array;
  bool withNew = true;
  const RString name = proposalName(type, withNew, [&](a_reference_type* element) {
    return constructor_type_parse_version_longue(element, context, ok);
  });
  RString expr = withNew ? "new " : "";
  expr += name;
  if (!isArray) expr += "( ";

  int found = 0;
  int min = 9999;
  RString best = "";
  forEachMember(type, [&](a_declaration* member) {
    if (!isPublicConstructor(member)) return;
    found = 1;
    ok = 1;
    auto* constructor = static_cast<a_method*>(member);
    if (constructor->parameters == nullptr) return;
    RString args = "";
    int count = 0;
    int argOk = 1;
    forEachParameter(constructor, [&](a_variable* parameter) {
      if (parameter->type == nullptr || parameter->type->type == nullptr) return;
      if (count > 0) args += ", ";
      a_reference_type* parameterType = referencedType(parameter->type);
      // For a constructor such as Node(Node) the inner argument is written without arguments, "new
      // Node( )", instead of recursing into the same type down to the depth limit.
      if (parameterType == type) {
        args += expr;
        args += ")";
        ++count;
        return;
      }
      const a_type_kind kind = parameter->type->type->kind;
      if (const char* scalar = scalarProposal(kind)) args += scalar;
      switch (kind) {
        case tk_class:
          args += constructor_type_parse_version_longue(parameterType, context, argOk);
          break;
        // An interface has no constructor to propose, so null stands in and counts as a valid
        // argument.
        case tk_interface:
          args += "null";
          argOk = 1;
          break;
        case tk_array:
          // An array of a primitive is written out here, int[] as "new int[1]"; other arrays
          // recurse through their own declaration.
          if (IsScalarType(parameter->type->element)) {
            args += "new ";
            args += get_type_Name(parameter->type->element);
            args += "[1]";
          } else {
            args += constructor_type_parse_version_longue(parameterType, context, argOk);
          }
          break;
        default:
          break;
      }
      if (argOk != 0) AddImportSectionFor(parameterType);
      ++count;
    });
    args += ")";
    if (count < min) {
      if (argOk != 0) {
        ok = 1;
        min = count;
        best = args;
      } else {
        found = 0;
        ok = 0;
      }
    }
  });
  // For int[][] the name is already the element proposal "new int[1]", and this makes it "new
  // int[1][1]".
  if (isArray) best += "[1]";
  expr += best;
  if (found == 0 && !isArray) ok = 0;
  --x_deep_function;
  // An abstract class may have public constructors but cannot be created with new.
  if ((type->modifiers & MOD_ABSTRACT) != 0) ok = 0;
  _proposals[key] = Proposal{expr, ok};
  return expr;
}

// Compares the rendered type text, not the kind, so the names must be exactly Java's keywords.
// Everything else gives "null", the word constructor_type_parse looks for before it asks for a
// proposal.
RString testCase::_getInitialValue(const RString& typeName) {
  if (typeName == "byte" || typeName == "short" || typeName == "int" || typeName == "long") return "0";
  if (typeName == "float") return "(float)0.0";
  if (typeName == "double") return "0.0";
  if (typeName == "char") return "' '";
  if (typeName == "boolean") return "false";
  return "null";
}

// ---- imports ----

void testCase::AddImportSectionFor(a_reference_type* type) {
  if (type == nullptr || (type->modifiers & MOD_PUBLIC) == 0 || IsTheTypeAlreadyImported(type)) return;
  if (IsTypeAnArray(type)) {
    AddImportSectionForArray(type);
  } else {
    AddImportSectionForClasses(type);
  }
}

void testCase::AddImportSectionForArray(a_reference_type* type) {
  // Strips the array levels, so Foo[][] imports Foo. For a primitive element the declaration is
  // null and nothing is imported.
  a_reference_type* current = type;
  while (current != nullptr && IsTypeAnArray(current)) {
    if ((current->modifiers & MOD_PUBLIC) == 0 || IsTheTypeAlreadyImported(current)) return;
    current = current->element_type == nullptr ? nullptr : current->element_type->declaration;
  }
  if (current != nullptr) AddImportSectionForClasses(current);
}

void testCase::AddImportSectionForClasses(a_reference_type* type) {
  if (type == nullptr || (type->modifiers & MOD_PUBLIC) == 0 || IsTheTypeAlreadyImported(type)) return;
  const RString name = walk::declarationName(type);
  if (name.get_length() == 0) return;
  const RString packageName = getPackageName(type);
  // Java has no import for a type of the default package.
  if (!packageName || packageName.get_length() == 0) return;
  // A second type of an imported simple name is written qualified instead.
  if (hidesOrIsHidden(type)) return;
  _importSection += "import ";
  if (packageName.contains(RString(".class"))) {
    // A type read from a class file: its canonical name, with a blank
    // before the semicolon. (Its class file's path would name a member type
    // by its binary name, Outer$Inner, which cannot be imported.)
    _importSection += canonicalName(type);
    _importSection += " ;\n";
  } else {
    _importSection += packageName;
    _importSection += ".";
    _importSection += name;
    _importSection += ";\n";
  }
  // Both records are updated together: the set answers whether this type is imported, the map
  // whether its simple name is taken.
  _importedTypes.insert(type);
  _importedByName[std::string(walk::textOf(name))].push_back(type);
}

RString testCase::canonicalName(a_reference_type* type) {
  // A package text containing ".class" marks a type read from a class file; its package is then
  // derived from the path, and the scope name supplies the enclosing types.
  const RString packageName = getPackageName(type);
  if (packageName.contains(RString(".class"))) return walk::joinDotted(classFilePackage(type), GetExtraScopeName(type));
  return walk::joinDotted(packageName, walk::declarationName(type));
}

bool testCase::hidesOrIsHidden(a_reference_type* type) {
  const RString name = walk::declarationName(type);
  // The class under test takes its simple name even though it is not in the import records.
  if (_typeUnderTest != nullptr && _typeUnderTest != type && walk::declarationName(_typeUnderTest) == name) return true;
  const auto sameName = _importedByName.find(std::string(walk::textOf(name)));
  if (sameName == _importedByName.end()) return false;
  for (const a_reference_type* imported : sameName->second) {
    if (imported != type) return true;
  }
  return false;
}

RString testCase::get_type_Name(a_type_reference* reference) {
  a_reference_type* type = referencedType(reference);
  // With java.util.List imported, java.awt.List is rendered as "java.awt.List". A type of the
  // default package has no dot in its canonical name and falls back to the usual rendering.
  if (type != nullptr && (type->kind == dk_class || type->kind == dk_interface) && !IsTheTypeAlreadyImported(type) &&
      (type->modifiers & MOD_PUBLIC) != 0 && hidesOrIsHidden(type)) {
    const RString qualified = canonicalName(type);
    if (qualified.get_length() > 0 && qualified.contains('.')) return qualified;
  }
  return codeGen::get_type_Name(reference);
}

int testCase::IsTheTypeAlreadyImported(a_reference_type* type) { return _importedTypes.contains(type) ? 1 : 0; }

int testCase::IsTypeAnArray(a_reference_type* type) { return type != nullptr && type->kind == dk_array ? 1 : 0; }

// ---- tests on the model ----

int testCase::IsClassAbstract(a_reference_type* type) {
  return type != nullptr && (type->modifiers & MOD_ABSTRACT) != 0 ? 1 : 0;
}

int testCase::AreAbstractMethodInTheClass(a_reference_type* type) {
  int abstractFound = 0;
  forEachMember(type, [&](a_declaration* member) {
    if (member->kind == dk_method && (static_cast<a_method*>(member)->modifiers & MOD_ABSTRACT) != 0) {
      abstractFound = 1;
    }
  });
  return abstractFound;
}

int testCase::IsScalarType(a_type_reference* reference) {
  // A reference without a type counts as scalar, so callers do not look for a declaration behind
  // it.
  if (reference == nullptr || reference->type == nullptr) return 1;
  const a_type_kind kind = reference->type->kind;
  return kind == tk_class || kind == tk_interface || kind == tk_array ? 0 : 1;
}

// ---- text pieces ----

void testCase::generateImportCodeFeature(const RString& packageName, const RString& className) {
  _importSection += "import ";
  _importSection += packageName;
  _importSection += ".";
  _importSection += className;
  _importSection += ";\n";
}

void testCase::generateTestCaseDeclaration(const RString& testName) {
  // Writes two constructors: the one without parameters is what the suite class calls with new,
  // the one with a name lets JUnit create a test by its method name.
  _classSection = "public class ";
  _classSection += testName;
  _classSection += " extends TestCase {\n";
  _classSection += "    public ";
  _classSection += testName;
  _classSection += "()  {\n        super(\"";
  _classSection += testName;
  _classSection += "\");\n    }\n\n";
  _classSection += "    public ";
  _classSection += testName;
  _classSection += "(String name)  {\n        super(name);\n    }\n";
}

void testCase::generateObjectUnderTestDeclaration(const RString& className) {
  _classSection += "\n    public ";
  _classSection += className;
  _classSection += " obj = null; //";
  _classSection += local8Bit(translate(kContext, kObjectUnderTest));
  _classSection += "\n";
}

RString testCase::generateSetupFeature(const RString& /*className*/) {
  RString text = "    protected void setUp() throws Exception {\n";
  // This branch opens no try block, so its text closes one brace only, that of the method.
  if (_noConstructor) {
    text += "            //No public constructor available.";
    text += ";\n            // ...\n        }\n";
    return text;
  }
  text += "        try{\n";
  text += "            ";
  // Puts the declarations on separate lines. It changes the member itself, so the method is meant
  // to run once per parse.
  _creationDeclarations.changeRString(";", ";\n            ");
  text += _creationDeclarations;
  text += "\n";
  text += "            obj = ";
  text += _creation;
  text += ";\n            // ...\n        }\n";
  text += "        catch(Throwable e){\n            fail(e.toString());\n        }\n    }\n";
  return text;
}

// Clearing obj releases the object after a test, since JUnit's suites keep their test instances
// until the run ends.
RString testCase::generateTearDownFeature() {
  return "    protected void tearDown() throws Exception {\n        // ...\n        obj = null;\n    }\n";
}
