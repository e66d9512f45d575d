package com.acme;

// A library class: in the run only its class file, from lib.jar, is seen.
public final class Money {
    private final long cents;

    public Money(long cents) {
        this.cents = cents;
    }

    public static Money zero() {
        return new Money(0);
    }

    public Money plus(Money other) {
        return new Money(cents + other.cents);
    }

    public static Money[] split(Money total, long[] weights) {
        return new Money[weights.length];
    }

    public long cents() {
        return cents;
    }
}
