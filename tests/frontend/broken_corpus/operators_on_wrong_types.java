// expect: error
class WrongOperands {
  void run(String s, Object o, boolean b, int i) {
    int a = true + 1;
    int c = "a" - 1;
    boolean d = !5;
    5++;
    i = -b;
    int e = "s";
    boolean f = 1 < "a";
    boolean g = s > o;
    int h = ~1.5;
    int j = o * 2;
    b += 1;
    s -= "x";
    int k = b ? "a" : 1;
    Object l = (int) "x";
    Object m = (String) 1;
    boolean n = i instanceof Integer;
    int p = 1 / 0 + i << b;
    long q = s.length >>> 2;
    i = i = "x";
    o = null + null;
  }
}
