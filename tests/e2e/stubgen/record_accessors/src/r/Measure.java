package r;

import java.util.List;

// Compiled against the stubs: the canonical and other constructors and the
// accessors.
public class Measure {
    public int total(Range range) {
        Range.Pair pair = new Range.Pair("k", 2L);
        Span span = new Span("a", "b");
        Span other = new Span("a", 3);
        return range.low() + range.high() + range.name().length() + range.tags().size() + range.width()
                + new Range(4).low() + new Range(1, 2, "x", List.of()).high() + (int) pair.count()
                + pair.key().length() + span.from().length() + other.to().length() + Range.EMPTY.low();
    }
}
