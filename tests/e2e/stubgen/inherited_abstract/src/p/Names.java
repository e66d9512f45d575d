package p;

import java.util.AbstractList;

public abstract class Names extends AbstractList<String> {
    public String joined() {
        return String.join(",", this);
    }
}
