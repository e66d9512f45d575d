interface Shape {
  double area();

  default boolean isLarge() {
    return area() > 100 && area() < 1000;
  }

  class Unit implements Shape {
    public double area() {
      return 1;
    }
  }
}

class Square implements Shape {
  double side;

  public double area() {
    return side * side;
  }

  interface Scaler {
    double scale(double f);

    default double twice(double f) {
      return scale(f) * 2;
    }
  }
}
