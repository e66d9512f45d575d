package model;

public class Outlet extends java.util.Vector<String> {
    protected final String kind;

    public Outlet(String kind) {
        this.kind = kind;
    }

    public boolean open() {
        return true;
    }
}
