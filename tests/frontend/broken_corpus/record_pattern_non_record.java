// expect: error
record Point(int x, int y) {}

interface Shape {}

class NotARecord {
  int a;
}

class RecordPatterns {
  void run(Object o, Shape s) {
    if (o instanceof String(var x)) {}
    if (o instanceof NotARecord(int a)) {}
    if (o instanceof Point(int a, int b, int c)) {}
    if (o instanceof Point(int a)) {}
    if (o instanceof Point(String a, var b)) {}
    if (s instanceof Shape(var q)) {}
    if (o instanceof Missing(var m)) {}
    switch (o) {
      case Point(var a, var b) when a > missing -> {}
      case NotARecord(var z) -> {}
      case Point(Point(var a, var b), var c) -> {}
      default -> {}
    }
    if (o instanceof int i) {}
  }
}
