package junit.framework;

/**
 * Implemented by generated stub classes, which stand in for collaborators of
 * the class under test and report when their methods are entered and left.
 */
public interface InterStub {
    /** Called when the stubbed method identified by name is entered. */
    void entermethod(String name);

    /** Called when the stubbed method identified by name returns. */
    void exitmethod(String name);

    /** Called when the stub detects a wrong use of the method named name. */
    void fail(String name);
}
