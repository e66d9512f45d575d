package junit.framework;

import tavlin.runtime.CheckedTest;
import tavlin.runtime.Reflection;

/**
 * A single test: setUp, the test method, tearDown. By default the test method
 * is the public no-argument method whose name is the test's name, called by
 * reflection. The checks and the run sequence are those of
 * {@link CheckedTest}.
 */
public abstract class TestCase extends CheckedTest<Test, VerificationFailedError, TestResult> implements Test {
    public TestCase() {
        this(null);
    }

    public TestCase(String name) {
        super(Test.class, VerificationFailedError.class, name);
    }

    /** Calls the public no-argument method named getName(); what it throws is passed on unwrapped. */
    @Override
    protected void runTest() throws Throwable {
        if (getName() == null) {
            throw new IllegalStateException(getClass().getName() + " was given no test method name");
        }
        Reflection.callMethod(this, getName());
    }

    /** The test's printed name, such as "TestCalc.testadd_1". */
    @Override
    public String toString() {
        String name = getName();
        return name == null ? getClass().getName() : getClass().getName() + "." + name;
    }

    @Override
    protected VerificationFailedError newFailure(String message) {
        return new VerificationFailedError(message);
    }
}
