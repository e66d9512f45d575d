// expect: error
import java.util.ArrayList;
import java.util.List;
import java.util.Map;

class GenericMisuse<T> {
  List<int> primitives;
  Map<String> oneArgument;
  Map<String, String, String> threeArguments;
  String<Integer> notGeneric;
  GenericMisuse<String, String> tooMany;
  List<? extends int> wildcardPrimitive;
  List<void> voids;
  T[] array = new T[3];
  static T staticUse;

  void run() {
    List<String> l = new ArrayList<String, String>();
    List<String> m = new ArrayList<int>();
    Object o = new T();
    Object p = new List<String>();
    Object q = this.<int>id(1);
    Object r = GenericMisuse.<String, String>id("x");
    boolean s = l instanceof List<Integer>;
    List<String> u = new ArrayList<?>();
    Class<?> c = List<String>.class;
    int n = l.<Integer>size();
  }

  static <U> U id(U u) { return u; }
}
