// The real binary on Java with attribution errors: each small broken program
// and the diagnostics it must get (file, line, number, text, as printed), and
// how the run ends. An attribution error is reported and counted, but the run
// goes on: the classes are still found and the status is 0 (5 after a syntax
// error). Only the error limit of hard errors ends the compilation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "common/run_process.h"
#include "common/temp_dir.h"

namespace {

// A diagnostic's first line: "<file>", line <n>: <message>.
struct Diagnostic {
  // The bare name as passed on the command line, since the binary prints it back in that form.
  const char* file;
  // Counted from 1 in the text of that file.
  int line;
  const char* message;  // from the severity on: "error #201: cannot find type Missing"
};

// One broken program with what the run must print for it. The expected status is not stored here:
// the test derives it from the error numbers in diagnostics, so a new case needs no field for it.
struct Case {
  // Becomes part of the test's name, so it must be unique among the cases and use only letters,
  // digits and underscores, as googletest demands.
  const char* name;
  // The order here is also the order of the files on the command line.
  std::vector<std::pair<std::string, std::string>> files;  // file name, text
  const char* testedClass;  // named with -tc: the analysis must still have found it
  // The complete list: a diagnostic that is printed but not listed fails the case just as an
  // absent one does. The order is free, because both sides are sorted before they are compared.
  std::vector<Diagnostic> diagnostics;
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of Case.
// Without it a failing case would be shown as a dump of the struct's bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// Marks the first line of a diagnostic. render puts it in front of the expected text and
// diagnosticLines picks lines by it, so the two must share this one constant, trailing space
// included.
const char* const kPrefix = "tavlinrun ";

std::string render(const Diagnostic& d) {
  return std::string(kPrefix) + "\"" + d.file + "\", line " + std::to_string(d.line) + ": " + d.message;
}

// The first lines of the diagnostics in a run's standard error, sorted: the
// order among those of one line is the front end's own.
std::vector<std::string> diagnosticLines(const std::string& err) {
  std::vector<std::string> out;
  std::istringstream in(err);
  for (std::string line; std::getline(in, line);) {
    // rfind with position 0 can match only at the start of the line, which makes it a prefix test.
    // Source excerpts, continuation lines and closing summaries do not begin with the prefix and
    // are left out.
    if (line.rfind(kPrefix, 0) == 0) out.push_back(line);
  }
  std::sort(out.begin(), out.end());
  return out;
}

// Lays out a list for a failure message, one indented line per entry, with a visible marker when
// the list is empty so that it does not look like a cut-off message.
std::string joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += "\n    " + line;
  return out.empty() ? std::string("\n    (none)") : out;
}

// The table behind the parameterised test. In the Java texts each string literal ends in one
// newline, so the n-th literal is line n of the file; adding or removing one shifts the line
// numbers expected below it. Numbers with the suffix -D are discretionary errors and those without
// it are hard ones, a difference that decides what counts towards the error limit tested further
// down.
const std::vector<Case>& cases() {
  static const std::vector<Case> all = {
      {"UnknownTypesInDeclarations",
       {{"Types.java",
         "class Types extends NoBase implements NoFace {\n"
         "  Missing field;\n"
         "  NoElem[] array;\n"
         "\n"
         "  Gone make(Lost param) throws NoSuchThrowable {\n"
         "    Unknown local = null;\n"
         "    Object o = (Cast) null;\n"
         "    boolean b = o instanceof NoType;\n"
         "    try {\n"
         "      return new NoClass();\n"
         "    } catch (NoException e) {\n"
         "      return null;\n"
         "    }\n"
         "  }\n"
         "}\n"}},
       "Types",
       {{"Types.java", 1, "error #201: cannot find type NoBase"},
        {"Types.java", 1, "error #201: cannot find type NoFace"},
        {"Types.java", 2, "error #201: cannot find type Missing"},
        {"Types.java", 3, "error #201: cannot find type NoElem"},
        {"Types.java", 5, "error #201: cannot find type Gone"},
        {"Types.java", 5, "error #201: cannot find type Lost"},
        {"Types.java", 5, "error #201: cannot find type NoSuchThrowable"},
        {"Types.java", 6, "error #201: cannot find type Unknown"},
        {"Types.java", 7, "error #201: cannot find type Cast"},
        {"Types.java", 8, "error #201: cannot find type NoType"},
        {"Types.java", 10, "error #201: cannot find type NoClass"},
        {"Types.java", 11, "error #201: cannot find type NoException"}}},
      {"UnknownVariables",
       {{"Vars.java",
         "class Vars {\n"
         "  int f(int n) {\n"
         "    int a = undefinedName + n;\n"
         "    missing = 3;\n"
         "    return a + this.nothing;\n"
         "  }\n"
         "}\n"}},
       "Vars",
       {{"Vars.java", 3, "error #202-D: cannot find symbol undefinedName"},
        {"Vars.java", 4, "error #202-D: cannot find symbol missing"},
        {"Vars.java", 5, "error #208-D: cannot find field nothing in Vars"}}},
      {"MissingMethods",
       {{"Methods.java",
         "class Methods {\n"
         "  void f(String s) {\n"
         "    s.noSuchMethod();\n"
         "    nothing(1);\n"
         "    Math.nope();\n"
         "  }\n"
         "}\n"}},
       "Methods",
       {{"Methods.java", 3, "error #203-D: cannot find method noSuchMethod in java.lang.String"},
        {"Methods.java", 4, "error #203-D: cannot find method nothing in Methods"},
        {"Methods.java", 5, "error #203-D: cannot find method nope in java.lang.Math"}}},
      {"NoApplicableOverload",
       {{"Overloads.java",
         "class Overloads {\n"
         "  void g(int x) {}\n"
         "  void g(String s) {}\n"
         "  void h(int x) {}\n"
         "\n"
         "  void f(Object o) {\n"
         "    g(1.5);\n"
         "    g(o);\n"
         "    g(1, 2);\n"
         "    h(\"s\");\n"
         "    Math.max(\"a\", \"b\");\n"
         "  }\n"
         "}\n"}},
       "Overloads",
       {{"Overloads.java", 7, "error #204-D: no method g matches the arguments (double)"},
        {"Overloads.java", 8, "error #204-D: no method g matches the arguments (java.lang.Object)"},
        {"Overloads.java", 9, "error #204-D: no method g matches the arguments (int, int)"},
        {"Overloads.java", 10, "error #204-D: no method h matches the arguments (java.lang.String)"},
        {"Overloads.java", 11,
         "error #204-D: no method max matches the arguments (java.lang.String, java.lang.String)"}}},
      {"NoApplicableConstructor",
       {{"Ctors.java",
         "class Ctors {\n"
         "  Ctors(int x) {}\n"
         "  Ctors(long x, long y) {}\n"
         "\n"
         "  static Object make() {\n"
         "    new StringBuilder(1, 2);\n"
         "    return new Ctors(\"text\");\n"
         "  }\n"
         "}\n"
         "\n"
         "class SubCtors extends Ctors {\n"
         "  SubCtors() {\n"
         "    super(\"x\");\n"
         "  }\n"
         "}\n"}},
       "Ctors",
       {{"Ctors.java", 6, "error #205-D: no constructor of java.lang.StringBuilder matches the arguments (int, int)"},
        {"Ctors.java", 7, "error #205-D: no constructor of Ctors matches the arguments (java.lang.String)"},
        {"Ctors.java", 13, "error #205-D: no constructor of Ctors matches the arguments (java.lang.String)"}}},
      {"UnknownImports",
       {{"Imports.java",
         "import java.util.NoSuchType;\n"
         "import nosuch.pkg.*;\n"
         "import java.util.List;\n"
         "\n"
         "class Imports {\n"
         "  List<String> names;\n"
         "}\n"}},
       "Imports",
       {{"Imports.java", 1, "error #206: the import java.util.NoSuchType cannot be resolved"},
        {"Imports.java", 2, "error #206: the import nosuch.pkg cannot be resolved"}}},
      {"DuplicateDeclarations",
       {{"Dups.java",
         "class Dups {\n"
         "  int x;\n"
         "  int x;\n"
         "  void m() {}\n"
         "  void m() {}\n"
         "  void m(int a) {}\n"
         "  class In {}\n"
         "  class In {}\n"
         "\n"
         "  void f(int p) {\n"
         "    int y = 1;\n"
         "    int y = 2;\n"
         "    int p = 3;\n"
         "  }\n"
         "}\n"}},
       "Dups",
       {{"Dups.java", 3, "error #213: x is already defined in Dups"},
        {"Dups.java", 5, "error #213: m is already defined in Dups"},
        {"Dups.java", 8, "error #213: In is already defined in Dups"},
        {"Dups.java", 12, "error #213: y is already defined in this method"},
        {"Dups.java", 13, "error #213: p is already defined in this method"}}},
      {"ThisInStaticContext",
       {{"Statics.java",
         "class Statics {\n"
         "  int field;\n"
         "\n"
         "  static int f() {\n"
         "    Object o = this;\n"
         "    return this.field;\n"
         "  }\n"
         "}\n"}},
       "Statics",
       {{"Statics.java", 5, "error #209-D: this cannot be used in a static context"},
        {"Statics.java", 6, "error #209-D: this cannot be used in a static context"}}},
      {"FunctionWithoutTargetType",
       {{"Targets.java",
         "class Targets {\n"
         "  void f() {\n"
         "    var r = () -> 1;\n"
         "    var m = String::length;\n"
         "    Object o = () -> {};\n"
         "  }\n"
         "}\n"}},
       "Targets",
       {{"Targets.java", 3, "error #212-D: a lambda expression needs a target type"},
        {"Targets.java", 4, "error #212-D: a method reference needs a target type"},
        {"Targets.java", 5, "error #210-D: the target type of this lambda expression is not a functional interface"}}},
      {"SubscriptOfNonArray",
       {{"Subscripts.java",
         "class Subscripts {\n"
         "  int f(int n, String s, java.util.List<Integer> list) {\n"
         "    int a = n[0];\n"
         "    char c = s[1];\n"
         "    return list[0];\n"
         "  }\n"
         "}\n"}},
       "Subscripts",
       {{"Subscripts.java", 3, "error #211-D: an array is required here, but the type is int"},
        {"Subscripts.java", 4, "error #211-D: an array is required here, but the type is java.lang.String"},
        {"Subscripts.java", 5,
         "error #211-D: an array is required here, but the type is java.util.List<java.lang.Integer>"}}},
      {"NoApplicableSingleConstructor",
       {{"Single.java",
         "class Single {\n"
         "  Single(int x) {}\n"
         "\n"
         "  static class Nested {\n"
         "    Nested(String s) {}\n"
         "  }\n"
         "\n"
         "  void f() {\n"
         "    Object a = new Single(\"text\");\n"
         "    Object b = new Single();\n"
         "    Object d = new Nested(3);\n"
         "  }\n"
         "}\n"
         "\n"
         "class SubSingle extends Single {\n"
         "  SubSingle() {\n"
         "    super(\"x\");\n"
         "  }\n"
         "}\n"}},
       "Single",
       {{"Single.java", 9, "error #205-D: no constructor of Single matches the arguments (java.lang.String)"},
        {"Single.java", 10, "error #205-D: no constructor of Single matches the arguments ()"},
        {"Single.java", 11, "error #205-D: no constructor of Single.Nested matches the arguments (int)"},
        {"Single.java", 17, "error #205-D: no constructor of Single matches the arguments (java.lang.String)"}}},
      {"UnknownTypesInTypeArgumentsAndBounds",
       {{"Args.java",
         "import java.util.List;\n"
         "import java.util.Map;\n"
         "\n"
         "class Args<T extends NoBound> {\n"
         "  List<Absent> list;\n"
         "  Map<String, List<Gone>> map;\n"
         "  Object array = new NoArray[3];\n"
         "  <U extends NoMethodBound> void m() { List<Nope> x = null; }\n"
         "}\n"}},
       "Args",
       {{"Args.java", 4, "error #201: cannot find type NoBound"},
        {"Args.java", 5, "error #201: cannot find type Absent"},
        {"Args.java", 6, "error #201: cannot find type Gone"},
        {"Args.java", 7, "error #201: cannot find type NoArray"},
        {"Args.java", 8, "error #201: cannot find type NoMethodBound"},
        {"Args.java", 8, "error #201: cannot find type Nope"}}},
      {"UnknownStaticImport",
       {{"StaticImport.java",
         "import static java.lang.Math.nosuch;\n"
         "import static java.lang.Math.max;\n"
         "\n"
         "class StaticImport {\n"
         "  int f() { return max(1, 2); }\n"
         "}\n"}},
       "StaticImport",
       {{"StaticImport.java", 1, "error #206: the import java.lang.Math.nosuch cannot be resolved"}}},
      {"StaticContexts",
       {{"StaticSuper.java",
         "class StaticSuper {\n"
         "  int field;\n"
         "  void instance() {}\n"
         "\n"
         "  static String f() {\n"
         "    field = 1;\n"
         "    instance();\n"
         "    return super.toString();\n"
         "  }\n"
         "\n"
         "  void fine() {\n"
         "    field = 2;\n"
         "    instance();\n"
         "    Runnable r = new Runnable() { public void run() { field = 3; } };\n"
         "  }\n"
         "}\n"}},
       "StaticSuper",
       {{"StaticSuper.java", 6, "error #215-D: field is not static and cannot be used in a static context"},
        {"StaticSuper.java", 7, "error #215-D: instance is not static and cannot be used in a static context"},
        {"StaticSuper.java", 8, "error #209-D: super cannot be used in a static context"}}},
      {"UnknownQualifiersAndPrimitiveReceivers",
       {{"Qualifiers.java",
         "class Qualifiers {\n"
         "  void f(String s) {\n"
         "    Other.thing = 1;\n"
         "    java.util.Nothing.x = 2;\n"
         "    s.length().foo();\n"
         "    int n = s.length().bar;\n"
         "  }\n"
         "}\n"}},
       "Qualifiers",
       {{"Qualifiers.java", 3, "error #202-D: cannot find symbol Other"},
        {"Qualifiers.java", 4, "error #202-D: cannot find symbol Nothing"},
        {"Qualifiers.java", 5, "error #216-D: int is a primitive type and has no members"},
        {"Qualifiers.java", 6, "error #216-D: int is a primitive type and has no members"}}},
      {"AmbiguousNames",
       {{"Ambiguous.java",
         "import java.util.*;\n"
         "import java.awt.*;\n"
         "\n"
         "class Ambiguous {\n"
         "  List names;\n"
         "  void m(String s) {}\n"
         "  void m(Integer i) {}\n"
         "  void f() { m(null); m(\"one\"); }\n"
         "}\n"}},
       "Ambiguous",
       {{"Ambiguous.java", 5, "error #214: the type name List is ambiguous: it may be java.util.List or java.awt.List"},
        {"Ambiguous.java", 8, "error #207-D: the call of m is ambiguous"}}},
      {"Hierarchies",
       {{"Cycles.java",
         "class A extends A {}\n"
         "class B extends C {}\n"
         "class C extends B {}\n"
         "interface I extends J {}\n"
         "interface J extends I {}\n"
         "class Outer extends Outer.Inner { static class Inner {} }\n"
         "class X implements Object {}\n"
         "class Z extends Runnable {}\n"
         "class Cycles extends java.util.ArrayList<String> implements Runnable {\n"
         "  public void run() { size(); new A().toString(); }\n"
         "}\n"}},
       "Cycles",
       {{"Cycles.java", 1, "error #217: cyclic inheritance involving A"},
        {"Cycles.java", 2, "error #217: cyclic inheritance involving B"},
        {"Cycles.java", 4, "error #217: cyclic inheritance involving I"},
        {"Cycles.java", 6, "error #217: cyclic inheritance involving Outer"},
        {"Cycles.java", 7, "error #219: java.lang.Object is not an interface"},
        {"Cycles.java", 8, "error #218: java.lang.Runnable is not a class"}}},
      {"VarArrays",
       {{"VarArrays.java",
         "class VarArrays {\n"
         "  void f() {\n"
         "    var[] a = {1};\n"
         "    var b = new int[] {1};\n"
         "  }\n"
         "}\n"}},
       "VarArrays",
       {{"VarArrays.java", 3, "error #83: 'var' is not allowed as an element type of an array"}}},
      {"UnknownAnnotations",
       {{"Annotated.java",
         "@Deprecated\n"
         "class Annotated {\n"
         "  @Override public String toString() { return \"\"; }\n"
         "  @NoSuch void m(@SuppressWarnings(\"x\") int a, @Gone int c) {\n"
         "    @Missing int b = 0;\n"
         "  }\n"
         "  @java.lang.annotation.Documented @java.lang.Nope int f;\n"
         "}\n"}},
       "Annotated",
       {{"Annotated.java", 4, "error #201: cannot find type NoSuch"},
        {"Annotated.java", 4, "error #201: cannot find type Gone"},
        {"Annotated.java", 5, "error #201: cannot find type Missing"},
        {"Annotated.java", 7, "error #201: cannot find type java.lang.Nope"}}},
      {"ErrorsInSeveralFiles",
       {{"A.java",
         "class A {\n"
         "  void f(B b) {\n"
         "    b.missing();\n"
         "  }\n"
         "}\n"},
        {"B.java",
         "class B {\n"
         "  Nowhere n;\n"
         "}\n"}},
       "A",
       {{"A.java", 3, "error #203-D: cannot find method missing in B"},
        {"B.java", 2, "error #201: cannot find type Nowhere"}}},
  };
  // The table is built on the first call and lives to the end of the program, so the reference
  // stays valid.
  return all;
}

// Holds the environment for a run and starts the binary with it. The constructor fixes whatever
// could change the printed text, so that the expected messages can be compared word for word on a
// machine with other language settings.
class BinaryRun {
 public:
  BinaryRun() {
    env_ = testing_process::currentEnvironment();
    // The caller's language choice must not reach the binary. LANGUAGE matters in particular, as
    // GNU gettext can let it override the locale when it picks a translation.
    for (const char* v : {"LANG", "LANGUAGE", "LC_ALL", "LC_MESSAGES", "LC_CTYPE"}) env_.erase(v);
    // Set after the loop, which would erase it again. LC_ALL takes precedence over LANG and the
    // other LC_ variables, so this one value settles the locale.
    env_["LC_ALL"] = "C.UTF-8";
    // Points the binary at the build directory, a path fixed when the test is compiled, in place
    // of a value inherited from the caller.
    env_["NUVODIR"] = TAVLIN_BUILD_DIR;
  }

  // Runs the binary in dir with the files and options, as `tavlin <args>`.
  testing_process::Result operator()(const testing_fs::TempDir& dir, std::vector<std::string> args) const {
    // The first element is the program name, argv[0], so callers pass just files and options. args
    // is a copy, and the caller's vector is not changed by the insertion.
    args.insert(args.begin(), "tavlin");
    // The run starts inside dir, which is why callers can name their files without a path and get
    // them back that way in the messages.
    return testing_process::run(TAVLIN_BINARY, args, env_, dir.path());
  }

 private:
  std::map<std::string, std::string> env_;
};

// Adds nothing to the base class. It exists to give the parameterised tests their name and their
// parameter type.
class AttributionDiagnostics : public ::testing::TestWithParam<Case> {};

// Writes the case's files, runs the binary on them together and compares three things: the
// diagnostics, the exit status and the two output streams. The Case is the only input, so new
// broken programs go into the table and not here.
TEST_P(AttributionDiagnostics, ReportedAndTheRunGoesOn) {
  const Case& c = GetParam();
  const testing_fs::TempDir dir;
  std::vector<std::string> args;
  for (const auto& [name, text] : c.files) {
    dir.write(name, text);
    // The bare name is passed, not the path of the written file, since the expected lines contain
    // the bare name.
    args.push_back(name);
  }
  // The options follow the files, and -tc comes last because it takes the names after it as its
  // list. A file placed behind it would be read as a class or file to test and not as a plain
  // source.
  args.insert(args.end(), {"-metric", "-tc", c.testedClass});
  const testing_process::Result r = BinaryRun()(dir, args);

  std::vector<std::string> expected;
  for (const Diagnostic& d : c.diagnostics) expected.push_back(render(d));
  std::sort(expected.begin(), expected.end());
  const std::vector<std::string> got = diagnosticLines(r.err);
  // Comparing the whole vectors checks file, line, number, text and count at once. The message
  // prints both lists in full, because the diagnostics of a case depend on one another and a
  // single difference says little.
  EXPECT_EQ(got, expected) << c.name << "\n  expected:" << joined(expected) << "\n  printed:" << joined(got);
  // A syntax error found while attributing (such as #83) means a source that
  // could not be analysed: status 5. Unresolved names (#200-#219) do not.
  const bool syntaxError = std::any_of(c.diagnostics.begin(), c.diagnostics.end(), [](const Diagnostic& d) {
    // Finds the number inside the message text. A message without a # gives a null pointer and
    // counts as no syntax error.
    const char* number = std::strchr(d.message, '#');
    // atoi stops at the first character that is not a digit, so neither the colon nor the suffix
    // -D gets in the way. "#83:" gives 83, below 200, so VarArrays expects status 5; "#202-D:"
    // gives 202, so UnknownVariables expects 0.
    return number != nullptr && std::atoi(number + 1) < 200;
  });
  // The error output is attached to the failure, as an unexpected status usually comes with a
  // message there.
  EXPECT_EQ(r.status, syntaxError ? 5 : 0) << c.name << "\n" << r.err;
  // That line belongs to a run ended by the error limit. The programs here have far fewer than a
  // hundred errors, so seeing it would mean that the run had stopped early.
  EXPECT_EQ(r.err.find("Compilation terminated."), std::string::npos) << c.name;
  EXPECT_EQ(r.out, "") << c.name << ": messages belong on standard error";
}

// The lambda names each test after its case. Without it googletest would number them, and
// inserting a case would rename those behind it.
INSTANTIATE_TEST_SUITE_P(Cases, AttributionDiagnostics, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// Hard errors count towards the error limit, which ends the compilation at
// the hundredth; discretionary ones do not.
TEST(AttributionErrorLimit, OnlyTheHundredthHardErrorEndsTheCompilation) {
  // Gives a class with count fields, each on its own line and with its own unknown type, so that
  // one field yields one hard error #201. For count 2 the fields are "Missing0 f0;" and "Missing1
  // f1;". The distinct field names keep duplicate-declaration errors out of the count.
  const auto unknownTypes = [](int count) {
    std::string text = "class Limit {\n";
    for (int i = 0; i < count; ++i) text += "  Missing" + std::to_string(i) + " f" + std::to_string(i) + ";\n";
    return text + "}\n";
  };
  // The counterpart with discretionary errors: each local variable is initialised from its own
  // undeclared name, as in "int a0 = v0;", which yields one #202-D. The locals have distinct names
  // too, so no hard error #213 is added.
  const auto unknownVariables = [](int count) {
    std::string text = "class Limit {\n  int f() {\n";
    for (int i = 0; i < count; ++i) text += "    int a" + std::to_string(i) + " = v" + std::to_string(i) + ";\n";
    return text + "    return 0;\n  }\n}\n";
  };
  // The first two rows sit on either side of the limit. With 99 hard errors the run completes with
  // status 0; with 100 the last one is still printed before the run ends with status 4, so 100
  // diagnostics are expected, not 99. The third row goes well past the limit with discretionary
  // errors and still ends with 0.
  const struct {
    const char* what;
    std::string text;
    std::size_t diagnostics;
    int status;
  } rows[] = {
      {"99 unknown types", unknownTypes(99), 99, 0},
      {"100 unknown types", unknownTypes(100), 100, 4},
      {"150 unknown variables", unknownVariables(150), 150, 0},
  };
  for (const auto& row : rows) {
    // A new directory for each row, so the Limit.java of one row cannot be picked up by the next.
    const testing_fs::TempDir dir;
    dir.write("Limit.java", row.text);
    const testing_process::Result r = BinaryRun()(dir, {"Limit.java", "-metric"});
    // Counts lines that start with the diagnostic prefix. The closing lines about the limit have
    // no such prefix and do not raise the count.
    EXPECT_EQ(diagnosticLines(r.err).size(), row.diagnostics) << row.what;
    EXPECT_EQ(r.status, row.status) << row.what;
    // Among these rows, status 4 stands for the end at the error limit.
    const bool terminated = row.status == 4;
    // The number 100 can be written out because the one row that prints this line has exactly that
    // many errors.
    for (const char* line : {"Error limit reached.\n", "100 errors detected in the compilation of \"Limit.java\".\n",
                             "Compilation terminated.\n"}) {
      // Checks both directions: the three lines must be there when the limit ended the run and
      // must be absent when it did not. The newline at the end of each text makes sure that the
      // line ends there.
      EXPECT_EQ(r.err.find(line) != std::string::npos, terminated) << row.what << ": " << line;
    }
  }
}

}  // namespace
