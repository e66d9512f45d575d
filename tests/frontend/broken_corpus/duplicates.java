// expect: error
class Duplicates {
  int x;
  String x;

  void m() {}
  void m() {}
  int m() { return 0; }

  void p(int a, int a) {
    int b = 1;
    int b = 2;
    for (int a = 0; a < 1; a++) {}
    Runnable r = () -> { int b = 3; };
    try {} catch (Exception a) {}
  }

  <T, T> void generic() {}

  class Inner {}
  interface Inner {}
  enum Inner { A, A }
}

class Duplicates {}

record Twice(int v, int v) {}
