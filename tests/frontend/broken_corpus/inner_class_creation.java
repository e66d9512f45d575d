// expect: error
class Outer {
  class Inner {
    class Innermost {}
  }
  static class Nested {}

  static void run(Outer outer) {
    Inner a = new Inner();
    Inner b = outer.new Inner();
    Inner c = outer.new Missing();
    Inner.Innermost d = new Inner.Innermost();
    Object e = outer.new Nested();
    Object f = "text".new Inner();
    Object g = null.new Inner();
    Object h = outer.new Inner().new Innermost().new Nothing();
    Object i = new Outer.Nested().new Inner();
  }
}
