/*
 * A traditional comment over lines.

 */
// A line comment alone.
class Comments { // after code
  /** Documentation. */
  int a = 1; /* after code */
  /* before code */ int b = 2;
  String s = "// not /* a comment";
  char q = '"';
  /* two
     lines */ int c = 3;

}
