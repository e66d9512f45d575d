package t;

public class Helper {
    public int size() {
        return 1;
    }
}
