package m;

public class Shape {
    public static class Point {
        public int x;
        public int y;
    }
}
