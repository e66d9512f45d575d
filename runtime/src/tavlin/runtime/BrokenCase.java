package tavlin.runtime;

/**
 * The base of each framework's BrokenTest: stands in for a test that could
 * not be created, so the run reports the problem as an error of a test of
 * type T instead of stopping.
 */
public abstract class BrokenCase<T, R extends ResultLog<T, ?, ?>> {
    private final Class<T> testType;
    private final String label;
    private final Throwable problem;

    /** testType is the framework's Test interface, which the subclass implements. */
    protected BrokenCase(Class<T> testType, String label, Throwable problem) {
        this.testType = testType;
        this.label = label;
        this.problem = Reflection.unwrap(problem);
    }

    public int countTestCases() {
        return 1;
    }

    /** Reports the problem as the error of one test. */
    public void run(R result) {
        T self = testType.cast(this);
        result.enterRun();
        try {
            result.startTest(self);
            result.addError(self, problem);
            result.endTest(self);
        } finally {
            result.leaveRun();
        }
    }

    @Override
    public String toString() {
        return label;
    }
}
