package b;

// The second Node: another member, on another line.
public class Node {
    public Node next;

    public String label() {
        return "b";
    }
}
