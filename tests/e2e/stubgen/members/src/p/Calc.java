package p;

import java.util.List;
import java.util.Map.Entry;
import java.util.*;

// Interfaces before and after the first class, a second class.
interface Early {
    void warm();
}

public class Calc extends Base implements Job {
    public static final int MAX = 10;
    private int hidden;
    protected String label = "x";

    public interface Listener {
        void changed(Calc source);
    }

    public static class Slot {
        public Slot(int value) {
        }

        public int value() {
            return 1;
        }
    }

    public Calc() {
        super(1, "a");
    }

    public Calc(int start) {
        super(start, "b");
    }

    public int size() {
        return hidden;
    }

    public void run() {
    }

    public String name() {
        return label;
    }

    public void schedule(String when) {
    }

    public static Calc create(List<String> names, Map<String, Integer> counts) {
        return null;
    }

    public boolean known(Entry<String, Integer> entry) {
        return entry != null;
    }

    private void secret() {
    }

    synchronized void reset(final int[] values) {
    }
}

interface Late {
    int count();
}

class Helper extends Calc {
    Helper() {
    }
}
