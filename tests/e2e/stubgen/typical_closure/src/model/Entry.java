package model;

public class Entry {
    public long amount;
}
