package e;

// A plain enum nested in a class, and its implicit constructor.
public class Size {
    public enum Unit {
        SMALL, LARGE;

        public boolean big() {
            return this == LARGE;
        }
    }

    public Unit unit() {
        return Unit.SMALL;
    }
}
