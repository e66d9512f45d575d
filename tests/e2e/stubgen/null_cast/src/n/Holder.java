package n;

// The only constructor takes a Token, which cannot be created.
public class Holder {
    public Holder(Token token) {
    }
}
