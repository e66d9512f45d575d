package p;

import java.io.IOException;

// An interface extending two interfaces, with a constant.
public interface Job extends Runnable, Named {
    int PRIORITY = 5;

    void schedule(String when) throws IOException;
}
