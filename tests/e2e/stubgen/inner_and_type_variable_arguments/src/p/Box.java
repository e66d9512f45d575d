package p;

public class Box<T> {
    public Box(T value) {
    }
}
