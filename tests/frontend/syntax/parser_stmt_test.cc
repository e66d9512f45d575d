// Tests of the statement parser: local variable declarations versus
// expression statements, every statement form, the contextual 'yield',
// labels, both switch forms with patterns, guards and qualified constants,
// try with resources and multi-catch, local classes, records, interfaces
// and enums, and explicit constructor invocations anywhere in a
// constructor body (JEP 513) but nowhere else.
#include <gtest/gtest.h>

#include "frontend/syntax/parser_test_support.h"

namespace frontend {
namespace {

// Each source is a list of block statements; the expected dump leaves out
// the enclosing "(block" and ")".
void expectStatements(const std::vector<DumpCase>& cases) {
  // The sources and expected strings are views of string literals in the tests, so they outlive
  // the vector that the loop walks.
  for (const DumpCase& c : cases) {
    // Kept in a variable because both checks below read the same parse: the tree through dump()
    // and the errors through messages().
    const auto parsed = parseBlock(c.source);
    // For "int x = 1;" the full text compared is "(block (local int x=1))". An empty expected
    // string would ask for "(block )", while an empty block dumps as "(block)", so a source
    // without statements cannot be tested through this helper.
    EXPECT_EQ(parsed->dump(), "(block " + std::string(c.expected) + ")") << "source: " << c.source;
    // A parser can report an error and still build a tree, so a matching dump alone does not show
    // that the source was accepted. This looks at syntax errors; what the lexer reported is in
    // lexErrors and is not compared here.
    EXPECT_EQ(parsed->messages(), "") << "source: " << c.source;
  }
}

// Compares the whole error string of a block, so a second error that follows from the first one
// fails the case too. The tree that the parser built is not looked at.
void expectBlockErrors(const std::vector<ErrorCase>& cases) {
  for (const ErrorCase& c : cases) {
    EXPECT_EQ(parseBlock(c.source)->messages(), c.expected) << "source: " << c.source;
  }
}

// Many rows come in pairs that start alike and part late: "a.b.c d;" declares d while "a.b.c = d;"
// assigns, and "int[] a;" declares while "int.class.getName();" is a call. The parser has to look
// past the common start before it settles on a form. The row with y[] also pins that brackets
// after a name stay with that declarator and do not change the type shared with x.
TEST(ParserStmt, DeclarationOrExpression) {
  expectStatements({
      {"int x = 1;", "(local int x=1)"},
      {"int x, y[] = {1};", "(local int x y[]={1})"},
      {"final var x = f();", "(local final var x=(call f))"},
      {"@A int x;", "(local @A int x)"},
      {"List<String> l = new ArrayList<>();", "(local List<String> l=(new ArrayList<>))"},
      {"Map.Entry<K, V>[] e;", "(local Map.Entry<K,V>[] e)"},
      {"Map<String, List<String>> m;", "(local Map<String,List<String>> m)"},
      {"a.b.c d;", "(local a.b.c d)"},
      {"a.b.c = d;", "(expr (= a.b.c d))"},
      {"a[i] = 1;", "(expr (= (index a i) 1))"},
      {"int[] a;", "(local int[] a)"},
      {"int.class.getName();", "(expr (call (. (class-literal int) getName)))"},
      {"String.valueOf(1);", "(expr (call String.valueOf 1))"},
      {"foo(); i++; ++i; --i; i--; new Foo(); x = 1; x += 2;",
       "(expr (call foo)) (expr (post++ i)) (expr (++ i)) (expr (-- i)) (expr (post-- i)) (expr (new Foo)) "
       "(expr (= x 1)) (expr (+= x 2))"},
      {"var var = 1; int record = 2; int when = 3; int permits = 4;",
       "(local var var=1) (local int record=2) (local int when=3) (local int permits=4)"},
      {"int _ = f(); var _ = g();", "(local int _=(call f)) (local var _=(call g))"},
      {"this.x = 1; super.f();", "(expr (= this.x 1)) (expr (call super.f))"},
      {"Collections.<T>sort(l);", "(expr (call Collections.sort <T> l))"},
  });
}

// What follows the word decides. A literal, a name, '(', '-' or '!' makes it a yield statement,
// while '=', '+=', '.', '[' or ':' makes it an ordinary name. One token is not enough for '++':
// "yield ++x;" yields a value and "yield++;" increments a variable, and they differ in the token
// after the operator. "yield (x);" is a statement too, so a call of a method with this name is
// written with a qualifier, as in this.yield(1).
TEST(ParserStmt, YieldIsContextual) {
  expectStatements({
      {"yield 5;", "(yield 5)"},
      {"yield -1;", "(yield (- 1))"},
      {"yield (x);", "(yield (parens x))"},
      {"yield ++x;", "(yield (++ x))"},
      {"yield !b;", "(yield (! b))"},
      {"yield x -> x;", "(yield (lambda x x))"},
      {"yield = 5;", "(expr (= yield 5))"},
      {"yield += 5;", "(expr (+= yield 5))"},
      {"yield++;", "(expr (post++ yield))"},
      {"yield--;", "(expr (post-- yield))"},
      {"yield.x = 1;", "(expr (= yield.x 1))"},
      {"yield[0] = 1;", "(expr (= (index yield 0) 1))"},
      {"this.yield(1);", "(expr (call this.yield 1))"},
      {"yield: for (;;) break yield;", "(label yield (for () () () (break yield)))"},
      {"int yield = 1;", "(local int yield=1)"},
  });
}

// In the row with two ifs and one else, the else belongs to the inner if. The for dump has three
// slots before the body, and an omitted part shows as "()". Expressions in the first slot are
// wrapped in "(expr ...)" because they are statements there, while those in the update slot stand
// bare. A do loop dumps its body before its condition, in source order.
TEST(ParserStmt, ControlFlow) {
  expectStatements({
      {"if (a) b(); else c();", "(if a (expr (call b)) (expr (call c)))"},
      {"if (a) if (b) x(); else y();", "(if a (if b (expr (call x)) (expr (call y))))"},
      {"if (a) x(); else if (b) y(); else if (c) z(); else w();",
       "(if a (expr (call x)) (if b (expr (call y)) (if c (expr (call z)) (expr (call w)))))"},
      {"while (a) ;", "(while a (empty))"},
      {"do x(); while (a);", "(do (expr (call x)) a)"},
      {"for (;;) {}", "(for () () () (block))"},
      {"for (int i = 0; i < n; i++) {}", "(for ((local int i=0)) (< i n) ((post++ i)) (block))"},
      {"for (int i = 0, j = n; i < j; i++, j--) ;",
       "(for ((local int i=0 j=n)) (< i j) ((post++ i) (post-- j)) (empty))"},
      {"for (i = 0, j = 1; ; i++) ;", "(for ((expr (= i 0)) (expr (= j 1))) () ((post++ i)) (empty))"},
      {"for (String s : list) f(s);", "(foreach (local String s) list (expr (call f s)))"},
      {"for (final var e : m.entrySet()) {}", "(foreach (local final var e) (call m.entrySet) (block))"},
      {"for (int[] row : grid) for (int v : row) s += v;",
       "(foreach (local int[] row) grid (foreach (local int v) row (expr (+= s v))))"},
      {"for (var _ : items) n++;", "(foreach (local var _) items (expr (post++ n)))"},
      {"outer: for (;;) { continue outer; }", "(label outer (for () () () (block (continue outer))))"},
      {"break; continue; return; return a + b;", "(break) (continue) (return) (return (+ a b))"},
      {"throw new E(\"m\");", "(throw (new E \"m\"))"},
      {"synchronized (this) { x(); }", "(synchronized this (block (expr (call x))))"},
      {"assert a; assert a != null : \"m\";", "(assert a) (assert (!= a null) \"m\")"},
      {"; {} { { } }", "(empty) (block) (block (block))"},
  });
}

// With resources a try may stand without catch and finally; without them that is the error
// TryWithoutCatch in StatementMistakes. A resource is either a declaration, dumped as a local, or
// an existing variable or field, dumped as a plain expression. A ';' after the last resource adds
// no further entry.
TEST(ParserStmt, Try) {
  expectStatements({
      {"try { } catch (E e) { } finally { }", "(try (block) (catch E e (block)) (finally (block)))"},
      {"try { a(); } finally { b(); }", "(try (block (expr (call a))) (finally (block (expr (call b)))))"},
      {"try (var r = open(); Res q = x; existing; this.f) { }",
       "(try (resources (local var r=(call open)) (local Res q=x) existing this.f) (block))"},
      {"try (final InputStream in = f(); ) { }", "(try (resources (local final InputStream in=(call f))) (block))"},
      {"try { } catch (final IOException | RuntimeException e) { } catch (Throwable _) { }",
       "(try (block) (catch final IOException|RuntimeException e (block)) (catch Throwable _ (block)))"},
  });
}

// "case 1: case 2:" gives one case with two labels, while "case 1, 2" gives one label with two
// items. A lone default is dumped outside the labels, but in "case null, default" it is an item of
// the label. The arrow needs care: "case RED -> r()" must not be read as a lambda with the
// parameter RED, and in the guard with anyMatch the first arrow belongs to the lambda inside the
// parentheses and the second one ends the label.
TEST(ParserStmt, SwitchStatements) {
  expectStatements({
      {"switch (x) { case 1: case 2: a(); break; default: b(); }",
       "(switch x (case (label 1) (label 2) : (expr (call a)) (break)) (case default : (expr (call b))))"},
      {"switch (x) { case 1, 2 -> a(); case 3 -> { b(); } default -> throw new E(); }",
       "(switch x (case (label 1 2) -> (expr (call a))) (case (label 3) -> (block (expr (call b)))) "
       "(case default -> (throw (new E))))"},
      {"switch (x) { }", "(switch x)"},
      {"switch (c) { case RED -> r(); case Color.GREEN -> g(); case A.B.C -> h(); }",
       "(switch c (case (label RED) -> (expr (call r))) (case (label Color.GREEN) -> (expr (call g))) "
       "(case (label A.B.C) -> (expr (call h))))"},
      {"switch (s) { case \"a\" + \"b\": case MAX - 1: default: }",
       "(switch s (case (label (+ \"a\" \"b\")) (label (- MAX 1)) default :))"},
      {"switch (o) { case String s when s.isEmpty() -> a(); case Integer i -> b(); case null, default -> c(); }",
       "(switch o (case (label (type-pattern String s) (when (call s.isEmpty))) -> (expr (call a))) "
       "(case (label (type-pattern Integer i)) -> (expr (call b))) (case (label null default) -> (expr (call c))))"},
      {"switch (o) { case Pair(Point(var x, var y), _) when x > y -> f(); default -> {} }",
       "(switch o (case (label (record-pattern Pair (record-pattern Point (type-pattern var x) (type-pattern var y)) _) "
       "(when (> x y))) -> (expr (call f))) (case default -> (block)))"},
      {"switch (o) { case Box<String>(var s) -> f(); case final String s -> g(); }",
       "(switch o (case (label (record-pattern Box<String> (type-pattern var s))) -> (expr (call f))) "
       "(case (label (type-pattern final String s)) -> (expr (call g))))"},
      {"switch (o) { case String s when l.stream().anyMatch(t -> t.equals(s)) -> f(); }",
       "(switch o (case (label (type-pattern String s) (when (call (. (call l.stream) anyMatch) "
       "(lambda t (call t.equals s))))) -> (expr (call f))))"},
      {"switch (o) { case A a, B b -> f(); case null -> g(); }",
       "(switch o (case (label (type-pattern A a) (type-pattern B b)) -> (expr (call f))) "
       "(case (label null) -> (expr (call g))))"},
      {"switch (x) { case 1: { int y = 2; } case 2: }", "(switch x (case (label 1) : (block (local int y=2))) (case (label 2) :))"},
  });
  // The dumps above show the arrow or colon at the cases. Here the flag on the Switch node itself
  // is read, once for either form.
  const auto parsed = parseBlock("switch (x) { case 1 -> f(); } switch (x) { case 1: f(); }");
  // The node lives in the arena of parsed, so the pointer is good for as long as parsed is.
  const auto* block = parsed->root->as<ast::Block>();
  // ASSERT rather than EXPECT: the test stops here on a wrong count, before the two lines below
  // index into the list.
  ASSERT_EQ(block->statements.size(), 2u);
  EXPECT_TRUE(block->statements[0]->as<ast::Switch>()->isArrowForm);
  EXPECT_FALSE(block->statements[1]->as<ast::Switch>()->isArrowForm);
}

// Records, enums and interfaces get the same local-class wrapper as classes. Modifiers and
// annotations do not tell a type from a variable: "final class F" and "@A class B" belong here,
// while "final var x" and "@A int x" are declarations in DeclarationOrExpression.
TEST(ParserStmt, LocalTypes) {
  expectStatements({
      {"class L {}", "(local-class (class L))"},
      {"final class F extends G {}", "(local-class (class F final (extends G)))"},
      {"abstract class A { abstract void m(); }", "(local-class (class A abstract (method abstract void m ())))"},
      {"record P(int x) {}", "(local-class (record P (components (int x))))"},
      {"enum E { A }", "(local-class (enum E (constants (constant A))))"},
      {"interface I {}", "(local-class (interface I))"},
      {"@A class B {}", "(local-class (class B @A))"},
  });
}

// Uses whole units instead of blocks, because whether this(...) or super(...) is allowed depends
// on the constructor around it.
TEST(ParserStmt, ConstructorInvocationsInConstructorBodies) {
  const std::vector<DumpCase> cases = {
      {"A() { super(); }", "(constructor A () (block (constructor-call super)))"},
      {"A(int x) { this(x, 0); }", "(constructor A ((int x)) (block (constructor-call this x 0)))"},
      // JEP 513: statements may come before the invocation.
      {"A(int x) { if (x < 0) throw new E(); int y = x * 2; super(y); }",
       "(constructor A ((int x)) (block (if (< x 0) (throw (new E))) (local int y=(* x 2)) (constructor-call super y)))"},
      {"A(Outer o) { o.super(); }", "(constructor A ((Outer o)) (block (constructor-call super (qualifier o))))"},
      {"A(Outer o) { o.<T>super(1); }",
       "(constructor A ((Outer o)) (block (constructor-call super (qualifier o) <T> 1)))"},
      {"<T> A(T t) { <T>this(t, 1); }",
       "(constructor (type-parameters T) A ((T t)) (block (constructor-call this <T> t 1)))"},
      {"A() { f().super(); }", "(constructor A () (block (constructor-call super (qualifier (call f)))))"},
  };
  for (const DumpCase& c : cases) {
    // The joined string is a temporary that is gone after this line, while dump() below still
    // reads the text through the file, so the result must not depend on these bytes.
    const auto parsed = parseUnit("class A { " + std::string(c.source) + " }");
    EXPECT_EQ(parsed->dump(), "(unit (class A " + std::string(c.expected) + "))") << "source: " << c.source;
    EXPECT_EQ(parsed->messages(), "") << "source: " << c.source;
  }
  // The call has to be a statement directly in the constructor's own block. One nested block, an
  // if, a lambda body or a method of an anonymous class is enough to reject it, and so is using it
  // as part of a larger expression. The column is that of the call: in the first row "class A { "
  // takes 10 characters and "void m() { " 11, so super stands at 22.
  const std::vector<ErrorCase> misplaced = {
      {"class A { void m() { super(); } }", "MisplacedConstructorCall@1:22"},
      {"class A { A() { if (x) super(); } }", "MisplacedConstructorCall@1:24"},
      {"class A { A() { { this(1); } } }", "MisplacedConstructorCall@1:19"},
      {"class A { A() { x = this(1); } }", "MisplacedConstructorCall@1:21"},
      {"class A { A() { super(1).foo(); } }", "MisplacedConstructorCall@1:17"},
      {"class A { A() { Runnable r = () -> { super(); }; } }", "MisplacedConstructorCall@1:38"},
      {"class A { A() { new Object() { void m() { this(); } }; } }", "MisplacedConstructorCall@1:43"},
  };
  // The sources here are complete units already, so unlike the loop above nothing is wrapped
  // around them.
  for (const ErrorCase& c : misplaced) {
    EXPECT_EQ(parseUnit(c.source)->messages(), c.expected) << "source: " << c.source;
  }
}

// The position tells which token gets the blame. NotAStatement points at the start of the
// expression, so "i + 1" in the for update is reported at column 9. RepeatedModifier points at the
// second final, at column 7, and MixedSwitchLabels at the first case of the other form. At the end
// of input the position is one past the text: "foo()" has five characters and the missing ';' is
// reported at column 6. The parts after '/' are fill-ins, such as the expected token and then the
// one found.
TEST(ParserStmt, StatementMistakes) {
  expectBlockErrors({
      {"a + b;", "NotAStatement@1:1"},
      {"1;", "NotAStatement@1:1"},
      {"x;", "NotAStatement@1:1"},
      {"a < b;", "NotAStatement@1:1"},
      {"List<String>::size;", "NotAStatement@1:1"},
      {"for (;; i + 1) ;", "NotAStatement@1:9"},
      {"switch (x) { case 1 -> 2; }", "NotAStatement@1:24"},
      {"else x();", "ElseWithoutIf@1:1"},
      {"case 1: x();", "CaseOutsideSwitch@1:1/'case'"},
      {"finally { }", "WithoutTry@1:1/'finally'"},
      {"catch (E e) { }", "WithoutTry@1:1/'catch'"},
      {"try { }", "TryWithoutCatch@1:1"},
      {"if (x) int y = 1;", "DeclarationNotAllowed@1:8"},
      {"while (x) class L {}", "DeclarationNotAllowed@1:11"},
      {"switch (x) { case 1 -> a(); case 2: b(); }", "MixedSwitchLabels@1:29"},
      {"switch (x) { case 1, default -> a(); }", "DefaultNotAfterNull@1:22"},
      {"switch (x) { f(); }", "ExpectedCaseLabel@1:14/'f'"},
      {"switch (x) { case 1 f(); }", "ExpectedToken@1:21/':'/'f'"},
      {"int x = ;", "ExpectedExpression@1:9/';'"},
      {"int x = *;", "IllegalStartOfExpression@1:9/'*'"},
      {"yield;", "ExpectedExpression@1:6/';'"},
      {"foo()", "ExpectedToken@1:6/';'/end of file"},
      {"int 1 = 2;", "ExpectedIdentifier@1:5/int literal"},
      {"static int x;", "IllegalModifier@1:1/'static'"},
      {"final final int x;", "RepeatedModifier@1:7/'final'"},
      {"f(_);", "UnderscoreNotAllowed@1:3"},
      {"try (int a) { }", "ExpectedToken@1:11/'='/')'"},
  });
}

}  // namespace
}  // namespace frontend
