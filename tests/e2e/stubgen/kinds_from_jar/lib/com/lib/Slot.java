package com.lib;

// A record read from its class file, with another constructor.
public record Slot(String name, int size) {
    public Slot(String name) {
        this(name, 1);
    }
}
