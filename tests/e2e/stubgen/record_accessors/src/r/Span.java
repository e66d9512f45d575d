package r;

// Two constructors of as many parameters as the components.
public record Span(String from, String to) {
    public Span(String from, Integer length) {
        this(from, from + length);
    }
}
