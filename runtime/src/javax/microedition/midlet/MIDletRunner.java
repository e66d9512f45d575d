package javax.microedition.midlet;

import java.lang.reflect.Constructor;
import java.lang.reflect.InvocationTargetException;
import java.lang.reflect.Modifier;

/**
 * Runs a MIDlet from the command line:
 * {@code java -cp ... javax.microedition.midlet.MIDletRunner ClassName}.
 *
 * <p>Creates the named MIDlet with its no-argument constructor and calls
 * startApp; when the MIDlet has not called notifyDestroyed by the time
 * startApp returns, destroyApp(true) ends it. Exit status: 0 when the MIDlet
 * ran to its end (or whatever it passed to System.exit itself), 1 when it
 * threw, 2 when it could not be created.
 */
public final class MIDletRunner {
    private MIDletRunner() {
    }

    public static void main(String[] args) {
        if (args.length != 1) {
            System.err.println("usage: java " + MIDletRunner.class.getName() + " <MIDlet class name>");
            System.exit(2);
        }
        MIDlet midlet = create(args[0]);
        try {
            midlet.startApp();
            if (!midlet.isDestroyed()) {
                midlet.destroyApp(true);
            }
        } catch (MIDletStateChangeException e) {
            exit(1, args[0] + " refused to change state: " + e.getMessage());
        } catch (Throwable t) {
            System.out.flush();
            System.err.println(args[0] + " failed: " + t);
            t.printStackTrace();
            System.exit(1);
        }
        System.out.flush();
    }

    /** The MIDlet named className, or exits with status 2 saying why it cannot be made. */
    private static MIDlet create(String className) {
        Class<?> c;
        try {
            c = Class.forName(className);
        } catch (ClassNotFoundException e) {
            exit(2, "no class " + className + " on the class path");
            return null;
        } catch (LinkageError e) {
            exit(2, "cannot load " + className + ": " + e);
            return null;
        }
        if (!MIDlet.class.isAssignableFrom(c)) {
            exit(2, className + " does not extend " + MIDlet.class.getName());
        }
        if (Modifier.isAbstract(c.getModifiers())) {
            exit(2, className + " is abstract");
        }
        try {
            Constructor<?> constructor = c.getDeclaredConstructor();
            constructor.setAccessible(true);
            return (MIDlet) constructor.newInstance();
        } catch (NoSuchMethodException e) {
            exit(2, className + " has no no-argument constructor");
        } catch (InvocationTargetException e) {
            exit(2, "the constructor of " + className + " threw " + e.getCause());
        } catch (Exception e) {
            exit(2, "cannot create " + className + ": " + e);
        }
        return null;
    }

    private static void exit(int status, String message) {
        System.out.flush();
        System.err.println(message);
        System.exit(status);
    }
}
