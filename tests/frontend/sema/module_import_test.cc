// Module imports (JLS 7.5.5): "import module M" imports on demand the public
// top-level types of the packages M exports, and of those exported by the
// modules M requires transitively; a compact source file imports java.base
// so. Single-type imports, the types of the unit's package and
// type-import-on-demand declarations (java.lang's too) shadow them (JLS
// 6.4.1); a name two module-imported packages have is an error only where it
// is used; a module the class path does not have is reported. The front end
// runs in-process with the classes of the JDK 17 image (never skipped) and of
// the JDK 25 image (skipped where it is absent). javac 25 checks every
// fixture: the valid ones compile, the others do not (skipped without it,
// as javac 17 does not know module imports).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <future>
#include <ostream>
#include <string>
#include <tuple>
#include <unistd.h>
#include <utility>
#include <vector>

#include "common/run_process.h"
#include "common/temp_dir.h"
#include "frontend/java_tools.h"
#include "frontend/model_fixture.h"

namespace {

using testing_model::find;
using testing_model::nameOf;

constexpr const char* kJdk17 = "/usr/lib/jvm/java-17-openjdk-amd64";
constexpr const char* kJdk25 = "/usr/lib/jvm/temurin-25-jdk-amd64";

struct ModuleImportCase {
  const char* name;
  testing_java::Sources files;  // the type examined is the first file's
  const char* typeName;
  // Fields of that type and the binary names of their types.
  std::vector<std::pair<const char*, const char*>> fields;
  // A part of each diagnostic expected, in order; none for valid Java.
  std::vector<const char*> diagnostics;
  // javac's options beyond the usual ones.
  std::vector<std::string> javacOptions = {};
  // A part of javac's error, for the fixtures with diagnostics.
  const char* javacSays = nullptr;
};

void PrintTo(const ModuleImportCase& c, std::ostream* os) { *os << c.name; }

const std::vector<ModuleImportCase>& cases() {
  static const std::vector<ModuleImportCase> all = {
      {"ExportedPackagesOfTheModule",
       {{"A.java",
         "import module java.base;\n"
         "class A { List<String> list; Path path; Function<String, String> function; BigInteger big; }\n"}},
       "A",
       {{"list", "java/util/List"},
        {"path", "java/nio/file/Path"},
        {"function", "java/util/function/Function"},
        {"big", "java/math/BigInteger"}},
       {}},
      {"RequiresTransitiveCount",
       {{"C.java",
         "import module java.sql;\n"
         "class C { Connection connection; Logger logger; Document document; XAResource resource; }\n"}},
       "C",
       {{"connection", "java/sql/Connection"},
        {"logger", "java/util/logging/Logger"},
        {"document", "org/w3c/dom/Document"},
        {"resource", "javax/transaction/xa/XAResource"}},
       {}},
      {"AggregatorModule",
       {{"S.java", "import module java.se;\nclass S { JFrame frame; HttpClient client; ScriptEngine engine; }\n"}},
       "S",
       {{"frame", "javax/swing/JFrame"}, {"client", "java/net/http/HttpClient"}, {"engine", "javax/script/ScriptEngine"}},
       {},
       // java.se exports nothing itself, so it is not a root module of the
       // unnamed module's graph unless added; the front end has no module
       // graph and takes every module of the image as read.
       {"--add-modules", "java.se"}},
      {"SingleTypeImportShadowsModuleImports",
       {{"B.java",
         "import module java.base;\nimport module java.desktop;\nimport java.util.List;\n"
         "class B { List<String> list; JFrame frame; }\n"}},
       "B",
       {{"list", "java/util/List"}, {"frame", "javax/swing/JFrame"}},
       {}},
      {"OnDemandImportShadowsModuleImports",
       {{"D.java", "import module java.desktop;\nimport java.util.*;\nclass D { List<String> list; JFrame frame; }\n"}},
       "D",
       {{"list", "java/util/List"}, {"frame", "javax/swing/JFrame"}},
       {}},
      {"PackageTypesShadowModuleImports",
       {{"p/E.java", "package p;\nimport module java.base;\nclass E { List list; Path path; }\n"},
        {"p/List.java", "package p;\nclass List {}\n"}},
       "E",
       {{"list", "p/List"}, {"path", "java/nio/file/Path"}},
       {}},
      {"AmbiguousNameUnusedIsNoError",
       {{"G.java", "import module java.base;\nimport module java.desktop;\nclass G { Path path; JFrame frame; }\n"}},
       "G",
       {{"path", "java/nio/file/Path"}, {"frame", "javax/swing/JFrame"}},
       {}},
      {"CompactSourceFileImportsJavaBase",
       {{"Main.java",
         "List<String> names = new ArrayList<>();\n"
         "Path path;\n"
         "void main() { names.add(\"x\"); }\n"}},
       "Main",
       {{"names", "java/util/List"}, {"path", "java/nio/file/Path"}},
       {}},
      {"AmbiguousNameWhenUsed",
       {{"F.java", "import module java.base;\nimport module java.desktop;\nclass F { List<String> list; Path path; }\n"}},
       "F",
       {{"path", "java/nio/file/Path"}},
       {"the type name List is ambiguous"},
       {},
       "reference to List is ambiguous"},
      {"UnknownModule",
       {{"U.java", "import module no.such.mod;\nimport module java.base;\nclass U { Path path; }\n"}},
       "U",
       {{"path", "java/nio/file/Path"}},
       {"the import no.such.mod cannot be resolved"},
       {},
       "imported module not found: no.such.mod"},
      {"QualifiedExportsAreNotImported",
       {{"H.java", "import module java.base;\nclass H { Path path; Unsafe unsafe; }\n"}},
       "H",
       {{"path", "java/nio/file/Path"}},
       {"cannot find type Unsafe"},
       {},
       "cannot find symbol"},
  };
  return all;
}

bool hasRuntimeImage(const std::string& jdk) { return ::access((jdk + "/lib/modules").c_str(), R_OK) == 0; }

// Sets JAVA_HOME for one test and restores it afterwards.
class ScopedJavaHome {
 public:
  explicit ScopedJavaHome(const std::string& value) {
    const char* old = std::getenv("JAVA_HOME");
    hadValue_ = old != nullptr;
    if (hadValue_) saved_ = old;
    ::setenv("JAVA_HOME", value.c_str(), 1);
  }
  ~ScopedJavaHome() {
    if (hadValue_) {
      ::setenv("JAVA_HOME", saved_.c_str(), 1);
    } else {
      ::unsetenv("JAVA_HOME");
    }
  }
  ScopedJavaHome(const ScopedJavaHome&) = delete;
  ScopedJavaHome& operator=(const ScopedJavaHome&) = delete;

 private:
  std::string saved_;
  bool hadValue_ = false;
};

class ModuleImports : public testing_model::ModelFixture,
                      public ::testing::WithParamInterface<std::tuple<ModuleImportCase, const char*>> {};

TEST_P(ModuleImports, ImportThePackagesOfTheModules) {
  const auto& [c, jdk] = GetParam();
  if (!hasRuntimeImage(jdk)) {
    ASSERT_STRNE(jdk, kJdk17) << "the JDK 17 image is required";
    GTEST_SKIP() << "no JDK 25 at " << jdk << " (not a Debian package)";
  }
  const ScopedJavaHome javaHome(jdk);
  ::testing::internal::CaptureStderr();
  const int status = analyse(c.files, /*classFiles=*/true);
  const std::string messages = ::testing::internal::GetCapturedStderr();
  ASSERT_EQ(status, kFrontEndOk) << messages;

  EXPECT_EQ(front_end_error_count(), static_cast<int>(c.diagnostics.size())) << messages;
  std::size_t from = 0;
  for (const char* expected : c.diagnostics) {
    const std::size_t at = messages.find(expected, from);
    EXPECT_NE(at, std::string::npos) << "expected \"" << expected << "\" in:\n" << messages;
    if (at != std::string::npos) from = at;
  }

  a_reference_type* examined = type(unit(c.files.front().first), c.typeName);
  ASSERT_NE(examined, nullptr);
  for (const auto& [field, binaryName] : c.fields) {
    SCOPED_TRACE(field);
    const auto* variable = static_cast<a_variable*>(member(examined, field));
    ASSERT_NE(variable, nullptr);
    const a_reference_type* declared = variable->type->type->declaration;
    ASSERT_NE(declared, nullptr);
    EXPECT_FALSE(declared->is_error);
    EXPECT_STREQ(declared->binary_name, binaryName);
  }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, ModuleImports, ::testing::Combine(::testing::ValuesIn(cases()),
                                                                      ::testing::Values(kJdk17, kJdk25)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) +
                                  (std::get<1>(info.param) == kJdk17 ? "_Jdk17" : "_Jdk25");
                         });

// javac 25 agrees: the fixtures without diagnostics compile, the others do
// not, for the same reason. javac runs for a few fixtures at a time.
TEST(ModuleImportFixtures, JavacAgrees) {
  const std::string javac = std::string(kJdk25) + "/bin/javac";
  if (::access(javac.c_str(), X_OK) != 0) GTEST_SKIP() << "no javac 25 at " << javac << " (not a Debian package)";
  const std::vector<ModuleImportCase>& all = cases();
  constexpr std::size_t kParallel = 4;
  for (std::size_t first = 0; first < all.size(); first += kParallel) {
    std::vector<std::future<testing_process::Result>> runs;
    for (std::size_t i = first; i < std::min(all.size(), first + kParallel); ++i) {
      runs.push_back(std::async(std::launch::async, [&javac, &c = all[i]] {
        const testing_fs::TempDir dir;
        std::vector<std::string> args{"javac", "-d", dir / "classes", "-proc:none", "-Xlint:none"};
        args.insert(args.end(), c.javacOptions.begin(), c.javacOptions.end());
        for (const auto& [name, text] : c.files) args.push_back(dir.write("src/" + name, text));
        return testing_process::run(javac, args, testing_process::currentEnvironment(), dir.path());
      }));
    }
    for (std::size_t i = first; i < first + runs.size(); ++i) {
      const ModuleImportCase& c = all[i];
      const testing_process::Result result = runs[i - first].get();
      if (c.diagnostics.empty()) {
        EXPECT_EQ(result.status, 0) << c.name << ":\n" << result.out << result.err;
      } else {
        EXPECT_NE(result.status, 0) << c.name << ": javac accepts it";
        ASSERT_NE(c.javacSays, nullptr) << c.name;
        EXPECT_NE((result.out + result.err).find(c.javacSays), std::string::npos) << c.name << ":\n" << result.err;
      }
    }
  }
}

}  // namespace
