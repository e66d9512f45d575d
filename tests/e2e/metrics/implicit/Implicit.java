class Implicit {
  int value = compute();

  static {
    System.out.println("loaded");
  }

  {
    value++;
  }

  int compute() {
    return 1;
  }
}

enum Level {
  LOW, HIGH;

  Level next() {
    return this == LOW ? HIGH : LOW;
  }
}

record Range(int low, int high) {
  Range {
    if (low > high) {
      throw new IllegalArgumentException();
    }
  }

  int size() {
    return high - low;
  }
}
