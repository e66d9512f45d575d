// Runs a function on a thread of its own with a large stack and waits for
// it: attribution recurses as deep as the code nests.
#pragma once

#include <functional>

namespace frontend {

// The stack size of that thread; only the pages touched are used.
inline constexpr unsigned long kLargeStackBytes = 1024ul * 1024ul * 1024ul;

// Runs f on a thread with kLargeStackBytes of stack, or on the calling
// thread when no such thread can be made.
void runWithLargeStack(const std::function<void()>& f);

}  // namespace frontend
