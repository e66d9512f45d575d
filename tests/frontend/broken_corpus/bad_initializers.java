// expect: error
class BadInitializers {
  int[] a = {1, {2}};
  int b = {1};
  int[][] c = {1, 2};
  Object[] d = {{{}}};
  String[] e = {1, "x", null, 2.0};
  int[] f = new int[] {"x"};
  int[] g = new int[2] {1, 2};
  char h = "string";
  byte i = 300;
  boolean j = 1;
  final int k;
  static final int l = l + 1;
  int m = m;
  var n = 1;
  var[] o = {1};

  void run() {
    var p;
    var q = null;
    var r = {1};
    int[] s = {};
    s = {1};
  }
}
