package p;

import java.io.IOException;
import java.util.List;
import java.util.Map;

public class Box<T extends Comparable<? super T>, U> {
    protected List<Map<String, ? extends U>>[] shelves;
    public Map<String, T[]> last;

    public Box(List<? super T> seed) {
    }

    public <N extends Number & Comparable<N>> N largest(N[] values, T... rest) {
        return values[0];
    }

    public <X extends Exception> void check(Class<X> kind) throws X, IOException {
    }

    public static <K, V extends List<K>> Map<K, V> index(V values) {
        return null;
    }

    public T first() {
        return null;
    }

    public class Lid<L extends U> {
        public Box<T, U>.Lid<L> same() {
            return this;
        }
    }
}
