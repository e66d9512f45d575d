// Constructor choice and creation proposals, in the unnamed package.
public class Shop {
    public Shop(Node head, Point origin) {
    }

    public Shop(Node head) {
    }

    public Shop(Point a, Point b, Point c) {
    }

    public Point corner(Node node, Pricing pricing, int[] counts, Node[] nodes, Point[][] grid, Basket basket) {
        return null;
    }
}
