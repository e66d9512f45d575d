package com.example.shop;

/** A discount of a whole percentage of the subtotal. */
public class PercentOff implements PriceRule {
    private final int percent;

    public PercentOff(int percent) {
        if (percent < 0 || percent > 100) {
            throw new IllegalArgumentException("percent out of range: " + percent);
        }
        this.percent = percent;
    }

    public Money discount(Money subtotal) {
        return new Money(subtotal.getCents() * percent / 100, subtotal.getCurrency());
    }
}
