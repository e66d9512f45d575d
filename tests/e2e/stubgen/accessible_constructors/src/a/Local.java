package a;

// In the package of Cell and Guarded: their constructors are accessible.
public class Local extends Base2 {
    public Local() {
        super(null, null);
    }
}
