package junit.framework;

import tavlin.runtime.BrokenCase;

/**
 * Stands in for a test that could not be created (a class that is not a test
 * case, has no usable constructor, or whose constructor threw), so the run
 * reports the problem as an error instead of stopping.
 */
final class BrokenTest extends BrokenCase<Test, TestResult> implements Test {
    BrokenTest(String label, Throwable problem) {
        super(Test.class, label, problem);
    }
}
