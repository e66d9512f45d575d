// Tests of the declaration parser: compilation units (package, every import
// form, module declarations with every directive, compact source files),
// classes, interfaces, enums, records and annotation interfaces with their
// headers and members, modifiers (sealed, non-sealed, default) and the
// places they are allowed, annotations, type parameters, formal parameters
// and the written forms of types (arrays, wildcards, nested type arguments,
// type annotations).
#include <gtest/gtest.h>

#include "frontend/syntax/parser_test_support.h"

namespace frontend {
namespace {

// Snippets are parsed and the tree is compared as a parenthesised dump, or, for wrong input, the
// diagnostics are compared as text. Valid snippets must match the dump and give no message, so a
// tree that looks right but came with an error still fails. Facts that a dump does not spell out,
// such as offsets, flags and dimension counts, are read from the nodes in separate tests. Those
// tests assert that a node or list is as expected before they look inside it.
void expectUnits(const std::vector<DumpCase>& cases) {
  for (const DumpCase& c : cases) {
    const auto parsed = parseUnit(c.source);
    EXPECT_EQ(parsed->dump(), c.expected) << "source: " << c.source;
    EXPECT_EQ(parsed->messages(), "") << "source: " << c.source;
  }
}

// The dump of the members of class A in "class A { members }".
void expectMembers(const std::vector<DumpCase>& cases) {
  for (const DumpCase& c : cases) {
    const std::string source = "class A { " + std::string(c.source) + " }";
    const auto parsed = parseUnit(source);
    EXPECT_EQ(parsed->dump(), "(unit (class A " + std::string(c.expected) + "))") << "source: " << c.source;
    EXPECT_EQ(parsed->messages(), "") << "source: " << c.source;
  }
}

// An expected text reads Name@line:column, followed by the fill-ins separated by slashes; for
// ExpectedToken the wanted token comes before the one found. The whole text is compared, so a
// second diagnostic caused by poor recovery fails the case too. An empty expected text means that
// the source must be accepted. The tree built from wrong input is not compared.
void expectErrors(const std::vector<ErrorCase>& cases) {
  for (const ErrorCase& c : cases) {
    EXPECT_EQ(parseUnit(c.source)->messages(), c.expected) << "source: " << c.source;
  }
}

// The word module is a keyword in an import only when a name follows it: "import module k.l"
// imports a module, while "import module.foo.Bar" and "import module" import ordinary names. Stray
// semicolons leave no node. A leading annotation belongs to whatever follows it, so it ends up on
// the package in one case and on the class in another.
TEST(ParserDecl, PackageAndImports) {
  expectUnits({
      {"", "(unit)"},
      {"package a.b;", "(unit (package a.b))"},
      {"@Ann package p;", "(unit (package @Ann p))"},
      {"import c.D; import e.*; import static f.G.h; import static i.J.*; import module k.l;",
       "(unit (import c.D) (import e.*) (import static f.G.h) (import static i.J.*) (import module k.l))"},
      {"import module.foo.Bar; import module;", "(unit (import module.foo.Bar) (import module))"},
      {"package p; ; import a.B;; class C {}", "(unit (package p) (import a.B) (class C))"},
      {"@A class C {}", "(unit (class C @A))"},
  });
}

// In "requires transitive;" the word is the name of the required module, because a semicolon
// follows it; in "requires transitive static c.d" it is a modifier. The dump puts open before the
// annotations, although the source has them the other way round.
TEST(ParserDecl, Modules) {
  expectUnits({
      {"module m {}", "(unit (module m))"},
      {"@Deprecated open module a.b { requires transitive static c.d; requires transitive; "
       "exports p; exports q.r to x, y.z; opens s to t; uses S; provides S with T1, p.T2; }",
       "(unit (module open @Deprecated a.b (requires transitive static c.d) (requires transitive) "
       "(exports p) (exports q.r (to x y.z)) (opens s (to t)) (uses S) "
       "(provides S (with T1 p.T2))))"},
      {"import java.util.List; module m { requires java.base; }",
       "(unit (import java.util.List) (module m (requires java.base)))"},
  });
}

// Fields, methods and type declarations at the top level become members of one implicit class, in
// source order, while imports stay on the unit. Without such a field or method, a class stays
// directly in the unit, as the other tests show.
TEST(ParserDecl, CompactSourceFiles) {
  expectUnits({
      {"void main() { }", "(unit (implicit-class (method void main () (block))))"},
      {"import java.util.*; String s = \"x\"; void main() {} class Helper {} record R() {}",
       "(unit (import java.util.*) (implicit-class (field String s=\"x\") (method void main () (block)) "
       "(class Helper) (record R (components))))"},
      {"static int twice(int x) { return 2 * x; } public static void main(String[] args) {}",
       "(unit (implicit-class (method static int twice ((int x)) (block (return (* 2 x)))) "
       "(method public static void main ((String[] args)) (block))))"},
  });
  // The unit must hold exactly one type, the implicit class, with both x and main inside it. A
  // field left beside the class instead of in it would change one of the two counts.
  const auto parsed = parseUnit("int x; void main() {}");
  const auto* unit = parsed->root->as<ast::CompilationUnit>();
  ASSERT_EQ(unit->types.size(), 1u);
  const auto* implicit = unit->types[0]->as<ast::TypeDecl>();
  ASSERT_NE(implicit, nullptr);
  EXPECT_TRUE(implicit->isImplicit);
  EXPECT_EQ(implicit->members.size(), 2u);
}

// The dump writes the name before the modifiers, so "public final class A" gives "A public final".
// Bounds joined by & stay together on their type parameter, and a qualified supertype keeps the
// type arguments of each of its parts.
TEST(ParserDecl, Classes) {
  expectUnits({
      {"public final class A extends B implements C, D {}",
       "(unit (class A public final (extends B) (implements C D)))"},
      {"class A<T, U extends Number & Comparable<U>> {}",
       "(unit (class A (type-parameters T (U extends Number&Comparable<U>))))"},
      {"class A<@X T> extends B<T>.C<T> {}", "(unit (class A (type-parameters (@X T)) (extends B<T>.C<T>)))"},
      {"abstract strictfp class A {}", "(unit (class A abstract strictfp))"},
      {"class A { class B { class C {} } static interface D {} enum E {} record F() {} @interface G {} }",
       "(unit (class A (class B (class C)) (interface D static) (enum E) (record F (components)) (@interface G)))"},
  });
}

// The hyphenated non-sealed has to come out as one modifier, although it is spelled with a minus
// sign. The second group guards the opposite mistake: "sealed - 1" stays a subtraction, and
// "sealed f" declares a field whose type is named sealed.
TEST(ParserDecl, SealedHierarchies) {
  expectUnits({
      {"sealed interface S permits A, B, p.C {}", "(unit (interface S sealed (permits A B p.C)))"},
      {"non-sealed class A implements S {}", "(unit (class A non-sealed (implements S)))"},
      {"public sealed abstract class S permits A {}", "(unit (class S public sealed abstract (permits A)))"},
      {"final class B extends S {} non-sealed interface I extends S {}",
       "(unit (class B final (extends S)) (interface I non-sealed (extends S)))"},
  });
  // The contextual words stay names where no modifier can stand.
  expectMembers({
      {"int sealed = 1; int permits; sealed f; void record() {} int non = sealed - 1;",
       "(field int sealed=1) (field int permits) (field sealed f) (method void record () (block)) "
       "(field int non=(- sealed 1))"},
  });
}

// An interface lists its supertypes after extends, and there may be several. A method without a
// body has no block in the dump, which is how "void m()" differs from "default void n() {}".
TEST(ParserDecl, Interfaces) {
  expectUnits({
      {"interface I<T> extends J, K<T> { int X = 1; void m(); default void n() {} static void s() {} "
       "private void p() {} abstract int q(); }",
       "(unit (interface I (type-parameters T) (extends J K<T>) (field int X=1) (method void m ()) "
       "(method default void n () (block)) (method static void s () (block)) (method private void p () (block)) "
       "(method abstract int q ())))"},
  });
}

// A trailing comma adds no constant, and an enum that starts with a semicolon has no constants
// group. The tree tells "A" from "B()": the written but empty argument list gives an empty
// arguments group. A body after a constant is held as an anonymous class, and the members after
// the semicolon belong to the enum itself.
TEST(ParserDecl, Enums) {
  expectUnits({
      {"enum E { A, B, C }", "(unit (enum E (constants (constant A) (constant B) (constant C))))"},
      {"enum E { A, B, }", "(unit (enum E (constants (constant A) (constant B))))"},
      {"enum E { ; static int x; }", "(unit (enum E (field static int x)))"},
      {"enum E implements I { @Deprecated A, B(); }",
       "(unit (enum E (implements I) (constants (constant @Deprecated A) (constant B (arguments)))))"},
      {"enum E { A(1), B(2) { void f() {} }; private final int v; E(int v) { this.v = v; } }",
       "(unit (enum E (constants (constant A (arguments 1)) (constant B (arguments 2) (anonymous "
       "(method void f () (block))))) (field private final int v) (constructor E ((int v)) (block "
       "(expr (= this.v v))))))"},
  });
}

// A record constructor without a parameter list is the compact form; with one, even a list shorter
// than the components, it is an ordinary constructor. The accessor x() is a plain method. An empty
// component list is still dumped, since the parentheses are required in the header.
TEST(ParserDecl, Records) {
  expectUnits({
      {"record P(int x, int y) {}", "(unit (record P (components (int x) (int y))))"},
      {"public record Box<T>(T value) implements I<T> { static int n; }",
       "(unit (record Box public (type-parameters T) (implements I<T>) (components (T value)) (field static int n)))"},
      {"record R(@A int x, String... rest) { R { x = 1; } R(int x) { this(x, \"\"); } int x() { return x; } }",
       "(unit (record R (components (@A int x) (String... rest)) (compact-constructor R (block (expr (= x 1)))) "
       "(constructor R ((int x)) (block (constructor-call this x \"\"))) (method int x () (block (return x)))))"},
      {"record E() {}", "(unit (record E (components)))"},
  });
}

// Elements are held as methods without parameters, with the default kept as a child when one is
// written. The defaults cover the value forms: a constant, an empty array, a class literal and a
// nested annotation. A field among the elements is an ordinary constant.
TEST(ParserDecl, AnnotationInterfaces) {
  expectUnits({
      {"@interface A { int value() default 1; String[] names() default {}; Class<?> c() default Object.class; "
       "B b() default @B(1); int X = 2; }",
       "(unit (@interface A (method int value () (default 1)) (method String[] names () (default {})) "
       "(method Class<?> c () (default (class-literal Object))) (method B b () (default @B(1))) (field int X=2)))"},
      {"public @interface Retention { RetentionPolicy value(); }",
       "(unit (@interface Retention public (method RetentionPolicy value ())))"},
  });
}

// "@p.B" and "@D()" are kept apart in the tree by the written parentheses. A single value without
// a name is dumped bare and not as value=. A conditional expression is accepted as a value, and
// "-1" stays a unary minus applied to 1.
TEST(ParserDecl, Annotations) {
  expectUnits({
      {"@A(x = 1, y = {2, 3}) @p.B @C(\"v\") @D() @E({@F, @G(z = -1)}) class X {}",
       "(unit (class X @A(x=1 y={2 3}) @p.B @C(\"v\") @D() @E({@F @G(z=(- 1))})))"},
      {"@A(a ? b : c) class X {}", "(unit (class X @A((? a b c))))"},
  });
}

// Brackets after a parameter list or a parameter name are folded into the type: "int m()[]"
// returns int[], and "int[] b[]" has the type int[][]. The receiver parameter is kept apart from
// the formal ones, so it does not count as an argument. A name followed directly by a parenthesis,
// with no return type before it, is a constructor.
TEST(ParserDecl, Methods) {
  expectMembers({
      {"<T> T m(T t) throws E, F { }", "(method (type-parameters T) T m ((T t)) (throws E F) (block))"},
      {"abstract void m(); native int n();", "(method abstract void m ()) (method native int n ())"},
      {"int m()[] { return null; }", "(method int[] m () (block (return null)))"},
      {"void m(A this, int x) {}", "(method void m (receiver (A this)) ((int x)) (block))"},
      {"void v(final String @X ... args) {}", "(method void v ((final String @X ... args)) (block))"},
      {"void m(int a[], int[] b[]) {}", "(method void m ((int[] a) (int[][] b)) (block))"},
      {"@Override public synchronized String toString() { return \"\"; }",
       "(method @Override public synchronized String toString () (block (return \"\")))"},
      {"<T> A(T t) {} A() { super(); }",
       "(constructor (type-parameters T) A ((T t)) (block)) (constructor A () (block (constructor-call super)))"},
      {"{ x = 1; } static { y = 2; }", "(initializer (block (expr (= x 1)))) (static-initializer (block (expr (= y 2))))"},
  });
  // An inner class constructor names the enclosing instance as O.this. The receiver still leaves
  // the formal parameter list empty, which the dump shows as ().
  const auto inner = parseUnit("class O { class I { I(O O.this) {} } }");
  EXPECT_EQ(inner->dump(), "(unit (class O (class I (constructor I (receiver (O this)) () (block)))))");
  EXPECT_EQ(inner->messages(), "");
}

// Unlike parameters, declarators are dumped with their brackets as written, so "int a, b[]" shows
// that only b is an array. The words var and record are accepted as type names here, and var also
// as the variable's name.
TEST(ParserDecl, Fields) {
  expectMembers({
      {"int a, b[], c = 1;", "(field int a b[] c=1)"},
      {"private static final long X = 1L;", "(field private static final long X=1L)"},
      {"int[] a[] = {{1}};", "(field int[] a[]={{1}})"},
      {"transient volatile int t;", "(field transient volatile int t)"},
      {"var var = 1; record r;", "(field var var=1) (field record r)"},
  });
  // A declarator's type adds its own dimensions, outermost (JLS 10.2).
  const auto parsed = parseUnit("class A { int @X [] a @Y [], b; }");
  ASSERT_EQ(parsed->messages(), "");
  // The chain relies on the assertion above: with no messages, the unit has a class whose first
  // member is the field.
  const auto* field = parsed->root->as<ast::CompilationUnit>()->types[0]->as<ast::TypeDecl>()->members[0]->as<ast::FieldDecl>();
  ASSERT_NE(field, nullptr);
  ASSERT_EQ(field->variables.size(), 2u);
  // Only the bracket after the name counts as extra; the one in front of it is part of the shared
  // type.
  EXPECT_EQ(field->variables[0]->extraDimensions, 1u);
  EXPECT_EQ(ast::dump(field->variables[0]->type, parsed->file.text()), "int @Y [] @X []");
  // The @Y bracket belongs to the first declarator and must not carry over to b, which shares just
  // the leading type.
  EXPECT_EQ(ast::dump(field->variables[1]->type, parsed->file.text()), "int @X []");
}

// Runs such as >>> and >>>> must be split into single closing brackets, although the same
// characters spell shift operators in expressions. An annotation stays with the part it is written
// before, so "java.util.@A List" annotates List and not the package name. The dump omits the space
// after a comma between type arguments.
TEST(ParserDecl, Types) {
  expectMembers({
      {"List<? extends Number> a; List<? super T> b; List<?> c;",
       "(field List<? extends Number> a) (field List<? super T> b) (field List<?> c)"},
      {"Map<String, List<? extends Map<K, V>>> d;", "(field Map<String,List<? extends Map<K,V>>> d)"},
      {"A<B<C<D>>> e; A<B<C<D<E>>>> f;", "(field A<B<C<D>>> e) (field A<B<C<D<E>>>> f)"},
      {"java.util.@A List<@B String> g;", "(field java.util.@A List<@B String> g)"},
      {"String @A [] @B [] h;", "(field String @A [] @B [] h)"},
      {"Outer<String>.Inner<Integer>[] i;", "(field Outer<String>.Inner<Integer>[] i)"},
      {"List<@A ? extends @B T> j;", "(field List<@A ? extends @B T> j)"},
      {"List<int[]> k;", "(field List<int[]> k)"},
  });
}

// Offsets count from zero while lines and columns count from one. An end offset lies just past the
// last character, so the class ends at source.size(). That comparison holds because the source is
// plain ASCII, where bytes and UTF-16 units agree in number.
TEST(ParserDecl, NodePositions) {
  const std::string_view source = "class A {\n  /** doc */\n  @D public int f;\n  void m() {}\n}";
  const auto parsed = parseUnit(source);
  ASSERT_EQ(parsed->messages(), "");
  const auto* type = parsed->root->as<ast::CompilationUnit>()->types[0]->as<ast::TypeDecl>();
  ASSERT_NE(type, nullptr);
  EXPECT_EQ(type->offset, 0u);
  EXPECT_EQ(type->end, source.size());
  // The body offset is that of the opening brace: "class A " takes offsets 0 to 7, so the brace is
  // at 8.
  EXPECT_EQ(type->bodyOffset, 8u);
  EXPECT_EQ(parsed->file.lineOf(type->name.offset), 1u);
  const ast::Decl* field = type->members[0];
  EXPECT_EQ(parsed->file.lineOf(field->offset), 3u);
  EXPECT_EQ(parsed->file.columnOf(field->offset), 3u);  // the annotation starts the declaration
  const auto* method = type->members[1]->as<ast::MethodDecl>();
  ASSERT_NE(method, nullptr);
  // The name has its own offset, so a diagnostic can point at m and not at the return type before
  // it.
  EXPECT_EQ(parsed->file.lineOf(method->name.offset), 4u);
  EXPECT_EQ(ascii(method->name.in(parsed->file.text())), "m");
}

// A class declared in a method body is wrapped in a LocalClass statement and flagged local. A
// class that is a member is not flagged, even when it stands in the same outer class as that
// method.
TEST(ParserDecl, LocalAndNestedFlags) {
  const auto parsed = parseUnit("class A { void m() { class L {} } class N {} }");
  ASSERT_EQ(parsed->messages(), "");
  const auto* outer = parsed->root->as<ast::CompilationUnit>()->types[0]->as<ast::TypeDecl>();
  EXPECT_FALSE(outer->isLocal);
  const auto* method = outer->members[0]->as<ast::MethodDecl>();
  const auto* local = method->body->statements[0]->as<ast::LocalClass>();
  ASSERT_NE(local, nullptr);
  EXPECT_TRUE(local->decl->isLocal);
  EXPECT_FALSE(outer->members[1]->as<ast::TypeDecl>()->isLocal);
}

// The position is that of the offending modifier, not of the declaration: in "public public class
// A" the second word is reported, at column 8. The same modifier can be right in one place and
// wrong in another, so the rows vary the owner as well as the word. The last row has static before
// the class and main after it, so whether static is allowed cannot be told from the class alone.
TEST(ParserDecl, ModifierPlacement) {
  expectErrors({
      {"public public class A {}", "RepeatedModifier@1:8/'public'"},
      {"private class A {}", "IllegalModifier@1:1/'private'"},
      {"static class A {}", "IllegalModifier@1:1/'static'"},
      {"final interface I {}", "IllegalModifier@1:1/'final'"},
      {"abstract enum E {}", "IllegalModifier@1:1/'abstract'"},
      {"sealed record R() {}", "IllegalModifier@1:1/'sealed'"},
      {"class A { transient void m() {} }", "IllegalModifier@1:11/'transient'"},
      {"class A { default void m() {} }", "IllegalModifier@1:11/'default'"},
      {"class A { abstract int x; }", "IllegalModifier@1:11/'abstract'"},
      {"class A { static A() {} }", "IllegalModifier@1:11/'static'"},
      {"enum E { A; public E() {} }", "IllegalModifier@1:13/'public'"},
      {"interface I { protected void m(); }", "IllegalModifier@1:15/'protected'"},
      {"interface I { private int x = 1; }", "IllegalModifier@1:15/'private'"},
      {"@interface A { default int v(); }", "IllegalModifier@1:16/'default'"},
      {"class A { void m(static int x) {} }", "IllegalModifier@1:18/'static'"},
      {"class A { void m() { static int x; } }", "IllegalModifier@1:22/'static'"},
      {"class A { void m() { sealed class L {} } }", "IllegalModifier@1:22/'sealed'"},
      {"enum E { public A }", "IllegalModifier@1:10/'public'"},
      {"record R(final int x) {}", "IllegalModifier@1:10/'final'"},
      {"package p; public class A {} static class B {}", "IllegalModifier@1:30/'static'"},
      // In a compact source file the top-level classes are members.
      {"static class B {} void main() {}", ""},
  });
}

// The position shows which part is blamed. A missing body is reported at the method's name, and a
// misplaced varargs or receiver parameter at the start of that parameter. Type parameters commit a
// member to being a method or constructor, so "<T> int x;" wants a parenthesis at the semicolon.
// At the end of the input the column is one past the last character: "@interface" has ten, so the
// error is at 11.
TEST(ParserDecl, DeclarationMistakes) {
  expectErrors({
      {"class var {}", "RestrictedTypeName@1:7/'var'"},
      {"class record {}", "RestrictedTypeName@1:7/'record'"},
      {"interface yield {}", "RestrictedTypeName@1:11/'yield'"},
      {"class A<permits> {}", "RestrictedTypeName@1:9/'permits'"},
      {"class _ {}", "UnderscoreNotAllowed@1:7"},
      {"class A { int _; }", "UnderscoreNotAllowed@1:15"},
      {"class A { void m(int _) {} }", "UnderscoreNotAllowed@1:22"},
      {"class A { void m(int... a, int b) {} }", "VarargsNotLast@1:18"},
      {"record R(int... a, int b) {}", "VarargsNotLast@1:10"},
      {"class A { void m(int a, A this) {} }", "ReceiverNotFirst@1:25"},
      {"class A { void m(); }", "MissingMethodBody@1:16"},
      {"class A { A(); }", "MissingMethodBody@1:11"},
      {"interface I { default void m(); }", "MissingMethodBody@1:28"},
      {"interface I { void m() {} }", "MethodBodyInInterface@1:20"},
      {"@interface A { int v(int x); }", "AnnotationElementWithParameters@1:22"},
      {"interface I { int v() default 1; }", "DefaultValueOutsideAnnotation@1:23"},
      {"interface I { {} }", "InitializerInInterface@1:15"},
      {"interface I { I() {} }", "ConstructorInInterface@1:15"},
      {"class A { A {} }", "CompactConstructorOutsideRecord@1:11"},
      {"package p; void main() {}", "CompactUnitWithPackage@1:1"},
      {"int x;", "CompactUnitWithoutMethod@1:1"},
      {"module m { foo; }", "ExpectedModuleDirective@1:12/'foo'"},
      {"module m { provides A B; }", "ExpectedToken@1:23/'with'/'B'"},
      {"module m {} class A {}", "UnexpectedToken@1:13/'class'"},
      {"class {}", "ExpectedIdentifier@1:7/'{'"},
      {"class A extends {}", "ExpectedType@1:17/'{'"},
      {"record R {}", "ExpectedToken@1:10/'('/'{'"},
      {"record R implements I {}", "ExpectedToken@1:10/'('/'implements'"},
      {"class A implements B, {}", "ExpectedType@1:23/'{'"},
      {"enum E { A B }", "ExpectedToken@1:12/'}'/'B'"},
      {"class A { <T> int x; }", "ExpectedToken@1:20/'('/';'"},
      {"class A { List<> x; }", "DiamondNotAllowed@1:15"},
      {"@interface", "ExpectedIdentifier@1:11/end of file"},
  });
}

}  // namespace
}  // namespace frontend
