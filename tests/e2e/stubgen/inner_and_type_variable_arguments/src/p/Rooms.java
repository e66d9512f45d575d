package p;

// Inner superclasses: created with an instance of their outer class, which
// a class outside it gives before super.
public class Rooms {
    public class Deep extends Outer.Inner {
        public Deep(Outer outer) {
            outer.super();
        }
    }

    public static class Hall extends Shut.Room {
        public Hall(Shut shut) {
            shut.super();
        }
    }
}
