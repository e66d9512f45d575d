package r;

// Parameters named like the local a stub's body declares for its result.
public class Returns {
    public int keep(int ret) {
        return ret;
    }

    public String both(String ret, String ret0) {
        return ret + ret0;
    }

    public Returns(int ret) {
    }

    public static long twice(long ret) {
        return 2 * ret;
    }

    public void none(int ret) {
    }

    public int other(int value) {
        return value;
    }
}
