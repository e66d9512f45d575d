// The front end's root (src/frontend): takes in the command line; runs the
// stages in order (syntax, binding, resolution, attribution, with the class
// path beside them) and gives the program model.
//
// The front end's interface to the program: initialise it, give it the
// command line (options and source files), run it once, then read the
// program model it leaves behind through compilation_units and
// line_number_xref.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "frontend/model/model.h"

namespace frontend {
class ClassPath;
}

// The first compilation unit; units are chained in creation order.
extern a_compilation_unit* compilation_units;
// The line cross-reference, indexed by a unit's line_xref_index.
extern a_line_number_xref_entry* line_number_xref;
// Show message numbers in diagnostics (set by the program).
extern int display_error_number;
// Do not wrap long diagnostic lines (set by the program).
extern int do_not_wrap_diagnostics;

// Status values of the front end's operations.
constexpr int kFrontEndOk = 0;
// The front end ended the compilation (catastrophic or command-line error,
// error limit); its diagnostics and "Compilation terminated." were written.
constexpr int kFrontEndTerminated = 4;

// Prepares a fresh compilation, dropping any earlier one and its model.
void fe_init();
// Reads the front end's options (argv[0] is a program name) and the source
// file names. Options: --no_strict, --no_warnings, --use_class_files.
// Returns kFrontEndOk, or kFrontEndTerminated after a command-line error.
int proc_command_line(int argc, char** argv);
// Adds a source given by its bytes, analysed as if read from path (which
// must end in ".java"), after the files of the command line.
void fe_add_source_text(std::string path, std::string bytes);
// The class path that the compilations from the next fe_init on use instead
// of opening the one of the environment (EDG_CLASSPATH, the JDK); null goes
// back to opening it. A process that runs many compilations so opens the
// JDK's runtime image once. The compilations use it one at a time.
void fe_use_class_path(std::shared_ptr<frontend::ClassPath> classPath);
// Reads, parses and analyses every source file and builds the model.
// Returns kFrontEndOk when the analysis ran (errors in the sources were
// reported and counted) or kFrontEndTerminated.
int front_end();
// Reads the members of a type loaded from a class file, which the front end
// loads only when something first needs them: a producer that walks such a
// type's members calls this first. Does nothing for other types. Loading
// may add units and move line_number_xref: read it again afterwards.
void fe_ensure_members(a_reference_type* type);
// Whether a type of that binary name ("java/util/Map$Entry") is among the
// sources analysed or on the class path. A read-only query: nothing is
// loaded or reported.
bool fe_type_exists(std::string_view binaryName);
// The number of errors reported so far.
int front_end_error_count();
// The number of those errors that kept a source from being analysed: a
// source that is not Java or cannot be read, lexical and syntax errors, the
// JDK's classes not found. Unresolved names and broken class files do not
// count.
int front_end_source_failure_count();
// The number of nodes on the longest path of the syntax trees of the
// sources analysed: a walk over the model that recurses once per level
// needs a stack for that depth.
std::size_t front_end_tree_depth();
// The stack such a walk needs: frontend::stackBytesForDepth of that depth,
// and no less than a parallel worker's stack.
std::size_t front_end_walk_stack_bytes();
// The 8-bit form of a UTF-16 name: printable ASCII and tab as they are,
// every other unit as "\u" and four lowercase hexadecimal digits. The text
// stays valid until the next call on the same thread.
const char* conv_unicode_to_text(const char16_t* chars, unsigned int length);
