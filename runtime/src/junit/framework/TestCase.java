package junit.framework;

import java.lang.reflect.InvocationTargetException;
import java.lang.reflect.Method;
import java.util.Arrays;

/**
 * A single test: setUp, the test method, tearDown. By default the test method
 * is the public no-argument method whose name is the test's name, called by
 * reflection.
 *
 * <p>The verify methods take the value the test obtained first and the value
 * it should equal second, as in {@code verifyEquals(ret, 0)}, and report
 * "expected &lt;0&gt; but was &lt;3&gt;" when they differ. Every pairing of
 * primitive types a test can pass resolves to one overload: byte, short,
 * char (against an int) and int go to the int one, long to the long one,
 * float and double to the double one.
 */
public abstract class TestCase implements Test {
    private String name;
    /** The result of the run in progress, so that notes reach it. */
    private TestResult result;

    public TestCase() {
        this(null);
    }

    public TestCase(String name) {
        this.name = name;
    }

    /** The test's name: the name of the method runTest calls. */
    public String getName() {
        return name;
    }

    public void setName(String name) {
        this.name = name;
    }

    public int countTestCases() {
        return 1;
    }

    /**
     * Runs setUp, runTest and tearDown and records the first problem. When
     * setUp fails neither runTest nor tearDown runs; tearDown runs after a
     * failed runTest.
     */
    public void run(TestResult result) {
        result.enterRun();
        try {
            this.result = result;
            result.startTest(this);
            Throwable problem = runProtected();
            if (problem instanceof VerificationFailedError) {
                result.addFailure(this, (VerificationFailedError) problem);
            } else if (problem != null) {
                result.addError(this, problem);
            }
            result.endTest(this);
        } finally {
            this.result = null;
            result.leaveRun();
        }
    }

    private Throwable runProtected() {
        try {
            setUp();
        } catch (Throwable t) {
            return t;
        }
        Throwable first = null;
        try {
            runTest();
        } catch (Throwable t) {
            first = t;
        }
        try {
            tearDown();
        } catch (Throwable t) {
            if (first == null) {
                first = t;
            }
        }
        return first;
    }

    protected void setUp() throws Exception {
    }

    protected void tearDown() throws Exception {
    }

    /** Calls the public no-argument method named getName(); what it throws is passed on unwrapped. */
    protected void runTest() throws Throwable {
        if (name == null) {
            throw new IllegalStateException(getClass().getName() + " was given no test method name");
        }
        Method method = getClass().getMethod(name);
        try {
            method.setAccessible(true);
        } catch (RuntimeException e) {
            // Public method of a public class: callable without it.
        }
        try {
            method.invoke(this);
        } catch (InvocationTargetException e) {
            throw e.getCause() != null ? e.getCause() : e;
        }
    }

    public void verifyEquals(long actual, long expected) {
        verifyEquals(null, actual, expected);
    }

    public void verifyEquals(String message, long actual, long expected) {
        if (actual != expected) {
            failNotEqual(message, String.valueOf(expected), String.valueOf(actual));
        }
    }

    public void verifyEquals(int actual, int expected) {
        verifyEquals(null, actual, expected);
    }

    public void verifyEquals(String message, int actual, int expected) {
        if (actual != expected) {
            failNotEqual(message, String.valueOf(expected), String.valueOf(actual));
        }
    }

    public void verifyEquals(char actual, char expected) {
        verifyEquals(null, actual, expected);
    }

    public void verifyEquals(String message, char actual, char expected) {
        if (actual != expected) {
            failNotEqual(message, String.valueOf(expected), String.valueOf(actual));
        }
    }

    /** Exact comparison; NaN equals NaN. */
    public void verifyEquals(double actual, double expected) {
        verifyEquals(null, actual, expected);
    }

    public void verifyEquals(String message, double actual, double expected) {
        if (!(actual == expected || (Double.isNaN(actual) && Double.isNaN(expected)))) {
            failNotEqual(message, String.valueOf(expected), String.valueOf(actual));
        }
    }

    /** Exact comparison; NaN equals NaN. */
    public void verifyEquals(float actual, float expected) {
        verifyEquals(null, actual, expected);
    }

    public void verifyEquals(String message, float actual, float expected) {
        if (!(actual == expected || (Float.isNaN(actual) && Float.isNaN(expected)))) {
            failNotEqual(message, String.valueOf(expected), String.valueOf(actual));
        }
    }

    public void verifyEquals(boolean actual, boolean expected) {
        verifyEquals(null, actual, expected);
    }

    public void verifyEquals(String message, boolean actual, boolean expected) {
        if (actual != expected) {
            failNotEqual(message, String.valueOf(expected), String.valueOf(actual));
        }
    }

    /** Compares with equals; arrays are compared element by element. */
    public void verifyEquals(Object actual, Object expected) {
        verifyEquals(null, actual, expected);
    }

    public void verifyEquals(String message, Object actual, Object expected) {
        if (Arrays.deepEquals(new Object[] {actual}, new Object[] {expected})) {
            return;
        }
        String shownExpected = "<" + show(expected) + ">";
        String shownActual = "<" + show(actual) + ">";
        if (shownExpected.equals(shownActual) && expected != null && actual != null) {
            // Same text, different values: the classes tell them apart.
            shownExpected += " (" + expected.getClass().getName() + ")";
            shownActual += " (" + actual.getClass().getName() + ")";
        }
        failWith(message, shownExpected, shownActual);
    }

    public void verifyTrue(boolean condition) {
        verifyTrue(null, condition);
    }

    public void verifyTrue(String message, boolean condition) {
        if (!condition) {
            failNotEqual(message, "true", "false");
        }
    }

    public void verifyNotNull(Object value) {
        verifyNotNull(null, value);
    }

    public void verifyNotNull(String message, Object value) {
        if (value == null) {
            failNotEqual(message, "not null", "null");
        }
    }

    /**
     * Records a note for the running test, printed below its line. A note is
     * not a failure; outside a run it is printed at once.
     */
    public void verifyLogMessage(String note) {
        if (result != null) {
            result.addNote(this, note);
        } else {
            System.out.println("        note: " + note);
        }
    }

    /** Fails the test with message. */
    public void fail(String message) {
        throw new VerificationFailedError(message);
    }

    /** Fails the test without a message. */
    public void fail() {
        throw new VerificationFailedError();
    }

    /** The test's printed name, such as "TestCalc.testadd_1". */
    @Override
    public String toString() {
        return name == null ? getClass().getName() : getClass().getName() + "." + name;
    }

    private void failNotEqual(String message, String expected, String actual) {
        failWith(message, "<" + expected + ">", "<" + actual + ">");
    }

    /** Fails with "message: expected E but was A"; E and A are shown as given. */
    private void failWith(String message, String expected, String actual) {
        String prefix = message == null || message.isEmpty() ? "" : message + ": ";
        throw new VerificationFailedError(prefix + "expected " + expected + " but was " + actual);
    }

    /** A value as shown in a message; arrays show their elements. */
    private static String show(Object value) {
        if (value != null && value.getClass().isArray()) {
            String shown = Arrays.deepToString(new Object[] {value});
            return shown.substring(1, shown.length() - 1);
        }
        return String.valueOf(value);
    }
}
