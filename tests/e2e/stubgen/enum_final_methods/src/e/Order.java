package e;

import java.util.Comparator;

public enum Order implements Comparator<String> {
    NATURAL;

    public int compare(String left, String right) {
        return left.compareTo(right);
    }
}
