package m;

public class Uses extends Base {
    public Uses() {
        super(null);
    }
}
