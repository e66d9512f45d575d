package m;

public class Builder implements b.Builder {
    public Object build() {
        return this;
    }
}
