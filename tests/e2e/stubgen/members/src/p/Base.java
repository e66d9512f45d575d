package p;

// An abstract superclass with an abstract and a native method.
public abstract class Base {
    protected Base(int size, String name) {
    }

    public abstract int size();

    public native long address();
}
