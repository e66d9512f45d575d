// The run selections: linking classes to files and model entries, roles,
// the checks after the analysis, and spreading (method, line) couples.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/temp_dir.h"
#include "driver/settings.h"
#include "settings_from_args.h"

namespace {

// Distinct stand-ins for model entries; only their identity matters here.
alignas(8) char modelStorage[4][8];
// The result may be stored and compared but not dereferenced, as no such object lives in the
// storage. i runs from 0 to 3.
a_reference_type* model(int i) { return reinterpret_cast<a_reference_type*>(&modelStorage[i]); }

class Selections : public ::testing::Test {
 protected:
  // Shop and Util each exist under two directories, so a simple class name alone does not settle
  // which file is meant.
  void SetUp() override {
    work_.write("shop/Shop.java", "class Shop {}\n");
    work_.write("src/com/acme/Shop.java", "class Shop {}\n");
    work_.write("a/Util.java", "class Util {}\n");
    work_.write("b/Util.java", "class Util {}\n");
  }

  std::unique_ptr<Settings> scan(std::vector<std::string> args) {
    return settingsFromArgs(work_.path(), std::move(args));
  }


  static std::vector<std::string> names(const RList<RString>& list) {
    std::vector<std::string> out;
    for (int i = 0; i < list._count; ++i) out.emplace_back(static_cast<const char*>(list[i]));
    return out;
  }
  static std::vector<int> lines(const RList<int>& list) {
    std::vector<int> out;
    for (int i = 0; i < list._count; ++i) out.push_back(list[i]);
    return out;
  }

  testing_fs::TempDir work_;
};

TEST_F(Selections, NamedClassLinkedToItsFileMakesItATestFile) {
  auto s = scan({"shop/Shop.java", "-tc", "Shop"});
  s->updateClassInformation("Shop", "shop/Shop.java", model(0));
  EXPECT_EQ(s->checkAfterAnalysis(), 0);
  const FileArg& f = s->getFile(0);
  EXPECT_EQ(f.getArg(), ARG_TEST);
  ASSERT_EQ(f.getNbOfClasses(), 1);
  // Addresses are compared, not names: file and class must point at the entries held in Settings,
  // in both directions.
  EXPECT_EQ(f.getClass(0), &s->getClass(0));
  EXPECT_EQ(s->getClass(0).getJilPointer(), model(0));
  EXPECT_EQ(s->getClass(0).getFile(), &s->getFile(0));
  // A copy of the file entry, as the driver uses, shares the class entries.
  const FileArg copy = s->getFile(0);
  EXPECT_EQ(copy.getClass(0), &s->getClass(0));
}

TEST_F(Selections, LinkingWithoutAFileEntryDoesNothing) {
  auto s = scan({"shop/Shop.java", "-tc", "Shop"});
  // First the class is known but the path is not, then the path is known but the class is not.
  // Neither call may link halfway, so the entries stay as scan left them.
  s->updateClassInformation("Shop", "elsewhere/Shop.java", model(0));
  s->updateClassInformation("Unknown", "shop/Shop.java", model(1));
  EXPECT_EQ(s->getClass(0).getJilPointer(), nullptr);
  EXPECT_EQ(s->getFile(0).getNbOfClasses(), 0);
  // Not found by the analysis: never linked, no model entry, no file.
  EXPECT_EQ(s->checkAfterAnalysis(), 3);
}

TEST_F(Selections, ConflictingRolesInOneFileAreCounted) {
  auto s = scan({"shop/Shop.java", "-tc", "Seller", "-sc", "Buyer"});
  s->updateClassInformation("Seller", "shop/Shop.java", model(0));
  s->updateClassInformation("Buyer", "shop/Shop.java", model(1));
  EXPECT_EQ(s->getFile(0).getArg(), ARG_STUB);  // the class linked last decides
  EXPECT_EQ(s->checkAfterAnalysis(), 1);        // Seller is under test in a stub file
}

TEST_F(Selections, UnassignedClassTakesItsFileRole) {
  // Here -tc gets a path, so the role goes to the file and the class starts without one.
  auto s = scan({"shop/Shop.java", "-tc", "shop/Shop.java"});
  s->addAnalyzedClass("Shop");
  s->updateClassInformation("Shop", "shop/Shop.java", model(0));
  EXPECT_EQ(s->getClass(0).getArg(), ARG_ANALYZED);
  // The check does more than count: it is the step that turns ARG_ANALYZED into the file's role,
  // which is why the class role is read before and after it.
  EXPECT_EQ(s->checkAfterAnalysis(), 0);
  EXPECT_EQ(s->getClass(0).getArg(), ARG_TEST);
}

TEST_F(Selections, UnnamedClassEntryCountsEveryProblem) {
  ClassArg unnamed("", ARG_TEST);
  // The three problems of a class that was never linked, plus its empty name.
  EXPECT_EQ(unnamed.checkAfterAnalysis(), 4);
}

TEST_F(Selections, SameClassNameInTwoFiles) {
  auto s = scan({"a/Util.java", "b/Util.java"});
  for (const char* f : {"a/Util.java", "b/Util.java"}) {
    // Only the first pass calls addAnalyzedClass. In the second, Util is listed but already linked
    // to model(0), so updateClassInformation has to make a separate entry for b/Util.java.
    if (!s->classIsInList("Util")) s->addAnalyzedClass("Util");
    s->updateClassInformation("Util", f, f[0] == 'a' ? model(0) : model(1));
  }
  // One entry per declared class, each listed by its own file only.
  ASSERT_EQ(s->getNbOfClasses(), 2);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(s->getClass(i).getJilPointer(), model(i));
    EXPECT_EQ(s->getClass(i).getFile(), &s->getFile(i));
    ASSERT_EQ(s->getFile(i).getNbOfClasses(), 1);
    EXPECT_EQ(s->getFile(i).getClass(0), &s->getClass(i));
    EXPECT_EQ(s->classOf(model(i)), &s->getClass(i));
  }
  EXPECT_EQ(s->classOf(model(2)), nullptr);
  // Linking a model entry again changes nothing.
  s->updateClassInformation("Util", "b/Util.java", model(0));
  EXPECT_EQ(s->getNbOfClasses(), 2);
  EXPECT_EQ(s->getFile(1).getNbOfClasses(), 1);
}

// Two classes Util (a.Util, b.Util) declared in a/Util.java and b/Util.java,
// linked as the front-end walk links them, under these class names on the
// command line: which class has which role, and what the check counts.
struct NamedUtil {
  const char* what;
  std::vector<std::string> names;  // "-tc X" or "-sc X"
  _T_ARG roleOfA;
  _T_ARG roleOfB;
  // Unless this is 0, the two roles above are not compared. A class named but never declared gives
  // 3, and one named for both roles gives 1.
  int problems;
  // A declared class that no name matches gets a fresh entry: -tc b.Util gives one for b and a new
  // one for a, 2 in all, while -tc c.Util stays unmatched beside two new ones, 3 in all.
  int entries;  // class entries in all
};

TEST_F(Selections, SimpleNamesSelectEveryClassQualifiedNamesOne) {
  const NamedUtil rows[] = {
      {"a simple name selects both", {"-tc", "Util"}, ARG_TEST, ARG_TEST, 0, 2},
      {"a qualified name selects one", {"-tc", "b.Util"}, ARG_SOURCE, ARG_TEST, 0, 2},  // a takes its file's role
      {"both roles by qualified names", {"-tc", "a.Util", "-sc", "b.Util"}, ARG_TEST, ARG_STUB, 0, 2},
      {"named simply and qualified: one entry each", {"-tc", "Util", "a.Util"}, ARG_TEST, ARG_TEST, 0, 3},
      {"one class with both roles", {"-tc", "Util", "-sc", "b.Util"}, ARG_TEST, ARG_TEST, 1, 3},
      {"both roles, the qualified name first", {"-sc", "b.Util", "-tc", "Util"}, ARG_TEST, ARG_STUB, 1, 2},
      {"a qualified name that names no class", {"-tc", "c.Util"}, ARG_ANALYZED, ARG_ANALYZED, 3, 3},
  };
  for (const NamedUtil& row : rows) {
    SCOPED_TRACE(row.what);
    std::vector<std::string> args{"a/Util.java", "b/Util.java"};
    args.insert(args.end(), row.names.begin(), row.names.end());
    auto s = scan(args);
    const ClassArg* a = s->linkDeclaredClass("a/Util.java", model(0), "Util", "a.Util");
    const ClassArg* b = s->linkDeclaredClass("b/Util.java", model(1), "Util", "b.Util");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(s->getNbOfClasses(), row.entries);
    // Has to run before the roles are read: only then has a class without a role taken its file's,
    // as a does under -tc b.Util.
    EXPECT_EQ(s->checkAfterAnalysis(), row.problems);
    if (row.problems == 0) {
      EXPECT_EQ(a->getArg(), row.roleOfA);
      EXPECT_EQ(b->getArg(), row.roleOfB);
    }
    // Even where there are three class entries, each file lists just one.
    for (int f = 0; f < 2; ++f) EXPECT_EQ(s->getFile(f).getNbOfClasses(), 1);
  }
}

TEST_F(Selections, UsedClassFromTheClassPathGetsItsOwnEntries) {
  auto s = scan({"a/Util.java", "-tc", "Util"});
  s->linkDeclaredClass("a/Util.java", model(0), "Util", "a.Util");
  // A class of the same simple name read from the class path is another class.
  s->addStubForClassPathType("Util", model(1));
  // The one call adds a file entry as well as a class entry, and the tested Util keeps its role.
  ASSERT_EQ(s->getNbOfSourceFile(), 2);
  EXPECT_EQ(s->classOf(model(0))->getArg(), ARG_TEST);
  ClassArg* used = s->classOf(model(1));
  ASSERT_NE(used, nullptr);
  EXPECT_EQ(used->getArg(), ARG_STUB);
  EXPECT_EQ(used->getFile(), &s->getFile(1));
  EXPECT_EQ(s->getFile(1).getArg(), ARG_STUB);
  EXPECT_EQ(s->getFile(1).getClass(0), used);
  EXPECT_EQ(s->testGenerationRequested(), 3);
}

TEST_F(Selections, RolesByNameAndStubRequests) {
  auto s = scan({"shop/Shop.java", "-tc", "Shop"});
  s->updateClassInformation("Shop", "shop/Shop.java", model(0));
  EXPECT_TRUE(s->classIsInTestList("Shop"));
  EXPECT_FALSE(s->classIsInTestList("Other"));
  EXPECT_EQ(s->testGenerationRequested(), 2);
  s->setClassAndFileArg("Shop", ARG_STUB);
  EXPECT_EQ(s->getClass(0).getArg(), ARG_STUB);
  EXPECT_EQ(s->getFile(0).getArg(), ARG_STUB);
  EXPECT_FALSE(s->classIsInTestList("Shop"));
  // The values asserted in these tests are 0 without a request, 1 for a stub alone, 2 for a class
  // under test and 3 for both. Here it is 3 although the only class is now a stub, in a run that
  // began with -tc.
  EXPECT_EQ(s->testGenerationRequested(), 3);
  // Names that match nothing change nothing.
  s->setFileArg("nothing.java", ARG_TEST);
  s->setClassArg("Nothing", ARG_TEST);
  EXPECT_EQ(s->getFile(0).getArg(), ARG_STUB);
}

TEST_F(Selections, ClassFoundOnlyOnTheClassPathGetsEntriesNamedAfterIt) {
  auto s = scan({"shop/Shop.java"});
  EXPECT_EQ(s->testGenerationRequested(), 0);
  // Both entries must exist before the link, since updateClassInformation does nothing when the
  // file or the class is unknown.
  s->addAnalyzedFile("Money");
  s->addAnalyzedClass("Money");
  s->updateClassInformation("Money", "Money", model(2));
  s->setClassArg("Money", ARG_STUB);
  s->setFileArg("Money", ARG_STUB);
  ASSERT_EQ(s->getNbOfSourceFile(), 2);
  EXPECT_EQ(s->getFile(1).getArg(), ARG_STUB);
  EXPECT_EQ(s->getFile(1).getClass(0)->getJilPointer(), model(2));
  EXPECT_EQ(s->testGenerationRequested(), 1);
}

TEST_F(Selections, QualifiedCoupleReachesClassesThroughTheirFilePath) {
  auto s = scan({"src/com/acme/Shop.java", "-tm", "com.acme.Shop.buy", "42", "-tc", "Shop"});
  s->updateClassInformation("Shop", "src/com/acme/Shop.java", model(0));
  // Comes after the link, because the couple reaches the class through its file. com.acme.Shop.buy
  // fits the end of src/com/acme/Shop.java; the file keeps the whole name and the class gets
  // "buy".
  s->DispatchMethodToTest();
  const FileArg& f = s->getFile(0);
  EXPECT_EQ(f._allMethods, 0);
  EXPECT_EQ(names(f._methodNames), std::vector<std::string>{"com.acme.Shop.buy"});
  const ClassArg& c = s->getClass(0);
  EXPECT_EQ(c._allMethods, 0);
  EXPECT_EQ(names(c._methodNames), std::vector<std::string>{"buy"});
  EXPECT_EQ(lines(c._methodLines), std::vector<int>{42});
}

TEST_F(Selections, SimpleCoupleReachesTheClassDirectlyAndThroughItsFile) {
  auto s = scan({"src/com/acme/Shop.java", "-tm", "Shop.buy", "42", "Shop.sell", "7x", "Other.run", "x", "-tc", "Shop"});
  s->updateClassInformation("Shop", "src/com/acme/Shop.java", model(0));
  s->DispatchMethodToTest();
  const ClassArg& c = s->getClass(0);
  // Each matching couple arrives twice: first straight by the class name Shop, with its name
  // unchanged, then through the file, cut down to the method. Names and lines run in parallel, 7x
  // reads as 7, and Other.run matches no entry.
  EXPECT_EQ(names(c._methodNames), (std::vector<std::string>{"Shop.buy", "Shop.sell", "buy", "sell"}));
  EXPECT_EQ(lines(c._methodLines), (std::vector<int>{42, 7, 42, 7}));
  EXPECT_EQ(s->getFile(0)._methodNames._count, 2);
}

TEST_F(Selections, CouplesHeldByAFileGoToClassesLinkedLater) {
  FileArg f("x/Y.java", ARG_SOURCE);
  f.AddMethodToTest("Y.m", "abc");
  ClassArg c("Y", ARG_TEST);
  // Linking passes on the couples that the file already holds and changes the file from ARG_SOURCE
  // to the class's role, with no call of DispatchMethodToTest.
  c.updateInfo(model(0), &f);
  EXPECT_EQ(f.getArg(), ARG_TEST);
  EXPECT_EQ(names(c._methodNames), std::vector<std::string>{"Y.m"});
  EXPECT_EQ(lines(c._methodLines), std::vector<int>{0});  // not a number: line 0
}

TEST_F(Selections, ClassPartOfACouple) {
  // The class part ends before the last dot, so a.b.C.m gives a.b.C and .m gives an empty name.
  // Without a dot the whole name comes back.
  const struct {
    const char* method;
    const char* classPart;
  } rows[] = {{"a.b.C.m", "a.b.C"}, {"m", "m"}, {".m", ""}, {"C.", "C"}};
  for (const auto& row : rows) {
    EXPECT_TRUE(MethodToTest(row.method, "1").GetClassName() == row.classPart) << row.method;
  }
  EXPECT_TRUE(MethodToTest().GetClassName() == "");
}

}  // namespace
