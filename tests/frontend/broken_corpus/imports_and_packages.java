// expect: error
package broken.corpus;

import no.such.pkg.*;
import java.util.NoSuchClass;
import static java.lang.Math.noSuch;
import static no.such.Type.member;
import java.util.List;
import java.util.List;
import java.awt.List;

class Imports {
  NoSuchClass a;
  List<String> ambiguous;
  void m() {
    int x = noSuch(1);
    member();
    Type t = null;
    no.such.pkg.Thing u = new no.such.pkg.Thing();
    java.lang.Nothing v;
  }
}
