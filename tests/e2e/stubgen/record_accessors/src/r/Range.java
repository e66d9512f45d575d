package r;

import java.util.List;

// A record with a compact constructor, another constructor, a written
// accessor, a static field and a method.
public record Range(int low, int high, String name, List<String> tags) {
    public static final Range EMPTY = new Range(0, 0, "", List.of());

    public Range {
        if (low > high) {
            throw new IllegalArgumentException(name);
        }
    }

    public Range(int at) {
        this(at, at, "point", List.of());
    }

    public String name() {
        return name.isEmpty() ? "?" : name;
    }

    public int width() {
        return high - low;
    }

    // A nested record without written constructors.
    public record Pair(String key, long count) {
    }
}
