// The installed tree: `cmake --install` of this build into a temporary
// prefix gives bin/tavlin, every catalogue in lib/locale, lib/tavlin-runtime.jar
// and the README, and nothing else. The installed program, run with
// NUVODIR=<prefix>, does the demo's run on the bundled examples (the generated
// Java compiles and runs against the installed jar), finds its catalogues under
// a French and a German locale, and warns but goes on when NUVODIR has no
// lib/locale.
#include <gtest/gtest.h>

#include <locale.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "common/run_process.h"
#include "common/temp_dir.h"
#include "frontend/java_tools.h"

namespace {

namespace fs = std::filesystem;

const std::string kBuildDir = TAVLIN_BUILD_DIR;
const std::string kSourceDir = TAVLIN_SOURCE_DIR;
const std::string kCmake = TAVLIN_CMAKE_COMMAND;
const std::string kBuiltJar = TAVLIN_RUNTIME_JAR;
const std::string kExamples = kSourceDir + "/examples/com/example/shop";
const std::string kEnglishDescription = "Java Source Code Parser";

// The regular files below root, as paths relative to it, sorted.
std::vector<std::string> filesBelow(const std::string& root) {
  std::vector<std::string> names;
  std::error_code error;
  for (auto it = fs::recursive_directory_iterator(root, error); !error && it != fs::recursive_directory_iterator();
       it.increment(error)) {
    if (it->is_regular_file()) names.push_back(fs::relative(it->path(), root).string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The files of dir whose name ends with suffix, as full paths, sorted.
std::vector<std::string> filesEndingWith(const std::string& dir, const std::string& suffix) {
  std::vector<std::string> paths;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
      paths.push_back(entry.path().string());
    }
  }
  std::sort(paths.begin(), paths.end());
  return paths;
}

std::string firstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

bool localeInstalled(const std::string& name) {
  const locale_t handle = newlocale(LC_ALL_MASK, name.c_str(), static_cast<locale_t>(0));
  if (handle == static_cast<locale_t>(0)) return false;
  freelocale(handle);
  return true;
}

// One installation per test process, shared by its tests.
class InstalledTree : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    prefix_ = std::make_unique<testing_fs::TempDir>();
    // A DESTDIR of the caller would move the installation below it.
    auto env = testing_process::currentEnvironment();
    env.erase("DESTDIR");
    install_ = std::make_unique<testing_process::Result>(
        testing_process::run(kCmake, {kCmake, "--install", kBuildDir, "--prefix", prefix_->path()}, env, ""));
  }
  static void TearDownTestSuite() {
    install_.reset();
    prefix_.reset();
  }

  void SetUp() override {
    ASSERT_FALSE(prefix_->path().empty()) << "no temporary directory";
    ASSERT_EQ(install_->status, 0) << "cmake --install failed:\n" << install_->out << install_->err;
  }

  static std::string prefix() { return prefix_->path(); }
  static std::string installedJar() { return prefix() + "/lib/tavlin-runtime.jar"; }

  // The environment of a run of the installed program.
  static std::map<std::string, std::string> environment(const std::string& nuvodir, const std::string& locale) {
    auto env = testing_process::currentEnvironment();
    env["NUVODIR"] = nuvodir;
    env["LC_ALL"] = locale;
    env["LANGUAGE"] = "";
    env.erase("EDG_CLASSPATH");
    return env;
  }

  static testing_process::Result tavlin(const std::vector<std::string>& args,
                                        const std::map<std::string, std::string>& env, const std::string& cwd) {
    std::vector<std::string> argv{"tavlin"};
    argv.insert(argv.end(), args.begin(), args.end());
    return testing_process::run(prefix() + "/bin/tavlin", argv, env, cwd);
  }

  static std::vector<std::string> exampleSources() { return filesEndingWith(kExamples, ".java"); }

  testing_fs::TempDir work_;

 private:
  static std::unique_ptr<testing_fs::TempDir> prefix_;
  static std::unique_ptr<testing_process::Result> install_;
};

std::unique_ptr<testing_fs::TempDir> InstalledTree::prefix_;
std::unique_ptr<testing_process::Result> InstalledTree::install_;

TEST_F(InstalledTree, HoldsTheProgramEveryCatalogueTheJarAndTheReadme) {
  // Every catalogue source of i18n/ gives one installed catalogue.
  std::vector<std::string> expected{"bin/tavlin", "share/doc/tavlin/README.md"};
  for (const std::string& ts : filesEndingWith(kSourceDir + "/i18n", ".ts")) {
    expected.push_back("lib/locale/" + fs::path(ts).stem().string() + ".qm");
  }
  if (!kBuiltJar.empty()) expected.push_back("lib/tavlin-runtime.jar");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(filesBelow(prefix()), expected);

  const auto perms = fs::status(prefix() + "/bin/tavlin").permissions();
  EXPECT_NE(perms & fs::perms::owner_exec, fs::perms::none) << "bin/tavlin is not executable";

  // The catalogues the program loads, for both languages, as built.
  for (const char* catalogue : {"tavlin_", "edgjfe_", "nuvoident_"}) {
    for (const char* language : {"fr", "de"}) {
      const std::string name = std::string("lib/locale/") + catalogue + language + ".qm";
      const std::string installed = testing_fs::TempDir::readFile(prefix() + "/" + name);
      if (installed.empty()) {
        ADD_FAILURE() << name << " missing or empty";
      } else {
        EXPECT_TRUE(installed == testing_fs::TempDir::readFile(kBuildDir + "/" + name)) << name << " differs from the build's";
      }
    }
  }
  if (!kBuiltJar.empty()) {
    const std::string jar = testing_fs::TempDir::readFile(installedJar());
    EXPECT_FALSE(jar.empty());
    EXPECT_TRUE(jar == testing_fs::TempDir::readFile(kBuiltJar)) << "the installed jar differs from the built one";
  }
  EXPECT_TRUE(testing_fs::TempDir::readFile(prefix() + "/share/doc/tavlin/README.md") ==
              testing_fs::TempDir::readFile(kSourceDir + "/README.md"))
      << "the installed README differs from the source's";
}

// The demo's run: metrics of every example, the test case of Cart, the suite
// ShopTests and stubs of the classes Cart uses; the stubs replace the sources
// of their classes when the result is compiled.
TEST_F(InstalledTree, DemoRunWritesResultsThatCompileAndRunAgainstTheInstalledJar) {
  if (!testing_java::jdkTool("javac")) GTEST_SKIP() << "javac not found";
  ASSERT_FALSE(kBuiltJar.empty()) << "javac is on PATH but the build has no run-time jar";

  const std::string out = work_.mkdir("out");
  const std::string log = work_ / "run.log";
  const std::vector<std::string> sources = exampleSources();
  ASSERT_FALSE(sources.empty()) << "no example sources in " << kExamples;
  std::vector<std::string> args = sources;
  args.insert(args.end(), {"-tc", "Cart", "-typical", "-o", "ShopTests", "-odir", out, "-j2se", "-metric",
                           "-studiolog", log});
  const auto r = tavlin(args, environment(prefix(), "C.UTF-8"), work_.path());
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err.find("directory doesn't exist"), std::string::npos) << r.err;

  EXPECT_TRUE(fs::is_regular_file(out + "/testCart.java"));
  EXPECT_TRUE(fs::is_regular_file(out + "/ShopTests.java"));
  for (const std::string& source : sources) {
    const std::string met = out + "/" + fs::path(source).stem().string() + ".met";
    EXPECT_TRUE(fs::is_regular_file(met)) << met;
  }

  // The Java files of the run, from its log; stubs lie below their package.
  std::vector<std::string> generated;
  std::vector<std::string> stubbed;
  std::istringstream records(testing_fs::TempDir::readFile(log));
  for (std::string kind, path; records >> kind >> path;) {
    if (kind != "SRC" && kind != "SRI") continue;
    EXPECT_TRUE(fs::is_regular_file(path)) << kind << " " << path;
    generated.push_back(path);
    const std::string stubPrefix = out + "/com/example/shop/";
    if (path.rfind(stubPrefix, 0) == 0) stubbed.push_back(path.substr(stubPrefix.size()));
  }
  EXPECT_FALSE(stubbed.empty()) << "typical mode wrote no stub";
  std::vector<std::string> compiled;
  for (const std::string& source : sources) {
    const std::string name = fs::path(source).filename().string();
    if (std::find(stubbed.begin(), stubbed.end(), name) == stubbed.end()) compiled.push_back(source);
  }
  for (const std::string& stub : stubbed) {
    EXPECT_TRUE(fs::is_regular_file(kExamples + "/" + stub)) << "stub of no example class: " << stub;
  }
  compiled.insert(compiled.end(), generated.begin(), generated.end());

  std::vector<std::string> javac{"-d", work_ / "classes", "-cp", installedJar(), "-encoding", "UTF-8", "-nowarn"};
  javac.insert(javac.end(), compiled.begin(), compiled.end());
  const auto built = testing_java::runJdkTool("javac", javac, work_.path());
  ASSERT_EQ(built.status, 0) << built.out << built.err;

  // A skeleton's default checks may fail (status 1); the suite must run.
  const auto ran =
      testing_java::runJdkTool("java", {"-cp", work_ / "classes" + ":" + installedJar(), "ShopTests"}, work_.path());
  EXPECT_TRUE(ran.status == 0 || ran.status == 1) << "status " << ran.status << "\n" << ran.out << ran.err;
  EXPECT_NE(ran.out.find("Tests run: "), std::string::npos) << ran.out << ran.err;
  EXPECT_EQ(ran.err.find("Exception in thread"), std::string::npos) << ran.err;
}

// NUVODIR naming an existing directory without lib/locale, here the installed
// bin/: a warning, then the run goes on untranslated, even under a French
// locale when that is installed.
TEST_F(InstalledTree, NuvodirWithoutLocaleDirectoryWarnsAndTheRunGoesOn) {
  if (!testing_java::jdkTool("javac")) GTEST_SKIP() << "javac not found";
  const std::string locale = localeInstalled("fr_FR.UTF-8") ? "fr_FR.UTF-8" : "C.UTF-8";
  const std::string nuvodir = prefix() + "/bin";
  const std::string out = work_.mkdir("out");
  const std::vector<std::string> sources = exampleSources();
  std::vector<std::string> args = sources;
  args.insert(args.end(), {"-metric", "-odir", out});
  const auto r = tavlin(args, environment(nuvodir, locale), work_.path());
  EXPECT_EQ(r.status, 0) << r.err;
  const std::string warning = "Warning: directory doesn't exist '" + nuvodir + "/lib/locale'\n";
  ASSERT_EQ(r.err.substr(0, warning.size()), warning) << r.err;
  EXPECT_NE(firstLine(r.err.substr(warning.size())).find(kEnglishDescription), std::string::npos) << r.err;
  for (const std::string& source : sources) {
    const std::string met = out + "/" + fs::path(source).stem().string() + ".met";
    EXPECT_TRUE(fs::is_regular_file(met)) << met;
  }
}

// Under a French or German locale the installed program translates its
// banner and texts: the installed catalogues are found.
class InstalledCatalogues : public InstalledTree, public testing::WithParamInterface<const char*> {};

TEST_P(InstalledCatalogues, TranslateTheBannerAndTheUsage) {
  const std::string locale = GetParam();
  if (!localeInstalled(locale)) GTEST_SKIP() << "locale " << locale << " is not installed (scripts/setup.sh)";

  // Without arguments: the banner, then the usage text (status 1).
  const auto english = tavlin({}, environment(prefix(), "C"), work_.path());
  ASSERT_EQ(english.status, 1) << english.err;
  ASSERT_EQ(english.err.find("directory doesn't exist"), std::string::npos) << english.err;
  ASSERT_NE(firstLine(english.err).find(kEnglishDescription), std::string::npos) << english.err;

  const auto translated = tavlin({}, environment(prefix(), locale), work_.path());
  EXPECT_EQ(translated.status, 1) << translated.err;
  EXPECT_NE(translated.err, english.err) << "nothing translated under " << locale;
  EXPECT_EQ(firstLine(translated.err).find(kEnglishDescription), std::string::npos)
      << "banner not translated under " << locale << ": " << firstLine(translated.err);
}

INSTANTIATE_TEST_SUITE_P(Locales, InstalledCatalogues, testing::Values("fr_FR.UTF-8", "de_DE.UTF-8"),
                         [](const testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param).substr(0, 2);
                         });

}  // namespace
