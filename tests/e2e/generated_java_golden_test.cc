// The generated Java of the real binary: test cases and suite harnesses
// (fixtures under testgen/), stubs and typical mode (under stubgen/). Each
// fixture holds Java sources (src/, or those of the fixture named in
// sources_from), the options of its run (args) and, when the run needs a
// library, its sources (lib/, compiled into lib.jar). The generated files
// are compared byte for byte with expected/ (the output directory is written
// as @OUT@ and the header's date line as //@DATE@), the messages with
// expected.stderr; then every generated file is compiled with javac against
// the run-time jar, with the fixture's sources (or, for stubs, which replace
// the classes they stub, only the sources listed in compile), and the harness
// is run, its output and exit status compared with expected.run. Metrics
// files a run writes are compared too (the run's directory in them written
// as @DIR@). Where the generated Java cannot compile by design,
// expected.javac holds javac's messages.
//
// TAVLIN_UPDATE_GOLDEN=1 rewrites the expected files from the actual ones,
// for reviewing a deliberate change of the output.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "common/run_process.h"
#include "common/temp_dir.h"
#include "frontend/java_tools.h"

namespace {

namespace fs = std::filesystem;

const std::string kFixtures = TAVLIN_GENERATED_FIXTURES;
const std::string kRuntimeJar = TAVLIN_RUNTIME_JAR;

std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
  if (from.empty()) return text;
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// The files below root, as paths relative to it, sorted.
std::vector<std::string> filesBelow(const std::string& root) {
  std::vector<std::string> names;
  std::error_code error;
  for (auto it = fs::recursive_directory_iterator(root, error); !error && it != fs::recursive_directory_iterator();
       it.increment(error)) {
    if (it->is_regular_file()) names.push_back(fs::relative(it->path(), root).string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

void writeFile(const std::string& path, const std::string& text) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

bool updating() {
  const char* value = std::getenv("TAVLIN_UPDATE_GOLDEN");
  return value != nullptr && std::string(value) == "1";
}

// The harness's date line, whatever the clock said.
std::string maskDate(const std::string& text) {
  static const std::regex date(R"(\n//[A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-9][0-9] [0-9]{2}:[0-9]{2}:[0-9]{2} [0-9]{4}\n)");
  return std::regex_replace(text, date, "\n//@DATE@\n");
}

// The value after an option in the run's arguments, or fallback.
std::string optionValue(const std::vector<std::string>& args, const std::string& option, const std::string& fallback) {
  const auto it = std::find(args.begin(), args.end(), option);
  return it == args.end() || it + 1 == args.end() ? fallback : *(it + 1);
}

class TestGeneration : public testing::Test {
 protected:
  void SetUp() override {
    env_ = testing_process::toolEnvironment(TAVLIN_BUILD_DIR);
  }

  testing_process::Result run(const std::vector<std::string>& args) {
    std::vector<std::string> argv{"tavlin"};
    argv.insert(argv.end(), args.begin(), args.end());
    return testing_process::run(TAVLIN_BINARY, argv, env_, dir_.path());
  }

  // Runs a JDK tool in the temporary directory.
  testing_process::Result jdk(const std::string& tool, const std::vector<std::string>& args) {
    return testing_java::runJdkTool(tool, args, dir_.path());
  }

  // Compiles the given files (relative to the temporary directory) into
  // classes/ against the run-time jar; "" on success, else javac's messages.
  std::string compile(const std::vector<std::string>& files) {
    std::vector<std::string> args{"-d", "classes", "-cp", kRuntimeJar, "-encoding", "UTF-8", "-nowarn", "-Xlint:none"};
    args.insert(args.end(), files.begin(), files.end());
    const auto r = jdk("javac", args);
    return r.status == 0 ? "" : r.out + r.err;
  }

  std::string realDir() const { return fs::canonical(dir_.path()).string(); }
  std::string read(const std::string& name) const { return testing_fs::TempDir::readFile(dir_ / name); }

  testing_fs::TempDir dir_;
  std::map<std::string, std::string> env_;
};

// ---- golden files ----------------------------------------------------------------

struct Fixture {
  const char* name;  // a directory below the fixtures' root
  const char* aim;
};

void PrintTo(const Fixture& f, std::ostream* os) { *os << f.name; }

std::string testName(const Fixture& f) {
  std::string name = f.name;
  for (char& c : name) c = c == '/' ? '_' : c;
  return name;
}

const Fixture kFixtureList[] = {
    {"testgen/calc", "J2SE: every result type's check, overloads, arrays, generics, a static method"},
    {"testgen/calc_j2me", "J2ME: runTest and suite, the main method marked for commenting out"},
    {"testgen/calc_midlet", "MIDlet harness: startApp builds and runs the suite"},
    {"testgen/constructors", "fewest parameters wins, v0 declarations, recursive and failing proposals, unnamed package"},
    {"testgen/refused", "abstract, interface, package-private class; no public constructor"},
    {"testgen/filter", "-tm couples: order of the selection, a repeated couple, a couple matching nothing"},
    {"testgen/helpers", "helpers after the public class are not its members; -pref; -o with a directory"},
    {"testgen/library_types", "class-file types: imports with a blank before ';', nested and array types"},
    {"testgen/same_names", "classes of one simple name in two packages, two package-info.java: one test, stub and "
                           "metrics file each, numbered by the run, the test classes named after their files"},
    {"stubgen/members", "superclass, interfaces, static, void, abstract, native, final, private, nested, following"},
    {"stubgen/only_interfaces", "a file that declares only interfaces"},
    {"stubgen/super_null", "a superclass whose constructors are all private keeps them: its nested subclass calls one"},
    {"stubgen/private_constructors", "a class with only private constructors and its nested subclass, both stubbed"},
    {"stubgen/null_cast", "superclass arguments: an ambiguous null cast, primitive literals, a null for what cannot be "
                          "created and for an argument of the type being created"},
    {"stubgen/annotation_defaults", "annotation types as @interface with their elements' defaults of every kind"},
    {"stubgen/enum_switch", "enums with their constants, a constant body and a constructor, used in switches"},
    {"stubgen/record_accessors", "records with their components, compact and other constructors, used through "
                                 "accessors"},
    {"stubgen/kinds_from_jar", "typical mode: an enum and a record of a library jar stubbed from their class files"},
    {"stubgen/typical", "typical mode: hierarchy, filtered JDK classes, a class from a library jar, repeated uses"},
    {"stubgen/same_names_typical", "typical mode stubs the used class, not another class of its simple name"},
    {"stubgen/generics", "type parameters with bounds, parameterized supertypes, wildcards, arrays, varargs, "
                         "generic methods, type variables thrown, an F-bounded Comparable"},
    {"stubgen/inherited_abstract", "abstract methods inherited from AbstractList<String>, AbstractSet<E> and an own "
                                   "generic abstract class get bodies with the type arguments substituted"},
    {"stubgen/member_named_like_supertype", "a member class and a top-level class named like the interface they "
                                            "implement: the interface's name is qualified"},
    {"stubgen/typical_closure", "typical mode stubs what the class under test uses in a field initializer and a "
                                "throws clause, and what the stubs name: an interface, a member class through its "
                                "outer class; an import of a class the stub does not name is dropped"},
    {"stubgen/accessible_constructors", "proposals use only the constructors accessible where they are written: "
                                        "package-private and protected ones of another package are not, a "
                                        "protected one is for super(...)"},
    {"stubgen/inner_and_type_variable_arguments", "a null for an inner class (no enclosing instance) and for a "
                                                  "parameter of a type variable or an array of one"},
    {"stubgen/member_type_null_cast", "a null argument cast to a member type of another class names it there"},
    {"stubgen/typical_local_class", "typical mode stubs no local class of the class under test"},
    {"stubgen/enum_final_methods", "enums implementing interfaces that declare equals, hashCode, name, ordinal: "
                                   "java.lang.Enum's final methods are not redeclared"},
    {"stubgen/ret_parameter", "a parameter named like the result's local: the local takes another name"},
    {"stubgen/outer_qualified", "member types of other classes, two of one simple name: named through their outer "
                                "classes"},
    {"stubgen/typical_constants_local", "typical mode: constants of a stubbed class and interface keep their values "
                                        "for the case labels of the class under test; a local class of the class "
                                        "under test gets no stub; a null cast names a member type through its outer "
                                        "class"},
};

class GoldenTestGeneration : public TestGeneration, public testing::WithParamInterface<Fixture> {
 protected:
  std::string fixture() const { return kFixtures + "/" + GetParam().name; }

  std::string sourceRoot() const {
    const std::string from = fixture() + "/sources_from";
    if (!fs::exists(from)) return fixture() + "/src";
    return fs::path(fixture()).parent_path().string() + "/" + words(testing_fs::TempDir::readFile(from)).at(0) +
           "/src";
  }

  // Compiles the fixture's lib/ sources into lib.jar; "" on success.
  std::string buildLibrary() {
    const std::string lib = fixture() + "/lib";
    if (!fs::exists(lib)) return "";
    testing_java::Sources sources;
    for (const std::string& name : filesBelow(lib)) sources.emplace_back(name, testing_fs::TempDir::readFile(lib + "/" + name));
    const std::string error = testing_java::compileJava(dir_, sources, {}, "lib-classes");
    if (!error.empty()) return error;
    const auto jar = jdk("jar", {"cf", "lib.jar", "-C", "lib-classes", "."});
    return jar.status == 0 ? "" : "jar: " + jar.err;
  }

  // Copies the sources into src/ and runs the binary; the sources as given.
  std::vector<std::string> generate(testing_process::Result* result) {
    std::vector<std::string> sources;
    for (const std::string& name : filesBelow(sourceRoot())) {
      writeFile(dir_ / ("src/" + name), testing_fs::TempDir::readFile(sourceRoot() + "/" + name));
      if (fs::path(name).extension() == ".java") sources.push_back("src/" + name);
    }
    dir_.mkdir("out");
    std::vector<std::string> args = sources;
    for (const std::string& w : words(testing_fs::TempDir::readFile(fixture() + "/args"))) args.push_back(w);
    args.insert(args.end(), {"-odir", "out", "-studiolog", "run.log"});
    args_ = args;
    *result = run(args);
    return sources;
  }

  // Compares actual with the expected file, or rewrites it when updating.
  void expectGolden(const std::string& expectedPath, const std::string& actual) {
    if (updating()) {
      writeFile(expectedPath, actual);
      return;
    }
    EXPECT_EQ(actual, testing_fs::TempDir::readFile(expectedPath)) << expectedPath;
  }

  // The output directory as @OUT@, the directory of the run (in metrics
  // files' Dir) as @DIR@.
  std::string masked(const std::string& text) const {
    return maskDate(replaceAll(replaceAll(text, realDir() + "/out", "@OUT@"), realDir(), "@DIR@"));
  }

  std::vector<std::string> args_;
};

TEST_P(GoldenTestGeneration, FilesMessagesCompileAndRun) {
  if (fs::exists(fixture() + "/lib") && !testing_java::jdkTool("javac")) GTEST_SKIP() << "javac not found";
  ASSERT_EQ(buildLibrary(), "");
  testing_process::Result r;
  const std::vector<std::string> sources = generate(&r);
  ASSERT_EQ(r.status, 0) << r.err;

  const std::string expectedDir = fixture() + "/expected";
  const std::vector<std::string> written = filesBelow(dir_ / "out");
  if (updating()) fs::remove_all(expectedDir);
  else EXPECT_EQ(written, filesBelow(expectedDir));
  for (const std::string& name : written) expectGolden(expectedDir + "/" + name, masked(read("out/" + name)));
  expectGolden(fixture() + "/expected.stderr", masked(r.err));
  expectGolden(fixture() + "/expected.log", read("run.log"));

  if (!testing_java::jdkTool("javac")) GTEST_SKIP() << "javac not found";
  ASSERT_TRUE(fs::exists(kRuntimeJar)) << kRuntimeJar;
  // Stubs replace the classes they stub: only the sources named in compile
  // go with them.
  // The fixture itself is real Java (the stubs' test compiles without it).
  {
    std::vector<std::string> args{"-d", "fixture-classes", "-cp", "lib.jar", "-nowarn", "-Xlint:none"};
    args.insert(args.end(), sources.begin(), sources.end());
    const auto fixtureBuild = jdk("javac", args);
    ASSERT_EQ(fixtureBuild.status, 0) << "the fixture must be valid Java:\n" << fixtureBuild.out << fixtureBuild.err;
  }
  std::vector<std::string> files;
  const std::string compileList = fixture() + "/compile";
  if (fs::exists(compileList)) {
    files = words(testing_fs::TempDir::readFile(compileList));
  } else if (std::string(GetParam().name).rfind("stubgen/", 0) != 0) {
    files = sources;
  }
  // The generated Java, without the older files a run kept (named in its
  // messages): each run's files compile together.
  for (const std::string& name : written) {
    const bool kept = r.err.find(" has been renamed in out/" + name + "\n") != std::string::npos;
    if (fs::path(name).extension() == ".java" && !kept) files.push_back("out/" + name);
  }
  const std::string javacMessages = compile(files);
  const std::string expectedJavac = fixture() + "/expected.javac";
  if (fs::exists(expectedJavac) || (updating() && !javacMessages.empty())) {
    // The generated Java cannot compile by design: javac's messages are kept.
    expectGolden(expectedJavac, javacMessages);
    return;
  }
  ASSERT_EQ(javacMessages, "") << "the generated Java must compile";

  // The harness's class, and how it is started.
  const std::string suite = fs::path(optionValue(args_, "-o", "mainTest")).stem().string();
  if (!fs::exists(dir_ / ("out/" + suite + ".java"))) return;  // stubs only
  const bool midlet = std::find(args_.begin(), args_.end(), "-midlet") != args_.end();
  std::vector<std::string> javaArgs{"-cp", "classes:" + kRuntimeJar};
  if (midlet) javaArgs.push_back("javax.microedition.midlet.MIDletRunner");
  javaArgs.push_back(suite);
  const auto ran = jdk("java", javaArgs);
  expectGolden(fixture() + "/expected.run", ran.out + ran.err + "exit status " + std::to_string(ran.status) + "\n");
}

INSTANTIATE_TEST_SUITE_P(Fixtures, GoldenTestGeneration, testing::ValuesIn(kFixtureList),
                         [](const testing::TestParamInfo<Fixture>& info) { return testName(info.param); });

// ---- a second run, and files that cannot be written -----------------------------------

class SecondRun : public TestGeneration {
 protected:
  void SetUp() override {
    TestGeneration::SetUp();
    dir_.write("Calc.java", "public class Calc {\n  public int one() { return 1; }\n}\n");
    dir_.mkdir("out");
  }
};

// Older results are kept under the first free numbered name, each renaming
// reported; the new files take the plain names.
TEST_F(SecondRun, RenamesTheOlderFiles) {
  const std::vector<std::string> args{"Calc.java", "-tc", "Calc", "-j2se", "-odir", "out"};
  ASSERT_EQ(run(args).status, 0);
  const std::string firstTest = read("out/testCalc.java");
  const std::string firstSuite = read("out/mainTest.java");
  dir_.write("out/testCalc_1.java", "older still\n");

  const auto second = run(args);
  ASSERT_EQ(second.status, 0) << second.err;
  const std::string out = "out/";  // as given with -odir
  EXPECT_NE(second.err.find("File: " + out + "testCalc.java has been renamed in " + out + "testCalc_2.java\n"),
            std::string::npos)
      << second.err;
  EXPECT_NE(second.err.find("File: " + out + "mainTest.java has been renamed in " + out + "mainTest_1.java\n"),
            std::string::npos)
      << second.err;
  EXPECT_EQ(read("out/testCalc_1.java"), "older still\n");
  EXPECT_EQ(read("out/testCalc_2.java"), firstTest);
  EXPECT_EQ(read("out/mainTest_1.java"), firstSuite);
  EXPECT_EQ(maskDate(read("out/testCalc.java")), maskDate(firstTest));
  EXPECT_EQ(maskDate(read("out/mainTest.java")), maskDate(firstSuite));
}

// A result path that is a directory cannot be opened for writing: the file is
// reported and the run ends with status 3, the other files still written.
TEST_F(SecondRun, UnwritableFilesAreReportedAndEndWithStatus3) {
  struct Case {
    const char* blocked;  // made a directory, so that opening it for writing fails
    const char* written;  // still written
  };
  for (const Case c : {Case{"suite/testCalc.java", "suite/mainTest.java"}, Case{"suite/mainTest.java", "suite/testCalc.java"}}) {
    SCOPED_TRACE(c.blocked);
    fs::remove_all(dir_ / "suite");
    dir_.mkdir("suite");
    // A directory of the result's name would be renamed away as an older
    // file; a dangling link to a directory that cannot exist cannot.
    fs::create_symlink("missing/dir/file", dir_ / c.blocked);
    const auto r = run({"Calc.java", "-tc", "Calc", "-j2se", "-odir", "suite"});
    EXPECT_EQ(r.status, 3) << r.err;
    EXPECT_NE(r.err.find(std::string("Error: cannot create file ") + c.blocked + "\n"), std::string::npos)
        << r.err;
    EXPECT_TRUE(fs::exists(dir_ / c.written));
  }
}

// ---- classes of one simple name ---------------------------------------------------------

// The sources of testgen/same_names: a.Streams and b.Streams, a.Node and
// b.Node, and a package-info.java in each package.
class SameNames : public TestGeneration {
 protected:
  void SetUp() override {
    TestGeneration::SetUp();
    const std::string root = kFixtures + "/testgen/same_names/src";
    for (const std::string& name : filesBelow(root)) {
      writeFile(dir_ / ("src/" + name), testing_fs::TempDir::readFile(root + "/" + name));
      sources_.push_back("src/" + name);
    }
    dir_.mkdir("out");
  }

  // A run over every source with these options, into out.
  testing_process::Result runWith(const std::vector<std::string>& options) {
    std::vector<std::string> args = sources_;
    args.insert(args.end(), options.begin(), options.end());
    args.insert(args.end(), {"-odir", "out"});
    return run(args);
  }

  // The import of the class under test in a generated test case.
  std::string importedStreams(const std::string& file) const {
    const std::string text = read(file);
    for (const char* p : {"a", "b"}) {
      if (text.find(std::string("\nimport ") + p + ".Streams;\n") != std::string::npos) return p;
    }
    return "";
  }

  std::vector<std::string> sources_;
};

// A second run into the same directory gives its results the same names:
// the older test cases and stubs are kept under numbered names, the metrics
// files are replaced, and what the second run wrote compiles and runs.
TEST_F(SameNames, SecondRunNumbersTheSameWay) {
  if (!testing_java::jdkTool("javac")) GTEST_SKIP() << "javac not found";
  const std::vector<std::string> options{"-metric", "-tc", "Streams", "-sc", "Node", "-j2se"};
  const auto first = runWith(options);
  ASSERT_EQ(first.status, 0) << first.err;
  const std::vector<std::string> firstFiles = filesBelow(dir_ / "out");
  std::map<std::string, std::string> before;
  for (const std::string& name : firstFiles) before[name] = read("out/" + name);

  const auto second = runWith(options);
  ASSERT_EQ(second.status, 0) << second.err;
  const std::string again = "File: out/testStreams.java is a result of this run already; "
                            "this result is written to out/testStreams_1.java\n";
  EXPECT_NE(second.err.find(again), std::string::npos) << second.err;
  // Each result of the second run takes the name it took in the first.
  for (const std::string& name : firstFiles) {
    EXPECT_EQ(maskDate(read("out/" + name)), maskDate(before[name])) << name;
  }
  // The first run's test cases and stubs were renamed, not overwritten.
  const struct {
    const char* kept;
    const char* from;
  } renamed[] = {{"testStreams_2.java", "testStreams.java"},
                 {"testStreams_1_1.java", "testStreams_1.java"},
                 {"mainTest_1.java", "mainTest.java"},
                 {"a/Node_1.java", "a/Node.java"},
                 {"b/Node_1.java", "b/Node.java"}};
  std::vector<std::string> expected = firstFiles;
  for (const auto& r : renamed) {
    EXPECT_EQ(read(std::string("out/") + r.kept), before[r.from]) << r.kept;
    EXPECT_NE(second.err.find(std::string("File: out/") + r.from + " has been renamed in out/" + r.kept + "\n"),
              std::string::npos)
        << second.err;
    expected.push_back(r.kept);
  }
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(filesBelow(dir_ / "out"), expected);

  std::vector<std::string> files{"src/a/Streams.java", "src/b/Streams.java"};
  for (const std::string& name : firstFiles) {
    if (fs::path(name).extension() == ".java") files.push_back("out/" + name);
  }
  ASSERT_EQ(compile(files), "");
  const auto ran = jdk("java", {"-cp", "classes:" + kRuntimeJar, "mainTest"});
  EXPECT_EQ(ran.status, 0) << ran.out << ran.err;
  EXPECT_NE(ran.out.find("Tests run: 3, failures: 0, errors: 0"), std::string::npos) << ran.out;
}

// A qualified name selects that class only, a simple name every class of
// that name, each tested once.
TEST_F(SameNames, QualifiedAndSimpleClassNames) {
  struct Case {
    std::vector<std::string> names;
    std::vector<std::string> tested;  // the package each test case imports Streams from, in file order
  };
  const Case cases[] = {
      {{"b.Streams"}, {"b"}},
      {{"a.Streams"}, {"a"}},
      {{"b.Streams", "a.Streams"}, {"a", "b"}},
      {{"Streams"}, {"a", "b"}},
      {{"Streams", "a.Streams"}, {"a", "b"}},
  };
  for (const Case& c : cases) {
    std::string what;
    for (const std::string& n : c.names) what += n + " ";
    SCOPED_TRACE(what);
    fs::remove_all(dir_ / "out");
    dir_.mkdir("out");
    std::vector<std::string> options{"-j2se", "-tc"};
    options.insert(options.end(), c.names.begin(), c.names.end());
    const auto r = runWith(options);
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> expectedFiles{"mainTest.java"};
    std::vector<std::string> tested;
    for (std::size_t k = 0; k < c.tested.size(); ++k) {
      const std::string name = k == 0 ? "testStreams" : "testStreams_" + std::to_string(k);
      expectedFiles.push_back(name + ".java");
      tested.push_back(importedStreams("out/" + name + ".java"));
      EXPECT_NE(read("out/" + name + ".java").find("public class " + name + " extends TestCase"), std::string::npos);
      EXPECT_NE(read("out/mainTest.java").find("addTestSuite(new " + name + "().getClass());"), std::string::npos);
    }
    std::sort(expectedFiles.begin(), expectedFiles.end());
    EXPECT_EQ(filesBelow(dir_ / "out"), expectedFiles);
    EXPECT_EQ(tested, c.tested);
  }
}


// ---- typical mode over an inheritance chain ----------------------------------------

// X extends C(n-1) extends ... extends C0, each class after C0 with a method
// taking and returning its superclass; the chain either one public class a
// file or all in one file (then package-private).
testing_java::Sources chainSources(int n, bool filePerClass) {
  testing_java::Sources files;
  std::string together = "package p;\n\n";
  for (int i = 0; i < n; ++i) {
    std::string text = filePerClass ? "package p;\n\npublic class C" : "class C";
    text += std::to_string(i);
    if (i > 0) {
      const std::string super = "C" + std::to_string(i - 1);
      text += " extends " + super + " {\n  public " + super + " use(" + super + " p) {\n    return p;\n  }\n}\n";
    } else {
      text += " {}\n";
    }
    if (filePerClass) {
      files.emplace_back("p/C" + std::to_string(i) + ".java", text);
    } else {
      together += text;
    }
  }
  if (!filePerClass) files.emplace_back("p/Chain.java", together);
  const std::string last = "C" + std::to_string(n - 1);
  files.emplace_back("p/X.java", "package p;\n\npublic class X extends " + last + " {\n  public " + last + " get(" +
                                     last + " c) {\n    return c;\n  }\n}\n");
  return files;
}

class TypicalChain : public TestGeneration {};

// Every class of the chain below X is stubbed, each once, in the stub file
// of its source, and the test case of X compiles against the stubs alone.
TEST_F(TypicalChain, EveryAncestorIsStubbedOnceAndTheResultCompiles) {
  if (!testing_java::jdkTool("javac")) GTEST_SKIP() << "javac not found";
  constexpr int kClasses = 50;
  for (const bool filePerClass : {true, false}) {
    SCOPED_TRACE(filePerClass ? "a file per class" : "one file");
    fs::remove_all(dir_ / "out");
    fs::remove_all(dir_ / "src");
    fs::remove_all(dir_ / "classes");
    dir_.mkdir("out");
    const testing_java::Sources sources = chainSources(kClasses, filePerClass);
    {
      testing_fs::TempDir check;
      ASSERT_EQ(testing_java::compileJava(check, sources), "") << "the chain must be valid Java";
    }
    std::vector<std::string> args;
    for (const auto& [name, text] : sources) {
      writeFile(dir_ / ("src/" + name), text);
      args.push_back("src/" + name);
    }
    args.insert(args.end(), {"-tc", "X", "-typical", "-j2se", "-odir", "out"});
    const auto r = run(args);
    ASSERT_EQ(r.status, 0) << r.err;

    std::vector<std::string> expectedFiles{"mainTest.java", "testX.java"};
    if (filePerClass) {
      for (int i = 0; i < kClasses; ++i) expectedFiles.push_back("p/C" + std::to_string(i) + ".java");
    } else {
      expectedFiles.push_back("p/Chain.java");
    }
    std::sort(expectedFiles.begin(), expectedFiles.end());
    ASSERT_EQ(filesBelow(dir_ / "out"), expectedFiles);
    std::string stubs;
    for (const std::string& name : expectedFiles) {
      if (name != "mainTest.java" && name != "testX.java") stubs += read("out/" + name);
    }
    for (int i = 0; i < kClasses; ++i) {
      const std::string declaration = "class C" + std::to_string(i) + " ";
      const std::size_t first = stubs.find(declaration);
      ASSERT_NE(first, std::string::npos) << declaration;
      EXPECT_EQ(stubs.find(declaration, first + 1), std::string::npos) << declaration << "stubbed twice";
    }
    EXPECT_EQ(stubs.find("class X "), std::string::npos);

    std::vector<std::string> files{"src/p/X.java"};
    for (const std::string& name : expectedFiles) files.push_back("out/" + name);
    EXPECT_EQ(compile(files), "");
  }
}

}  // namespace
