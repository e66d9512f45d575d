// expect: error
import java.util.function.Function;
import java.util.function.Supplier;

class MethodReferences {
  void run() {
    Runnable a = Missing::run;
    Runnable b = this::nothing;
    Runnable c = MethodReferences::nothing;
    Function<String, Integer> d = String::noSuchMethod;
    Supplier<Object> e = Missing::new;
    Supplier<Object> f = Runnable::new;
    Object g = String::length;
    var h = String::length;
    Function<Integer, int[]> i = int[]::new;
    Function<Integer, Missing[]> j = Missing[]::new;
    Runnable k = super::nothing;
    Runnable l = nothing.qualifier::run;
    Function<String, String> m = String::valueOf::again;
  }
}
