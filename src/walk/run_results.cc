// The run's registry of result names.
#include "walk/run_results.h"

#include <atomic>

namespace walk {

namespace {

std::atomic<RunResults*> installed{nullptr};

// directory + base + suffix + "." + extension, runs of "/" taken as one.
std::string pathKey(std::string_view directory, std::string_view base, std::string_view suffix,
                    std::string_view extension) {
  std::string path;
  path.reserve(directory.size() + base.size() + suffix.size() + extension.size() + 1);
  // Only repeated slashes are folded: "out//a/" and "out/a/" share a key, while "./out/" and
  // "out/" stay distinct.
  for (const char c : directory) {
    if (c == '/' && !path.empty() && path.back() == '/') continue;
    path += c;
  }
  path.append(base).append(suffix).append(".").append(extension);
  return path;
}

}  // namespace

std::string RunResults::claim(std::string_view directory, std::string_view base, std::string_view extension) {
  const std::lock_guard<std::mutex> lock(_mutex);
  const std::string plain = pathKey(directory, base, "", extension);
  if (_taken.insert(plain).second) return std::string(base);
  // The counter is kept per plain path, so later claims resume after the last number tried. If A_1
  // and A are claimed first, a second claim of A finds "_1" taken and returns "A_2".
  int& next = _nextSuffix[plain];
  for (;;) {
    const std::string suffix = "_" + std::to_string(++next);
    if (_taken.insert(pathKey(directory, base, suffix, extension)).second) return std::string(base) + suffix;
  }
}

RunResults* currentRunResults() { return installed.load(); }

// Keeps the earlier registry so that guards can nest; they must end in reverse order, and the
// registry, held only by pointer, must outlive its guard.
ScopedRunResults::ScopedRunResults(RunResults& results) : _previous(installed.exchange(&results)) {}

ScopedRunResults::~ScopedRunResults() { installed.store(_previous); }

}  // namespace walk
