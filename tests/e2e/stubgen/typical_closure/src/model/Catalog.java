package model;

public class Catalog {
    public static Object create() {
        return new Catalog();
    }
}
