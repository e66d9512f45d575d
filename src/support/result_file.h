// ResultFile: one result file written so that it is never seen partial. The
// text goes to a temporary file in the target's own directory, which is
// put at the target's name once it is complete; an older file of the
// target's name that must be kept is renamed away in the same step. So a
// result file is always either what it was or the whole new text, and
// nothing is ever written outside the target's directory. Where the system
// allows it the temporary has no name until it is complete: it is then
// linked at the target's name when nothing is there, and else named and
// renamed over the target like a named temporary.
//
// The temporaries that exist at a moment are listed in one process-wide
// table. Creating a temporary, the renames that put a result in place and
// the removal of a temporary each go through a gate that many files pass
// at once, together with their change to the table.
// removeTemporaryResultsAndExit, which an interrupted run calls from a
// normal thread (never from a signal handler), closes the gate: it waits
// for the steps in progress, keeps any new temporary from being made,
// removes those listed and ends the process. See driver/interrupt.h for the
// signal side.
#pragma once

#include <string>
#include <string_view>

class ResultFile {
 public:
  // What commit did.
  enum class Outcome {
    Written,       // the target holds the new text
    NotWritten,    // the temporary or the target could not be written (errno tells)
    OlderNotKept,  // the older file could not be renamed to keepAs: nothing changed
  };

  ResultFile() = default;
  // Removes the temporary when it was not committed.
  ~ResultFile();
  ResultFile(const ResultFile&) = delete;
  ResultFile& operator=(const ResultFile&) = delete;

  // Creates the temporary for target, in target's directory. False (errno
  // set) when it cannot be created, for instance because the directory is
  // missing.
  bool open(const std::string& target);
  // Appends text to the temporary; false after a write error.
  bool write(std::string_view text);
  // Closes the temporary and puts it in place. When keepAs is not empty and
  // something exists at the target's name, that file is first renamed to
  // keepAs. A target that is a symbolic link is never written through nor
  // replaced: NotWritten. On any failure the temporary is removed and the
  // files already there stay as they were.
  Outcome commit(const std::string& keepAs = std::string());
  // Removes the temporary, when there is one.
  void discard();

  // The target of the last open.
  const std::string& target() const { return _target; }
  // The temporary's path while a named one is open; "" otherwise.
  const std::string& temporaryPath() const { return _temporary; }

 private:
  std::string _target;
  bool linkUnnamed(Outcome& outcome);

  std::string _temporary;
  int _fd = -1;
  bool _unnamed = false;  // _fd is a temporary without a name
  bool _failed = false;
};

// Writes text to target as one ResultFile: open, write, commit(keepAs).
ResultFile::Outcome writeResultFile(const std::string& target, std::string_view text,
                                    const std::string& keepAs = std::string());

// The number of temporaries that exist now (for tests).
int temporaryResultCount();

// Waits for a result being put in place, removes every temporary and ends
// the process with status, without running exit handlers. No temporary can
// be created afterwards. Called from a normal thread.
[[noreturn]] void removeTemporaryResultsAndExit(int status);
