package meta;

// Its stub's constructor creates a Tags with one of its two constructors.
public class Tagged extends Holder {
    public Tagged() {
        super(new Tags("tagged"));
    }
}
