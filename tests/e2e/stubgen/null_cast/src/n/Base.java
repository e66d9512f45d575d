package n;

// Two constructors that each take one reference: a null argument is
// ambiguous between them.
public class Base {
    public Base(Runnable task) {
    }

    public Base(CharSequence text) {
    }
}
