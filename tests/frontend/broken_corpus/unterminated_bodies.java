// expect: syntax-error
class Unterminated {
  void first() {
    if (true) {
      int x = 1;
  }

  void second() {
    while (true) {
      switch (1) {
        case 1:
          new Object() {
            void m() {
              String s = "text";
