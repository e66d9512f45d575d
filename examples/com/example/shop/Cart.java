package com.example.shop;

import java.util.ArrayList;
import java.util.List;

/** Products with quantities, and the rules that lower their total. */
public class Cart {
    private final String currency;
    private final List<Product> products = new ArrayList<>();
    private final List<Integer> quantities = new ArrayList<>();
    private PriceRule rule;

    public Cart(String currency) {
        this.currency = currency;
    }

    public void add(Product product, int quantity) {
        if (quantity <= 0) {
            throw new IllegalArgumentException("quantity must be positive");
        }
        products.add(product);
        quantities.add(quantity);
    }

    public void setRule(PriceRule rule) {
        this.rule = rule;
    }

    public int size() {
        int count = 0;
        for (int q : quantities) {
            count += q;
        }
        return count;
    }

    public Money subtotal() {
        Money sum = new Money(0, currency);
        for (int i = 0; i < products.size(); i++) {
            sum = sum.plus(products.get(i).getPrice().times(quantities.get(i)));
        }
        return sum;
    }

    public Money total() {
        Money subtotal = subtotal();
        if (rule == null) {
            return subtotal;
        }
        Money off = rule.discount(subtotal);
        return new Money(subtotal.getCents() - off.getCents(), currency);
    }
}
