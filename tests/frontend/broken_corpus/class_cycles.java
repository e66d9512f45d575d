// expect: error
class SelfParent extends SelfParent {
  void m() { super.m(); toString(); }
}

class CycleA extends CycleB {
  int a;
  void m() { int x = b + a; missing(); }
}

class CycleB extends CycleA {
  int b;
}

class Long1 extends Long2 {}
class Long2 extends Long3 {}
class Long3 extends Long1 {
  void m() { Long1 l = new Long3(); l.m(); }
}

class Outer extends Outer.Inner {
  class Inner {}
}

class Holder {
  static class P extends Q {}
  static class Q extends P {}
  void m() { new P().hashCode(); }
}
