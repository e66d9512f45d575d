// What SIGINT and SIGTERM do while a run lives: the temporary files of the
// results being written are removed and the process exits with 128 + the
// signal number. A result file is then either the older one or the whole
// new one (support/result_file.h), and no temporary is left.
//
// The choice: the handler itself only writes the signal's number to a pipe
// (write is async-signal-safe; no lock, no allocation, no stdio). A thread
// of ours waits on that pipe and does the rest as ordinary code: it takes
// the lock of the table of temporaries (support/result_file.h), so that a
// temporary being created or a result being renamed into place on any
// thread (metrics files are written on worker threads) finishes first and
// nothing new starts; then it removes the listed temporaries and calls
// _exit. A handler walking a table of slots would race with a worker that
// creates its temporary at that very moment, and could not wait for it
// without spinning in the handler; a fixed naming scheme would need a
// directory scan, which allocates. Neither is needed this way.
#pragma once

#include <thread>

class InterruptCleanup {
 public:
  // Installs the handlers and starts the waiting thread. Without a pipe the
  // signals keep their default action.
  InterruptCleanup();
  // Restores the former actions (a signal arriving from then on ends the
  // process as it would have) and stops the thread.
  ~InterruptCleanup();
  InterruptCleanup(const InterruptCleanup&) = delete;
  InterruptCleanup& operator=(const InterruptCleanup&) = delete;

 private:
  void waitForSignal() const;

  int _readEnd = -1;
  int _writeEnd = -1;
  bool _installed = false;
  std::thread _waiter;
};
