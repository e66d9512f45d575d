// The generics of declarations as the model keeps them: type parameters
// with bounds, supertypes and throws clauses as written, and the type
// arguments, wildcards, arrays, type variables and enclosing types of the
// references declarations hold; from sources and from the JDK's class files
// (their Signature attributes). A small printer of this test renders them
// with simple names, so each case is one line of expected text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/model_fixture.h"
#include "frontend/model_query.h"

namespace {

using testing_model::nameOf;

// Declared ahead because arguments and text call each other: the arguments of a reference are
// themselves references, as in List<Map<String, T>>.
std::string text(const a_type_reference* r);

std::string parameterName(const a_type_parameter* p) {
  return p == nullptr || p->name == nullptr ? "?" : std::string(conv_unicode_to_text(p->name, p->name_length));
}

std::string arguments(const a_type_argument* first) {
  if (first == nullptr) return "";
  std::string out = "<";
  for (const a_type_argument* a = first; a != nullptr; a = a->next) {
    if (a != first) out += ", ";
    // A wildcard without a bound prints the bare ? and its type is never read. A kind that matches
    // none of the three tests gets no prefix: Map<String, ? extends U> gives "<String, ? extends
    // U:Object>".
    if (a->kind == tak_any) out += "?";
    if (a->kind == tak_extends) out += "? extends ";
    if (a->kind == tak_super) out += "? super ";
    if (a->kind != tak_any) out += text(a->type);
  }
  return out + ">";
}

const char* keyword(a_type_kind kind) {
  return kind == tk_void ? "void" : testing_model::primitiveKeyword(kind);
}

// Prints a type record without type arguments, and "!" for a missing type, which no expected text
// contains. Arrays recurse on the element type: int[][] is the text of int[] plus "[]", and that
// is int plus "[]".
std::string erased(const a_type* t) {
  if (t == nullptr) return "!";
  if (const char* k = keyword(t->kind)) return k;
  if (t->kind == tk_array) return erased(t->declaration->element_type) + "[]";
  return nameOf(t->declaration);
}

// A type variable is written with its erasure: "T:Comparable".
std::string text(const a_type_reference* r) {
  if (r == nullptr) return "!";
  // Must come before the tests on r->type. For a type variable that field holds the erasure, so a
  // T bounded by Comparable would print as Comparable and the variable would be lost.
  if (r->type_variable != nullptr) return parameterName(r->type_variable) + ":" + erased(r->type);
  if (r->type == nullptr) return "!";
  if (const char* k = keyword(r->type->kind)) return k;
  // The element reference carries type arguments that the array's type record does not give, so it
  // is preferred: List<...>[] keeps its arguments only this way. Without it the erased element
  // type is printed.
  if (r->type->kind == tk_array) return (r->element != nullptr ? text(r->element) : erased(r->type->declaration->element_type)) + "[]";
  // The enclosing type is printed only if the reference has one. Outer<String>.Inner<Integer>
  // does; Map.Entry<String, T>, whose qualifier has no arguments, is expected as plain
  // Entry<String, T:Comparable>.
  std::string out = r->enclosing != nullptr ? text(r->enclosing) + "." : "";
  return out + nameOf(r->type->declaration) + arguments(r->type_arguments);
}

std::string list(const a_type_reference_list* first, const char* separator) {
  std::string out;
  for (const a_type_reference_list* e = first; e != nullptr; e = e->next) {
    if (e != first) out += separator;
    out += text(e->reference);
  }
  return out;
}

std::string parameters(const a_type_parameter* first, const a_declaration* owner) {
  if (first == nullptr) return "";
  std::string out = "<";
  for (const a_type_parameter* p = first; p != nullptr; p = p->next) {
    if (p != first) out += ", ";
    out += parameterName(p);
    // Puts a wrong back pointer into the text, so each comparison that prints type parameters also
    // checks that they belong to the type or method declaring them.
    if (p->owner != owner) out += "(wrong owner)";
    if (p->bounds != nullptr) out += " extends " + list(p->bounds, " & ");
  }
  // The closing space parts the parameters from what follows. It stays when nothing follows, hence
  // expected texts such as "<B> ".
  return out + "> ";
}

// Uses the written supertypes, so a superclass the source leaves out, such as that of a record or
// an enum, does not appear. An interface's extends list is kept with the interfaces: Shape prints
// "implements Comparable<S:Shape>". The space after the superclass stays even at the end, as with
// Nested.
std::string header(const a_reference_type* t) {
  std::string out = parameters(t->type_parameters, t);
  if (t->written_superclass != nullptr) out += "extends " + text(t->written_superclass) + " ";
  if (t->written_interfaces != nullptr) out += "implements " + list(t->written_interfaces, ", ");
  return out;
}

std::string signature(const a_method* m) {
  std::string out = parameters(m->type_parameters, m);
  if (m->result_type != nullptr) out += text(m->result_type) + " ";
  out += nameOf(m) + "(";
  bool first = true;
  // Only the types are printed, and T... shows as T:Comparable[]. The scope pointer is followed
  // without a null test, so a method without parameters needs an empty scope, not a missing one.
  for (const a_declaration* d = m->parameters->declarations; d != nullptr; d = d->next) {
    if (!first) out += ", ";
    first = false;
    out += text(static_cast<const a_variable*>(d)->type);
  }
  out += ")";
  if (m->written_throws != nullptr) out += " throws " + list(m->written_throws, ", ");
  return out;
}

// The text of a member: a field's type, a method's signature (the first of
// that name), a member type's header.
std::string memberText(const a_reference_type* type, const std::string& name) {
  // Comes before type->members is read. The const_cast is there because the call takes a non-const
  // type, while the printing functions themselves only read the model.
  fe_ensure_members(const_cast<a_reference_type*>(type));
  // The first match decides, so the order of the list counts. Pair's right is the field and not
  // the accessor, HashMap's entrySet prints as a field type without parentheses, and for Thread
  // the overload join(long) is the one found.
  for (const a_declaration* d : testing_model::declarationsOf(type->members)) {
    if (nameOf(d) != name) continue;
    if (d->kind == dk_variable) return text(static_cast<const a_variable*>(d)->type);
    if (d->kind == dk_method) return signature(static_cast<const a_method*>(d));
    return header(static_cast<const a_reference_type*>(d));
  }
  // This text equals no expected one, so a missing member fails its own row, with the name shown,
  // and the rows after it still run.
  return "(no member " + name + ")";
}

struct Want {
  const char* type;    // a top-level type of the file
  const char* member;  // "" for the type's own header
  const char* text;
};

constexpr const char* kSource = R"(package p;
import java.util.*;
import java.io.Serializable;
public class Box<T extends Comparable<? super T>, U> extends AbstractList<T>
    implements Comparable<Box<T, U>>, Serializable {
  List<Map<String, ? extends U>>[] table;
  Map.Entry<String, T> entry;
  Outer<String>.Inner<Integer> inner;
  int[][] grid;
  List<?> any;
  T single;
  Box(List<? super T> seed) {}
  public <V extends Number & Comparable<V>> V conv(V[] values, T... rest) { return null; }
  public <X extends Exception> void fail(Class<X> kind) throws X, java.io.IOException {}
  public T get(int index) { return null; }
  public int size() { return 0; }
  public int compareTo(Box<T, U> other) { return 0; }
  static class Nested<K> extends HashMap<K, List<K>> {}
}
class Outer<A> {
  class Inner<B> {}
}
record Pair<L, R>(L left, List<R> right) {}
interface Shape<S extends Shape<S>> extends Comparable<S> {
  <Q> Q visit(Map<? super S, Q> visitor);
}
enum Color { RED }
class Plain { Plain(String s) {} }
)";

// After the colon stands the erasure, taken from the first bound: V extends Number & Comparable<V>
// is V:Number, and U without a bound is U:Object. A bound may mention its own variable, as in S
// extends Shape<S>; printing ends there because a use of S shows its erasure and not its bounds.
const Want kSourceWants[] = {
    {"Box", "", "<T extends Comparable<? super T:Comparable>, U> extends AbstractList<T:Comparable> "
                "implements Comparable<Box<T:Comparable, U:Object>>, Serializable"},
    {"Box", "table", "List<Map<String, ? extends U:Object>>[]"},
    {"Box", "entry", "Entry<String, T:Comparable>"},
    {"Box", "inner", "Outer<String>.Inner<Integer>"},
    {"Box", "grid", "int[][]"},
    {"Box", "any", "List<?>"},
    {"Box", "single", "T:Comparable"},
    {"Box", "Box", "Box(List<? super T:Comparable>)"},
    {"Box", "conv", "<V extends Number & Comparable<V:Number>> V:Number conv(V:Number[], T:Comparable[])"},
    {"Box", "fail", "<X extends Exception> void fail(Class<X:Exception>) throws X:Exception, IOException"},
    {"Box", "get", "T:Comparable get(int)"},
    {"Box", "Nested", "<K> extends HashMap<K:Object, List<K:Object>> "},
    {"Outer", "Inner", "<B> "},
    {"Pair", "", "<L, R> "},
    {"Pair", "right", "List<R:Object>"},
    {"Pair", "Pair", "Pair(L:Object, List<R:Object>)"},
    {"Shape", "", "<S extends Shape<S:Shape>> implements Comparable<S:Shape>"},
    {"Shape", "visit", "<Q> Q:Object visit(Map<? super S:Shape, Q:Object>)"},
    {"Color", "", ""},
    {"Plain", "", ""},
};

class DeclaredGenerics : public testing_model::ModelFixture {};

TEST_F(DeclaredGenerics, SourceDeclarationsKeepTheirGenericsAsWritten) {
  ASSERT_EQ(analyse({{"p/Box.java", kSource}}, true), kFrontEndOk);
  a_compilation_unit* u = unit("Box.java");
  ASSERT_NE(u, nullptr);
  for (const Want& want : kSourceWants) {
    const a_reference_type* t = type(u, want.type);
    ASSERT_NE(t, nullptr) << want.type;
    const std::string actual = *want.member == 0 ? header(t) : memberText(t, want.member);
    EXPECT_EQ(actual, want.text) << want.type << "." << want.member;
  }
}

// The JDK's classes, reached through the types of a source's fields.
constexpr const char* kUser = R"(import java.util.*;
class User {
  HashMap<String, Integer> map;
  Comparable<String> comparable;
  Enum<?> anEnum;
  Collections collections;
  Object object;
  ArrayList<String> list;
  Thread thread;
}
)";

struct ClassFileWant {
  const char* field;   // the field of User whose class is looked at
  const char* member;  // "" for the class's own header
  const char* text;
};

// The texts depend on the JDK in use: its members, their order, and clauses such as Constable on
// Enum. Object as superclass is not printed, as the Thread row shows, but Object as a written
// bound is kept: in max it comes first and so makes the erasure T:Object.
const ClassFileWant kClassFileWants[] = {
    {"map", "", "<K, V> extends AbstractMap<K:Object, V:Object> implements Map<K:Object, V:Object>, Cloneable, Serializable"},
    {"map", "get", "V:Object get(Object)"},
    {"map", "entrySet", "Set<Entry<K:Object, V:Object>>"},
    {"map", "keySet", "Set<K:Object> keySet()"},
    {"map", "putAll", "void putAll(Map<? extends K:Object, ? extends V:Object>)"},
    {"map", "table", "Node<K:Object, V:Object>[]"},
    {"comparable", "", "<T> "},
    {"comparable", "compareTo", "int compareTo(T:Object)"},
    {"anEnum", "", "<E extends Enum<E:Enum>> implements Constable, Comparable<E:Enum>, Serializable"},
    {"anEnum", "valueOf", "<T extends Enum<T:Enum>> T:Enum valueOf(Class<T:Enum>, String)"},
    {"collections", "max", "<T extends Object & Comparable<? super T:Object>> T:Object max(Collection<? extends T:Object>)"},
    {"object", "", ""},
    {"object", "wait", "void wait() throws InterruptedException"},
    {"list", "toArray", "Object[] toArray()"},
    {"list", "subList", "List<E:Object> subList(int, int)"},
    {"thread", "", "implements Runnable"},
    {"thread", "join", "void join(long) throws InterruptedException"},
};

TEST_F(DeclaredGenerics, ClassFileDeclarationsTakeTheirGenericsFromSignatures) {
  ASSERT_EQ(analyse({{"User.java", kUser}}, true), kFrontEndOk);
  const a_reference_type* user = type(unit("User.java"), "User");
  ASSERT_NE(user, nullptr);
  for (const ClassFileWant& want : kClassFileWants) {
    const auto* field = static_cast<const a_variable*>(member(user, want.field));
    ASSERT_NE(field, nullptr) << want.field;
    // Goes from the field's type to the class it names and leaves the field's own arguments
    // behind: HashMap<String, Integer> leads to the declaration with K and V, which the rows spell
    // out.
    const a_reference_type* t = field->type->type->declaration;
    ASSERT_NE(t, nullptr);
    const std::string actual = *want.member == 0 ? header(t) : memberText(t, want.member);
    EXPECT_EQ(actual, want.text) << nameOf(t) << "." << want.member;
  }
}

// Local and anonymous classes, which attribution moves into their blocks,
// keep their generics as written.
constexpr const char* kBodies = R"(package p;
import java.util.*;
public class Holder<T extends Comparable<T>> {
  public <W extends T> List<W> local(W w) {
    class Cell<C extends W> implements Comparable<Cell<C>> {
      Map<C, List<? super W>> table;
      public int compareTo(Cell<C> other) { return 0; }
      <D extends Map<C, ? super W>> D keep(D d) throws IllegalStateException { return d; }
    }
    Comparator<List<? extends W>> order = new Comparator<List<? extends W>>() {
      List<? extends T> seen;
      public int compare(List<? extends W> a, List<? extends W> b) { return a.size() - b.size(); }
    };
    return new Cell<W>().keep(new HashMap<W, List<W>>()) == null ? null : new ArrayList<W>();
  }
}
)";

// The first type of that name declared anywhere below scope.
const a_reference_type* typeBelow(const a_scope* scope, std::string_view name) {
  // Covers the given scope, its later siblings and all that lies below them. The declarations of a
  // scope are tried before its children, and the children before the next sibling.
  for (; scope != nullptr; scope = scope->next_sibling) {
    for (const a_declaration* d = scope->declarations; d != nullptr; d = d->next) {
      if ((d->kind == dk_class || d->kind == dk_interface) && nameOf(d) == name) {
        return static_cast<const a_reference_type*>(d);
      }
    }
    if (const a_reference_type* found = typeBelow(scope->first_child, name)) return found;
  }
  return nullptr;
}

// The anonymous class below scope (its name is empty).
const a_reference_type* anonymousBelow(const a_scope* scope) {
  for (; scope != nullptr; scope = scope->next_sibling) {
    for (const a_declaration* d = scope->declarations; d != nullptr; d = d->next) {
      if (d->kind == dk_class && static_cast<const a_reference_type*>(d)->is_anonymous) {
        return static_cast<const a_reference_type*>(d);
      }
    }
    if (const a_reference_type* found = anonymousBelow(scope->first_child)) return found;
  }
  return nullptr;
}

TEST_F(DeclaredGenerics, LocalAndAnonymousClassesKeepTheirGenerics) {
  // A class path without sources: with several CPUs, several threads
  // attribute while the generics outside bodies are filled.
  const testing_model::ScopedClassPath noSources(dir_.mkdir("classes"));
  ASSERT_EQ(analyse({{"p/Holder.java", kBodies}}, true), kFrontEndOk);
  const a_reference_type* holder = type(unit("Holder.java"), "Holder");
  ASSERT_NE(holder, nullptr);
  const a_reference_type* cell = typeBelow(holder->members, "Cell");
  ASSERT_NE(cell, nullptr);
  const a_reference_type* anonymous = anonymousBelow(holder->members);
  ASSERT_NE(anonymous, nullptr);
  // The erasure follows a chain of variables over three declarations: C is bounded by W, W by T
  // and T by Comparable, so each of them shows Comparable.
  EXPECT_EQ(header(cell), "<C extends W:Comparable> implements Comparable<Cell<C:Comparable>>");
  EXPECT_EQ(memberText(cell, "table"), "Map<C:Comparable, List<? super W:Comparable>>");
  EXPECT_EQ(memberText(cell, "keep"),
            "<D extends Map<C:Comparable, ? super W:Comparable>> D:Map keep(D:Map) throws IllegalStateException");
  // An anonymous class has no extends or implements clause, so its header is empty although it
  // implements Comparator. Its members still refer to the variables around it: T of the class and
  // W of the method.
  EXPECT_EQ(header(anonymous), "");
  EXPECT_EQ(memberText(anonymous, "seen"), "List<? extends T:Comparable>");
  EXPECT_EQ(memberText(anonymous, "compare"), "int compare(List<? extends W:Comparable>, List<? extends W:Comparable>)");
}

}  // namespace
