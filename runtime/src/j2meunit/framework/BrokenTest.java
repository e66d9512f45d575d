package j2meunit.framework;

import tavlin.runtime.BrokenCase;

/**
 * Stands in for a test that could not be created (a class that is not a test
 * case, a method name it does not have, no usable constructor, a constructor
 * that threw), so the run reports the problem as an error instead of stopping.
 */
final class BrokenTest extends BrokenCase<Test, TestResult> implements Test {
    BrokenTest(String label, Throwable problem) {
        super(Test.class, label, problem);
    }
}
