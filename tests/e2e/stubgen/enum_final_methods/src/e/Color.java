package e;

public enum Color implements Named {
    RED, GREEN;

    public String describe() {
        return name().toLowerCase();
    }
}
