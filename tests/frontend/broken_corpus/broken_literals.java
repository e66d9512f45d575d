// expect: syntax-error
class BrokenLiterals {
  char a = '\q';
  char b = 'ab';
  char c = '';
  int d = 99999999999;
  int e = 0x;
  double f = 1e;
  long g = 0b2;
  int h = 09;
  String i = "unterminated;
  String j = "\u00g1";
  float k = 1e99999f;
  String l = """not a text block""";
  String m = """
      unterminated text block
  ;
}
