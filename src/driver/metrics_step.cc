// The metrics step: one MetricComputation per selected file entry, fed the
// model entries of the entry's classes in order.
#include "driver/metrics_step.h"

#include "driver/class_arg.h"
#include "driver/exit_status.h"
#include "metrics/metric_computation.h"
#include "metrics/source_scanner.h"

bool isSelectedForMetrics(const Settings& settings, const FileArg& entry) {
  if (settings.oneLevelMetrics()) return entry.getArg() == ARG_SOURCE;
  if (settings.restrictDirMetrics()) return settings.isFileInRestrictedMetricDir(entry) != 0;
  return true;
}

int writeFileMetrics(const Settings& settings, const FileArg& entry) {
  MetricComputation metrics(entry.getFileName(), settings.getOutputDirectory(), settings.getOutputFile(), "met");
  if (metrics.computeHalsteadMetrics() != kScanOk) return kExitScanError;
  for (int j = 0; j < entry.getNbOfClasses(); ++j) {
    a_reference_type* type = entry.getClass(j)->getJilPointer();
    if (type != nullptr) metrics.computeMethodAndClassMetrics(type);
  }
  metrics.flushResults();
  return metrics.resultWritten() ? kExitOk : kExitWriteFailure;
}
