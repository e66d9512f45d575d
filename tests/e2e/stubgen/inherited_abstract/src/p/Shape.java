package p;

import java.io.IOException;

public abstract class Shape<T extends Number> implements Comparable<Shape<T>> {
    public abstract T area();

    protected abstract <U> U convert(T value, Class<U> kind) throws IOException;

    public String describe() {
        return "shape";
    }
}
