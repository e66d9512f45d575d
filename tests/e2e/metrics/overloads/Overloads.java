class Overloads {
  int f(int a) {
    return Math.max(a, 1) + Math.max(a, 2);
  }

  long f(long a) {
    return Math.max(a, 1L) + f((int) a);
  }

  int g(int a) {
    return Math.max(a, 3) + Math.abs(a) + f(a);
  }
}
