package p;

// Inside a subclass of Outer: its instance is the inner superclass's outer.
public class Wider extends Outer {
    public class More extends Inner {
        public More() {
        }
    }
}
