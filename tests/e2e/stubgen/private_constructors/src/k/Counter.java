package k;

// Only private constructors: instances come from a factory or a nested
// subclass.
public class Counter {
    private final int start;

    private Counter(int start) {
        this.start = start;
    }

    private Counter(String start) {
        this(Integer.parseInt(start));
    }

    public static Counter of(int start) {
        return new Counter(start);
    }

    public int start() {
        return start;
    }

    public static class Fancy extends Counter {
        public Fancy() {
            super(7);
        }

        public String label() {
            return "fancy " + start();
        }
    }
}
