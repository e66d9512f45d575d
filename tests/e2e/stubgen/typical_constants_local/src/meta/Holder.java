package meta;

public class Holder {
    public Holder(Tags tags) {
    }
}
