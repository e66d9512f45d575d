package meta;

public class Level {
    public static final int LOW = 1;
    public static final int HIGH = LOW + 1;
    public static final long BIG = 1L << 40;
    public static final String NAME = "level";
    public static final boolean ON = !false;
    public static final double HALF = 0.5;
    public final int limit = 7;
    public static int counter = 3;
}
