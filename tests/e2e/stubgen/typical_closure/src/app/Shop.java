package app;

import model.Catalog;
import model.Ledger;
import model.StockException;

public class Shop {
    private final Object registry = Catalog.create();
    private int items;

    public int open(int count) throws StockException {
        if (count < 0) {
            throw new StockException();
        }
        items = count;
        return items;
    }

    public Ledger ledger() {
        return null;
    }
}
