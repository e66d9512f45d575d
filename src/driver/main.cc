// The program entry: one run of the tool as a batch job.
//
// Start-up installs the catalogues and prints the banner; the command line is
// read into Settings and checked; a command line with errors ends with the
// usage text and status 1. The front end then analyses the sources, and the
// classes named on the command line must be among those it found. Then the
// producers run file entry by file entry; a result file that could not be
// written makes the run end with status 3, else a source that the front end
// could not analyse (not read, not Java, lexical or syntax errors, no JDK)
// with status 5. The producers run on a thread whose stack is sized from the
// depth of the deepest syntax tree. While the run lives, SIGINT and SIGTERM remove the
// temporary files of the results being written and end it with 128 + the
// signal number. Diagnostics that were counted but not shown are reported
// last.
#include <QCoreApplication>
#include <QStringList>

#include "driver/diagnostics.h"
#include "driver/exit_status.h"
#include "driver/identity.h"
#include "driver/interrupt.h"
#include "driver/messages.h"
#include "driver/metrics_step.h"
#include "driver/settings.h"
#include "driver/stub_step.h"
#include "driver/test_step.h"
#include "frontend/base/worker_threads.h"
#include "frontend/front_end.h"
#include "testgen/test_harness.h"
#include "walk/run_results.h"

namespace {

// The producers over the analysed model, file entry by file entry; returns
// the exit status of the run.
int produceResults(Settings& settings, bool sourceNotAnalysed) {
  if (settings.typicalRequested()) stubUsedClasses(settings);
  settings.DispatchMethodToTest();

  // The run's result names, given out in the order the walkers are made:
  // the harness, the metrics files, then the stubs and test cases entry by
  // entry.
  walk::RunResults results;
  const walk::ScopedRunResults resultsOfThisRun(results);
  const std::unique_ptr<TestHarness> harness = makeHarness(settings);
  std::unique_ptr<MetricsPass> metrics;
  if (settings.metricsRequested()) metrics = std::make_unique<MetricsPass>(settings);

  // The entries added by the analysis are counted too. Each producer works on
  // a copy of the entry.
  bool writeFailed = false;
  const int files = settings.getNbOfSourceFile();
  for (int i = 0; i < files; ++i) {
    const FileArg entry = settings.getFile(i);
    if (metrics != nullptr) {
      const int status = metrics->write(i);
      if (status == kExitScanError) return kExitScanError;
      writeFailed = writeFailed || status == kExitWriteFailure;
    }
    if (entry.getArg() == ARG_STUB) {
      writeFailed = writeStubs(settings, entry) == kExitWriteFailure || writeFailed;
    }
    if (entry.getArg() == ARG_TEST) {
      writeFailed = writeTestCases(settings, entry, harness.get()) == kExitWriteFailure || writeFailed;
    }
  }
  if (harness != nullptr) writeFailed = writeHarness(*harness) == kExitWriteFailure || writeFailed;
  if (writeFailed) return kExitWriteFailure;
  return sourceNotAnalysed ? kExitSourceNotAnalysed : kExitOk;
}

// The analysis and the producers, with the status the run ends with.
int analyseAndProduce(Settings& settings) {
  if (settings.frontEnd() != 0) return kExitFrontEndStopped;
  const bool sourceNotAnalysed = front_end_source_failure_count() > 0;
  if (settings.checkAfterAnalysis() != 0) {
    settings.printUsage();
    return kExitUsage;
  }
  // The producers recurse over the model once per level of its deepest
  // tree: they run on a stack sized from that depth.
  int status = kExitOk;
  frontend::runWithStack(front_end_walk_stack_bytes(),
                         [&] { status = produceResults(settings, sourceNotAnalysed); });
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  const InterruptCleanup interruptCleanup;
  // Only the program name is shown to the toolkit, so that it never
  // interprets an option of ours.
  static char fallbackName[] = "tavlin";
  char* toolkitArgv[] = {argc > 0 && argv[0] != nullptr ? argv[0] : fallbackName, nullptr};
  int toolkitArgc = 1;
  QCoreApplication app(toolkitArgc, toolkitArgv);
  setupLocalEncoding();

  const QStringList prefixes{QStringLiteral("tavlin_"), QStringLiteral("edgjfe_"), QStringLiteral("nuvoident_")};
  TranslatorSet translators;
  if (!loadTranslators(&app, prefixes, &translators)) return kExitNoInstallDir;

  printBanner();

  Settings settings(argc, argv);
  if (settings.checkArgs() != 0) {
    settings.printUsage();
    return kExitUsage;
  }

  installDiagnosticLayout();
  const int status = analyseAndProduce(settings);
  reportUnshownDiagnostics();
  return status;
}
