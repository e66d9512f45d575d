import java.util.List;
import java.util.function.Supplier;

class Lambdas {
  int total;

  void run(List<String> names) {
    names.forEach(n -> total += n.length());
    names.forEach(System.out::println);
    Runnable r = () -> {
      if (total > 0 && names.isEmpty()) {
        total = 0;
      }
    };
    Supplier<Lambdas> make = Lambdas::new;
    r.run();
  }
}
