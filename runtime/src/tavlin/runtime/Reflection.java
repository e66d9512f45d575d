package tavlin.runtime;

import java.lang.reflect.Constructor;
import java.lang.reflect.InvocationTargetException;
import java.lang.reflect.Method;

/** The reflective steps both frameworks take to make and run tests. */
public final class Reflection {
    private Reflection() {
    }

    /** The exception a reflective call threw, rather than its wrapper; null becomes a NullPointerException. */
    public static Throwable unwrap(Throwable thrown) {
        Throwable t = thrown != null ? thrown : new NullPointerException("null reported as a problem");
        while (t instanceof InvocationTargetException && t.getCause() != null) {
            t = t.getCause();
        }
        return t;
    }

    /** The public constructor of c taking parameters, made accessible, or null when there is none. */
    public static Constructor<?> publicConstructor(Class<?> c, Class<?>... parameters) {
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

    /** Calls the public no-argument method methodName of target; what it throws is passed on unwrapped. */
    public static void callMethod(Object target, String methodName) throws Throwable {
        Method method = target.getClass().getMethod(methodName);
        try {
            method.setAccessible(true);
        } catch (RuntimeException e) {
            // Public method of a public class: callable without it.
        }
        try {
            method.invoke(target);
        } catch (InvocationTargetException e) {
            throw e.getCause() != null ? e.getCause() : e;
        }
    }
}
