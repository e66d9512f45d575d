public class Basket {
    public Basket(Pricing pricing, boolean open, char mark, long size) {
    }

    private Basket() {
    }
}
