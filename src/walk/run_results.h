// The result names one run has given out, so that no result of a run takes
// the place of another result of the same run.
//
// A walker that writes a file claims its result name here before the rules
// for older files of earlier runs apply (output_location.cc): the first
// result of a name keeps it, the k-th takes the suffix "_{k-1}" (the first
// free one, should a result of the run have that numbered name already).
// Claims are made on the main thread in the run's order (file entry by file
// entry), so the numbering does not depend on the threads that later write
// the files. Without an installed registry (walkers made outside a run)
// every name is kept as it is.
#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace walk {

class RunResults {
 public:
  RunResults() = default;
  RunResults(const RunResults&) = delete;
  RunResults& operator=(const RunResults&) = delete;

  // Claims directory + base + "." + extension for one result and returns the
  // base name to use: base itself when no result of the run has that name
  // yet, else base + "_" + n with the first n from 1 whose name no result
  // of the run has. Directories are compared as written, with runs of "/"
  // taken as one.
  std::string claim(std::string_view directory, std::string_view base, std::string_view extension);

 private:
  std::mutex _mutex;
  std::unordered_set<std::string> _taken;             // claimed paths
  std::unordered_map<std::string, int> _nextSuffix;   // by plain path: the next n to try
};

// The registry of the run in progress, or null.
RunResults* currentRunResults();

// Installs a registry as the run's for the guard's lifetime.
class ScopedRunResults {
 public:
  explicit ScopedRunResults(RunResults& results);
  ~ScopedRunResults();
  ScopedRunResults(const ScopedRunResults&) = delete;
  ScopedRunResults& operator=(const ScopedRunResults&) = delete;

 private:
  RunResults* _previous;
};

}  // namespace walk
