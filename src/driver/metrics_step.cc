// The metrics step: one MetricComputation per selected file entry, fed the
// model entries of the entry's classes in order. The scans and walks run on
// worker threads; the files are written in the entries' order.
#include "driver/metrics_step.h"

#include <algorithm>
#include <string>
#include <unordered_map>

#include "driver/class_arg.h"
#include "driver/exit_status.h"
#include "frontend/base/usable_cpus.h"
#include "frontend/base/worker_threads.h"
#include "frontend/front_end.h"
#include "metrics/metric_computation.h"
#include "metrics/source_scanner.h"

struct MetricsPass::Measured {
  std::unique_ptr<MetricComputation> walker;
  const FileArg* entry = nullptr;
  int scanStatus = kScanOk;
};

bool isSelectedForMetrics(const Settings& settings, const FileArg& entry) {
  if (settings.oneLevelMetrics()) return entry.getArg() == ARG_SOURCE;
  if (settings.restrictDirMetrics()) return settings.isFileInRestrictedMetricDir(entry) != 0;
  return true;
}

MetricsPass::MetricsPass(const Settings& settings) {
  const int files = settings.getNbOfSourceFile();
  _measured.resize(static_cast<std::size_t>(std::max(files, 0)));
  std::vector<Measured*> work;
  // The walkers are made here, in order: making one looks at the file system.
  for (int i = 0; i < files; ++i) {
    const FileArg& entry = settings.getFile(i);
    if (!isSelectedForMetrics(settings, entry)) continue;
    auto measured = std::make_unique<Measured>();
    measured->entry = &entry;
    measured->walker = std::make_unique<MetricComputation>(entry.getFileName(), settings.getOutputDirectory(),
                                                           settings.getOutputFile(), "met");
    work.push_back(measured.get());
    _measured[static_cast<std::size_t>(i)] = std::move(measured);
  }
  const unsigned threads = std::min(16u, frontend::usableCpus());
  // The walks recurse once per level of the deepest tree: each worker has
  // a stack for it, as the calling thread has (main runs the producers so).
  const auto measure = [&work](std::size_t k) {
    Measured& m = *work[k];
    setScanFailureReporting(false);  // reported in order, by write
    m.scanStatus = m.walker->computeHalsteadMetrics();
    if (m.scanStatus != kScanOk) return;
    for (int j = 0; j < m.entry->getNbOfClasses(); ++j) {
      a_reference_type* type = m.entry->getClass(j)->getJilPointer();
      if (type != nullptr) m.walker->computeMethodAndClassMetrics(type);
    }
  };
  frontend::runParallel(work.size(), threads, measure, front_end_walk_stack_bytes());
  // Files made at once in one directory wait for each other in the system:
  // fewer threads write them.
  writeAhead(work, std::min(threads, 8u));
}

// The files are written on the worker threads too, and write only reports.
// Not those after a source that could not be read, since the run ends
// there, and not those whose path another entry's file has (the run's
// registry of result names numbers them apart; without one, the last of
// them must be what stays).
void MetricsPass::writeAhead(const std::vector<Measured*>& work, unsigned threads) {
  const auto path = [](const Measured* m) {
    const char* name = m->walker->resultFileName();
    return std::string(name != nullptr ? name : "");
  };
  std::unordered_map<std::string, int> uses;
  for (const Measured* m : work) ++uses[path(m)];
  std::vector<Measured*> ahead;
  for (Measured* m : work) {
    if (m->scanStatus != kScanOk) break;
    if (uses[path(m)] == 1) ahead.push_back(m);
  }
  frontend::runParallel(ahead.size(), threads, [&ahead](std::size_t k) { ahead[k]->walker->writeResultsAhead(); });
}

MetricsPass::~MetricsPass() = default;

int MetricsPass::write(int entry) {
  if (entry < 0 || static_cast<std::size_t>(entry) >= _measured.size() || !_measured[entry]) return kExitOk;
  Measured& m = *_measured[entry];
  if (m.scanStatus != kScanOk) {
    reportScanFailure();
    return kExitScanError;
  }
  m.walker->flushResults();
  const bool written = m.walker->resultWritten();
  _measured[entry].reset();  // done with its model
  return written ? kExitOk : kExitWriteFailure;
}
