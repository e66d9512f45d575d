package app;

import com.lib.Phase;
import com.lib.Slot;

// The class under test: it uses an enum and a record of a library jar.
public class Planner {
    private Phase phase = Phase.START;

    public Planner() {
    }

    public int plan(Slot slot) {
        switch (phase) {
            case START:
                return slot.size();
            case RUN:
                return slot.name().length();
            default:
                return Phase.values().length + phase.order();
        }
    }

    public Slot make(Phase next) {
        phase = next;
        return new Slot("s", 2);
    }
}
