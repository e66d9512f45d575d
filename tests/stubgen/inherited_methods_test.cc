// The generic rendering of declarations and the abstract methods a class
// leaves unimplemented, over models the front end builds from small Java
// files with the JDK's classes. The namer marks every class name it gives
// ("'List'"), so each case shows that all class names go through it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/model_fixture.h"
#include "stubgen/inherited_methods.h"
#include "walk/generic_rendering.h"
#include "walk/output_location.h"
#include "walk/rendering.h"

namespace {

using testing_model::nameOf;

// Builds models from Java source held in strings, renders their declarations through one shared
// renderer and compares the result with literal text. The callback supplies a class's bare name
// and the renderer adds arguments, bounds and brackets around it, which is why the quotes in
// 'List'<T> close before the arguments. Both tests write methods through signature(): the first
// with no bindings and with raw ones, the second with the bindings InheritedMethods keeps beside
// each method it collected.
const walk::GenericRenderer kRenderer([](a_reference_type* type) {
  RString text = "'";
  text += walk::declarationName(type);
  text += "'";
  return text;
});

std::string str(const RString& text) { return std::string(walk::textOf(text)); }

// "<U> R name(P, Q...)" as the stub writes it, with bindings.
std::string signature(const a_method* m, const walk::TypeBindings* bindings) {
  // Empty for a method without type parameters and under raw bindings, so the separating space is
  // added only when a list was written: "<V> V[] all(" but "int size()".
  std::string out = str(kRenderer.typeParameterList(m->type_parameters, bindings));
  if (!out.empty()) out += " ";
  out += str(kRenderer.typeName(m->result_type, bindings)) + " " + nameOf(m) + "(";
  for (const a_declaration* d = m->parameters->declarations; d != nullptr; d = d->next) {
    const auto* p = static_cast<const a_variable*>(d);
    // The flag belongs to the method, while Java allows the dots on the last parameter only, so
    // the end of the list is tested as well.
    const bool varargs = m->is_varargs && d->next == nullptr;
    out += str(varargs ? kRenderer.varargsTypeName(p->type, bindings) : kRenderer.typeName(p->type, bindings));
    if (d->next != nullptr) out += ", ";
  }
  return out + ")";
}

class GenericStubs : public testing_model::ModelFixture {};

struct RenderCase {
  const char* member;
  const char* text;
};

TEST_F(GenericStubs, RendersTypesAndTypeParametersThroughTheNamer) {
  ASSERT_EQ(analyse({{"p/R.java", R"(package p;
import java.util.*;
public class R<T extends Comparable<? super T>, U extends List<T> & RandomAccess> {
  Map<String, List<? extends Number>>[] maps;
  R<T, U>.In<int[]> in;
  List<?> any;
  public <V> V[] all(V first, T... rest) { return null; }
  class In<A> {}
}
)"}},
                    true),
            kFrontEndOk);
  a_reference_type* r = type(unit("R.java"), "R");
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(str(kRenderer.typeParameterList(r->type_parameters)),
            "<T extends 'Comparable'<? super T>, U extends 'List'<T> & 'RandomAccess'>");
  // In has no quotes in its expected text: a member of a parameterized type is written after its
  // outer type, R<T, U>, and does not pass through the namer.
  const RenderCase cases[] = {
      {"maps", "'Map'<'String', 'List'<? extends 'Number'>>[]"},
      {"in", "'R'<T, U>.In<int[]>"},
      {"any", "'List'<?>"},
  };
  for (const RenderCase& c : cases) {
    const auto* field = static_cast<const a_variable*>(member(r, c.member));
    ASSERT_NE(field, nullptr) << c.member;
    EXPECT_EQ(str(kRenderer.typeName(field->type)), c.text) << c.member;
  }
  EXPECT_EQ(signature(static_cast<a_method*>(member(r, "all")), nullptr), "<V> V[] all(V, T...)");
  // Raw: every type erased, no type parameters.
  const walk::TypeBindings raw = walk::TypeBindings::raw();
  // A variable erases to its first bound: V has none and becomes Object, T becomes Comparable
  // without its argument. The brackets and dots stay, since arrays keep their shape under erasure.
  EXPECT_EQ(signature(static_cast<a_method*>(member(r, "all")), &raw), "'Object'[] all('Object', 'Comparable'...)");
}

// The methods are compared as a whole vector, so their order counts and an extra or missing
// signature fails the case.
struct InheritedCase {
  const char* name;
  const char* source;  // declares the class X in package p
  std::vector<const char*> methods;
};

// In ImplementedByTheChainOrDeclared, T is String: X's drop(String) implements drop(T), B's keep()
// serves K's, and gone() has a default body, which leaves make() and the overload gone(int). In
// ChainedBindings, M's K is String and its V is N's Q, bound to Integer, so V[] is written
// 'Integer'[].
const InheritedCase kInheritedCases[] = {
    {"AbstractListOfString", "public abstract class X extends java.util.AbstractList<String> {}",
     {"'String' get(int)", "int size()"}},
    {"OwnGenericSetKeepsItsVariable",
     "public abstract class X<E> extends java.util.AbstractSet<E> { public int size() { return 0; } }",
     {"'Iterator'<E> iterator()"}},
    {"FBoundedComparable", "public abstract class X implements Comparable<X> {}", {"int compareTo('X')"}},
    {"ImplementedByTheChainOrDeclared",
     "abstract class B<T> { abstract T make(); abstract void drop(T t); void keep(T t) {} }\n"
     "interface K<T> { void keep(T t); default void gone() {} void gone(int i); }\n"
     "public abstract class X extends B<String> implements K<String> { void drop(String s) {} }",
     {"'String' make()", "void gone(int)"}},
    {"TheMostSpecificResultWins",
     "interface A { Object get(); }\ninterface C extends A { String get(); }\n"
     "public abstract class X implements A, C {}",
     {"'String' get()"}},
    {"ObjectImplementsEquals", "public abstract class X implements java.util.Comparator<String> {}",
     {"int compare('String', 'String')"}},
    {"DeclaredAbstractAgainBelowObject",
     "abstract class B { public abstract int hashCode(); }\npublic abstract class X extends B {}", {"int hashCode()"}},
    {"RawSupertypeIsErased", "public abstract class X implements Comparable {}", {"int compareTo('Object')"}},
    {"ChainedBindings",
     "abstract class M<K, V> { abstract java.util.Map<K, V[]> table(K key); }\n"
     "abstract class N<Q> extends M<String, Q> {}\n"
     "public abstract class X extends N<Integer> {}",
     {"'Map'<'String', 'Integer'[]> table('String')"}},
};

TEST_F(GenericStubs, InheritedAbstractMethodsAsTheClassSeesThem) {
  for (const InheritedCase& c : kInheritedCases) {
    // The source may put helper types in front of X, but X must be the only public one, as Java
    // requires of a file named X.java.
    ASSERT_EQ(analyse({{"p/X.java", std::string("package p;\n") + c.source + "\n"}}, true), kFrontEndOk) << c.name;
    a_reference_type* x = type(unit("X.java"), "X");
    ASSERT_NE(x, nullptr) << c.name;
    // A new collector for each case keeps the previous class's methods out of the comparison.
    InheritedMethods inherited;
    inherited.collect(x);
    std::vector<std::string> actual;
    // The bindings replace the variables of the declaring type with what X passes up:
    // AbstractList's E get(int) becomes 'String' get(int).
    for (const InheritedMethods::Inherited& m : inherited.methods()) actual.push_back(signature(m.method, m.bindings));
    EXPECT_EQ(actual, std::vector<std::string>(c.methods.begin(), c.methods.end())) << c.name;
  }
}

}  // namespace
