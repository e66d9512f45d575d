// expect: error
@interface Limits {
  int max() default "many";
  String[] names() default {1, 2};
  Object bad();
  int withParameter(int x);
}

@NoSuchAnnotation
class Annotated {
  @Limits(max = 1, unknown = 2) int a;
  @Limits(max = "x") int b;
  @Override void notOverriding() {}
  @Deprecated(since = 1) void wrongValue() {}
  @Limits @Limits int repeated;
  void m(@Missing int p) {
    @Missing int local = p;
    Object o = (@Missing Object) null;
  }
}
