package a;

// Created by subclasses and inside its package.
public class Guarded {
    protected Guarded(int value) {
    }
}
