// How many CPUs the process may really use, for sizing thread pools: the
// CPUs of its affinity mask, capped by the cgroup v2 CPU quota when one is
// set. std::thread::hardware_concurrency() counts the machine's CPUs and so
// over-subscribes under taskset or a container's quota.
#pragma once

#include <string_view>

namespace frontend {

// The CPUs this process may use; at least 1. Computed once per process.
unsigned usableCpus();

// The same, computed afresh for the calling thread's affinity mask.
unsigned countUsableCpus();

// The quota of one cgroup v2 cpu.max text ("<quota> <period>" in
// microseconds, or "max <period>") in whole CPUs, rounded up and at least 1;
// 0 when there is no quota or the text cannot be read.
unsigned cpuQuotaOf(std::string_view cpuMax);

// The cgroup v2 path of this process from a /proc/self/cgroup text (the
// "0::<path>" line); empty when the process is not in a v2 hierarchy.
std::string_view cgroupV2Path(std::string_view procSelfCgroup);

}  // namespace frontend
