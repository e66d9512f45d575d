package m;

import java.util.PrimitiveIterator;
import java.util.Spliterator;
import m.Holder.*;

public class Canvas {
    public Shape.Point origin() {
        return new Shape.Point();
    }

    public void draw(Shape.Point[] points) {
    }

    public void put(Own own, Base.Item item) {
    }

    public long count(Spliterator.OfInt values, PrimitiveIterator.OfInt more) {
        return values.estimateSize();
    }
}
