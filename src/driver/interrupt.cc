// InterruptCleanup: the self-pipe of SIGINT and SIGTERM and the thread that
// ends the run on them.
#include "driver/interrupt.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "support/result_file.h"

namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM};
constexpr unsigned char kQuit = 0;  // not a signal number: the thread ends

// The pipe's write end for the handler; -1 when none is installed.
volatile sig_atomic_t gWriteEnd = -1;
struct sigaction gPrevious[2];

// Async-signal-safe: one write(2) of one byte, errno kept.
extern "C" void onSignal(int signal) {
  const int savedErrno = errno;
  const unsigned char number = static_cast<unsigned char>(signal);
  if (gWriteEnd >= 0) {
    [[maybe_unused]] const ssize_t ignored = ::write(gWriteEnd, &number, 1);
  }
  errno = savedErrno;
}

}  // namespace

InterruptCleanup::InterruptCleanup() {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) return;
  _readEnd = ends[0];
  _writeEnd = ends[1];
  gWriteEnd = _writeEnd;
  _waiter = std::thread([this] { waitForSignal(); });
  struct sigaction action {};
  action.sa_handler = onSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (std::size_t i = 0; i < std::size(kSignals); ++i) sigaction(kSignals[i], &action, &gPrevious[i]);
  _installed = true;
}

InterruptCleanup::~InterruptCleanup() {
  if (_installed) {
    for (std::size_t i = 0; i < std::size(kSignals); ++i) sigaction(kSignals[i], &gPrevious[i], nullptr);
  }
  if (_waiter.joinable()) {
    // A signal that came before the actions were restored is ahead of this
    // byte in the pipe and still ends the run.
    const unsigned char quit = kQuit;
    while (::write(_writeEnd, &quit, 1) < 0 && errno == EINTR) {
    }
    _waiter.join();
  }
  gWriteEnd = -1;
  if (_readEnd >= 0) ::close(_readEnd);
  if (_writeEnd >= 0) ::close(_writeEnd);
}

void InterruptCleanup::waitForSignal() const {
  for (;;) {
    unsigned char number = kQuit;
    const ssize_t got = ::read(_readEnd, &number, 1);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0 || number == kQuit) return;
    removeTemporaryResultsAndExit(128 + number);
  }
}
