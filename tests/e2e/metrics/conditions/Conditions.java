class Conditions {
  boolean check(int a, int b) {
    if (a > 0 && b > 0) {
      a = 0;
    }
    while (a < 0 || b < 0) {
      a++;
    }
    boolean both = a == 0 && b == 0;
    for (boolean go = a > 1 || b > 1; go; go = false) {
      b++;
    }
    for (a = b > 2 && a > 2 ? 1 : 0; a < 3 && b < 3; a++) {
      b--;
    }
    return both || a == b;
  }
}
