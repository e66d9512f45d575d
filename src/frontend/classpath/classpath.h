// The class path of the front end: where a type that is not among the source
// files is looked for, by binary name ("java/util/List"), in order:
//
//   1. the entries of EDG_CLASSPATH (':'-separated): directories, .jar/.zip
//      archives, .jmod files;
//   2. the JDK's system classes: the runtime image <jdk>/lib/modules (JDK 9
//      and later) or <jdk>/jre/lib/rt.jar (JDK 8), the JDK found through
//      JAVA_HOME or else through javac on PATH with symlinks resolved.
//
// Lookups are hash probes: archives index their central directory once, the
// runtime image has its own hash table, directories cost a stat per
// candidate, and names known to be absent are remembered. A directory entry
// offers both "<name>.class" and the on-demand source "<name>.java"; when both
// exist the newer wins. Only names whose every component is a Java identifier
// are looked up or taken from an entry.
//
// The library never prints: problems with entries and the JDK are returned as
// values for the caller to report. A ClassPath is used from one thread (it
// opens its archives on several), except for certainlyAbsent and
// parseAhead, which any thread may call meanwhile.
//
// The module descriptors of the runtime image and of jmod entries are read
// when a module is first asked for, for module imports (JLS 7.5.5).
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/base/name_table.h"
#include "frontend/classpath/class_bytes.h"
#include "frontend/classpath/classfile.h"

namespace frontend {

// What the class path is built from; fromProcess() reads the real
// environment, tests fill it in.
struct ClassPathEnvironment {
  std::string classPath;                // EDG_CLASSPATH
  std::optional<std::string> javaHome;  // JAVA_HOME, when set
  std::string path;                     // PATH

  // The values of EDG_CLASSPATH, JAVA_HOME and PATH of this process.
  static ClassPathEnvironment fromProcess();
};

enum class EntryKind : std::uint8_t {
  Directory,
  Archive,       // .jar or .zip
  Jmod,
  RuntimeImage,  // <jdk>/lib/modules
  SystemJar,     // <jdk>/jre/lib/rt.jar
};

// A class-path element that could not be used; the caller decides whether to
// report it (a missing directory is commonly ignored).
struct ClassPathIssue {
  enum class Kind : std::uint8_t {
    Missing,      // no such file or directory
    Unsupported,  // neither a directory nor a .jar, .zip or .jmod file
    Unreadable,   // exists but cannot be opened as what it is
  };
  Kind kind;
  std::string path;
  std::string detail;
};

enum class JdkStatus : std::uint8_t {
  Found,
  NotFound,    // no JAVA_HOME and no javac on PATH, or neither holds system classes
  Unreadable,  // the system classes exist but cannot be opened (detail in jdkDetail())
};

enum class LookupStatus : std::uint8_t {
  Found,
  NotFound,
  InvalidName,  // some component of the name is not a Java identifier
  Error,        // an entry holds the class but it cannot be read
};

enum class FoundKind : std::uint8_t { ClassFile, SourceFile };

// One file a directory entry offers for a name, with its modification time.
struct FileCandidate {
  std::string path;
  std::int64_t mtimeNanoseconds = 0;
};

struct ClassLookup {
  LookupStatus status = LookupStatus::NotFound;
  std::size_t entry = 0;     // index of the class-path entry that answered
  FoundKind kind = FoundKind::ClassFile;
  std::string relativePath;  // from the entry, "/"-separated: "com/acme/Foo.class" or "com/acme/Foo.java"
  ClassBytes bytes;          // the class file, when kind is ClassFile; a view into
                             // the runtime image stays valid while the ClassPath lives
  std::string sourcePath;    // the source file to parse, when kind is SourceFile
  // Directory entries: both candidates, for callers that want to see why one
  // won. Absent for the other kinds of entry.
  std::optional<FileCandidate> classCandidate;
  std::optional<FileCandidate> sourceCandidate;
  std::string error;         // when status is Error
};

// Counters that show how much work lookups did.
struct LookupStats {
  std::uint64_t lookups = 0;        // calls of find()
  std::uint64_t entryProbes = 0;    // entries consulted for a name
  std::uint64_t negativeHits = 0;   // lookups answered by the negative cache
  std::uint64_t classFilesParsed = 0;  // class files parsed by parse()
  std::uint64_t parsesReused = 0;      // calls of parse() answered by an earlier parse
};

// The parsed form of a class file that a lookup found: immutable, so that
// the compilations sharing a class path can share it too.
struct ParsedClassFile {
  std::shared_ptr<const ClassFileInfo> info;  // null when the bytes do not parse
  ClassFileStatus status;                     // why not
};

// What a module descriptor (module-info.class) tells a module import, JLS
// 7.5.5: the packages the module exports to every module (qualified exports
// are left out: the sources analysed are in no module they could name) and
// the modules it requires transitively.
struct ModuleDescriptor {
  std::string name;                             // "java.sql"
  std::vector<std::string> exports;             // "java/sql"
  std::vector<std::string> transitiveRequires;  // "java.logging"
};

// What "import module M" imports on demand: the packages M exports and those
// exported by the modules M requires transitively, and theirs in turn, each
// package once; with an index from a simple class name to the packages that
// have a class of that name, so that a name is looked up with one probe.
class ModuleImport {
 public:
  // Slashed package names, M's own first.
  const std::vector<std::string>& packages() const { return _packages; }
  // The indexes into packages() of the packages with a class of that simple
  // name, in the order of packages().
  const std::vector<std::uint32_t>& packagesWith(std::string_view simpleName) const;

 private:
  friend class ClassPath;
  std::vector<std::string> _packages;
  NameMap<std::vector<std::uint32_t>> _bySimpleName;
};

// Which of two candidates in one directory wins: the source only when it is
// strictly newer than the class file.
FoundKind newerWins(const FileCandidate& classFile, const FileCandidate& sourceFile);

class ClassPath {
 public:
  class Entry;

  ClassPath();
  ~ClassPath();
  ClassPath(ClassPath&&) noexcept;
  ClassPath& operator=(ClassPath&&) noexcept;

  // Builds the class path from env: opens every entry (archives are indexed,
  // the runtime image is mapped). Entries that cannot be used are left out
  // and listed in issues(); the JDK's state is in jdkStatus().
  static ClassPath open(const ClassPathEnvironment& env);

  // Whether the system classes were found and opened.
  JdkStatus jdkStatus() const { return _jdkStatus; }
  // The JDK directory used (or last tried), and what went wrong with it.
  const std::string& jdkHome() const { return _jdkHome; }
  const std::string& jdkDetail() const { return _jdkDetail; }
  // Elements that were left out of the class path.
  const std::vector<ClassPathIssue>& issues() const { return _issues; }

  // Number of usable entries, the system classes last.
  std::size_t entryCount() const;
  // The path and kind of entry i.
  const std::string& entryPath(std::size_t i) const;
  EntryKind entryKind(std::size_t i) const;
  // Whether entry i is a directory holding source files a lookup could find
  // (beneath package directories); worked out once.
  bool holdsSources(std::size_t i);

  // Looks up binaryName ("java/util/Map$Entry") in class-path order.
  ClassLookup find(std::string_view binaryName);
  // Whether find(binaryName) certainly finds nothing, decided from what the
  // entries indexed when opened (a directory entry may always have it).
  // Reads nothing that changes: any thread may ask, also while another
  // calls the other members.
  bool certainlyAbsent(std::string_view binaryName) const;
  // The parsed class file of a lookup of this class path that found one
  // (status Found, kind ClassFile). The class files of archives, jmods and
  // the system classes, which do not change while the class path is open,
  // are parsed once and the result is kept; a directory's are parsed at
  // each call, since they may be rewritten meanwhile.
  ParsedClassFile parse(const ClassLookup& lookup);
  // The parsed class file that find(binaryName) will find, parsed now on
  // the calling thread when it is not yet, and kept for parse(); null when
  // it is not found, does not parse, or cannot be read ahead (an entry
  // before it in class-path order is a directory, or its entry cannot read
  // it). fresh tells whether this call parsed it. Any thread may call this
  // while another calls the other members.
  std::shared_ptr<const ClassFileInfo> parseAhead(std::string_view binaryName, bool* fresh = nullptr);
  // Whether some entry has a class in package ("java/util", slashed) or in a
  // subpackage of it.
  bool packageExists(std::string_view package);
  // The simple names of the classes of package (nested ones included, as
  // "Map$Entry"), each once, in class-path order of first appearance.
  std::vector<std::string> classesIn(std::string_view package);

  // The descriptor of a module ("java.sql") from the runtime image or a jmod
  // entry, the first in class-path order; read once, when first asked for.
  // Null when no entry has the module or its descriptor does not parse.
  const ModuleDescriptor* module(std::string_view name);
  // What "import module name" imports, worked out once; null when the
  // module is not found.
  const ModuleImport* moduleImport(std::string_view name);

  // What lookups have cost so far.
  const LookupStats& stats() const { return _stats; }

 private:
  void addSystemClasses(const ClassPathEnvironment& env);

  void indexPackages();
  static constexpr std::uint32_t kNoEntry = UINT32_MAX;
  template <class Ask>
  std::uint32_t firstEntry(std::string_view binaryName, Ask&& ask) const;

  std::vector<std::unique_ptr<Entry>> _entries;
  // A lookup asks only the archives that hold the name's package, besides
  // the entries of other kinds: by package, the indexes of those archives,
  // ascending; and the indexes of the others.
  NameMap<std::vector<std::uint32_t>> _archivesWithPackage;
  std::vector<std::uint32_t> _alwaysAsked;
  std::vector<ClassPathIssue> _issues;
  JdkStatus _jdkStatus = JdkStatus::NotFound;
  std::string _jdkHome;
  std::string _jdkDetail;
  NameSet _absent;  // names no entry has
  std::vector<NameMap<ParsedClassFile>> _parsed;  // by entry, by relative path
  std::unique_ptr<std::mutex> _parsedMutex = std::make_unique<std::mutex>();  // _parsed, for parseAhead
  NameMap<std::unique_ptr<ModuleDescriptor>> _modules;       // null: no such module
  std::vector<bool> _moduleInfoRead;                          // jmod entries whose descriptor was read
  NameMap<std::unique_ptr<ModuleImport>> _moduleImports;     // null: no such module
  LookupStats _stats;
};

// The JDK directory for env: JAVA_HOME when set and not empty, else the
// directory above the bin/ of the first javac on PATH after resolving
// symlinks; nullopt when neither gives one.
std::optional<std::string> findJdkHome(const ClassPathEnvironment& env);

}  // namespace frontend
