package n;

public class Track extends Line {
    public Track() {
        super(new Node(1, null));
    }
}
