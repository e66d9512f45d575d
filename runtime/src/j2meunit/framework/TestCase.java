package j2meunit.framework;

import tavlin.runtime.CheckedTest;
import tavlin.runtime.Reflection;

/**
 * A single test: setUp, runTest, tearDown. The test method to run is named by
 * {@link #setTestMethodName(String)}, which TestSuite(Class, String[]) calls;
 * a test class usually overrides runTest with a dispatcher on
 * {@link #getTestMethodName()}, and by default runTest calls the named
 * no-argument method by reflection. The checks and the run sequence are
 * those of {@link CheckedTest}.
 */
public abstract class TestCase extends CheckedTest<Test, VerificationFailedError, TestResult> implements Test {
    private String testMethodName;

    public TestCase() {
        this(null);
    }

    public TestCase(String name) {
        super(Test.class, VerificationFailedError.class, name);
    }

    /** The name of the test method runTest runs, or null when none was set. */
    public String getTestMethodName() {
        return testMethodName;
    }

    public void setTestMethodName(String testMethodName) {
        this.testMethodName = testMethodName;
    }

    /** A suite of just this test; test classes override it with the suite of all their methods. */
    public Test suite() {
        TestSuite suite = new TestSuite(getClass().getName());
        suite.addTest(this);
        return suite;
    }

    /** Without a test method name nothing runs, not even setUp: the test errs. */
    @Override
    protected Throwable runSteps() {
        if (testMethodName == null) {
            return new IllegalStateException(getClass().getName()
                    + " was given no test method name (see setTestMethodName)");
        }
        return super.runSteps();
    }

    /**
     * Calls the public no-argument method named getTestMethodName() by
     * reflection; what it throws is passed on unwrapped. Test classes
     * usually override this with a dispatcher.
     */
    @Override
    protected void runTest() throws Throwable {
        Reflection.callMethod(this, testMethodName);
    }

    /** The test's printed name, such as "TestCalc.testadd_1" (the class and the test method). */
    @Override
    public String toString() {
        String shown = testMethodName != null ? testMethodName : getName();
        return shown == null ? getClass().getName() : getClass().getName() + "." + shown;
    }

    @Override
    protected VerificationFailedError newFailure(String message) {
        return new VerificationFailedError(message);
    }
}
