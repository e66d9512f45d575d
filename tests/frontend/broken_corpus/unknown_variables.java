// expect: error
class UnknownVariables {
  int known;
  int field = undefinedName + 1;
  static int other = known;

  int run(int p) {
    int a = b;
    c = 3;
    d++;
    known = e.f.g;
    p = q[0];
    int[] arr = new int[size];
    if (flag) return missingLocal;
    for (int i = 0; i < limit; i++) total += i;
    {
      int scoped = 1;
    }
    scoped = 2;
    switch (selector) { case 1 -> p = 2; default -> p = 3; }
    return this.nothing + UnknownVariables.alsoNothing + System.nothing;
  }
}
