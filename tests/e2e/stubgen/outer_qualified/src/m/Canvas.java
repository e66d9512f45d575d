package m;

import java.util.PrimitiveIterator;
import java.util.Spliterator;

public class Canvas {
    public Shape.Point origin() {
        return new Shape.Point();
    }

    public void draw(Shape.Point[] points) {
    }

    public long count(Spliterator.OfInt values, PrimitiveIterator.OfInt more) {
        return values.estimateSize();
    }
}
