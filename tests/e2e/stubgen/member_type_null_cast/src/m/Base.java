package m;

public class Base {
    public Base(Meta meta) {
    }
}
