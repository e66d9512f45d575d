package tavlin.runtime;

import java.io.PrintStream;
import java.util.ArrayList;
import java.util.Collections;
import java.util.List;

/**
 * The base of each framework's TestResult, for tests of type T whose failed
 * checks throw F and whose problems are recorded as P. It collects the
 * outcome of a run and prints it as the run goes:
 *
 * <pre>
 * ok      TestCalc.testadd_1
 * FAILED  TestCalc.testsub_2: expected &lt;0&gt; but was &lt;3&gt;
 * ERROR   TestCalc.testdiv_3: java.lang.ArithmeticException: / by zero
 *         note: Add a test in this section
 * Tests run: 3, failures: 1, errors: 1
 * </pre>
 *
 * One line per test when it finishes, the notes it logged indented below
 * it, and the summary when the outermost run finishes.
 *
 * <p>The outermost run is found with a depth counter: test cases and suites
 * bracket their work with {@link #enterRun()} and {@link #leaveRun()}, and
 * the leaveRun that brings the depth back to zero prints the summary. If
 * anything failed or errored the JVM then exits with status 1, so a
 * harness's main reports the outcome through its exit status;
 * {@link #setExitOnFailure(boolean)} turns that off for callers that inspect
 * the result themselves. A result is meant for one thread.
 */
public abstract class ResultLog<T, F extends CheckFailure, P extends ProblemRecord<T>> {
    private static final String INDENT = "        ";

    private final PrintStream out;
    private final List<P> problems = new ArrayList<P>();
    private final List<P> currentProblems = new ArrayList<P>();
    private final List<String> currentNotes = new ArrayList<String>();
    private T current;
    private int runCount;
    private int failureCount;
    private int errorCount;
    private int depth;
    private boolean exitOnFailure = true;

    /** A result that prints to out, or to standard output when out is null. */
    protected ResultLog(PrintStream out) {
        this.out = out != null ? out : System.out;
    }

    /** The framework's record of a problem of test; label is the test's printed name. */
    protected abstract P newProblem(T test, String label, Throwable thrown);

    /** Whether the end of the outermost run exits with status 1 on failure (default true). */
    public void setExitOnFailure(boolean exit) {
        exitOnFailure = exit;
    }

    /** Marks the start of a (possibly nested) run. */
    public void enterRun() {
        depth++;
    }

    /** Marks the end of a run; the end of the outermost one prints the summary. */
    public void leaveRun() {
        if (depth > 0 && --depth == 0) {
            finish();
        }
    }

    /** A test starts: it is counted, and its notes and problems are collected until endTest. */
    public void startTest(T test) {
        runCount++;
        current = test;
        currentProblems.clear();
        currentNotes.clear();
    }

    /** Records a failed check of test. */
    public void addFailure(T test, F failure) {
        record(test, failure);
    }

    /** Records a Throwable other than a failed check; reflection wrappers are removed first. */
    public void addError(T test, Throwable error) {
        record(test, error);
    }

    /** Records a note of test; it is printed below the test's line and is not a problem. */
    public void addNote(T test, String note) {
        if (test == current) {
            currentNotes.add(note);
        } else {
            printNote(note);
        }
    }

    /** A test finished: prints its line and its notes. */
    public void endTest(T test) {
        String label = String.valueOf(test);
        if (currentProblems.isEmpty()) {
            out.println("ok      " + label);
        } else {
            out.println(statusLine(currentProblems.get(0)));
            for (int i = 1; i < currentProblems.size(); i++) {
                out.println(INDENT + "also " + indented(statusLine(currentProblems.get(i))));
            }
        }
        for (String note : currentNotes) {
            printNote(note);
        }
        current = null;
        currentProblems.clear();
        currentNotes.clear();
        out.flush();
    }

    public int runCount() {
        return runCount;
    }

    public int failureCount() {
        return failureCount;
    }

    public int errorCount() {
        return errorCount;
    }

    /** True when no test failed or errored. */
    public boolean wasSuccessful() {
        return failureCount == 0 && errorCount == 0;
    }

    /** Every failure and error in the order they happened. */
    public List<P> problems() {
        return Collections.unmodifiableList(problems);
    }

    /** Prints the summary and, when something went wrong, exits with status 1. */
    protected void finish() {
        out.println("Tests run: " + runCount + ", failures: " + failureCount + ", errors: " + errorCount);
        out.flush();
        if (exitOnFailure && !wasSuccessful()) {
            System.exit(1);
        }
    }

    private void record(T test, Throwable thrown) {
        Throwable cause = Reflection.unwrap(thrown);
        P problem = newProblem(test, String.valueOf(test), cause);
        problems.add(problem);
        if (problem.isFailure()) {
            failureCount++;
        } else {
            errorCount++;
        }
        if (test == current) {
            currentProblems.add(problem);
        } else {
            out.println(statusLine(problem));
            out.flush();
        }
    }

    private static String statusLine(ProblemRecord<?> problem) {
        String status = problem.isFailure() ? "FAILED  " : "ERROR   ";
        return status + indented(problem.toString());
    }

    private void printNote(String note) {
        out.println(INDENT + "note: " + indented(String.valueOf(note)));
    }

    /** Keeps a multi-line text under its test by indenting the lines after the first. */
    private static String indented(String text) {
        return text.replace("\r\n", "\n").replace("\n", "\n" + INDENT);
    }
}
