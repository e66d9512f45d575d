// expect: error
import java.util.ArrayList;
import java.util.List;

class MissingMethods {
  static void helper(int x) {}

  void run(List<String> names, Object o) {
    nothing();
    this.nothingEither(1, 2);
    MissingMethods.staticNothing();
    names.addEverything(names);
    o.toString().noSuchMethod().again();
    new ArrayList<String>().frobnicate();
    helper("not an int");
    String s = names.get(0).lenght();
    int n = missing(1) + missing(2) * missing(missing(3));
    unknownQualifier.call();
    Unknown.Type.call();
    super.notInObject();
  }
}
