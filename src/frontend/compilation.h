// One run of the front end: its options, its source files, the diagnostics
// it reports and counts, the arena that owns the program model, and the
// model's compilation units and line cross-reference.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "frontend/base/arena.h"
#include "frontend/base/diagnostic.h"
#include "frontend/base/name_table.h"
#include "frontend/model/model.h"
#include "frontend/model/model_builder.h"
#include "frontend/sema/declaration_binder.h"
#include "frontend/syntax/source.h"

namespace frontend {

struct Options {
  bool noStrict = false;
  bool noWarnings = false;
  bool useClassFiles = false;
};

class Attributor;

// A diagnostic kept to be reported later, in order.
struct HeldDiagnostic {
  Severity severity;
  MessageId id;
  const SourceFile* file;
  std::uint32_t offset;
  std::vector<FillIn> fillIns;
  // A broken class file a lookup reached: 1 + its number, reported at its
  // first occurrence only; 0 for other diagnostics.
  std::size_t brokenClass = 0;
  // Not a diagnostic: where resolution in order would have resolved this
  // pending reference (1 + its index) and reported what it reports.
  std::size_t neededReference = 0;
};

class Compilation {
 public:
  // Errors after which the compilation ends (discretionary ones do not count).
  static constexpr int kErrorLimit = 100;

  Compilation();
  ~Compilation();
  Compilation(const Compilation&) = delete;
  Compilation& operator=(const Compilation&) = delete;

  // Reads the options and the source file names; false after a command-line
  // error (reported), which ends the compilation.
  bool processCommandLine(int argc, char** argv);
  // Adds a source given by its bytes, analysed as if read from path (which
  // must end in ".java"), after the files named so far.
  void addSourceText(std::string path, std::string bytes);
  // Makes the run use classPath, opened beforehand, instead of opening the
  // class path of the environment: a program that runs many compilations
  // opens the JDK's runtime image once. Only one compilation at a time may
  // use a class path.
  void useClassPath(std::shared_ptr<class ClassPath> classPath);
  // Analyses every source file in order; false when the compilation ended.
  bool run();

  // Reports message id with fill-ins at a translated offset of file, or
  // without a position when file is null. Counts errors and ends the
  // compilation at a catastrophe or at the error limit. Returns false once
  // the compilation has ended.
  bool report(Severity severity, MessageId id, const SourceFile* file, std::uint32_t offset,
              std::vector<FillIn> fillIns = {});
  // Like report, at the end of file's text.
  bool reportAtEnd(Severity severity, MessageId id, const SourceFile& file, std::vector<FillIn> fillIns = {});

  bool terminated() const { return _terminated; }
  int errorCount() const { return _errors; }
  // The number of nodes on the longest path of the syntax trees of the
  // sources analysed so far (syntaxTreeDepth): the depth that recursive
  // walks over them and over the model made from them reach.
  std::size_t treeDepth() const { return _treeDepth; }
  // The errors reported so far that kept a source from being analysed
  // (isSourceFailure).
  int sourceFailureCount() const { return _sourceFailures; }
  const Options& options() const { return _options; }
  Arena& arena() { return _arena; }

  a_compilation_unit* firstUnit() const { return _firstUnit; }
  // Reads the members of a type loaded from a class file, once; nothing for
  // other types or without a class path.
  void ensureMembers(a_reference_type* type);
  // Whether a type of that binary name ("java/util/Map$Entry") is among the
  // sources analysed or on the class path; nothing is loaded.
  bool typeExists(std::string_view binaryName);
  a_line_number_xref_entry* lineXref() { return _xref.empty() ? nullptr : _xref.data(); }

  // A NUL-terminated copy of text in the arena.
  const char* copyText(const std::string& text);
  // A copy of UTF-16 text in the arena (not terminated).
  const char16_t* copyName(std::u16string_view text);

 private:
  struct PreparedSource;
  struct Analysis;
  // While it lives, what the calling thread reports is kept in list.
  class HoldDiagnostics {
   public:
    explicit HoldDiagnostics(std::vector<HeldDiagnostic>& list);
    ~HoldDiagnostics();
    HoldDiagnostics(const HoldDiagnostics&) = delete;
    HoldDiagnostics& operator=(const HoldDiagnostics&) = delete;

   private:
    std::vector<HeldDiagnostic>* _previous;
  };
  std::unique_ptr<Analysis> newAnalysis(Arena& arena, const Analysis* main = nullptr);
  std::unique_ptr<Analysis> workerAnalysis(unsigned worker);
  unsigned attributionThreads() const;
  void resolveDeclarations();
  void resolveInParallel(unsigned threads);
  void replayResolution(std::vector<std::vector<HeldDiagnostic>>& held);
  void attribute(Attributor& main);
  void releaseAnalysis();
  void attributeAllOnDeepStacks(Attributor& main);
  std::size_t attributionStackBytes() const;
  void attributeInParallel(const std::vector<std::size_t>& types, unsigned threads,
                           std::vector<HeldDiagnostic>& genericsHeld);
  void fillGenericsMeanwhile(std::vector<HeldDiagnostic>& held);
  bool reportHeld(std::vector<HeldDiagnostic>& list);
  bool analyseSource(const std::string& path);
  void prepareSource(const std::string& path, const std::optional<std::string>& text, PreparedSource& out);
  bool finishSource(const std::string& path, PreparedSource& prepared);
  void openClassPath();
  a_reference_type* loadSourceOnDemand(const std::string& path, std::string_view binaryName);
  void reachBrokenClass(std::size_t number, const std::string& path, const std::string& reason);
  bool reportBrokenOnce(std::size_t brokenClass);
  a_reference_type* findSourceType(std::string_view binaryName);
  a_compilation_unit* newSourceUnit(const SourceFile& file, LineRange* lines);
  void appendUnit(a_compilation_unit* unit);
  void reportLexicalErrors(const SourceFile& file, const std::vector<struct LexDiagnostic>& errors);
  void terminate();
  Diagnostic makeDiagnostic(Severity severity, MessageId id, const SourceFile* file, std::uint32_t offset,
                            bool atEnd, std::vector<FillIn> fillIns) const;

  Options _options;
  std::vector<std::string> _sourceNames;
  std::vector<std::optional<std::string>> _sourceTexts;  // by source: the bytes of one given in memory
  std::deque<SourceFile> _sources;  // kept for the whole run: the model points into them
  LineSequence _lines;
  std::vector<a_line_number_xref_entry> _xref;
  Arena _arena;
  std::vector<std::unique_ptr<Arena>> _syntaxArenas;  // the syntax trees, one arena per file, until the model is complete
  ModelBuilder _builder{_arena};
  BindingResults _bound;
  // The source types of _bound.types by binary name (the first of a name),
  // indexed up to _sourceTypesIndexed.
  NameMap<a_reference_type*> _sourceTypes;
  std::size_t _sourceTypesIndexed = 0;
  std::shared_ptr<class ClassPath> _classPath;
  std::unique_ptr<class ClassLoader> _loader;
  // The resolver, type system and attributor of the run, with their caches,
  // until the model is complete.
  std::unique_ptr<Analysis> _analysis;
  std::vector<std::unique_ptr<Arena>> _workerArenas;  // what resolution and attribution threads allocate
  std::vector<std::unique_ptr<Analysis>> _workerAnalyses;  // of the threads that resolve and attribute
  std::atomic<bool> _runningInParallel{false};
  // The declared generics, filled while the bodies are attributed on several
  // threads (the records in an arena of their own), else after attribution.
  std::unique_ptr<class DeclaredGenerics> _generics;
  std::unique_ptr<Arena> _genericsArena;
  std::vector<bool> _brokenReported;  // by broken class file number
  std::mutex _unitsMutex;  // the unit list and the line table's entries
  a_compilation_unit* _firstUnit = nullptr;
  a_compilation_unit* _lastUnit = nullptr;
  int _errors = 0;
  int _hardErrors = 0;  // errors that count toward the limit
  int _sourceFailures = 0;
  std::size_t _treeDepth = 0;
  bool _terminated = false;
  std::string _currentFile;
};

}  // namespace frontend
