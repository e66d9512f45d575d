// Name, call and type resolution through the program model: small Java
// programs, each with the declaration every call, instance creation,
// this(...)/super(...), method reference and variable on a line must resolve
// to, and the types some expressions must have. The front end runs
// in-process with the JDK's classes; a site is rendered by model_query.h
// (declaring class, name, erased parameter types), so an expectation names
// the class that declares the chosen method, not the receiver's type.
#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "common/hand_model.h"
#include "frontend/java_tools.h"
#include "frontend/model_query.h"

namespace {

using testing_model::Site;
using testing_model::UnitModel;

// A site expected at a line of the fixture's first file.
struct SiteWant {
  // Counted from 1, as an editor shows it. ExpectationsPointIntoTheirFile checks that it lies
  // between 1 and the number of lines in the first file, so adding a line to a fixture's source
  // means renumbering the expectations below it.
  int line;
  // Compared as a whole string with the site's rendering. Variables carry a prefix, as in "field
  // p.Shadow.x", "local x" or "param x"; methods have none, as in "p.Over.f(int)"; constructors
  // use the name <init>. Parameter types are erased and separated by a comma without a space, so a
  // stray space makes the expectation fail.
  const char* target;
};

// A type expected of an expression at a line: the initializer of a variable
// declared there, a site's own expression, or one of a site's arguments.
struct TypeWant {
  // Decides how checkTypes reads the other fields. For initializer, what is a variable's name,
  // looked up among the model's initializers. For site and argument, what is a rendering as in
  // SiteWant, and the type comes from the matching site itself or from its list of argument types.
  enum class Subject { initializer, site, argument };
  Subject subject;
  // For an initializer this is the line recorded with the variable's initializer, and for the
  // other two subjects the line of the site. It counts from 1 in the first file, like SiteWant's
  // line.
  int line;
  const char* what;  // the variable's name, or the site's rendering
  int argument;      // the argument's index, counted from 0
  // The rendered, erased type: "java.util.List" for a List<String>, "int[]" for an array, "null"
  // for the null literal. Type arguments don't appear, so a fixture proves them indirectly, by
  // calling a method on the result that only the right type argument has.
  const char* type;
};

// Expects the type of the initializing expression, not the declared type of the variable. Object o
// = new Ctor(2) is therefore expected to give p.Ctor, and List<String> a = new ArrayList<>() gives
// java.util.ArrayList. With var the two coincide, which is how the promotion and conditional
// fixtures check the type of an operator.
TypeWant initializer(int line, const char* variable, const char* type) {
  // The index has no meaning for this subject; -1 marks it as unused, and checkTypes doesn't read
  // it here.
  return {TypeWant::Subject::initializer, line, variable, -1, type};
}
// Expects the type of the site's own expression after type arguments have been substituted.
// map.get(k) on a Map<String, List<Integer>> must give java.util.List, although the erased method
// returns Object. It serves for variables too: the two x fields in ShadowingInnerField are told
// apart by long and int.
TypeWant result(int line, const char* site, const char* type) {
  return {TypeWant::Subject::site, line, site, -1, type};
}
// Expects the type of an argument as written, before it is converted to the parameter's type. In
// OverloadExactAndWidening, f(b) resolves to f(int) while its argument 0 stays byte, and f(2.5f)
// resolves to f(Object) with an argument of type float.
TypeWant argument(int line, const char* site, int index, const char* type) {
  // The index counts the arguments of the call as written, not the parameters, which matters for
  // methods of variable arity. In log("a", (Object[]) null), index 1 is the cast expression.
  return {TypeWant::Subject::argument, line, site, index, type};
}

// One Java program with what the front end must make of it. The fields are filled in declaration
// order by the braces in fixtures(), so a new field belongs at the end, or else all entries must
// change. The plain character pointers refer to string literals, which live as long as the
// program.
struct Fixture {
  // Used as the test's name suffix, so it must be unique and consist of letters, digits and
  // underscores, as googletest requires.
  const char* name;
  testing_java::Sources files;  // the expectations' lines are lines of the first file
  // Not a full list of the line's sites: checkSites accepts sites that no entry mentions. A
  // rendering that must occur twice is listed twice, as "field p.Chain.link" is for
  // c.link.link.values[0].
  std::vector<SiteWant> sites;
  // May be empty. Even then ResolvesSitesAndTypes reports expressions without a type, so a fixture
  // without entries here still checks that some type was found everywhere.
  std::vector<TypeWant> types;
};

// Test names and failure messages show a fixture by its name.
void PrintTo(const Fixture& fixture, std::ostream* os) { *os << fixture.name; }

// Every fixture compiles with javac (AttributionFixtures.AreValidJava), and
// each expected call's name and parameter types match the invocation javac
// emits at that line; the declaring classes were checked against the JDK's.
const std::vector<Fixture>& fixtures() {
  static const std::vector<Fixture> all = {
    {"OverloadExactAndWidening",
     {{"p/Over.java",
       "package p;\n"
       "\n"
       "class Over {\n"
       "  static void f(int x) {}\n"
       "  static void f(long x) {}\n"
       "  static void f(Integer x) {}\n"
       "  static void f(Object x) {}\n"
       "\n"
       "  static void run(byte b, char c, short s, Integer boxed, String str) {\n"
       "    f(1);\n"
       "    f(1L);\n"
       "    f(b);\n"
       "    f(c);\n"
       "    f(s);\n"
       "    f(boxed);\n"
       "    f(str);\n"
       "    f(2.5f);\n"
       "    f(3.0);\n"
       "  }\n"
       "}\n"}},
     {{10, "p.Over.f(int)"}, {11, "p.Over.f(long)"}, {12, "p.Over.f(int)"}, {12, "param b"}, {13, "p.Over.f(int)"},
      {14, "p.Over.f(int)"}, {15, "p.Over.f(java.lang.Integer)"}, {16, "p.Over.f(java.lang.Object)"},
      {17, "p.Over.f(java.lang.Object)"}, {18, "p.Over.f(java.lang.Object)"}},
     {argument(12, "p.Over.f(int)", 0, "byte"), argument(17, "p.Over.f(java.lang.Object)", 0, "float")}},
    {"OverloadBoxingAfterWidening",
     {{"p/Box.java",
       "package p;\n"
       "\n"
       "class Box {\n"
       "  static void g(long x) {}\n"
       "  static void g(Integer x) {}\n"
       "\n"
       "  static void run(int i, Integer boxed) {\n"
       "    g(1);\n"
       "    g(i);\n"
       "    g(boxed);\n"
       "    System.out.println(boxed);\n"
       "    Math.abs(boxed);\n"
       "    Math.max(i, 2L);\n"
       "  }\n"
       "}\n"}},
     {{8, "p.Box.g(long)"}, {9, "p.Box.g(long)"}, {10, "p.Box.g(java.lang.Integer)"},
      {11, "java.io.PrintStream.println(java.lang.Object)"}, {11, "field java.lang.System.out"},
      {12, "java.lang.Math.abs(int)"}, {13, "java.lang.Math.max(long,long)"}},
     {result(13, "java.lang.Math.max(long,long)", "long")}},
    {"OverloadVarargsLastResort",
     {{"p/Var.java",
       "package p;\n"
       "\n"
       "import java.util.List;\n"
       "\n"
       "class Var {\n"
       "  static void h(Object x) {}\n"
       "  static void h(int... xs) {}\n"
       "  static void v(int a, int b) {}\n"
       "  static void v(int... xs) {}\n"
       "\n"
       "  static void run() {\n"
       "    h(1);\n"
       "    h();\n"
       "    h(1, 2);\n"
       "    v(1, 2);\n"
       "    v(1, 2, 3);\n"
       "    v(1);\n"
       "    List.of(1, 2);\n"
       "    List.of(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11);\n"
       "  }\n"
       "}\n"}},
     {{12, "p.Var.h(java.lang.Object)"}, {13, "p.Var.h(int[])"}, {14, "p.Var.h(int[])"}, {15, "p.Var.v(int,int)"},
      {16, "p.Var.v(int[])"}, {17, "p.Var.v(int[])"}, {18, "java.util.List.of(java.lang.Object,java.lang.Object)"},
      {19, "java.util.List.of(java.lang.Object[])"}},
     {}},
    {"OverloadMostSpecificReference",
     {{"p/Spec.java",
       "package p;\n"
       "\n"
       "class Spec {\n"
       "  static void m(Object o) {}\n"
       "  static void m(CharSequence cs) {}\n"
       "  static void m(String s) {}\n"
       "  static void k(Object o) {}\n"
       "  static void k(String s) {}\n"
       "\n"
       "  static void run(StringBuilder sb) {\n"
       "    m(\"x\");\n"
       "    m(sb);\n"
       "    m(new Object());\n"
       "    m(null);\n"
       "    k(null);\n"
       "    k((Object) null);\n"
       "  }\n"
       "}\n"}},
     {{11, "p.Spec.m(java.lang.String)"}, {12, "p.Spec.m(java.lang.CharSequence)"}, {13, "p.Spec.m(java.lang.Object)"},
      {13, "java.lang.Object.<init>()"}, {14, "p.Spec.m(java.lang.String)"}, {15, "p.Spec.k(java.lang.String)"},
      {16, "p.Spec.k(java.lang.Object)"}},
     {argument(14, "p.Spec.m(java.lang.String)", 0, "null"),
      argument(16, "p.Spec.k(java.lang.Object)", 0, "java.lang.Object")}},
    {"OverloadLibraryMethods",
     {{"p/Lib.java",
       "package p;\n"
       "\n"
       "import java.util.List;\n"
       "\n"
       "class Lib {\n"
       "  static void run(List<Integer> li, StringBuilder sb, byte b) {\n"
       "    System.out.println('c');\n"
       "    System.out.println(1L);\n"
       "    System.out.println(\"s\");\n"
       "    System.out.println(new char[] {'a'});\n"
       "    System.out.println(b);\n"
       "    sb.append('c');\n"
       "    sb.append(b);\n"
       "    String.valueOf(new char[0]);\n"
       "    String.valueOf((Object) \"x\");\n"
       "    li.remove(1);\n"
       "    li.remove(Integer.valueOf(1));\n"
       "  }\n"
       "}\n"}},
     {{7, "java.io.PrintStream.println(char)"}, {8, "java.io.PrintStream.println(long)"},
      {9, "java.io.PrintStream.println(java.lang.String)"}, {10, "java.io.PrintStream.println(char[])"},
      {11, "java.io.PrintStream.println(int)"}, {12, "java.lang.StringBuilder.append(char)"},
      {13, "java.lang.StringBuilder.append(int)"}, {14, "java.lang.String.valueOf(char[])"},
      {15, "java.lang.String.valueOf(java.lang.Object)"}, {16, "java.util.List.remove(int)"},
      {17, "java.util.List.remove(java.lang.Object)"}, {17, "java.lang.Integer.valueOf(int)"}},
     {}},
    {"OverloadAcrossHierarchy",
     {{"p/Derived.java",
       "package p;\n"
       "\n"
       "class Base {\n"
       "  void m(Object o) {}\n"
       "}\n"
       "\n"
       "class Derived extends Base {\n"
       "  void m(String s) {}\n"
       "\n"
       "  static void run(Derived d) {\n"
       "    d.m(\"x\");\n"
       "    d.m(1);\n"
       "    d.m(d);\n"
       "  }\n"
       "}\n"}},
     {{11, "p.Derived.m(java.lang.String)"}, {11, "param d"}, {12, "p.Base.m(java.lang.Object)"},
      {13, "p.Base.m(java.lang.Object)"}},
     {}},
    {"InheritedFromSuperclass",
     {{"p/Child.java",
       "package p;\n"
       "\n"
       "class Parent {\n"
       "  int count;\n"
       "  static int total;\n"
       "  void touch() {}\n"
       "  static Parent make() { return new Parent(); }\n"
       "}\n"
       "\n"
       "class Child extends Parent {\n"
       "  void run() {\n"
       "    touch();\n"
       "    count = 1;\n"
       "    total++;\n"
       "    this.touch();\n"
       "    make();\n"
       "    Child.make();\n"
       "    hashCode();\n"
       "    getClass().getName();\n"
       "  }\n"
       "}\n"}},
     {{12, "p.Parent.touch()"}, {13, "field p.Parent.count"}, {14, "field p.Parent.total"}, {15, "p.Parent.touch()"},
      {16, "p.Parent.make()"}, {17, "p.Parent.make()"}, {18, "java.lang.Object.hashCode()"},
      {19, "java.lang.Object.getClass()"}, {19, "java.lang.Class.getName()"}},
     {}},
    {"InheritedDefaultMethods",
     {{"p/Impl.java",
       "package p;\n"
       "\n"
       "interface Named {\n"
       "  default String label() { return \"n\"; }\n"
       "}\n"
       "\n"
       "interface Titled extends Named {\n"
       "  int LIMIT = 3;\n"
       "  String title();\n"
       "}\n"
       "\n"
       "class Impl implements Titled {\n"
       "  public String title() {\n"
       "    label();\n"
       "    this.label().length();\n"
       "    return Titled.super.label();\n"
       "  }\n"
       "\n"
       "  static int run(Impl i) {\n"
       "    i.title();\n"
       "    return LIMIT;\n"
       "  }\n"
       "}\n"}},
     {{14, "p.Named.label()"}, {15, "p.Named.label()"}, {15, "java.lang.String.length()"}, {16, "p.Named.label()"},
      {20, "p.Impl.title()"}, {21, "field p.Titled.LIMIT"}},
     {}},
    {"OverriddenMethods",
     {{"p/Animal.java",
       "package p;\n"
       "\n"
       "class Animal {\n"
       "  String sound() { return \"?\"; }\n"
       "  public String toString() { return sound(); }\n"
       "}\n"
       "\n"
       "class Dog extends Animal {\n"
       "  String sound() {\n"
       "    return super.sound() + \"!\";\n"
       "  }\n"
       "\n"
       "  static void run(Dog d, Animal a) {\n"
       "    d.sound();\n"
       "    a.sound();\n"
       "    d.toString();\n"
       "    d.equals(a);\n"
       "  }\n"
       "}\n"}},
     {{5, "p.Animal.sound()"}, {10, "p.Animal.sound()"}, {14, "p.Dog.sound()"}, {15, "p.Animal.sound()"},
      {16, "p.Animal.toString()"}, {17, "java.lang.Object.equals(java.lang.Object)"}},
     {}},
    {"OuterFromInnerClass",
     {{"p/Outer.java",
       "package p;\n"
       "\n"
       "class Outer {\n"
       "  int field;\n"
       "  void om() {}\n"
       "\n"
       "  class Inner {\n"
       "    void r() {\n"
       "      om();\n"
       "      field++;\n"
       "      Outer.this.om();\n"
       "    }\n"
       "\n"
       "    void m(int n, String[] rest) {\n"
       "      r();\n"
       "    }\n"
       "  }\n"
       "\n"
       "  static void run(Outer o) {\n"
       "    o.new Inner().m(1, new String[0]);\n"
       "  }\n"
       "}\n"}},
     {{9, "p.Outer.om()"}, {10, "field p.Outer.field"}, {11, "p.Outer.om()"}, {15, "p.Outer.Inner.r()"},
      {20, "p.Outer.Inner.<init>()"}, {20, "p.Outer.Inner.m(int,java.lang.String[])"}},
     {}},
    {"OuterFromNestedClass",
     {{"p/Host.java",
       "package p;\n"
       "\n"
       "class Host {\n"
       "  static int sfield;\n"
       "  static void sm() {}\n"
       "\n"
       "  static class Nested {\n"
       "    static Nested make() {\n"
       "      sm();\n"
       "      sfield = 2;\n"
       "      return new Nested();\n"
       "    }\n"
       "  }\n"
       "\n"
       "  static class Deeper {\n"
       "    static class Deepest {\n"
       "      static int x = sfield;\n"
       "    }\n"
       "  }\n"
       "\n"
       "  static void run() {\n"
       "    Host.Nested.make();\n"
       "    Nested.make();\n"
       "    int d = Deeper.Deepest.x;\n"
       "  }\n"
       "}\n"}},
     {{9, "p.Host.sm()"}, {10, "field p.Host.sfield"}, {11, "p.Host.Nested.<init>()"}, {17, "field p.Host.sfield"},
      {22, "p.Host.Nested.make()"}, {23, "p.Host.Nested.make()"}, {24, "field p.Host.Deeper.Deepest.x"}},
     {}},
    {"OuterFromLocalClass",
     {{"p/Enclosing.java",
       "package p;\n"
       "\n"
       "class Enclosing {\n"
       "  int field;\n"
       "  void om() {}\n"
       "\n"
       "  void run() {\n"
       "    int base = 3;\n"
       "    class Local {\n"
       "      int r() {\n"
       "        om();\n"
       "        return base + field;\n"
       "      }\n"
       "    }\n"
       "    new Local().r();\n"
       "  }\n"
       "}\n"}},
     {{11, "p.Enclosing.om()"}, {12, "local base"}, {12, "field p.Enclosing.field"},
      {15, "p.Enclosing$1Local.<init>()"}, {15, "p.Enclosing$1Local.r()"}},
     {}},
    {"OuterFromAnonymousClass",
     {{"p/Anon.java",
       "package p;\n"
       "\n"
       "class Anon {\n"
       "  static int sfield;\n"
       "  void om() {}\n"
       "\n"
       "  Runnable make() {\n"
       "    return new Runnable() {\n"
       "      public void run() {\n"
       "        om();\n"
       "        sfield++;\n"
       "        toString();\n"
       "      }\n"
       "    };\n"
       "  }\n"
       "\n"
       "  void start() {\n"
       "    make().run();\n"
       "  }\n"
       "}\n"}},
     {{10, "p.Anon.om()"}, {11, "field p.Anon.sfield"}, {12, "java.lang.Object.toString()"}, {18, "p.Anon.make()"},
      {18, "java.lang.Runnable.run()"}},
     {}},
    {"ShadowingLocalAndParameter",
     {{"p/Shadow.java",
       "package p;\n"
       "\n"
       "class Shadow {\n"
       "  int x;\n"
       "  static String name;\n"
       "\n"
       "  void m(int x) {\n"
       "    x++;\n"
       "    this.x++;\n"
       "  }\n"
       "\n"
       "  void n() {\n"
       "    x++;\n"
       "    int x = 3;\n"
       "    x++;\n"
       "    String name = \"a\";\n"
       "    name.length();\n"
       "    Shadow.name.isEmpty();\n"
       "  }\n"
       "}\n"}},
     {{8, "param x"}, {9, "field p.Shadow.x"}, {13, "field p.Shadow.x"}, {15, "local x"}, {17, "local name"},
      {17, "java.lang.String.length()"}, {18, "field p.Shadow.name"}, {18, "java.lang.String.isEmpty()"}},
     {}},
    {"ShadowingInnerField",
     {{"p/Layers.java",
       "package p;\n"
       "\n"
       "class Layers {\n"
       "  int x;\n"
       "  String y;\n"
       "\n"
       "  class In {\n"
       "    long x;\n"
       "\n"
       "    void r() {\n"
       "      x++;\n"
       "      Layers.this.x++;\n"
       "      y.length();\n"
       "    }\n"
       "  }\n"
       "}\n"}},
     {{11, "field p.Layers.In.x"}, {12, "field p.Layers.x"}, {13, "field p.Layers.y"}},
     {result(11, "field p.Layers.In.x", "long"), result(12, "field p.Layers.x", "int")}},
    {"VariableObscuresType",
     {{"p/Obscure.java",
       "package p;\n"
       "\n"
       "class Obscure {\n"
       "  int size;\n"
       "\n"
       "  int size() {\n"
       "    String Math = \"m\";\n"
       "    Math.length();\n"
       "    return size() + size;\n"
       "  }\n"
       "}\n"}},
     {{8, "local Math"}, {8, "java.lang.String.length()"}, {9, "p.Obscure.size()"}, {9, "field p.Obscure.size"}},
     {}},
    {"StaticImportSingle",
     {{"p/Single.java",
       "package p;\n"
       "\n"
       "import static java.lang.Integer.MAX_VALUE;\n"
       "import static java.lang.Math.max;\n"
       "import static java.util.Map.entry;\n"
       "\n"
       "class Single {\n"
       "  int a = max(1, 2);\n"
       "  long b = max(1L, 2);\n"
       "  int c = MAX_VALUE;\n"
       "  Object d = entry(\"k\", 1);\n"
       "}\n"}},
     {{8, "java.lang.Math.max(int,int)"}, {9, "java.lang.Math.max(long,long)"},
      {10, "field java.lang.Integer.MAX_VALUE"}, {11, "java.util.Map.entry(java.lang.Object,java.lang.Object)"}},
     {}},
    {"StaticImportOnDemand",
     {{"p/Demand.java",
       "package p;\n"
       "\n"
       "import static java.lang.Math.*;\n"
       "import static p.Util.*;\n"
       "\n"
       "class Demand {\n"
       "  double a = abs(-2.0);\n"
       "  double b = PI;\n"
       "  int c = helper();\n"
       "  int d = COUNT;\n"
       "}\n"},
      {"p/Util.java",
       "package p;\n"
       "\n"
       "public class Util {\n"
       "  public static int COUNT = 4;\n"
       "  public static int helper() { return COUNT; }\n"
       "}\n"}},
     {{7, "java.lang.Math.abs(double)"}, {8, "field java.lang.Math.PI"}, {9, "p.Util.helper()"},
      {10, "field p.Util.COUNT"}},
     {}},
    {"QualifiedNames",
     {{"p/Use.java",
       "package p;\n"
       "\n"
       "class Use {\n"
       "  int a = p.q.Config.LIMIT;\n"
       "  int b = p.q.Config.twice(3);\n"
       "  int c = p.q.Config.DEFAULT.next.depth;\n"
       "  java.util.List<String> d = java.util.Collections.emptyList();\n"
       "  int e = Integer.MAX_VALUE;\n"
       "\n"
       "  void r() {\n"
       "    System.out.println(a);\n"
       "    java.lang.System.out.println();\n"
       "  }\n"
       "}\n"},
      {"p/q/Config.java",
       "package p.q;\n"
       "\n"
       "public class Config {\n"
       "  public static int LIMIT = 5;\n"
       "  public static Config DEFAULT = new Config();\n"
       "  public Config next;\n"
       "  public int depth;\n"
       "\n"
       "  public static int twice(int x) { return 2 * x; }\n"
       "}\n"}},
     {{4, "field p.q.Config.LIMIT"}, {5, "p.q.Config.twice(int)"}, {6, "field p.q.Config.DEFAULT"},
      {6, "field p.q.Config.next"}, {6, "field p.q.Config.depth"}, {7, "java.util.Collections.emptyList()"},
      {8, "field java.lang.Integer.MAX_VALUE"}, {11, "field java.lang.System.out"},
      {11, "java.io.PrintStream.println(int)"}, {11, "field p.Use.a"}, {12, "field java.lang.System.out"},
      {12, "java.io.PrintStream.println()"}},
     {}},
    {"FieldChainsAndArrays",
     {{"p/Chain.java",
       "package p;\n"
       "\n"
       "class Chain {\n"
       "  Chain link;\n"
       "  int[] values;\n"
       "  String label;\n"
       "\n"
       "  int run(Chain c, String[] args) {\n"
       "    int a = c.link.link.values[0];\n"
       "    int b = this.link.label.length();\n"
       "    int n = args.length;\n"
       "    int[] copy = values.clone();\n"
       "    return a + b + n + copy.length;\n"
       "  }\n"
       "}\n"}},
     {{9, "param c"}, {9, "field p.Chain.link"}, {9, "field p.Chain.link"}, {9, "field p.Chain.values"},
      {10, "field p.Chain.link"}, {10, "field p.Chain.label"}, {10, "java.lang.String.length()"}, {11, "param args"},
      {11, "field java.lang.String[].length"}, {12, "field p.Chain.values"}, {12, "int[].clone()"}, {13, "local a"},
      {13, "local b"}, {13, "local n"}, {13, "field int[].length"}},
     {result(12, "int[].clone()", "int[]")}},
    {"VarargsLibrary",
     {{"p/Fmt.java",
       "package p;\n"
       "\n"
       "import java.util.Arrays;\n"
       "import java.util.List;\n"
       "\n"
       "class Fmt {\n"
       "  static void run(List<String> parts) {\n"
       "    String.format(\"%d %s\", 1, \"a\");\n"
       "    String.format(\"x\");\n"
       "    Arrays.asList(1, 2);\n"
       "    String.join(\",\", \"a\", \"b\");\n"
       "    String.join(\",\", parts);\n"
       "  }\n"
       "}\n"}},
     {{8, "java.lang.String.format(java.lang.String,java.lang.Object[])"},
      {9, "java.lang.String.format(java.lang.String,java.lang.Object[])"},
      {10, "java.util.Arrays.asList(java.lang.Object[])"},
      {11, "java.lang.String.join(java.lang.CharSequence,java.lang.CharSequence[])"},
      {12, "java.lang.String.join(java.lang.CharSequence,java.lang.Iterable)"}},
     {}},
    {"VarargsOwn",
     {{"p/Sum.java",
       "package p;\n"
       "\n"
       "class Sum {\n"
       "  static int sum(int... xs) { return xs.length; }\n"
       "  static void log(String format, Object... args) {}\n"
       "\n"
       "  static void run() {\n"
       "    sum();\n"
       "    sum(1, 2, 3);\n"
       "    sum(new int[] {1});\n"
       "    log(\"a\");\n"
       "    log(\"a\", 1, \"b\");\n"
       "    log(\"a\", (Object[]) null);\n"
       "  }\n"
       "}\n"}},
     {{4, "param xs"}, {4, "field int[].length"}, {8, "p.Sum.sum(int[])"}, {9, "p.Sum.sum(int[])"},
      {10, "p.Sum.sum(int[])"}, {11, "p.Sum.log(java.lang.String,java.lang.Object[])"},
      {12, "p.Sum.log(java.lang.String,java.lang.Object[])"}, {13, "p.Sum.log(java.lang.String,java.lang.Object[])"}},
     {argument(10, "p.Sum.sum(int[])", 0, "int[]"),
      argument(13, "p.Sum.log(java.lang.String,java.lang.Object[])", 1, "java.lang.Object[]")}},
    {"GenericMapOfLists",
     {{"p/Maps.java",
       "package p;\n"
       "\n"
       "import java.util.List;\n"
       "import java.util.Map;\n"
       "\n"
       "class Maps {\n"
       "  int run(Map<String, List<Integer>> map, String k) {\n"
       "    map.get(k).size();\n"
       "    map.get(k).get(0).intValue();\n"
       "    var entries = map.entrySet();\n"
       "    return map.size();\n"
       "  }\n"
       "}\n"}},
     {{8, "java.util.Map.get(java.lang.Object)"}, {8, "java.util.List.size()"}, {9, "java.util.List.get(int)"},
      {9, "java.lang.Integer.intValue()"}, {10, "java.util.Map.entrySet()"}, {11, "java.util.Map.size()"}},
     {result(8, "java.util.Map.get(java.lang.Object)", "java.util.List"),
      result(9, "java.util.List.get(int)", "java.lang.Integer"), initializer(10, "entries", "java.util.Set")}},
    {"GenericMethodInference",
     {{"p/Ids.java",
       "package p;\n"
       "\n"
       "class Ids {\n"
       "  <T> T id(T t) { return t; }\n"
       "  static <T extends Comparable<T>> T larger(T a, T b) { return a.compareTo(b) > 0 ? a : b; }\n"
       "\n"
       "  void run() {\n"
       "    id(\"x\").length();\n"
       "    this.<Integer>id(1).intValue();\n"
       "    larger(\"a\", \"b\").trim();\n"
       "  }\n"
       "}\n"}},
     {{5, "java.lang.Comparable.compareTo(java.lang.Object)"}, {8, "p.Ids.id(java.lang.Object)"},
      {8, "java.lang.String.length()"}, {9, "p.Ids.id(java.lang.Object)"}, {9, "java.lang.Integer.intValue()"},
      {10, "p.Ids.larger(java.lang.Comparable,java.lang.Comparable)"}, {10, "java.lang.String.trim()"}},
     {result(8, "p.Ids.id(java.lang.Object)", "java.lang.String")}},
    {"GenericTargetTyping",
     {{"p/Target.java",
       "package p;\n"
       "\n"
       "import java.util.Collections;\n"
       "import java.util.List;\n"
       "\n"
       "class Target {\n"
       "  void run() {\n"
       "    List<String> e = Collections.emptyList();\n"
       "    e.get(0).isEmpty();\n"
       "    Collections.<String>emptyList().get(0).isEmpty();\n"
       "  }\n"
       "}\n"}},
     {{8, "java.util.Collections.emptyList()"}, {9, "java.util.List.get(int)"}, {9, "java.lang.String.isEmpty()"},
      {10, "java.util.Collections.emptyList()"}, {10, "java.lang.String.isEmpty()"}},
     {initializer(8, "e", "java.util.List"), result(9, "java.util.List.get(int)", "java.lang.String")}},
    {"GenericBoundedTypeVariables",
     {{"p/Bounds.java",
       "package p;\n"
       "\n"
       "class Bounds<N extends Number> {\n"
       "  N value;\n"
       "\n"
       "  double d() {\n"
       "    return value.doubleValue();\n"
       "  }\n"
       "\n"
       "  static <T extends CharSequence> int len(T t) {\n"
       "    return t.length();\n"
       "  }\n"
       "\n"
       "  static <T extends Object & Comparable<T>> int cmp(T a, T b) {\n"
       "    return a.compareTo(b);\n"
       "  }\n"
       "\n"
       "  static void run(Bounds<Integer> b) {\n"
       "    len(\"abc\");\n"
       "    b.value.intValue();\n"
       "  }\n"
       "}\n"}},
     {{7, "field p.Bounds.value"}, {7, "java.lang.Number.doubleValue()"}, {11, "param t"},
      {11, "java.lang.CharSequence.length()"}, {15, "java.lang.Comparable.compareTo(java.lang.Object)"},
      {19, "p.Bounds.len(java.lang.CharSequence)"}, {20, "field p.Bounds.value"}, {20, "java.lang.Integer.intValue()"}},
     {result(11, "param t", "java.lang.CharSequence")}},
    {"GenericWildcards",
     {{"p/Wild.java",
       "package p;\n"
       "\n"
       "import java.util.List;\n"
       "\n"
       "class Wild {\n"
       "  void run(List<? extends Number> nums, List<? super Integer> sink, List<?> any) {\n"
       "    nums.get(0).intValue();\n"
       "    sink.add(1);\n"
       "    sink.get(0).hashCode();\n"
       "    any.size();\n"
       "  }\n"
       "}\n"}},
     {{7, "java.util.List.get(int)"}, {7, "java.lang.Number.intValue()"}, {8, "java.util.List.add(java.lang.Object)"},
      {9, "java.lang.Object.hashCode()"}, {10, "java.util.List.size()"}},
     {result(7, "java.util.List.get(int)", "java.lang.Number"),
      result(9, "java.util.List.get(int)", "java.lang.Object")}},
    {"GenericSuperclassSubstitution",
     {{"p/Holder.java",
       "package p;\n"
       "\n"
       "class Holder<T> {\n"
       "  T value;\n"
       "  T get() { return value; }\n"
       "}\n"
       "\n"
       "class TextHolder extends Holder<String> {\n"
       "  void run() {\n"
       "    get().trim();\n"
       "    value.length();\n"
       "    new Holder<Integer>().get().intValue();\n"
       "  }\n"
       "}\n"}},
     {{5, "field p.Holder.value"}, {10, "p.Holder.get()"}, {10, "java.lang.String.trim()"},
      {11, "field p.Holder.value"}, {11, "java.lang.String.length()"}, {12, "p.Holder.<init>()"},
      {12, "p.Holder.get()"}, {12, "java.lang.Integer.intValue()"}},
     {result(11, "field p.Holder.value", "java.lang.String")}},
    {"LambdaForEach",
     {{"p/Each.java",
       "package p;\n"
       "\n"
       "import java.util.List;\n"
       "import java.util.Map;\n"
       "\n"
       "class Each {\n"
       "  void run(List<String> list, Map<String, Integer> map) {\n"
       "    list.forEach(s -> s.length());\n"
       "    map.forEach((k, v) -> v.intValue());\n"
       "    list.removeIf(s -> s.isEmpty());\n"
       "  }\n"
       "}\n"}},
     {{8, "java.lang.Iterable.forEach(java.util.function.Consumer)"}, {8, "java.lang.String.length()"},
      {9, "java.util.Map.forEach(java.util.function.BiConsumer)"}, {9, "java.lang.Integer.intValue()"},
      {10, "java.util.Collection.removeIf(java.util.function.Predicate)"}, {10, "java.lang.String.isEmpty()"}},
     {}},
    {"LambdaStreamRecord",
     {{"p/People.java",
       "package p;\n"
       "\n"
       "import java.util.List;\n"
       "import java.util.stream.Collectors;\n"
       "\n"
       "record Person(String name, int age) {}\n"
       "\n"
       "class People {\n"
       "  List<String> names(List<Person> people) {\n"
       "    return people.stream()\n"
       "        .map(x -> x.name())\n"
       "        .collect(Collectors.toList());\n"
       "  }\n"
       "}\n"}},
     {{10, "java.util.Collection.stream()"}, {11, "java.util.stream.Stream.map(java.util.function.Function)"},
      {11, "p.Person.name()"}, {12, "java.util.stream.Stream.collect(java.util.stream.Collector)"},
      {12, "java.util.stream.Collectors.toList()"}},
     {}},
    {"LambdaStreamClass",
     {{"p/Shop.java",
       "package p;\n"
       "\n"
       "import java.util.List;\n"
       "import java.util.stream.Collectors;\n"
       "\n"
       "class Item {\n"
       "  String label() { return \"i\"; }\n"
       "  boolean active() { return true; }\n"
       "}\n"
       "\n"
       "class Shop {\n"
       "  List<String> labels(List<Item> items) {\n"
       "    return items.stream()\n"
       "        .filter(x -> x.active())\n"
       "        .map(x -> x.label().trim())\n"
       "        .collect(Collectors.toList());\n"
       "  }\n"
       "}\n"}},
     {{13, "java.util.Collection.stream()"}, {14, "java.util.stream.Stream.filter(java.util.function.Predicate)"},
      {14, "p.Item.active()"}, {15, "java.util.stream.Stream.map(java.util.function.Function)"},
      {15, "p.Item.label()"}, {15, "java.lang.String.trim()"}, {16, "java.util.stream.Collectors.toList()"}},
     {}},
    {"LambdaShapeSelectsOverload",
     {{"p/Shape.java",
       "package p;\n"
       "\n"
       "import java.util.Comparator;\n"
       "import java.util.concurrent.ExecutorService;\n"
       "\n"
       "record Age(int years) {}\n"
       "\n"
       "class Shape {\n"
       "  void run(ExecutorService ex) {\n"
       "    ex.submit(() -> 1);\n"
       "    ex.submit(() -> {});\n"
       "    Comparator<Age> c = (a, b) -> a.years() - b.years();\n"
       "    c.compare(new Age(1), new Age(2));\n"
       "  }\n"
       "}\n"}},
     {{10, "java.util.concurrent.ExecutorService.submit(java.util.concurrent.Callable)"},
      {11, "java.util.concurrent.ExecutorService.submit(java.lang.Runnable)"}, {12, "p.Age.years()"},
      {12, "p.Age.years()"}, {13, "java.util.Comparator.compare(java.lang.Object,java.lang.Object)"},
      {13, "p.Age.<init>(int)"}, {13, "p.Age.<init>(int)"}},
     {}},
    {"LambdaBodiesAndCaptures",
     {{"p/Bodies.java",
       "package p;\n"
       "\n"
       "import java.util.function.Function;\n"
       "import java.util.function.Supplier;\n"
       "\n"
       "class Bodies {\n"
       "  String name = \"b\";\n"
       "  void helper() {}\n"
       "\n"
       "  void run(String suffix) {\n"
       "    Runnable r = () -> {\n"
       "      helper();\n"
       "    };\n"
       "    Supplier<String> s = () -> name.trim();\n"
       "    Function<String, Integer> f = (String t) -> t.concat(suffix).length();\n"
       "    r.run();\n"
       "    s.get();\n"
       "    f.apply(\"x\");\n"
       "  }\n"
       "}\n"}},
     {{12, "p.Bodies.helper()"}, {14, "field p.Bodies.name"}, {14, "java.lang.String.trim()"},
      {15, "java.lang.String.concat(java.lang.String)"}, {15, "param suffix"}, {15, "java.lang.String.length()"},
      {16, "java.lang.Runnable.run()"}, {17, "java.util.function.Supplier.get()"},
      {18, "java.util.function.Function.apply(java.lang.Object)"}},
     {}},
    {"MethodReferences",
     {{"p/Refs.java",
       "package p;\n"
       "\n"
       "import java.util.ArrayList;\n"
       "import java.util.List;\n"
       "import java.util.function.Function;\n"
       "import java.util.function.Supplier;\n"
       "\n"
       "class Refs {\n"
       "  int twice(String s) { return 2; }\n"
       "\n"
       "  void run(List<String> list) {\n"
       "    list.stream().map(String::length);\n"
       "    list.forEach(System.out::println);\n"
       "    Supplier<List<String>> make = ArrayList::new;\n"
       "    Function<String, Integer> parse = Integer::parseInt;\n"
       "    Function<String, Integer> mine = this::twice;\n"
       "  }\n"
       "}\n"}},
     {{12, "java.lang.String.length()"}, {13, "java.io.PrintStream.println(java.lang.String)"},
      {13, "field java.lang.System.out"}, {14, "java.util.ArrayList.<init>()"},
      {15, "java.lang.Integer.parseInt(java.lang.String)"}, {16, "p.Refs.twice(java.lang.String)"}},
     {}},
    {"ConstructorsOverloaded",
     {{"p/Ctor.java",
       "package p;\n"
       "\n"
       "class Ctor {\n"
       "  Ctor() {}\n"
       "  Ctor(int n) {}\n"
       "  Ctor(long n) {}\n"
       "  Ctor(String s, Object... rest) {}\n"
       "\n"
       "  static void run(short sh) {\n"
       "    new Ctor();\n"
       "    new Ctor(1);\n"
       "    new Ctor(1L);\n"
       "    new Ctor(sh);\n"
       "    new Ctor(\"s\");\n"
       "    new Ctor(\"s\", 1, 2);\n"
       "    Object o = new Ctor(2);\n"
       "  }\n"
       "}\n"}},
     {{10, "p.Ctor.<init>()"}, {11, "p.Ctor.<init>(int)"}, {12, "p.Ctor.<init>(long)"}, {13, "p.Ctor.<init>(int)"},
      {14, "p.Ctor.<init>(java.lang.String,java.lang.Object[])"},
      {15, "p.Ctor.<init>(java.lang.String,java.lang.Object[])"}, {16, "p.Ctor.<init>(int)"}},
     {initializer(16, "o", "p.Ctor")}},
    {"ConstructorChaining",
     {{"p/Chained.java",
       "package p;\n"
       "\n"
       "class Chained {\n"
       "  Chained() {\n"
       "    this(0);\n"
       "  }\n"
       "\n"
       "  Chained(int n) {\n"
       "    this(n, \"x\");\n"
       "  }\n"
       "\n"
       "  Chained(int n, String s) {\n"
       "    super();\n"
       "  }\n"
       "}\n"
       "\n"
       "class Sub extends Chained {\n"
       "  Sub() {\n"
       "    super(5);\n"
       "  }\n"
       "\n"
       "  Sub(String s) {\n"
       "    super(1, s);\n"
       "  }\n"
       "\n"
       "  Sub(long big) {\n"
       "    this();\n"
       "  }\n"
       "}\n"}},
     {{5, "p.Chained.<init>(int)"}, {9, "p.Chained.<init>(int,java.lang.String)"}, {13, "java.lang.Object.<init>()"},
      {19, "p.Chained.<init>(int)"}, {23, "p.Chained.<init>(int,java.lang.String)"}, {27, "p.Sub.<init>()"}},
     {}},
    {"ConstructorsLibraryAndDiamond",
     {{"p/Make.java",
       "package p;\n"
       "\n"
       "import java.util.ArrayList;\n"
       "import java.util.HashMap;\n"
       "import java.util.List;\n"
       "import java.util.Map;\n"
       "\n"
       "class Make {\n"
       "  void run() {\n"
       "    List<String> a = new ArrayList<>();\n"
       "    List<String> b = new ArrayList<>(10);\n"
       "    List<String> c = new ArrayList<>(a);\n"
       "    Map<String, Integer> m = new HashMap<String, Integer>();\n"
       "    StringBuilder sb = new StringBuilder(\"a\");\n"
       "    Thread t = new Thread(() -> {});\n"
       "  }\n"
       "}\n"}},
     {{10, "java.util.ArrayList.<init>()"}, {11, "java.util.ArrayList.<init>(int)"},
      {12, "java.util.ArrayList.<init>(java.util.Collection)"}, {13, "java.util.HashMap.<init>()"},
      {14, "java.lang.StringBuilder.<init>(java.lang.String)"}, {15, "java.lang.Thread.<init>(java.lang.Runnable)"}},
     {initializer(10, "a", "java.util.ArrayList")}},
    {"ConstructorsOfNestedTypes",
     {{"p/Nest.java",
       "package p;\n"
       "\n"
       "class Plain {}\n"
       "\n"
       "class Nest {\n"
       "  class Inner {\n"
       "    Inner(int n) {}\n"
       "  }\n"
       "\n"
       "  static class Nested {}\n"
       "\n"
       "  void run(Nest other) {\n"
       "    other.new Inner(3);\n"
       "    new Inner(4);\n"
       "    new Nested();\n"
       "    new Nest.Nested();\n"
       "    new Plain();\n"
       "  }\n"
       "}\n"}},
     {{13, "p.Nest.Inner.<init>(int)"}, {14, "p.Nest.Inner.<init>(int)"}, {15, "p.Nest.Nested.<init>()"},
      {16, "p.Nest.Nested.<init>()"}, {17, "p.Plain.<init>()"}},
     {}},
    {"EnhancedFor",
     {{"p/Loop.java",
       "package p;\n"
       "\n"
       "import java.util.List;\n"
       "import java.util.Map;\n"
       "\n"
       "class Foo {\n"
       "  void act() {}\n"
       "}\n"
       "\n"
       "class Loop {\n"
       "  void run(List<Foo> foos, Foo[] arr, Map<String, Integer> m) {\n"
       "    for (Foo f : foos) {\n"
       "      f.act();\n"
       "    }\n"
       "    for (Foo g : arr) g.act();\n"
       "    for (var h : foos) h.act();\n"
       "    for (Map.Entry<String, Integer> en : m.entrySet()) {\n"
       "      en.getKey().length();\n"
       "    }\n"
       "  }\n"
       "}\n"}},
     {{13, "local f"}, {13, "p.Foo.act()"}, {15, "param arr"}, {15, "local g"}, {15, "p.Foo.act()"},
      {16, "param foos"}, {16, "local h"}, {16, "p.Foo.act()"}, {17, "java.util.Map.entrySet()"},
      {18, "java.util.Map.Entry.getKey()"}, {18, "java.lang.String.length()"}},
     {}},
    {"TryWithResources",
     {{"p/Res.java",
       "package p;\n"
       "\n"
       "import java.io.BufferedReader;\n"
       "import java.io.File;\n"
       "import java.io.FileReader;\n"
       "import java.io.IOException;\n"
       "import java.io.UncheckedIOException;\n"
       "\n"
       "class Res {\n"
       "  String run(File file) throws IOException {\n"
       "    try (BufferedReader in = new BufferedReader(new FileReader(file))) {\n"
       "      return in.readLine();\n"
       "    } catch (UncheckedIOException e) {\n"
       "      throw e.getCause();\n"
       "    } finally {\n"
       "      file.delete();\n"
       "    }\n"
       "  }\n"
       "}\n"}},
     {{11, "java.io.BufferedReader.<init>(java.io.Reader)"}, {11, "java.io.FileReader.<init>(java.io.File)"},
      {11, "param file"}, {12, "local in"}, {12, "java.io.BufferedReader.readLine()"},
      {14, "java.io.UncheckedIOException.getCause()"}, {16, "java.io.File.delete()"}},
     {}},
    {"InstanceofPatterns",
     {{"p/Pat.java",
       "package p;\n"
       "\n"
       "class Pat {\n"
       "  int run(Object o) {\n"
       "    if (o instanceof String s) {\n"
       "      s.length();\n"
       "    }\n"
       "    if (o instanceof CharSequence cs && cs.length() > 2) {\n"
       "      cs.charAt(0);\n"
       "    }\n"
       "    if (!(o instanceof Integer i)) {\n"
       "      return 0;\n"
       "    }\n"
       "    return i.intValue();\n"
       "  }\n"
       "}\n"}},
     {{6, "local s"}, {6, "java.lang.String.length()"}, {8, "local cs"}, {8, "java.lang.CharSequence.length()"},
      {9, "java.lang.CharSequence.charAt(int)"}, {14, "local i"}, {14, "java.lang.Integer.intValue()"}},
     {}},
    {"SwitchExpressionsAndStatements",
     {{"p/Sw.java",
       "package p;\n"
       "\n"
       "class Sw {\n"
       "  int run(int k, String s) {\n"
       "    int v = switch (k) {\n"
       "      case 1 -> s.length();\n"
       "      case 2 -> {\n"
       "        String t = s.trim();\n"
       "        yield t.length();\n"
       "      }\n"
       "      default -> 0;\n"
       "    };\n"
       "    switch (s) {\n"
       "      case \"a\":\n"
       "        s.isEmpty();\n"
       "        break;\n"
       "      default:\n"
       "        s.hashCode();\n"
       "    }\n"
       "    var w = switch (k) { case 1 -> 1; default -> 2L; };\n"
       "    var z = switch (k) { case 1 -> \"a\"; default -> s.toUpperCase(); };\n"
       "    return v;\n"
       "  }\n"
       "}\n"}},
     {{6, "java.lang.String.length()"}, {8, "java.lang.String.trim()"}, {9, "local t"},
      {9, "java.lang.String.length()"}, {15, "java.lang.String.isEmpty()"}, {18, "java.lang.String.hashCode()"},
      {21, "java.lang.String.toUpperCase()"}},
     {initializer(20, "w", "long"), initializer(21, "z", "java.lang.String")}},
    {"Enums",
     {{"p/Color.java",
       "package p;\n"
       "\n"
       "enum Color {\n"
       "  RED,\n"
       "  GREEN;\n"
       "\n"
       "  String lower() {\n"
       "    return name().toLowerCase();\n"
       "  }\n"
       "}\n"
       "\n"
       "class UseColor {\n"
       "  void run() {\n"
       "    Color.values();\n"
       "    Color.RED.lower();\n"
       "    Color.valueOf(\"RED\");\n"
       "    Color.GREEN.ordinal();\n"
       "    for (Color c : Color.values()) c.compareTo(Color.RED);\n"
       "  }\n"
       "}\n"}},
     {{8, "java.lang.Enum.name()"}, {8, "java.lang.String.toLowerCase()"}, {14, "p.Color.values()"},
      {15, "field p.Color.RED"}, {15, "p.Color.lower()"}, {16, "p.Color.valueOf(java.lang.String)"},
      {17, "field p.Color.GREEN"}, {17, "java.lang.Enum.ordinal()"}, {18, "p.Color.values()"},
      {18, "java.lang.Enum.compareTo(java.lang.Enum)"}},
     {result(14, "p.Color.values()", "p.Color[]")}},
    {"EnumConstantBodies",
     {{"p/Op.java",
       "package p;\n"
       "\n"
       "import java.util.function.IntBinaryOperator;\n"
       "\n"
       "enum Op implements IntBinaryOperator {\n"
       "  PLUS {\n"
       "    public int applyAsInt(int a, int b) { return a + b; }\n"
       "  },\n"
       "  TIMES {\n"
       "    public int applyAsInt(int a, int b) { return scale() * a * b; }\n"
       "  };\n"
       "\n"
       "  int scale() { return 1; }\n"
       "\n"
       "  static int run() {\n"
       "    return PLUS.applyAsInt(1, 2);\n"
       "  }\n"
       "}\n"}},
     {{7, "param a"}, {7, "param b"}, {10, "p.Op.scale()"}, {16, "field p.Op.PLUS"},
      {16, "java.util.function.IntBinaryOperator.applyAsInt(int,int)"}},
     {}},
    {"Records",
     {{"p/Point.java",
       "package p;\n"
       "\n"
       "record Point(int x, int y) {\n"
       "  Point {\n"
       "    if (x < 0) throw new IllegalArgumentException();\n"
       "  }\n"
       "\n"
       "  int sum() {\n"
       "    return x + y;\n"
       "  }\n"
       "\n"
       "  static Point origin() {\n"
       "    return new Point(0, 0);\n"
       "  }\n"
       "}\n"
       "\n"
       "class UsePoint {\n"
       "  int run(Point p) {\n"
       "    p.x();\n"
       "    p.sum();\n"
       "    return Point.origin().y();\n"
       "  }\n"
       "}\n"}},
     {{5, "param x"}, {5, "java.lang.IllegalArgumentException.<init>()"}, {9, "field p.Point.x"},
      {9, "field p.Point.y"}, {13, "p.Point.<init>(int,int)"}, {19, "p.Point.x()"}, {20, "p.Point.sum()"},
      {21, "p.Point.origin()"}, {21, "p.Point.y()"}},
     {}},
    {"StringConcatenationTypes",
     {{"p/Concat.java",
       "package p;\n"
       "\n"
       "class Concat {\n"
       "  void run(int i, char c, String str, Object o) {\n"
       "    var a = \"x\" + i;\n"
       "    var b = 1 + 2 + str;\n"
       "    var d = c + \"\" + c;\n"
       "    var e = str + o;\n"
       "    var f = 'a' + 'b';\n"
       "    var g = str + null;\n"
       "    str += i;\n"
       "  }\n"
       "}\n"}},
     {{11, "param str"}},
     {initializer(5, "a", "java.lang.String"), initializer(6, "b", "java.lang.String"),
      initializer(7, "d", "java.lang.String"), initializer(8, "e", "java.lang.String"), initializer(9, "f", "int"),
      initializer(10, "g", "java.lang.String"), result(11, "param str", "java.lang.String")}},
    {"ConditionalTypes",
     {{"p/Cond.java",
       "package p;\n"
       "\n"
       "class Cond {\n"
       "  void run(boolean flag, int i, long l, Integer boxed, String str) {\n"
       "    var a = flag ? 1 : 'a';\n"
       "    var b = flag ? i : l;\n"
       "    var c = flag ? boxed : i;\n"
       "    var d = flag ? null : str;\n"
       "    var e = flag ? 1 : null;\n"
       "    var f = flag ? i : 'a';\n"
       "    var g = flag ? str : str.trim();\n"
       "  }\n"
       "}\n"}},
     {{11, "java.lang.String.trim()"}},
     {initializer(5, "a", "char"), initializer(6, "b", "long"), initializer(7, "c", "int"),
      initializer(8, "d", "java.lang.String"), initializer(9, "e", "java.lang.Integer"), initializer(10, "f", "int"),
      initializer(11, "g", "java.lang.String")}},
    {"NumericPromotion",
     {{"p/Promote.java",
       "package p;\n"
       "\n"
       "class Promote {\n"
       "  void run(byte b1, byte b2, short s, char c, int i, long l, float f) {\n"
       "    var a = b1 + b2;\n"
       "    var b = i + l;\n"
       "    var d = i * f;\n"
       "    var e = s << l;\n"
       "    var g = -b1;\n"
       "    var h = i / 2.0;\n"
       "    var k = i == l;\n"
       "    var m = i & l;\n"
       "    var n = (short) i;\n"
       "    var o = ++c;\n"
       "    var q = b1 += 1;\n"
       "    var r = c + 1;\n"
       "    var t = l % f;\n"
       "  }\n"
       "}\n"}},
     {},
     {initializer(5, "a", "int"), initializer(6, "b", "long"), initializer(7, "d", "float"),
      initializer(8, "e", "int"), initializer(9, "g", "int"), initializer(10, "h", "double"),
      initializer(11, "k", "boolean"), initializer(12, "m", "long"), initializer(13, "n", "short"),
      initializer(14, "o", "char"), initializer(15, "q", "byte"), initializer(16, "r", "int"),
      initializer(17, "t", "float")}},
    {"VarInference",
     {{"p/Vars.java",
       "package p;\n"
       "\n"
       "import java.util.ArrayList;\n"
       "\n"
       "class Vars {\n"
       "  void run() {\n"
       "    var list = new ArrayList<String>();\n"
       "    list.add(\"x\");\n"
       "    var it = list.iterator();\n"
       "    it.next().length();\n"
       "    var arr = new int[3];\n"
       "    var grid = new String[2][];\n"
       "    var sb = new StringBuilder();\n"
       "    for (var i = 0; i < arr.length; i++) {\n"
       "      sb.append(i);\n"
       "    }\n"
       "  }\n"
       "}\n"}},
     {{7, "java.util.ArrayList.<init>()"}, {8, "local list"}, {8, "java.util.ArrayList.add(java.lang.Object)"},
      {9, "java.util.ArrayList.iterator()"}, {10, "java.util.Iterator.next()"}, {10, "java.lang.String.length()"},
      {13, "java.lang.StringBuilder.<init>()"}, {14, "local arr"}, {14, "field int[].length"}, {14, "local i"},
      {15, "java.lang.StringBuilder.append(int)"}},
     {initializer(7, "list", "java.util.ArrayList"), initializer(9, "it", "java.util.Iterator"),
      initializer(11, "arr", "int[]"), initializer(12, "grid", "java.lang.String[][]"),
      initializer(13, "sb", "java.lang.StringBuilder")}},
    // Regressions: each fixture below shows a fault once found in the front end.
    {"RegressionMemberTypeInheritedThroughInterfaces",
     {{"p/Ints.java",
       "package p;\n"
       "\n"
       "import java.util.Spliterator;\n"
       "import java.util.function.IntConsumer;\n"
       "\n"
       "abstract class Ints implements Spliterator.OfInt {\n"
       "  public OfInt trySplit() { return null; }\n"
       "}\n"
       "\n"
       "abstract class MoreInts extends Ints {\n"
       "  void run(IntConsumer action) {\n"
       "    OfInt half = trySplit();\n"
       "    half.forEachRemaining(action);\n"
       "    trySplit().estimateSize();\n"
       "  }\n"
       "}\n"}},
     {{12, "p.Ints.trySplit()"}, {13, "local half"},
      {13, "java.util.Spliterator.OfInt.forEachRemaining(java.util.function.IntConsumer)"}, {13, "param action"},
      {14, "p.Ints.trySplit()"}, {14, "java.util.Spliterator.estimateSize()"}},
     {result(13, "local half", "java.util.Spliterator.OfInt"),
      result(14, "p.Ints.trySplit()", "java.util.Spliterator.OfInt")}},
    {"RegressionMemberTypeInheritedFromLaterFile",
     {{"p/User.java",
       "package p;\n"
       "\n"
       "class User extends Base {\n"
       "  Handle open() { return null; }\n"
       "\n"
       "  void run() {\n"
       "    Handle h = open();\n"
       "    h.close();\n"
       "    open().close();\n"
       "  }\n"
       "}\n"},
      {"p/Api.java",
       "package p;\n"
       "\n"
       "interface Api {\n"
       "  interface Handle {\n"
       "    void close();\n"
       "  }\n"
       "}\n"
       "\n"
       "interface Service extends Api {}\n"
       "\n"
       "abstract class Base implements Service {}\n"}},
     {{7, "p.User.open()"}, {8, "local h"}, {8, "p.Api.Handle.close()"}, {9, "p.User.open()"},
      {9, "p.Api.Handle.close()"}},
     {result(8, "local h", "p.Api.Handle"), result(9, "p.User.open()", "p.Api.Handle")}},
    {"RegressionPrivateMemberTypeHidesInherited",
     {{"p/Outer.java",
       "package p;\n"
       "\n"
       "import java.util.WeakHashMap;\n"
       "\n"
       "class Outer {\n"
       "  static class Entry {\n"
       "    void own() {}\n"
       "  }\n"
       "\n"
       "  static class Map2 extends WeakHashMap<String, Entry> {\n"
       "    void f(Entry e) {\n"
       "      e.own();\n"
       "      get(\"k\").own();\n"
       "    }\n"
       "  }\n"
       "}\n"}},
     {{12, "param e"}, {12, "p.Outer.Entry.own()"}, {13, "java.util.WeakHashMap.get(java.lang.Object)"},
      {13, "p.Outer.Entry.own()"}},
     {result(12, "param e", "p.Outer.Entry"),
      result(13, "java.util.WeakHashMap.get(java.lang.Object)", "p.Outer.Entry")}},
    {"RegressionMemberTypesNotInScopeInSupertypes",
     {{"p/Items.java",
       "package p;\n"
       "\n"
       "import java.util.ArrayList;\n"
       "\n"
       "class Item {\n"
       "  void top() {}\n"
       "}\n"
       "\n"
       "interface Source<T> {\n"
       "  default T first() { return null; }\n"
       "}\n"
       "\n"
       "class Items extends ArrayList<Item> implements Source<Item> {\n"
       "  static class Item {\n"
       "    void mine() {}\n"
       "  }\n"
       "\n"
       "  void run(Item mine) {\n"
       "    get(0).top();\n"
       "    first().top();\n"
       "    mine.mine();\n"
       "  }\n"
       "}\n"
       "\n"
       "class Tree<T> {\n"
       "  T root;\n"
       "\n"
       "  static class Item {}\n"
       "}\n"
       "\n"
       "class Forest extends Tree<Item> {\n"
       "  void run() {\n"
       "    root.top();\n"
       "  }\n"
       "}\n"}},
     {{19, "java.util.ArrayList.get(int)"}, {19, "p.Item.top()"}, {20, "p.Source.first()"}, {20, "p.Item.top()"},
      {21, "param mine"}, {21, "p.Items.Item.mine()"}, {33, "field p.Tree.root"}, {33, "p.Item.top()"}},
     {result(19, "java.util.ArrayList.get(int)", "p.Item"), result(20, "p.Source.first()", "p.Item"),
      result(21, "param mine", "p.Items.Item"), result(33, "field p.Tree.root", "p.Item")}},
    {"RegressionImportsOfMemberTypes",
     {{"p/Imports.java",
       "package p;\n"
       "\n"
       "import static java.util.NavigableMap.*;\n"
       "import static q.Outer.Nested;\n"
       "import static q.Shapes.*;\n"
       "import q.Outer.Nested.*;\n"
       "\n"
       "class Imports {\n"
       "  int run(Entry<String, Integer> e, Corner c) {\n"
       "    new Nested().hello();\n"
       "    new Deep().deep();\n"
       "    c.corner();\n"
       "    return e.getValue().intValue();\n"
       "  }\n"
       "}\n"},
      {"q/Outer.java",
       "package q;\n"
       "\n"
       "public class Outer {\n"
       "  public static class Nested {\n"
       "    public void hello() {}\n"
       "\n"
       "    public static class Deep {\n"
       "      public void deep() {}\n"
       "    }\n"
       "  }\n"
       "}\n"},
      {"q/Shapes.java",
       "package q;\n"
       "\n"
       "public interface Shapes extends Base {}\n"},
      {"q/Base.java",
       "package q;\n"
       "\n"
       "public interface Base {\n"
       "  class Corner {\n"
       "    public void corner() {}\n"
       "  }\n"
       "}\n"}},
     {{10, "q.Outer.Nested.<init>()"}, {10, "q.Outer.Nested.hello()"}, {11, "q.Outer.Nested.Deep.<init>()"},
      {11, "q.Outer.Nested.Deep.deep()"}, {12, "param c"}, {12, "q.Base.Corner.corner()"}, {13, "param e"},
      {13, "java.util.Map.Entry.getValue()"}, {13, "java.lang.Integer.intValue()"}},
     {result(12, "param c", "q.Base.Corner"), result(13, "param e", "java.util.Map.Entry")}},
    {"RegressionClassMethodBeforeInterfaceMethod",
     {{"p/Sym.java",
       "package p;\n"
       "\n"
       "import javax.lang.model.element.Element;\n"
       "import javax.lang.model.type.TypeMirror;\n"
       "\n"
       "abstract class Ty implements TypeMirror {\n"
       "  boolean onlyTy() { return true; }\n"
       "}\n"
       "\n"
       "abstract class Sym implements Element {\n"
       "  public Ty asType() { return null; }\n"
       "\n"
       "  boolean self() { return asType().onlyTy(); }\n"
       "}\n"
       "\n"
       "abstract class ClassSym extends Sym {}\n"
       "\n"
       "class UseSym {\n"
       "  boolean run(Sym sym, ClassSym cs) {\n"
       "    sym.asType().onlyTy();\n"
       "    return cs.asType().onlyTy();\n"
       "  }\n"
       "}\n"}},
     {{13, "p.Sym.asType()"}, {13, "p.Ty.onlyTy()"}, {20, "param sym"}, {20, "p.Sym.asType()"}, {20, "p.Ty.onlyTy()"},
      {21, "param cs"}, {21, "p.Sym.asType()"}, {21, "p.Ty.onlyTy()"}},
     {result(13, "p.Sym.asType()", "p.Ty"), result(20, "p.Sym.asType()", "p.Ty"),
      result(21, "p.Sym.asType()", "p.Ty")}},
    {"RegressionQualifiedInnerCreation",
     {{"p/Out.java",
       "package p;\n"
       "\n"
       "class Out {\n"
       "  class Inner {\n"
       "    int size() { return 0; }\n"
       "    void show() {}\n"
       "  }\n"
       "\n"
       "  static void run(Out o) {\n"
       "    o.new Inner().show();\n"
       "    Inner anon = o.new Inner() {\n"
       "      void show() {\n"
       "        super.show();\n"
       "      }\n"
       "    };\n"
       "    anon.show();\n"
       "  }\n"
       "}\n"}},
     {{10, "param o"}, {10, "p.Out.Inner.<init>()"}, {10, "p.Out.Inner.show()"}, {11, "param o"},
      {13, "p.Out.Inner.show()"}, {16, "local anon"}, {16, "p.Out.Inner.show()"}},
     {result(10, "p.Out.Inner.<init>()", "p.Out.Inner")}},
    {"RegressionSuperCallInGenericAnonymousBase",
     {{"p/Added.java",
       "package p;\n"
       "\n"
       "import java.util.ArrayList;\n"
       "import java.util.List;\n"
       "\n"
       "class Added {\n"
       "  List<String> make() {\n"
       "    return new ArrayList<String>() {\n"
       "      public boolean add(String s) {\n"
       "        return super.add(s.trim());\n"
       "      }\n"
       "    };\n"
       "  }\n"
       "}\n"}},
     {{10, "java.util.ArrayList.add(java.lang.Object)"}, {10, "param s"}, {10, "java.lang.String.trim()"}},
     {result(10, "java.util.ArrayList.add(java.lang.Object)", "boolean"),
      argument(10, "java.util.ArrayList.add(java.lang.Object)", 0, "java.lang.String")}},
    {"RegressionExplicitMethodTypeArguments",
     {{"p/Explicit.java",
       "package p;\n"
       "\n"
       "import java.util.Arrays;\n"
       "import java.util.Collections;\n"
       "import java.util.Map;\n"
       "\n"
       "class Explicit {\n"
       "  void run() {\n"
       "    Collections.<String>emptyList().get(0).isEmpty();\n"
       "    Arrays.<CharSequence>asList(\"a\").get(0).length();\n"
       "    Map.<String, Integer>of().get(\"a\").intValue();\n"
       "  }\n"
       "}\n"}},
     {{9, "java.util.Collections.emptyList()"}, {9, "java.util.List.get(int)"}, {9, "java.lang.String.isEmpty()"},
      {10, "java.util.Arrays.asList(java.lang.Object[])"}, {10, "java.util.List.get(int)"},
      {10, "java.lang.CharSequence.length()"}, {11, "java.util.Map.of()"}, {11, "java.util.Map.get(java.lang.Object)"},
      {11, "java.lang.Integer.intValue()"}},
     {result(9, "java.util.List.get(int)", "java.lang.String"),
      result(10, "java.util.List.get(int)", "java.lang.CharSequence"),
      result(11, "java.util.Map.get(java.lang.Object)", "java.lang.Integer")}},
    {"RegressionBlockLambdaShapes",
     {{"p/Submit.java",
       "package p;\n"
       "\n"
       "import java.util.concurrent.ExecutorService;\n"
       "\n"
       "class Submit {\n"
       "  void helper() {}\n"
       "\n"
       "  void run(ExecutorService ex) {\n"
       "    ex.submit(() -> {\n"
       "      helper();\n"
       "    });\n"
       "    ex.submit(() -> {\n"
       "      return 1;\n"
       "    });\n"
       "    ex.submit(() -> {\n"
       "      throw new IllegalStateException();\n"
       "    });\n"
       "  }\n"
       "}\n"}},
     {{9, "java.util.concurrent.ExecutorService.submit(java.lang.Runnable)"}, {9, "param ex"},
      {10, "p.Submit.helper()"}, {12, "java.util.concurrent.ExecutorService.submit(java.util.concurrent.Callable)"},
      {15, "java.util.concurrent.ExecutorService.submit(java.util.concurrent.Callable)"},
      {16, "java.lang.IllegalStateException.<init>()"}},
     {}},
    {"RegressionEnumCaseLabelsAndConstantBodies",
     {{"p/Level.java",
       "package p;\n"
       "\n"
       "enum Level {\n"
       "  LOW {\n"
       "    int weight() { return base() + 1; }\n"
       "  },\n"
       "  HIGH {\n"
       "    int weight() { return base() * ordinal() + LOW.weight(); }\n"
       "  };\n"
       "\n"
       "  int base() { return 1; }\n"
       "\n"
       "  abstract int weight();\n"
       "}\n"
       "\n"
       "class UseLevel {\n"
       "  int run(Level l) {\n"
       "    switch (l) {\n"
       "      case LOW:\n"
       "        return l.weight();\n"
       "      case HIGH:\n"
       "        break;\n"
       "    }\n"
       "    return switch (l) {\n"
       "      case LOW -> 1;\n"
       "      case HIGH -> l.base();\n"
       "    };\n"
       "  }\n"
       "}\n"}},
     {{5, "p.Level.base()"}, {8, "p.Level.base()"}, {8, "java.lang.Enum.ordinal()"}, {8, "field p.Level.LOW"},
      {8, "p.Level.weight()"}, {19, "field p.Level.LOW"}, {20, "param l"}, {20, "p.Level.weight()"},
      {21, "field p.Level.HIGH"}, {25, "field p.Level.LOW"}, {26, "field p.Level.HIGH"}, {26, "p.Level.base()"}},
     {}},
    {"RegressionGenericStreamChains",
     {{"p/Streams.java",
       "package p;\n"
       "\n"
       "import java.util.List;\n"
       "import java.util.Optional;\n"
       "import java.util.stream.Collectors;\n"
       "\n"
       "class Streams {\n"
       "  int run(List<String> list, String x) {\n"
       "    int a = list.stream().filter(s -> !s.isEmpty()).map(String::length)"
       ".collect(Collectors.toList()).get(0).intValue();\n"
       "    Optional.ofNullable(x).map(String::trim).orElse(\"\").length();\n"
       "    return a;\n"
       "  }\n"
       "}\n"}},
     {{9, "param list"}, {9, "java.util.Collection.stream()"},
      {9, "java.util.stream.Stream.filter(java.util.function.Predicate)"}, {9, "java.lang.String.isEmpty()"},
      {9, "java.util.stream.Stream.map(java.util.function.Function)"}, {9, "java.lang.String.length()"},
      {9, "java.util.stream.Stream.collect(java.util.stream.Collector)"}, {9, "java.util.stream.Collectors.toList()"},
      {9, "java.util.List.get(int)"}, {9, "java.lang.Integer.intValue()"},
      {10, "java.util.Optional.ofNullable(java.lang.Object)"}, {10, "param x"},
      {10, "java.util.Optional.map(java.util.function.Function)"}, {10, "java.lang.String.trim()"},
      {10, "java.util.Optional.orElse(java.lang.Object)"}, {10, "java.lang.String.length()"}},
     {result(9, "java.util.stream.Stream.collect(java.util.stream.Collector)", "java.util.List"),
      result(9, "java.util.List.get(int)", "java.lang.Integer"),
      result(10, "java.util.Optional.orElse(java.lang.Object)", "java.lang.String")}},
    {"RegressionCollectorsToMapLambdas",
     {{"p/ToMap.java",
       "package p;\n"
       "\n"
       "import java.util.List;\n"
       "import java.util.Map;\n"
       "import java.util.stream.Collectors;\n"
       "\n"
       "class ToMap {\n"
       "  int run(List<String> list) {\n"
       "    Map<String, Integer> m = list.stream().collect(Collectors.toMap(k -> k, v -> v.length()));\n"
       "    return m.get(\"a\").intValue();\n"
       "  }\n"
       "}\n"}},
     {{9, "java.util.Collection.stream()"}, {9, "java.util.stream.Stream.collect(java.util.stream.Collector)"},
      {9, "java.util.stream.Collectors.toMap(java.util.function.Function,java.util.function.Function)"},
      {9, "java.lang.String.length()"}, {10, "local m"}, {10, "java.util.Map.get(java.lang.Object)"},
      {10, "java.lang.Integer.intValue()"}},
     {initializer(9, "m", "java.util.Map"), result(10, "java.util.Map.get(java.lang.Object)", "java.lang.Integer")}},
    {"RegressionQualifiedInnerAnonymousInherits",
     {{"p/Out.java",
       "package p;\n"
       "\n"
       "class Out {\n"
       "  class Inner {\n"
       "    int size() { return 0; }\n"
       "    void show() {}\n"
       "  }\n"
       "\n"
       "  static void run(Out o) {\n"
       "    Inner anon = o.new Inner() {\n"
       "      void show() {\n"
       "        size();\n"
       "        this.size();\n"
       "      }\n"
       "    };\n"
       "  }\n"
       "\n"
       "  void own() {\n"
       "    Inner viaThis = this.new Inner() {\n"
       "      void show() {\n"
       "        size();\n"
       "      }\n"
       "    };\n"
       "  }\n"
       "}\n"}},
     {{12, "p.Out.Inner.size()"}, {13, "p.Out.Inner.size()"}, {21, "p.Out.Inner.size()"}},
     {}},
    {"RegressionComparatorThenComparing",
     {{"p/Order.java",
       "package p;\n"
       "\n"
       "import java.util.Comparator;\n"
       "\n"
       "record P(String name, int age) {}\n"
       "\n"
       "class Order {\n"
       "  Comparator<P> byNameThenAge() {\n"
       "    return Comparator.comparing(P::name).thenComparing(P::age);\n"
       "  }\n"
       "\n"
       "  Comparator<P> byNameThenAgeLambda() {\n"
       "    return Comparator.comparing(P::name).thenComparing(p -> p.age());\n"
       "  }\n"
       "}\n"}},
     {{9, "java.util.Comparator.comparing(java.util.function.Function)"}, {9, "p.P.name()"},
      {9, "java.util.Comparator.thenComparing(java.util.function.Function)"}, {9, "p.P.age()"},
      {13, "java.util.Comparator.comparing(java.util.function.Function)"}, {13, "p.P.name()"},
      {13, "java.util.Comparator.thenComparing(java.util.function.Function)"}, {13, "p.P.age()"}},
     {}},
    {"RegressionOnlyAccessibleCandidates",
     {{"q/Access.java",
       "package q;\n"
       "class Access {\n"
       "  void f(p.P x, StringBuilder a, StringBuilder b) {\n"
       "    new p.P(\"s\");\n"
       "    x.priv(\"s\");\n"
       "    x.pkg(\"s\");\n"
       "    x.prot(\"s\");\n"
       "    a.append(b);\n"
       "    new AssertionError(\"s\");\n"
       "  }\n"
       "}\n"},
      {"p/P.java",
       "package p;\n"
       "public class P {\n"
       "  private P(String s) {}\n"
       "  public P(Object o) {}\n"
       "  private void priv(String s) {}\n"
       "  public void priv(Object o) {}\n"
       "  void pkg(String s) {}\n"
       "  public void pkg(Object o) {}\n"
       "  protected void prot(String s) {}\n"
       "  public void prot(Object o) {}\n"
       "}\n"}},
     {{4, "p.P.<init>(java.lang.Object)"}, {5, "p.P.priv(java.lang.Object)"}, {6, "p.P.pkg(java.lang.Object)"}, {7, "p.P.prot(java.lang.Object)"}, {8, "java.lang.StringBuilder.append(java.lang.CharSequence)"}, {9, "java.lang.AssertionError.<init>(java.lang.Object)"}},
     {}},
    {"RegressionInferredBoundsDecideApplicability",
     {{"Bounds.java",
       "import java.util.*;\n"
       "class Bounds {\n"
       "  static class Tree {}\n"
       "  static <T extends Tree> T copy(T t) { return t; }\n"
       "  static <T extends Tree> List<T> copy(List<T> ts) { return ts; }\n"
       "  Object f(List<Tree> l) { return copy(l); }\n"
       "  enum E { X, Y }\n"
       "  Object g(E e, E[] rest) { return EnumSet.of(e, rest); }\n"
       "  static class Task<N extends Tree> {\n"
       "    Task(N node, Object array) {}\n"
       "    Task(Task<N> parent, N node) {}\n"
       "    Task<N> child(N n) { return new Task<>(this, n); }\n"
       "  }\n"
       "}\n"}},
     {{6, "Bounds.copy(java.util.List)"}, {8, "java.util.EnumSet.of(java.lang.Enum,java.lang.Enum[])"}, {12, "Bounds.Task.<init>(Bounds.Task,Bounds.Tree)"}},
     {}},
    {"RegressionGenericCallArgumentWithLambda",
     {{"LambdaArgument.java",
       "import java.util.function.Function;\n"
       "class LambdaArgument {\n"
       "  static class Type {}\n"
       "  static class L<A> { <B> L<B> map(Function<A, B> f) { return null; } }\n"
       "  Type erasure(Type t) { return t; }\n"
       "  L<Type> erasure(L<Type> ts) { return ts; }\n"
       "  Object f(L<String> l, Type t) { return erasure(l.map(s -> t)); }\n"
       "}\n"}},
     {{7, "LambdaArgument.erasure(LambdaArgument.L)"}, {7, "LambdaArgument.L.map(java.util.function.Function)"}},
     {}},
    {"RegressionSwitchExpressionOfChars",
     {{"SwitchType.java",
       "class SwitchType {\n"
       "  StringBuilder f(int k, StringBuilder sb) {\n"
       "    var c = switch (k) { case 1 -> 'a'; default -> 'b'; };\n"
       "    return sb.append(c);\n"
       "  }\n"
       "}\n"}},
     {{4, "java.lang.StringBuilder.append(char)"}},
     {}},
    {"RegressionQualifiedTypeMethodReference",
     {{"QualifiedReference.java",
       "import java.util.Comparator;\n"
       "class QualifiedReference {\n"
       "  static class S { String type() { return \"\"; } String name() { return \"\"; } }\n"
       "  Comparator<S> f() { return Comparator.comparing(S::type).thenComparing(QualifiedReference.S::name); }\n"
       "}\n"}},
     {{4, "java.util.Comparator.thenComparing(java.util.function.Function)"}, {4, "QualifiedReference.S.name()"}},
     {}},
    // A generic call whose result is an array of a type still open is an
    // array: the overload taking a List does not apply.
    {"RegressionArrayOfAnOpenTypeIsNoList",
     {{"ToArray.java",
       "import java.util.*;\n"
       "class ToArray {\n"
       "  static String of(String r, List<String> l) { return \"\"; }\n"
       "  static String of(String r, String... a) { return \"\"; }\n"
       "  String map(String s) { return s; }\n"
       "  Integer map(Integer i) { return i; }\n"
       "  String f(List<String> xs) { return of(\"r\", xs.stream().map(this::map).toArray(String[]::new)); }\n"
       "  String g(List<String> xs) { return of(\"r\", xs.stream().toArray(String[]::new)); }\n"
       "  Object h(List<String> xs) { return Objects.requireNonNull(xs.stream().toArray(String[]::new)); }\n"
       "}\n"}},
     {{7, "ToArray.of(java.lang.String,java.lang.String[])"}, {8, "ToArray.of(java.lang.String,java.lang.String[])"},
      {9, "java.util.Objects.requireNonNull(java.lang.Object)"}},
     {}},
    // A multi-catch parameter has the least upper bound of its alternatives:
    // UncheckedIOException's own getCause() is not a member of it.
    {"MultiCatchParameterHasTheAlternativesCommonSupertype",
     {{"MultiCatch.java",
       "import java.io.UncheckedIOException;\n"
       "import java.lang.reflect.UndeclaredThrowableException;\n"
       "class MultiCatch {\n"
       "  Throwable cause(Runnable r) {\n"
       "    try {\n"
       "      r.run();\n"
       "    } catch (UncheckedIOException | UndeclaredThrowableException e) {\n"
       "      return e.getCause();\n"
       "    }\n"
       "    return null;\n"
       "  }\n"
       "  interface Keyed { String key(); }\n"
       "  static class A extends Exception implements Keyed { public String key() { return \"a\"; } }\n"
       "  static class B extends RuntimeException implements Keyed { public String key() { return \"b\"; } }\n"
       "  String key(Runnable r) {\n"
       "    try {\n"
       "      if (r == null) throw new A();\n"
       "      r.run();\n"
       "    } catch (A | B e) {\n"
       "      return e.key() + e.getMessage();\n"
       "    }\n"
       "    return null;\n"
       "  }\n"
       "}\n"}},
     {{8, "java.lang.Throwable.getCause()"}, {20, "java.lang.Throwable.getMessage()"}, {20, "MultiCatch.A.key()"}},
     {result(8, "java.lang.Throwable.getCause()", "java.lang.Throwable")}},
    // ---- code of the JDK's own sources the front end rejected when all of them were analysed together
    // A protected constructor creates an anonymous subclass from another
    // package (JLS 6.6.2.2), though a public one of other arity exists.
    {"JdkProtectedConstructorOfAnonymousSubclass",
     {{"q/Handlers.java",
       "package q;\n"
       "\n"
       "import javax.swing.JComponent;\n"
       "import javax.swing.TransferHandler;\n"
       "\n"
       "class Handlers {\n"
       "  TransferHandler copying() {\n"
       "    return new TransferHandler() {\n"
       "      public int getSourceActions(JComponent c) { return COPY; }\n"
       "    };\n"
       "  }\n"
       "  Object own() { return new p.Base() {}; }\n"
       "  Object named() { return new p.Base(\"name\"); }\n"
       "}\n"},
      {"p/Base.java",
       "package p;\n"
       "\n"
       "public class Base {\n"
       "  protected Base() {}\n"
       "  public Base(String name) {}\n"
       "}\n"}},
     {{8, "javax.swing.TransferHandler.<init>()"}, {12, "p.Base.<init>()"}, {13, "p.Base.<init>(java.lang.String)"}},
     {}},
    // ---- Inference with poly arguments (JLS 15.12.2, 18.2.1, 18.5): methods
    // chosen before a poly argument is typed, exact method references and
    // explicitly typed lambdas, the target over a standalone argument, generic
    // constructor and method references.
    {"RegressionPolyArgumentsInOverloadedCalls",
     {{"Dijkstra.java",
       "import java.util.*;\n"
       "\n"
       "class Dijkstra {\n"
       "  static class Node {\n"
       "    final int cost;\n"
       "    final int d;\n"
       "    Node(int cost, int d) { this.cost = cost; this.d = d; }\n"
       "  }\n"
       "  static class P { int d; String s; }\n"
       "  static int q(int x) { return x; }\n"
       "  static String q(Comparator<P> c) { return \"by d\"; }\n"
       "\n"
       "  int run(List<Node> nodes) {\n"
       "    PriorityQueue<Node> open = new PriorityQueue<>(Comparator.comparingInt(a -> a.cost));\n"
       "    PriorityQueue<Node> byD = new PriorityQueue<Node>(Comparator.comparingInt(n -> n.d));\n"
       "    List<Comparator<Node>> orders = List.of(Comparator.comparingInt(n -> n.cost));\n"
       "    int label = q(Comparator.comparingInt(p -> p.d)).length() + q(3);\n"
       "    open.addAll(nodes);\n"
       "    byD.addAll(nodes);\n"
       "    return open.poll().cost + byD.peek().d + orders.get(0).compare(nodes.get(0), nodes.get(1)) + label;\n"
       "  }\n"
       "}\n"}},
     {{14, "java.util.PriorityQueue.<init>(java.util.Comparator)"},
      {14, "java.util.Comparator.comparingInt(java.util.function.ToIntFunction)"}, {14, "field Dijkstra.Node.cost"},
      {15, "java.util.PriorityQueue.<init>(java.util.Comparator)"}, {15, "field Dijkstra.Node.d"},
      {16, "java.util.List.of(java.lang.Object)"}, {16, "field Dijkstra.Node.cost"},
      {17, "Dijkstra.q(java.util.Comparator)"}, {17, "field Dijkstra.P.d"}, {17, "java.lang.String.length()"},
      {17, "Dijkstra.q(int)"}, {20, "java.util.PriorityQueue.poll()"}, {20, "field Dijkstra.Node.cost"},
      {20, "java.util.PriorityQueue.peek()"}, {20, "field Dijkstra.Node.d"},
      {20, "java.util.Comparator.compare(java.lang.Object,java.lang.Object)"}},
     {argument(16, "java.util.List.of(java.lang.Object)", 0, "java.util.Comparator"),
      result(17, "Dijkstra.q(java.util.Comparator)", "java.lang.String"),
      result(20, "java.util.PriorityQueue.poll()", "Dijkstra.Node")}},
    {"RegressionExactReferencesAndExplicitLambdasInfer",
     {{"Closer.java",
       "import java.io.IOException;\n"
       "import java.util.*;\n"
       "import java.util.stream.*;\n"
       "\n"
       "class Closer {\n"
       "  interface IOFunction<T, R> { R apply(T t) throws IOException; }\n"
       "  interface IOBiFunction<T, U, R> { R apply(T t, U u) throws IOException; }\n"
       "  static class Delegate {\n"
       "    String onClose(Runnable r) { r.run(); return \"closed\"; }\n"
       "  }\n"
       "  static class P { int d; String s; }\n"
       "  static <T, R> R apply(IOFunction<T, R> f, T t) throws IOException { return f.apply(t); }\n"
       "  static <T, U, R> R apply(IOBiFunction<T, U, R> f, T t) throws IOException { return f.apply(t, null); }\n"
       "  static <T, R> R call(IOFunction<T, R> f, T t) throws IOException { return f.apply(t); }\n"
       "\n"
       "  int run(Delegate delegate, Runnable h, List<P> ps) throws IOException {\n"
       "    int n = apply(delegate::onClose, () -> h.run()).length();\n"
       "    boolean closed = call(delegate::onClose, () -> h.run()).isEmpty();\n"
       "    Comparator<P> c = Comparator.comparingInt((P a) -> a.d).thenComparing(a -> a.s.trim());\n"
       "    var byS = Collectors.toMap((P a) -> a.s, a -> a.d);\n"
       "    return (closed ? n : 0) + ps.stream().collect(byS).get(\"x\").intValue() + "
       "c.compare(ps.get(0), ps.get(1));\n"
       "  }\n"
       "}\n"}},
     {{17, "Closer.apply(Closer.IOFunction,java.lang.Object)"}, {17, "Closer.Delegate.onClose(java.lang.Runnable)"},
      {17, "java.lang.Runnable.run()"}, {17, "java.lang.String.length()"},
      {18, "Closer.call(Closer.IOFunction,java.lang.Object)"}, {18, "Closer.Delegate.onClose(java.lang.Runnable)"},
      {18, "java.lang.Runnable.run()"}, {18, "java.lang.String.isEmpty()"},
      {19, "java.util.Comparator.comparingInt(java.util.function.ToIntFunction)"}, {19, "field Closer.P.d"},
      {19, "java.util.Comparator.thenComparing(java.util.function.Function)"}, {19, "field Closer.P.s"},
      {19, "java.lang.String.trim()"},
      {20, "java.util.stream.Collectors.toMap(java.util.function.Function,java.util.function.Function)"},
      {20, "field Closer.P.s"}, {20, "field Closer.P.d"},
      {21, "java.util.stream.Stream.collect(java.util.stream.Collector)"}, {21, "java.util.Map.get(java.lang.Object)"},
      {21, "java.lang.Integer.intValue()"}},
     {result(17, "Closer.apply(Closer.IOFunction,java.lang.Object)", "java.lang.String"),
      result(18, "Closer.call(Closer.IOFunction,java.lang.Object)", "java.lang.String"),
      argument(18, "Closer.call(Closer.IOFunction,java.lang.Object)", 1, "java.lang.Runnable"),
      initializer(20, "byS", "java.util.stream.Collector"),
      result(21, "java.util.Map.get(java.lang.Object)", "java.lang.Integer")}},
    {"RegressionTargetTypeOverStandaloneArgument",
     {{"Folds.java",
       "import java.math.BigDecimal;\n"
       "import java.util.*;\n"
       "import java.util.function.BiFunction;\n"
       "\n"
       "class Folds {\n"
       "  static <T, U> U fold(Iterable<T> xs, U zero, BiFunction<U, ? super T, U> f) {\n"
       "    U acc = zero;\n"
       "    for (T x : xs) acc = f.apply(acc, x);\n"
       "    return acc;\n"
       "  }\n"
       "\n"
       "  BigDecimal run(List<Integer> in) {\n"
       "    List<BigDecimal> running = fold(in, List.of(), (l, i) -> {\n"
       "      List<BigDecimal> next = new ArrayList<>(l);\n"
       "      next.add(l.isEmpty() ? BigDecimal.valueOf(i) : l.get(l.size() - 1).add(BigDecimal.valueOf(i)));\n"
       "      return next;\n"
       "    });\n"
       "    List<BigDecimal> kept = fold(in, new ArrayList<>(), (l, i) -> {\n"
       "      l.add(l.isEmpty() ? BigDecimal.valueOf(i) : l.get(0).max(BigDecimal.valueOf(i)));\n"
       "      return l;\n"
       "    });\n"
       "    List<BigDecimal> none = fold(in, Collections.emptyList(), "
       "(l, i) -> l.isEmpty() ? l : List.of(l.get(0).negate()));\n"
       "    List<BigDecimal> reduced = in.stream().reduce(List.of(), (l, i) -> {\n"
       "      List<BigDecimal> next = new ArrayList<>(l);\n"
       "      next.add(BigDecimal.valueOf(i).add(l.isEmpty() ? BigDecimal.ONE : l.get(0).abs()));\n"
       "      return next;\n"
       "    }, (x, y) -> x);\n"
       "    return running.get(0).add(kept.get(0)).add(none.get(0)).add(reduced.get(0));\n"
       "  }\n"
       "}\n"}},
     {{13, "Folds.fold(java.lang.Iterable,java.lang.Object,java.util.function.BiFunction)"},
      {13, "java.util.List.of()"},
      {15, "java.util.List.get(int)"}, {15, "java.math.BigDecimal.add(java.math.BigDecimal)"},
      {18, "Folds.fold(java.lang.Iterable,java.lang.Object,java.util.function.BiFunction)"},
      {18, "java.util.ArrayList.<init>()"}, {19, "java.util.ArrayList.get(int)"},
      {19, "java.math.BigDecimal.max(java.math.BigDecimal)"},
      {22, "Folds.fold(java.lang.Iterable,java.lang.Object,java.util.function.BiFunction)"},
      {22, "java.util.Collections.emptyList()"}, {22, "java.math.BigDecimal.negate()"},
      {23, "java.util.stream.Stream.reduce(java.lang.Object,java.util.function.BiFunction,"
           "java.util.function.BinaryOperator)"},
      {23, "java.util.List.of()"}, {25, "java.math.BigDecimal.abs()"}},
     {result(15, "java.util.List.get(int)", "java.math.BigDecimal"),
      result(19, "java.util.ArrayList.get(int)", "java.math.BigDecimal"),
      result(22, "java.util.List.get(int)", "java.math.BigDecimal"),
      result(25, "java.util.List.get(int)", "java.math.BigDecimal")}},
    {"RegressionGenericConstructorAndMethodReferenceArguments",
     {{"Index.java",
       "import java.util.*;\n"
       "import java.util.stream.*;\n"
       "\n"
       "class Index {\n"
       "  int run(List<String> words) {\n"
       "    int shortest = words.stream().collect(Collectors.groupingBy(String::length, TreeMap::new, "
       "Collectors.counting())).firstKey().intValue();\n"
       "    String first = words.stream().collect(Collectors.toMap(w -> w, w -> w.length(), (a, b) -> a, "
       "TreeMap::new)).firstKey().trim();\n"
       "    String least = words.stream().collect(Collectors.toCollection(TreeSet::new)).first().trim();\n"
       "    String most = words.stream().collect(Collectors.toCollection(() -> new TreeSet<>())).last().trim();\n"
       "    String head = words.stream().collect(Collectors.collectingAndThen(Collectors.toList(), "
       "Collections::unmodifiableList)).get(0).trim();\n"
       "    return shortest + first.length() + least.length() + most.length() + head.length();\n"
       "  }\n"
       "}\n"}},
     {{6, "java.util.stream.Collectors.groupingBy(java.util.function.Function,java.util.function.Supplier,"
          "java.util.stream.Collector)"},
      {6, "java.lang.String.length()"}, {6, "java.util.TreeMap.<init>()"},
      {6, "java.util.stream.Collectors.counting()"},
      {6, "java.util.TreeMap.firstKey()"}, {6, "java.lang.Integer.intValue()"},
      {7, "java.util.stream.Collectors.toMap(java.util.function.Function,java.util.function.Function,"
          "java.util.function.BinaryOperator,java.util.function.Supplier)"},
      {7, "java.util.TreeMap.<init>()"}, {7, "java.util.TreeMap.firstKey()"}, {7, "java.lang.String.trim()"},
      {8, "java.util.stream.Collectors.toCollection(java.util.function.Supplier)"}, {8, "java.util.TreeSet.<init>()"},
      {8, "java.util.TreeSet.first()"}, {8, "java.lang.String.trim()"},
      {9, "java.util.stream.Collectors.toCollection(java.util.function.Supplier)"}, {9, "java.util.TreeSet.<init>()"},
      {9, "java.util.TreeSet.last()"}, {9, "java.lang.String.trim()"},
      {10, "java.util.stream.Collectors.collectingAndThen(java.util.stream.Collector,java.util.function.Function)"},
      {10, "java.util.stream.Collectors.toList()"}, {10, "java.util.Collections.unmodifiableList(java.util.List)"},
      {10, "java.util.List.get(int)"}, {10, "java.lang.String.trim()"}},
     {result(6, "java.util.stream.Stream.collect(java.util.stream.Collector)", "java.util.TreeMap"),
      result(6, "java.util.TreeMap.firstKey()", "java.lang.Integer"),
      result(7, "java.util.TreeMap.firstKey()", "java.lang.String"),
      result(8, "java.util.TreeSet.first()", "java.lang.String"),
      result(9, "java.util.TreeSet.last()", "java.lang.String"),
      result(10, "java.util.List.get(int)", "java.lang.String")}},
  };
  // An entry added above is picked up by three tests without further work: the front end analyses
  // it, javac compiles it, and its line numbers and name are checked. A program that javac rejects
  // can't be put here, because the front end's error count is expected to be zero for each entry.
  return all;
}

// Serves the failure messages only. Lines count from 1 to match the expectations, and getline
// drops the newline, so the text fits between the backquotes that at() puts round it.
std::string sourceLine(const std::string& text, int line) {
  std::istringstream in(text);
  std::string s;
  for (int i = 1; std::getline(in, s); ++i) {
    if (i == line) return s;
  }
  // Reached for a line below 1 or past the end. A message with a wrong line number is still
  // printed whole, instead of the lookup failing inside the report.
  return "<no such line>";
}

// Lists what was found at a line, one site to a row: kind, target, a colon and the type, then the
// argument types in parentheses. The row for Math.max(i, 2L) ends in
// "java.lang.Math.max(long,long) : long (int, long)", which shows the chosen parameters and the
// arguments as written side by side.
std::string describe(const std::vector<const Site*>& sites) {
  // Says so in words, because a bare heading with nothing under it would leave open whether the
  // line had no sites or the report was cut short.
  if (sites.empty()) return "    (no sites)\n";
  std::string out;
  for (const Site* s : sites) {
    out += std::string("    ") + testing_model::exprKindName(s->kind) + " " + s->target + " : " + s->type;
    // Parentheses are printed only if there are arguments, so a variable and a call without
    // arguments have rows of the same form and differ in the kind at the front.
    if (!s->argumentTypes.empty()) {
      out += " (";
      // The separator goes before each type but the first, so none is left over at the end.
      for (std::size_t i = 0; i < s->argumentTypes.size(); ++i) out += (i == 0 ? "" : ", ") + s->argumentTypes[i];
      out += ")";
    }
    out += "\n";
  }
  return out;
}

// Runs once for each fixture. ModelFixture supplies analyse and unit, which run the front end and
// find a unit of its result, and the parameter interface supplies GetParam. The helpers are static
// and work only on the fixture and model passed in; they report with ADD_FAILURE, so one run shows
// all mismatches of a fixture instead of stopping at the first.
class Attribution : public testing_model::ModelFixture, public ::testing::WithParamInterface<Fixture> {
 protected:
  // Where a failure points: fixture, file line and its text.
  static std::string at(const Fixture& fx, int line) {
    // Gives, for example, "NumericPromotion p/Promote.java:5" followed by the text of that line in
    // backquotes. It takes the first file without asking, which is right because the expectations
    // refer to no other.
    return std::string(fx.name) + " " + fx.files.front().first + ":" + std::to_string(line) + "  `" +
           sourceLine(fx.files.front().second, line) + "`";
  }

  // The sites of a line form a multiset: each expected rendering takes one
  // site of its own.
  static void checkSites(const Fixture& fx, const UnitModel& model) {
    // The distinct lines that have expectations. They are gathered first because all wants of one
    // line must draw on the same pool of sites; handling the wants one by one, each with a fresh
    // pool, would let a single site satisfy two of them.
    std::vector<int> lines;
    for (const SiteWant& want : fx.sites) lines.push_back(want.line);
    std::sort(lines.begin(), lines.end());
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    for (const int line : lines) {
      // Kept unchanged beside the shrinking copy below, so that a failure can show everything
      // found at the line, including sites that earlier wants have already taken.
      const std::vector<const Site*> found = testing_model::sitesAt(model, line);
      std::vector<const Site*> unused = found;
      // Goes through the wants in the order written, but the order doesn't affect the result: two
      // wants compete for a site only if their texts are equal, and then either may take it.
      for (const SiteWant& want : fx.sites) {
        // The wants of other lines are dealt with in their own pass of the outer loop.
        if (want.line != line) continue;
        const auto hit =
            std::find_if(unused.begin(), unused.end(), [&](const Site* s) { return s->target == want.target; });
        if (hit != unused.end()) {
          // A site is used up by its match. For c.link.link.values[0] the fixture lists "field
          // p.Chain.link" twice; had the front end produced one such site, the first want would
          // take it and the second would fail. Without the erase both would pass.
          unused.erase(hit);
          continue;
        }
        // Reports the missing rendering and goes on with the next want. What remains in unused at
        // the end is not reported, so a fixture names just the sites it is about.
        ADD_FAILURE() << at(fx, line) << "\n  expected: " << want.target << "\n  found at that line:\n"
                      << describe(found);
      }
    }
  }

  // Checks types separately from targets, since the right method can be chosen and still get the
  // wrong result type. A want whose site is missing altogether fails here too, with "no such
  // expression", besides any failure checkSites gave for that site.
  static void checkTypes(const Fixture& fx, const UnitModel& model) {
    for (const TypeWant& want : fx.types) {
      // Collects the types of all expressions that fit the description, since a rendering can
      // occur more than once on a line. It decides the result and also supplies the message.
      std::vector<std::string> seen;
      if (want.subject == TypeWant::Subject::initializer) {
        for (const auto& init : model.initializers) {
          // Both the line and the variable's name must agree, so two variables declared on one
          // line are kept apart.
          if (init.line == want.line && init.variable == want.what) seen.push_back(init.type);
        }
      } else {
        for (const Site* s : testing_model::sitesAt(model, want.line)) {
          // The rendering must match exactly, as in checkSites. For an argument want this is the
          // rendering of the call that receives the argument, not of the argument.
          if (s->target != want.what) continue;
          if (want.subject == TypeWant::Subject::site) {
            // The type of the site's expression: the result type of a call, the created class of
            // an instance creation, or the type of a variable where it is used.
            seen.push_back(s->type);
          } else if (want.argument < static_cast<int>(s->argumentTypes.size())) {
            // The condition above has made sure that the index is below the number of arguments,
            // so a call with too few of them adds nothing and the want fails as not found instead
            // of reading past the end. The cast only changes the type, since argument() is given
            // indices from 0.
            seen.push_back(s->argumentTypes[static_cast<std::size_t>(want.argument)]);
          }
        }
      }
      // One match is enough. If a rendering occurs twice on a line with different types, the want
      // passes when either has the expected type, so put such expressions on separate lines when
      // each needs checking.
      if (std::find(seen.begin(), seen.end(), want.type) != seen.end()) continue;
      // Words the subject for the message: "initializer of w", the bare rendering of a site, or
      // "argument 0 of p.Sum.sum(int[])". The explicit std::string gives the branches a common
      // type and makes the plus signs join strings, not pointers.
      std::string subject = want.subject == TypeWant::Subject::initializer ? std::string("initializer of ") + want.what
                            : want.subject == TypeWant::Subject::site
                                ? std::string(want.what)
                                : "argument " + std::to_string(want.argument) + " of " + want.what;
      // All candidate types in one line, separated by commas. It stays empty when nothing matched,
      // and the message then says that there was no such expression.
      std::string got;
      for (const std::string& t : seen) got += (got.empty() ? "" : ", ") + t;
      // The last part lists all sites of the line whatever the subject, because a wrong type often
      // starts with a wrong target elsewhere in the same expression. In a chain such as
      // map.get(k).get(0).intValue(), the rows show which link lost its type.
      ADD_FAILURE() << at(fx, want.line) << "\n  expected type of " << subject << ": " << want.type
                    << "\n  found: " << (seen.empty() ? std::string("no such expression") : got)
                    << "\n  sites at that line:\n" << describe(testing_model::sitesAt(model, want.line));
    }
  }
};

// The steps run from the coarse to the fine: the front end's status, its error count, the presence
// of the unit, expressions without a type, then the expected sites and types. Only the steps that
// the later ones can't do without are fatal.
TEST_P(Attribution, ResolvesSitesAndTypes) {
  const Fixture& fx = GetParam();
  // Fatal, because without a completed run there is no model to compare with. All files of the
  // fixture are passed together, which lets the first one refer to classes declared in a later
  // one, as RegressionMemberTypeInheritedFromLaterFile requires.
  ASSERT_EQ(analyse(fx.files, true), kFrontEndOk) << fx.name;
  // Not fatal on purpose of the comparison below: when a valid program is rejected, the failures
  // on sites and types that follow help to show which name was resolved wrongly.
  EXPECT_EQ(front_end_error_count(), 0) << fx.name << ": errors reported for valid Java";
  // Only the first file's unit is walked. Further files supply declarations to it; calls inside
  // their own bodies, such as the new Config() in QualifiedNames, are covered by the error count
  // alone.
  const a_compilation_unit* u = unit(fx.files.front().first);
  ASSERT_NE(u, nullptr) << fx.name;
  const UnitModel model = testing_model::walkUnit(u);
  // Applies to the whole unit, including lines that no expectation mentions. A fixture with empty
  // lists would therefore still fail if any of its expressions were left without a type.
  for (const int line : model.untypedLines) ADD_FAILURE() << at(fx, line) << "\n  an expression without a type";
  checkSites(fx, model);
  checkTypes(fx, model);
}

// Names each case after its fixture instead of its index, so a case keeps its name when entries
// are inserted before it. The VarInference fixture runs as
// Fixtures/Attribution.ResolvesSitesAndTypes/VarInference, which can be given to --gtest_filter to
// run it alone.
INSTANTIATE_TEST_SUITE_P(Fixtures, Attribution, ::testing::ValuesIn(fixtures()),
                         [](const ::testing::TestParamInfo<Fixture>& info) { return std::string(info.param.name); });

// The expectations are only as good as the Java they describe: every fixture
// must compile. javac runs for several fixtures at a time.
TEST(AttributionFixtures, AreValidJava) {
  // Skipped, not failed, when the tool is absent, because this test judges the fixtures and not
  // the front end.
  if (!testing_java::jdkTool("javac")) GTEST_SKIP() << "javac not found";
  const std::vector<Fixture>& all = fixtures();
  // hardware_concurrency may return 0 when the number is unknown. The lower bound of 1 then keeps
  // the loop below moving, since parallel is also its step and a step of 0 would never end.
  const std::size_t parallel = std::max(1u, std::thread::hardware_concurrency());
  // Works in batches of that size. With 8 threads and 20 fixtures, first takes the values 0, 8 and
  // 16, and the last batch holds the four fixtures 16 to 19.
  for (std::size_t first = 0; first < all.size(); first += parallel) {
    std::vector<std::future<std::string>> runs;
    // The minimum cuts the last batch off at the end of the list when the number of fixtures is
    // not a multiple of the batch size.
    for (std::size_t i = first; i < std::min(all.size(), first + parallel); ++i) {
      // The launch policy forces a thread for each run; with the default policy the library may
      // put the work off until get, and the runs would follow one another. The capture binds a
      // reference to the element itself, as i changes while the thread runs, and the element lives
      // in the static list.
      runs.push_back(std::async(std::launch::async, [&fx = all[i]] {
        // Created inside the task, so each run has its own directory. Fixtures share file names,
        // for example p/Out.java occurs in two of them, and in a common directory parallel runs
        // would overwrite each other's sources.
        const testing_fs::TempDir dir;
        return testing_java::compileJava(dir, fx.files);
      }));
    }
    // Collects in the order started, so future number i - first belongs to fixture i. The loop
    // also ends the batch: get waits for its run, and no run of the next batch starts before all
    // of this one are done.
    for (std::size_t i = first; i < first + runs.size(); ++i) {
      // The comparison is made here and not in the task, so the failure is recorded by the test's
      // own thread along with the fixture's name. get may be called just once on each future,
      // which this loop respects.
      EXPECT_EQ(runs[i - first].get(), "") << all[i].name;
    }
  }
}

// Expectations must point into their file, and fixture names must be unique.
TEST(AttributionFixtures, ExpectationsPointIntoTheirFile) {
  // Needs neither javac nor a JDK, since it looks only at the tables. A slip in a line number is
  // thus reported as such, even on a machine where the other tests can't run.
  std::vector<std::string> names;
  for (const Fixture& fx : fixtures()) {
    names.emplace_back(fx.name);
    const std::string& text = fx.files.front().second;
    // The number of newlines is the number of lines because each fixture's source ends with one:
    // "a\nb\n" counts 2. A source without the final newline would come out one short, and an
    // expectation on its last line would be refused. The cast allows the comparison with the
    // signed line numbers.
    const int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    // The check covers the range only. An expectation that points to a wrong line inside the file
    // passes here and shows up in ResolvesSitesAndTypes, whose message quotes the text of the
    // line.
    for (const SiteWant& want : fx.sites) {
      EXPECT_TRUE(want.line >= 1 && want.line <= lines) << fx.name << ": line " << want.line << " " << want.target;
    }
    // The same range check for types. For these, what is printed to identify the entry, since it
    // holds the variable's name or the rendering.
    for (const TypeWant& want : fx.types) {
      EXPECT_TRUE(want.line >= 1 && want.line <= lines) << fx.name << ": line " << want.line << " " << want.what;
    }
  }
  // Sorting brings equal names together, which adjacent_find needs because it compares neighbours
  // only.
  std::sort(names.begin(), names.end());
  // adjacent_find returns the end when no two neighbours are equal, so equality with the end means
  // that all names differ. The names become test names, and a repeated one could not be told from
  // the other.
  EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
}

// Declarations alone, without bodies: methods and constructors render with
// their declaring class (member, nested and local classes) and their erased
// parameter types (type variables by their first bound, arrays, varargs).
class DeclaredMethods : public testing_model::ModelFixture {};

// Looks at the list of declared methods in the model, not at its sites, so a failure here points
// to the rendering or to the declared types and not to the choice between overloads. The other
// tests rely on the same renderings.
TEST_F(DeclaredMethods, RenderWithDeclaringClassAndErasedParameters) {
  const testing_java::Sources files = {
      {"p/Decl.java",
       "package p;\n"
       "\n"
       "import java.util.List;\n"
       "import java.util.Map;\n"
       "\n"
       "class Decl {\n"
       "  Decl(long big, char[][] grid) {}\n"
       "\n"
       "  class Inner {\n"
       "    void m(int n, String[] rest) {}\n"
       "  }\n"
       "\n"
       "  static <T extends CharSequence> int len(T t) { return 0; }\n"
       "  static <T extends Object & Comparable<T>> void max(T a) {}\n"
       "  <K, V extends List<K>> void put(Map<K, V> map, V[] values, int... counts) {}\n"
       "\n"
       "  static class Nested<E extends Number> {\n"
       "    void add(E e, Map.Entry<String, E> entry) {}\n"
       "  }\n"
       "\n"
       "  void run() {\n"
       "    class Local {\n"
       "      void f(Local self) {}\n"
       "    }\n"
       "  }\n"
       "}\n"}};
  // Fatal, since the unit looked up next exists only after a completed run.
  ASSERT_EQ(analyse(files, true), kFrontEndOk);
  EXPECT_EQ(front_end_error_count(), 0);
  const UnitModel model = testing_model::walkUnit(unit("p/Decl.java"));
  // Shows what erasure does to each parameter. T extends Object & Comparable<T> gives Object, its
  // first bound; V extends List<K> makes V[] a java.util.List[]; int... is int[]. Member classes
  // are joined by dots, while the local class keeps its binary form p.Decl$1Local, both as the
  // declaring class and as a parameter type.
  const SiteWant expected[] = {
      {7, "p.Decl.<init>(long,char[][])"},
      {10, "p.Decl.Inner.m(int,java.lang.String[])"},
      {13, "p.Decl.len(java.lang.CharSequence)"},
      {14, "p.Decl.max(java.lang.Object)"},
      {15, "p.Decl.put(java.util.Map,java.util.List[],int[])"},
      {18, "p.Decl.Nested.add(java.lang.Number,java.util.Map.Entry)"},
      {21, "p.Decl.run()"},
      {23, "p.Decl$1Local.f(p.Decl$1Local)"},
  };
  // Each expectation is looked up by its line among all declared methods. Methods that no entry
  // names are accepted, so the list needn't mention constructors the compiler supplies.
  for (const SiteWant& want : expected) {
    // Gathers the renderings of all methods declared on the line, so a failure can show what stood
    // there in place of the expected one.
    std::string atLine;
    bool found = false;
    for (const auto& m : model.methods) {
      if (m.line != want.line) continue;
      // Once true it stays true, so another method on the same line can't undo a match.
      found = found || m.rendering == want.target;
      atLine += "\n    " + m.rendering;
    }
    // Checked after the inner loop, when the list of what was declared there is complete. If no
    // method has that line, the message says so, which points to a wrong position and not to a
    // wrong rendering.
    EXPECT_TRUE(found) << "line " << want.line << ": expected " << want.target << "\n  declared there:"
                       << (atLine.empty() ? std::string(" nothing") : atLine);
  }
}

// An instanceof with a type pattern keeps the pattern, and the pattern its
// variable, typed as written (the fixture compiles with javac 17).
class InstanceofPattern : public testing_model::ModelFixture {};

// Goes through the tree by hand instead of using walkUnit, because the pattern and its variable
// are properties of the instanceof expression and not sites of a name. Each pointer is checked by
// a fatal assertion before it is followed, so a missing node fails the test and doesn't crash it.
TEST_F(InstanceofPattern, KeepsThePatternAndItsVariable) {
  // The condition holds two operands on purpose. The second, s.isEmpty(), uses the pattern's
  // variable, so the analysis succeeds without errors only if the variable is in scope to the
  // right of the &&.
  ASSERT_EQ(analyse({{"p/Pat.java",
                      "package p;\n"
                      "\n"
                      "class Pat {\n"
                      "  boolean test(Object o) { return o instanceof String s && s.isEmpty(); }\n"
                      "}\n"}},
                    true),
            kFrontEndOk);
  EXPECT_EQ(front_end_error_count(), 0);
  // The cast to a method is valid because test is the only member of that name in Pat. A null
  // pointer passes through the cast unchanged and is caught by the assertion that follows.
  const auto* test = static_cast<const a_method*>(member(type(unit("p/Pat.java"), "Pat"), "test"));
  ASSERT_NE(test, nullptr);
  ASSERT_NE(test->body, nullptr);
  // The head of the body's statements. The method has a single statement, the return, so this is
  // the one that holds the expression.
  const a_statement* ret = test->body->statements;
  ASSERT_TRUE(ret != nullptr && ret->kind == stmk_return && ret->expr != nullptr);
  // The root of the returned expression is the && operation, since instanceof binds more tightly.
  // Its operands are the instanceof and the call of isEmpty.
  ASSERT_EQ(ret->expr->kind, ek_operation);
  // Points to the first operand, the left side of the &&.
  const an_expr* instanceOf = ret->expr->operands;
  ASSERT_TRUE(instanceOf != nullptr && instanceOf->kind == ek_instanceof);
  // The pattern is fetched through this accessor, which hides where the tree keeps it.
  const an_expr* pattern = pattern_of(instanceOf);
  ASSERT_NE(pattern, nullptr);
  EXPECT_EQ(pattern->kind, ek_pattern);
  const a_variable* variable = pattern_variable_of(pattern);
  ASSERT_NE(variable, nullptr);
  EXPECT_EQ(testing_model::nameOf(variable), "s");
  // Two steps lead to the type: the variable refers to its type through a node that has a type of
  // its own. Both are checked before the declaration behind them is read.
  ASSERT_TRUE(variable->type != nullptr && variable->type->type != nullptr);
  // nameOf gives the simple name here, so the expectation is String and not java.lang.String as in
  // the renderings of the other tests.
  EXPECT_EQ(testing_model::nameOf(variable->type->type->declaration), "String");
  // Other expressions carry no extension record.
  EXPECT_EQ(ret->expr->extension, nullptr);
  // The plain variable o, below the instanceof. Together with the && above it, this shows on both
  // sides of the node that the record isn't attached to expressions that have no use for it.
  EXPECT_EQ(instanceOf->operand->extension, nullptr);
}


// ---- the query helper itself, over hand-built models ----------------------

constexpr unsigned int kFirstSequence = 100;

// Every place a resolved name can sit is reached: bodies of methods, of
// initialization blocks, of member, local and anonymous classes, field
// initializers (arrays too), every statement operand, lambda bodies, switch
// groups and guards, deeply nested expressions, and a cyclic chain ends.
TEST(ModelQuery, WalkReachesEverySite) {
  // Builds the tree by hand, without the front end, so that the walk is tested apart from the
  // parser and the analysis. Nearly all places get a line number of their own, from 2 to 17, and a
  // line missing from the result names the place the walk didn't reach. The model need not be
  // valid Java.
  hand_model::HandModel hm;
  a_compilation_unit* u = hm.sourceUnit("p/W.java", "p");
  a_reference_type* w = hm.topType(u, "W");
  // The method that the calls below refer to. Its one parameter makes the rendering
  // p.W.target(int), which is what a line shows when its call was reached.
  a_method* target = hm.method(w, "target", hm.ref(tk_void));
  hm.parameter(target, "n", hm.ref(tk_int));
  a_method* m = hm.method(w, "m", hm.ref(tk_void));
  // Typed as W, so its use is rendered as "param s" and, as an argument, has the type p.W,
  // different from the int of x.
  a_variable* s = hm.parameter(m, "s", hm.ref(w));
  const auto at = [](an_expr* e, int line) {
    e->position = kFirstSequence + static_cast<unsigned int>(line);
    return e;
  };
  // The call is given no arguments although target declares a parameter. That does no harm,
  // because the rendering comes from the method's declaration and not from what is passed.
  const auto callAt = [&](int line) { return at(hm.call(target, nullptr, {}), line); };
  const auto stmtAt = [&](int line) { return hm.exprStmt(callAt(line)); };

  // Created empty because the local variable and the local class below need its scope, while its
  // statements need those in turn. They are linked in after everything has been built.
  a_statement* body = hm.block({});
  body->scope = hm.blockScope(m->parameters);
  m->body = body;
  a_variable* x = hm.local(body->scope, "x", hm.ref(tk_int), hm.init(callAt(2)));
  an_expr* lambda = at(hm.expr(ek_lambda), 3);
  hm.extension(lambda).lambda_block = hm.block({stmtAt(3)});
  // Covers an expression that belongs directly to a statement, the condition, and one in a nested
  // statement. The lambda is put in the then branch, so reaching its body takes a descent through
  // statement, expression and block.
  a_statement* iff = hm.stmt(stmk_if);
  iff->expr = at(hm.use(s), 3);
  iff->then_statement = hm.exprStmt(lambda);
  a_statement* tryStmt = hm.stmt(stmk_try);
  tryStmt->try_block = hm.block({stmtAt(4)});
  // Only the block of the clause is filled in. The walk must get by without a parameter or its
  // types.
  tryStmt->catches = hm.arena().make<a_catch_clause>();
  tryStmt->catches->block = hm.block({stmtAt(5)});
  tryStmt->finally_block = hm.block({stmtAt(6)});
  a_statement* sw = hm.stmt(stmk_switch);
  sw->groups = hm.arena().make<a_switch_block_statement_group>();
  sw->groups->labels = hm.arena().make<a_switch_label>();
  sw->groups->labels->guard = at(hm.use(x), 7);
  sw->groups->statements = stmtAt(8);
  an_expr* generated = at(hm.expr(ek_explicit_constructor_invocation), 9);
  generated->is_generated = true;
  generated->constructor = hm.constructor(w, true);
  // An anonymous class reached only through its creation.
  a_reference_type* anonymous = hm.localType(u, hm.scope(sk_block, nullptr, nullptr), "");
  anonymous->binary_name = "p/W$1";
  a_method* run = hm.method(anonymous, "run", hm.ref(tk_void));
  run->body = hm.block({stmtAt(11)});
  an_expr* creation = at(hm.expr(ek_new), 10);
  // This link, kept in the extension record, is the only way from the body to the class.
  hm.extension(creation).anonymous_class = anonymous;
  // A local class listed in the body's block scope.
  a_reference_type* local = hm.localType(u, body->scope, "L");
  local->binary_name = "p/W$1L";
  hm.method(local, "f", hm.ref(tk_void))->body = hm.block({stmtAt(12)});
  // Nesting far deeper than a recursive walk could follow.
  an_expr* deep = at(hm.use(s), 13);
  for (int i = 0; i < 200000; ++i) deep = hm.operation(ok_parenthesis, {deep});
  // Arguments chained in a cycle.
  an_expr* first = at(hm.use(x), 14);
  an_expr* second = at(hm.use(s), 14);
  an_expr* cyclic = at(hm.call(target, nullptr, {first, second}), 14);
  second->next = first;
  // Puts the finished statements into the body. The walk starts from the unit and reaches them
  // through W, m and this chain; a statement left out here would take its lines out of the result.
  body->statements = hm.chain<a_statement>({hm.declaration(x, x), iff, tryStmt, sw, hm.exprStmt(generated),
                                            hm.exprStmt(creation), hm.exprStmt(deep), hm.exprStmt(cyclic)});

  hm.field(w, "table", hm.arrayOf(hm.ref(tk_int)), hm.arrayInit({hm.init(callAt(15))}));
  hm.initializationBlock(w, hm.block({stmtAt(16)}));
  a_reference_type* inner = hm.memberType(w, "Inner");
  hm.method(inner, "g", hm.ref(tk_void))->body = hm.block({stmtAt(17)});

  const UnitModel model = testing_model::walkUnit(u, kFirstSequence);
  // A multiset compares without regard to the order of the walk but still counts repeats, so a
  // site visited twice fails. It is compared as a whole, which makes extra sites a fault here,
  // whereas the fixtures above tolerate them.
  std::multiset<std::pair<int, std::string>> got;
  for (const Site& site : model.sites) got.emplace(site.line, site.target);
  const std::multiset<std::pair<int, std::string>> expected = {
      {2, "p.W.target(int)"},  {3, "p.W.target(int)"}, {3, "param s"},          {4, "p.W.target(int)"},
      {5, "p.W.target(int)"},  {6, "p.W.target(int)"}, {7, "local x"},          {8, "p.W.target(int)"},
      {10, "?error:<init>"},   {11, "p.W.target(int)"}, {12, "p.W.target(int)"}, {13, "param s"},
      {14, "p.W.target(int)"}, {14, "local x"},         {14, "param s"},         {15, "p.W.target(int)"},
      {16, "p.W.target(int)"}, {17, "p.W.target(int)"}};
  EXPECT_EQ(got, expected);
  for (const Site& site : model.sites) {
    if (site.line == 14 && site.kind == ek_call) {
      EXPECT_EQ(site.argumentTypes, (std::vector<std::string>{"int", "p.W"}));
    }
  }
}

// How declarations and types are shown.
TEST(ModelQuery, Renderings) {
  // Fixes the exact strings that all expectations in these tests are written in. The tree is built
  // by hand, which also gives cases that valid Java wouldn't leave behind, such as a set of
  // overloads without a choice or a declaration marked as an error.
  hand_model::HandModel hm;
  // The path says p while the package is p.q. The expected names begin with p.q, so they must come
  // from the package and not from the directory of the file.
  a_compilation_unit* u = hm.sourceUnit("p/R.java", "p.q");
  a_reference_type* r = hm.topType(u, "R");
  a_reference_type* inner = hm.memberType(r, "Inner");
  // An interface nested two levels deep. The kind of the type doesn't show in its name, and each
  // level adds one dot: p.q.R.Inner.Deeper.
  a_reference_type* deeper = hm.memberType(inner, "Deeper", dk_interface);
  a_reference_type* local = hm.localType(u, hm.blockScope(r->members), "L");
  // A local class is rendered from its binary name: the slashes turn into dots and the rest stays,
  // so p/q/R$1L becomes p.q.R$1L. Member classes are built from their enclosing classes instead
  // and have no dollar sign.
  local->binary_name = "p/q/R$1L";
  a_method* h = hm.method(deeper, "h", hm.ref(tk_void));
  // An array of arrays, to show that the brackets are repeated: char[][].
  hm.parameter(h, "grid", hm.arrayOf(hm.arrayOf(hm.ref(tk_char))));
  hm.parameter(h, "owner", hm.ref(inner));
  // A constructor is shown as <init> whatever its class is called, after the name of that class.
  a_method* make = hm.constructor(local);
  hm.parameter(make, "flag", hm.ref(tk_boolean));
  // Stands where a single method should be when no overload has been chosen. It is rendered as
  // "?overload:f", with the question mark that the corpus test looks for when it counts unresolved
  // calls.
  auto* overloads = hm.arena().make<an_overload_set>();
  overloads->kind = dk_overload_set;
  hm.setName(overloads, "f");
  a_method* missing = hm.method(r, "g", hm.ref(tk_void));
  // The flag wins over everything else that is known. The method has a class and a return type,
  // but it is shown as "?error:g" without its class or parameters.
  missing->is_error = true;
  a_variable* field = hm.field(inner, "count", hm.ref(tk_long));
  // This adds a third parameter to h, made above with two. The rows are rendered after it, so h is
  // expected with (char[][],p.q.R.Inner,int); moving this line below the rows would change that
  // text.
  a_variable* param = hm.parameter(h, "p", hm.ref(tk_int));
  // Made without a field's class or a method's parameter list around it, and shown as a local
  // variable.
  a_variable* local_variable = hm.variable("v", hm.ref(tk_int));
  a_variable* unknown = hm.variable("u", hm.ref(tk_error));
  // As with the method above, the flag replaces the usual prefix: without it a variable made this
  // way would be shown as "local u".
  unknown->is_error = true;

  // Each row holds the string produced and the one expected. The calls are made while the array is
  // filled, so the tree must be complete by now. The row for the null type matches the "null" that
  // some fixtures expect of an argument, and the error type is a lone question mark.
  const std::pair<std::string, std::string> rows[] = {
      {testing_model::renderMethod(h), "p.q.R.Inner.Deeper.h(char[][],p.q.R.Inner,int)"},
      {testing_model::renderMethod(make), "p.q.R$1L.<init>(boolean)"},
      {testing_model::renderMethod(overloads), "?overload:f"},
      {testing_model::renderMethod(missing), "?error:g"},
      {testing_model::renderVariable(field), "field p.q.R.Inner.count"},
      {testing_model::renderVariable(param), "param p"},
      {testing_model::renderVariable(local_variable), "local v"},
      {testing_model::renderVariable(unknown), "?error:u"},
      {testing_model::renderType(hm.basicType(tk_null)), "null"},
      {testing_model::renderType(hm.basicType(tk_void)), "void"},
      {testing_model::renderType(hm.basicType(tk_error)), "?"},
      {testing_model::renderType(hm.arrayOf(hm.ref(deeper))), "p.q.R.Inner.Deeper[]"},
  };
  // Not fatal, so a change to the format shows all the rows it affects in one run.
  for (const auto& [got, expected] : rows) EXPECT_EQ(got, expected);
}

}  // namespace
