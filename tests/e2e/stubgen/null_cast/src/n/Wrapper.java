package n;

public class Wrapper extends Holder {
    public Wrapper() {
        super(Token.next());
    }
}
