// While a ScopedCpus lives, the calling thread, and the threads and
// processes it starts, may run on at most the first n of the CPUs it may
// use now: the tool sizes its thread pools from them, so tests compare a run
// on one CPU with a run on many.
#pragma once

#include <sched.h>

namespace testing_cpus {

class ScopedCpus {
 public:
  explicit ScopedCpus(int cpus) {
    if (sched_getaffinity(0, sizeof saved_, &saved_) != 0) return;
    cpu_set_t fewer;
    CPU_ZERO(&fewer);
    for (int cpu = 0, kept = 0; cpu < CPU_SETSIZE && kept < cpus; ++cpu) {
      if (CPU_ISSET(cpu, &saved_)) {
        CPU_SET(cpu, &fewer);
        ++kept;
      }
    }
    restricted_ = sched_setaffinity(0, sizeof fewer, &fewer) == 0;
  }
  ~ScopedCpus() {
    if (restricted_) (void)sched_setaffinity(0, sizeof saved_, &saved_);
  }
  ScopedCpus(const ScopedCpus&) = delete;
  ScopedCpus& operator=(const ScopedCpus&) = delete;

  // Whether the CPUs were narrowed.
  bool restricted() const { return restricted_; }

 private:
  cpu_set_t saved_{};
  bool restricted_ = false;
};

}  // namespace testing_cpus
