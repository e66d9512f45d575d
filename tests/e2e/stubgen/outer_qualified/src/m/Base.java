package m;

public class Base {
    public static class Item {
    }
}
