package e;

// Constants with arguments, one with a body; a constructor, a field and an
// abstract method each constant implements.
public enum Color implements Runnable {
    RED("r") {
        @Override
        public int weight() {
            return 3;
        }
    },
    GREEN("g") {
        @Override
        public int weight() {
            return 2;
        }
    },
    BLUE("b") {
        @Override
        public int weight() {
            return 1;
        }
    };

    public static final Color DEFAULT = GREEN;
    private final String code;

    Color(String code) {
        this.code = code;
    }

    public abstract int weight();

    public String code() {
        return code;
    }

    public void run() {
    }
}
