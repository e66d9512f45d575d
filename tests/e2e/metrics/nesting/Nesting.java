class Nesting {
  void deep(int[] xs) {
    for (int x : xs) {
      if (x > 0) {
        while (x > 5) {
          x--;
        }
      }
    }
    synchronized (this) {
      if (xs.length > 0) {
        xs[0] = 1;
      }
    }
  }

  void flat(int a) {
    outer:
    while (a > 0) {
      a--;
      break outer;
    }
    if (a == 0) a = 1;
    if (a == 1) a = 2;
  }
}
