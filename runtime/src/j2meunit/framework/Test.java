package j2meunit.framework;

import tavlin.runtime.Testable;

/**
 * Something that can be run and reports into a {@link TestResult}: a single
 * test case or a suite of them.
 */
public interface Test extends Testable<TestResult> {
    /** The number of test cases a run of this test performs. */
    int countTestCases();

    /** Runs the test and records its outcome in result. */
    void run(TestResult result);
}
