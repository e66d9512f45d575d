package a;

public class Node {
    public int value() {
        return 1;
    }
}
