package model;

public class Basket {
    private int size;

    public void put(Item item) {
        size++;
    }

    public int size() {
        return size;
    }
}
