package j2meunit.framework;

import java.lang.reflect.Constructor;
import java.lang.reflect.InvocationTargetException;
import java.lang.reflect.Method;
import java.lang.reflect.Modifier;
import java.util.ArrayList;
import java.util.List;

/**
 * An ordered collection of tests run one after the other.
 *
 * <p>{@link #TestSuite(Class, String[])} makes one test per given method
 * name, in the given order: an instance made with the class's public
 * no-argument constructor, told its test method name. A name that cannot be
 * made into a test (no such method, no usable constructor, a constructor
 * that throws) gives a test that reports why as an error.
 */
public class TestSuite implements Test {
    private String name;
    private final List<Test> tests = new ArrayList<Test>();

    public TestSuite() {
    }

    public TestSuite(String name) {
        this.name = name;
    }

    /** A suite of the named test methods of testClass, named after the class. */
    public TestSuite(Class<?> testClass, String[] methodNames) {
        this(testClass == null ? "null" : testClass.getName());
        if (testClass == null) {
            addTest(new BrokenTest(name, new IllegalArgumentException("no test class given")));
            return;
        }
        if (methodNames == null) {
            return;
        }
        for (String methodName : methodNames) {
            addTest(createTest(testClass, methodName));
        }
    }

    /** Adds a test; a null one is kept as a test that reports the mistake. */
    public void addTest(Test test) {
        if (test == null) {
            test = new BrokenTest(name == null ? "TestSuite" : name,
                    new IllegalArgumentException("a null test was added to the suite"));
        }
        tests.add(test);
    }

    public int countTestCases() {
        int count = 0;
        for (Test test : tests) {
            count += test.countTestCases();
        }
        return count;
    }

    /** Runs every test in order; as the outermost run it also prints the summary. */
    public void run(TestResult result) {
        result.enterRun();
        try {
            for (Test test : new ArrayList<Test>(tests)) {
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

    public Test testAt(int index) {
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
            Constructor<?> constructor = testClass.getConstructor();
            try {
                constructor.setAccessible(true);
            } catch (RuntimeException e) {
                // Accessible already when the class itself is public.
            }
            TestCase test = (TestCase) constructor.newInstance();
            test.setTestMethodName(methodName);
            return test;
        } catch (NoSuchMethodException e) {
            return new BrokenTest(label, new NoSuchMethodException(
                    className + " has no public no-argument constructor"));
        } catch (InvocationTargetException e) {
            return new BrokenTest(label, e.getCause() != null ? e.getCause() : e);
        } catch (Exception e) {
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
