// expect: syntax-error
class Arrays {
  void v(int... a, int b) {}
  void w(int... a...) {}
  void run() {
    int[] a = new int[];
    int[] b = new int[2]{1, 2};
    int[] c = new int[-];
    int[][] d = new int[][3];
    int e[] = new int[1][;
    Object f = new [3];
    v(1, 2, 3);
  }
}
