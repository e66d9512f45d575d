package p;

public abstract class Square extends Shape<Integer> {
    public Square() {
    }
}
