package q;

public abstract class Shape {
    public abstract double area();

    public String name() {
        return "shape";
    }
}
