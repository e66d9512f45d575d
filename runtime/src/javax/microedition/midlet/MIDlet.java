package javax.microedition.midlet;

/**
 * A mobile application driven through its life cycle by a launcher: started
 * with startApp, possibly paused with pauseApp, and ended with destroyApp.
 * The application tells the launcher that it has paused or ended with
 * notifyPaused and notifyDestroyed. Subclasses need a public no-argument
 * constructor; see {@link MIDletRunner} for running one from the command line.
 */
public abstract class MIDlet {
    private boolean destroyed;
    private boolean paused;

    protected MIDlet() {
    }

    /** The application starts or resumes. */
    protected abstract void startApp() throws MIDletStateChangeException;

    /** The application is asked to pause. */
    protected abstract void pauseApp();

    /**
     * The application is asked to end; when unconditional is false it may
     * refuse by throwing MIDletStateChangeException.
     */
    protected abstract void destroyApp(boolean unconditional) throws MIDletStateChangeException;

    /** The application tells the launcher that it has ended. */
    public final void notifyDestroyed() {
        destroyed = true;
    }

    /** The application tells the launcher that it has paused. */
    public final void notifyPaused() {
        paused = true;
    }

    /** Whether notifyDestroyed was called. */
    final boolean isDestroyed() {
        return destroyed;
    }

    /** Whether notifyPaused was called. */
    final boolean isPaused() {
        return paused;
    }
}
