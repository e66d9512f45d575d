public interface Pricing {
    int price(Node node);
}
