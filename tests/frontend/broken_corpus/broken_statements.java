// expect: syntax-error
class BrokenStatements {
  void m(int p) {
    int x = ;
    for (;; {
    }
    if () {}
    while p > 0 {}
    switch (p) { case -> 1; }
    try {}
    else {}
    return return;
    do {} while (true)
    int[] a = new int[];
    p + ;
    case 3:
    catch (Exception e) {}
    x = (p > 0 ? 1 2);
    assert;
    throw;
    label: label: ;
    synchronized {}
  }
}
