// The process exit statuses. Statuses 1, 2, 3, 4 and 7 take precedence over
// 5; a run ended by SIGINT or SIGTERM exits with 128 + the signal number.
#pragma once

constexpr int kExitOk = 0;                 // the run completed and every result file was written
constexpr int kExitUsage = 1;              // command-line errors, or classes named but not found
constexpr int kExitScanError = 2;          // fatal read error while scanning a source for metrics
constexpr int kExitWriteFailure = 3;       // the run completed but a result file could not be written
constexpr int kExitFrontEndStopped = 4;    // the front end ended the compilation
constexpr int kExitSourceNotAnalysed = 5;  // the run completed but a source could not be analysed
constexpr int kExitNoInstallDir = 7;       // NUVODIR is unset or empty
