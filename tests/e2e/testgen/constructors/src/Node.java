public class Node {
    public Node(Node next) {
    }
}
