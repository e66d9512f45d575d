package p;

// The superclass's parameter is a type variable, bound to String here.
public class Names extends Box<String> {
    public Names() {
        super("name");
    }
}
