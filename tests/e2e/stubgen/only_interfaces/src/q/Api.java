package q;

import java.util.List;

// A file declaring only interfaces.
public interface Api {
    List<String> names();

    static Api empty() {
        return null;
    }

    default int size() {
        return names().size();
    }

    interface Callback {
        void done(int code);
    }
}

interface Internal extends Api {
    void reset();
}
