package n;

public class Derived extends Base {
    public Derived() {
        super("derived");
    }
}
