// expect: syntax-error
class {
}

class MissingParts {
  void m(int) {}
  int[] a[ = null;
  void (int x) {}
  int = 3;
  public public void twice() {}
  abstract void noBody() {}
  void noBodyAtAll();
  MissingParts(int x) int y;
}

enum E { A B, C; }

record R(int x {}

interface I { I(); }

class Generic<> {}
class Extends extends {}
class Implements implements , {}
@interface An { int x() default; }
