package junit.framework;

/**
 * Stands in for a test that could not be created (a class that is not a test
 * case, has no usable constructor, or whose constructor threw), so the run
 * reports the problem as an error instead of stopping.
 */
final class BrokenTest implements Test {
    private final String label;
    private final Throwable problem;

    BrokenTest(String label, Throwable problem) {
        this.label = label;
        this.problem = TestResult.unwrap(problem);
    }

    public int countTestCases() {
        return 1;
    }

    public void run(TestResult result) {
        result.enterRun();
        try {
            result.startTest(this);
            result.addError(this, problem);
            result.endTest(this);
        } finally {
            result.leaveRun();
        }
    }

    @Override
    public String toString() {
        return label;
    }
}
