package p;

public interface Named {
    String name();
}
