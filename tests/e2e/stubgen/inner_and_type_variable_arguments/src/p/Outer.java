package p;

public class Outer {
    // Created only with an instance of Outer.
    public class Inner {
        public Inner() {
        }
    }

    public static class Nested {
        public Nested() {
        }
    }
}
