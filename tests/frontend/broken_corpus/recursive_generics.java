// expect: error
import java.util.List;

class Node<T extends Node<T>> {
  T self;
  T next() { return self.next().next(); }
}

class Leaf extends Node<Leaf> {}

class Bounded<T extends Comparable<? super T>> {
  T max(T a, T b) { return a.compareTo(b) > 0 ? a : b; }
}

class Mutual<A extends Mutual<A, B>, B extends Mutual<B, A>> {}

class SelfBound<T extends T> {}

class CycleOfBounds<T extends U, U extends T> {
  T t;
  void m() { t.anything(); }
}

class Deep<T extends Deep<Deep<Deep<T>>>> {
  <X extends List<X>> X nest(X x) { return x.get(0).get(0); }
}

class Wrong extends Node<String> {}
