package p;

import java.util.List;

public interface Visitor<R, E extends Exception> extends Comparable<Visitor<R, E>> {
    R visit(List<? extends R> seen, Object... more) throws E;

    <S extends R> S pick(S a, S b);
}
