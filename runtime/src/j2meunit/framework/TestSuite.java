package j2meunit.framework;

import java.lang.reflect.Constructor;
import java.lang.reflect.Method;
import java.lang.reflect.Modifier;
import tavlin.runtime.Reflection;
import tavlin.runtime.TestGroup;

/**
 * An ordered collection of tests run one after the other (see
 * {@link TestGroup}).
 *
 * <p>{@link #TestSuite(Class, String[])} makes one test per given method
 * name, in the given order: an instance made with the class's public
 * no-argument constructor, told its test method name. A name that cannot be
 * made into a test (no such method, no usable constructor, a constructor
 * that throws) gives a test that reports why as an error.
 */
public class TestSuite extends TestGroup<Test, TestResult> implements Test {
    public TestSuite() {
    }

    public TestSuite(String name) {
        super(name);
    }

    /** A suite of the named test methods of testClass, named after the class. */
    public TestSuite(Class<?> testClass, String[] methodNames) {
        this(testClass == null ? "null" : testClass.getName());
        if (testClass == null) {
            addTest(new BrokenTest(getName(), new IllegalArgumentException("no test class given")));
            return;
        }
        if (methodNames == null) {
            return;
        }
        for (String methodName : methodNames) {
            addTest(createTest(testClass, methodName));
        }
    }

    @Override
    protected Test newBrokenTest(String label, Throwable problem) {
        return new BrokenTest(label, problem);
    }

    /** The test of testClass that runs methodName, or one that reports why it cannot be made. */
    static Test createTest(Class<?> testClass, String methodName) {
        String className = testClass.getName();
        String label = className + "." + methodName;
        if (!TestCase.class.isAssignableFrom(testClass)) {
            return new BrokenTest(label, new IllegalArgumentException(
                    className + " does not extend " + TestCase.class.getName()));
        }
        if (Modifier.isAbstract(testClass.getModifiers())) {
            return new BrokenTest(label, new IllegalArgumentException(className + " is abstract"));
        }
        try {
            if (methodName == null || !hasNoArgumentMethod(testClass, methodName)) {
                return new BrokenTest(label, new NoSuchMethodException(
                        className + " has no no-argument method " + methodName + "()"));
            }
            Constructor<?> constructor = Reflection.publicConstructor(testClass);
            if (constructor == null) {
                return new BrokenTest(label, new NoSuchMethodException(
                        className + " has no public no-argument constructor"));
            }
            TestCase test = (TestCase) constructor.newInstance();
            test.setTestMethodName(methodName);
            return test;
        } catch (Exception e) {
            // BrokenTest reports the cause of what a constructor threw.
            return new BrokenTest(label, e);
        } catch (LinkageError e) {
            return new BrokenTest(label, e);
        }
    }

    /** Whether c or a superclass declares a method name() of any access, which a dispatcher may call. */
    private static boolean hasNoArgumentMethod(Class<?> c, String name) {
        for (Class<?> k = c; k != null; k = k.getSuperclass()) {
            for (Method method : k.getDeclaredMethods()) {
                if (method.getName().equals(name) && method.getParameterTypes().length == 0) {
                    return true;
                }
            }
        }
        return false;
    }
}
