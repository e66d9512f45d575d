// The declaration records the front end builds from sources: units, packages,
// scopes, types, members, modifiers (written and implicit), positions and
// the implicit members; and type references resolved among the sources.
#include <gtest/gtest.h>

#include "frontend/model_fixture.h"

namespace {

using testing_model::declarationsOf;
using testing_model::nameOf;

// Each test passes path and text pairs to analyse and only then fetches records through unit, type
// and member. The status is checked with ASSERT, so no record is read after a failed run.
class Declarations : public testing_model::ModelFixture {};

TEST_F(Declarations, TopLevelTypesInOrderWithKindsAndLines) {
  ASSERT_EQ(analyse({{"shop/Shop.java",
                      "package shop;\n"
                      "\n"
                      "public class Shop {}\n"
                      "interface Priced {}\n"
                      "enum Size { S, M }\n"
                      "record Item(String name, int count) {}\n"
                      "@interface Marker {}\n"}}),
            kFrontEndOk);
  a_compilation_unit* u = unit("shop/Shop.java");
  ASSERT_NE(u, nullptr);
  // The kind has two values for five forms: enum and record count as dk_class, the annotation type
  // as dk_interface. Lines are counted from 1, empty ones included, so Shop, after the package
  // line and a blank one, is at 3.
  const struct {
    const char* name;
    a_declaration_kind kind;
    int line;
  } rows[] = {{"Shop", dk_class, 3}, {"Priced", dk_interface, 4}, {"Size", dk_class, 5},
              {"Item", dk_class, 6}, {"Marker", dk_interface, 7}};
  const auto types = declarationsOf(u->scope);
  // Must hold before the loop, which indexes rows by the position in types: a sixth type would
  // read past the table.
  ASSERT_EQ(types.size(), std::size(rows));
  for (size_t i = 0; i < types.size(); ++i) {
    SCOPED_TRACE(rows[i].name);
    auto* t = static_cast<a_reference_type*>(types[i]);
    EXPECT_EQ(nameOf(t), rows[i].name);
    EXPECT_EQ(t->kind, rows[i].kind);
    EXPECT_EQ(lineOf(t->position, u), rows[i].line);
    EXPECT_TRUE(t->is_top_level);
    EXPECT_EQ(t->compilation_unit, u);
    // A package-level type's scope is its package's scope.
    ASSERT_NE(t->scope, nullptr);
    EXPECT_EQ(t->scope->kind, sk_package);
    EXPECT_EQ(nameOf(t->scope->declaration), "shop");
  }
  EXPECT_EQ(nameOf(u->package->package), "shop");
}

TEST_F(Declarations, ImplicitModifiers) {
  ASSERT_EQ(analyse({{"M.java",
                      "class M {\n"
                      "  interface I {\n"
                      "    int K = 1;\n"
                      "    void run();\n"
                      "    default void d() {}\n"
                      "    static void s() {}\n"
                      "    private void p() {}\n"
                      "    class Inside {}\n"
                      "  }\n"
                      "  enum E { A }\n"
                      "  enum F { A { } }\n"
                      "  record R(int x) {}\n"
                      "  class Inner {}\n"
                      "  static class Nested {}\n"
                      "}\n"}}),
            kFrontEndOk);
  a_reference_type* m = type(unit("M.java"), "M");
  auto* i = static_cast<a_reference_type*>(member(m, "I"));
  ASSERT_NE(i, nullptr);
  // Gets a member's modifier bits whichever kind of record holds them. A missing member gives -1,
  // which equals no mask in the table, so its row fails by name and the remaining rows still run.
  const auto modifiersOf = [&](const a_reference_type* owner, const char* name) {
    a_declaration* d = member(owner, name);
    if (d == nullptr) return static_cast<int>(-1);
    // The kind has to pick the cast, because the modifiers are read from three different record
    // types. The default branch takes whatever is left for a type, so only fields, methods and
    // types may be asked for.
    switch (d->kind) {
      case dk_variable: return static_cast<int>(static_cast<a_variable*>(d)->modifiers);
      case dk_method: return static_cast<int>(static_cast<a_method*>(d)->modifiers);
      default: return static_cast<int>(static_cast<a_reference_type*>(d)->modifiers);
    }
  };
  // Many masks hold bits the source does not write. K is a bare int but becomes public, static and
  // final; run has no body and gains abstract, while d and s have one and do not; the private on p
  // keeps public away. The types nested in class M gain no access bit.
  const struct {
    const a_reference_type* owner;
    const char* name;
    int modifiers;
  } rows[] = {
      {i, "K", MOD_PUBLIC | MOD_STATIC | MOD_FINAL},
      {i, "run", MOD_PUBLIC | MOD_ABSTRACT},
      {i, "d", MOD_PUBLIC},
      {i, "s", MOD_PUBLIC | MOD_STATIC},
      {i, "p", MOD_PRIVATE},
      {i, "Inside", MOD_PUBLIC | MOD_STATIC},
      {m, "I", MOD_STATIC},
      {m, "E", MOD_STATIC | MOD_FINAL},
      {m, "F", MOD_STATIC},  // a constant with a body: not final
      {m, "R", MOD_STATIC | MOD_FINAL},
      {m, "Inner", 0},
      {m, "Nested", MOD_STATIC},
  };
  for (const auto& row : rows) EXPECT_EQ(modifiersOf(row.owner, row.name), row.modifiers) << row.name;
  // is_top_level does not mean declared at package level: it is also true for a member type
  // without an enclosing instance. Inner needs an M and gets false; Nested is static by keyword
  // and Inside by sitting in an interface, so both get true.
  EXPECT_FALSE(static_cast<a_reference_type*>(member(m, "Inner"))->is_top_level);
  EXPECT_TRUE(static_cast<a_reference_type*>(member(m, "Nested"))->is_top_level);
  EXPECT_TRUE(static_cast<a_reference_type*>(member(i, "Inside"))->is_top_level);
  // A member type's scope is the enclosing type's member scope.
  EXPECT_EQ(member(m, "Inner")->scope, m->members);
}

TEST_F(Declarations, MembersInSourceOrderAndImplicitConstructors) {
  ASSERT_EQ(analyse({{"A.java",
                      "public class A {\n"
                      "  int a, b[];\n"
                      "  static { }\n"
                      "  A(int x) {}\n"
                      "  void m(String s, int... rest) {}\n"
                      "  class B {}\n"
                      "}\n"
                      "class C { }\n"
                      "final class D { private D() {} }\n"}}),
            kFrontEndOk);
  a_compilation_unit* u = unit("A.java");
  a_reference_type* a = type(u, "A");
  std::vector<std::pair<a_declaration_kind, std::string>> got;
  // One source statement can give several entries: int a, b[] becomes two variables. The static
  // block has a record too, with an empty name, and the written constructor is a method named
  // after the class. Because A has that one, no implicit constructor follows B.
  for (a_declaration* d : declarationsOf(a->members)) got.emplace_back(d->kind, nameOf(d));
  const std::vector<std::pair<a_declaration_kind, std::string>> expected = {
      {dk_variable, "a"}, {dk_variable, "b"}, {dk_initialization_block, ""}, {dk_method, "A"},
      {dk_method, "m"},   {dk_class, "B"}};
  EXPECT_EQ(got, expected);
  auto* b = static_cast<a_variable*>(member(a, "b"));
  ASSERT_NE(b->type->type, nullptr);
  EXPECT_EQ(b->type->type->kind, tk_array);
  auto* m = static_cast<a_method*>(member(a, "m"));
  EXPECT_EQ(lineOf(m->position, u), 5);
  EXPECT_TRUE(m->is_varargs);
  const auto parameters = declarationsOf(m->parameters);
  ASSERT_EQ(parameters.size(), 2u);
  EXPECT_EQ(nameOf(parameters[0]), "s");
  EXPECT_EQ(static_cast<a_variable*>(parameters[1])->type->type->kind, tk_array);
  EXPECT_EQ(m->parameters->kind, sk_method);
  EXPECT_EQ(m->parameters->parent, a->members);
  EXPECT_EQ(m->result_type->type->kind, tk_void);

  // A class without constructors gets one, implicit, with the class's access.
  const struct {
    const char* name;
    int constructors;
    bool implicit;
    int access;
  } rows[] = {{"A", 1, false, 0}, {"C", 1, true, 0}, {"D", 1, false, MOD_PRIVATE}};
  // A shows that a written constructor does not take over the access of its class: A is public,
  // yet the constructor has no access bits, hence 0. D's written private constructor keeps an
  // implicit one from being added.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    a_reference_type* t = type(u, row.name);
    int constructors = 0;
    for (a_declaration* d : declarationsOf(t->members)) {
      auto* method = d->kind == dk_method ? static_cast<a_method*>(d) : nullptr;
      if (method == nullptr || !method->is_constructor) continue;
      ++constructors;
      EXPECT_EQ(method->is_implicit, row.implicit);
      EXPECT_EQ(method->modifiers & (MOD_PUBLIC | MOD_PROTECTED | MOD_PRIVATE), row.access);
      EXPECT_EQ(nameOf(method), row.name);
    }
    // Catches a type with no constructor at all, for which the expectations inside the loop would
    // never run.
    EXPECT_EQ(constructors, row.constructors);
  }
}

TEST_F(Declarations, EnumAndRecordMembers) {
  ASSERT_EQ(analyse({{"E.java",
                      "enum Color { RED, GREEN; int x; }\n"
                      "record Point(int x, int y) { public int x() { return x; } }\n"
                      "record Range(int lo, int hi) { Range { } }\n"}}),
            kFrontEndOk);
  a_compilation_unit* u = unit("E.java");
  std::vector<std::string> names;
  for (a_declaration* d : declarationsOf(type(u, "Color")->members)) names.push_back(nameOf(d));
  EXPECT_EQ(names, (std::vector<std::string>{"RED", "GREEN", "x", "values", "valueOf", "Color"}));
  auto* red = static_cast<a_variable*>(member(type(u, "Color"), "RED"));
  EXPECT_EQ(red->modifiers, MOD_PUBLIC | MOD_STATIC | MOD_FINAL);
  // Compares pointers: a constant refers to the very type record of its enum, not to an equal
  // copy.
  EXPECT_EQ(red->type->type, type(u, "Color")->type);
  auto* ctor = static_cast<a_method*>(member(type(u, "Color"), "Color"));
  EXPECT_TRUE(ctor->is_implicit);
  // Here the access does not come from the type: Color has no access modifier, yet its implicit
  // constructor is private, as Java requires for enums.
  EXPECT_EQ(ctor->modifiers, MOD_PRIVATE);

  names.clear();
  for (a_declaration* d : declarationsOf(type(u, "Point")->members)) names.push_back(nameOf(d));
  // Components as private final fields, the written accessor, then the
  // implicit canonical constructor and the missing accessor.
  EXPECT_EQ(names, (std::vector<std::string>{"x", "y", "x", "Point", "y"}));
  // Point has two members called x, the component's field and the written accessor. The cast needs
  // the lookup to give the field, which stands first in the scope.
  EXPECT_EQ(static_cast<a_variable*>(member(type(u, "Point"), "x"))->modifiers, MOD_PRIVATE | MOD_FINAL);

  // A compact constructor is the canonical one: no implicit constructor.
  int constructors = 0;
  for (a_declaration* d : declarationsOf(type(u, "Range")->members)) {
    if (d->kind != dk_method || !static_cast<a_method*>(d)->is_constructor) continue;
    ++constructors;
    EXPECT_FALSE(static_cast<a_method*>(d)->is_implicit);
    // Range { } writes no parameter list; the two parameters come from the components lo and hi.
    EXPECT_EQ(declarationsOf(static_cast<a_method*>(d)->parameters).size(), 2u);
  }
  EXPECT_EQ(constructors, 1);
}

TEST_F(Declarations, LinesRunAcrossFilesAndSourceTypesResolve) {
  ASSERT_EQ(analyse({{"p/Base.java", "package p;\n\npublic class Base {}\n"},
                     {"p/Derived.java", "package p;\nimport java.util.*;\nclass Derived extends Base implements Api {\n"
                                        "  Base field;\n  Derived.Inner other;\n  class Inner {}\n}\n"
                                        "interface Api {}\n"}}),
            kFrontEndOk);
  a_compilation_unit* base = unit("p/Base.java");
  a_compilation_unit* derived = unit("p/Derived.java");
  ASSERT_NE(base, nullptr);
  ASSERT_NE(derived, nullptr);
  const auto& first = line_number_xref[base->line_xref_index];
  const auto& second = line_number_xref[derived->line_xref_index];
  EXPECT_EQ(first.first_sequence, 0u);
  EXPECT_GT(second.first_sequence, first.first_sequence);
  // The number ranges of the files adjoin: the second starts on the number at which the first
  // ends, with no gap. Together with the check above this means that Base.java takes up at least
  // one number.
  EXPECT_EQ(second.first_sequence, first.last_sequence);
  a_reference_type* d = type(derived, "Derived");
  EXPECT_EQ(lineOf(d->position, derived), 3);
  ASSERT_NE(d->superclass, nullptr);
  EXPECT_EQ(d->superclass->reference_type, type(base, "Base"));
  ASSERT_NE(d->interfaces, nullptr);
  // Api stands after Derived in the file, so resolving a name has to see types declared further
  // down.
  EXPECT_EQ(d->interfaces->reference_type, type(derived, "Api"));
  EXPECT_EQ(static_cast<a_variable*>(member(d, "field"))->type->type, type(base, "Base")->type);
  EXPECT_EQ(static_cast<a_variable*>(member(d, "other"))->type->type->declaration, member(d, "Inner"));
  // The import is kept; java.util is not among the sources.
  ASSERT_NE(derived->imports, nullptr);
  EXPECT_TRUE(derived->imports->on_demand);
}

TEST_F(Declarations, UnitsOfPackagesAndModulesDeclareNoTypes) {
  ASSERT_EQ(analyse({{"p/package-info.java", "/** Docs. */\n@Deprecated\npackage p;\n"},
                     {"module-info.java", "module m.x { requires java.base; exports p; }\n"},
                     {"Default.java", "class Default {}\n"}}),
            kFrontEndOk);
  EXPECT_TRUE(declarationsOf(unit("package-info.java")->scope).empty());
  EXPECT_TRUE(declarationsOf(unit("module-info.java")->scope).empty());
  // The unnamed package has a package record without a name.
  a_compilation_unit* u = unit("Default.java");
  ASSERT_NE(u->package, nullptr);
  // The name, not the package pointer, tells the unnamed package apart: code that prints or
  // compares package names has to expect null here.
  EXPECT_EQ(u->package->package->name, nullptr);
}

TEST_F(Declarations, CompactSourceFileIsAFinalClassNamedAfterTheFile) {
  ASSERT_EQ(analyse({{"Hello.java", "String greeting = \"hi\";\nvoid main() { }\n"}}), kFrontEndOk);
  a_reference_type* hello = type(unit("Hello.java"), "Hello");
  ASSERT_NE(hello, nullptr);
  EXPECT_EQ(hello->kind, dk_class);
  // The source writes neither a class nor final: the name is the file name without .java, the bit
  // is implicit, and the file's field and method become members.
  EXPECT_TRUE((hello->modifiers & MOD_FINAL) != 0);
  EXPECT_NE(member(hello, "greeting"), nullptr);
  EXPECT_NE(member(hello, "main"), nullptr);
}

TEST_F(Declarations, LocalAndAnonymousClassesLiveInBlockScopes) {
  ASSERT_EQ(analyse({{"L.java",
                      "class L {\n"
                      "  Runnable field = new Runnable() { public void run() {} };\n"
                      "  void m() {\n"
                      "    class Local { int v; }\n"
                      "    record Pair(int a, int b) {}\n"
                      "    Object o = new L() { int extra; };\n"
                      "    for (int i = 0; i < 1 + 2 + 3; i++) { Runnable r = () -> { class Deep {} }; }\n"
                      "  }\n"
                      "  static void s() { class InStatic {} }\n"
                      "}\n"}},
                    true),
            kFrontEndOk);
  a_reference_type* l = type(unit("L.java"), "L");
  // Local and anonymous classes are not members.
  for (const char* name : {"Local", "Pair", "Deep", "InStatic"}) EXPECT_EQ(member(l, name), nullptr) << name;
  // Each local class is declared in the block scope it is written in,
  // beside the local variables of that block.
  auto* m = static_cast<a_method*>(member(l, "m"));
  ASSERT_NE(m->body, nullptr);
  a_scope* block = m->body->scope;
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->kind, sk_block);
  EXPECT_EQ(block->declaration, nullptr);
  // From the body outwards the chain is block, parameter scope, member scope, so a search along
  // the parents meets the locals of m before its parameters, and those before the members of L.
  EXPECT_EQ(block->parent, m->parameters);
  std::vector<std::string> names;
  std::vector<a_reference_type*> locals;
  for (a_declaration* d : declarationsOf(block)) {
    names.push_back(nameOf(d));
    if (d->kind == dk_class || d->kind == dk_interface) locals.push_back(static_cast<a_reference_type*>(d));
  }
  // The anonymous class follows o, in whose initializer it is written, and has an empty name. The
  // loop's i and r are missing because they belong to scopes inside this block.
  EXPECT_EQ(names, (std::vector<std::string>{"Local", "Pair", "o", ""}));
  ASSERT_EQ(locals.size(), 3u);
  EXPECT_TRUE(locals[0]->is_local);
  EXPECT_FALSE(locals[0]->is_top_level);  // in an instance method
  EXPECT_EQ(locals[0]->scope, block);
  EXPECT_EQ(locals[0]->members->parent, block);
  EXPECT_NE(member(locals[0], "v"), nullptr);
  EXPECT_TRUE((locals[1]->modifiers & MOD_STATIC) != 0);  // a local record is static
  EXPECT_TRUE(locals[2]->is_anonymous);
  EXPECT_EQ(locals[2]->superclass->reference_type, l);
  // Binary names as compilers give them: the first free number per name.
  EXPECT_STREQ(locals[0]->binary_name, "L$1Local");
  EXPECT_STREQ(locals[1]->binary_name, "L$1Pair");
  EXPECT_STREQ(locals[2]->binary_name, "L$2");  // L$1 is the field's anonymous Runnable
  EXPECT_NE(member(locals[2], "extra"), nullptr);
  // The class in the lambda's block body lives in that block's scope.
  std::vector<a_reference_type*> deep;
  std::vector<a_scope*> work{block};
  // Visits block and every scope below it with an explicit stack. The order of the visits does not
  // matter, since only the number of hits and their scope are looked at.
  while (!work.empty()) {
    a_scope* s = work.back();
    work.pop_back();
    for (a_declaration* d : declarationsOf(s)) {
      if (nameOf(d) == "Deep" && d->kind == dk_class) deep.push_back(static_cast<a_reference_type*>(d));
    }
    for (a_scope* c = s->first_child; c != nullptr; c = c->next_sibling) work.push_back(c);
  }
  // Exactly one: a class recorded both in a scope made earlier and in its final block would be
  // found twice.
  ASSERT_EQ(deep.size(), 1u);
  EXPECT_EQ(deep.front()->scope->kind, sk_block);
  EXPECT_NE(deep.front()->scope, block);
  // No scope the binder made first is left behind empty.
  for (a_scope* c = m->parameters->first_child; c != nullptr; c = c->next_sibling) {
    EXPECT_TRUE(c->declarations != nullptr || c->first_child != nullptr);
  }

  // An anonymous class implementing an interface: the interface, and Object as superclass.
  a_scope* fieldBlock = nullptr;
  for (a_scope* s = l->members->first_child; s != nullptr; s = s->next_sibling) {
    // The member scope's children include the parameter scopes of the methods, so the kind singles
    // out the block made for the initializer of field. With several blocks the last would win; L
    // has one such initializer.
    if (s->kind == sk_block) fieldBlock = s;
  }
  ASSERT_NE(fieldBlock, nullptr);
  auto* runnable = static_cast<a_reference_type*>(fieldBlock->declarations);
  ASSERT_NE(runnable, nullptr);
  EXPECT_TRUE(runnable->is_anonymous);
  ASSERT_NE(runnable->interfaces, nullptr);
  EXPECT_EQ(nameOf(runnable->interfaces->reference_type), "Runnable");
  EXPECT_EQ(nameOf(runnable->superclass->reference_type), "Object");

  auto* s = static_cast<a_method*>(member(l, "s"));
  ASSERT_NE(s->body, nullptr);
  auto* inStatic = static_cast<a_reference_type*>(s->body->scope->declarations);
  EXPECT_EQ(nameOf(inStatic), "InStatic");
  EXPECT_TRUE(inStatic->is_top_level);  // no enclosing instance in a static method
}

TEST(NameText, PrintableAsciiAndTabStayOthersAreEscaped) {
  const std::u16string name = u"Caf\u00e9\t$_9\u4e2d\n";
  EXPECT_STREQ(conv_unicode_to_text(name.data(), static_cast<unsigned>(name.size())),
               "Caf\\u00e9\t$_9\\u4e2d\\u000a");
  // A null pointer with length 0 gives an empty string, not null, so the result can be printed
  // directly.
  EXPECT_STREQ(conv_unicode_to_text(nullptr, 0), "");
}

}  // namespace
