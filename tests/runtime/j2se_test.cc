// J2SE test cases and harnesses of the generated shape run against the
// run-time: one line per test in declaration order, notes under their test,
// one summary, exit status 1 exactly when something failed or errored.
#include <string>
#include <vector>

#include "runtime/runtime_fixture.h"

namespace {

using testing_runtime::Flavor;
using testing_runtime::harnessSource;
using testing_runtime::RuntimeTest;
using testing_runtime::TestClass;
using testing_runtime::testCaseSource;

// GoogleTest makes a new fixture object, and with it a new dir_, for each test, so several tests
// here can define their own TestCalc with different methods.
class J2seRun : public RuntimeTest {};

// Passing, failing and throwing tests, a setUp that fails and a tearDown
// that throws. Declaration order differs from name order on purpose.
TEST_F(J2seRun, ReportsEachTestAndExitsWithOneOnProblems) {
  // testboom_4 and testescape_5 raise the same exception. The first is guarded, so the generated
  // catch turns it into a failure; the second has guarded set to false, so the exception escapes
  // and counts as an error.
  TestClass calc{"TestCalc",
                 {{"testzero_1", "int v1 = 0;\n            int ret = obj.add(v1);\n                verifyEquals(ret,0);"},
                  {"testadd_2", "int v1 = 3;\n            int ret = obj.add(v1);\n                verifyEquals(ret,0);"},
                  {"testclear_3", "verifyLogMessage(\"Add a test in this section\");"},
                  {"testboom_4", "Object ret = obj.explode();\n                verifyNotNull(ret);"},
                  {"testescape_5", "obj.explode();", false}}};
  // Both bodies would leave a note if they ran. The expected output has no such note, which proves
  // that a failed setUp keeps the test body from running.
  TestClass badSetUp{"TestBadSetUp",
                     {{"testadd_1", "verifyLogMessage(\"body ran\");"}, {"testsub_2", "verifyLogMessage(\"body ran\");"}}};
  // Calc refuses a negative start by throwing. The generated setUp catches that and calls fail, so
  // these tests are reported as FAILED, not as ERROR.
  badSetUp.setUpBody = "int v1 = -1;\n            obj = new Calc(v1);";
  TestClass badTearDown{"TestBadTearDown",
                        {{"testfine_1", "verifyLogMessage(\"fine\");"},
                         {"testwrong_2", "int ret = obj.add(1);\n                verifyEquals(ret,0);"}}};
  // setUp has made obj by then, so this throws after both tests. tearDown has no try/catch in the
  // generated code, so the exception escapes and testfine_1 becomes an error although its body
  // passed. For testwrong_2 the earlier failure of the body is the one reported, and the tearDown
  // problem does not replace it or add a line.
  badTearDown.tearDownBody = "if (obj != null) throw new RuntimeException(\"teardown broke\");";

  ASSERT_NO_FATAL_FAILURE(compile({{"TestCalc.java", testCaseSource(Flavor::J2se, calc)},
                                   {"TestBadSetUp.java", testCaseSource(Flavor::J2se, badSetUp)},
                                   {"TestBadTearDown.java", testCaseSource(Flavor::J2se, badTearDown)},
                                   {"mainTest.java", harnessSource(Flavor::J2se, "mainTest",
                                                                   {"TestCalc", "TestBadSetUp", "TestBadTearDown"})}}));
  const auto r = java({"mainTest"});
  // Of the 9 tests, 5 fail (testadd_2, testboom_4, both of TestBadSetUp, testwrong_2), 2 are
  // errors (testescape_5, testfine_1) and 2 pass. Each test counts once, even testwrong_2 with its
  // two problems.
  EXPECT_EQ(r.out,
            "ok      TestCalc.testzero_1\n"
            "FAILED  TestCalc.testadd_2: expected <0> but was <3>\n"
            "ok      TestCalc.testclear_3\n"
            "        note: Add a test in this section\n"
            "FAILED  TestCalc.testboom_4: java.lang.IllegalStateException: boom\n"
            "ERROR   TestCalc.testescape_5: java.lang.IllegalStateException: boom\n"
            "FAILED  TestBadSetUp.testadd_1: java.lang.IllegalArgumentException: negative start\n"
            "FAILED  TestBadSetUp.testsub_2: java.lang.IllegalArgumentException: negative start\n"
            "ERROR   TestBadTearDown.testfine_1: java.lang.RuntimeException: teardown broke\n"
            "        note: fine\n"
            "FAILED  TestBadTearDown.testwrong_2: expected <0> but was <1>\n"
            "Tests run: 9, failures: 5, errors: 2\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "");
}

// Every check the generator writes, for every type it writes it for, with
// the values that make it fail, and the message each failure prints. A
// wrong overload shows as a compile error or a wrong value in the message.
TEST_F(J2seRun, EveryCheckReportsExpectedAndActualValues) {
  // The type field only becomes part of the test's name, so it can be any word that fits in a Java
  // method name. The message is what the report prints after the name and a colon.
  struct Case {
    const char* type;
    const char* body;
    const char* message;
  };
  // The first argument is the actual value. A char checked against the int 0 prints as 97, but two
  // chars print as letters. The long value would show as 705032704 if it were narrowed to int. The
  // float 1.5 is exact in binary, so widening it to double leaves its text alone, where 0.1f would
  // print as 0.10000000149011612. Two objects that both print as 1 get their class names added,
  // since the message would otherwise look like a match.
  const std::vector<Case> cases = {
      {"byte", "byte ret = 3;\n                verifyEquals(ret,0);", "expected <0> but was <3>"},
      {"short", "short ret = -2;\n                verifyEquals(ret,0);", "expected <0> but was <-2>"},
      {"int", "int ret = 7;\n                verifyEquals(ret,0);", "expected <0> but was <7>"},
      {"long", "long ret = 5000000000L;\n                verifyEquals(ret,0);", "expected <0> but was <5000000000>"},
      {"char", "char ret = 'a';\n                verifyEquals(ret,0);", "expected <0> but was <97>"},
      {"float", "float ret = 1.5f;\n                verifyEquals(ret,0.0);", "expected <0.0> but was <1.5>"},
      {"double", "double ret = 0.25;\n                verifyEquals(ret,0.0);", "expected <0.0> but was <0.25>"},
      {"nan", "double ret = Double.NaN;\n                verifyEquals(ret,0.0);", "expected <0.0> but was <NaN>"},
      {"boolean", "boolean ret = false;\n                verifyTrue(ret);", "expected <true> but was <false>"},
      {"object", "String ret = null;\n                verifyNotNull(ret);", "expected <not null> but was <null>"},
      {"array", "int[] ret = null;\n                verifyNotNull(ret);", "expected <not null> but was <null>"},
      {"chars", "verifyEquals('a','b');", "expected <b> but was <a>"},
      {"elements", "verifyEquals(new int[] {1, 2}, new int[] {1, 3});", "expected <[1, 3]> but was <[1, 2]>"},
      {"classes", "verifyEquals((Object) Integer.valueOf(1), (Object) Long.valueOf(1));",
       "expected <1> (java.lang.Long) but was <1> (java.lang.Integer)"},
      {"message", "verifyEquals(\"sum\", 1, 2);", "sum: expected <2> but was <1>"},
      {"fail", "fail(\"given up\");", "given up"},
  };
  // All bodies go into one class, so a single check without a fitting overload stops the whole
  // test at the compile step.
  TestClass checks{"TestChecks", {}};
  std::string expected;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    // The number keeps names unique and gives the position in the list, so the first case becomes
    // testbyte_1 and its line starts with "FAILED  TestChecks.testbyte_1: ".
    const std::string name = std::string("test") + cases[i].type + "_" + std::to_string(i + 1);
    checks.methods.push_back({name, cases[i].body});
    // The bodies are guarded, so a check that throws lands in the catch that calls
    // fail(e.toString()). The line must still show the plain message, with no class name in front
    // as for the exceptions of java.lang.
    expected += "FAILED  TestChecks." + name + ": " + cases[i].message + "\n";
  }
  expected += "Tests run: " + std::to_string(cases.size()) + ", failures: " + std::to_string(cases.size()) +
              ", errors: 0\n";
  ASSERT_NO_FATAL_FAILURE(compile({{"TestChecks.java", testCaseSource(Flavor::J2se, checks)},
                                   {"mainTest.java", harnessSource(Flavor::J2se, "mainTest", {"TestChecks"})}}));
  const auto r = java({"mainTest"});
  EXPECT_EQ(r.out, expected);
  EXPECT_EQ(r.status, 1);
}

// The same checks with values that hold, a stub implementing InterStub and a
// class without test methods: every test ok, one summary, exit status 0.
TEST_F(J2seRun, PassingRunExitsWithZero) {
  // Two double cases pin down what equal means here: -0.0 must match 0.0, and NaN must match NaN.
  // Java's == gives only the first and Double.equals only the second, so neither alone would pass
  // both. The array case compares two separate arrays, so it holds only if their elements are
  // compared.
  const std::vector<std::string> bodies = {
      "byte ret = 0;\n                verifyEquals(ret,0);",
      "short ret = 0;\n                verifyEquals(ret,0);",
      "int ret = obj.add(0);\n                verifyEquals(ret,0);",
      "long ret = 0L;\n                verifyEquals(ret,0);",
      "char ret = 0;\n                verifyEquals(ret,0);",
      "float ret = 0.0f;\n                verifyEquals(ret,0.0);",
      "double ret = -0.0;\n                verifyEquals(ret,0.0);",
      "double ret = Double.NaN;\n                verifyEquals(ret,Double.NaN);",
      "boolean ret = true;\n                verifyTrue(ret);",
      "int[][] ret = new int[0][];\n                verifyNotNull(ret);",
      "verifyEquals(new int[] {1, 2}, new int[] {1, 2});",
      "InterStub v1 = new LogStub();\n            v1.entermethod(\"log\");\n            int ret = new "
      "LogStub().log(\"x\");\n                verifyEquals(ret,0);",
  };
  TestClass values{"TestValues", {}};
  std::string expected;
  for (std::size_t i = 0; i < bodies.size(); ++i) {
    // With twelve bodies the order matters: sorting by name would put testvalue_10 before
    // testvalue_2, while the expected text follows the declarations.
    const std::string name = "testvalue_" + std::to_string(i + 1);
    values.methods.push_back({name, bodies[i]});
    expected += "ok      TestValues." + name + "\n";
  }
  expected += "Tests run: " + std::to_string(bodies.size()) + ", failures: 0, errors: 0\n";
  // TestNothing stands first in the harness and must add neither a line nor a run to the report.
  ASSERT_NO_FATAL_FAILURE(
      compile({{"TestValues.java", testCaseSource(Flavor::J2se, values)},
               {"TestNothing.java", testCaseSource(Flavor::J2se, TestClass{"TestNothing", {}})},
               {"LogStub.java", testing_runtime::stubSource(Flavor::J2se, "LogStub", "log")},
               {"mainTest.java", harnessSource(Flavor::J2se, "mainTest", {"TestNothing", "TestValues"})}}));
  const auto r = java({"mainTest"});
  EXPECT_EQ(r.out, expected);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
}

// Suites that cannot make their tests report why, as errors, and the run
// goes on to the tests that can run.
TEST_F(J2seRun, UnusableTestClassesAreReportedAsErrors) {
  TestClass calc{"TestCalc", {{"testzero_1", "verifyEquals(obj.add(0),0);"}}};
  // This harness is written by hand, because harnessSource can only add whole test classes, not a
  // null test or a test case with a name of its own. The usable TestCalc is added last, so its ok
  // line proves that none of the five problems before it stopped the run.
  const std::string harness =
      "import junit.framework.*;\n"
      "public class badTest extends TestSuite {\n"
      "    public badTest() {\n"
      "        super(\"badTest\");\n"
      "        addTestSuite(NotATest.class);\n"
      "        addTestSuite(NoConstructor.class);\n"
      "        addTestSuite(Throwing.class);\n"
      "        addTest(null);\n"
      "        addTest(new TestCalc(\"testnosuch\"));\n"
      "        addTestSuite(TestCalc.class);\n"
      "    }\n"
      "    public static void main(String[] args) { new badTest().run(new TestResult()); }\n"
      "}\n";
  // All of these classes compile, because addTestSuite accepts any class object. That NotATest is
  // no TestCase, or that a constructor is lacking, comes out only at run time.
  ASSERT_NO_FATAL_FAILURE(compile({
      {"TestCalc.java", testCaseSource(Flavor::J2se, calc)},
      {"NotATest.java", "public class NotATest { public void testx() {} }\n"},
      {"NoConstructor.java",
       "public class NoConstructor extends junit.framework.TestCase {\n"
       "    public NoConstructor(int n) {}\n    public void testx() {}\n}\n"},
      {"Throwing.java",
       "public class Throwing extends junit.framework.TestCase {\n"
       "    public Throwing(String name) { super(name); throw new UnsupportedOperationException(\"no \" + name); }\n"
       "    public void testx() {}\n}\n"},
      {"badTest.java", harness},
  }));
  const auto r = java({"badTest"});
  // The lines follow the order of the add calls. A problem with one test carries that test's name,
  // as in "NoConstructor.testx"; where there is no test to name, the class or the suite stands
  // alone. "no testx" shows that the constructor was given the method name and that its own
  // exception is reported. Each unusable entry counts as a run, which makes 6 runs with 5 errors.
  EXPECT_EQ(r.out,
            "ERROR   NotATest: java.lang.IllegalArgumentException: NotATest does not extend junit.framework.TestCase\n"
            "ERROR   NoConstructor.testx: java.lang.NoSuchMethodException: NoConstructor has no public constructor "
            "taking a String or nothing\n"
            "ERROR   Throwing.testx: java.lang.UnsupportedOperationException: no testx\n"
            "ERROR   badTest: java.lang.IllegalArgumentException: a null test was added to the suite\n"
            "ERROR   TestCalc.testnosuch: java.lang.NoSuchMethodException: TestCalc.testnosuch()\n"
            "ok      TestCalc.testzero_1\n"
            "Tests run: 6, failures: 0, errors: 5\n");
  EXPECT_EQ(r.status, 1);
}

// The result used from code: counters and problem records, the real cause
// instead of the reflection wrapper, no exit when turned off, and a single
// test run on its own as the outermost run.
TEST_F(J2seRun, ResultRecordsProblemsForCallers) {
  TestClass calc{"TestCalc",
                 {{"testzero_1", "verifyEquals(obj.add(0),0);"},
                  {"testadd_2", "verifyEquals(obj.add(2),0);"},
                  {"testescape_3", "obj.explode();", false}}};
  // setExitOnFailure(false) has to come before suite.run: with the default setting a run with
  // problems ends the program with status 1, and the lines printed after it would never appear.
  // The second run uses a new TestResult with that default, which does no harm because testzero_1
  // passes.
  const std::string program =
      "import junit.framework.*;\n"
      "public class Inspect {\n"
      "    public static void main(String[] args) {\n"
      "        TestSuite suite = new TestSuite(TestCalc.class);\n"
      "        TestResult result = new TestResult();\n"
      "        result.setExitOnFailure(false);\n"
      "        suite.run(result);\n"
      "        System.out.println(\"cases=\" + suite.countTestCases() + \" runs=\" + result.runCount()\n"
      "            + \" failures=\" + result.failureCount() + \" errors=\" + result.errorCount()\n"
      "            + \" successful=\" + result.wasSuccessful());\n"
      "        for (TestProblem p : result.problems())\n"
      "            System.out.println(p.testLabel() + \" failure=\" + p.isFailure() + \" \" + p.thrown().getClass().getName());\n"
      "        new TestCalc(\"testzero_1\").run(new TestResult());\n"
      "    }\n"
      "}\n";
  ASSERT_NO_FATAL_FAILURE(compile({{"TestCalc.java", testCaseSource(Flavor::J2se, calc)},
                                   {"Inspect.java", program}}));
  const auto r = java({"Inspect"});
  // The records keep the distinction made in the report: the failed check has failure=true, the
  // escaped exception failure=false with its own class. The last two lines belong to the single
  // test, which prints its own summary and counts from zero, because no suite encloses it.
  EXPECT_EQ(r.out,
            "ok      TestCalc.testzero_1\n"
            "FAILED  TestCalc.testadd_2: expected <0> but was <2>\n"
            "ERROR   TestCalc.testescape_3: java.lang.IllegalStateException: boom\n"
            "Tests run: 3, failures: 1, errors: 1\n"
            "cases=3 runs=3 failures=1 errors=1 successful=false\n"
            "TestCalc.testadd_2 failure=true junit.framework.VerificationFailedError\n"
            "TestCalc.testescape_3 failure=false java.lang.IllegalStateException\n"
            "ok      TestCalc.testzero_1\n"
            "Tests run: 1, failures: 0, errors: 0\n");
  // The status is 0 despite the problems of the first run, since exiting was turned off there and
  // the second run passed.
  EXPECT_EQ(r.status, 0);
}

}  // namespace
