// expect: syntax-error
class DeclarationsAsSubstatements {
  void m(boolean b, Object o) {
    if (b) class InThen {}
    if (b) ; else interface InElse {}
    while (b) record InWhile() {}
    for (;;) enum InFor { A }
    do class InDo {} while (b);
    if (b) int local = 1;
    label: class Labelled {}
    if (b class InCondition {}
    while (b interface InLoopCondition {}
  }
}
