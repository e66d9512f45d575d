package j2meunit.framework;

import java.io.PrintStream;
import tavlin.runtime.ResultLog;

/**
 * Collects the outcome of a run of tests and prints it as the run goes; the
 * recording, the printed format and the exit status on failure are those of
 * {@link ResultLog}.
 */
public class TestResult extends ResultLog<Test, VerificationFailedError, TestProblem> {
    /** A result that prints to standard output. */
    public TestResult() {
        this(System.out);
    }

    /** A result that prints to out. */
    public TestResult(PrintStream out) {
        super(out);
    }

    @Override
    protected TestProblem newProblem(Test test, String label, Throwable thrown) {
        return new TestProblem(test, label, thrown);
    }
}
