// expect: error
import java.util.function.Supplier;

class Nesting {
  Object field = new Object() {
    Supplier<Object> s = () -> new Object() {
      class LocalInAnonymous {
        Object m() {
          class Deeper {
            Object n() { return switch (1) { case 1 -> new Object() { int v = missing(); }; default -> unknown; }; }
          }
          return new Deeper().n().nothing();
        }
      }
    };
  };

  void m() {
    class Local {
      void l() {
        Runnable r = () -> {
          class InLambda { void x() { undefined(); } }
          new InLambda().y();
        };
      }
    }
    record LocalRecord(int a) { void r() { b(); } }
    enum LocalEnum { X; void e() { nothing(); } }
    interface LocalInterface { default void i() { missing(); } }
    new Local().l();
  }

  static { class InStatic { void s() { Nesting.this.m(); } } }
}
