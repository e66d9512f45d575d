// testCase: the test methods. While the class under test is walked, every
// public method is gathered with its name, line and a test body that calls
// it through `obj`; the (method, line) selection then picks and orders them,
// and each is written as "test" + name + "_" + number. For J2MEUnit the
// runTest dispatcher and the suite list them by name.
#include <QStringList>

#include "driver/messages.h"
#include "frontend/front_end.h"
#include "testgen/test_case.h"
#include "walk/rendering.h"

namespace {

// Has to match the context literal inside the QT_TRANSLATE_NOOP macros: the macros only mark the
// texts for extraction, and translate looks them up at run time under kContext. With different
// contexts the lookup would find no translation.
constexpr const char* kContext = "Tavlin";
const char* const kCannotFindConstructor =
    QT_TRANSLATE_NOOP("Tavlin", "Can not find the constructor for the build ...");
const char* const kArgsNotPublic = QT_TRANSLATE_NOOP("Tavlin", "All the args are not public ...\n");
const char* const kAddATest = QT_TRANSLATE_NOOP("Tavlin", "Add a test in this section");
const char* const kParametersNotPublic = QT_TRANSLATE_NOOP(
    "Tavlin", "Warning: TestCase generation of %1 without available constructor for parameters in method %2\n");

// The kind is tested before the cast, so a field or nested type among the members is not read as a
// method. Constructors are rejected because a test body calls its method by name on `obj`.
bool isPublicMethod(const a_declaration* declaration) {
  if (declaration == nullptr || declaration->kind != dk_method) return false;
  const auto* method = static_cast<const a_method*>(declaration);
  return !method->is_constructor && (method->modifiers & MOD_PUBLIC) != 0;
}

}  // namespace

// Keeps the sequence number at which the type's compilation unit starts, for GetSourceLine to
// subtract. When the type, its unit or the cross-reference table is missing, the former offset
// stays in force.
void testCase::LoadUnitOffset(a_reference_type* type) {
  if (type == nullptr || type->compilation_unit == nullptr || line_number_xref == nullptr) return;
  _unitLineOffset = static_cast<int>(line_number_xref[type->compilation_unit->line_xref_index].first_sequence);
}

// Turns a sequence position into one relative to the unit: position 1250 with an offset of 1200
// gives 50. The offset must already be that of the method's own unit.
int testCase::GetSourceLine(a_method* method) {
  return method == nullptr ? 0 : static_cast<int>(method->position) - _unitLineOffset;
}

// The offset is loaded first because testBodyFor records lines through GetSourceLine. Each
// accepted method adds one entry to _names and _lines (inside testBodyFor) and one to _bodies and
// _methods here, so an index means the same method in all four lists.
void testCase::method_to_test_type_parse(a_reference_type* type, void* /*context*/) {
  LoadUnitOffset(type);
  forEachMember(type, [&](a_declaration* member) {
    if (!isPublicMethod(member)) return;
    auto* method = static_cast<a_method*>(member);
    const RString name = get_method_name(method);
    _bodies.add(testBodyFor(method, name));
    _methods.add(method);
  });
}

// Also records the method's name and line, in step with the body.
RString testCase::testBodyFor(a_method* method, const RString& name) {
  RString call = "";
  RString verify = "";
  RString declarations = "";
  bool hasResult = false;
  bool nonPublicType = false;

  // A non-void result is caught in a local named `ret`, the name that the code from
  // _getInitialVerifyCode reads. An int method `size` starts as `int ret = obj.size`, a void one
  // `clear` as `obj.clear`.
  a_type_reference* result = method->result_type;
  if (result != nullptr && result->type != nullptr && result->type->kind != tk_void) {
    if (a_reference_type* resultType = referencedType(result)) {
      AddImportSectionFor(resultType);
      if ((resultType->modifiers & MOD_PUBLIC) == 0) nonPublicType = true;
    }
    const RString resultName = get_type_Name(result);
    call = resultName;
    call += " ret = ";
    verify = _getInitialVerifyCode(resultName);
    hasResult = true;
  }

  call += "obj.";
  call += name;
  _names.add(name);
  _lines.add(GetSourceLine(method));

  call += "(";
  int n = 0;
  // Builds the declarations and the argument list together, so that v1, v2 and so on name the same
  // parameters in both. Two int parameters of `add` yield declarations of v1 and v2 and the call
  // `obj.add(v1, v2)`.
  forEachParameter(method, [&](a_variable* parameter) {
    if (parameter->type == nullptr || parameter->type->type == nullptr) return;
    ++n;
    const RString typeText = get_type_Name(parameter->type);
    const RString initial = _getInitialValue(typeText);
    declarations += typeText;
    declarations += " v";
    declarations += n;
    declarations += " = ";
    declarations += initial;
    a_reference_type* parameterType = referencedType(parameter->type);
    // A null initial value compiles but tests little, so a constructor call is proposed beside it
    // in a block comment, or a notice when ok stays 0. The semicolon comes after the comment, and
    // the generated statement remains valid either way.
    if (initial.contains(RString("null"))) {
      declarations += "/*";
      int ok = 0;
      const RString proposal = constructor_type_parse_version_longue(parameterType, nullptr, ok);
      declarations += ok != 0 ? proposal : local8Bit(translate(kContext, kCannotFindConstructor));
      declarations += "*/;";
    } else {
      declarations += ";";
    }
    if (n > 1) call += ", ";
    call += "v";
    call += n;
    if (parameterType != nullptr && (parameterType->modifiers & MOD_PUBLIC) == 0) nonPublicType = true;
    AddImportSectionFor(parameterType);
  });
  call += ");\n";

  RString body;
  // One non-public result or parameter type is enough to drop the declarations and the call, since
  // the test class may be unable to name that type. The method keeps its entry in the lists and
  // its test then holds only the comment line.
  if (nonPublicType) {
    printMessage(kContext, kParametersNotPublic, QStringList{fromLocal(_classUnderTest), fromLocal(name)});
    body = "\n        //";
    body += local8Bit(translate(kContext, kArgsNotPublic));
  } else {
    body = declarations;
    body += call;
  }
  // Without a constructor the body stays unwrapped, because _generateMethodNumber comments it out
  // by adding `//` after each semicolon. Lines of the try wrapper that follow no semicolon, such
  // as the catch, would be left as live code.
  if (!nonPublicType && !_noConstructor) {
    body += "\n        ";
    body += "    ";
    if (hasResult) {
      body += verify;
    } else {
      body += "verifyLogMessage(\"";
      body += local8Bit(translate(kContext, kAddATest));
      body += "\");";
    }
    RString wrapped = "try{\n";
    wrapped += "    ";
    wrapped += "    ";
    wrapped += "    ";
    wrapped += body;
    wrapped += "\n        }\n        catch(Throwable e){\n            fail(e.toString());\n        }\n";
    body = wrapped;
  }
  return body;
}

void testCase::setFilterForMethodGenerated(RList<RString> names, RList<int> lines) {
  _filterNames.set(names);
  _filterLines.set(lines);
}

// An empty selection keeps everything. Otherwise the result follows the order of the selection,
// not of the source: with a at 10, b at 20 and c at 30, selecting (b, 20), (a, 10) leaves b, then
// a. Pairs without a match are dropped silently, and a pair given twice yields two tests.
void testCase::FilterResultOfParsing() {
  if (_filterNames._count == 0) return;
  RList<int> lines;
  RList<RString> names;
  RList<RString> bodies;
  RList<a_method*> methods;
  for (int i = 0; i < _filterNames._count; ++i) {
    const RString name = _filterNames[i];
    const int line = i < _filterLines._count ? _filterLines[i] : 0;
    // This test has to come first: GetParseIndexForMethod answers 0 both for the first method and
    // for no match.
    if (!IsNumLineForMethodNameInParseSet(name, line)) continue;
    const int k = GetParseIndexForMethod(name, line);
    lines.add(_lines[k]);
    names.add(_names[k]);
    bodies.add(_bodies[k]);
    methods.add(_methods[k]);
  }
  // Replaced only after the loop, which still searches the old lists, and all four together, so
  // that the indexes stay in step.
  _lines = lines;
  _names = names;
  _bodies = bodies;
  _methods = methods;
}

// Name and line are compared together because overloads share a name.
int testCase::IsNumLineForMethodNameInParseSet(const RString& name, int line) {
  for (int k = 0; k < _names._count && k < _lines._count; ++k) {
    if (_names[k] == name && _lines[k] == line) return 1;
  }
  return 0;
}

int testCase::GetParseIndexForMethod(const RString& name, int line) {
  for (int k = 0; k < _names._count && k < _lines._count; ++k) {
    if (_names[k] == name && _lines[k] == line) return k;
  }
  return 0;
}

int testCase::IsIndexMethodAvailable(int index) {
  return index >= 0 && index < _methods._count && index < _bodies._count && index < _names._count ? 1 : 0;
}

int testCase::GetAmountTestToGenerate() { return _names._count; }

// An index out of range yields "" and uses up no number. The names written here agree with those
// of generateJ2MErunTest and generateJ2MErunTestSuite, which use i + 1, only when _testNumber
// starts at 1 and the methods are written once each, in list order.
RString testCase::_generateMethodNumber(int index) {
  if (!IsIndexMethodAvailable(index)) return "";
  const RString methodName = _getTestMethodName(_classUnderTest, _names[index], _testNumber);
  ++_testNumber;
  RString text = "    ";
  text += "public void ";
  text += methodName;
  text += "() { \n";
  text += "\n";
  text += "    ";
  text += "    ";
  if (_noConstructor) {
    text += "    ";
    text += "//";
  }
  // A reference, so the line breaks put in after each semicolon stay in _bodies. Generating the
  // same index again would insert them a second time.
  RString& body = _bodies[index];
  body.changeRString(";", _noConstructor ? ";\n            //" : ";\n            ");
  text += body;
  text += "\n    }\n";
  return text;
}

// The number keeps overloads apart: two methods `add` at numbers 1 and 2 become testadd_1 and
// testadd_2.
RString testCase::_getTestMethodName(const RString& /*className*/, const RString& methodName, int number) {
  RString name = "test";
  name += methodName;
  name += "_";
  name += number;
  return name;
}

// The comparison is on the rendered type name, so `int[]` does not match `int` and gets the
// not-null check, as class types do. The expected values are only starting points for whoever
// completes the test.
RString testCase::_getInitialVerifyCode(const RString& typeName) {
  if (typeName == "byte" || typeName == "short" || typeName == "int" || typeName == "long" || typeName == "char") {
    return "verifyEquals(ret,0);";
  }
  if (typeName == "float" || typeName == "double") return "verifyEquals(ret,0.0);";
  if (typeName == "boolean") return "verifyTrue(ret);";
  return "verifyNotNull(ret);";
}

RString testCase::generateFunctionUnderTestFeature() {
  RString text = "";
  const int count = GetAmountTestToGenerate();
  for (int i = 0; i < count; ++i) {
    text += _generateMethodNumber(i);
    text += "\n";
  }
  return text;
}

// CLDC has no reflection, so the generated runTest compares the current test's name with each
// known name and calls the method directly.
RString testCase::generateJ2MErunTest() {
  RString text = "\n    protected void runTest() throws java.lang.Throwable  {\n";
  const int count = GetAmountTestToGenerate();
  for (int i = 0; i < count; ++i) {
    const RString name = _getTestMethodName(_classUnderTest, _names[i], i + 1);
    text += "        if (getTestMethodName().equals(\"";
    text += name;
    text += "\")) ";
    text += name;
    text += "();\n";
  }
  text += "    }\n";
  return text;
}

RString testCase::generateJ2MErunTestSuite(const RString& testClassName) {
  RString text = "    public Test suite()  {\n        return new TestSuite(new ";
  text += testClassName;
  text += "().getClass(),\n                             new String[] {\n";
  const int count = GetAmountTestToGenerate();
  for (int i = 0; i < count; ++i) {
    text += "                                 \"";
    text += _getTestMethodName(_classUnderTest, _names[i], i + 1);
    text += "\"";
    // A comma follows each name but the last; an empty list gives an empty array.
    if (i + 1 < count) text += ",\n";
  }
  text += "});\n";
  text += "    }\n";
  return text;
}
