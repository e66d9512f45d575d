package tavlin.runtime;

/**
 * The base of each framework's TestProblem: one failure or error recorded by
 * a result, with the test of type T it happened in and what was thrown.
 */
public abstract class ProblemRecord<T> {
    private final T test;
    private final String label;
    private final Throwable thrown;
    private final boolean failure;

    /** failure tells a failed check (the framework's failure error) from an error. */
    protected ProblemRecord(T test, String label, Throwable thrown, boolean failure) {
        this.test = test;
        this.label = label;
        this.thrown = thrown;
        this.failure = failure;
    }

    /** The test the problem happened in. */
    public T failedTest() {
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
        return failure;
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
