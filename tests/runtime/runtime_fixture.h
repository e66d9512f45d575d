// Test helper for the Java run-time: Java sources in exactly the shapes the
// generator writes (test cases, harnesses, stubs), compiled with javac
// against tavlin-runtime.jar and run with java.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "common/run_process.h"
#include "common/temp_dir.h"
#include "frontend/java_tools.h"

namespace testing_runtime {

enum class Flavor { J2se, J2me };

// One test method. A guarded body sits in the generated try/catch that turns
// any Throwable into fail(e.toString()); an unguarded one lets it escape.
struct TestMethod {
  std::string name;
  std::string body;
  bool guarded = true;
};

// A generated test case class. obj is the object under test, of type
// objectType, made in setUp by setUpBody. suiteNames replaces the method
// names listed in the J2ME suite() when not empty.
struct TestClass {
  TestClass(std::string className, std::vector<TestMethod> testMethods)
      : name(std::move(className)), methods(std::move(testMethods)) {}

  std::string name;
  std::vector<TestMethod> methods;
  std::string setUpBody = "int v1 = 0;\n            obj = new Calc(v1);";
  std::string tearDownBody = "obj = null;";
  std::string objectType = "Calc";
  std::vector<std::string> suiteNames;
};

inline std::string testCaseSource(Flavor flavor, const TestClass& c) {
  std::string s = flavor == Flavor::J2se ? "import junit.framework.*;\n"
                                         : "import java.lang.*;\nimport j2meunit.framework.*;\n";
  s += "import p.Calc;\n";
  s += "public class " + c.name + " extends TestCase {\n";
  s += "    public " + c.name + "()  {\n        super(\"" + c.name + "\");\n    }\n";
  s += "    public " + c.name + "(String name)  {\n        super(name);\n    }\n";
  s += "    public " + c.objectType + " obj = null; //Object under test\n";
  s += "    protected void setUp() throws Exception {\n        try{\n            " + c.setUpBody +
       "\n        }\n        catch(Throwable e){\n            fail(e.toString());\n        }\n    }\n";
  s += "    protected void tearDown() throws Exception {\n        " + c.tearDownBody + "\n    }\n";
  for (const TestMethod& m : c.methods) {
    s += "    public void " + m.name + "() { \n";
    if (m.guarded) {
      s += "            try{\n            " + m.body +
           "\n        }\n        catch(Throwable e){\n            fail(e.toString());\n        }\n    }\n";
    } else {
      s += "            " + m.body + "\n    }\n";
    }
  }
  if (flavor == Flavor::J2me) {
    s += "\n    protected void runTest() throws java.lang.Throwable  {\n";
    for (const TestMethod& m : c.methods) {
      s += "        if (getTestMethodName().equals(\"" + m.name + "\")) " + m.name + "();\n";
    }
    s += "    }\n";
    std::vector<std::string> names = c.suiteNames;
    if (names.empty()) {
      for (const TestMethod& m : c.methods) names.push_back(m.name);
    }
    s += "    public Test suite()  {\n        return new TestSuite(new " + c.name +
         "().getClass(),\n                             new String[] {\n";
    for (std::size_t i = 0; i < names.size(); ++i) {
      s += "                                 \"" + names[i] + "\"" + (i + 1 < names.size() ? ",\n" : "");
    }
    s += "});\n    }\n";
  }
  s += "}\n";
  return s;
}

// The harness with main for J2SE (addTestSuite) or J2ME (addTest of suite()).
inline std::string harnessSource(Flavor flavor, const std::string& name, const std::vector<std::string>& classes) {
  std::string s = "import java.lang.*;\n";
  s += flavor == Flavor::J2se ? "import junit.framework.*;\n" : "import j2meunit.framework.*;\n";
  s += "public class " + name + " extends TestSuite\n{\n    public " + name + "()\n    {\n        super(\"" + name +
       "\");\n";
  for (const std::string& c : classes) {
    s += flavor == Flavor::J2se ? "        addTestSuite(new " + c + "().getClass());\n"
                                : "        addTest(new " + c + "().suite());\n";
  }
  s += "    }\n\n    public static void main(String argv[])\n    {\n        " + name + " theTest = new " + name +
       "();\n        theTest.run(new TestResult());\n    }\n}\n";
  return s;
}

// The MIDlet harness of J2ME test cases.
inline std::string midletSource(const std::string& name, const std::vector<std::string>& classes) {
  std::string s =
      "import java.lang.*;\nimport j2meunit.framework.*;\nimport javax.microedition.midlet.*;\n"
      "public class " + name + " extends MIDlet\n{\n    public " + name + "()\n    {\n    }\n\n"
      "    public void startApp()\n    {\n        TestSuite testS = new TestSuite();\n";
  for (const std::string& c : classes) s += "        testS.addTest(new " + c + "().suite());\n";
  s += "        testS.run(new TestResult());\n        destroyApp(false);\n        notifyDestroyed();\n    }\n"
       "    public void pauseApp() { }\n    public void destroyApp(boolean unc) { }\n}\n";
  return s;
}

// A generated stub of the given class implementing InterStub; its one
// method int name(String) reports entering and leaving.
inline std::string stubSource(Flavor flavor, const std::string& name, const std::string& method) {
  std::string s = flavor == Flavor::J2se ? "import junit.framework.*;\n" : "import j2meunit.framework.*;\n";
  s += "public class " + name + " implements InterStub {\n";
  s += "    public void entermethod(String name) {}\n    public void exitmethod(String name) {}\n"
       "    public void fail(String name) {}\n";
  s += "    public int " + method + "(String s) {\n        entermethod(\"" + method + "\");\n        exitmethod(\"" +
       method + "\");\n        return 0;\n    }\n}\n";
  return s;
}

// The class under test the test cases above use.
inline const char* calcSource() {
  return "package p;\n"
         "public class Calc {\n"
         "    private long total;\n"
         "    public Calc(int start) {\n"
         "        if (start < 0) throw new IllegalArgumentException(\"negative start\");\n"
         "        total = start;\n"
         "    }\n"
         "    public int add(int v) { total += v; return (int) total; }\n"
         "    public Object explode() { throw new IllegalStateException(\"boom\"); }\n"
         "}\n";
}

// Compiles sources against the run-time jar and runs Java programs with it.
class RuntimeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testing_java::jdkTool("javac") || !testing_java::jdkTool("java")) {
      GTEST_SKIP() << "javac or java is not on PATH";
    }
    jar_ = TAVLIN_RUNTIME_JAR;
    ASSERT_FALSE(jar_.empty()) << "the build did not make tavlin-runtime.jar (no JDK at configure time)";
    ASSERT_TRUE(std::filesystem::exists(jar_)) << jar_ << " is missing";
  }

  // Compiles sources (p/Calc.java is always added); a failure stops the test.
  void compile(testing_java::Sources sources) {
    sources.emplace_back("p/Calc.java", calcSource());
    const std::string messages = testing_java::compileJava(dir_, sources, {"-cp", jar_});
    ASSERT_EQ(messages, "") << "javac rejected the sources";
  }

  // Runs java with the run-time and the compiled classes on the class path.
  testing_process::Result java(const std::vector<std::string>& args) {
    std::vector<std::string> all{"-cp", jar_ + ":" + (dir_ / "classes")};
    all.insert(all.end(), args.begin(), args.end());
    return testing_java::runJdkTool("java", all);
  }

  testing_fs::TempDir dir_;
  std::string jar_;
};

}  // namespace testing_runtime
