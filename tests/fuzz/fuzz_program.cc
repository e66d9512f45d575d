// Fuzz target: whole runs on one source. The bytes are the source file
// Fuzz.java; two runs analyse it with the JDK's classes and produce, as the
// program does from
//   tavlin Fuzz.java -metric -tc Fuzz.java -typical -j2se -odir out
//   tavlin Fuzz.java -sc Fuzz.java -odir out
// its metrics file, the test case and suite of its class (JUnit, or for
// sources of odd length J2MEUnit with a MIDlet) and the stubs of the classes
// it uses, then the stubs of its own classes. The JDK's class path is opened once per process and shared by the runs;
// the source and the results live in a temporary directory made once per
// process, and the results are removed after each run. Anything the run
// leaves outside the output directory is a finding.
#include <QCoreApplication>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "driver/diagnostics.h"
#include "driver/exit_status.h"
#include "driver/messages.h"
#include "driver/metrics_step.h"
#include "driver/settings.h"
#include "driver/stub_step.h"
#include "driver/test_step.h"
#include "frontend/classpath/classpath.h"
#include "frontend/front_end.h"
#include "testgen/test_harness.h"
#include "walk/run_results.h"

namespace {

namespace fs = std::filesystem;

// The temporary directory of the process: src/Fuzz.java and out/.
class Workspace {
 public:
  Workspace() {
    char pattern[] = "/tmp/tavlin-fuzz-XXXXXX";
    const char* made = mkdtemp(pattern);
    if (made == nullptr) {
      std::perror("mkdtemp");
      std::abort();
    }
    _root = made;
    fs::create_directories(_root / "src");
    fs::create_directories(_root / "out");
    _source = (_root / "src" / "Fuzz.java").string();
    _out = (_root / "out").string();
  }
  Workspace(const Workspace&) = delete;
  Workspace& operator=(const Workspace&) = delete;

  const fs::path& root() const { return _root; }
  const std::string& source() const { return _source; }
  const std::string& out() const { return _out; }

  void writeSource(const std::uint8_t* data, std::size_t size) const {
    std::ofstream(_source, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                        static_cast<std::streamsize>(size));
  }

  // Empties the output directory; aborts when the run wrote anything beside
  // it or beside the source.
  void clean() const {
    for (const fs::directory_entry& entry : fs::directory_iterator(_root)) {
      const std::string name = entry.path().filename().string();
      if (name != "src" && name != "out") misplaced(entry.path());
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(_root / "src")) {
      if (entry.path().string() != _source) misplaced(entry.path());
    }
    std::error_code ignored;
    for (const fs::directory_entry& entry : fs::directory_iterator(_root / "out")) fs::remove_all(entry.path(), ignored);
  }

 private:
  [[noreturn]] static void misplaced(const fs::path& path) {
    std::fprintf(stderr, "the run wrote %s outside the output directory\n", path.c_str());
    std::abort();
  }

  fs::path _root;
  std::string _source;
  std::string _out;
};

// What stays for the whole process: the toolkit's application object, the
// workspace and the JDK's class path.
struct Process {
  Process() {
    static int argc = 1;
    static char name[] = "tavlin";
    static char* argv[] = {name, nullptr};
    app = std::make_unique<QCoreApplication>(argc, argv);
    setupLocalEncoding();
    installDiagnosticLayout();
    fe_use_class_path(std::make_shared<frontend::ClassPath>(
        frontend::ClassPath::open(frontend::ClassPathEnvironment::fromProcess())));
    // The process's state is never taken apart (as in the program), but its
    // directory goes away with it.
    static fs::path root;
    root = workspace.root();
    std::atexit([] {
      std::error_code ignored;
      fs::remove_all(root, ignored);
    });
  }
  std::unique_ptr<QCoreApplication> app;
  Workspace workspace;
};

Process& process() {
  static Process* const kept = new Process();  // lives until the process ends, as the program's state does
  return *kept;
}

// The program's steps after start-up (src/driver/main.cc), on the settings.
int runSteps(Settings& settings) {
  if (settings.checkArgs() != 0) return kExitUsage;
  if (settings.frontEnd() != 0) return kExitFrontEndStopped;
  if (settings.checkAfterAnalysis() != 0) return kExitUsage;
  if (settings.typicalRequested()) stubUsedClasses(settings);
  settings.DispatchMethodToTest();
  walk::RunResults results;
  const walk::ScopedRunResults resultsOfThisRun(results);
  const std::unique_ptr<TestHarness> harness = makeHarness(settings);
  std::unique_ptr<MetricsPass> metrics;
  if (settings.metricsRequested()) metrics = std::make_unique<MetricsPass>(settings);
  const int files = settings.getNbOfSourceFile();
  for (int i = 0; i < files; ++i) {
    const FileArg entry = settings.getFile(i);
    if (metrics != nullptr && metrics->write(i) == kExitScanError) return kExitScanError;
    if (entry.getArg() == ARG_STUB) writeStubs(settings, entry);
    if (entry.getArg() == ARG_TEST) writeTestCases(settings, entry, harness.get());
  }
  if (harness != nullptr) writeHarness(*harness);
  return kExitOk;
}

// One run with the options, on the source, into the output directory.
void run(const Workspace& workspace, const std::vector<std::string>& options) {
  std::vector<std::string> args = {"tavlin", workspace.source()};
  for (const std::string& option : options) args.push_back(option == "SOURCE" ? workspace.source() : option);
  args.insert(args.end(), {"-odir", workspace.out()});
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  {
    Settings settings(static_cast<int>(args.size()), argv.data());
    (void)runSteps(settings);
  }
  workspace.clean();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Process& p = process();
  p.workspace.writeSource(data, size);
  run(p.workspace, {"-metric", "-tc", "SOURCE", "-typical", size % 2 == 0 ? "-j2se" : "-midlet"});
  run(p.workspace, {"-sc", "SOURCE"});
  return 0;
}
