package a;

/** Streams of the first package. */
public class Streams {
    private final int size;

    public Streams(int size) {
        this.size = size;
    }

    public int size() {
        return size;
    }
}
