public class Counter {
    public int add(int a) {
        return a;
    }

    public int add(int a, int b) {
        return a + b;
    }

    public void reset() {
    }

    public String show() {
        return "";
    }
}
