// expect: error
class Base {
  Base(int x) {}
}

class Misplaced extends Base {
  Misplaced() {
    int before = 1;
    super(before);
  }

  Misplaced(int a) {
    super(a);
    this();
  }

  {
    return;
  }

  void m() {
    this(1);
    super(2);
    break;
    continue;
    outer: for (;;) { continue inner; }
    yield 3;
    int dup = 1;
    int dup = 2;
    int unreachable = 0;
    return 1;
  }

  int n() {
  }

  static void s() {
    throw new Object();
  }
}
