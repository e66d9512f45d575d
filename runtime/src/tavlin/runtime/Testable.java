package tavlin.runtime;

/**
 * What each framework's Test interface extends: a single test or a suite
 * that counts its test cases and runs into a result of type R.
 */
public interface Testable<R> {
    /** The number of test cases a run of this test performs. */
    int countTestCases();

    /** Runs the test and records its outcome in result. */
    void run(R result);
}
