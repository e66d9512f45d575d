package n;

public class Line {
    public Line(Node head) {
    }
}
