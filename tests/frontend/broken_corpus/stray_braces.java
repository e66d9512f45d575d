// expect: syntax-error
class Stray {
  void m() {}
}
}
}

void loose() {}

class After {
  void n() { } }
  int field;
}
)
]
class Last {}
