/*
 * Checks two text parsers, for a CPU quota and for a cgroup path, against tables of literal input,
 * and then the count of usable CPUs against the real affinity mask. The parsers get their text as
 * an argument, so their cases do not depend on the machine. The affinity test reads the current
 * mask and pins a helper thread to its first CPU.
 */
#include "frontend/base/usable_cpus.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <string_view>
#include <thread>

namespace frontend {
namespace {

TEST(UsableCpusTest, CpuMaxQuotaInWholeCpusRoundedUp) {
  struct Case {
    std::string_view text;
    unsigned cpus;
  };
  // 150000 of 100000 is 1.5 CPUs and gives 2, and 50000 of 100000 gives 1. Zero stands for no
  // usable quota, including malformed text.
  const Case cases[] = {
      {"max 100000\n", 0},      {"100000 100000\n", 1}, {"150000 100000\n", 2}, {"50000 100000", 1},
      {"800000 100000\n", 8},   {"", 0},                {"garbage", 0},         {"100000 0\n", 0},
      {"-5 100000\n", 0},       {"100000 x\n", 0},      {"1 1000000\n", 1},     {"200000  100000\n", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(cpuQuotaOf(c.text), c.cpus) << '"' << c.text << '"';
}

TEST(UsableCpusTest, CgroupV2PathIsTheUnifiedLine) {
  struct Case {
    std::string_view text;
    std::string_view path;
  };
  const Case cases[] = {
      {"0::/\n", "/"},
      {"0::/user.slice/session-3.scope\n", "/user.slice/session-3.scope"},
      {"12:cpu,cpuacct:/docker/abc\n0::/docker/abc\n", "/docker/abc"},
      {"4:memory:/x\n1:cpu:/\n", ""},  // v1 only
      {"", ""},
      {"0::\n", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(cgroupV2Path(c.text), c.path) << '"' << c.text << '"';
}

// A thread pinned to one CPU counts one, whatever the machine has.
TEST(UsableCpusTest, AffinityMaskBoundsTheCount) {
  cpu_set_t all;
  CPU_ZERO(&all);
  ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
  int first = 0;
  while (!CPU_ISSET(first, &all)) ++first;
  // Stays 0 if the pinning fails, which then fails the test.
  unsigned pinned = 0;
  std::thread([&] {
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    if (sched_setaffinity(0, sizeof one, &one) == 0) pinned = countUsableCpus();
  }).join();
  EXPECT_EQ(pinned, 1u);
  EXPECT_LE(countUsableCpus(), static_cast<unsigned>(CPU_COUNT(&all)));
  EXPECT_GE(usableCpus(), 1u);
}

}  // namespace
}  // namespace frontend
