package n;

// No constructor its users may call.
public class Token {
    private Token() {
    }

    public static Token next() {
        return new Token();
    }
}
