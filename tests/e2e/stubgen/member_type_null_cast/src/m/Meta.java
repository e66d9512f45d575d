package m;

// Two constructors of one parameter: a null argument is cast, to a member
// type here.
public class Meta {
    public interface Entry {
    }

    public Meta(Entry entry) {
    }

    public Meta(Meta other) {
    }
}
