package p;

public class Pair<K> {
    public Pair(K[] keys, Outer.Inner inner, Outer.Nested nested) {
    }
}
