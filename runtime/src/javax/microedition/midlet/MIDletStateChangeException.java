package javax.microedition.midlet;

/**
 * Thrown by a MIDlet that cannot make a requested state change now, such as
 * starting or being destroyed.
 */
public class MIDletStateChangeException extends Exception {
    private static final long serialVersionUID = 1L;

    public MIDletStateChangeException() {
        super();
    }

    public MIDletStateChangeException(String message) {
        super(message);
    }
}
