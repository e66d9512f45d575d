// Tests of the expression parser: precedence and associativity of every
// operator level, the ambiguities the JLS settles by context (cast, lambda or
// parenthesised expression; generic type or less-than; '>>' closing type
// arguments), primaries and postfix operations, creation expressions,
// lambdas, method references, switch expressions and instanceof patterns,
// literal range checks, and the source span of each expression.
#include <gtest/gtest.h>

#include "frontend/syntax/parser_test_support.h"

namespace frontend {
namespace {

// Expressions are parsed on their own and dumped with the operator first, so the nesting of the
// dump shows how operands were grouped. Written parentheses appear as a parens node and cannot
// hide a wrong grouping. The snippets start and end with a token, which lets the helper demand
// that the root covers the source from 0 to its length. Wrong input is compared by its messages,
// and the last two tests read flags and offsets from the parsed result directly.
void expectDumps(const std::vector<DumpCase>& cases) {
  for (const DumpCase& c : cases) {
    const auto parsed = parseExpression(c.source);
    EXPECT_EQ(parsed->dump(), c.expected) << "source: " << c.source;
    EXPECT_EQ(parsed->messages(), "") << "source: " << c.source;
    // The root spans the whole snippet.
    EXPECT_EQ(parsed->root->offset, 0u) << "source: " << c.source;
    EXPECT_EQ(parsed->root->end, c.source.size()) << "source: " << c.source;
  }
}

// The rows set neighbouring levels against each other, often in both orders, because a parser that
// ignored precedence would still get one order right. In "a + b * c - d / e" the sum takes "b * c"
// as its right side, and the whole sum then becomes the left side of the subtraction.
TEST(ParserExpr, BinaryPrecedence) {
  expectDumps({
      {"a + b * c", "(+ a (* b c))"},
      {"a * b + c", "(+ (* a b) c)"},
      {"a / b % c * d", "(* (% (/ a b) c) d)"},
      {"a << b + c", "(<< a (+ b c))"},
      {"a + b << c", "(<< (+ a b) c)"},
      {"a < b << c", "(< a (<< b c))"},
      {"a < b == c > d", "(== (< a b) (> c d))"},
      {"a == b & c", "(& (== a b) c)"},
      {"a & b ^ c | d", "(| (^ (& a b) c) d)"},
      {"a | b ^ c & d", "(| a (^ b (& c d)))"},
      {"a | b && c", "(&& (| a b) c)"},
      {"a || b && c", "(|| a (&& b c))"},
      {"a && b || c && d", "(|| (&& a b) (&& c d))"},
      {"a + b * c - d / e", "(- (+ a (* b c)) (/ d e))"},
  });
}

// Grouping changes results: with 10, 4 and 3, "(a - b) - c" is 3 but "a - (b - c)" is 9. Operators
// of one level mix from left to right as well, as in "a >> b >>> c << d". In "a < b > c" the start
// could pass for a type with an argument, but it has to stay two comparisons.
TEST(ParserExpr, LeftAssociativity) {
  expectDumps({
      {"a - b - c", "(- (- a b) c)"},
      {"a / b / c", "(/ (/ a b) c)"},
      {"a >> b >>> c << d", "(<< (>>> (>> a b) c) d)"},
      {"a == b != c", "(!= (== a b) c)"},
      {"a >= b <= c", "(<= (>= a b) c)"},
      {"a < b > c", "(> (< a b) c)"},
      {"a || b || c", "(|| (|| a b) c)"},
  });
}

// The rows use each compound assignment operator of the language. A nested conditional in the
// middle ends at the nearest colon, so "a ? b ? c : d : e" gives the first colon to the inner one.
// The middle operand may be an assignment without parentheses, since the question mark and the
// colon enclose it.
TEST(ParserExpr, AssignmentAndConditionalGroupToTheRight) {
  expectDumps({
      {"a = b = c", "(= a (= b c))"},
      {"a += b -= c *= d", "(+= a (-= b (*= c d)))"},
      {"a >>>= b <<= c >>= d", "(>>>= a (<<= b (>>= c d)))"},
      {"a &= b |= c ^= d %= e /= f", "(&= a (|= b (^= c (%= d (/= e f)))))"},
      {"a ? b : c ? d : e", "(? a b (? c d e))"},
      {"a ? b ? c : d : e", "(? a (? b c d) e)"},
      {"a || b ? c + d : e", "(? (|| a b) (+ c d) e)"},
      {"x = a ? b : c", "(= x (? a b c))"},
      {"a ? b = c : d", "(? a (= b c) d)"},
      {"a[i] = b.c = d", "(= (index a i) (= b.c d))"},
  });
}

// Postfix operations bind before prefix ones, so "-a.b[c]++" negates the result of the increment.
// The space in "- - a" matters, because "--a" is a decrement. The dump writes post++ and post--
// for the postfix forms to tell them from the prefix ones.
TEST(ParserExpr, PrefixAndPostfixOperators) {
  expectDumps({
      {"-a * b", "(* (- a) b)"},
      {"!a && b", "(&& (! a) b)"},
      {"- - a", "(- (- a))"},
      {"~-!+a", "(~ (- (! (+ a))))"},
      {"++a + b++", "(+ (++ a) (post++ b))"},
      {"--a - b--", "(- (-- a) (post-- b))"},
      {"-a.b[c]++", "(- (post++ (index a.b c)))"},
      {"-(a)", "(- (parens a))"},
  });
}

// The operator sits with < and >, below + and above ==, which is why "a == b instanceof C" tests b
// alone. A bare type on the right stays a type; a name after it, or a leading final, makes it a
// pattern. Record patterns nest, and an underscore without a type is accepted as a component. The
// && after "String s" ends the pattern and is not part of it.
TEST(ParserExpr, InstanceofIsRelational) {
  expectDumps({
      {"a instanceof B && c", "(&& (instanceof a B) c)"},
      {"a + b instanceof C", "(instanceof (+ a b) C)"},
      {"a == b instanceof C", "(== a (instanceof b C))"},
      {"a < b instanceof C", "(instanceof (< a b) C)"},
      {"o instanceof List<?>", "(instanceof o List<?>)"},
      {"o instanceof int[]", "(instanceof o int[])"},
      {"o instanceof String s && s.isEmpty()", "(&& (instanceof o (type-pattern String s)) (call s.isEmpty))"},
      {"o instanceof final String s", "(instanceof o (type-pattern final String s))"},
      {"o instanceof Point(int x, var y)",
       "(instanceof o (record-pattern Point (type-pattern int x) (type-pattern var y)))"},
      {"o instanceof Box<String>(Point(var a, _), _)",
       "(instanceof o (record-pattern Box<String> (record-pattern Point (type-pattern var a) _) _))"},
      {"o instanceof String _", "(instanceof o (type-pattern String _))"},
  });
}

// For a parenthesised name, the token after the closing parenthesis decides. A plus or minus
// continues a binary expression, whereas an identifier, a literal, "!", "new" or another
// parenthesis starts the operand of a cast. With a primitive type the sign belongs to the operand,
// so "(int) + b" is a cast but "(String) + x" is a sum; capital letters play no part. A cast binds
// tighter than a binary operator: "(char) 'x' + 1" casts only the character.
TEST(ParserExpr, CastOrParenthesisedExpression) {
  expectDumps({
      {"(a) + b", "(+ (parens a) b)"},
      {"(a) - b", "(- (parens a) b)"},
      {"(String) + x", "(+ (parens String) x)"},
      {"(int) + b", "(cast int (+ b))"},
      {"(int) -b", "(cast int (- b))"},
      {"(char) 'x' + 1", "(+ (cast char 'x') 1)"},
      {"(String) x", "(cast String x)"},
      {"(a)(b)", "(cast a (parens b))"},
      {"(int[]) o", "(cast int[] o)"},
      {"(Object[]) args", "(cast Object[] args)"},
      {"(List<String>) o", "(cast List<String> o)"},
      {"(Map.Entry<K, V>) e", "(cast Map.Entry<K,V> e)"},
      {"(java.util.List<? extends T>[]) o", "(cast java.util.List<? extends T>[] o)"},
      {"(A & B) x", "(cast A&B x)"},
      {"(a & b) != 0", "(!= (parens (& a b)) 0)"},
      {"(a < b)", "(parens (< a b))"},
      {"(a.b) + c", "(+ (parens a.b) c)"},
      {"(a[0])", "(parens (index a 0))"},
      {"(a) ? b : c", "(? (parens a) b c)"},
      {"(a).b", "(. (parens a) b)"},
      {"(T) this", "(cast T this)"},
      {"(T) super.clone()", "(cast T (call super.clone))"},
      {"(T) new X()", "(cast T (new X))"},
      {"(T) !b", "(cast T (! b))"},
      {"(T) \"s\"", "(cast T \"s\")"},
      {"(T) null", "(cast T null)"},
      {"(int) (long) x", "(cast int (cast long x))"},
      {"(@A String) x", "(cast @A String x)"},
      {"(List<String>) Collections.<String>emptyList()",
       "(cast List<String> (call Collections.emptyList <String>))"},
  });
}

// The dump keeps "a" and "(a)" apart, and typed parameters get parentheses of their own. A body
// reaches as far right as it can, so "x -> y -> x + y" nests, but it stops at the colon of a
// surrounding conditional. After a cast, the parenthesis of "() -> {}" must be read as the start
// of a lambda and not as an empty operand.
TEST(ParserExpr, Lambdas) {
  expectDumps({
      {"a -> a", "(lambda a a)"},
      {"(a) -> a", "(lambda (a) a)"},
      {"() -> {}", "(lambda () (block))"},
      {"(a, b) -> a + b", "(lambda (a b) (+ a b))"},
      {"(int a, int b) -> a", "(lambda ((int a) (int b)) a)"},
      {"(var a, var b) -> a", "(lambda ((var a) (var b)) a)"},
      {"(final String s) -> s", "(lambda ((final String s)) s)"},
      {"(@A var s) -> s", "(lambda ((@A var s)) s)"},
      {"(@A final int x, @B(1) int y) -> x", "(lambda ((@A final int x) (@B(1) int y)) x)"},
      {"(String... xs) -> xs", "(lambda ((String... xs)) xs)"},
      {"(List<String> l, Map<K, V>[] m) -> l", "(lambda ((List<String> l) (Map<K,V>[] m)) l)"},
      {"_ -> 1", "(lambda _ 1)"},
      {"(_, _) -> 0", "(lambda (_ _) 0)"},
      {"x -> y -> x + y", "(lambda x (lambda y (+ x y)))"},
      {"x -> { return x; }", "(lambda x (block (return x)))"},
      {"(Runnable) () -> {}", "(cast Runnable (lambda () (block)))"},
      {"(Runnable & Serializable) () -> {}", "(cast Runnable&Serializable (lambda () (block)))"},
      {"c ? x -> 1 : y -> 2", "(? c (lambda x 1) (lambda y 2))"},
      {"f = x -> x", "(= f (lambda x x))"},
      {"list.forEach(x -> System.out.println(x))", "(call list.forEach (lambda x (call System.out.println x)))"},
      {"x -> switch (x) { default -> 0; }", "(lambda x (switch-expression x (case default -> (expr 0))))"},
  });
}

// What looks like type arguments counts as such only when the text after the closing bracket fits
// a type, such as "::", a further qualified name or "[]". Otherwise the signs are comparisons:
// "f(a < b, c > d)" has two arguments, not one generic type. In "a < b >> c" the shift stays whole
// and binds first. Explicit type arguments of a call are written before the method name but dumped
// after it.
TEST(ParserExpr, GenericTypesVersusLessThan) {
  expectDumps({
      {"List<String>::size", "(:: (type List<String>) size)"},
      {"java.util.List<String>::size", "(:: (type java.util.List<String>) size)"},
      {"Map<K, List<V>>::get", "(:: (type Map<K,List<V>>) get)"},
      {"Foo<Bar>.Baz::new", "(:: (type Foo<Bar>.Baz) new)"},
      {"List<String>[]::new", "(:: (type List<String>[]) new)"},
      {"f(a < b, c > d)", "(call f (< a b) (> c d))"},
      {"a < b ? c : d", "(? (< a b) c d)"},
      {"i < n && j > m", "(&& (< i n) (> j m))"},
      {"a < b >> c", "(< a (>> b c))"},
      {"Foo.<T>bar()", "(call Foo.bar <T>)"},
      {"this.<T, U>m(x)", "(call this.m <T,U> x)"},
      {"super.<T>m()", "(call super.m <T>)"},
  });
}

// A chain of plain names is dumped with its dots, as in a.b.c, while a field taken from another
// expression gets a node of its own, as in "(. (call a.b) c)". The last rows use words that are
// keywords elsewhere as ordinary names; yield is called through this, since a bare "yield(1)" is
// not a valid call in Java.
TEST(ParserExpr, PrimariesAndPostfixOperations) {
  expectDumps({
      {"a.b.c", "a.b.c"},
      {"a.b().c", "(. (call a.b) c)"},
      {"a[i][j]", "(index (index a i) j)"},
      {"a.b[c].d()", "(call (. (index a.b c) d))"},
      {"this", "this"},
      {"this.x", "this.x"},
      {"Outer.this", "Outer.this"},
      {"Outer.this.x", "Outer.this.x"},
      {"super.x", "super.x"},
      {"Outer.super.m()", "(call Outer.super.m)"},
      {"\"abc\".length()", "(call \"abc\".length)"},
      {"int.class", "(class-literal int)"},
      {"void.class", "(class-literal void)"},
      {"int[][].class", "(class-literal int[][])"},
      {"String[].class", "(class-literal String[])"},
      {"a.b.C.class", "(class-literal a.b.C)"},
      {"String.class.getName()", "(call (. (class-literal String) getName))"},
      {"yield + record", "(+ yield record)"},
      {"this.yield(1)", "(call this.yield 1)"},
      {"var + sealed + permits + when + module", "(+ (+ (+ (+ var sealed) permits) when) module)"},
  });
}

// The parser cannot tell whether String is a type or a variable, so a plain name on the left stays
// an expression just like a.b. Brackets or type arguments settle the question, and the left side
// is then wrapped in a type node. Type arguments after "::" belong to the method and not to the
// left side.
TEST(ParserExpr, MethodReferences) {
  expectDumps({
      {"a.b::c", "(:: a.b c)"},
      {"String::valueOf", "(:: String valueOf)"},
      {"System.out::println", "(:: System.out println)"},
      {"super::foo", "(:: super foo)"},
      {"Outer.super::foo", "(:: Outer.super foo)"},
      {"this::<T>foo", "(:: this <T> foo)"},
      {"Foo::new", "(:: Foo new)"},
      {"int[]::new", "(:: (type int[]) new)"},
      {"String[][]::new", "(:: (type String[][]) new)"},
      {"f()::g", "(:: (call f) g)"},
  });
}

// The type of an array creation counts all its brackets, with and without a size, and the sizes
// follow as separate children: "new int[a][b][]" has three dimensions and two sizes. The ".length"
// after "new int[3]" applies to the new array. An inner creation keeps the expression before the
// dot as its outer child. A trailing comma in an initializer adds no element.
TEST(ParserExpr, CreationExpressions) {
  expectDumps({
      {"new Foo()", "(new Foo)"},
      {"new Foo<>(a, b)", "(new Foo<> a b)"},
      {"new <T>Foo(t)", "(new <T> Foo t)"},
      {"new java.util.ArrayList<String>()", "(new java.util.ArrayList<String>)"},
      {"new @A Foo()", "(new @A Foo)"},
      {"outer.new Inner()", "(new (outer outer) Inner)"},
      {"a.b().new Inner<>()", "(new (outer (call a.b)) Inner<>)"},
      {"new Foo() { int x; }", "(new Foo (anonymous (field int x)))"},
      {"new Runnable() { public void run() {} }", "(new Runnable (anonymous (method public void run () (block))))"},
      {"new int[3]", "(new-array int[] 3)"},
      {"new int[3][]", "(new-array int[][] 3)"},
      {"new int[a][b][]", "(new-array int[][][] a b)"},
      {"new int[][]{{1}, {}}", "(new-array int[][] {{1} {}})"},
      {"new String[]{\"a\",}", "(new-array String[] {\"a\"})"},
      {"new List<?>[n]", "(new-array List<?>[] n)"},
      {"new int @A [2]", "(new-array int @A [] 2)"},
      {"new int[3].length", "(. (new-array int[] 3) length)"},
  });
}

// Labels are the hard part, because "(A) -> 1" and "B -> 1" would be lambdas anywhere else; inside
// a case the arrow has to end the label. A guard is stored in the label along with its pattern,
// and "null, default" is one label, unlike a lone default. The dump shows whether an arrow or a
// colon was written, since statements after a colon are held differently from a single arrow
// result.
TEST(ParserExpr, SwitchExpressions) {
  expectDumps({
      {"switch (x) { case 1 -> 2; default -> 3; }",
       "(switch-expression x (case (label 1) -> (expr 2)) (case default -> (expr 3)))"},
      {"switch (x) { case A, B -> 1; case C -> { yield 2; } default -> throw new E(); }",
       "(switch-expression x (case (label A B) -> (expr 1)) (case (label C) -> (block (yield 2))) "
       "(case default -> (throw (new E))))"},
      {"switch (o) { case String s when s.isEmpty() -> 1; case null, default -> 0; }",
       "(switch-expression o (case (label (type-pattern String s) (when (call s.isEmpty))) -> (expr 1)) "
       "(case (label null default) -> (expr 0)))"},
      {"switch (x) { case 1: yield 2; default: { yield 3; } }",
       "(switch-expression x (case (label 1) : (yield 2)) (case default : (block (yield 3))))"},
      {"switch (x) { case (A) -> 1; default -> 2; }",
       "(switch-expression x (case (label (parens A)) -> (expr 1)) (case default -> (expr 2)))"},
      {"1 + switch (x) { default -> 2; }", "(+ 1 (switch-expression x (case default -> (expr 2))))"},
  });
}

// Literals are dumped as spelled, so 0x1FL and 017 show that no conversion has replaced the text.
// The two smallest integers are accepted because a minus stands directly before them: 2147483648
// is one more than the largest int. Line breaks in a text block are shown as \n in the dump.
TEST(ParserExpr, Literals) {
  expectDumps({
      {"1 + 0x1FL + 017 + 0b101", "(+ (+ (+ 1 0x1FL) 017) 0b101)"},
      {"1.5e3 + .5f + 2d", "(+ (+ 1.5e3 .5f) 2d)"},
      {"'c' + \"s\"", "(+ 'c' \"s\")"},
      {"true || false || null", "(|| (|| true false) null)"},
      {"-2147483648", "(- 2147483648)"},
      {"-9223372036854775808L", "(- 9223372036854775808L)"},
      {"\"\"\"\n  text\n  \"\"\"", "\"\"\"\\n  text\\n  \"\"\""},
  });
}

// The range rows complete the literal test: the parentheses in "-(2147483648)" separate the number
// from its minus, so it is too large again. 0x1_0000_0000 needs 33 bits and an int has 32. An
// error at the end of the input is placed one column past the text, so "a +", three characters
// long, gives column 4. IllegalStartOfExpression names a token that cannot begin an operand, while
// ExpectedExpression is the row where the input simply stops.
TEST(ParserExpr, ReportedMistakes) {
  const std::vector<ErrorCase> cases = {
      {"2147483648", "IntegerLiteralTooLarge@1:1"},
      {"-(2147483648)", "IntegerLiteralTooLarge@1:3"},
      {"9223372036854775808L", "IntegerLiteralTooLarge@1:1"},
      {"0x1_0000_0000", "IntegerLiteralTooLarge@1:1"},
      {"1e999", "FloatLiteralTooLarge@1:1"},
      {"1e-999", "FloatLiteralTooSmall@1:1"},
      {"new int[]", "ArrayDimensionMissing@1:10"},
      {"(List<>) x", "DiamondNotAllowed@1:6"},
      {"new int[2] {1, 2}", "ArrayCreationWithBoth@1:12"},
      {"new A<>.B()", "DiamondNotAllowed@1:8"},
      {"(a, int b) -> 1", "InvalidLambdaParameters@1:1"},
      {"(var a, int b) -> 1", "InvalidLambdaParameters@1:1"},
      {"_ + 1", "UnderscoreNotAllowed@1:1"},
      {"a +", "ExpectedExpression@1:4/end of file"},
      {"a + * b", "IllegalStartOfExpression@1:5/'*'"},
      {"a b", "UnexpectedToken@1:3/'b'"},
      {"f(a b)", "ExpectedToken@1:5/')'/'b'"},
      {"a ? b", "ExpectedToken@1:6/':'/end of file"},
      {"int", "ExpectedToken@1:4/'.class'/end of file"},
      {"this(1) + 2", "MisplacedConstructorCall@1:1"},
      {"x.", "ExpectedIdentifier@1:3/end of file"},
      {"f()()", "UnexpectedToken@1:4/'('"},
  };
  // The message text has to match as a whole, so each mistake must give exactly one diagnostic.
  // The tree is not compared here.
  for (const ErrorCase& c : cases) {
    EXPECT_EQ(parseExpression(c.source)->messages(), c.expected) << "source: " << c.source;
  }
}

// The flag separates input that stopped too early from input with a wrong token. Both snippets
// lack the right operand, but in the second a real parenthesis stands in its place, so the flag
// has to be false.
TEST(ParserExpr, EndOfFileDiagnosticsAreMarked) {
  const auto parsed = parseExpression("a +");
  ASSERT_EQ(parsed->errors.items().size(), 1u);
  EXPECT_TRUE(parsed->errors.items()[0].atEndOfFile);
  // Offset 3 equals the length of the source: it is the position just after the plus sign, shown
  // as column 4 in a message.
  EXPECT_EQ(parsed->errors.items()[0].offset, 3u);
  const auto inner = parseExpression("a + )");
  ASSERT_EQ(inner->errors.items().size(), 1u);
  EXPECT_FALSE(inner->errors.items()[0].atEndOfFile);
}

TEST(ParserExpr, NodeSpansCoverTheirTokens) {
  // Each inner node spans exactly its own source text.
  const std::string_view source = "foo(a + b * c, x -> x, (int) y)";
  const auto parsed = parseExpression(source);
  const auto* call = parsed->root->as<ast::MethodCall>();
  ASSERT_NE(call, nullptr);
  ASSERT_EQ(call->arguments.size(), 3u);
  const std::u16string_view text = parsed->file.text();
  // Cuts the half-open range from offset to end out of the source, so a span that is one character
  // too long or too short changes the text. The view refers to the parsed file, which must outlive
  // it.
  const auto spelled = [&](const ast::Node* n) { return ascii(text.substr(n->offset, n->end - n->offset)); };
  EXPECT_EQ(spelled(call->arguments[0]), "a + b * c");
  // The right operand runs from offset 8 to 13 and includes the whole product, because * binds
  // tighter than +.
  EXPECT_EQ(spelled(call->arguments[0]->as<ast::Binary>()->right), "b * c");
  // The binary node also records where its operator stands: "foo(" takes offsets 0 to 3, a is at
  // 4, a space at 5 and the plus sign at 6.
  EXPECT_EQ(call->arguments[0]->as<ast::Binary>()->operatorOffset, 6u);
  EXPECT_EQ(spelled(call->arguments[1]), "x -> x");
  // A cast starts at its opening parenthesis and not at its operand; likewise the lambda above
  // starts at its parameter and not at the arrow.
  EXPECT_EQ(spelled(call->arguments[2]), "(int) y");
}

}  // namespace
}  // namespace frontend
