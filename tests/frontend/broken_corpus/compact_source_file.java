// expect: error
void main() {
  System.out.println(greeting() + missing);
}

String greeting() { return "hello"; }

int counter = undefined + 1;

class Helper { void h() { main(1); } }
