package j2meunit.framework;

import tavlin.runtime.ProblemRecord;

/**
 * One failure or error recorded by a {@link TestResult}: the test it
 * happened in and what was thrown. A failure is a thrown
 * {@link VerificationFailedError}.
 */
public class TestProblem extends ProblemRecord<Test> {
    public TestProblem(Test test, String label, Throwable thrown) {
        super(test, label, thrown, thrown instanceof VerificationFailedError);
    }
}
