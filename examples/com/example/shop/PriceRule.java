package com.example.shop;

/** A rule that lowers the total of a cart. */
public interface PriceRule {
    /** The discount that applies to the given subtotal, never more than it. */
    Money discount(Money subtotal);
}
