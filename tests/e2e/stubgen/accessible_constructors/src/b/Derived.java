package b;

public class Derived extends Base {
    public Derived() {
        super(null, null, null);
    }
}
