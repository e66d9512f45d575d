package n;

// Primitive parameters an int literal does not convert to in a call.
public class Flags {
    protected Flags(boolean on, char mark, byte low, short mid, long wide) {
    }
}
