package tavlin.runtime;

import java.util.ArrayList;
import java.util.List;

/**
 * The base of each framework's TestSuite: an ordered collection of tests of
 * type T run one after the other into a result of type R. How the tests of
 * a class are found stays with each framework.
 */
public abstract class TestGroup<T extends Testable<R>, R extends ResultLog<?, ?, ?>> {
    private String name;
    private final List<T> tests = new ArrayList<T>();

    protected TestGroup() {
    }

    protected TestGroup(String name) {
        this.name = name;
    }

    /** The framework's test that reports, as an error named label, why a test could not be made. */
    protected abstract T newBrokenTest(String label, Throwable problem);

    /** Adds a test; a null one is kept as a test that reports the mistake. */
    public void addTest(T test) {
        if (test == null) {
            test = newBrokenTest(name == null ? "TestSuite" : name,
                    new IllegalArgumentException("a null test was added to the suite"));
        }
        tests.add(test);
    }

    public int countTestCases() {
        int count = 0;
        for (T test : tests) {
            count += test.countTestCases();
        }
        return count;
    }

    /** Runs every test in order; as the outermost run it also prints the summary. */
    public void run(R result) {
        result.enterRun();
        try {
            for (T test : new ArrayList<T>(tests)) {
                test.run(result);
            }
        } finally {
            result.leaveRun();
        }
    }

    /** The number of tests directly in this suite. */
    public int testCount() {
        return tests.size();
    }

    public T testAt(int index) {
        return tests.get(index);
    }

    public String getName() {
        return name;
    }

    public void setName(String name) {
        this.name = name;
    }

    @Override
    public String toString() {
        return name != null ? name : "TestSuite";
    }
}
