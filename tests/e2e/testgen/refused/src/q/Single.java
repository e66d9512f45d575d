package q;

// A singleton: no public constructor, so the tests are written commented out.
public class Single {
    private static final Single INSTANCE = new Single();

    private Single() {
    }

    protected Single(int unused) {
    }

    public static Single get() {
        return INSTANCE;
    }

    public int twice(int x) {
        return 2 * x;
    }

    public void reset() {
    }
}
