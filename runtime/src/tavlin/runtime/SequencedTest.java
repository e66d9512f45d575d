package tavlin.runtime;

/**
 * The run sequence of a single test of type T: setUp, runTest, tearDown,
 * with the first problem recorded in a result of type R. A thrown F (the
 * framework's failure error) is a failure, anything else an error. Each
 * framework's TestCase says how runTest finds the test method.
 */
public abstract class SequencedTest<T, F extends CheckFailure, R extends ResultLog<T, F, ?>> {
    private final Class<T> testType;
    private final Class<F> failureType;
    private String name;
    /** The result of the run in progress, so that notes reach it. */
    private R result;

    /** testType is the framework's Test interface, which the subclass implements. */
    protected SequencedTest(Class<T> testType, Class<F> failureType, String name) {
        this.testType = testType;
        this.failureType = failureType;
        this.name = name;
    }

    /** The name given to the constructor or setName. */
    public String getName() {
        return name;
    }

    public void setName(String name) {
        this.name = name;
    }

    public int countTestCases() {
        return 1;
    }

    /**
     * Runs setUp, runTest and tearDown and records the first problem. When
     * setUp fails neither runTest nor tearDown runs; tearDown runs after a
     * failed runTest.
     */
    public void run(R result) {
        T self = testType.cast(this);
        result.enterRun();
        try {
            this.result = result;
            result.startTest(self);
            Throwable problem = runSteps();
            if (failureType.isInstance(problem)) {
                result.addFailure(self, failureType.cast(problem));
            } else if (problem != null) {
                result.addError(self, problem);
            }
            result.endTest(self);
        } finally {
            this.result = null;
            result.leaveRun();
        }
    }

    /** Runs setUp, runTest and tearDown; the first Throwable they threw, or null. */
    protected Throwable runSteps() {
        try {
            setUp();
        } catch (Throwable t) {
            return t;
        }
        Throwable first = null;
        try {
            runTest();
        } catch (Throwable t) {
            first = t;
        }
        try {
            tearDown();
        } catch (Throwable t) {
            if (first == null) {
                first = t;
            }
        }
        return first;
    }

    protected void setUp() throws Exception {
    }

    protected void tearDown() throws Exception {
    }

    /** Runs the test method. */
    protected abstract void runTest() throws Throwable;

    /**
     * Records a note for the running test, printed below its line. A note is
     * not a failure; outside a run it is printed at once.
     */
    public void verifyLogMessage(String note) {
        if (result != null) {
            result.addNote(testType.cast(this), note);
        } else {
            System.out.println("        note: " + note);
        }
    }
}
