package b;

import java.util.ArrayList;
import java.util.List;

// Another class of the same simple name, with other members on other lines.
public class Streams {
    private final List<String> names = new ArrayList<>();

    public void add(String name) {
        names.add(name);
    }

    public String first() {
        if (names.isEmpty()) {
            return "";
        }
        return names.get(0);
    }
}
