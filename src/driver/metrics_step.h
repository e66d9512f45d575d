// The metrics step of a run: which file entries get a metrics file, and the
// metric walker run over each of them.
#pragma once

#include <memory>
#include <vector>

#include "driver/file_arg.h"
#include "driver/settings.h"

class MetricComputation;

// Whether the entry gets a metrics file: with -one_level_metrics only files
// named plainly on the command line, else with -restrict_dir_metrics only
// files found in one of its directories, else every file. Metrics must have
// been requested.
bool isSelectedForMetrics(const Settings& settings, const FileArg& entry);

// The measures of every selected file entry, taken ahead of the run's file
// loop on several threads (scanning, walking and writing one file touch
// nothing shared), and reported in the loop, entry by entry, so that the
// run log and the messages come out in the entries' order.
class MetricsPass {
 public:
  // Measures the selected entries among the settings' file entries.
  explicit MetricsPass(const Settings& settings);
  ~MetricsPass();
  MetricsPass(const MetricsPass&) = delete;
  MetricsPass& operator=(const MetricsPass&) = delete;

  // Writes the metrics file of entry i, when it was selected. Returns
  // kExitOk (also for an entry not selected); kExitWriteFailure when the
  // metrics file could not be written (reported); kExitScanError when the
  // source could not be read (reported now: the run must end with it).
  int write(int entry);

 private:
  struct Measured;
  void writeAhead(const std::vector<Measured*>& work, unsigned threads);
  std::vector<std::unique_ptr<Measured>> _measured;  // by entry index; null when not selected
};
