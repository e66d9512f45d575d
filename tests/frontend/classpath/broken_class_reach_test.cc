// Broken class files in a jar: each lookup reaches the same broken class
// files whatever was loaded before it, and a compilation reports them with
// the first type that reaches them, the same on one attribution thread as
// on many.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "common/scoped_cpus.h"
#include "common/stderr_capture.h"
#include "common/temp_dir.h"
#include "frontend/base/arena.h"
#include "frontend/classpath/class_loader.h"
#include "frontend/classpath/classpath.h"
#include "frontend/classpath/zip_writer.h"
#include "frontend/front_end.h"
#include "frontend/java_tools.h"
#include "frontend/model/model_builder.h"
#include "frontend/model_fixture.h"

namespace {

namespace fs = std::filesystem;
using frontend::ClassLoader;
using frontend::ClassPath;
using frontend::ClassPathEnvironment;

// The library: three classes whose class files are spoilt in the jar, and
// good classes that reach them through a superclass, a field, a member
// type's superclass, and a cycle of type arguments.
const testing_java::Sources kLibrary = {
    {"lib/BrokenA.java", "package lib; public class BrokenA {}\n"},
    {"lib/BrokenB.java", "package lib; public class BrokenB {}\n"},
    {"lib/BrokenC.java", "package lib; public interface BrokenC<T> {}\n"},
    {"lib/ViaSuper.java",
     "package lib; public class ViaSuper extends BrokenA { public static int n() { return 1; } }\n"},
    {"lib/ViaMember.java",
     "package lib; public class ViaMember { public static BrokenB field; public static int k; }\n"},
    {"lib/Outer.java", "package lib; public class Outer { public static class Inner extends BrokenA {} }\n"},
    {"lib/Node.java", "package lib; public class Node<T> {}\n"},
    {"lib/Left.java", "package lib; public class Left extends Node<Right> { public static int n() { return 2; } }\n"},
    {"lib/Right.java",
     "package lib; public class Right extends Node<Left> implements BrokenC<Left> {"
     " public static int n() { return 3; } }\n"},
    {"lib/Fine.java", "package lib; public class Fine { public static int n() { return 4; } }\n"},
};

bool isBroken(const std::string& entry) {
  return entry == "lib/BrokenA.class" || entry == "lib/BrokenB.class" || entry == "lib/BrokenC.class";
}

// Compiles the library and writes lib.jar with the broken classes spoilt;
// "" on success, else why not.
std::string writeLibraryJar(const testing_fs::TempDir& dir) {
  const std::string failed = testing_java::compileJava(dir, kLibrary, {"--release", "17"}, "libclasses");
  if (!failed.empty()) return failed;
  std::vector<testing_zip::ZipEntry> entries;
  for (const auto& file : fs::recursive_directory_iterator(dir / "libclasses")) {
    if (!file.is_regular_file()) continue;
    const std::string name = fs::relative(file.path(), dir / "libclasses").generic_string();
    entries.push_back({name, isBroken(name) ? std::string("\xCA\xFE\xBA\xBE spoilt", 11)
                                            : testing_fs::TempDir::readFile(file.path().string())});
  }
  std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
  return testing_zip::writeZip(dir / "lib.jar", entries) ? "" : "cannot write lib.jar";
}

// One call into the loader: load a binary name, or read the members of the
// type of that name.
struct Call {
  const char* name;
  bool members;
  std::set<std::string> reaches;  // the paths of the broken class files it reaches
};

const std::vector<Call> kCalls = {
    {"lib/ViaSuper", false, {"lib/BrokenA.class"}},
    {"lib/BrokenA", false, {"lib/BrokenA.class"}},
    {"lib/ViaMember", false, {}},
    {"lib/ViaMember", true, {"lib/BrokenB.class"}},
    {"lib/Outer", false, {}},
    {"lib/Outer", true, {"lib/BrokenA.class"}},
    {"lib/Outer$Inner", false, {"lib/BrokenA.class"}},
    {"lib/Left", false, {"lib/BrokenC.class"}},
    {"lib/Right", false, {"lib/BrokenC.class"}},
    {"lib/Fine", false, {}},
};

class BrokenClassReach : public testing::Test {
 protected:
  void SetUp() override {
    const std::string failed = writeLibraryJar(dir_);
    if (failed == "javac not found") GTEST_SKIP() << failed;
    ASSERT_EQ(failed, "");
  }

  testing_fs::TempDir dir_;
};

// Every order of the calls (each rotation, forwards and backwards), each
// call made twice: a call reaches what it reaches from a fresh loader.
TEST_F(BrokenClassReach, ACallReachesTheSameWhateverWasLoadedBefore) {
  std::vector<std::vector<std::size_t>> orders;
  for (std::size_t first = 0; first < kCalls.size(); ++first) {
    std::vector<std::size_t> forwards;
    std::vector<std::size_t> backwards;
    for (std::size_t k = 0; k < kCalls.size(); ++k) {
      forwards.push_back((first + k) % kCalls.size());
      backwards.push_back((first + kCalls.size() - k) % kCalls.size());
    }
    orders.push_back(forwards);
    orders.push_back(backwards);
  }
  for (const std::vector<std::size_t>& order : orders) {
    ClassPathEnvironment env;
    env.classPath = dir_ / "lib.jar";
    env.javaHome = dir_ / "no-jdk";
    ClassPath classPath = ClassPath::open(env);
    frontend::Arena arena;
    frontend::ModelBuilder builder(arena);
    std::vector<std::string> told;
    std::set<std::size_t> numbers;
    ClassLoader::Hooks hooks;
    hooks.reachBrokenClass = [&](const ClassLoader::BrokenClass& broken) {
      told.push_back(broken.path);
      numbers.insert(broken.id);
    };
    ClassLoader loader(builder, classPath, std::move(hooks));
    std::string orderText;
    for (std::size_t i : order) orderText += std::string(" ") + kCalls[i].name + (kCalls[i].members ? ".members" : "");
    for (int round = 0; round < 2; ++round) {
      for (std::size_t i : order) {
        const Call& call = kCalls[i];
        a_reference_type* type = loader.load(call.name);
        if (call.members) {
          ASSERT_NE(type, nullptr) << call.name;
          told.clear();
          loader.ensureMembers(type);
        }
        const std::set<std::string> reached(told.begin(), told.end());
        EXPECT_EQ(reached.size(), told.size()) << call.name << ": told twice in one call";
        EXPECT_EQ(reached, call.reaches) << call.name << (call.members ? " members" : "") << " in round " << round
                                         << " of the order" << orderText;
        told.clear();
      }
    }
    EXPECT_EQ(numbers.size(), 3u) << "each broken class file is found once";
  }
}

// The sources: type 0 does much before it reaches the library, so that other
// threads reach it first; every type has an error of its own around its use
// of the library, so the broken class files' place among the diagnostics shows.
std::string appSource(int i) {
  static const char* const kUses[] = {"lib.ViaSuper.n()", "lib.ViaMember.k", "lib.Left.n()", "lib.Right.n()",
                                      "new lib.Outer.Inner().hashCode()", "lib.Fine.n()"};
  const std::string name = "T" + std::to_string(i);
  std::string s = "package app;\n\npublic class " + name + " {\n  int run(int x) {\n";
  if (i == 0) {
    for (int k = 0; k < 3000; ++k) s += "    x = x * 31 + " + std::to_string(k) + " % (x | 1);\n";
  }
  s += "    missing" + std::to_string(i) + "();\n";
  if (i == 0) {
    for (const char* use : kUses) s += std::string("    x += ") + use + ";\n";
  }
  s += std::string("    x += ") + kUses[i % 6] + ";\n";
  s += "    x += " + name + ".nothing;\n";
  s += "    return x;\n  }\n}\n";
  return s;
}

// The diagnostics of a run of the front end over the sources with the jar
// on the class path, on at most threads CPUs (so as many attribution threads,
// up to eight).
std::string diagnostics(const testing_fs::TempDir& dir, const std::vector<std::string>& files, int threads) {
  const testing_model::ScopedClassPath classPath(dir / "lib.jar");
  const testing_cpus::ScopedCpus cpus(threads);
  std::vector<std::string> args = {"tavlinjfe", "--no_strict", "--no_warnings", "--use_class_files"};
  args.insert(args.end(), files.begin(), files.end());
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  testing_io::StderrCapture captured;
  fe_init();
  int status = proc_command_line(static_cast<int>(args.size()), argv.data());
  if (status == kFrontEndOk) status = front_end();
  return "status " + std::to_string(status) + "\n" + captured.text();
}

TEST_F(BrokenClassReach, ReportedWhereOneThreadReportsThem) {
  std::vector<std::string> files;
  constexpr int kTypes = 24;
  for (int i = 0; i < kTypes; ++i) files.push_back(dir_.write("app/T" + std::to_string(i) + ".java", appSource(i)));
  const std::string single = diagnostics(dir_, files, 1);
  // Each broken class file once, all with the first type, between its errors.
  for (const char* path : {"lib/BrokenA.class", "lib/BrokenB.class", "lib/BrokenC.class"}) {
    const std::size_t at = single.find(path);
    ASSERT_NE(at, std::string::npos) << path << " is not reported:\n" << single;
    EXPECT_EQ(single.find(path, at + 1), std::string::npos) << path << " is reported twice:\n" << single;
    EXPECT_LT(single.find("missing0"), at) << single;
    EXPECT_LT(at, single.find("nothing in app.T0")) << single;
  }
  for (int round = 0; round < 3; ++round) {
    EXPECT_EQ(diagnostics(dir_, files, 8), single) << "round " << round;
  }
}

}  // namespace
