package j2meunit.framework;

/**
 * One failure or error recorded by a {@link TestResult}: the test it
 * happened in and what was thrown.
 */
public class TestProblem {
    private final Test test;
    private final String label;
    private final Throwable thrown;

    public TestProblem(Test test, String label, Throwable thrown) {
        this.test = test;
        this.label = label;
        this.thrown = thrown;
    }

    /** The test the problem happened in. */
    public Test failedTest() {
        return test;
    }

    /** The printed name of the test, such as "TestCalc.testadd_1". */
    public String testLabel() {
        return label;
    }

    /** What was thrown, already unwrapped from reflection exceptions. */
    public Throwable thrown() {
        return thrown;
    }

    /** True for a failed check, false for any other Throwable (an error). */
    public boolean isFailure() {
        return thrown instanceof VerificationFailedError;
    }

    /**
     * The text printed after the test's name: a failure's message, or the
     * class and message of anything else.
     */
    public String message() {
        if (isFailure()) {
            return thrown.getMessage();
        }
        return thrown.toString();
    }

    @Override
    public String toString() {
        String message = message();
        return message == null || message.isEmpty() ? label : label + ": " + message;
    }
}
