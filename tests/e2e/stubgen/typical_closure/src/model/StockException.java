package model;

public class StockException extends Exception {
    public StockException() {
    }
}
