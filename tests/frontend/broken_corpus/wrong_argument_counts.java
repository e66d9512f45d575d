// expect: error
class WrongArgumentCounts {
  WrongArgumentCounts(int a) {}
  void one(int a) {}
  void two(int a, String b) {}
  static <T> T id(T t) { return t; }

  void run() {
    one();
    one(1, 2);
    two(1);
    two("x", 1);
    two(1, "x", 3, 4, 5);
    id();
    id(1, 2);
    new WrongArgumentCounts();
    new WrongArgumentCounts(1, 2);
    Math.max(1);
    String.valueOf();
    "text".substring(1, 2, 3);
    new StringBuilder(1, 2, 3).append();
  }
}

class Sub extends WrongArgumentCounts {
  Sub() { super(); }
  Sub(int a, int b) { super(a, b); }
  Sub(String s) { this(s, s, s); }
}
