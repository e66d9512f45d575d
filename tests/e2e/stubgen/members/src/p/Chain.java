package p;

// Superclass arguments: a parameter of the class itself, and one whose class
// (Class) has no constructor a stub could call.
public class Chain {
    protected Chain(Chain next, Class<?> kind) {
    }

    protected Chain(Chain next) {
    }

    public static class Link extends Chain {
        public Link() {
            super(null);
        }
    }
}
