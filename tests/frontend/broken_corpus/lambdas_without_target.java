// expect: error
class LambdasWithoutTarget {
  Object o = () -> {};
  Object p = x -> x;

  void run() {
    var f = x -> x;
    var g = () -> 1;
    (x -> x).apply(1);
    Object h = (a, b) -> a + b;
    String s = () -> "no";
    int i = () -> 1;
    Runnable r = x -> {};
    Runnable t = () -> { return 1; };
    java.util.function.Function<String, Integer> w = (a, b) -> 1;
    Object deep = () -> () -> () -> x -> y -> missing;
    synchronized (() -> {}) {}
    if (() -> true) {}
  }
}
