class Nested {
  void top() {
    Math.abs(1);
  }

  class Inner {
    void middle() {
      Math.abs(2L);
      top();
    }

    class Deepest {
      void bottom() {
        Math.abs(3.0f);
        Math.abs(1);
      }
    }
  }

  interface Callback {
    void call();
  }

  static class Maker {
    Runnable make() {
      class Named implements Runnable {
        public void run() {
          Math.abs(4.0);
        }
      }
      return new Runnable() {
        public void run() {
          Math.abs(5.0);
        }
      };
    }
  }
}
