// expect: error
import java.util.ArrayList;
import java.util.List;
import java.util.Map;
import java.util.function.Function;

class InferenceFailures {
  static <T> T pick(T a, T b) { return a; }
  static <T extends Number> T number(T t) { return t; }
  static <K, V> Map<K, V> map(K k, V v) { return null; }

  void run() {
    String s = pick("a", 1);
    Integer i = number("no");
    List<String> l = List.of(1, 2);
    List<String> m = new ArrayList<>() { void extra() { missing(); } };
    Map<String, Integer> n = map(1, "x");
    Function<String, Integer> f = x -> x;
    List<? extends Number> w = new ArrayList<Integer>();
    w.add(1);
    var v = pick(null, null).missing();
    int k = number(pick(1, 2.0)).intValue().more();
  }
}
