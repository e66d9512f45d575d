package b;

public interface Builder {
    Object build();
}
