class Switches {
  int classic(int k) {
    int r = 0;
    switch (k) {
      case 1:
      case 2:
        r = 10;
        break;
      case 3:
        r = 20;
      default:
        r++;
    }
    return r;
  }

  String arrows(int k) {
    switch (k) {
      case 1 -> k++;
      case 2, 3 -> {
        k--;
      }
      default -> {
      }
    }
    return switch (k) {
      case 0 -> "zero";
      case 1 -> {
        yield "one";
      }
      default -> "many";
    };
  }
}
