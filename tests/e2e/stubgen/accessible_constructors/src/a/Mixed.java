package a;

// The shortest constructor is the package's own; the public one takes more.
public class Mixed {
    Mixed(int value) {
    }

    public Mixed(String name, int value) {
    }
}
