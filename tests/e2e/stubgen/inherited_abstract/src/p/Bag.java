package p;

import java.util.AbstractSet;

public abstract class Bag<E> extends AbstractSet<E> {
    public boolean has(E e) {
        return contains(e);
    }
}
