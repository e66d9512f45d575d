// The front end's global interface over one Compilation.
#include "frontend/front_end.h"

#include <cstdio>
#include <memory>
#include <string>

#include "frontend/base/worker_threads.h"
#include "frontend/compilation.h"

a_compilation_unit* compilation_units = nullptr;
a_line_number_xref_entry* line_number_xref = nullptr;
int display_error_number = 0;
int do_not_wrap_diagnostics = 0;

namespace {

std::unique_ptr<frontend::Compilation> gCompilation;
std::shared_ptr<frontend::ClassPath> gPreparedClassPath;  // for the compilations to come

// The compilation of the run is not taken apart at the end of the process:
// the system takes its memory back at once, while destroying its records,
// tables and caches one by one only costs time. It stays reachable here
// (volatile, so that the store is kept and leak checkers see it).
frontend::Compilation* volatile gKeptAtExit = nullptr;
struct KeepAtExit {
  // Made after gCompilation, so destroyed before it.
  ~KeepAtExit() { gKeptAtExit = gCompilation.release(); }
} gKeepAtExit;

void newCompilation() {
  gCompilation = std::make_unique<frontend::Compilation>();
  if (gPreparedClassPath != nullptr) gCompilation->useClassPath(gPreparedClassPath);
}

frontend::Compilation& compilation() {
  if (!gCompilation) newCompilation();
  return *gCompilation;
}

}  // namespace

void fe_init() {
  newCompilation();
  compilation_units = nullptr;
  line_number_xref = nullptr;
}

void fe_add_source_text(std::string path, std::string bytes) {
  compilation().addSourceText(std::move(path), std::move(bytes));
}

void fe_use_class_path(std::shared_ptr<frontend::ClassPath> classPath) { gPreparedClassPath = std::move(classPath); }

int proc_command_line(int argc, char** argv) {
  return compilation().processCommandLine(argc, argv) ? kFrontEndOk : kFrontEndTerminated;
}

int front_end() {
  frontend::Compilation& c = compilation();
  const bool completed = c.run();
  compilation_units = c.firstUnit();
  line_number_xref = c.lineXref();
  return completed ? kFrontEndOk : kFrontEndTerminated;
}

void fe_ensure_members(a_reference_type* type) {
  if (!gCompilation) return;
  gCompilation->ensureMembers(type);
  // Loading adds units, and with them line table entries: the table may
  // have moved.
  compilation_units = gCompilation->firstUnit();
  line_number_xref = gCompilation->lineXref();
}

bool fe_type_exists(std::string_view binaryName) { return gCompilation && gCompilation->typeExists(binaryName); }

int front_end_error_count() { return gCompilation ? gCompilation->errorCount() : 0; }

int front_end_source_failure_count() { return gCompilation ? gCompilation->sourceFailureCount() : 0; }

std::size_t front_end_tree_depth() { return gCompilation ? gCompilation->treeDepth() : 0; }

std::size_t front_end_walk_stack_bytes() {
  return frontend::stackBytesForDepth(front_end_tree_depth(), frontend::kWorkerStackBytes);
}

const char* conv_unicode_to_text(const char16_t* chars, unsigned int length) {
  thread_local std::string buffer;  // the producers convert names on several threads
  buffer.clear();
  for (unsigned int i = 0; chars != nullptr && i < length; ++i) {
    const char16_t c = chars[i];
    if ((c >= 0x20 && c < 0x7f) || c == u'\t') {
      buffer += static_cast<char>(c);
    } else {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
      buffer += escape;
    }
  }
  return buffer.c_str();
}
