// Renderings of ClassParse: type names, operator texts, method and field
// keys, names of declarations and the qualifiers of types, on tables of
// hand-built declarations; and that renderings built on other renderings go
// through the virtual slots.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/hand_model.h"
#include "walk/recording_walker.h"

namespace {

using hand_model::HandModel;

// Adds nothing but an empty flushResults, so the tests using it see the base class renderings
// unchanged.
class PlainWalker : public ClassParse {
 public:
  void flushResults() override {}
};

std::string text(const RString& s) {
  const char* t = s;
  // A null result fails the test here, but the test goes on: the next line substitutes "(null)",
  // since building a std::string from a null pointer is undefined.
  EXPECT_NE(t, nullptr) << "renderings are never null";
  return t == nullptr ? std::string("(null)") : std::string(t);
}

// Package p.q with Outer, Outer.Inner and Outer.Inner.Deep; the unnamed
// package with Top and Top.Member; a class-file interface java.util.List and
// a class-file member type java.util.Map.Entry.
struct Declarations {
  // Must stay the first member. Members are initialized in declaration order, and the initializers
  // below all build on m, and many of them on earlier declarations such as unit and outer.
  HandModel m;
  a_compilation_unit* unit = m.sourceUnit("p/q/Outer.java", "p.q");
  a_reference_type* outer = m.topType(unit, "Outer");
  a_reference_type* inner = m.memberType(outer, "Inner");
  a_reference_type* deep = m.memberType(inner, "Deep");
  a_compilation_unit* unnamedUnit = m.sourceUnit("Top.java", "");
  a_reference_type* top = m.topType(unnamedUnit, "Top");
  a_reference_type* member = m.memberType(top, "Member");
  a_reference_type* list = m.topType(m.classFileUnit("java/util/List.class", "java.util"), "List", dk_interface);
  // The unit is named after the nested type's own class file, yet its top type is Map and Entry is
  // a member of that. The package name table relies on this shape.
  a_compilation_unit* mapUnit = m.classFileUnit("java/util/Map$Entry.class", "java.util");
  a_reference_type* map = m.topType(mapUnit, "Map", dk_interface);
  a_reference_type* entry = m.memberType(map, "Entry", dk_interface);
  a_method* make = m.method(outer, "make", m.ref(tk_void));
  // Two block scopes deep below the parameter scope of make, so the types declared in it have a
  // block, not a class or method, as their direct scope.
  a_scope* loopBody = m.blockScope(m.blockScope(make->parameters));
  a_reference_type* local = m.localType(unit, loopBody, "Local");
  a_reference_type* anonymous = m.localType(unit, loopBody, "");
};

// ---- type names ---------------------------------------------------------------

TEST(TypeName, PrimitiveAndVoidKeywords) {
  const std::vector<std::pair<a_type_kind, const char*>> keywords = {
      {tk_void, "void"}, {tk_boolean, "boolean"}, {tk_byte, "byte"},   {tk_short, "short"}, {tk_int, "int"},
      {tk_long, "long"}, {tk_char, "char"},       {tk_float, "float"}, {tk_double, "double"}};
  HandModel m;
  PlainWalker w;
  for (const auto& [kind, keyword] : keywords) EXPECT_EQ(text(w.get_type_Name(m.ref(kind))), keyword) << keyword;
}

// Covers references that have no printable type as well as real ones: a null reference, a
// reference without a type and the none, error and null kinds must each render as empty text and
// not fail.
TEST(TypeName, Table) {
  Declarations d;
  HandModel& m = d.m;
  a_type_reference* unnamedArray = m.arrayOf(m.ref(tk_int));
  // Clears only the written element on the reference; the array type it points to keeps its own
  // element type, which is where the expected "int" comes from.
  unnamedArray->element = nullptr;  // an array type without its written element
  const struct {
    const char* what;
    a_type_reference* reference;
    const char* expected;
  } cases[] = {
      {"no reference", nullptr, ""},
      {"reference without type", m.ref(static_cast<a_type*>(nullptr)), ""},
      {"none", m.ref(tk_none), ""},
      {"error type", m.ref(tk_error), ""},
      {"null type", m.ref(tk_null), ""},
      {"class, simple name", m.ref(d.outer), "Outer"},
      {"member class, never qualified", m.ref(d.deep), "Deep"},
      {"class-file interface", m.ref(d.list), "List"},
      {"anonymous class", m.ref(d.anonymous), ""},
      {"array of int", m.arrayOf(m.ref(tk_int)), "int[]"},
      {"array of arrays of char", m.arrayOf(m.arrayOf(m.ref(tk_char))), "char[][]"},
      {"array of a member class", m.arrayOf(m.ref(d.inner)), "Inner[]"},
      // Types read from class files have no written element reference: the
      // array declaration's element type is rendered.
      {"array without element reference", unnamedArray, "int[]"},
  };
  PlainWalker w;
  // The what text is streamed into the failure message, because the loop would otherwise not show
  // which row failed.
  for (const auto& c : cases) EXPECT_EQ(text(w.get_type_Name(c.reference)), c.expected) << c.what;
}

// A walker that qualifies class names: every rendering built on type names
// must pick it up through the slot.
class QualifyingWalker : public ClassParse {
 public:
  void flushResults() override {}
  RString get_type_Name(a_type_reference* reference) override {
    RString name = ClassParse::get_type_Name(reference);
    // Restricting the prefix to class references keeps it from being added twice. For an array of
    // Outer, the element reference gives "q.Outer" through this override, and the array level then
    // appends "[]" with no further prefix.
    if (reference != nullptr && reference->type != nullptr && reference->type->kind == tk_class) name.prepend("q.");
    return name;
  }
};

// If the base called its own get_type_Name directly instead of the virtual one, the "q." would be
// missing from these results. Parameter a goes from "q.Outer" to "q.Outer[]" to "q.Outer[][]",
// while int stays bare because its kind is not tk_class.
TEST(TypeName, RenderingsBuiltOnTypeNamesGoThroughTheSlot) {
  Declarations d;
  HandModel& m = d.m;
  a_method* method = m.method(d.outer, "m", m.ref(tk_void));
  m.parameter(method, "a", m.arrayOf(m.arrayOf(m.ref(d.outer))));
  m.parameter(method, "b", m.ref(tk_int));
  a_variable* field = m.field(d.outer, "f", m.ref(d.inner));
  QualifyingWalker w;
  EXPECT_EQ(text(w.get_type_Name(m.arrayOf(m.ref(d.outer)))), "q.Outer[]");
  EXPECT_EQ(text(w.build_method_name(method)), "m(q.Outer[][],int)");
  EXPECT_EQ(text(w.build_attribute_name(field)), "q.Inner::f");
}

// ---- operators ------------------------------------------------------------------

TEST(OperatorString, EveryOperatorKind) {
  // Position is the operator's numeric kind. Prefix and postfix texts carry no blanks, binary ones
  // have a blank on both sides. Some texts occur twice, such as "++" at 3 and 5 or " + " at 14 and
  // 16, so the text alone does not identify the kind.
  const char* const expected[] = {
      "",      "(",      "[]",     "++",     "--",    "++",    "--",     "+",    "-",    "~",     "!",
      " * ",   " / ",    " % ",    " + ",    " - ",   " + ",   " << ",   " >> ", " >>> ", " == ", " != ",
      " > ",   " < ",    " >= ",   " <= ",   " & ",   " | ",   " ^ ",    " && ", " || ", " ?: ", " = ",
      " *= ",  " /= ",   " %= ",   " += ",   " -= ",  " += ",  " <<= ",  " >>= ", " >>>= ", " &= ", " |= ",
      " ^= "};
  // Pins the table to 45 entries, which makes 45 the first value outside it for the loop below.
  static_assert(std::size(expected) == 45);
  PlainWalker w;
  for (unsigned op = 0; op < std::size(expected); ++op) {
    EXPECT_EQ(text(w.get_operator_string(static_cast<unsigned char>(op))), expected[op]) << "operator " << op;
  }
  // Values past the last operator, from 45 up to the largest unsigned char, give empty text and no
  // read beyond the table.
  for (unsigned op : {45u, 46u, 100u, 255u}) {
    EXPECT_EQ(text(w.get_operator_string(static_cast<unsigned char>(op))), "") << "operator " << op;
  }
}

// The postfix kinds answer true to both questions, so is_unary alone does not tell on which side
// the operator stands; is_unary_post is needed for that. Parentheses and subscripts count as
// neither, and neither do values outside the operator range.
TEST(OperatorString, UnaryAndPostfixKinds) {
  const struct {
    unsigned char op;
    bool unary;
    bool post;
  } cases[] = {
      {ok_error, false, false},       {ok_parenthesis, false, false}, {ok_subscript, false, false},
      {ok_post_increment, true, true}, {ok_post_decrement, true, true}, {ok_pre_increment, true, false},
      {ok_pre_decrement, true, false}, {ok_unary_plus, true, false},   {ok_negate, true, false},
      {ok_complement, true, false},   {ok_not, true, false},          {ok_multiply, false, false},
      {ok_subtract, false, false},    {ok_conditional, false, false}, {ok_xor_assign, false, false},
      {45, false, false},             {255, false, false},
  };
  for (const auto& c : cases) {
    // The cast to int makes the message show a number; an unsigned char would be streamed as a
    // character.
    EXPECT_EQ(ClassParse::is_unary(c.op), c.unary) << "operator " << int(c.op);
    EXPECT_EQ(ClassParse::is_unary_post(c.op), c.post) << "operator " << int(c.op);
  }
}

// ---- names and keys ---------------------------------------------------------------

TEST(Keys, MethodSignatureKeys) {
  Declarations d;
  HandModel& m = d.m;
  // Declared in java.lang to show that a parameter type enters the key by its simple name: the
  // array of it reads "String[]".
  a_reference_type* string = m.topType(m.sourceUnit("java/lang/String.java", "java.lang"), "String");
  a_method* add = m.method(d.outer, "add", m.ref(tk_int));
  m.parameter(add, "a", m.ref(tk_int));
  m.parameter(add, "b", m.arrayOf(m.ref(string)));
  // Two methods named m on the same class get different keys, "m()" and "m(char[][])", since the
  // parameter types are part of the key.
  a_method* none = m.method(d.outer, "m", m.ref(tk_void));
  a_method* chars = m.method(d.outer, "m", m.ref(tk_void));
  m.parameter(chars, "grid", m.arrayOf(m.arrayOf(m.ref(tk_char))));
  a_method* ctor = m.constructor(d.outer);
  m.parameter(ctor, "size", m.ref(tk_long));
  // An implicit constructor has no key: the result is empty text, the same as for a null method,
  // so a caller cannot tell the two apart by the result.
  a_method* implicit = m.constructor(d.inner, /*implicit=*/true);
  const struct {
    const char* what;
    a_method* method;
    const char* expected;
  } cases[] = {
      {"two parameters, no blank, no result type", add, "add(int,String[])"},
      {"no parameter", none, "m()"},
      {"array of arrays", chars, "m(char[][])"},
      {"constructor", ctor, "Outer(long)"},
      {"implicit method", implicit, ""},
      {"no method", nullptr, ""},
  };
  PlainWalker w;
  for (const auto& c : cases) EXPECT_EQ(text(w.build_method_name(c.method)), c.expected) << c.what;
}

// A field key puts the rendered type first and joins the name with "::". Array types keep their
// brackets, as in "Inner[]::cells", and a null field gives empty text.
TEST(Keys, FieldKeys) {
  Declarations d;
  a_variable* count = d.m.field(d.outer, "count", d.m.ref(tk_int));
  a_variable* cells = d.m.field(d.outer, "cells", d.m.arrayOf(d.m.ref(d.inner)));
  PlainWalker w;
  EXPECT_EQ(text(w.build_attribute_name(count)), "int::count");
  EXPECT_EQ(text(w.build_attribute_name(cells)), "Inner[]::cells");
  EXPECT_EQ(text(w.build_attribute_name(nullptr)), "");
}

TEST(Names, OfDeclarationsByKind) {
  Declarations d;
  HandModel& m = d.m;
  a_variable* x = m.variable("x", m.ref(tk_int));
  a_label* label = m.label("outer");
  auto* overloads = m.arena().make<an_overload_set>();
  // The arena object is filled in by hand here, so its kind has to be set for the walker to
  // recognise what it is.
  overloads->kind = dk_overload_set;
  m.setName(overloads, "m");
  PlainWalker w;

  EXPECT_EQ(text(w.get_method_name(d.make)), "make");
  // The null is typed so that the call is made with an a_method pointer; the table below goes on
  // to pass plain a_declaration pointers.
  EXPECT_EQ(text(w.get_method_name(static_cast<a_method*>(nullptr))), "");
  const struct {
    const char* what;
    a_declaration* declaration;
    const char* method;  // get_method_name and called_method_parse
  } cases[] = {
      {"method", d.make, "make"},
      {"variable", x, ""},
      {"unresolved overload set", overloads, ""},
      {"class", d.outer, ""},
      {"nothing", nullptr, ""},
  };
  // Both renderings answer for methods alone. The overload set carries the name "m" and still
  // gives empty text, so a name by itself is not enough.
  for (const auto& c : cases) {
    EXPECT_EQ(text(w.get_method_name(c.declaration)), c.method) << c.what;
    EXPECT_EQ(text(w.called_method_parse(c.declaration)), c.method) << c.what;
  }
  EXPECT_EQ(text(w.variable_parse(x)), "x");
  EXPECT_EQ(text(w.variable_parse(nullptr)), "");
  EXPECT_EQ(text(w.get_label_name(*label)), "outer");
  // x does have a name, but it is not a label, so get_label_name gives nothing for it.
  EXPECT_EQ(text(w.get_label_name(*x)), "");
}

TEST(Names, NonAsciiNamesGoThroughTheFrontEndsConversion) {
  HandModel m;
  a_variable* v = m.variable("", m.ref(tk_int));
  // Static storage, because the variable keeps only the pointer assigned below.
  static const char16_t kName[] = u"caf\u00e9";
  v->name = kName;
  // Counts c, a, f and the accented letter, without the terminator.
  v->name_length = 4;
  PlainWalker w;
  // The expected text is ten ASCII characters: "caf", then a backslash, a u and four hex digits. A
  // plain narrowing of each unit, as in the recording walker's nameText, would not give this.
  EXPECT_EQ(text(w.variable_parse(v)), "caf\\u00e9");
}

// ---- qualifiers -------------------------------------------------------------------

TEST(Qualifier, ExtraScopeNames) {
  Declarations d;
  HandModel& m = d.m;
  // A class declared straight in a method scope: the method is part of the chain.
  a_reference_type* inMethod = m.localType(d.unit, d.make->parameters, "InMethod");
  // An anonymous class listed in a member scope adds nothing of its own.
  a_reference_type* anonymousMember = m.memberType(d.outer, "");
  a_reference_type* detached = m.memberType(d.outer, "Detached");
  // Still named and created as a member of Outer, but without a scope there is no way outwards,
  // and the result is empty text instead of "Detached".
  detached->scope = nullptr;
  const struct {
    const char* what;
    a_reference_type* type;
    const char* expected;
  } cases[] = {
      {"top-level class", d.outer, "Outer"},
      {"member class", d.inner, "Outer.Inner"},
      {"member of a member", d.deep, "Outer.Inner.Deep"},
      {"member in the unnamed package", d.member, "Top.Member"},
      {"local class (block scope)", d.local, ""},
      {"anonymous class (block scope)", d.anonymous, ""},
      {"anonymous member", anonymousMember, "Outer"},
      {"class in a method scope", inMethod, "Outer.make.InMethod"},
      {"no scope", detached, ""},
      {"nothing", nullptr, ""},
  };
  PlainWalker w;
  // The chain runs from the outermost type down to the type itself. Scopes of classes and methods
  // contribute their names, as in "Outer.make.InMethod", whereas a type directly in a block scope
  // gives nothing at all, not even its own name.
  for (const auto& c : cases) EXPECT_EQ(text(w.GetExtraScopeName(c.type)), c.expected) << c.what;
}

TEST(Qualifier, PackageNames) {
  Declarations d;
  HandModel& m = d.m;
  a_reference_type* noUnit = m.memberType(d.outer, "NoUnit");
  noUnit->compilation_unit = nullptr;
  auto* arrays = m.arena().make<a_compilation_unit>();
  // The kind alone marks this unit; it has no file name or package set here. Assigning it to the
  // array's declaration below makes the package name empty.
  arrays->kind = cuk_array_types;
  a_reference_type* arrayType = m.arrayOf(m.ref(tk_int))->type->declaration;
  arrayType->compilation_unit = arrays;
  const struct {
    const char* what;
    a_reference_type* type;
    const char* expected;
  } cases[] = {
      {"top-level class", d.outer, "p.q"},
      {"member class", d.inner, "p.q.Outer"},
      {"member of a member", d.deep, "p.q.Outer.Inner"},
      {"top-level class of the unnamed package", d.top, ""},
      {"member class of the unnamed package", d.member, "Top"},
      {"local class", d.local, "p.q"},
      {"class-file type", d.list, "java.util.List.class"},
      {"class-file member type: .class moves to the end", d.entry, "java.util.Map$Entry.Map.class"},
      {"array type", arrayType, ""},
      {"no compilation unit", noUnit, ""},
      {"nothing", nullptr, ""},
  };
  PlainWalker w;
  // The result is the package followed by the chain of the enclosing type, without the type's own
  // name: Deep gives "p.q" plus "Outer.Inner". For class files the file's name is part of it, and
  // ".class" is taken off, the chain appended and ".class" put back: "java.util.Map$Entry", then
  // ".Map", then ".class".
  for (const auto& c : cases) EXPECT_EQ(text(w.getPackageName(c.type)), c.expected) << c.what;
}

TEST(Qualifier, ChainsGoThroughTheSlots) {
  Declarations d;
  walk_test::RecordingWalker w;
  // The log reads from the outside in because each rendering is logged after it is computed. The
  // first entry, with nothing after its blank, is the level beyond Outer that ends the recursion.
  EXPECT_EQ(text(w.getPackageName(d.deep)), "p.q.Outer.Inner");
  // getPackageName asks the slot for the chain of Deep's enclosing type;
  // each level asks the slot for the next one out, down to the package.
  const std::vector<std::string> expected = {"GetExtraScopeName ", "GetExtraScopeName Outer",
                                             "GetExtraScopeName Outer.Inner", "getPackageName p.q.Outer.Inner"};
  EXPECT_EQ(w.log, expected);
}

class FixedChainWalker : public ClassParse {
 public:
  void flushResults() override {}
  // Ignores its argument, so the word "Chain" shows up wherever the base asks this slot for a
  // chain.
  RString GetExtraScopeName(a_reference_type*) override { return "Chain"; }
};

TEST(Qualifier, PackageNameUsesAReplacedChain) {
  Declarations d;
  FixedChainWalker w;
  EXPECT_EQ(text(w.getPackageName(d.inner)), "p.q.Chain");
  // List is a top-level type and has no enclosing type, yet the replaced chain appears. The slot
  // is therefore asked for top-level types too, and ".class" is added after whatever it returns.
  EXPECT_EQ(text(w.getPackageName(d.list)), "java.util.List.Chain.class");
}

}  // namespace
