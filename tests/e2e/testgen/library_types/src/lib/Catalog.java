package lib;

import java.io.File;
import java.util.List;
import java.util.Map;

// Parameters and results of types read from the JDK's class files.
public class Catalog {
    public Catalog(File root) {
    }

    public Map.Entry<String, Integer> first(List<String> names, StringBuilder buffer) {
        return null;
    }

    public String[] titles(int[][] table, Object any) {
        return new String[0];
    }

    public java.sql.Date when(java.util.Date day, java.sql.Date other) {
        return null;
    }

    public Thread worker(Runnable task) {
        return new Thread(task);
    }
}
