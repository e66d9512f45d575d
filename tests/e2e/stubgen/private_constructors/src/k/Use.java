package k;

// Compiled against the stub of Counter.
public class Use {
    public int sum() {
        return Counter.of(1).start() + new Counter.Fancy().label().length();
    }
}
