// expect: syntax-error
class BadUnicode {
  String a = "\uZZZZ";
  int \u0030start = 1;
  int b = 1 \u0023 2;
  char c = '\uD800';
  // a lone backslash-u at the end of a comment \u
  String d = "trailing \
