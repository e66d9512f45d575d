package model;

import com.acme.Money;

public class Item {
    private final Money price;

    public Item(String name, Money price) {
        this.price = price;
    }

    public Money price() {
        return price;
    }
}
