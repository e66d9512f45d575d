// Tests of the dependency walker over models the real front end builds from
// small Java programs (in-process, with the JDK's classes): the exact list of
// records computeDependancy returns for each fixture, the scope names and
// root tests it filters with, the state one walker keeps across calls, and
// classes read from a library's class files. Every fixture must also compile
// with javac.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <future>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "common/temp_dir.h"
#include "frontend/java_tools.h"
#include "frontend/model_fixture.h"
#include "stubgen/dependancy.h"

namespace {

using Names = std::vector<std::string>;
using testing_model::nameOf;

// The record names of a list, in order.
Names namesOf(const RList<classDep>& records) {
  Names out;
  for (int i = 0; i < records._count; ++i) out.emplace_back(static_cast<const char*>(records[i]._className));
  return out;
}

// Each record carries the model entry of the class it names.
::testing::AssertionResult entriesMatchNames(const RList<classDep>& records) {
  for (int i = 0; i < records._count; ++i) {
    const classDep& record = records[i];
    if (record._jil == nullptr) return ::testing::AssertionFailure() << "record " << i << " has no model entry";
    if (nameOf(record._jil) != static_cast<const char*>(record._className)) {
      return ::testing::AssertionFailure() << "record " << i << " names " << record._className << " but carries "
                                           << nameOf(record._jil);
    }
  }
  return ::testing::AssertionSuccess();
}

// Sources several fixtures share.
const std::pair<std::string, std::string> kWidget = {"p/Widget.java",
                                                     "package p;\n"
                                                     "\n"
                                                     "public class Widget {\n"
                                                     "  public static Widget DEFAULT = new Widget();\n"
                                                     "\n"
                                                     "  public static Widget make() {\n"
                                                     "    return new Widget();\n"
                                                     "  }\n"
                                                     "\n"
                                                     "  public int size() {\n"
                                                     "    return 1;\n"
                                                     "  }\n"
                                                     "}\n"};
const std::pair<std::string, std::string> kGadget = {"p/Gadget.java", "package p;\n\npublic class Gadget {}\n"};

struct Fixture {
  const char* name;
  testing_java::Sources files;  // the walked type is a top-level type of the first file
  const char* type;
  Names expected;
};

void PrintTo(const Fixture& fixture, std::ostream* os) { *os << fixture.name; }

// Unless a fixture says otherwise, the walked class's implicit constructor
// lists the class itself last: it comes after all written members.
const std::vector<Fixture>& fixtures() {
  static const std::vector<Fixture> all = {
      // ---- superclasses ----------------------------------------------------------
      {"SuperclassChainDropsPlatformAncestors",
       {{"p/Derived.java", "package p;\n\npublic class Derived extends Base {}\n"},
        {"p/Base.java", "package p;\n\nimport java.util.Vector;\n\npublic class Base extends Vector<String> {}\n"}},
       "Derived",
       {"Base", "Derived"}},  // Vector, AbstractList, AbstractCollection and Object are filtered
      {"FilteredAncestorDoesNotStopTheChain",
       {{"p/Leaf.java", "package p;\n\npublic class Leaf extends Mid {}\n"},
        {"p/Mid.java", "package p;\n\npublic class Mid extends org.myjava.util.Hidden {}\n"},
        {"org/myjava/util/Hidden.java", "package org.myjava.util;\n\npublic class Hidden extends q.Top {}\n"},
        {"q/Top.java", "package q;\n\npublic class Top {}\n"}},
       "Leaf",
       {"Mid", "Top", "Leaf"}},
      {"ImplementedInterfacesAreNoSuperclasses",
       {{"p/Impl.java",
         "package p;\n"
         "\n"
         "public class Impl extends Base implements Shape {\n"
         "  public Widget make(Gadget g) {\n"
         "    return null;\n"
         "  }\n"
         "}\n"},
        {"p/Base.java", "package p;\n\npublic class Base {}\n"},
        {"p/Shape.java", "package p;\n\npublic interface Shape extends Drawable {\n  Widget make(Gadget g);\n}\n"},
        {"p/Drawable.java", "package p;\n\npublic interface Drawable {}\n"},
        kWidget,
        kGadget},
       "Impl",
       {"Base", "Widget", "Gadget", "Impl"}},
      {"InterfaceListsItsMembersOnly",  // no superclass, no constructor, Drawable not listed
       {{"p/Shape.java", "package p;\n\npublic interface Shape extends Drawable {\n  Widget make(Gadget g);\n}\n"},
        {"p/Drawable.java", "package p;\n\npublic interface Drawable {}\n"},
        kWidget,
        kGadget},
       "Shape",
       {"Widget", "Gadget"}},

      // ---- the package filter ----------------------------------------------------
      {"PackagesHoldingJavaOrJavaxAreFiltered",
       {{"p/Client.java",
         "package p;\n"
         "\n"
         "import com.myjavax.tools.Tool;\n"
         "import org.myjava.util.Helper;\n"
         "\n"
         "public class Client {\n"
         "  Helper helper;\n"
         "  Tool tool;\n"
         "\n"
         "  public Helper use(Helper h, Tool t) {\n"
         "    Helper.run();\n"
         "    new Tool();\n"
         "    return new Helper();\n"
         "  }\n"
         "}\n"},
        {"org/myjava/util/Helper.java",
         "package org.myjava.util;\n\npublic class Helper {\n  public static void run() {}\n}\n"},
        {"com/myjavax/tools/Tool.java", "package com.myjavax.tools;\n\npublic class Tool {}\n"}},
       "Client",
       {"Client"}},

      // ---- methods -----------------------------------------------------------------
      {"ResultAndParameterTypesNeedAPublicClass",
       {{"p/Holder.java",
         "package p;\n"
         "\n"
         "public class Holder {\n"
         "  Hidden field;\n"
         "  Shown[] shownArray;\n"
         "\n"
         "  Hidden hidden() {\n"
         "    return null;\n"
         "  }\n"
         "\n"
         "  Shown shown() {\n"
         "    return null;\n"
         "  }\n"
         "\n"
         "  void take(Hidden h, Shown s, Shown[] many, Api api) {}\n"
         "}\n"
         "\n"
         "class Hidden {}\n"},
        {"p/Shown.java", "package p;\n\npublic class Shown {}\n"},
        {"p/Api.java", "package p;\n\npublic interface Api {}\n"}},
       "Holder",
       // Hidden only as the field's type; Shown as result and as parameter;
       // neither arrays nor the interface.
       {"Hidden", "Shown", "Shown", "Holder"}},
      {"ClassListedOncePerWrittenConstructor",
       {{"p/Multi.java",
         "package p;\n"
         "\n"
         "public class Multi {\n"
         "  Multi() {}\n"
         "\n"
         "  Multi(int size) {}\n"
         "\n"
         "  static class Nested {\n"
         "    Nested(Gadget g) {}\n"
         "  }\n"
         "}\n"},
        kGadget},
       "Multi",
       {"Multi", "Multi"}},  // the member class is not walked
      {"ImplicitConstructorListsTheClass",
       {{"p/Plain.java", "package p;\n\npublic class Plain {\n  int count;\n}\n"}},
       "Plain",
       {"Plain"}},

      // ---- calls -------------------------------------------------------------------
      {"CallsOfOtherSourceClassesOnly",
       {{"p/Caller.java",
         "package p;\n"
         "\n"
         "public class Caller {\n"
         "  static int own() {\n"
         "    return 1;\n"
         "  }\n"
         "\n"
         "  int run() {\n"
         "    return Util.twice(own()) + Helper.help() + Util.Deep.f() + Math.abs(-1) + \"x\".length();\n"
         "  }\n"
         "\n"
         "  static class Helper {\n"
         "    static int help() {\n"
         "      return 2;\n"
         "    }\n"
         "  }\n"
         "}\n"},
        {"p/Util.java",
         "package p;\n"
         "\n"
         "public class Util {\n"
         "  public static int twice(int x) {\n"
         "    return 2 * x;\n"
         "  }\n"
         "\n"
         "  public static class Deep {\n"
         "    public static int f() {\n"
         "      return 0;\n"
         "    }\n"
         "  }\n"
         "}\n"}},
       "Caller",
       // twice, then Deep.f under its outermost class; not own, Helper.help,
       // Math.abs or String.length.
       {"Util", "Util", "Caller"}},
      {"ThreeUsesGiveThreeRecords",
       {{"p/Uses.java",
         "package p;\n"
         "\n"
         "public class Uses {\n"
         "  void m() {\n"
         "    Widget.make();\n"
         "    Widget.make();\n"
         "    Widget.make();\n"
         "  }\n"
         "}\n"},
        kWidget},
       "Uses",
       {"Widget", "Widget", "Widget", "Uses"}},

      // ---- variables -------------------------------------------------------------
      {"StaticMemberClassIsDroppedNotReplaced",
       {{"p/User.java",
         "package p;\n"
         "\n"
         "public class User {\n"
         "  Outer.Inner inner;\n"
         "  Outer.Plain plain;\n"
         "}\n"},
        {"p/Outer.java",
         "package p;\n\npublic class Outer {\n  public static class Inner {}\n\n  public class Plain {}\n}\n"}},
       "User",
       {"User"}},
      {"LocalClassesCountWhenTopLevel",
       {{"p/Steps.java",
         "package p;\n"
         "\n"
         "public class Steps {\n"
         "  void inInstance() {\n"
         "    class Step {}\n"
         "    Step s = null;\n"
         "  }\n"
         "\n"
         "  static void inStatic() {\n"
         "    class Task {}\n"
         "    Task t = null;\n"
         "  }\n"
         "}\n"}},
       "Steps",
       // Only a local class of a static context is top-level; being declared
       // in a block, it is a root class and stays.
       {"Task", "Steps"}},
      {"VariablesThatExpressionsReferTo",
       {{"p/Reader.java",
         "package p;\n"
         "\n"
         "public class Reader {\n"
         "  Object last;\n"
         "\n"
         "  void read() {\n"
         "    last = Widget.DEFAULT;\n"
         "    last = Config.limit;\n"
         "  }\n"
         "}\n"},
        {"p/Config.java", "package p;\n\npublic class Config {\n  public static int limit = 3;\n}\n"},
        kWidget},
       "Reader",
       {"Widget", "Reader"}},  // DEFAULT's type; the qualifiers Widget and Config are not walked
      {"LocalVariablesSkipTheirInitializers",
       {{"p/Local.java",
         "package p;\n"
         "\n"
         "public class Local {\n"
         "  int m() {\n"
         "    Widget w = new Widget();\n"
         "    Object o = new Gadget();\n"
         "    Widget a = w, b = w;\n"
         "    int n = Widget.make().size();\n"
         "    return w.size() + n;\n"
         "  }\n"
         "}\n"},
        kWidget,
        kGadget},
       "Local",
       // w, a, b, then w and size in the return; nothing from the four
       // initializers.
       {"Widget", "Widget", "Widget", "Widget", "Widget", "Local"}},
      {"CatchParameters",
       {{"p/Catcher.java",
         "package p;\n"
         "\n"
         "public class Catcher {\n"
         "  void m() {\n"
         "    try {\n"
         "      risky();\n"
         "    } catch (Oops e) {\n"
         "      e.printStackTrace();\n"
         "    } catch (RuntimeException r) {\n"
         "      throw r;\n"
         "    }\n"
         "  }\n"
         "\n"
         "  static void risky() throws Oops {}\n"
         "}\n"
         "\n"
         "class Oops extends Exception {}\n"}},
       "Catcher",
       {"Oops", "Oops", "Catcher"}},  // the parameter, then its use; throws lists are not read

      // ---- creations ---------------------------------------------------------------
      {"NewInExpressions",
       {{"p/Factory.java",
         "package p;\n"
         "\n"
         "public class Factory {\n"
         "  Object made;\n"
         "\n"
         "  void build() {\n"
         "    made = new Widget();\n"
         "    made = new Box(new Gadget());\n"
         "    made = new Listener() {};\n"
         "    made = new Secret();\n"
         "    made = new Secret.Part();\n"
         "    made = new StringBuilder();\n"
         "  }\n"
         "}\n"
         "\n"
         "class Secret {\n"
         "  static class Part {}\n"
         "}\n"},
        {"p/Box.java", "package p;\n\npublic class Box {\n  public Box(Object content) {}\n}\n"},
        {"p/Listener.java", "package p;\n\npublic interface Listener {}\n"},
        kWidget,
        kGadget},
       "Factory",
       // Any kind and access; Part is dropped as a member class.
       {"Widget", "Box", "Gadget", "Listener", "Secret", "Factory"}},
      {"ArrayCreations",
       {{"p/Grids.java",
         "package p;\n"
         "\n"
         "public class Grids {\n"
         "  Object grid() {\n"
         "    Object a = null;\n"
         "    a = new Widget[3];\n"
         "    a = new Widget[2][4];\n"
         "    a = new int[5];\n"
         "    a = new Widget[] {new Widget()};\n"
         "    return a;\n"
         "  }\n"
         "}\n"},
        kWidget},
       "Grids",
       // One per array of Widget, plus the creation in the initializer.
       {"Widget", "Widget", "Widget", "Widget", "Grids"}},
  };
  return all;
}

class Dependencies : public testing_model::ModelFixture, public ::testing::WithParamInterface<Fixture> {};

TEST_P(Dependencies, ExactRecords) {
  const Fixture& fx = GetParam();
  ASSERT_EQ(analyse(fx.files, true), kFrontEndOk);
  ASSERT_EQ(front_end_error_count(), 0) << "errors reported for valid Java";
  a_reference_type* walked = type(unit(fx.files.front().first), fx.type);
  ASSERT_NE(walked, nullptr) << "no top-level type " << fx.type;
  dependancy walker;
  const RList<classDep> records = walker.computeDependancy(walked);
  EXPECT_EQ(namesOf(records), fx.expected);
  EXPECT_TRUE(entriesMatchNames(records));
}

INSTANTIATE_TEST_SUITE_P(Fixtures, Dependencies, ::testing::ValuesIn(fixtures()),
                         [](const ::testing::TestParamInfo<Fixture>& info) { return std::string(info.param.name); });

// The expectations hold only for valid Java: every fixture must compile.
TEST(DependencyFixtures, AreValidJava) {
  if (!testing_java::jdkTool("javac")) GTEST_SKIP() << "javac not found";
  const std::vector<Fixture>& all = fixtures();
  const std::size_t parallel = std::max(1u, std::thread::hardware_concurrency());
  for (std::size_t first = 0; first < all.size(); first += parallel) {
    std::vector<std::future<std::string>> runs;
    for (std::size_t i = first; i < std::min(all.size(), first + parallel); ++i) {
      runs.push_back(std::async(std::launch::async, [&fx = all[i]] {
        testing_fs::TempDir dir;
        return testing_java::compileJava(dir, fx.files);
      }));
    }
    for (std::size_t i = 0; i < runs.size(); ++i) EXPECT_EQ(runs[i].get(), "") << all[first + i].name;
  }
}

TEST(DependencyFixtures, NamesAreUnique) {
  std::vector<std::string> names;
  for (const Fixture& fx : fixtures()) names.emplace_back(fx.name);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
}

// ---- names and roots ------------------------------------------------------------

// A walker that shows its records before the root filter runs.
class OpenWalker : public dependancy {
 public:
  Names found() const { return namesOf(_classDeps); }
  a_reference_type* currentClass() const { return _currentClass; }
};

// The first variable declared by a statement of the method's body block
// with that name.
a_variable* localNamed(const a_declaration* method, const std::string& name) {
  const auto* m = static_cast<const a_method*>(method);
  if (m == nullptr || m->body == nullptr) return nullptr;
  for (a_statement* s = m->body->statements; s != nullptr; s = s->next) {
    if (s->kind == stmk_declaration && s->first_variable != nullptr && nameOf(s->first_variable) == name) {
      return s->first_variable;
    }
  }
  return nullptr;
}

a_reference_type* fieldClass(const a_reference_type* type, const std::string& field) {
  const auto* variable = static_cast<const a_variable*>(testing_model::find(type->members, field));
  return variable == nullptr || variable->type == nullptr || variable->type->type == nullptr
             ? nullptr
             : variable->type->type->declaration;
}

class ScopeNames : public testing_model::ModelFixture {};

TEST_F(ScopeNames, OutermostTypeRootsAndPackageNames) {
  ASSERT_EQ(analyse({{"p/q/Outer.java",
                      "package p.q;\n"
                      "\n"
                      "public class Outer {\n"
                      "  java.util.Vector<String> vector;\n"
                      "\n"
                      "  public static class Inner {\n"
                      "    class Deep {}\n"
                      "  }\n"
                      "\n"
                      "  void m() {\n"
                      "    class Local {}\n"
                      "    Local local = new Local();\n"
                      "    Object anonymous = new Object() {};\n"
                      "  }\n"
                      "}\n"},
                     {"Loose.java", "class Loose {\n  static class Member {}\n}\n"}},
                    true),
            kFrontEndOk);
  ASSERT_EQ(front_end_error_count(), 0);
  a_reference_type* outer = type(unit("Outer.java"), "Outer");
  ASSERT_NE(outer, nullptr);
  auto* inner = static_cast<a_reference_type*>(member(outer, "Inner"));
  ASSERT_NE(inner, nullptr);
  auto* deep = static_cast<a_reference_type*>(member(inner, "Deep"));
  a_variable* local = localNamed(member(outer, "m"), "local");
  a_variable* anonymous = localNamed(member(outer, "m"), "anonymous");
  ASSERT_NE(local, nullptr);
  ASSERT_NE(anonymous, nullptr);
  a_reference_type* localClass = local->type->type->declaration;
  ASSERT_NE(anonymous->initializer, nullptr);
  a_reference_type* anonymousClass = anonymous_class_of(anonymous->initializer->expr);
  a_reference_type* loose = type(unit("Loose.java"), "Loose");
  ASSERT_NE(loose, nullptr);
  auto* looseMember = static_cast<a_reference_type*>(member(loose, "Member"));
  a_reference_type* vector = fieldClass(outer, "vector");
  auto* package = static_cast<a_reference_type*>(outer->scope->declaration);
  ASSERT_EQ(package->kind, dk_package);

  struct Case {
    const char* what;
    a_reference_type* type;
    const char* extraScopeName;
    const char* packageName;
    int root;
    a_reference_type* rootClass;
  };
  const Case cases[] = {
      {"top-level class", outer, "Outer", "p.q", 1, outer},
      {"member class", inner, "Outer", "p.q.Outer", 0, outer},
      {"member of a member class", deep, "Outer", "p.q.Outer", 0, outer},
      {"local class", localClass, "", "p.q", 1, nullptr},
      {"anonymous class", anonymousClass, "", "p.q", 1, nullptr},
      {"class of the unnamed package", loose, "Loose", "", 1, loose},
      {"member of a class of the unnamed package", looseMember, "Loose", "Loose", 0, loose},
      {"platform class from a class file", vector, "Vector", "java.util.Vector", 1, vector},
      {"package", package, "", "", 1, nullptr},
      {"null", nullptr, "", "", 0, nullptr},
  };
  dependancy walker;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.type != nullptr) {
      ASSERT_FALSE(c.type->is_error);
    }
    EXPECT_STREQ(walker.GetExtraScopeName(c.type), c.extraScopeName);
    EXPECT_STREQ(walker.getPackageName(c.type), c.packageName);
    EXPECT_EQ(walker.IsRootClasse(c.type), c.root);
    EXPECT_EQ(walker.GetRootClassOrInterface(c.type), c.rootClass);
  }
}

// A static member class is top-level for the front end, so its field is
// recorded (an inner class's is not); the root filter then drops it without
// putting its enclosing class in its place, keeping the order of the others.
TEST_F(ScopeNames, RootFilterDropsMemberClassRecordsInPlace) {
  ASSERT_EQ(analyse({{"p/User.java",
                      "package p;\n"
                      "\n"
                      "public class User {\n"
                      "  Outer.Inner a;\n"
                      "  Outer b;\n"
                      "  Outer.Inner c;\n"
                      "  Widget d;\n"
                      "  Outer.Plain e;\n"
                      "}\n"},
                     {"p/Outer.java",
                      "package p;\n\npublic class Outer {\n  public static class Inner {}\n\n"
                      "  public class Plain {}\n}\n"},
                     kWidget},
                    true),
            kFrontEndOk);
  ASSERT_EQ(front_end_error_count(), 0);
  a_reference_type* user = type(unit("User.java"), "User");
  ASSERT_NE(user, nullptr);
  OpenWalker walker;
  walker.reference_type_parse(user, nullptr);
  EXPECT_EQ(walker.found(), (Names{"Inner", "Outer", "Inner", "Widget", "User"}));
  walker.ResetDependancytoRootClass();
  EXPECT_EQ(walker.found(), (Names{"Outer", "Widget", "User"}));
  EXPECT_EQ(walker.currentClass(), user);
}

// ---- one walker for many classes -------------------------------------------

class WalkerState : public testing_model::ModelFixture {};

// The current class is only ever replaced by the next class: an interface
// does not take its place, so after Service was analysed, the interface's
// call of Service is not listed. Each returned list keeps its records
// whatever later calls do.
TEST_F(WalkerState, CurrentClassSurvivesCallsAndInterfaces) {
  ASSERT_EQ(analyse({{"p/Contract.java",
                      "package p;\n"
                      "\n"
                      "public interface Contract {\n"
                      "  default int value() {\n"
                      "    return Service.helper() + Widget.make().size();\n"
                      "  }\n"
                      "}\n"},
                     {"p/Service.java",
                      "package p;\n"
                      "\n"
                      "public class Service {\n"
                      "  public static int helper() {\n"
                      "    return 1;\n"
                      "  }\n"
                      "}\n"},
                     kWidget},
                    true),
            kFrontEndOk);
  ASSERT_EQ(front_end_error_count(), 0);
  a_reference_type* contract = type(unit("Contract.java"), "Contract");
  a_reference_type* service = type(unit("Service.java"), "Service");
  ASSERT_NE(contract, nullptr);
  ASSERT_NE(service, nullptr);

  OpenWalker walker;
  const RList<classDep> first = walker.computeDependancy(contract);
  EXPECT_EQ(walker.currentClass(), nullptr);
  const RList<classDep> second = walker.computeDependancy(service);
  EXPECT_EQ(walker.currentClass(), service);
  const RList<classDep> third = walker.computeDependancy(contract);
  EXPECT_EQ(walker.currentClass(), service);
  const RList<classDep> none = walker.computeDependancy(nullptr);

  EXPECT_EQ(namesOf(first), (Names{"Service", "Widget", "Widget"}));
  EXPECT_EQ(namesOf(second), (Names{"Service"}));
  EXPECT_EQ(namesOf(third), (Names{"Widget", "Widget"}));
  EXPECT_EQ(none._count, 0);
  EXPECT_EQ(first[0]._jil, service);
}

// ---- an inheritance chain walked class by class ---------------------------------

// One file declaring C0 <- C1 <- ... <- C(n-1), each class after the first
// with a method taking and returning its superclass.
std::string chainSource(int n) {
  std::string text = "package p;\n\n";
  for (int i = 0; i < n; ++i) {
    text += "class C" + std::to_string(i);
    if (i > 0) {
      const std::string super = "C" + std::to_string(i - 1);
      text += " extends " + super + " {\n  public " + super + " use(" + super + " p) {\n    return p;\n  }\n}\n";
    } else {
      text += " {}\n";
    }
  }
  return text;
}

// The model entries of the records, each once, in the order first found.
std::vector<const a_reference_type*> firstUses(const std::vector<RList<classDep>>& lists) {
  std::vector<const a_reference_type*> entries;
  for (const RList<classDep>& records : lists) {
    for (int i = 0; i < records._count; ++i) {
      if (std::find(entries.begin(), entries.end(), records[i]._jil) == entries.end()) entries.push_back(records[i]._jil);
    }
  }
  return entries;
}

// One walker over every class of a chain, as typical mode walks every class
// of a file under test: a superclass chain is listed once per walker, so the
// records grow linearly with the chain, and they still name every class the
// separate walks of each class name, in the same order of first use.
TEST_F(WalkerState, ChainOfClassesGivesRecordsLinearInItsLength) {
  constexpr int kClasses = 300;
  const testing_java::Sources files = {{"p/Chain.java", chainSource(kClasses)}};
  ASSERT_EQ(analyse(files, true), kFrontEndOk);
  ASSERT_EQ(front_end_error_count(), 0);
  std::vector<a_reference_type*> chain;
  for (int i = 0; i < kClasses; ++i) {
    chain.push_back(type(unit("Chain.java"), "C" + std::to_string(i)));
    ASSERT_NE(chain.back(), nullptr);
  }

  dependancy shared;
  std::vector<RList<classDep>> sharedLists;
  int records = 0;
  for (a_reference_type* c : chain) {
    sharedLists.push_back(shared.computeDependancy(c));
    records += sharedLists.back()._count;
    EXPECT_TRUE(entriesMatchNames(sharedLists.back()));
  }
  // Per class: its superclass, p where the body reads it, its constructor;
  // walking each chain to its end would give n * n / 2.
  EXPECT_LE(records, 4 * kClasses);

  std::vector<RList<classDep>> separateLists;
  for (a_reference_type* c : chain) {
    dependancy alone;
    separateLists.push_back(alone.computeDependancy(c));
  }
  // The whole chain, then p where the body reads it, then the constructor's
  // class (use's types are no public classes).
  EXPECT_EQ(separateLists.back()._count, kClasses - 1 + 2);
  const std::vector<const a_reference_type*> expected = firstUses(separateLists);
  EXPECT_EQ(firstUses(sharedLists), expected);
  EXPECT_EQ(expected.size(), static_cast<std::size_t>(kClasses));
}

TEST(DependencyFixtures, ChainIsValidJava) {
  if (!testing_java::jdkTool("javac")) GTEST_SKIP() << "javac not found";
  testing_fs::TempDir dir;
  EXPECT_EQ(testing_java::compileJava(dir, {{"p/Chain.java", chainSource(50)}}), "");
}

// ---- classes from a library's class files ------------------------------------

using testing_model::ScopedClassPath;

// A library class's package name comes from its class file's path, class
// name included and ".class" removed; the filter applies to it as to sources.
TEST_F(WalkerState, LibraryClassFilesArePackagedByTheirPath) {
  testing_fs::TempDir lib;
  const std::string compiled = testing_java::compileJava(
      lib, {{"com/acme/Money.java",
             "package com.acme;\n"
             "\n"
             "public class Money {\n"
             "  public static Money of(long cents) {\n"
             "    return new Money();\n"
             "  }\n"
             "\n"
             "  public static class Rate {}\n"
             "}\n"},
            {"org/myjava/lib/Tool.java",
             "package org.myjava.lib;\n\npublic class Tool {\n  public static void run() {}\n}\n"}});
  if (compiled == "javac not found") GTEST_SKIP() << compiled;
  ASSERT_EQ(compiled, "");
  ScopedClassPath classPath(lib / "classes");
  ASSERT_EQ(analyse({{"Shop.java",
                      "import com.acme.Money;\n"
                      "import org.myjava.lib.Tool;\n"
                      "\n"
                      "public class Shop {\n"
                      "  Money price;\n"
                      "  Money.Rate rate;\n"
                      "  Tool tool;\n"
                      "\n"
                      "  void pay() {\n"
                      "    Money.of(5);\n"
                      "    Tool.run();\n"
                      "  }\n"
                      "}\n"}},
                    true),
            kFrontEndOk);
  ASSERT_EQ(front_end_error_count(), 0);
  a_reference_type* shop = type(unit("Shop.java"), "Shop");
  ASSERT_NE(shop, nullptr);
  a_reference_type* money = fieldClass(shop, "price");
  a_reference_type* tool = fieldClass(shop, "tool");
  ASSERT_NE(money, nullptr);
  ASSERT_NE(tool, nullptr);
  ASSERT_EQ(money->compilation_unit->kind, cuk_class_file);
  ASSERT_FALSE(money->is_error);

  dependancy walker;
  EXPECT_STREQ(walker.getPackageName(money), "com.acme.Money");
  EXPECT_STREQ(walker.getPackageName(tool), "org.myjava.lib.Tool");
  const RList<classDep> records = walker.computeDependancy(shop);
  // price and the call of of; Rate is dropped as a member class, Tool is
  // filtered.
  EXPECT_EQ(namesOf(records), (Names{"Money", "Money", "Shop"}));
  EXPECT_EQ(records[0]._jil, money);
  EXPECT_EQ(records[1]._jil, money);
}

}  // namespace
