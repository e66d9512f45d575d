package n;

public class Switches extends Flags {
    public Switches() {
        super(true, 'x', (byte) 1, (short) 2, 3L);
    }
}
