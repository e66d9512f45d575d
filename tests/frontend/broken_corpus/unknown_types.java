// expect: error
class UnknownTypes {
  Nowhere field = new Nowhere();
  Nowhere[] many = new Nowhere[3];
  java.util.NoSuchList<String> list;

  void run(Object o) throws NoSuchException {
    Object a = (Missing) o;
    Object b = (Missing[]) o;
    Object c = (java.util.Missing) o;
    boolean d = o instanceof Missing;
    boolean e = o instanceof Missing m && m.x > 0;
    Object f = new Missing();
    Object g = new Missing() { int y; };
    Object h = new Missing[] { null };
    Class<?> k = Missing.class;
    Missing.Inner i = new Missing.Inner();
    try {
      run(o);
    } catch (MissingException | OtherMissing x) {
      x.printStackTrace();
    } catch (Missing2 y) {
    }
    for (Missing each : new Missing[0]) {}
    var v = (Runnable & Missing) () -> {};
  }

  <T extends Missing> T generic(T t) { return t; }
}
