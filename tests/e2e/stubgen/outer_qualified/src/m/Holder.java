package m;

public class Holder extends Base {
    public static class Own {
    }
}
