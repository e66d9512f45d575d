// A run of the tool restricted to one CPU beside the same run on every CPU
// the test may use: the tool sizes its threads from them, and the output of
// many threads must be that of one.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "common/run_process.h"
#include "common/scoped_cpus.h"

namespace testing_cpus {

// Calls run("single") on one CPU, then run("parallel") on all of them,
// expects both to end with status and to print the same, byte for byte,
// and returns the second.
template <class Run>
testing_process::Result expectOneCpuRunsAsAll(Run run, int status) {
  testing_process::Result single;
  {
    const ScopedCpus oneCpu(1);
    if (!oneCpu.restricted()) {
      ADD_FAILURE() << "the test cannot narrow its CPUs";
      return single;
    }
    single = run("single");
  }
  testing_process::Result parallel = run("parallel");
  EXPECT_EQ(single.status, status) << single.err;
  EXPECT_EQ(parallel.status, status) << parallel.err;
  EXPECT_EQ(parallel.out, single.out);
  EXPECT_EQ(parallel.err, single.err);
  return parallel;
}

}  // namespace testing_cpus
