// J2ME test cases (runTest dispatcher, suite() of method names) and their
// harnesses, plain and MIDlet, run against the run-time.
#include <string>
#include <vector>

#include "runtime/runtime_fixture.h"

namespace {

using testing_runtime::Flavor;
using testing_runtime::harnessSource;
using testing_runtime::midletSource;
using testing_runtime::RuntimeTest;
using testing_runtime::TestClass;
using testing_runtime::testCaseSource;

// This is the main class given to java, with the MIDlet's name as its argument. The plain harness
// has its own main and does without it.
const char* const kRunner = "javax.microedition.midlet.MIDletRunner";

// A passing, a failing, a noting and a throwing test, and a class whose
// suite lists no methods. The suite's order is the order of its names.
TestClass calcClass() {
  // The default setUp makes obj with a total of 0, so add(4) returns 4 and testadd_2 fails. The
  // exception of testboom_4 is caught by the generated try/catch and passed to fail, which is why
  // it is reported as FAILED and not as ERROR.
  return TestClass{"TestCalc",
                   {{"testzero_1", "int v1 = 0;\n            int ret = obj.add(v1);\n                verifyEquals(ret,0);"},
                    {"testadd_2", "int v1 = 4;\n            int ret = obj.add(v1);\n                verifyEquals(ret,0);"},
                    {"testclear_3", "verifyLogMessage(\"Add a test in this section\");\n            "
                                    "verifyLogMessage(\"and another\");"},
                    {"testboom_4", "Object ret = obj.explode();\n                verifyNotNull(ret);"}}};
}

// The checks take the actual value first and the expected one second, so verifyEquals(ret,0) with
// ret 4 prints "expected <0> but was <4>". The summary line is left out, so that tests can join
// these lines with others.
const char* const kCalcLines =
    "ok      TestCalc.testzero_1\n"
    "FAILED  TestCalc.testadd_2: expected <0> but was <4>\n"
    "ok      TestCalc.testclear_3\n"
    "        note: Add a test in this section\n"
    "        note: and another\n"
    "FAILED  TestCalc.testboom_4: java.lang.IllegalStateException: boom\n";

// The body of teststub_4 needs LogStub, which compileWith puts among the sources.
TestClass passingClass() {
  return TestClass{"TestPass",
                   {{"testzero_1", "int ret = obj.add(0);\n                verifyEquals(ret,0);"},
                    {"testflag_2", "boolean ret = true;\n                verifyTrue(ret);"},
                    {"testhalf_3", "double ret = 0.0;\n                verifyEquals(ret,0.0);"},
                    {"teststub_4", "InterStub v1 = new LogStub();\n            int ret = new LogStub().log(\"x\");\n"
                                   "                verifyEquals(ret,0);"}}};
}

const char* const kPassingLines =
    "ok      TestPass.testzero_1\n"
    "ok      TestPass.testflag_2\n"
    "ok      TestPass.testhalf_3\n"
    "ok      TestPass.teststub_4\n";

// Each test compiles the same classes, even those its harness does not name, so one class that
// javac rejects fails them all.
class J2meRun : public RuntimeTest {
 protected:
  // Compiles the test classes of this file and the given harnesses.
  void compileWith(testing_java::Sources harnesses) {
    // Cut down to its first method, the class has a dispatcher with a single branch, for
    // testzero_1. The unknown name stands first in the suite, so the run must go on after the
    // error to reach the test that exists.
    TestClass listed = calcClass();
    listed.name = "TestListed";  // lists names its dispatcher does not know or the class lacks
    listed.methods.resize(1);
    listed.suiteNames = {"testnosuch", "testzero_1"};
    testing_java::Sources sources = {
        {"TestCalc.java", testCaseSource(Flavor::J2me, calcClass())},
        {"TestPass.java", testCaseSource(Flavor::J2me, passingClass())},
        {"TestEmpty.java", testCaseSource(Flavor::J2me, TestClass{"TestEmpty", {}})},
        {"TestListed.java", testCaseSource(Flavor::J2me, listed)},
        {"LogStub.java", testing_runtime::stubSource(Flavor::J2me, "LogStub", "log")},
    };
    sources.insert(sources.end(), harnesses.begin(), harnesses.end());
    // A fatal assertion only leaves the function it stands in. The macro passes the failure on
    // here, and the callers wrap compileWith in it again, so java is not started without its
    // classes.
    ASSERT_NO_FATAL_FAILURE(compile(sources));
  }
};

TEST_F(J2meRun, HarnessReportsEachTestAndExitsWithOneOnFailure) {
  ASSERT_NO_FATAL_FAILURE(
      compileWith({{"mainTest.java", harnessSource(Flavor::J2me, "mainTest", {"TestEmpty", "TestCalc", "TestListed"})}}));
  const auto r = java({"mainTest"});
  // TestEmpty comes first and adds no line. The 6 runs are four of TestCalc and two of TestListed,
  // so a name without a method counts as a run as well as an error.
  EXPECT_EQ(r.out, std::string(kCalcLines) +
                       "ERROR   TestListed.testnosuch: java.lang.NoSuchMethodException: TestListed has no "
                       "no-argument method testnosuch()\n"
                       "ok      TestListed.testzero_1\n"
                       "Tests run: 6, failures: 2, errors: 1\n");
  EXPECT_EQ(r.status, 1);
  // Failures and errors belong to the report on standard output; nothing may go to standard error.
  EXPECT_EQ(r.err, "");
}

TEST_F(J2meRun, PassingHarnessExitsWithZero) {
  ASSERT_NO_FATAL_FAILURE(
      compileWith({{"mainTest.java", harnessSource(Flavor::J2me, "mainTest", {"TestPass", "TestEmpty"})}}));
  const auto r = java({"mainTest"});
  EXPECT_EQ(r.out, std::string(kPassingLines) + "Tests run: 4, failures: 0, errors: 0\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
}

// Only empty suites: nothing runs, which is not a failure.
TEST_F(J2meRun, EmptySuitesRunNothing) {
  ASSERT_NO_FATAL_FAILURE(compileWith({{"mainTest.java", harnessSource(Flavor::J2me, "mainTest", {"TestEmpty"})}}));
  const auto r = java({"mainTest"});
  // The summary is printed even when no test ran.
  EXPECT_EQ(r.out, "Tests run: 0, failures: 0, errors: 0\n");
  EXPECT_EQ(r.status, 0);
}

// A MIDlet harness started from the command line gives the same report and
// status as the plain harness.
TEST_F(J2meRun, MidletHarnessReportsThroughTheRunner) {
  // These harnesses have no main: startApp runs the suite, then calls destroyApp and
  // notifyDestroyed itself.
  ASSERT_NO_FATAL_FAILURE(compileWith({{"passTest.java", midletSource("passTest", {"TestPass", "TestEmpty"})},
                                       {"mixTest.java", midletSource("mixTest", {"TestPass", "TestCalc"})}}));
  const auto pass = java({kRunner, "passTest"});
  EXPECT_EQ(pass.out, std::string(kPassingLines) + "Tests run: 4, failures: 0, errors: 0\n");
  EXPECT_EQ(pass.status, 0);
  EXPECT_EQ(pass.err, "");

  const auto mix = java({kRunner, "mixTest"});
  // The 8 runs are four from each class. The two failures of TestCalc must still give status 1
  // when the runner, not a main of the harness, started the run.
  EXPECT_EQ(mix.out, std::string(kPassingLines) + kCalcLines + "Tests run: 8, failures: 2, errors: 0\n");
  EXPECT_EQ(mix.status, 1);
}

// The runner ends a MIDlet that does not end itself, reports one that
// throws, and refuses bad command lines with a message and status 2.
TEST_F(J2meRun, RunnerDrivesTheLifeCycleAndRefusesBadInput) {
  // startApp returns without calling notifyDestroyed, so the runner has to end the MIDlet. The
  // printed "destroy true" shows that it calls destroyApp with true.
  const std::string lifeCycle =
      "import javax.microedition.midlet.*;\n"
      "public class Lingering extends MIDlet {\n"
      "    public void startApp() { System.out.println(\"start\"); }\n"
      "    public void pauseApp() { }\n"
      "    public void destroyApp(boolean unc) { System.out.println(\"destroy \" + unc); }\n"
      "}\n";
  const std::string throwing =
      "import javax.microedition.midlet.*;\n"
      "public class Throwing extends MIDlet {\n"
      "    public void startApp() { throw new IllegalStateException(\"cannot start\"); }\n"
      "    public void pauseApp() { }\n"
      "    public void destroyApp(boolean unc) { }\n"
      "}\n";
  ASSERT_NO_FATAL_FAILURE(compileWith({{"Lingering.java", lifeCycle}, {"Throwing.java", throwing}}));

  const auto lingering = java({kRunner, "Lingering"});
  EXPECT_EQ(lingering.out, "start\ndestroy true\n");
  EXPECT_EQ(lingering.status, 0);

  const auto thrown = java({kRunner, "Throwing"});
  EXPECT_EQ(thrown.status, 1);
  // The text is searched for instead of compared whole, so further output on standard error does
  // not fail the test.
  EXPECT_NE(thrown.err.find("Throwing failed: java.lang.IllegalStateException: cannot start"), std::string::npos)
      << thrown.err;

  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  // TestPass is a compiled class, so it gets past the class path lookup and is refused for its
  // type. MIDlet itself gets the message about being abstract, not the one about not extending
  // MIDlet.
  const std::vector<Case> cases = {
      {{}, "usage: java javax.microedition.midlet.MIDletRunner <MIDlet class name>\n"},
      {{"a", "b"}, "usage: java javax.microedition.midlet.MIDletRunner <MIDlet class name>\n"},
      {{"Nowhere"}, "no class Nowhere on the class path\n"},
      {{"TestPass"}, "TestPass does not extend javax.microedition.midlet.MIDlet\n"},
      {{"javax.microedition.midlet.MIDlet"}, "javax.microedition.midlet.MIDlet is abstract\n"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args{kRunner};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const auto r = java(args);
    // Comparing the whole of standard error means that no stack trace may follow the message.
    // Status 2 keeps a bad command line apart from the 1 of a failed run.
    EXPECT_EQ(r.err, c.message);
    EXPECT_EQ(r.status, 2) << c.message;
    EXPECT_EQ(r.out, "");
  }
}

}  // namespace
