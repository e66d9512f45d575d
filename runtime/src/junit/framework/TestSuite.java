package junit.framework;

import java.lang.reflect.Constructor;
import java.lang.reflect.Method;
import java.lang.reflect.Modifier;
import java.util.List;
import tavlin.runtime.Reflection;
import tavlin.runtime.TestGroup;

/**
 * An ordered collection of tests run one after the other (see
 * {@link TestGroup}).
 *
 * <p>{@link #TestSuite(Class)} makes one test per public void no-argument
 * instance method whose name starts with "test", in the order the methods
 * are declared in the class file (superclass methods first); see
 * DeclarationOrder. Each test is an instance made with the class's public
 * (String name) constructor, or else its public no-argument constructor
 * followed by setName. A class that cannot be made into tests gives a single
 * test that reports why as an error.
 */
public class TestSuite extends TestGroup<Test, TestResult> implements Test {
    public TestSuite() {
    }

    public TestSuite(String name) {
        super(name);
    }

    /** A suite of the test methods of testClass, named after the class. */
    public TestSuite(Class<?> testClass) {
        this(testClass == null ? "null" : testClass.getName());
        String name = getName();
        if (testClass == null) {
            addTest(new BrokenTest(name, new IllegalArgumentException("no test class given")));
        } else if (!TestCase.class.isAssignableFrom(testClass)) {
            addTest(new BrokenTest(name, new IllegalArgumentException(
                    name + " does not extend " + TestCase.class.getName())));
        } else if (Modifier.isAbstract(testClass.getModifiers())) {
            addTest(new BrokenTest(name, new IllegalArgumentException(name + " is abstract")));
        } else {
            List<Method> methods;
            try {
                methods = DeclarationOrder.testMethods(testClass);
            } catch (LinkageError e) {
                // A method signature names a class that cannot be loaded.
                addTest(new BrokenTest(name, e));
                return;
            }
            for (Method method : methods) {
                addTest(createTest(testClass, method.getName()));
            }
        }
    }

    /** Adds the suite of the test methods of testClass. */
    public void addTestSuite(Class<?> testClass) {
        addTest(new TestSuite(testClass));
    }

    @Override
    protected Test newBrokenTest(String label, Throwable problem) {
        return new BrokenTest(label, problem);
    }

    /** The test of testClass that runs methodName, or one that reports why it cannot be made. */
    static Test createTest(Class<?> testClass, String methodName) {
        String label = testClass.getName() + "." + methodName;
        try {
            Constructor<?> withName = Reflection.publicConstructor(testClass, String.class);
            if (withName != null) {
                return (Test) withName.newInstance(methodName);
            }
            Constructor<?> bare = Reflection.publicConstructor(testClass);
            if (bare == null) {
                return new BrokenTest(label, new NoSuchMethodException(testClass.getName()
                        + " has no public constructor taking a String or nothing"));
            }
            TestCase test = (TestCase) bare.newInstance();
            test.setName(methodName);
            return test;
        } catch (Exception e) {
            // BrokenTest reports the cause of what a constructor threw.
            return new BrokenTest(label, e);
        } catch (LinkageError e) {
            return new BrokenTest(label, e);
        }
    }
}
