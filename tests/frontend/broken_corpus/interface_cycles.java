// expect: error
interface SelfInterface extends SelfInterface {
  void m();
}

interface I1 extends I2 {
  default void one() { two(); }
}

interface I2 extends I3 {
  void two();
}

interface I3 extends I1, Runnable {}

class Implementor implements I1 {
  public void two() {}
  public void run() { one(); three(); }
}

interface Both extends SelfInterface, I3, Both {}

class UsesCycle {
  void m(Both b) { b.m(); b.run(); b.nothing(); }
}

class ImplementsClass implements Object {}

interface ExtendsClass extends Object {}
