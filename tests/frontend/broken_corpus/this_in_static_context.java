// expect: error
class ThisInStatic {
  int instanceField;
  void instanceMethod() {}

  static int a = this.instanceField;
  static Object b = super.toString();

  static {
    this.instanceMethod();
    instanceField = 1;
  }

  static void run() {
    Object o = this;
    instanceMethod();
    int x = instanceField;
    ThisInStatic.this.instanceMethod();
    Runnable r = () -> this.instanceMethod();
    Runnable s = this::instanceMethod;
    new Inner();
  }

  class Inner {}

  static class Nested {
    void m() { Object outer = ThisInStatic.this; }
  }

  record R(int v) {
    void m() { instanceMethod(); }
  }

  enum E {
    A;
    void m() { Object outer = ThisInStatic.this; }
  }
}
