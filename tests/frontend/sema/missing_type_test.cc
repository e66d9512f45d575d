// Diagnostics after a type that cannot be found: the type is reported where
// it is written (or its import where it is imported), and nothing that
// depends on it is reported again: members of a value of that type, of the
// results of its methods, of classes that extend or implement it, chains
// of calls and lambdas over it. Each fixture misses one type; with that
// type supplied as a small class it is valid Java (checked with javac), and
// the front end then reports nothing at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "frontend/base/diagnostic.h"
#include "frontend/java_tools.h"
#include "frontend/model_fixture.h"

namespace {

// One case for both parameterised tests: files alone must give exactly diagnostics, and files
// together with supplied must give none.
struct Fixture {
  // Also the suffix of the test name, so it has to be unique and made of letters, digits and
  // underscores.
  const char* name;
  testing_java::Sources files;     // the code that uses the missing type
  testing_java::Sources supplied;  // the missing type, which makes the code valid
  // The file name stands without its directory, as collect writes it: q/Imported.java appears as
  // Imported.java.
  std::vector<std::string> diagnostics;  // "File.java:line: #number text", in any order
};

// Lets GoogleTest show the fixture's name in place of the bytes of the struct.
void PrintTo(const Fixture& fixture, std::ostream* os) { *os << fixture.name; }

// Each string literal of a source is one Java line, so the line numbers in diagnostics count
// literals from 1, blank ones included. Inserting a literal shifts the expectations after it. The
// table is a function-local static: it is built on first use, and references to its elements stay
// valid afterwards.
const std::vector<Fixture>& fixtures() {
  // Some calls look wrong until the missing type is considered. In SuperclassMissing, over("text")
  // does not fit the visible over(int), but the unknown superclass may have an overload that does,
  // so no error is due. In ParameterTypeMissing, take(p.self()) has an argument of unknown type
  // and two candidates, and must not be called ambiguous or inapplicable.
  static const std::vector<Fixture> all = {
    {"SuperclassMissing",
     {{"Sub.java",
       "import java.util.function.IntSupplier;\n"
       "\n"
       "class Sub extends MissingBase {\n"
       "  Sub() { super(1); }\n"
       "  void over(int x) {}\n"
       "  String describe() { return super.getMessage().trim(); }\n"
       "  void run() {\n"
       "    inherited();\n"
       "    this.inherited2(1).more();\n"
       "    over(\"text\");\n"
       "    int n = count + super.limit;\n"
       "    IntSupplier s = this::size;\n"
       "    Inner.CONST.clear();\n"
       "  }\n"
       "}\n"
       "\n"
       "class User {\n"
       "  int use(Sub s) { return s.size() + s.count; }\n"
       "}\n"}},
     {{"MissingBase.java",
       "class MissingBase {\n"
       "  MissingBase(int x) {}\n"
       "  int count, limit;\n"
       "  String getMessage() { return \"\"; }\n"
       "  void inherited() {}\n"
       "  MissingBase inherited2(int x) { return this; }\n"
       "  void more() {}\n"
       "  void over(String s) {}\n"
       "  int size() { return 0; }\n"
       "  static class Inner { static java.util.List<String> CONST; }\n"
       "}\n"}},
     {"Sub.java:3: #201 cannot find type MissingBase"}},
    {"InterfaceMissing",
     {{"Iface.java",
       "class Iface implements MissingListener {\n"
       "  void fire() {\n"
       "    onEvent(\"e\");\n"
       "    Object o = DEFAULT.trim();\n"
       "  }\n"
       "  void call(Iface other) { other.onEvent(\"x\"); }\n"
       "}\n"}},
     {{"MissingListener.java",
       "interface MissingListener {\n"
       "  String DEFAULT = \"\";\n"
       "  default void onEvent(String e) {}\n"
       "}\n"}},
     {"Iface.java:1: #201 cannot find type MissingListener"}},
    {"FieldTypeMissing",
     {{"Holder.java",
       "class Holder {\n"
       "  MissingField field;\n"
       "  MissingField[] many;\n"
       "  Runnable task = () -> field.run();\n"
       "\n"
       "  void run() {\n"
       "    field.call();\n"
       "    field.f = 2;\n"
       "    this.field.call().more();\n"
       "    int n = field.count + many[0].count;\n"
       "    many[1].call();\n"
       "    System.out.println(field);\n"
       "    String s = String.valueOf(field.f);\n"
       "  }\n"
       "}\n"}},
     {{"MissingField.java",
       "class MissingField {\n"
       "  int f, count;\n"
       "  void run() {}\n"
       "  MissingField call() { return this; }\n"
       "  void more() {}\n"
       "}\n"}},
     {"Holder.java:2: #201 cannot find type MissingField",
      "Holder.java:3: #201 cannot find type MissingField"}},
    {"ParameterTypeMissing",
     {{"Params.java",
       "import java.util.function.Supplier;\n"
       "\n"
       "class Params {\n"
       "  void run(MissingParam p, String s) {\n"
       "    p.run();\n"
       "    p.x.y();\n"
       "    int n = p.count + 1;\n"
       "    p.self().run();\n"
       "    Supplier<Object> get = p::self;\n"
       "    take(p.self());\n"
       "  }\n"
       "  void take(Object o) {}\n"
       "  void take(int i) {}\n"
       "  void other(Params q) { q.run(null, \"a\"); }\n"
       "}\n"}},
     {{"MissingParam.java",
       "class MissingParam {\n"
       "  int count;\n"
       "  MissingParam x;\n"
       "  void y() {}\n"
       "  void run() {}\n"
       "  MissingParam self() { return this; }\n"
       "}\n"}},
     {"Params.java:4: #201 cannot find type MissingParam"}},
    {"LocalTypeMissing",
     {{"Locals.java",
       "class Locals {\n"
       "  void run() {\n"
       "    MissingLocal l = null;\n"
       "    l.go().again();\n"
       "    l.f.g();\n"
       "    var v = l.go();\n"
       "    v.again();\n"
       "    Object o = l.f;\n"
       "    java.util.Objects.requireNonNull(l).go();\n"
       "    java.util.List.of(l, l).get(0).f.again();\n"
       "  }\n"
       "}\n"}},
     {{"MissingLocal.java",
       "class MissingLocal {\n"
       "  MissingLocal f;\n"
       "  MissingLocal go() { return this; }\n"
       "  void again() {}\n"
       "  void g() {}\n"
       "}\n"}},
     {"Locals.java:3: #201 cannot find type MissingLocal"}},
    {"ResultTypeMissing",
     {{"Results.java",
       "class Results {\n"
       "  MissingResult make() { return null; }\n"
       "  static MissingResult create() { return null; }\n"
       "  void run(Results other) {\n"
       "    make().first().second();\n"
       "    String s = make().name();\n"
       "    other.make().field.first();\n"
       "    Results.create().first();\n"
       "    Runnable r = make()::second;\n"
       "    int n = make().name().length();\n"
       "  }\n"
       "}\n"}},
     {{"MissingResult.java",
       "class MissingResult {\n"
       "  MissingResult field;\n"
       "  MissingResult first() { return this; }\n"
       "  void second() {}\n"
       "  String name() { return \"\"; }\n"
       "}\n"}},
     {"Results.java:2: #201 cannot find type MissingResult",
      "Results.java:3: #201 cannot find type MissingResult"}},
    {"LambdaParameterTypeMissing",
     {{"Lambdas.java",
       "import java.util.Optional;\n"
       "import java.util.function.BiFunction;\n"
       "import java.util.function.Consumer;\n"
       "import java.util.function.Supplier;\n"
       "\n"
       "class Lambdas {\n"
       "  Consumer<MissingLam> implicit = x -> x.m();\n"
       "  void run() {\n"
       "    Consumer<MissingLam> explicit = (MissingLam y) -> y.n().m();\n"
       "    BiFunction<MissingLam, String, Object> f = (a, b) -> a.get(b).m();\n"
       "    Optional.ofNullable(implicit).map(c -> c.andThen(x -> x.n())).get().accept(null);\n"
       "  }\n"
       "  Object pick(Supplier<MissingLam> s) {\n"
       "    return Optional.ofNullable(s.get()).map(x -> x.n()).get().m();\n"
       "  }\n"
       "}\n"}},
     {{"MissingLam.java",
       "class MissingLam {\n"
       "  MissingLam m() { return this; }\n"
       "  MissingLam n() { return this; }\n"
       "  MissingLam get(String s) { return this; }\n"
       "}\n"}},
     {"Lambdas.java:7: #201 cannot find type MissingLam",
      "Lambdas.java:9: #201 cannot find type MissingLam",
      "Lambdas.java:9: #201 cannot find type MissingLam",
      "Lambdas.java:10: #201 cannot find type MissingLam",
      "Lambdas.java:13: #201 cannot find type MissingLam"}},
    {"FunctionalInterfaceMissing",
     {{"Functions.java",
       "class Functions {\n"
       "  MissingFn field = () -> 1;\n"
       "  MissingFn make() { return () -> 2; }\n"
       "  void run() {\n"
       "    field.apply();\n"
       "    make().apply();\n"
       "    accept(() -> 3);\n"
       "  }\n"
       "  void accept(MissingFn fn) { fn.apply(); }\n"
       "}\n"}},
     {{"MissingFn.java",
       "interface MissingFn {\n"
       "  int apply();\n"
       "}\n"}},
     {"Functions.java:2: #201 cannot find type MissingFn",
      "Functions.java:3: #201 cannot find type MissingFn",
      "Functions.java:9: #201 cannot find type MissingFn"}},
    {"TypeArgumentMissing",
     {{"Generic.java",
       "import java.util.Collections;\n"
       "import java.util.List;\n"
       "import java.util.Map;\n"
       "\n"
       "class Generic {\n"
       "  List<MissingElem> list;\n"
       "  Map<String, MissingElem> map;\n"
       "  List<MissingElem> all() { return list; }\n"
       "  void run() {\n"
       "    list.get(0).m();\n"
       "    map.get(\"k\").m().m();\n"
       "    all().get(0).m();\n"
       "    list.stream().map(e -> e.name()).forEach(n -> n.trim());\n"
       "    for (var each : list) each.m();\n"
       "    Collections.max(all()).m();\n"
       "    all().iterator().next().m();\n"
       "  }\n"
       "}\n"}},
     {{"MissingElem.java",
       "class MissingElem implements Comparable<MissingElem> {\n"
       "  MissingElem m() { return this; }\n"
       "  String name() { return \"\"; }\n"
       "  public int compareTo(MissingElem o) { return 0; }\n"
       "}\n"}},
     {"Generic.java:6: #201 cannot find type MissingElem",
      "Generic.java:7: #201 cannot find type MissingElem",
      "Generic.java:8: #201 cannot find type MissingElem"}},
    {"ImportMissing",
     {{"q/Imported.java",
       "package q;\n"
       "\n"
       "import no.such.Gone;\n"
       "\n"
       "class Imported {\n"
       "  Gone field;\n"
       "  Gone make() { return field; }\n"
       "  void run(Gone p) {\n"
       "    field.go().again();\n"
       "    make().go();\n"
       "    p.value.go();\n"
       "  }\n"
       "}\n"}},
     {{"no/such/Gone.java",
       "package no.such;\n"
       "\n"
       "public class Gone {\n"
       "  public Gone value;\n"
       "  public Gone go() { return this; }\n"
       "  public void again() {}\n"
       "}\n"}},
     {"Imported.java:6: #201 cannot find type Gone",
      "Imported.java:7: #201 cannot find type Gone",
      "Imported.java:8: #201 cannot find type Gone",
      "Imported.java:3: #206 the import no.such.Gone cannot be resolved"}},
  };
  return all;
}

// The diagnostics of a run, as "File.java:line: #number text".
std::vector<std::string> gDiagnostics;

// Passed to setDiagnosticWriter for the length of one analysis; the results go to the file-level
// vector because the function has nowhere else to keep them.
void collect(const frontend::Diagnostic& d) {
  // expandFillIns wants a place to report whether the fill-ins were all used; the result is not
  // examined here.
  bool allUsed = true;
  std::string text;
  for (const char16_t c : frontend::expandFillIns(frontend::englishMessageText(d.number), d.fillIns, &allUsed)) {
    // Units outside ASCII turn into '?', which keeps the text printable in a failure message; the
    // fixtures use ASCII names, so their expected texts are unaffected.
    text += c < 0x80 ? static_cast<char>(c) : '?';
  }
  // Only what follows the last slash is kept, so the expectations hold whatever directory precedes
  // the file name.
  const std::size_t slash = d.fileName.find_last_of('/');
  const std::string file = slash == std::string::npos ? d.fileName : d.fileName.substr(slash + 1);
  gDiagnostics.push_back(file + ":" + std::to_string(d.line) + ": #" + std::to_string(d.number) + " " + text);
}

// Formats a list for failure messages, one indented line per diagnostic.
std::string listed(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += "    " + l + "\n";
  // An empty list is spelled out, so that a message with nothing expected or nothing found does
  // not look cut off.
  return out.empty() ? "    (none)\n" : out;
}

// Both TEST_P bodies below run for each of the ten fixtures, which gives twenty tests, and each
// performs one analysis.
class MissingTypes : public testing_model::ModelFixture, public ::testing::WithParamInterface<Fixture> {
 protected:
  // The diagnostics of the front end over files, sorted.
  std::vector<std::string> diagnosticsOf(const testing_java::Sources& files) {
    // Tests in the same process share the vector, so it must be emptied before the writer is
    // installed.
    gDiagnostics.clear();
    frontend::setDiagnosticWriter(collect);
    // The status is kept and checked after the writer has been removed, so the writer does not
    // outlast the analysis.
    const int status = analyse(files, true);
    frontend::setDiagnosticWriter(nullptr);
    // Errors in the Java code do not change the status: kFrontEndOk is expected for fixtures with
    // a missing type as well. This is an EXPECT because the ASSERT macros return without a value
    // and cannot be used in a function that returns one.
    EXPECT_EQ(status, kFrontEndOk);
    std::sort(gDiagnostics.begin(), gDiagnostics.end());
    return gDiagnostics;
  }
};

TEST_P(MissingTypes, OnlyTheMissingTypeIsReported) {
  const Fixture& fx = GetParam();
  // The fixture is const and lists its diagnostics in any order, so a copy is sorted. Both sides
  // use string order, in which "Lambdas.java:10" comes before "Lambdas.java:7"; that is harmless
  // as long as the two are sorted alike.
  std::vector<std::string> expected = fx.diagnostics;
  std::sort(expected.begin(), expected.end());
  const std::vector<std::string> found = diagnosticsOf(fx.files);
  EXPECT_EQ(found, expected) << fx.name << "\n  expected:\n" << listed(expected) << "  found:\n" << listed(found);
  // The counter is checked apart from the text: an error that was counted but never written, or
  // written but not counted, would pass the comparison above. For LambdaParameterTypeMissing it
  // has to be 5.
  EXPECT_EQ(front_end_error_count(), static_cast<int>(expected.size())) << fx.name;
}

// The counterpart of the test above. Silence about dependent code proves little if that code has
// mistakes of its own, so with the type present the same lines have to be accepted in full.
TEST_P(MissingTypes, NothingIsReportedWithTheTypeSupplied) {
  const Fixture& fx = GetParam();
  // The shared fixture is left unchanged; the supplied files are appended to a copy, as separate
  // files next to those that use them.
  testing_java::Sources all = fx.files;
  all.insert(all.end(), fx.supplied.begin(), fx.supplied.end());
  const std::vector<std::string> found = diagnosticsOf(all);
  // No expected list is needed here; what was found is printed, since each line of it is a false
  // report.
  EXPECT_TRUE(found.empty()) << fx.name << "\n" << listed(found);
}

// Without the name function the tests would be numbered by position, and inserting a fixture would
// rename those after it.
INSTANTIATE_TEST_SUITE_P(Fixtures, MissingTypes, ::testing::ValuesIn(fixtures()),
                         [](const ::testing::TestParamInfo<Fixture>& info) { return std::string(info.param.name); });

// The fixtures are what they claim: javac rejects each as it is and
// compiles it once the missing type is supplied.
TEST(MissingTypeFixtures, AreValidJavaOnlyWithTheMissingType) {
  // GTEST_SKIP returns from the test, so without a JDK no thread is started. The front end's own
  // tests above do not depend on this check.
  if (!testing_java::jdkTool("javac")) GTEST_SKIP() << "javac not found";
  // javac runs for all fixtures at once: on each alone, and with the type supplied.
  std::vector<std::future<std::pair<std::string, std::string>>> runs;
  // Futures are added in table order, which lets the loop below match runs[i] with fixtures()[i].
  for (const Fixture& fx : fixtures()) {
    // The launch policy matters: with a deferred one, the work would wait for get() and run one
    // fixture after another. Capturing fx by reference is sound because it refers to an element of
    // the static table, which outlives the tasks.
    runs.push_back(std::async(std::launch::async, [&fx] {
      // Two directories keep the compilations apart; in a shared one, the supplied type could be
      // found by the run that is meant to lack it. Both are destroyed when the lambda returns,
      // after the results have been put into the pair.
      const testing_fs::TempDir alone;
      const testing_fs::TempDir supplied;
      testing_java::Sources all = fx.files;
      all.insert(all.end(), fx.supplied.begin(), fx.supplied.end());
      // The two compilations of a fixture run one after the other in its thread. An empty string
      // stands for success and any other for a rejection, as the checks below use it.
      return std::make_pair(testing_java::compileJava(alone, fx.files), testing_java::compileJava(supplied, all));
    }));
  }
  for (std::size_t i = 0; i < runs.size(); ++i) {
    // get() waits for the fixture's thread and may be called once per future, so both results are
    // taken together.
    const auto [alone, supplied] = runs[i].get();
    // If javac accepts the files alone, the fixture does not depend on the missing type and its
    // expected diagnostics would be wrong.
    EXPECT_NE(alone, "") << fixtures()[i].name << ": valid without the missing type";
    // On failure the comparison prints what javac returned, which shows what the supplied class
    // still lacks.
    EXPECT_EQ(supplied, "") << fixtures()[i].name;
  }
}

// Every fixture expects at least one diagnostic, and its names are unique.
TEST(MissingTypeFixtures, ExpectDiagnosticsAndHaveUniqueNames) {
  std::vector<std::string> names;
  for (const Fixture& fx : fixtures()) {
    names.emplace_back(fx.name);
    // With an empty list, the first parameterised test would demand silence about code that has a
    // type missing.
    EXPECT_FALSE(fx.diagnostics.empty()) << fx.name;
    // With nothing supplied, both parameterised tests would analyse the same files and expect
    // opposite results.
    EXPECT_FALSE(fx.supplied.empty()) << fx.name;
  }
  // Sorting brings equal names together, so adjacent_find returns the end exactly when no name
  // occurs twice.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
}

}  // namespace
