package meta;

public class Tags {
    public interface Entry {
        int weight();
    }

    public Tags(Entry first) {
    }

    public Tags(String name) {
    }
}
