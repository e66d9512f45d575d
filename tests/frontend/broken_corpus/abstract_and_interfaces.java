// expect: error
abstract class Shape {
  abstract double area();
}

interface Named {
  String name();
}

final class Done {}

class Uses extends Done {
  final int constant = 1;

  void run() {
    Shape s = new Shape();
    Named n = new Named();
    Object o = new Named() {};
    constant = 2;
    this.constant++;
    final int local = 1;
    local = 2;
    Shape t = new Shape() {};
    double d = s.area() + n.area();
    Comparable<String> c = new Comparable<String>() { public int compareTo(Integer other) { return 0; } };
  }
}

class Concrete extends Shape {}

enum Sealed implements Named {
  ONE;
}
