/*
 * Takes the smaller of two limits: the CPUs in the scheduler's affinity mask and the tightest
 * cgroup v2 quota. The quota side finds the process's cgroup path, then parses cpu.max at each
 * level up to the root. Text that cannot be read or parsed counts as no quota, so a failure there
 * leaves the affinity count standing.
 */
#include "frontend/base/usable_cpus.h"

#include <sched.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

namespace frontend {

namespace {

std::string readSmallFile(const std::string& path) {
  std::ifstream in(path);
  if (!in) return {};
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool readNumber(std::string_view text, unsigned long long& value) {
  if (text.empty()) return false;
  // The whole text must be digits, so "max" is refused and cpuQuotaOf reports no quota for it.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

unsigned affinityCpus() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    const int count = CPU_COUNT(&set);
    if (count > 0) return static_cast<unsigned>(count);
  }
  // hardware_concurrency() may return 0 when the count is unknown, hence the floor of 1.
  return std::max(1u, std::thread::hardware_concurrency());
}

// The smallest quota on the way from the process's cgroup up to the root:
// a parent's limit binds its children too. 0 when none is set.
unsigned cgroupQuotaCpus() {
  const std::string self = readSmallFile("/proc/self/cgroup");
  std::string path(cgroupV2Path(self));
  if (path.empty()) return 0;
  unsigned quota = 0;
  for (;;) {
    const unsigned here = cpuQuotaOf(readSmallFile("/sys/fs/cgroup" + path + "/cpu.max"));
    if (here != 0) quota = quota == 0 ? here : std::min(quota, here);
    if (path == "/" || path.empty()) break;
    const std::size_t slash = path.rfind('/');
    // Keeps the root's slash so that the root is read too: "/a/b" becomes "/a", then "/", where
    // the loop ends.
    path.resize(slash == 0 ? 1 : slash);
  }
  return quota;
}

}  // namespace

unsigned cpuQuotaOf(std::string_view cpuMax) {
  while (!cpuMax.empty() && (cpuMax.back() == '\n' || cpuMax.back() == ' ')) cpuMax.remove_suffix(1);
  const std::size_t space = cpuMax.find(' ');
  if (space == std::string_view::npos) return 0;
  unsigned long long quota = 0;
  unsigned long long period = 0;
  if (!readNumber(cpuMax.substr(0, space), quota) || !readNumber(cpuMax.substr(space + 1), period)) return 0;
  if (period == 0 || quota == 0) return 0;
  // Rounds up: "150000 100000" gives 249999 / 100000 = 2, and a quota below one period still gives
  // 1.
  const unsigned long long cpus = (quota + period - 1) / period;
  return static_cast<unsigned>(std::min<unsigned long long>(cpus, 1u << 20));
}

std::string_view cgroupV2Path(std::string_view procSelfCgroup) {
  while (!procSelfCgroup.empty()) {
    const std::size_t end = procSelfCgroup.find('\n');
    const std::string_view line = procSelfCgroup.substr(0, end);
    if (line.substr(0, 3) == "0::" && line.size() > 3 && line[3] == '/') return line.substr(3);
    if (end == std::string_view::npos) break;
    procSelfCgroup.remove_prefix(end + 1);
  }
  return {};
}

unsigned countUsableCpus() {
  const unsigned affinity = affinityCpus();
  const unsigned quota = cgroupQuotaCpus();
  // A quota of 0 means none and must stay out of the minimum.
  return quota == 0 ? affinity : std::max(1u, std::min(affinity, quota));
}

unsigned usableCpus() {
  // Initialised once even under concurrent first calls; later affinity or quota changes are not
  // seen.
  static const unsigned cpus = countUsableCpus();
  return cpus;
}

}  // namespace frontend
