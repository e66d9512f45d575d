// Types read from the JDK's class files into the model: units, names,
// flags, the superclass chain, lazily present members, and their use by the
// resolution of the types written in sources.
#include <gtest/gtest.h>
#include <minizip/unzip.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "frontend/base/binary_name.h"
#include "frontend/java_tools.h"
#include "frontend/model_fixture.h"

namespace {

using testing_model::declarationsOf;
using testing_model::find;
using testing_model::nameOf;
using testing_model::ScopedClassPath;

// Adds nothing to the shared model fixture; it exists so that the tests below are grouped under
// this suite name.
class ClassFiles : public testing_model::ModelFixture {};

// One source class reaches library types by four routes: a qualified superclass, a single-type
// import, an import of a nested type, and java.lang names that need no import (Runnable, String).
// The checks then follow the model from the source class to each declaration.
TEST_F(ClassFiles, SourceTypesUseTheJdkClasses) {
  ASSERT_EQ(analyse({{"q/Task.java",
                      "package q;\n"
                      "import java.util.List;\n"
                      "import java.util.Map.Entry;\n"
                      "public class Task extends java.util.AbstractList<String> implements Runnable {\n"
                      "  List<String> names;\n"
                      "  Entry<String, Integer> entry;\n"
                      "  String text;\n"
                      "  public void run() {}\n"
                      "  public String get(int i) { return null; }\n"
                      "  public int size() { return 0; }\n"
                      "}\n"}},
                    /*classFiles=*/true),
            kFrontEndOk);
  a_reference_type* task = type(unit("q/Task.java"), "Task");
  ASSERT_NE(task, nullptr);
  // The superclass field is a link that carries the type, not the type itself, so each step up the
  // chain goes through its reference_type.
  a_reference_type* abstractList = task->superclass->reference_type;
  EXPECT_EQ(nameOf(abstractList), "AbstractList");
  EXPECT_FALSE(abstractList->is_error);
  ASSERT_NE(abstractList->compilation_unit, nullptr);
  EXPECT_EQ(abstractList->compilation_unit->kind, cuk_class_file);
  // The file name of a class-file unit is the entry name with slashes, relative to its class path
  // root, not a path on disk.
  EXPECT_STREQ(abstractList->compilation_unit->file_name, "java/util/AbstractList.class");
  // An exact comparison: a JVM-only flag such as ACC_SUPER, which javac sets on classes, would
  // fail it if it leaked into the model.
  EXPECT_EQ(abstractList->modifiers, MOD_PUBLIC | MOD_ABSTRACT);
  // The superclass chain reaches java.lang.Object, which has none.
  int depth = 0;
  const a_reference_type* top = abstractList;
  // Starts at depth 0 for AbstractList, so AbstractCollection is 1 and Object is 2. The bound of
  // 10 ends the walk if the chain ever loops, so a broken model fails the depth check instead of
  // hanging the test.
  while (top->superclass != nullptr && depth < 10) {
    top = top->superclass->reference_type;
    ++depth;
  }
  EXPECT_EQ(nameOf(top), "Object");
  EXPECT_EQ(depth, 2);  // AbstractList, AbstractCollection, Object

  // The first entry of the interface list is enough here, as Task implements just one interface.
  const a_reference_type* runnable = task->interfaces->reference_type;
  EXPECT_EQ(nameOf(runnable), "Runnable");
  EXPECT_EQ(runnable->kind, dk_interface);

  // Goes from a field name to the declaration of its type: the first type step leads to the type
  // as used, the second to the type itself. Nothing is checked for null on the way, so the name
  // must be a field of Task.
  auto field = [&](const char* name) { return static_cast<a_variable*>(member(task, name))->type->type->declaration; };
  EXPECT_EQ(nameOf(field("names")), "List");
  EXPECT_EQ(field("names")->kind, dk_interface);
  EXPECT_EQ(nameOf(field("entry")), "Entry");
  // The flag stays true for this nested type because it tells whether an instance of an outer
  // class is missing, not whether the type is written at the top of a file.
  EXPECT_TRUE(field("entry")->is_top_level);  // a static member of an interface
  EXPECT_EQ(nameOf(field("text")), "String");
  // Masks out the final bit alone, so the check does not depend on the other modifiers of String.
  EXPECT_EQ((field("text")->modifiers & MOD_FINAL), MOD_FINAL);
}

// Checks the first three members of a library class by position. A class file stores its fields
// before its methods, so modCount comes at index 0 wherever the source declares it, and the
// constructor and add follow.
TEST_F(ClassFiles, MembersComeInClassFileOrderWithModelFlags) {
  ASSERT_EQ(analyse({{"U.java", "class U extends java.util.AbstractList<String> {"
                                " public String get(int i) { return null; } public int size() { return 0; } }\n"}},
                    true),
            kFrontEndOk);
  a_reference_type* abstractList = type(unit("U.java"), "U")->superclass->reference_type;
  // Looking up String among the inherited member types read the members.
  ASSERT_NE(abstractList->members, nullptr);
  const auto members = declarationsOf(abstractList->members);
  // A lower bound, not an exact count: it guards the indexes 0 to 2 used below while leaving the
  // class free to have more members in another JDK.
  ASSERT_GE(members.size(), 3u);
  // "protected transient int modCount" then "protected AbstractList()" then "public boolean add(E)".
  EXPECT_EQ(nameOf(members[0]), "modCount");
  EXPECT_EQ(static_cast<a_variable*>(members[0])->modifiers, MOD_PROTECTED | MOD_TRANSIENT);
  EXPECT_EQ(static_cast<a_variable*>(members[0])->type->type->kind, tk_int);
  // In the class file a constructor is called <init>; the model marks it as a constructor and
  // gives it the simple name of its class.
  auto* constructor = static_cast<a_method*>(members[1]);
  EXPECT_TRUE(constructor->is_constructor);
  EXPECT_EQ(nameOf(constructor), "AbstractList");
  EXPECT_EQ(constructor->modifiers, MOD_PROTECTED);
  // A constructor has no result type at all, which the model keeps apart from a method that
  // returns void.
  EXPECT_EQ(constructor->result_type, nullptr);
  auto* add = static_cast<a_method*>(members[2]);
  EXPECT_EQ(nameOf(add), "add");
  // A primitive result is recognised by the kind of its type; there is no declaration to compare
  // names with.
  EXPECT_EQ(add->result_type->type->kind, tk_boolean);
  const auto parameters = declarationsOf(add->parameters);
  ASSERT_EQ(parameters.size(), 1u);
  // The erased type variable E is Object.
  EXPECT_EQ(nameOf(static_cast<a_variable*>(parameters[0])->type->type->declaration), "Object");
  // Members that no source could name must be filtered out on reading: the static initializer, and
  // synthetic helpers such as lambda bodies, whose names contain a dollar sign.
  for (a_declaration* d : members) {
    EXPECT_NE(nameOf(d), "<clinit>");
    EXPECT_EQ(nameOf(d).find('$'), std::string::npos) << nameOf(d);
  }
  // A private member keeps the model's private bit (the JVM's is another).
  a_declaration* outOfBounds = find(abstractList->members, "outOfBoundsMsg");
  // This is a private helper of the JDK's class, so the check relies on the JDK in use having it;
  // the assertion stops the test before the pointer is used.
  ASSERT_NE(outOfBounds, nullptr);
  EXPECT_EQ(static_cast<a_method*>(outOfBounds)->modifiers, MOD_PRIVATE);
}

// Packs a small library into a jar and puts that jar on the class path, so that acme.Money is
// found through a zip entry. The source then names it by an import, through a member type of the
// import and by its qualified name.
TEST_F(ClassFiles, LibraryJarOnTheClassPath) {
  testing_fs::TempDir lib;
  // compileJava returns the log of the failed step, so an empty string means success. The class
  // files land in the classes directory under lib.
  ASSERT_EQ(testing_java::compileJava(lib, {{"acme/Money.java",
                                             "package acme;\npublic final class Money {\n"
                                             "  private long cents;\n  protected String currency;\n"
                                             "  public Money(long cents, String currency) {}\n"
                                             "  public static class Rate {}\n}\n"}}),
            "");
  // The -C option makes jar pack the contents of the classes directory, so the entry is named
  // acme/Money.class. With a leading classes/ the package lookup would not find it.
  const auto jar = testing_java::runJdkTool("jar", {"cf", lib / "acme.jar", "-C", lib / "classes", "."});
  // A negative status means the tool could not be run, which skips the test; a positive one is a
  // real failure of jar and is reported with its error text.
  if (jar.status < 0) GTEST_SKIP() << "no jar tool";
  ASSERT_EQ(jar.status, 0) << jar.err;
  // Has to be set up before analyse, which is where the library's names are looked up, and stay
  // alive while it runs.
  ScopedClassPath classPath(lib / "acme.jar");
  ASSERT_EQ(analyse({{"Shop.java", "import acme.Money;\nclass Shop { Money price; Money.Rate rate; acme.Money other; }\n"}},
                    true),
            kFrontEndOk);
  a_reference_type* shop = type(unit("Shop.java"), "Shop");
  a_reference_type* money = static_cast<a_variable*>(member(shop, "price"))->type->type->declaration;
  ASSERT_NE(money, nullptr);
  EXPECT_FALSE(money->is_error);
  EXPECT_STREQ(money->compilation_unit->file_name, "acme/Money.class");
  EXPECT_EQ(money->compilation_unit->kind, cuk_class_file);
  EXPECT_EQ(money->modifiers, MOD_PUBLIC | MOD_FINAL);
  // Compares pointers: the imported and the qualified name must lead to one shared declaration,
  // not to two equal copies.
  EXPECT_EQ(static_cast<a_variable*>(member(shop, "other"))->type->type->declaration, money);
  a_reference_type* rate = static_cast<a_variable*>(member(shop, "rate"))->type->type->declaration;
  EXPECT_EQ(nameOf(rate), "Rate");
  // The static bit can come only from an InnerClasses entry, since the access flags of a class
  // file have no such bit for the class itself.
  EXPECT_EQ(rate->modifiers, MOD_PUBLIC | MOD_STATIC);
  // The scope of a member type is the same object that its outer class exposes as its members, so
  // lookups from either side meet.
  EXPECT_EQ(rate->scope, money->members);
  // Fields keep the model's private and protected bits.
  EXPECT_EQ(static_cast<a_variable*>(find(money->members, "cents"))->modifiers, MOD_PRIVATE);
  EXPECT_EQ(static_cast<a_variable*>(find(money->members, "currency"))->modifiers, MOD_PROTECTED);
  auto* constructor = static_cast<a_method*>(find(money->members, "Money"));
  ASSERT_NE(constructor, nullptr);
  EXPECT_TRUE(constructor->is_constructor);
  // The count is of parameters, not of JVM slots: a long takes two slots but is one parameter, so
  // (long, String) gives 2.
  EXPECT_EQ(declarationsOf(constructor->parameters).size(), 2u);
}

// A class whose supertypes name its own member types in their type
// arguments loads those members while it is still
// being defined: they are members of it all the same, not types of the
// package.
TEST_F(ClassFiles, MemberTypesNamedByTheOuterSupertypesAreMembers) {
  testing_fs::TempDir lib;
  // Result is named in the type arguments of the superclass and Face in those of the
  // superinterface, so reading the header of Outer needs both before Outer is finished. Each in
  // turn names Outer as its owner.
  ASSERT_EQ(testing_java::compileJava(lib, {{"acme/Base.java", "package acme;\npublic class Base<T> {}\n"},
                                            {"acme/Outer.java",
                                             "package acme;\n"
                                             "public class Outer extends Base<Outer.Result> implements Comparable<Outer.Face> {\n"
                                             "  public static class Result {}\n"
                                             "  public interface Face {}\n"
                                             "  public int compareTo(Face face) { return 0; }\n}\n"}}),
            "");
  // The class path entry is the directory of class files itself here, with no jar step in between.
  ScopedClassPath classPath(lib / "classes");
  ASSERT_EQ(analyse({{"Use.java", "class Use { acme.Outer outer; acme.Outer.Result result; acme.Outer.Face face; }\n"}},
                    true),
            kFrontEndOk);
  // The status alone would not be enough, because analyse returns kFrontEndOk even when types stay
  // unresolved, as TypesFoundNowhereArePlaceholders shows.
  EXPECT_EQ(front_end_error_count(), 0);
  a_reference_type* use = type(unit("Use.java"), "Use");
  ASSERT_NE(use, nullptr);
  a_reference_type* outer = static_cast<a_variable*>(member(use, "outer"))->type->type->declaration;
  ASSERT_NE(outer, nullptr);
  ASSERT_NE(outer->members, nullptr);
  // The two fields cover the two ways in: result is the type reached through the superclass, face
  // the one reached through the interface.
  for (const char* field : {"result", "face"}) {
    a_reference_type* found = static_cast<a_variable*>(member(use, field))->type->type->declaration;
    ASSERT_NE(found, nullptr) << field;
    EXPECT_FALSE(found->is_error) << field;
    // Together with the next check this tests both directions: the type points to the member scope
    // of Outer, and a lookup by name in that scope gives back the same object. A duplicate or an
    // unlisted type would fail one of them.
    EXPECT_EQ(found->scope, outer->members) << field;
    EXPECT_EQ(find(outer->members, nameOf(found).c_str()), found) << field;
  }
}

// What a stub of a library's enum, record or annotation type needs: the
// record's components, the enum's constants and the elements' defaults, as
// the same declarations in a source give them.
TEST_F(ClassFiles, LibraryKindsKeepComponentsConstantsAndDefaults) {
  // One text is used twice: compiled in package acme and read as class files, and analysed
  // directly as a source in package local. Both results are then held against the same
  // expectations.
  const char* const kinds =
      "package acme;\n"
      "public class Kinds {\n"
      "  public record Slot(String name, int size) { static int count; }\n"
      "  public enum Phase { START, STOP; int order; }\n"
      "  public @interface Mark { int value() default 3; String[] names() default {}; Phase phase() default "
      "Phase.STOP; long none(); }\n"
      "}\n";
  testing_fs::TempDir lib;
  ASSERT_EQ(testing_java::compileJava(lib, {{"acme/Kinds.java", kinds}}), "");
  ScopedClassPath classPath(lib / "classes");
  // The second source is the same text with its first 13 characters, the clause "package acme;",
  // cut off and another package clause put in front, so the two declarations cannot drift apart.
  ASSERT_EQ(analyse({{"Use.java", "class Use { acme.Kinds.Slot slot; acme.Kinds.Phase phase; acme.Kinds.Mark mark; }\n"},
                     {"local/Kinds.java", "package local;" + std::string(kinds).substr(std::string("package acme;").size())}},
                    true),
            kFrontEndOk);
  a_reference_type* use = type(unit("Use.java"), "Use");
  ASSERT_NE(use, nullptr);
  // Gives null for any link that is not there, so a type that was not found fails a named
  // assertion in the loop below instead of crashing while the table is built.
  auto fieldType = [&](const char* name) -> a_reference_type* {
    const auto* field = static_cast<a_variable*>(member(use, name));
    if (field == nullptr || field->type == nullptr || field->type->type == nullptr) return nullptr;
    return field->type->type->declaration;
  };
  a_reference_type* fromSource = type(unit("local/Kinds.java"), "Kinds");
  ASSERT_NE(fromSource, nullptr);
  const struct {
    const char* origin;
    a_reference_type* slot;
    a_reference_type* phase;
    a_reference_type* mark;
    // The one expectation that differs by origin. A class file records the constant by its type
    // and name, so the text is fully qualified; a source keeps the default as it was written.
    const char* phaseDefault;
  } origins[] = {
      {"class file", fieldType("slot"), fieldType("phase"), fieldType("mark"), "acme.Kinds.Phase.STOP"},
      {"source", static_cast<a_reference_type*>(member(fromSource, "Slot")),
       static_cast<a_reference_type*>(member(fromSource, "Phase")),
       static_cast<a_reference_type*>(member(fromSource, "Mark")), "Phase.STOP"},
  };
  for (const auto& o : origins) {
    SCOPED_TRACE(o.origin);
    ASSERT_NE(o.slot, nullptr);
    ASSERT_NE(o.phase, nullptr);
    ASSERT_NE(o.mark, nullptr);
    // A class-file type's members are read when first needed.
    for (a_reference_type* t : {o.slot, o.phase, o.mark}) fe_ensure_members(t);
    // Makes sure that the two rows really come from different kinds of unit; otherwise the loop
    // could compare one reader with itself. The text is wrapped in a string so that contents are
    // compared, not pointers.
    if (std::string(o.origin) == "class file") {
      EXPECT_EQ(o.slot->compilation_unit->kind, cuk_class_file);
    } else {
      EXPECT_EQ(o.slot->compilation_unit->kind, cuk_java_source);
    }
    // The form tells records, enums and annotation types apart.
    EXPECT_EQ(o.slot->form, tf_record);
    EXPECT_EQ(o.phase->form, tf_enum);
    EXPECT_EQ(o.mark->form, tf_annotation);
    // Each field's marks, "" for a field not found.
    auto marks = [](const a_reference_type* t, const char* name) {
      const a_declaration* d = member(t, name);
      // Rejects other declarations before the cast, so a method or a nested type of the same name
      // counts as not found.
      if (d == nullptr || d->kind != dk_variable) return std::string();
      const auto* v = static_cast<const a_variable*>(d);
      return std::string(v->is_record_component ? "component" : v->is_enum_constant ? "constant" : "field");
    };
    EXPECT_EQ(marks(o.slot, "name"), "component");
    EXPECT_EQ(marks(o.slot, "size"), "component");
    // A static field of a record is an ordinary field; just the fields behind the header's
    // components carry the component mark.
    EXPECT_EQ(marks(o.slot, "count"), "field");
    EXPECT_EQ(marks(o.phase, "START"), "constant");
    EXPECT_EQ(marks(o.phase, "order"), "field");
    // The default is UTF-16 text with its own length, so the view is built from both. "(none)"
    // keeps an element without a default apart from one whose default is the empty array "{}".
    auto defaultOf = [](const a_reference_type* t, const char* name) {
      const auto* element = static_cast<const a_method*>(member(t, name));
      if (element == nullptr || element->default_value == nullptr) return std::string("(none)");
      return frontend::toUtf8(std::u16string_view(element->default_value, element->default_value_length));
    };
    EXPECT_EQ(defaultOf(o.mark, "value"), "3");
    EXPECT_EQ(defaultOf(o.mark, "names"), "{}");
    EXPECT_EQ(defaultOf(o.mark, "phase"), o.phaseDefault);
    EXPECT_EQ(defaultOf(o.mark, "none"), "(none)");
  }
}

// Puts a source instead of a class file on the class path. The package maps to a directory below
// the entry, so util.Helper is looked for as util/Helper.java under the root of lib.
TEST_F(ClassFiles, SourceOnTheClassPathIsAnalysedOnDemand) {
  testing_fs::TempDir lib;
  lib.write("util/Helper.java", "package util;\npublic class Helper { public int twice(int x) { return 2 * x; } }\n");
  ScopedClassPath classPath(lib.path());
  ASSERT_EQ(analyse({{"Main.java", "class Main { util.Helper helper; }\n"}}, true), kFrontEndOk);
  a_reference_type* helper =
      static_cast<a_variable*>(member(type(unit("Main.java"), "Main"), "helper"))->type->type->declaration;
  ASSERT_NE(helper, nullptr);
  EXPECT_FALSE(helper->is_error);
  // Its unit is a source unit, after the units of the command line.
  ASSERT_NE(helper->compilation_unit, nullptr);
  EXPECT_EQ(helper->compilation_unit->kind, cuk_java_source);
  // The unit can be found by its path relative to the class path entry, in the same way as a unit
  // given to analyse.
  EXPECT_EQ(helper->compilation_unit, unit("util/Helper.java"));
  // Finding the method shows that the body of Helper was analysed too, not just its name entered.
  EXPECT_NE(member(helper, "twice"), nullptr);
}

// A class file that names a type the sources also declare means the source
// type: the parameter of a library method then accepts the source's objects.
TEST_F(ClassFiles, ClassFilesNameTheSourceTypesOfTheirName) {
  testing_fs::TempDir lib;
  // This Item is empty and serves just to compile Api. The Item analysed below is a different text
  // of the same name.
  ASSERT_EQ(testing_java::compileJava(lib, {{"acme/Item.java", "package acme;\npublic class Item {}\n"},
                                            {"acme/Api.java", "package acme;\npublic class Api {\n"
                                                              "  public void take(Item item) {}\n"
                                                              "  public Item make() { return null; }\n}\n"}}),
            "");
  ScopedClassPath classPath(lib / "classes");
  // The source Item has a size method that the compiled one lacks. The call api.make().size()
  // therefore resolves only if the result type named in the class file of Api is taken to be the
  // source class.
  ASSERT_EQ(analyse({{"acme/Item.java", "package acme;\npublic class Item { public int size() { return 0; } }\n"},
                     {"Main.java", "class Main { int f(acme.Api api) { api.take(new acme.Item()); "
                                   "return api.make().size(); } }\n"}},
                    true),
            kFrontEndOk);
  // No errors means that both uses worked: take accepted a new source Item, and size was found on
  // the result of make.
  EXPECT_EQ(front_end_error_count(), 0);
  a_reference_type* item = type(unit("acme/Item.java"), "Item");
  ASSERT_NE(item, nullptr);
  const auto* f = static_cast<a_method*>(member(type(unit("Main.java"), "Main"), "f"));
  ASSERT_NE(f, nullptr);
  a_reference_type* api = static_cast<a_variable*>(declarationsOf(f->parameters)[0])->type->type->declaration;
  ASSERT_NE(api, nullptr);
  // Api itself still comes from its class file, so the check below crosses from a class-file
  // method to a source type.
  EXPECT_EQ(api->compilation_unit->kind, cuk_class_file);
  const auto* take = static_cast<a_method*>(find(api->members, "take"));
  ASSERT_NE(take, nullptr);
  EXPECT_EQ(declarationsOf(take->parameters).size(), 1u);
  // A pointer comparison, because a second Item loaded from the class path would have the same
  // name and still be the wrong type.
  EXPECT_EQ(static_cast<a_variable*>(declarationsOf(take->parameters)[0])->type->type->declaration, item);
}

// Runs the reader over a real library when the machine has it. StringUtils and Range come in
// through an import on demand, Pair through a single-type import from a subpackage.
TEST_F(ClassFiles, DebianLibraryJar) {
  const std::string jar = "/usr/share/java/commons-lang3.jar";
  if (!std::filesystem::exists(jar)) GTEST_SKIP() << jar << " is not installed";
  ScopedClassPath classPath(jar);
  ASSERT_EQ(analyse({{"Use.java", "import org.apache.commons.lang3.*;\nimport org.apache.commons.lang3.tuple.Pair;\n"
                                  "class Use { StringUtils s; Pair<String, String> p; Range<Integer> r; }\n"}},
                    true),
            kFrontEndOk);
  a_reference_type* use = type(unit("Use.java"), "Use");
  for (const char* field : {"s", "p", "r"}) {
    a_reference_type* t = static_cast<a_variable*>(member(use, field))->type->type->declaration;
    // Names the field in the messages of the checks that follow in this round of the loop.
    SCOPED_TRACE(field);
    ASSERT_NE(t, nullptr);
    EXPECT_FALSE(t->is_error);
    EXPECT_EQ(t->compilation_unit->kind, cuk_class_file);
  }
  EXPECT_STREQ(static_cast<a_variable*>(member(use, "p"))->type->type->declaration->compilation_unit->file_name,
               "org/apache/commons/lang3/tuple/Pair.class");
}

// Reaches a class file in a plain directory through an implements clause, so the type is resolved
// as a supertype and not as the type of a field.
TEST_F(ClassFiles, ClassFileInADirectoryEntry) {
  testing_fs::TempDir lib;
  ASSERT_EQ(testing_java::compileJava(lib, {{"dir/Tool.java", "package dir;\npublic interface Tool { void use(); }\n"}}),
            "");
  ScopedClassPath classPath(lib / "classes");
  ASSERT_EQ(analyse({{"Main.java", "class Main implements dir.Tool { public void use() {} }\n"}}, true), kFrontEndOk);
  const a_reference_type* tool = type(unit("Main.java"), "Main")->interfaces->reference_type;
  EXPECT_FALSE(tool->is_error);
  EXPECT_EQ(tool->kind, dk_interface);
  EXPECT_EQ(tool->compilation_unit->kind, cuk_class_file);
  EXPECT_STREQ(tool->compilation_unit->file_name, "dir/Tool.class");
}

// Names that cannot be resolved do not make analyse fail. Each gets a stand-alone declaration
// marked is_error that keeps the simple name: no.such.Base becomes an error type called Base.
TEST_F(ClassFiles, TypesFoundNowhereArePlaceholders) {
  ASSERT_EQ(analyse({{"X.java", "class X extends no.such.Base { Missing field; }\n"}}, true), kFrontEndOk);
  a_reference_type* x = type(unit("X.java"), "X");
  EXPECT_TRUE(x->superclass->reference_type->is_error);
  EXPECT_EQ(nameOf(x->superclass->reference_type), "Base");
  EXPECT_TRUE(static_cast<a_variable*>(member(x, "field"))->type->type->declaration->is_error);
}

// --- member types whose own class file does not say so --------------------

// Reads a class file's big-endian numbers and remembers where it is.
class ClassBytesReader {
 public:
  explicit ClassBytesReader(std::string_view bytes) : bytes_(bytes) {}
  // Reads width bytes, highest first: 01 02 with width 2 gives 258. Past the end it supplies zeros
  // but still moves on, so ok() turns false and callers can read several numbers and test once. A
  // width above 4 would lose the top bytes.
  std::uint32_t u(int width) {
    std::uint32_t value = 0;
    for (int i = 0; i < width; ++i, ++at_) {
      // The cast to unsigned char matters: where char is signed, a byte such as 0xCA would be
      // extended to 0xFFFFFFCA and overwrite the higher bytes already read.
      value = value << 8 | static_cast<unsigned char>(at_ < bytes_.size() ? bytes_[at_] : 0);
    }
    return value;
  }
  // Does not stop at the end of the data; a length that is too large shows up in ok() afterwards.
  void skip(std::size_t n) { at_ += n; }
  std::size_t at() const { return at_; }
  // Standing exactly at the end is still fine, since that is where a complete read finishes.
  bool ok() const { return at_ <= bytes_.size(); }
  // Skips a fields or methods table.
  void skipMembers() {
    const std::uint32_t count = u(2);
    // Testing ok() in the loop ends it soon after the data runs out, whatever count was read.
    for (std::uint32_t i = 0; i < count && ok(); ++i) {
      // Access flags, name index and descriptor index, two bytes each; the attributes of the
      // member follow them.
      skip(6);
      skipAttributes();
    }
  }
  void skipAttributes() {
    const std::uint32_t count = u(2);
    for (std::uint32_t i = 0; i < count && ok(); ++i) {
      skip(2);
      // The argument is evaluated first, so the four length bytes are read and passed before the
      // position moves on by that length.
      skip(u(4));
    }
  }

 private:
  std::string_view bytes_;
  std::size_t at_ = 0;
};

// The class file without its InnerClasses attribute, as a link step writes
// the JDK's Holder classes; nullopt when it has none or does not parse.
std::optional<std::string> withoutInnerClasses(const std::string& bytes) {
  ClassBytesReader in(bytes);
  // Magic number, minor and major version: 4 + 2 + 2 bytes.
  in.skip(8);
  const std::uint32_t poolCount = in.u(2);
  // Zero stands for "not found", which is unambiguous because slot 0 of a constant pool is never
  // used.
  std::uint32_t innerClassesName = 0;
  // Slots are numbered from 1 and the stored count is one more than the last slot, hence the
  // strict comparison.
  for (std::uint32_t i = 1; i < poolCount && in.ok(); ++i) {
    const std::uint32_t tag = in.u(1);
    switch (tag) {
      case 1: {
        const std::uint32_t length = in.u(2);
        if (bytes.compare(in.at(), length, "InnerClasses") == 0 && length == 12) innerClassesName = i;
        in.skip(length);
        break;
      }
      // The extra step of i skips the unused second slot. Without it the later slots would be
      // numbered one too low, and the wrong attribute name would be matched.
      case 5: case 6: in.skip(8); ++i; break;                          // long, double: two slots
      case 7: case 8: case 16: case 19: case 20: in.skip(2); break;  // class, string, method type, module, package
      case 15: in.skip(3); break;                                    // method handle
      default: in.skip(4); break;                                    // the references, int, float, dynamic
    }
  }
  // Access flags, this class and superclass, two bytes each.
  in.skip(6);
  in.skip(2 * in.u(2));  // interfaces
  in.skipMembers();      // fields
  in.skipMembers();      // methods
  // Remembered before the count is read, so that the copy of the file's front part ends just ahead
  // of the old count and a new one can be written there.
  const std::size_t attributesStart = in.at();
  const std::uint32_t count = in.u(2);
  std::string kept;
  std::uint32_t keptCount = 0;
  for (std::uint32_t i = 0; i < count && in.ok(); ++i) {
    const std::size_t start = in.at();
    const std::uint32_t name = in.u(2);
    in.skip(in.u(4));
    // Attributes name themselves by pool slot, so the comparison is of slot numbers, not of text.
    if (name == innerClassesName) continue;
    // Copies the attribute whole, from its name index through its length to the end of its body.
    kept += bytes.substr(start, in.at() - start);
    ++keptCount;
  }
  // Ending exactly on the last byte is the proof that the walk stayed in step with the format. An
  // equal count means that the name was in the pool but no class attribute used it, so nothing was
  // removed.
  if (!in.ok() || in.at() != bytes.size() || innerClassesName == 0 || keptCount == count) return std::nullopt;
  // The constant pool is copied unchanged, with the now unused attribute name still in it, so that
  // the indexes in the rest of the file stay valid.
  std::string out = bytes.substr(0, attributesStart);
  out += static_cast<char>(keptCount >> 8);
  out += static_cast<char>(keptCount & 0xFF);
  return out + kept;
}

// How the member type is first reached: through its outer class, or through
// a method of another class whose result it is (the outer not loaded yet).
struct UnlistedMemberCase {
  // Becomes the last part of the test's name, so it has to be unique and made of letters, digits
  // or underscores.
  const char* name;
  const char* source;
  // One of field and apiMethod is set and the other is null; the test takes the route through
  // apiMethod when field is null.
  const char* field;       // of Use: the field whose type is the member, or
  const char* apiMethod;   // a method of acme.Api whose result is the member
  const char* member;      // "Holder" or "Inner"
  a_modifier_set modifiers;
  bool topLevel;           // static: no outer instance
};

// GoogleTest finds this by argument-dependent lookup and prints the case by its name; without it a
// failure would show the raw bytes of the struct.
void PrintTo(const UnlistedMemberCase& c, std::ostream* os) { *os << c.name; }

class UnlistedMemberTypes : public testing_model::ModelFixture,
                            public ::testing::WithParamInterface<UnlistedMemberCase> {};

// The class files of the two member types lose their InnerClasses attribute while that of Outer
// keeps its own. Simple name, static bit and owner must then come from the entry in Outer, even
// when Outer was not yet loaded.
TEST_P(UnlistedMemberTypes, TakeTheOuterClassesEntry) {
  const UnlistedMemberCase& c = GetParam();
  testing_fs::TempDir lib;
  ASSERT_EQ(testing_java::compileJava(lib, {{"acme/Outer.java", "package acme;\npublic class Outer {\n"
                                                                "  public static class Holder { public static int count; }\n"
                                                                "  final class Inner { public int size; }\n}\n"},
                                            {"acme/Api.java", "package acme;\npublic class Api {\n"
                                                              "  public static Outer.Holder holder() { return null; }\n"
                                                              "  public static Outer.Inner inner() { return null; }\n}\n"}}),
            "");
  for (const char* member : {"Holder", "Inner"}) {
    // Member classes are stored under their binary names, such as Outer$Holder.class next to
    // Outer.class.
    const std::string path = lib / (std::string("classes/acme/Outer$") + member + ".class");
    const std::optional<std::string> stripped = withoutInnerClasses(testing_fs::TempDir::readFile(path));
    ASSERT_TRUE(stripped.has_value()) << path;
    // Overwrites the compiled file in place, which has to happen before analyse reads the
    // directory.
    lib.write(std::string("classes/acme/Outer$") + member + ".class", *stripped);
  }
  ScopedClassPath classPath(lib / "classes");
  ASSERT_EQ(analyse({{"Use.java", c.source}}, true), kFrontEndOk);
  EXPECT_EQ(front_end_error_count(), 0);
  a_reference_type* use = type(unit("Use.java"), "Use");
  ASSERT_NE(use, nullptr);
  a_reference_type* found = nullptr;
  if (c.field != nullptr) {
    found = static_cast<a_variable*>(member(use, c.field))->type->type->declaration;
  } else {
    a_reference_type* api = static_cast<a_variable*>(member(use, "api"))->type->type->declaration;
    ASSERT_NE(api, nullptr);
    // The initializer of n calls a method of Api, so its members must have been read during the
    // analysis.
    ASSERT_NE(api->members, nullptr);
    found = static_cast<a_method*>(find(api->members, c.apiMethod))->result_type->type->declaration;
  }
  ASSERT_NE(found, nullptr);
  EXPECT_FALSE(found->is_error);
  EXPECT_EQ(nameOf(found), c.member);
  // For Holder the static bit is the telling part, because its own access flags cannot express it.
  EXPECT_EQ(found->modifiers, c.modifiers);
  EXPECT_EQ(found->is_top_level, c.topLevel);
  // It is a member of Outer, not a type of the package.
  ASSERT_NE(found->scope, nullptr);
  // The declaration of a scope leads back from the member list to the class that owns it.
  ASSERT_NE(found->scope->declaration, nullptr);
  EXPECT_EQ(nameOf(found->scope->declaration), "Outer");
  EXPECT_EQ(find(found->scope, c.member), found);
}

// Four cases: a static and an inner member type, each reached in both ways. Inner has package
// access, so its cases put Use into package acme, while Holder is public and is used from the
// unnamed package.
INSTANTIATE_TEST_SUITE_P(
    ClassFiles, UnlistedMemberTypes,
    ::testing::Values(
        UnlistedMemberCase{"StaticThroughOuter",
                           "class Use { acme.Outer.Holder holder; int n = acme.Outer.Holder.count; }\n", "holder",
                           nullptr, "Holder", MOD_PUBLIC | MOD_STATIC, true},
        UnlistedMemberCase{"InnerThroughOuter", "package acme;\nclass Use { Outer.Inner inner; }\n", "inner", nullptr,
                           "Inner", MOD_FINAL, false},
        UnlistedMemberCase{"StaticThroughResult",
                           "class Use { acme.Api api; int n = acme.Api.holder().count; }\n", nullptr, "holder",
                           "Holder", MOD_PUBLIC | MOD_STATIC, true},
        UnlistedMemberCase{"InnerThroughResult", "package acme;\nclass Use { Api api; int n = Api.inner().size; }\n",
                           nullptr, "inner", "Inner", MOD_FINAL, false}),
    [](const ::testing::TestParamInfo<UnlistedMemberCase>& info) { return std::string(info.param.name); });

// An outer class file that does not list its member types (its InnerClasses
// attribute gone) while theirs name it: a member type loaded after the
// outer's members were read belongs to the outer, but the member list, which
// other threads may be reading by then, is left as it was published.
TEST_F(ClassFiles, MemberTypesTheOuterDoesNotListLeaveItsPublishedMembersAlone) {
  testing_fs::TempDir lib;
  ASSERT_EQ(testing_java::compileJava(lib, {{"acme/Outer.java", "package acme;\npublic class Outer {\n"
                                                                "  public static final int LIMIT = 4;\n"
                                                                "  public static class Holder { public static int count; }\n}\n"},
                                            {"acme/Api.java", "package acme;\npublic class Api {\n"
                                                              "  public static Outer.Holder holder() { return null; }\n}\n"}}),
            "");
  const std::string outerPath = lib / "classes/acme/Outer.class";
  const std::optional<std::string> stripped = withoutInnerClasses(testing_fs::TempDir::readFile(outerPath));
  ASSERT_TRUE(stripped.has_value());
  lib.write("classes/acme/Outer.class", *stripped);
  ScopedClassPath classPath(lib / "classes");
  // The outer's members are read for LIMIT before the holder is reached
  // through the result of Api.holder().
  ASSERT_EQ(analyse({{"Use.java", "class Use { int limit = acme.Outer.LIMIT; int n = acme.Api.holder().count; }\n"}},
                    true),
            kFrontEndOk);
  EXPECT_EQ(front_end_error_count(), 0);
  a_reference_type* use = type(unit("Use.java"), "Use");
  ASSERT_NE(use, nullptr);
  // No field of Use has type Holder, so the test gets to it through the expression: the
  // initializer of n is the access to count, and the scope of that variable belongs to the class
  // that declares it.
  const auto* n = static_cast<a_variable*>(member(use, "n"));
  ASSERT_NE(n, nullptr);
  ASSERT_NE(n->initializer, nullptr);
  const an_expr* count = n->initializer->expr;
  ASSERT_NE(count, nullptr);
  ASSERT_NE(count->variable, nullptr);
  // The cast is made just for a class declaration; any other owner gives null and fails the
  // assertion that follows.
  a_reference_type* holder = count->variable->scope->declaration->kind == dk_class
                                 ? static_cast<a_reference_type*>(count->variable->scope->declaration)
                                 : nullptr;
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(nameOf(holder), "Holder");
  EXPECT_EQ(holder->modifiers, MOD_PUBLIC | MOD_STATIC);
  ASSERT_NE(holder->scope, nullptr);
  ASSERT_NE(holder->scope->declaration, nullptr);
  EXPECT_EQ(nameOf(holder->scope->declaration), "Outer");
  // Holder points to the scope of Outer, but a lookup there does not find it, unlike in
  // TakeTheOuterClassesEntry.
  EXPECT_EQ(find(holder->scope, "Holder"), nullptr);
  // Shows that the member list had really been read, so that the null above does not come from an
  // empty list.
  EXPECT_EQ(find(holder->scope, "LIMIT")->kind, dk_variable);
}

// One entry of a zip file, or nullopt.
std::optional<std::string> zipEntry(const std::string& archive, const std::string& name) {
  unzFile zip = unzOpen64(archive.c_str());
  if (zip == nullptr) return std::nullopt;
  std::optional<std::string> bytes;
  unz_file_info64 info{};
  // The last argument, 1, asks for a case-sensitive comparison of names. The steps depend on one
  // another, so the chain stops at the first that fails.
  if (unzLocateFile(zip, name.c_str(), 1) == UNZ_OK &&
      unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) == UNZ_OK &&
      unzOpenCurrentFile(zip) == UNZ_OK) {
    std::string text(info.uncompressed_size, '\0');
    // The call returns the number of bytes read, or a negative error; just a complete read is
    // accepted, so a shortened entry is never taken for the whole file.
    if (unzReadCurrentFile(zip, text.data(), static_cast<unsigned>(text.size())) == static_cast<int>(text.size())) {
      bytes = std::move(text);
    }
    unzCloseCurrentFile(zip);
  }
  unzClose(zip);
  return bytes;
}

// The JDK's Holder classes are written by its link step without an
// InnerClasses attribute; InvokerBytecodeGenerator names them as members,
// and so does a small class of the same package (valid Java: javac compiles
// it into java.base).
TEST_F(ClassFiles, JdkHolderClassesAreMemberTypes) {
  const std::string jdk = "/usr/lib/jvm/java-17-openjdk-amd64";
  const std::optional<std::string> generator =
      zipEntry("/usr/lib/jvm/openjdk-17/lib/src.zip", "java.base/java/lang/invoke/InvokerBytecodeGenerator.java");
  ASSERT_TRUE(generator.has_value()) << "no JDK 17 sources";
  const std::string probe =
      "package java.lang.invoke;\n"
      "class HolderProbe { LambdaForm.Holder a; Invokers.Holder b; DirectMethodHandle.Holder c; "
      "DelegatingMethodHandle.Holder d; }\n";
  testing_fs::TempDir javacDir;
  // A class in a java.lang package belongs to the module java.base, and javac accepts it there
  // when the source directory is patched into that module.
  ASSERT_EQ(testing_java::compileJava(javacDir, {{"java/lang/invoke/HolderProbe.java", probe}},
                                      {"--patch-module", "java.base=" + (javacDir / "src")}),
            "");
  const char* previous = std::getenv("JAVA_HOME");
  // Copied at once, because setenv may invalidate the pointer that getenv returned. From here on
  // the pointer is just compared with null.
  const std::string saved = previous == nullptr ? std::string() : previous;
  ::setenv("JAVA_HOME", jdk.c_str(), 1);
  // The status is kept and asserted later: an assertion here would leave the test before JAVA_HOME
  // is restored and affect the tests that follow.
  const int status = analyse({{"java/lang/invoke/InvokerBytecodeGenerator.java", *generator},
                              {"java/lang/invoke/HolderProbe.java", probe}},
                             true);
  // Tells a variable that was unset from one that was set to an empty value, and restores
  // whichever it was.
  if (previous == nullptr) {
    ::unsetenv("JAVA_HOME");
  } else {
    ::setenv("JAVA_HOME", saved.c_str(), 1);
  }
  ASSERT_EQ(status, kFrontEndOk);
  EXPECT_EQ(front_end_error_count(), 0);
  a_reference_type* holderProbe = type(unit("java/lang/invoke/HolderProbe.java"), "HolderProbe");
  ASSERT_NE(holderProbe, nullptr);
  // Each probe field with the class that must own its Holder. As the four types share one simple
  // name, the owner and the binary name are what tell them apart.
  const std::pair<const char*, const char*> fields[] = {
      {"a", "LambdaForm"}, {"b", "Invokers"}, {"c", "DirectMethodHandle"}, {"d", "DelegatingMethodHandle"}};
  for (const auto& [field, outerName] : fields) {
    SCOPED_TRACE(outerName);
    a_reference_type* holder = static_cast<a_variable*>(member(holderProbe, field))->type->type->declaration;
    ASSERT_NE(holder, nullptr);
    EXPECT_FALSE(holder->is_error);
    EXPECT_EQ(nameOf(holder), "Holder");
    // The binary name joins member to owner with a dollar sign: field a expects
    // java/lang/invoke/LambdaForm$Holder.
    EXPECT_STREQ(holder->binary_name, (std::string("java/lang/invoke/") + outerName + "$Holder").c_str());
    ASSERT_NE(holder->scope, nullptr);
    ASSERT_NE(holder->scope->declaration, nullptr);
    EXPECT_EQ(nameOf(holder->scope->declaration), outerName);
    // The owner's scope must list the type as well, so a later lookup by name gives the same
    // declaration.
    EXPECT_EQ(find(holder->scope, "Holder"), holder);
  }
}

}  // namespace
