package a;

// Uses a.Node; b.Node, of the same simple name, is not used.
public class Shop {
    private final Node first = new Node();

    public int value() {
        return first.value();
    }
}
