// expect: error
enum Color { RED, GREEN, BLUE }

class EnumSwitch {
  int classic(Color c) {
    switch (c) {
      case RED: return 1;
      case PURPLE: return 2;
      case Color.GREEN: return 3;
      case RED: return 4;
      default: return 0;
    }
  }

  int expression(Color c) {
    return switch (c) {
      case RED -> 1;
      case MAGENTA, GREEN -> 2;
      case 3 -> 3;
      case "BLUE" -> 4;
    };
  }

  void statements(Color c) {
    switch (c) {
      case ORANGE -> System.out.println();
      case BLUE -> { yield 1; }
      default -> missing();
    }
    switch (nothing) {
      case RED: break;
    }
  }
}
