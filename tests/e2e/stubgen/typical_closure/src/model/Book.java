package model;

public class Book {
    public static class Page {
        public int number;
    }
}
