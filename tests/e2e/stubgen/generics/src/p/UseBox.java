package p;

import java.util.ArrayList;
import java.util.List;

// Builds only against a Box, V and Visitor with their generics.
class UseBox {
    Integer largest(Box<String, Object> box) {
        return box.largest(new Integer[] {1, 2}, "a", "b");
    }

    String first(Box<String, Object> box) {
        return box.first();
    }

    int order(V a, V b) {
        return a.compareTo(b);
    }

    <R> R pick(Visitor<R, RuntimeException> visitor, R a, R b) {
        List<R> seen = new ArrayList<>();
        seen.add(visitor.pick(a, b));
        return visitor.visit(seen);
    }
}
