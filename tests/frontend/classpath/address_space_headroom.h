// Runs a check in a child process that may map only a little more address
// space than this process has mapped already, so that a read which
// allocates what a damaged header declares fails there instead of passing
// slowly. Not meaningful under the address sanitizer, whose allocator
// reserves its space up front.
#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <fstream>
#include <functional>
#include <string>

namespace testing_limits {

inline std::size_t mappedBytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmSize:", 0) == 0) return std::stoul(line.substr(7)) * 1024;
  }
  return 0;
}

// True when check() returned true in a child limited to headroom bytes of
// address space beyond what is mapped now (an allocation past it ends the
// child with std::bad_alloc, which counts as false).
inline bool passesWithHeadroom(std::size_t headroom, const std::function<bool()>& check) {
  const std::size_t mapped = mappedBytes();
  if (mapped == 0) return false;
  const pid_t child = fork();
  if (child == 0) {
    const rlimit limit{mapped + headroom, mapped + headroom};
    if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(3);
    bool passed = false;
    try {
      passed = check();
    } catch (...) {
      _exit(2);
    }
    _exit(passed ? 0 : 1);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace testing_limits
