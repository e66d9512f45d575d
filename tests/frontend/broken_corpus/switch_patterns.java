// expect: error
sealed interface Animal permits Dog, Cat {}
record Dog(String name) implements Animal {}
record Cat(int lives) implements Animal {}

class SwitchPatterns {
  String describe(Object o) {
    return switch (o) {
      case CharSequence cs -> "chars";
      case String s -> "dominated";
      case Integer i when i > unknownLimit -> "big";
      case null, default -> "other";
      case Long l -> "after default";
    };
  }

  int exhaustive(Animal a) {
    return switch (a) {
      case Dog d -> 1;
    };
  }

  void statement(Object o) {
    switch (o) {
      case String s:
        System.out.println(s);
      case Integer i:
        System.out.println(i + s);
        break;
      default:
    }
    int x = switch (o) { case String s -> 1; };
    int y = switch (1) { default -> { } };
  }
}
