// Corpus test of attribution: the sources of the java.base and jdk.compiler
// modules of a JDK's source archive (src.zip), written out and analysed by
// the whole front end against that JDK's own classes, must give no
// diagnostic, every call and constructor invocation resolved and every
// expression typed. Prints the figures of each run. A missing JDK skips
// its test.
//
// The same sources also serve as a source directory on the class path: a
// sample of java.base files analysed alone, the rest of the module read on
// demand, must give no diagnostic and resolve every name of each sample file
// to what the whole-module run resolves it to.
#include <gtest/gtest.h>
#include <minizip/unzip.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "common/temp_dir.h"
#include "frontend/front_end.h"
#include "frontend/model_fixture.h"
#include "frontend/model_query.h"

namespace {

// The .java entries of archive under module/, written below dir; their paths.
std::optional<std::vector<std::string>> extractModule(const std::string& archive, const std::string& module,
                                                      const testing_fs::TempDir& dir) {
  // The result is empty only when the archive can't be opened. Once it is open, a failure on an
  // entry ends the walk and the paths written so far are still returned, which is why both callers
  // also demand more than 300 files.
  unzFile zip = unzOpen64(archive.c_str());
  if (zip == nullptr) return std::nullopt;
  std::vector<std::string> paths;
  // The slash keeps a module whose name merely begins with this one from matching.
  const std::string prefix = module + "/";
  for (int status = unzGoToFirstFile(zip); status == UNZ_OK; status = unzGoToNextFile(zip)) {
    char name[4096];
    unz_file_info64 info;
    if (unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK) break;
    const std::string entry(name);
    // The length is tested before substr because entry.size() - 5 is unsigned: for a shorter name
    // it would wrap round and substr would throw. Directory entries drop out here too, since they
    // don't end in .java.
    if (entry.compare(0, prefix.size(), prefix) != 0 || entry.size() < 5 || entry.substr(entry.size() - 5) != ".java") {
      continue;
    }
    std::string bytes(info.uncompressed_size, '\0');
    if (unzOpenCurrentFile(zip) != UNZ_OK) break;
    // The count read must equal the size the archive records. A negative error code differs from
    // it as well, so one comparison covers both a short read and a failed one.
    const int read = unzReadCurrentFile(zip, bytes.data(), static_cast<unsigned>(bytes.size()));
    unzCloseCurrentFile(zip);
    if (read != static_cast<int>(bytes.size())) break;
    paths.push_back(dir.write(entry, bytes));
  }
  unzClose(zip);
  return paths;
}

// The totals of one run, filled by countSites. Each unresolved count is a part of the total beside
// it, while untyped counts expressions of any kind.
struct Figures {
  std::size_t calls = 0;
  std::size_t unresolvedCalls = 0;
  std::size_t constructions = 0;
  std::size_t unresolvedConstructions = 0;
  std::size_t untyped = 0;
  std::vector<std::string> examples;
};

// Walks the global list of units that the last front end run left behind, so it must be called
// after front_end and before the next run. Units of other kinds are passed over, so only code read
// from source counts.
Figures countSites() {
  Figures f;
  for (const a_compilation_unit* u = compilation_units; u != nullptr; u = u->next) {
    if (u->kind != cuk_java_source) continue;
    const testing_model::UnitModel model = testing_model::walkUnit(u);
    f.untyped += model.untypedLines.size();
    for (const testing_model::Site& s : model.sites) {
      // An unresolved site is rendered with a leading question mark, such as ?error:g or
      // ?overload:f, so its first character is enough to tell. The emptiness test must come first
      // because front needs a character.
      const bool unresolved = !s.target.empty() && s.target.front() == '?';
      if (s.kind == ek_call) {
        ++f.calls;
        f.unresolvedCalls += unresolved;
      } else if (s.kind == ek_new || s.kind == ek_explicit_constructor_invocation) {
        ++f.constructions;
        f.unresolvedConstructions += unresolved;
      } else {
        continue;
      }
      // Ten examples are enough to start looking, and the limit keeps a badly failing run from
      // flooding the output. The counters above go on past it.
      if (unresolved && f.examples.size() < 10) {
        f.examples.push_back(std::string(u->file_name) + ":" + std::to_string(s.line) + ": " + s.target);
      }
    }
  }
  return f;
}

// Returns void because GTEST_SKIP and the ASSERT macros leave the function with a plain return.
void attributeModules(const std::string& jdk, const std::string& archive) {
  if (::access(archive.c_str(), R_OK) != 0 || ::access((jdk + "/lib/modules").c_str(), R_OK) != 0) {
    GTEST_SKIP() << "no JDK with sources at " << jdk;
  }
  const char* previous = std::getenv("JAVA_HOME");
  // The value is copied because setenv may invalidate the pointer that getenv returned. Afterwards
  // previous is only compared with null, to tell an unset variable from one that was set.
  const std::string saved = previous == nullptr ? std::string() : previous;
  ::setenv("JAVA_HOME", jdk.c_str(), 1);
  for (const std::string module : {"java.base", "jdk.compiler"}) {
    // Declared inside the loop so that each module gets a directory of its own, which outlives the
    // run that reads the sources from it.
    testing_fs::TempDir dir;
    const std::optional<std::vector<std::string>> paths = extractModule(archive, module, dir);
    ASSERT_TRUE(paths.has_value()) << "cannot read " << archive;
    ASSERT_GT(paths->size(), 300u) << "too few " << module << " sources in " << archive;
    std::vector<std::string> args = {"tavlinjfe", "--no_strict", "--use_class_files"};
    args.insert(args.end(), paths->begin(), paths->end());
    // The pointers refer to the strings in args, so args must not change once this list is built.
    // The closing null follows the convention for argv and is left out of the count passed on,
    // which is args.size().
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // The clock starts after extraction, so the seconds printed cover initialization, the command
    // line and the analysis, not the unzipping.
    const auto start = std::chrono::steady_clock::now();
    fe_init();
    int status = proc_command_line(static_cast<int>(args.size()), argv.data());
    if (status == kFrontEndOk) status = front_end();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ASSERT_EQ(status, kFrontEndOk) << module;
    const Figures f = countSites();
    std::printf("[ corpus   ] %s %s: %zu files, %.2f s, %zu calls (%zu unresolved), %zu constructions (%zu "
                "unresolved), %d diagnostics\n",
                jdk.c_str(), module.c_str(), paths->size(), seconds, f.calls, f.unresolvedCalls, f.constructions,
                f.unresolvedConstructions, front_end_error_count());
    for (const std::string& e : f.examples) std::printf("[ unresolved ] %s\n", e.c_str());
    // Guards the checks for zero below: a run that produced no units or no calls would have
    // nothing unresolved and would otherwise pass.
    EXPECT_GT(f.calls, 10000u) << module;
    EXPECT_EQ(front_end_error_count(), 0) << module;
    EXPECT_EQ(f.unresolvedCalls, 0u) << module;
    EXPECT_EQ(f.unresolvedConstructions, 0u) << module;
    EXPECT_EQ(f.untyped, 0u) << module;
  }
  if (previous == nullptr) {
    ::unsetenv("JAVA_HOME");
  } else {
    ::setenv("JAVA_HOME", saved.c_str(), 1);
  }
}

// Runs the front end with the JDK's classes over files; its status.
int analyseFiles(const std::vector<std::string>& files) {
  // Builds its command line as attributeModules does. The strings in args must outlive the
  // front_end call as well, so both calls are made before this function returns.
  std::vector<std::string> args = {"tavlinjfe", "--no_strict", "--use_class_files"};
  args.insert(args.end(), files.begin(), files.end());
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  fe_init();
  const int status = proc_command_line(static_cast<int>(args.size()), argv.data());
  return status == kFrontEndOk ? front_end() : status;
}

// What every name of the source units of the given files resolved to, one
// line per site ("line kind target"), by file.
std::map<std::string, std::vector<std::string>> resolutionsOf(const std::vector<std::string>& files) {
  std::map<std::string, std::vector<std::string>> out;
  // Gives each file an entry up front. The map then serves as the filter for the loop below, which
  // drops units read on demand, and a file without a unit shows up as an empty list. The keys must
  // match the unit's file_name exactly, so pass the paths given to the front end.
  for (const std::string& f : files) out[f];
  for (const a_compilation_unit* u = compilation_units; u != nullptr; u = u->next) {
    if (u->kind != cuk_java_source || u->file_name == nullptr) continue;
    const auto wanted = out.find(u->file_name);
    if (wanted == out.end()) continue;
    for (const testing_model::Site& s : testing_model::walkUnit(u).sites) {
      wanted->second.push_back(std::to_string(s.line) + " " + testing_model::exprKindName(s.kind) + " " + s.target);
    }
  }
  return out;
}

// Every k-th file of the module, and files known to need much of the rest.
std::vector<std::string> sampleOf(const std::vector<std::string>& paths, std::size_t wanted) {
  // The known files are taken first and count towards wanted, which must not be zero because it
  // divides below. A known file that the module lacks is passed over.
  std::vector<std::string> sample;
  for (const char* known : {"/java/util/ArrayList.java", "/java/util/Spliterators.java",
                            "/java/util/stream/Collectors.java", "/java/lang/invoke/InvokerBytecodeGenerator.java"}) {
    const auto it = std::find_if(paths.begin(), paths.end(), [&](const std::string& p) {
      // A suffix comparison. The known names begin with a slash, so a match starts at a directory
      // boundary.
      return p.size() > std::string_view(known).size() && p.compare(p.size() - std::string_view(known).size(),
                                                                    std::string::npos, known) == 0;
    });
    if (it != paths.end() && sample.size() < wanted) sample.push_back(*it);
  }
  // Spreads the sample over the list. With 7000 paths and 40 wanted the step is 175 and the
  // indices are 87, 262, 437 and so on; if four known files are already in, the loop stops after
  // 36 new ones.
  const std::size_t step = std::max<std::size_t>(1, paths.size() / wanted);
  for (std::size_t i = step / 2; i < paths.size() && sample.size() < wanted; i += step) {
    if (std::find(sample.begin(), sample.end(), paths[i]) == sample.end()) sample.push_back(paths[i]);
  }
  return sample;
}

#if defined(__SANITIZE_ADDRESS__)
constexpr std::size_t kSampleFiles = 6;  // the sanitizers make each file costly
#else
constexpr std::size_t kSampleFiles = 40;
#endif

TEST(AttributionCorpus, Jdk17SourcesOnTheClassPathResolveAsInTheWholeModule) {
  const std::string jdk = "/usr/lib/jvm/java-17-openjdk-amd64";
  const std::string archive = "/usr/lib/jvm/openjdk-17/lib/src.zip";
  if (::access(archive.c_str(), R_OK) != 0 || ::access((jdk + "/lib/modules").c_str(), R_OK) != 0) {
    GTEST_SKIP() << "no JDK with sources at " << jdk;
  }
  const char* previous = std::getenv("JAVA_HOME");
  const std::string saved = previous == nullptr ? std::string() : previous;
  ::setenv("JAVA_HOME", jdk.c_str(), 1);
  testing_fs::TempDir dir;
  const std::optional<std::vector<std::string>> paths = extractModule(archive, "java.base", dir);
  ASSERT_TRUE(paths.has_value()) << "cannot read " << archive;
  ASSERT_GT(paths->size(), 300u);
  const std::vector<std::string> sample = sampleOf(*paths, kSampleFiles);

  // The whole module is analysed first, because its resolutions are the reference. They are kept
  // as plain strings, so the comparison needs nothing of the first model once the second run
  // starts.
  ASSERT_EQ(analyseFiles(*paths), kFrontEndOk);
  ASSERT_EQ(front_end_error_count(), 0) << "the whole module must analyse cleanly first";
  const std::map<std::string, std::vector<std::string>> whole = resolutionsOf(sample);

  std::map<std::string, std::vector<std::string>> alone;
  std::size_t units = 0;
  {
    // The block bounds the life of this object, so that it spans the second analysis and the
    // reading of its results and ends before the comparison.
    const testing_model::ScopedClassPath classPath(dir / "java.base");
    ASSERT_EQ(analyseFiles(sample), kFrontEndOk);
    EXPECT_EQ(front_end_error_count(), 0) << "diagnostics with the module's sources on the class path";
    alone = resolutionsOf(sample);
    for (const a_compilation_unit* u = compilation_units; u != nullptr; u = u->next) units += u->kind == cuk_java_source;
  }
  std::printf("[ corpus   ] %zu sample files of java.base, %zu source units with those found on demand\n",
              sample.size(), units);
  // The sample files give at most one unit each, so a larger number shows that other sources were
  // read as well. Without this the comparison could pass on class files alone.
  EXPECT_GT(units, sample.size()) << "no source was read on demand";
  std::size_t sites = 0;
  for (const auto& [file, resolved] : whole) {
    sites += resolved.size();
    const std::vector<std::string>& other = alone[file];
    EXPECT_EQ(other.size(), resolved.size()) << file;
    // Finds the first difference even when the lengths differ. If the whole run gives two lines
    // and the other only the first of them, a points to the second line and b is at its end, which
    // the message shows as (end).
    const auto [a, b] = std::mismatch(resolved.begin(), resolved.end(), other.begin(), other.end());
    if (a != resolved.end() || b != other.end()) {
      ADD_FAILURE() << file << ": whole module " << (a != resolved.end() ? *a : "(end)") << ", on demand "
                    << (b != other.end() ? *b : "(end)");
    }
  }
  // Two empty results would agree, so the comparison only means something if enough sites were
  // compared.
  EXPECT_GT(sites, 1000u);
  if (previous == nullptr) {
    ::unsetenv("JAVA_HOME");
  } else {
    ::setenv("JAVA_HOME", saved.c_str(), 1);
  }
}

TEST(AttributionCorpus, Jdk17ModulesResolveCompletely) {
  attributeModules("/usr/lib/jvm/java-17-openjdk-amd64", "/usr/lib/jvm/openjdk-17/lib/src.zip");
}

TEST(AttributionCorpus, Jdk25ModulesResolveCompletely) {
  attributeModules("/usr/lib/jvm/temurin-25-jdk-amd64", "/usr/lib/jvm/temurin-25-jdk-amd64/lib/src.zip");
}

}  // namespace
