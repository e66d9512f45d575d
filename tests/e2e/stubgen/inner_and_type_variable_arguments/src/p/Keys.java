package p;

public class Keys<K> extends Pair<K> {
    public Keys() {
        super(null, null, null);
    }
}
