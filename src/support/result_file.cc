// ResultFile: temporaries beside their targets, renamed into place, and the
// process-wide table of the temporaries that exist.
#include "support/result_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <mutex>
#include <set>
#include <shared_mutex>

namespace {

// The temporaries that exist, and the gate under which one is created, put
// in place or removed: any number of files at once, each holding the gate
// shared while its own creation or renames and its entry in the table go
// together. removeTemporaryResultsAndExit closes the gate (no file starts
// through it any more), takes it exclusively once those inside are done,
// and never gives it back.
struct Registry {
  std::mutex closing;             // held by the exit: new files wait here
  std::shared_mutex gate;         // shared by each file's step, exclusive for the exit
  std::mutex tableMutex;          // the table itself, held only to change or read it
  std::set<std::string> temporaries;
};

// One file's step through the gate.
class Passage {
 public:
  explicit Passage(Registry& r) : _gate(openGate(r)) {}

 private:
  // The gate, once it is not being closed.
  static std::shared_mutex& openGate(Registry& r) {
    const std::lock_guard<std::mutex> notClosing(r.closing);
    return r.gate;
  }
  std::shared_lock<std::shared_mutex> _gate;
};

Registry& registry() {
  static Registry r;
  return r;
}

// The directory part of target with its final "/", or "" for a bare name:
// the temporary is made there, so that the rename stays in one directory.
std::string directoryPrefix(const std::string& target) {
  const auto slash = target.rfind('/');
  return slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
}

// A name of its own for each temporary of the process: short, so that a
// target whose name is as long as the system allows still gets one.
std::string temporaryName(const std::string& directory) {
  static std::atomic<unsigned long> next{0};
  return directory + ".tavlin-" + std::to_string(::getpid()) + "-" + std::to_string(next++) + ".tmp";
}

bool isSymbolicLink(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

bool exists(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

// Whether temporaries are made without a name (O_TMPFILE) and linked in
// place when complete: one change to the directory for a new result where
// a named temporary takes two (its creation and its rename), and nothing
// to remove when the run is interrupted. Off for the rest of the run once
// linking one through /proc fails.
std::atomic<bool> gUnnamedTemporaries{true};

// The path through which an unnamed temporary's descriptor is linked.
std::string descriptorPath(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

bool writeAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t done = ::write(fd, text.data(), text.size());
    if (done < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    text.remove_prefix(static_cast<std::size_t>(done));
  }
  return true;
}

// Copies what the file at from holds to the file at to.
bool copyContents(int from, int to) {
  char buffer[1 << 16];
  for (off_t at = 0;;) {
    const ssize_t got = ::pread(from, buffer, sizeof buffer, at);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) return true;
    if (!writeAll(to, std::string_view(buffer, static_cast<std::size_t>(got)))) return false;
    at += got;
  }
}

}  // namespace

ResultFile::~ResultFile() { discard(); }

bool ResultFile::open(const std::string& target) {
  discard();
  _target = target;
  _failed = false;
  Registry& r = registry();
  const Passage passage(r);
  const std::string directory = directoryPrefix(target);
  if (gUnnamedTemporaries.load(std::memory_order_relaxed)) {
    // Mode 0666 as fopen would use it, less the process's umask.
    _fd = ::open(directory.empty() ? "." : directory.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
    if (_fd >= 0) {
      _unnamed = true;
      return true;
    }
    // A file system or kernel without unnamed files: a named temporary.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return false;
  }
  for (;;) {
    std::string path = temporaryName(directory);
    // Mode 0666 as fopen would use it, less the process's umask.
    _fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (_fd >= 0) {
      _temporary = std::move(path);
      const std::lock_guard<std::mutex> table(r.tableMutex);
      r.temporaries.insert(_temporary);
      return true;
    }
    if (errno != EEXIST) return false;
  }
}

bool ResultFile::write(std::string_view text) {
  if (_fd >= 0 && !_failed && !writeAll(_fd, text)) _failed = true;
  return _fd >= 0 && !_failed;
}

// Links the complete unnamed temporary at the target's name, which only
// succeeds when nothing is there. Else gives it a temporary name in the
// same directory (linked, or copied when linking through /proc does not
// work here), so that the named way goes on from there. True when done:
// with outcome Written, or NotWritten when it could not be named.
bool ResultFile::linkUnnamed(Outcome& outcome) {
  Registry& r = registry();
  const Passage passage(r);
  const std::string source = descriptorPath(_fd);
  if (::linkat(AT_FDCWD, source.c_str(), AT_FDCWD, _target.c_str(), AT_SYMLINK_FOLLOW) == 0) {
    ::close(_fd);
    _fd = -1;
    _unnamed = false;
    outcome = Outcome::Written;
    return true;
  }
  const bool linkable = errno == EEXIST;
  if (!linkable) gUnnamedTemporaries.store(false, std::memory_order_relaxed);
  const std::string directory = directoryPrefix(_target);
  for (;;) {
    std::string path = temporaryName(directory);
    int copy = -1;
    const bool named = linkable ? ::linkat(AT_FDCWD, source.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0
                                : (copy = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666)) >= 0;
    if (named) {
      const std::lock_guard<std::mutex> table(r.tableMutex);
      r.temporaries.insert(path);
    }
    if (copy >= 0) {
      if (!copyContents(_fd, copy)) _failed = true;
      ::close(_fd);
      _fd = copy;
    }
    if (named) {
      _temporary = std::move(path);
      _unnamed = false;
      return false;
    }
    if (errno != EEXIST) break;
  }
  ::close(_fd);
  _fd = -1;
  _unnamed = false;
  outcome = Outcome::NotWritten;
  return true;
}

ResultFile::Outcome ResultFile::commit(const std::string& keepAs) {
  if (_fd < 0) return Outcome::NotWritten;
  if (_unnamed && _failed) {
    discard();
    return Outcome::NotWritten;
  }
  if (_unnamed) {
    Outcome outcome = Outcome::NotWritten;
    if (linkUnnamed(outcome)) return outcome;
  }
  if (::close(_fd) != 0) _failed = true;
  _fd = -1;
  Registry& r = registry();
  const Passage passage(r);
  const auto forget = [&] {
    const std::lock_guard<std::mutex> table(r.tableMutex);
    r.temporaries.erase(_temporary);
  };
  const auto giveUp = [&](Outcome outcome) {
    const int error = errno;
    ::unlink(_temporary.c_str());
    forget();
    _temporary.clear();
    errno = error;
    return outcome;
  };
  if (_failed) return giveUp(Outcome::NotWritten);
  const bool keepOlder = !keepAs.empty() && exists(_target);
  if (keepOlder && std::rename(_target.c_str(), keepAs.c_str()) != 0) return giveUp(Outcome::OlderNotKept);
  if (isSymbolicLink(_target)) {
    errno = ELOOP;
    return giveUp(Outcome::NotWritten);
  }
  if (std::rename(_temporary.c_str(), _target.c_str()) != 0) {
    const int error = errno;
    if (keepOlder) std::rename(keepAs.c_str(), _target.c_str());  // the older file back in its place
    errno = error;
    return giveUp(Outcome::NotWritten);
  }
  forget();
  _temporary.clear();
  return Outcome::Written;
}

void ResultFile::discard() {
  if (_fd >= 0) ::close(_fd);
  _fd = -1;
  _unnamed = false;
  if (_temporary.empty()) return;
  Registry& r = registry();
  const Passage passage(r);
  ::unlink(_temporary.c_str());
  const std::lock_guard<std::mutex> table(r.tableMutex);
  r.temporaries.erase(_temporary);
  _temporary.clear();
}

ResultFile::Outcome writeResultFile(const std::string& target, std::string_view text, const std::string& keepAs) {
  ResultFile result;
  if (!result.open(target)) return ResultFile::Outcome::NotWritten;
  result.write(text);
  return result.commit(keepAs);
}

int temporaryResultCount() {
  Registry& r = registry();
  const std::lock_guard<std::mutex> table(r.tableMutex);
  return static_cast<int>(r.temporaries.size());
}

void removeTemporaryResultsAndExit(int status) {
  Registry& r = registry();
  // Kept until the end: no temporary is made, put in place or removed after
  // this, and those inside the gate finish their step first.
  r.closing.lock();
  r.gate.lock();
  r.tableMutex.lock();
  for (const std::string& path : r.temporaries) ::unlink(path.c_str());
  ::_exit(status);
}
