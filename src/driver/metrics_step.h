// The metrics step of a run: which file entries get a metrics file, and the
// metric walker run over one of them.
#pragma once

#include "driver/file_arg.h"
#include "driver/settings.h"

// Whether the entry gets a metrics file: with -one_level_metrics only files
// named plainly on the command line, else with -restrict_dir_metrics only
// files found in one of its directories, else every file. Metrics must have
// been requested.
bool isSelectedForMetrics(const Settings& settings, const FileArg& entry);

// Measures the entry's file and its classes and writes the metrics file.
// Returns kExitOk; kExitWriteFailure when the metrics file could not be
// written (reported); kExitScanError when the source could not be read (the
// run must end with it).
int writeFileMetrics(const Settings& settings, const FileArg& entry);
