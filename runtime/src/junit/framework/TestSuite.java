package junit.framework;

import java.lang.reflect.Constructor;
import java.lang.reflect.InvocationTargetException;
import java.lang.reflect.Method;
import java.lang.reflect.Modifier;
import java.util.ArrayList;
import java.util.List;

/**
 * An ordered collection of tests run one after the other.
 *
 * <p>{@link #TestSuite(Class)} makes one test per public void no-argument
 * instance method whose name starts with "test", in the order the methods
 * are declared in the class file (superclass methods first); see
 * DeclarationOrder. Each test is an instance made with the class's public
 * (String name) constructor, or else its public no-argument constructor
 * followed by setName. A class that cannot be made into tests gives a single
 * test that reports why as an error.
 */
public class TestSuite implements Test {
    private String name;
    private final List<Test> tests = new ArrayList<Test>();

    public TestSuite() {
    }

    public TestSuite(String name) {
        this.name = name;
    }

    /** A suite of the test methods of testClass, named after the class. */
    public TestSuite(Class<?> testClass) {
        this(testClass == null ? "null" : testClass.getName());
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

    /** Adds a test; a null one is kept as a test that reports the mistake. */
    public void addTest(Test test) {
        if (test == null) {
            test = new BrokenTest(name == null ? "TestSuite" : name,
                    new IllegalArgumentException("a null test was added to the suite"));
        }
        tests.add(test);
    }

    /** Adds the suite of the test methods of testClass. */
    public void addTestSuite(Class<?> testClass) {
        addTest(new TestSuite(testClass));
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
        String label = testClass.getName() + "." + methodName;
        try {
            Constructor<?> withName = publicConstructor(testClass, String.class);
            if (withName != null) {
                return (Test) withName.newInstance(methodName);
            }
            Constructor<?> bare = publicConstructor(testClass);
            if (bare == null) {
                return new BrokenTest(label, new NoSuchMethodException(testClass.getName()
                        + " has no public constructor taking a String or nothing"));
            }
            TestCase test = (TestCase) bare.newInstance();
            test.setName(methodName);
            return test;
        } catch (InvocationTargetException e) {
            return new BrokenTest(label, e.getCause() != null ? e.getCause() : e);
        } catch (Exception e) {
            return new BrokenTest(label, e);
        } catch (LinkageError e) {
            return new BrokenTest(label, e);
        }
    }

    private static Constructor<?> publicConstructor(Class<?> c, Class<?>... parameters) {
        try {
            Constructor<?> constructor = c.getConstructor(parameters);
            try {
                constructor.setAccessible(true);
            } catch (RuntimeException e) {
                // Accessible already when the class itself is public.
            }
            return constructor;
        } catch (NoSuchMethodException e) {
            return null;
        }
    }
}
