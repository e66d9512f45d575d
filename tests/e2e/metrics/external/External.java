import java.util.ArrayList;

class External extends ArrayList<String> {
  static int count;
  int own;

  External() {
    this(0);
  }

  External(int start) {
    super(start);
    own = start;
  }

  void use(Helper h) {
    System.out.println(own);
    System.out.println(count);
    System.out.println("text");
    h.help(Math.max(1, 2));
    h.value = h.value + Integer.MAX_VALUE;
    add("item");
    super.clear();
    helper().help(0);
    new Helper();
  }

  Helper helper() {
    return new Helper();
  }
}

class Helper {
  int value;

  void help(int n) {
    value = n;
  }
}
