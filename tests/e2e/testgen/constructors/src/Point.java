public class Point {
    public Point(int x, int y) {
    }

    public Point(double x, double y, float scale) {
    }
}
