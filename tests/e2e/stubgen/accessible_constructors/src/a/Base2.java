package a;

public class Base2 {
    public Base2(Cell cell, Guarded guarded) {
    }
}
