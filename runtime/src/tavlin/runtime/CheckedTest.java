package tavlin.runtime;

import java.util.Arrays;

/**
 * The base of each framework's TestCase: the run sequence plus the checks a
 * test makes, which throw the framework's failure error F.
 *
 * <p>The verify methods take the value the test obtained first and the value
 * it should equal second, as in {@code verifyEquals(ret, 0)}, and report
 * "expected &lt;0&gt; but was &lt;3&gt;" when they differ. Every pairing of
 * primitive types a test can pass resolves to one overload: byte, short,
 * char (against an int) and int go to the int one, long to the long one,
 * float and double to the double one.
 */
public abstract class CheckedTest<T, F extends CheckFailure, R extends ResultLog<T, F, ?>>
        extends SequencedTest<T, F, R> {

    protected CheckedTest(Class<T> testType, Class<F> failureType, String name) {
        super(testType, failureType, name);
    }

    /** The framework's failure error carrying message (null for none). */
    protected abstract F newFailure(String message);

    public void verifyEquals(long actual, long expected) {
        verifyEquals(null, actual, expected);
    }

    public void verifyEquals(String message, long actual, long expected) {
        check(actual == expected, message, expected, actual);
    }

    public void verifyEquals(int actual, int expected) {
        verifyEquals(null, actual, expected);
    }

    public void verifyEquals(String message, int actual, int expected) {
        check(actual == expected, message, expected, actual);
    }

    public void verifyEquals(char actual, char expected) {
        verifyEquals(null, actual, expected);
    }

    public void verifyEquals(String message, char actual, char expected) {
        check(actual == expected, message, expected, actual);
    }

    /** Exact comparison; NaN equals NaN. */
    public void verifyEquals(double actual, double expected) {
        verifyEquals(null, actual, expected);
    }

    public void verifyEquals(String message, double actual, double expected) {
        check(actual == expected || (Double.isNaN(actual) && Double.isNaN(expected)), message, expected, actual);
    }

    /** Exact comparison; NaN equals NaN. */
    public void verifyEquals(float actual, float expected) {
        verifyEquals(null, actual, expected);
    }

    public void verifyEquals(String message, float actual, float expected) {
        check(actual == expected || (Float.isNaN(actual) && Float.isNaN(expected)), message, expected, actual);
    }

    public void verifyEquals(boolean actual, boolean expected) {
        verifyEquals(null, actual, expected);
    }

    public void verifyEquals(String message, boolean actual, boolean expected) {
        check(actual == expected, message, expected, actual);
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
        check(condition, message, "true", "false");
    }

    public void verifyNotNull(Object value) {
        verifyNotNull(null, value);
    }

    public void verifyNotNull(String message, Object value) {
        check(value != null, message, "not null", "null");
    }

    /** Fails the test with message. */
    public void fail(String message) {
        throw newFailure(message);
    }

    /** Fails the test without a message. */
    public void fail() {
        throw newFailure(null);
    }

    /** Fails with "message: expected &lt;E&gt; but was &lt;A&gt;" unless holds. */
    private void check(boolean holds, String message, Object expected, Object actual) {
        if (!holds) {
            failWith(message, "<" + expected + ">", "<" + actual + ">");
        }
    }

    /** Fails with "message: expected E but was A"; E and A are shown as given. */
    private void failWith(String message, String expected, String actual) {
        String prefix = message == null || message.isEmpty() ? "" : message + ": ";
        throw newFailure(prefix + "expected " + expected + " but was " + actual);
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
