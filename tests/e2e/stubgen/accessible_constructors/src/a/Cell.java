package a;

// Created only inside its package.
public class Cell {
    Cell(int value) {
    }
}
