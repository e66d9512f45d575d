// The order of a front-end run and its diagnostics.
#include "frontend/compilation.h"

#include <algorithm>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <atomic>
#include <cstring>
#include <mutex>
#include <optional>
#include <set>
#include <string_view>
#include <system_error>
#include <thread>
#include <tuple>

#include "frontend/base/usable_cpus.h"
#include "frontend/base/worker_threads.h"
#include "frontend/classpath/class_loader.h"
#include "frontend/classpath/classpath.h"
#include "frontend/sema/attributor.h"
#include "frontend/sema/declared_generics.h"
#include "frontend/sema/java_type.h"
#include "frontend/sema/type_resolver.h"
#include "frontend/sema/type_system.h"
#include "frontend/syntax/lexer.h"
#include "frontend/syntax/parser.h"
#include "frontend/syntax/tree_depth.h"

namespace frontend {

namespace {

std::u16string ascii(std::string_view text) {
  std::u16string out;
  for (char c : text) out += static_cast<char16_t>(static_cast<unsigned char>(c));
  return out;
}

// A file name as a fill-in: quoted, its bytes read as Latin-1 so nothing is lost.
FillIn fileFillIn(const std::string& path) {
  std::u16string quoted(1, u'"');
  quoted += ascii(path);
  quoted += u'"';
  return FillIn{'s', std::move(quoted)};
}

// Whether path names a Java source file: its name ends in ".java", as javac wants.
bool hasJavaSuffix(std::string_view path) {
  constexpr std::string_view kSuffix = ".java";
  return path.size() >= kSuffix.size() && path.substr(path.size() - kSuffix.size()) == kSuffix;
}

// The most types a thread attributing in parallel takes at once.
constexpr std::size_t kLongestRun = 64;

// The diagnostics of the calling thread go to this list while it is set.
thread_local std::vector<HeldDiagnostic>* tHeld = nullptr;

}  // namespace

Compilation::HoldDiagnostics::HoldDiagnostics(std::vector<HeldDiagnostic>& list) : _previous(tHeld) { tHeld = &list; }
Compilation::HoldDiagnostics::~HoldDiagnostics() { tHeld = _previous; }

struct Compilation::PreparedSource {
  SourceFile* file = nullptr;
  bool notJava = false;  // named without the ".java" suffix: not read
  ReadStatus status = ReadStatus::Ok;
  LexDiagnosticList lexErrors;
  ParseDiagnosticList syntaxErrors;
  std::unique_ptr<Arena> arena;
  const ast::CompilationUnit* tree = nullptr;
  std::size_t treeDepth = 0;
  LocalTypeIndex localTypes;
};

struct Compilation::Analysis {
  Analysis(ModelBuilder& builder, BindingResults& bound, ClassLoader* loader, Arena& arena, const Analysis* main)
      : resolver(builder, bound, loader, main != nullptr ? &main->resolver : nullptr),
        factory(arena),
        types(factory, builder, bound, resolver, loader) {}
  TypeResolver resolver;
  TypeFactory factory;
  TypeSystem types;
  std::optional<Attributor> attributor;
};

Compilation::Compilation() {
  _builder.setUnitSink([](void* self, a_compilation_unit* unit) { static_cast<Compilation*>(self)->appendUnit(unit); },
                       this);
}

Compilation::~Compilation() = default;

void Compilation::appendUnit(a_compilation_unit* unit) {
  // The class loader and the model builder add units, from any thread.
  const std::lock_guard<std::mutex> lock(_unitsMutex);
  if (unit->kind != cuk_java_source) {
    // Units without source lines get an empty range of their own.
    unit->line_xref_index = static_cast<int>(_xref.size());
    _xref.push_back(a_line_number_xref_entry{_lines.last(), _lines.last(), unit});
  }
  if (_lastUnit == nullptr) {
    _firstUnit = unit;
  } else {
    _lastUnit->next = unit;
  }
  _lastUnit = unit;
}

bool Compilation::processCommandLine(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i] == nullptr ? std::string_view() : std::string_view(argv[i]);
    if (a == "--no_strict") {
      _options.noStrict = true;
    } else if (a == "--no_warnings") {
      _options.noWarnings = true;
    } else if (a == "--use_class_files") {
      _options.useClassFiles = true;
    } else if (a.size() > 1 && a.substr(0, 2) == "--") {
      report(kCommandLineError, MessageId::UnknownOption, nullptr, 0, {FillIn{'s', ascii(a)}});
      return false;
    } else {
      _sourceNames.emplace_back(a);
      _sourceTexts.emplace_back();
    }
  }
  return true;
}

void Compilation::addSourceText(std::string path, std::string bytes) {
  _sourceNames.push_back(std::move(path));
  _sourceTexts.emplace_back(std::move(bytes));
}

void Compilation::useClassPath(std::shared_ptr<ClassPath> classPath) { _classPath = std::move(classPath); }

bool Compilation::run() {
  if (_terminated) return false;
  if (_options.useClassFiles) openClassPath();
  if (_terminated) return false;
  std::vector<PreparedSource> prepared(_sourceNames.size());
  for (PreparedSource& p : prepared) p.file = &_sources.emplace_back();
  // Each file is bound, in order, as soon as it is parsed, while the files
  // after it are still being parsed.
  const unsigned threads = std::min(16u, usableCpus());
  const bool allBound = runPipelined(
      prepared.size(), threads, [&](std::size_t i) { prepareSource(_sourceNames[i], _sourceTexts[i], prepared[i]); },
      [&](std::size_t i) {
        _currentFile = _sourceNames[i];
        const bool more = finishSource(_sourceNames[i], prepared[i]);
        prepared[i] = PreparedSource();  // the tokens and diagnostics are done with
        return more;
      });
  if (!allBound) return false;
  _analysis = newAnalysis(_arena);
  resolveDeclarations();
  _builder.setArraySuperclass(_analysis->resolver.findBinary("java/lang/Object"));
  if (_terminated) return false;
  attribute(*_analysis->attributor);
  if (_terminated) return false;
  // The generics as declared are for the producers; attribution has its own
  // generic view, so they are entered once everything is resolved: here,
  // unless attribution ran on several threads, which filled those of the
  // declarations outside bodies meanwhile (the rest are filled here).
  if (_generics == nullptr) _generics = std::make_unique<DeclaredGenerics>(_builder, _bound);
  _generics->fillNew(_analysis->resolver, _analysis->types);
  _generics->publish();
  _generics.reset();
  releaseAnalysis();
  return !_terminated;
}

// Once the model is complete, what only the analysis reads goes: the
// resolver, type system and attributor with their tables, and the syntax
// trees with the references to them; the memory is given back to the
// system. For a large model that takes tens of milliseconds, which the
// producers need not wait for: it is done on a thread of its own, which
// touches nothing of the compilation and may still run when the process
// ends. Nothing is attributed any more: a source found on demand later
// (through a class file's members) is bound only, as before.
void Compilation::releaseAnalysis() {
  for (std::size_t i = 0; i < _bound.types.size(); ++i) _bound.types[i].syntax = nullptr;
  for (std::size_t i = 0; i < _bound.methods.size(); ++i) _bound.methods[i].syntax = nullptr;
  for (std::size_t i = 0; i < _bound.units.size(); ++i) _bound.units[i].syntax = nullptr;
  for (std::size_t i = 0; i < _bound.pendingTypes.size(); ++i) _bound.pendingTypes[i].syntax = nullptr;
  std::size_t treeBytes = 0;
  for (const std::unique_ptr<Arena>& a : _syntaxArenas) treeBytes += a->bytesReserved();
  struct Released {
    std::unique_ptr<Analysis> analysis;
    std::vector<std::unique_ptr<Analysis>> workers;
    std::vector<std::unique_ptr<Arena>> trees;
    void release() {
      workers.clear();
      analysis.reset();
      trees.clear();
#ifdef __GLIBC__
      (void)malloc_trim(0);
#endif
    }
  };
  const auto released = std::make_shared<Released>(
      Released{std::move(_analysis), std::move(_workerAnalyses), std::move(_syntaxArenas)});
  _workerAnalyses.clear();
  _syntaxArenas.clear();  // moved from: empty, for sources bound later
  constexpr std::size_t kReleasedInPlace = 16 * 1024 * 1024;
  if (treeBytes >= kReleasedInPlace) {
    try {
      std::thread([released] { released->release(); }).detach();
      return;
    } catch (const std::system_error&) {
      // No thread to be had (a limit on threads or on memory): in place.
    }
  }
  released->release();
}

// A resolver, type system and attributor over the model, with caches of
// their own, allocating in arena, and reporting to this compilation; the
// resolver reads through main's first, when given.
std::unique_ptr<Compilation::Analysis> Compilation::newAnalysis(Arena& arena, const Analysis* main) {
  auto analysis = std::make_unique<Analysis>(_builder, _bound, _loader.get(), arena, main);
  analysis->resolver.setTypeSystem(&analysis->types);
  analysis->resolver.setReporter(
      [this](const SourceFile& file, std::uint32_t offset, MessageId id, std::vector<FillIn> fillIns) {
        report(kError, id, &file, offset, std::move(fillIns));
      });
  analysis->resolver.enableCaches();
  // Misses inside bodies are discretionary errors: counted, but they do not
  // end the compilation at the error limit.
  analysis->attributor.emplace(
      _builder, _bound, analysis->resolver, analysis->types,
      [this](const SourceFile& file, std::uint32_t offset, MessageId id, std::vector<FillIn> fillIns) {
        const bool certain = id == MessageId::ImportNotFound || id == MessageId::TypeNotFound ||
                             id == MessageId::DuplicateDeclaration || id == MessageId::AmbiguousType ||
                             id == MessageId::CyclicInheritance || id == MessageId::ExpectedClass ||
                             id == MessageId::ExpectedInterface || id == MessageId::VarArray;
        const Severity severity = certain ? kError : kDiscretionaryError;
        return report(severity, id, &file, offset, std::move(fillIns));
      });
  return analysis;
}

// The types of the declarations are resolved on several threads when
// there are many and attribution may run on several too (no sources are
// found on demand).
void Compilation::resolveDeclarations() {
  constexpr std::size_t kParallelFrom = 4096;  // pending references; fewer take less than starting threads
  const unsigned threads = _bound.pendingTypes.size() < kParallelFrom ? 1 : attributionThreads();
  if (threads == 1) {
    _analysis->resolver.resolveAll();
    return;
  }
  resolveInParallel(threads);
}

namespace {

// The diagnostics lists of the references being resolved on this thread,
// innermost last, the current one in tHeld.
thread_local std::vector<std::vector<HeldDiagnostic>*> tResolving;

TypeResolver::OrderHooks holdingPerReference(std::vector<std::vector<HeldDiagnostic>>& held) {
  TypeResolver::OrderHooks hooks;
  hooks.begin = [&held](std::size_t index) {
    tResolving.push_back(tHeld);
    tHeld = &held[index];
  };
  hooks.end = [](std::size_t) {
    tHeld = tResolving.back();
    tResolving.pop_back();
  };
  // Once a thread has noted a need, its later ones come later in order.
  hooks.needed = [noted = std::vector<bool>(held.size(), false)](std::size_t index) mutable {
    if (tHeld == nullptr || noted[index]) return;
    noted[index] = true;
    tHeld->push_back(HeldDiagnostic{kError, MessageId{}, nullptr, 0, {}, 0, index + 1});
  };
  return hooks;
}

}  // namespace

// The references to supertypes are resolved first, in order, on this
// thread; the other references then by threads that take runs of them in
// order, each with a resolver of its own. What the resolution of each
// reference reports is held, and reported afterwards as one resolver in
// order would.
void Compilation::resolveInParallel(unsigned threads) {
  TypeResolver& main = _analysis->resolver;
  const std::size_t count = _bound.pendingTypes.size();
  std::vector<std::vector<HeldDiagnostic>> held(count);
  main.setOrderHooks(holdingPerReference(held));
  main.resolveSupertypeReferences();
  main.setOrderHooks({});
  // Complete before the threads share them.
  (void)_analysis->types.syntaxIndex();
  main.prepareToShare();
  while (_workerArenas.size() < threads) _workerArenas.push_back(std::make_unique<Arena>());
  constexpr std::size_t kRun = 256;
  std::atomic<std::size_t> next{0};
  _workerAnalyses.resize(threads);
  const auto work = [&](unsigned worker) {
    const ThreadArena inOwnArena(*_workerArenas[worker]);
    _workerAnalyses[worker] = workerAnalysis(worker);
    TypeResolver& resolver = _workerAnalyses[worker]->resolver;
    resolver.shareClassReferences(main);
    resolver.setOrderHooks(holdingPerReference(held));
    for (std::size_t first = next.fetch_add(kRun); first < count; first = next.fetch_add(kRun)) {
      for (std::size_t i = first; i < std::min(count, first + kRun); ++i) {
        if (!main.isSupertypeReference(i)) resolver.resolveAt(i);
      }
    }
  };
  _runningInParallel = true;
  runOnLargeStacks(threads, work, attributionStackBytes());
  _runningInParallel = false;
  main.takeAsResolved();
  // The threads' analyses, with what their caches learnt, go on to attribution.
  for (const std::unique_ptr<Analysis>& analysis : _workerAnalyses) {
    if (analysis == nullptr) continue;
    main.adoptReported(analysis->resolver);
    analysis->resolver.setOrderHooks({});
  }
  replayResolution(held);
}

// Reports the held diagnostics of every reference in order; those of a
// supertype reference come where a lookup first needed it, if before its
// own place. A name not found or ambiguous is reported once per place, as
// by one resolver.
void Compilation::replayResolution(std::vector<std::vector<HeldDiagnostic>>& held) {
  std::vector<bool> replayed(held.size(), false);
  std::set<std::tuple<const SourceFile*, std::uint32_t, MessageId>> placed;
  struct Step {
    std::size_t index;
    std::size_t next;
  };
  std::vector<Step> stack;
  for (std::size_t top = 0; top < held.size(); ++top) {
    if (replayed[top]) continue;
    replayed[top] = true;
    stack.push_back(Step{top, 0});
    while (!stack.empty()) {
      Step& step = stack.back();
      if (step.next == held[step.index].size()) {
        stack.pop_back();
        continue;
      }
      HeldDiagnostic& d = held[step.index][step.next++];
      if (d.neededReference != 0) {
        const std::size_t needed = d.neededReference - 1;
        if (!replayed[needed]) {
          replayed[needed] = true;
          stack.push_back(Step{needed, 0});
        }
        continue;
      }
      if (d.brokenClass != 0 && !reportBrokenOnce(d.brokenClass)) continue;
      const bool oncePerPlace = d.id == MessageId::TypeNotFound || d.id == MessageId::AmbiguousType;
      if (oncePerPlace && !placed.emplace(d.file, d.offset, d.id).second) continue;
      if (!report(d.severity, d.id, d.file, d.offset, std::move(d.fillIns))) return;
    }
  }
}

// Attribution runs on several threads unless a directory of the class path
// holds sources: sources found on demand are analysed in order, on one
// thread. What class files a thread loads is the same whichever thread loads
// first, and a broken class file is reported with each type that reaches it
// and kept at the first of them.
unsigned Compilation::attributionThreads() const {
  const unsigned threads = std::min(16u, usableCpus());
  if (threads == 1 || _loader == nullptr) return threads;
  for (std::size_t i = 0; i < _classPath->entryCount(); ++i) {
    if (_classPath->entryKind(i) == EntryKind::Directory && _classPath->holdsSources(i)) return 1;
  }
  return threads;
}

std::size_t Compilation::attributionStackBytes() const { return stackBytesForDepth(_treeDepth, kLargeStackBytes); }

void Compilation::attribute(Attributor& main) {
  const unsigned threads = attributionThreads();
  // Deeply nested code and long chains recurse deeply: attribution runs on
  // stacks sized from the deepest syntax tree.
  if (threads == 1) {
    attributeAllOnDeepStacks(main);
    return;
  }
  std::size_t end = 0;
  runWithStack(attributionStackBytes(), [&] { end = main.checkDeclarations(); });
  if (_terminated) return;
  // Complete before the threads share them.
  (void)_analysis->types.syntaxIndex();
  _analysis->resolver.prepareToShare();
  std::vector<std::size_t> types;  // those attributed on their own, in order
  for (std::size_t i = 0; i < end; ++i) {
    if (main.attributesOnItsOwn(i)) types.push_back(i);
  }
  std::vector<HeldDiagnostic> genericsHeld;
  attributeInParallel(types, workersFor(types.size(), threads), genericsHeld);
  main.attributedUpTo(end);
  // Types bound meanwhile, if any, are attributed in order after them.
  if (!_terminated && _bound.types.size() > end) attributeAllOnDeepStacks(main);
  // What the generics pass reported comes after attribution, as on one thread.
  if (!_terminated) reportHeld(genericsHeld);
}

// A source loaded on demand during attribution may be deeper than every
// source before it: attribution then goes on from the next type on a thread
// with a stack for that depth.
void Compilation::attributeAllOnDeepStacks(Attributor& main) {
  for (bool done = false; !done;) {
    const std::size_t depth = _treeDepth;
    runWithStack(attributionStackBytes(), [&] { done = main.attributeAll([&] { return _treeDepth <= depth; }); });
  }
}

// Each thread has its own resolver, type system and attributor (their
// caches and generic views are its own; the index of the bound syntax is
// the main one's, and the main resolver's answers and index of scopes are
// read through first, all read-only while the threads run) and allocates
// in its own arena; the model builder and the class loader serialize what
// they share. A thread takes the next run of types in order: neighbours
// mostly share a file and a package, and so the names and methods the
// thread has looked up. The diagnostics of each type are held and then
// reported type after type, so that they come out, and the compilation
// ends at the error limit, as on one thread. Meanwhile the calling thread
// fills the declared generics, holding what it reports in genericsHeld.
void Compilation::attributeInParallel(const std::vector<std::size_t>& types, unsigned threads,
                                      std::vector<HeldDiagnostic>& genericsHeld) {
  if (threads == 0) return;
  std::vector<std::vector<HeldDiagnostic>> held(types.size());
  while (_workerArenas.size() < threads) _workerArenas.push_back(std::make_unique<Arena>());
  std::atomic<std::size_t> next{0};
  // The next run of types a thread takes, as [first, end): a share of
  // those left, so that the threads finish together.
  const auto take = [&](std::size_t& first, std::size_t& end) {
    std::size_t k = next.load(std::memory_order_relaxed);
    std::size_t run = 0;
    do {
      if (k >= types.size()) return false;
      run = std::clamp<std::size_t>((types.size() - k) / (std::size_t{threads} * 4), 1, kLongestRun);
    } while (!next.compare_exchange_weak(k, k + run, std::memory_order_relaxed));
    first = k;
    end = k + run;
    return true;
  };
  if (_workerAnalyses.size() < threads) _workerAnalyses.resize(threads);
  const auto work = [&](unsigned worker) {
    const ThreadArena inOwnArena(*_workerArenas[worker]);
    if (_workerAnalyses[worker] == nullptr) _workerAnalyses[worker] = workerAnalysis(worker);
    Attributor& attributor = *_workerAnalyses[worker]->attributor;
    attributor.prepare();
    for (std::size_t first = 0, end = 0; take(first, end);) {
      for (std::size_t k = first; k < end; ++k) {
        const HoldDiagnostics holding(held[k]);
        attributor.attributeBound(types[k]);
      }
    }
  };
  _runningInParallel = true;
  runOnLargeStacks(threads, work, attributionStackBytes(), [&] { fillGenericsMeanwhile(genericsHeld); });
  _runningInParallel = false;
  // The type parameters are entered once no thread attributes any more.
  _generics->publish();
  for (std::vector<HeldDiagnostic>& list : held) {
    if (!reportHeld(list)) return;
  }
}

// The analysis of a resolution or attribution thread: a resolver that takes
// every reference as resolved, and the main type system's index of the
// bound syntax, read-only, allocating in the thread's arena.
std::unique_ptr<Compilation::Analysis> Compilation::workerAnalysis(unsigned worker) {
  std::unique_ptr<Analysis> analysis = newAnalysis(*_workerArenas[worker], _analysis.get());
  analysis->resolver.takeAsResolved();
  analysis->types.shareSyntaxIndex(_analysis->types);
  return analysis;
}

// The generics pass, on the calling thread while the attribution threads
// work, for the declarations outside bodies (attribution moves the local
// classes; theirs are filled after it). Like an attribution thread it has
// its own resolver and type system, which read through the main ones, over
// the shared syntax index, allocates in an arena of its own and holds what
// it reports. Attribution reads none of the fields it fills, and the type
// parameter lists, which the class loader reads, are entered only after
// the threads are done.
void Compilation::fillGenericsMeanwhile(std::vector<HeldDiagnostic>& held) {
  const HoldDiagnostics holding(held);
  _genericsArena = std::make_unique<Arena>();
  const ThreadArena inOwnArena(*_genericsArena);
  const std::unique_ptr<Analysis> analysis = newAnalysis(*_genericsArena, _analysis.get());
  analysis->resolver.takeAsResolved();
  analysis->types.shareSyntaxIndex(_analysis->types);
  _generics = std::make_unique<DeclaredGenerics>(_builder, _bound);
  _generics->fillOutsideBodies(analysis->resolver, analysis->types);
}

// Reports held diagnostics in order (a broken class file only where it is
// not reported yet); false once the compilation ends.
bool Compilation::reportHeld(std::vector<HeldDiagnostic>& list) {
  for (HeldDiagnostic& d : list) {
    if (d.brokenClass != 0 && !reportBrokenOnce(d.brokenClass)) continue;
    if (!report(d.severity, d.id, d.file, d.offset, std::move(d.fillIns))) return false;
  }
  return true;
}

// Every lookup that reaches a broken class file tells of it; it is reported
// at the first, in the order of one thread: at once outside parallel
// attribution, else where the types' held diagnostics are reported.
void Compilation::reachBrokenClass(std::size_t number, const std::string& path, const std::string& reason) {
  std::vector<FillIn> fillIns{fileFillIn(path), FillIn{'s', ascii(reason)}};
  if (tHeld != nullptr) {
    tHeld->push_back(HeldDiagnostic{kError, MessageId::BrokenClassFile, nullptr, 0, std::move(fillIns), number + 1});
    return;
  }
  if (reportBrokenOnce(number + 1)) report(kError, MessageId::BrokenClassFile, nullptr, 0, std::move(fillIns));
}

// Whether a broken class file (1 + its number) is not reported yet; it
// counts as reported from now on.
bool Compilation::reportBrokenOnce(std::size_t brokenClass) {
  if (_brokenReported.size() < brokenClass) _brokenReported.resize(brokenClass, false);
  if (_brokenReported[brokenClass - 1]) return false;
  _brokenReported[brokenClass - 1] = true;
  return true;
}

void Compilation::openClassPath() {
  if (_classPath == nullptr) {
    _classPath = std::make_shared<ClassPath>(ClassPath::open(ClassPathEnvironment::fromProcess()));
  }
  if (_classPath->jdkStatus() != JdkStatus::Found) {
    std::string detail = _classPath->jdkDetail();
    if (detail.empty()) detail = "no JDK found";
    report(kError, MessageId::JdkNotFound, nullptr, 0, {FillIn{'s', ascii(detail)}});
  }
  ClassLoader::Hooks hooks;
  hooks.addUnit = [this](a_compilation_unit* unit) { appendUnit(unit); };
  hooks.loadSource = [this](const std::string& path, std::string_view binaryName) {
    return loadSourceOnDemand(path, binaryName);
  };
  hooks.findSource = [this](std::string_view binaryName) { return findSourceType(binaryName); };
  hooks.reachBrokenClass = [this](const ClassLoader::BrokenClass& broken) {
    reachBrokenClass(broken.id, broken.path, broken.reason);
  };
  _loader = std::make_unique<ClassLoader>(_builder, *_classPath, std::move(hooks));
}

// A source file found on the class path for a type the sources use: it is
// analysed like the files of the command line, and its unit recorded.
a_reference_type* Compilation::loadSourceOnDemand(const std::string& path, std::string_view binaryName) {
  // Resolution and attribution are parallel only when no directory holds
  // sources; one put there meanwhile is not read.
  if (_terminated || _runningInParallel) return nullptr;
  const std::size_t before = _bound.types.size();
  const std::string saved = _currentFile;
  _currentFile = path;
  analyseSource(path);
  _currentFile = saved;
  for (std::size_t i = before; i < _bound.types.size(); ++i) {
    const a_reference_type* t = _bound.types[i].type;
    if (t->binary_name != nullptr && binaryName == t->binary_name) return _bound.types[i].type;
  }
  return nullptr;
}

void Compilation::ensureMembers(a_reference_type* type) {
  if (_loader != nullptr && type != nullptr) _loader->ensureMembers(type);
}

bool Compilation::typeExists(std::string_view binaryName) {
  if (findSourceType(binaryName) != nullptr) return true;
  return _classPath != nullptr && _classPath->find(binaryName).status == LookupStatus::Found;
}

a_reference_type* Compilation::findSourceType(std::string_view binaryName) {
  for (; _sourceTypesIndexed < _bound.types.size(); ++_sourceTypesIndexed) {
    a_reference_type* t = _bound.types[_sourceTypesIndexed].type;
    if (t->binary_name != nullptr) _sourceTypes.emplace(t->binary_name, t);
  }
  const auto found = _sourceTypes.find(binaryName);
  return found == _sourceTypes.end() ? nullptr : found->second;
}

// Reading, lexing and parsing a file touch nothing shared, so the files of
// the command line go through them in parallel, and while the files before
// them are bound; what follows is done in order, file by file.
void Compilation::prepareSource(const std::string& path, const std::optional<std::string>& text,
                                PreparedSource& out) {
  out.notJava = !hasJavaSuffix(path);
  if (out.notJava) return;
  if (text) {
    *out.file = SourceFile::fromBytes(path, *text);
  } else {
    out.status = SourceFile::read(path, *out.file);
  }
  if (out.status != ReadStatus::Ok) return;
  const std::vector<Token> tokens = lexAll(*out.file, out.lexErrors);
  out.arena = std::make_unique<Arena>();
  Parser parser(*out.file, tokens, *out.arena, out.syntaxErrors);
  out.tree = parser.parseCompilationUnit();
  if (out.tree == nullptr) return;
  out.localTypes.addFile(*out.tree);
  out.treeDepth = syntaxTreeDepth(out.tree);
}

bool Compilation::analyseSource(const std::string& path) {
  PreparedSource prepared;
  prepared.file = &_sources.emplace_back();
  prepareSource(path, std::nullopt, prepared);
  return finishSource(path, prepared);
}

// A source that is not Java or cannot be read is an error, and the others
// are analysed all the same.
bool Compilation::finishSource(const std::string& path, PreparedSource& prepared) {
  const SourceFile& file = *prepared.file;
  if (prepared.notJava) return report(kError, MessageId::NotJavaSource, nullptr, 0, {fileFillIn(path)});
  if (prepared.status != ReadStatus::Ok) {
    const ReadStatus status = prepared.status;
    const MessageId id = status == ReadStatus::IsDirectory ? MessageId::SourceIsDirectory
                         : status == ReadStatus::CannotOpen ? MessageId::CannotOpenSource
                         : status == ReadStatus::TooLarge   ? MessageId::SourceTooLarge
                                                            : MessageId::CannotReadSource;
    return report(kError, id, nullptr, 0, {fileFillIn(path)});
  }
  LineRange lines;
  a_compilation_unit* unit = newSourceUnit(file, &lines);
  if (file.invalidUtf8()) {
    // Reported whatever the warning option: the text may not read as meant.
    writeDiagnostic(makeDiagnostic(kWarning, MessageId::InvalidUtf8, &file, 0, false, {}));
  }
  reportLexicalErrors(file, prepared.lexErrors.items());
  if (_terminated) return false;
  for (const ParseDiagnostic& e : prepared.syntaxErrors.items()) {
    const bool more = e.atEndOfFile ? reportAtEnd(kError, e.id, file, e.fillIns)
                                    : report(kError, e.id, &file, e.offset, e.fillIns);
    if (!more) return false;
  }
  _treeDepth = std::max(_treeDepth, prepared.treeDepth);
  DeclarationBinder(_builder, _bound, file, lines.firstSequence, unit, &prepared.localTypes).bind(*prepared.tree);
  _syntaxArenas.push_back(std::move(prepared.arena));
  return !_terminated;
}

void Compilation::reportLexicalErrors(const SourceFile& file, const std::vector<LexDiagnostic>& errors) {
  for (const LexDiagnostic& e : errors) {
    const int number = kFirstLexMessage + static_cast<int>(e.kind);
    if (!report(kError, static_cast<MessageId>(number), &file, e.offset)) return;
  }
}

a_compilation_unit* Compilation::newSourceUnit(const SourceFile& file, LineRange* lines) {
  const LineRange range = _lines.add(file.lineCount());
  *lines = range;
  auto* unit = _arena.make<a_compilation_unit>();
  unit->file_name = copyText(file.path());
  unit->kind = cuk_java_source;
  unit->line_xref_index = static_cast<int>(_xref.size());
  _xref.push_back(a_line_number_xref_entry{range.firstSequence, range.lastSequence, unit});
  unit->scope = _builder.newScope(sk_compilation_unit, nullptr, _builder.root());
  appendUnit(unit);
  return unit;
}

Diagnostic Compilation::makeDiagnostic(Severity severity, MessageId id, const SourceFile* file,
                                       std::uint32_t offset, bool atEnd, std::vector<FillIn> fillIns) const {
  Diagnostic d;
  d.number = static_cast<int>(id);
  d.severity = severity;
  d.fillIns = std::move(fillIns);
  if (file != nullptr) {
    d.hasPosition = true;
    d.fileName = file->path();
    d.atEndOfFile = atEnd;
    d.line = file->lineOf(offset);
    d.column = file->columnOf(offset);
    d.hasSourceLine = !atEnd;
    d.sourceLine = file->originalLine(d.line);
  }
  return d;
}

bool Compilation::report(Severity severity, MessageId id, const SourceFile* file, std::uint32_t offset,
                         std::vector<FillIn> fillIns) {
  if (tHeld != nullptr) {
    tHeld->push_back(HeldDiagnostic{severity, id, file, offset, std::move(fillIns)});
    return true;
  }
  if (_terminated) return false;
  if (_options.noWarnings && severity <= kWarning) return true;
  writeDiagnostic(makeDiagnostic(severity, id, file, offset, false, std::move(fillIns)));
  if (severity >= kError && isSourceFailure(id)) ++_sourceFailures;
  if (severity >= kDiscretionaryError) ++_errors;
  if (severity >= kError) ++_hardErrors;
  if (severity >= kCatastrophe || (severity >= kError && _hardErrors >= kErrorLimit)) {
    if (severity < kCatastrophe) {
      Diagnostic limit;
      limit.primary = false;
      limit.number = static_cast<int>(MessageId::ErrorLimitReached);
      writeDiagnostic(limit);
    }
    terminate();
    return false;
  }
  return true;
}

bool Compilation::reportAtEnd(Severity severity, MessageId id, const SourceFile& file, std::vector<FillIn> fillIns) {
  if (_terminated) return false;
  if (_options.noWarnings && severity <= kWarning) return true;
  const auto end = static_cast<std::uint32_t>(file.text().size());
  writeDiagnostic(makeDiagnostic(severity, id, &file, end, true, std::move(fillIns)));
  if (severity >= kError && isSourceFailure(id)) ++_sourceFailures;
  if (severity >= kDiscretionaryError) ++_errors;
  if (severity >= kError) ++_hardErrors;
  if (severity >= kCatastrophe || (severity >= kError && _hardErrors >= kErrorLimit)) {
    terminate();
    return false;
  }
  return true;
}

// The error summary and the end of the compilation.
void Compilation::terminate() {
  _terminated = true;
  if (_errors > 0) {
    Diagnostic summary;
    summary.primary = false;
    if (_errors == 1) {
      summary.number = static_cast<int>(MessageId::ErrorCountOne);
      summary.fillIns = {fileFillIn(_currentFile)};
    } else {
      summary.number = static_cast<int>(MessageId::ErrorCountMany);
      summary.fillIns = {FillIn{'d', ascii(std::to_string(_errors))}, fileFillIn(_currentFile)};
    }
    writeDiagnostic(summary);
  }
  Diagnostic terminated;
  terminated.primary = false;
  terminated.number = static_cast<int>(MessageId::CompilationTerminated);
  writeDiagnostic(terminated);
}

const char* Compilation::copyText(const std::string& text) {
  char* out = static_cast<char*>(_arena.allocate(text.size() + 1, 1));
  std::memcpy(out, text.c_str(), text.size() + 1);
  return out;
}

const char16_t* Compilation::copyName(std::u16string_view text) {
  if (text.empty()) return nullptr;
  auto* out = static_cast<char16_t*>(_arena.allocate(text.size() * sizeof(char16_t), alignof(char16_t)));
  std::memcpy(out, text.data(), text.size() * sizeof(char16_t));
  return out;
}

}  // namespace frontend
