package a;

// Compiled against the stubs of the annotation types.
@Tag(required = "r")
public class Use {
    @Tag(value = 1, required = "s", level = Level.LOW)
    public int read(Tag tag) {
        return tag.value() + tag.names().length + tag.sizes().length + tag.level().ordinal() + tag.note().value().length();
    }
}
