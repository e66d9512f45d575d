package n;

// Its only constructor takes another Node.
public class Node {
    public Node(int value, Node next) {
    }
}
