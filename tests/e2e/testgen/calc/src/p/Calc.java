package p;

import java.util.List;

/** A calculator whose every public method gets a test. */
public class Calc {
    private int total;

    public Calc(int start, String label) {
        total = start;
    }

    public int add(int a, int b) {
        return a + b;
    }

    public long add(long a, long b) {
        return a + b;
    }

    public void clear() {
        total = 0;
    }

    public boolean isZero() {
        return total == 0;
    }

    public double ratio(float part) {
        return part / 2;
    }

    public char first(String text) {
        return text.charAt(0);
    }

    public byte low() {
        return (byte) total;
    }

    public Calc copy() {
        return new Calc(total, "copy");
    }

    public int[] digits() {
        return new int[] {total};
    }

    public List<String> names(String[] parts) {
        return List.of(parts);
    }

    public static Calc zero() {
        return new Calc(0, "zero");
    }

    int hidden() {
        return total;
    }
}
