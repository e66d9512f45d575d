// ClassPath: building the entries from the environment, the JDK search, the
// three kinds of entry (directory, archive, runtime image) and the lookups
// with their negative cache.
#include "frontend/classpath/classpath.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <unordered_set>
#include <utility>

#include "frontend/base/binary_name.h"
#include "frontend/base/usable_cpus.h"
#include "frontend/base/worker_threads.h"
#include "frontend/classpath/classfile.h"
#include "frontend/classpath/jimage.h"
#include "frontend/classpath/zip_archive.h"

namespace frontend {
namespace {

constexpr std::uint64_t kMaxClassFileSize = 256u << 20;
// How deep a directory is searched for a class when asking whether a package
// exists.
constexpr int kMaxPackageDepth = 32;

std::optional<std::string> environmentValue(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

// The modification time of a regular file at path, or nullopt when there is
// none.
std::optional<std::int64_t> regularFileTime(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  return static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
}

bool isDirectory(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool isRegularFile(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool endsWithIgnoringCase(std::string_view text, std::string_view suffix) {
  if (text.size() < suffix.size()) return false;
  return std::equal(suffix.begin(), suffix.end(), text.end() - static_cast<std::ptrdiff_t>(suffix.size()),
                    [](char a, char b) { return a == (b >= 'A' && b <= 'Z' ? b - 'A' + 'a' : b); });
}

// Reads a whole file of at most kMaxClassFileSize bytes.
bool readWholeFile(const std::string& path, std::string& out, std::string& error) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    error = "cannot open " + path;
    return false;
  }
  out.clear();
  char buffer[65536];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
    if (out.size() + got > kMaxClassFileSize) {
      std::fclose(file);
      error = path + " exceeds the class-file size limit";
      return false;
    }
    out.append(buffer, got);
  }
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) error = "cannot read " + path;
  return !failed;
}

// Closes a directory stream when the scope ends.
struct DirCloser {
  void operator()(DIR* dir) const { ::closedir(dir); }
};
using DirHandle = std::unique_ptr<DIR, DirCloser>;

// Calls visit(name, isDirectory) for each entry of dir except "." and "..";
// stops early when visit returns false.
template <typename Visit>
void forEachDirectoryEntry(const std::string& dir, Visit visit) {
  const DirHandle handle(::opendir(dir.c_str()));
  if (!handle) return;
  while (const dirent* item = ::readdir(handle.get())) {
    const std::string_view name = item->d_name;
    if (name == "." || name == "..") continue;
    bool directory = item->d_type == DT_DIR;
    if (item->d_type == DT_UNKNOWN || item->d_type == DT_LNK) directory = isDirectory(dir + "/" + std::string(name));
    if (!visit(name, directory)) return;
  }
}

// The stem of a class or source file name ("Foo" of "Foo.class"), or "".
std::string_view classFileStem(std::string_view fileName) {
  for (const std::string_view suffix : {std::string_view(".class"), std::string_view(".java")}) {
    if (fileName.size() > suffix.size() && fileName.ends_with(suffix)) {
      return fileName.substr(0, fileName.size() - suffix.size());
    }
  }
  return {};
}

// The directories one search has entered, by device and inode: links that
// lead back (a -> .) would otherwise make the search exponential in depth.
struct VisitedDirectories {
  struct Hash {
    std::size_t operator()(const std::pair<dev_t, ino_t>& id) const {
      return std::hash<std::uint64_t>()(static_cast<std::uint64_t>(id.first) * 0x9E3779B97F4A7C15ull ^
                                        static_cast<std::uint64_t>(id.second));
    }
  };
  std::unordered_set<std::pair<dev_t, ino_t>, Hash> ids;
  // False when dir cannot be read or was entered before.
  bool enter(const std::string& dir) {
    struct stat info {};
    return ::stat(dir.c_str(), &info) == 0 && ids.emplace(info.st_dev, info.st_ino).second;
  }
};

// Whether dir or a directory beneath it holds a class or source file; a
// directory met again through a link is not searched again.
bool holdsClasses(const std::string& dir, int depth, VisitedDirectories& visited) {
  if (!visited.enter(dir)) return false;
  bool found = false;
  forEachDirectoryEntry(dir, [&](std::string_view name, bool directory) {
    if (directory) {
      found = depth < kMaxPackageDepth && isJavaIdentifier(name) &&
              holdsClasses(dir + "/" + std::string(name), depth + 1, visited);
    } else {
      found = isJavaIdentifier(classFileStem(name));
    }
    return !found;
  });
  return found;
}

// Whether dir or a package directory beneath it holds a source file that a
// lookup could find ("<identifier>.java").
bool holdsSourceFiles(const std::string& dir, int depth, VisitedDirectories& visited) {
  if (!visited.enter(dir)) return false;
  constexpr std::string_view kSource = ".java";
  bool found = false;
  forEachDirectoryEntry(dir, [&](std::string_view name, bool directory) {
    if (directory) {
      found = depth < kMaxPackageDepth && isJavaIdentifier(name) &&
              holdsSourceFiles(dir + "/" + std::string(name), depth + 1, visited);
    } else {
      found = name.size() > kSource.size() && name.ends_with(kSource) &&
              isJavaIdentifier(name.substr(0, name.size() - kSource.size()));
    }
    return !found;
  });
  return found;
}

}  // namespace

// One element of the class path.
class ClassPath::Entry {
 public:
  Entry(EntryKind kind, std::string path) : _kind(kind), _path(std::move(path)) {}
  virtual ~Entry() = default;
  Entry(const Entry&) = delete;
  Entry& operator=(const Entry&) = delete;

  EntryKind kind() const { return _kind; }
  const std::string& path() const { return _path; }

  // Looks up name (already checked safe). Returns false when the entry does
  // not have it; else fills out (status Found, or Error with a reason).
  virtual bool find(std::string_view name, ClassLookup& out) = 0;
  // False when the entry certainly does not have name, as far as what it
  // indexed when opened tells (a directory may always have it). Changes
  // nothing, so any thread may ask.
  virtual bool mayHave(std::string_view /*name*/) const { return true; }
  // The bytes of the class file of name, read from any thread; false when
  // the entry cannot read them so (or does not have them).
  virtual bool readAhead(std::string_view /*name*/, ClassBytes& /*out*/) const { return false; }
  // Whether the entry has a class in package or beneath it.
  virtual bool packageExists(std::string_view package) = 0;
  // Appends the simple names of the classes directly in package.
  virtual void classesIn(std::string_view package, std::vector<std::string>& out) = 0;
  // The bytes of the descriptor of module, when the entry holds it: the
  // runtime image has one per module; a jmod has its own, whatever its name
  // (the caller checks it).
  virtual bool moduleInfo(std::string_view /*module*/, ClassBytes& /*out*/) { return false; }
  // Whether the entry offers source files for on-demand analysis.
  virtual bool holdsSources() { return false; }

 protected:
  static void foundClass(std::string_view name, ClassBytes bytes, ClassLookup& out) {
    out.status = LookupStatus::Found;
    out.kind = FoundKind::ClassFile;
    out.relativePath = std::string(name) + ".class";
    out.bytes = std::move(bytes);
  }
  static void failed(std::string_view name, std::string error, ClassLookup& out) {
    out.status = LookupStatus::Error;
    out.relativePath = std::string(name) + ".class";
    out.error = std::move(error);
  }

 private:
  EntryKind _kind;
  std::string _path;
};

namespace {

// A directory of class files and sources laid out by package.
class DirectoryEntry final : public ClassPath::Entry {
 public:
  explicit DirectoryEntry(std::string path) : Entry(EntryKind::Directory, std::move(path)) {}

  bool find(std::string_view name, ClassLookup& out) override {
    const std::string stem = path() + "/" + std::string(name);
    const std::optional<std::int64_t> classTime = regularFileTime(stem + ".class");
    const std::optional<std::int64_t> sourceTime = regularFileTime(stem + ".java");
    if (!classTime && !sourceTime) return false;
    if (classTime) out.classCandidate = FileCandidate{stem + ".class", *classTime};
    if (sourceTime) out.sourceCandidate = FileCandidate{stem + ".java", *sourceTime};
    const bool source = !classTime || (sourceTime && newerWins(*out.classCandidate, *out.sourceCandidate) ==
                                                         FoundKind::SourceFile);
    if (source) {
      out.status = LookupStatus::Found;
      out.kind = FoundKind::SourceFile;
      out.relativePath = std::string(name) + ".java";
      out.sourcePath = out.sourceCandidate->path;
      return true;
    }
    std::string bytes;
    std::string error;
    if (!readWholeFile(out.classCandidate->path, bytes, error)) {
      failed(name, std::move(error), out);
    } else {
      foundClass(name, ClassBytes::owning(std::move(bytes)), out);
    }
    return true;
  }

  bool packageExists(std::string_view package) override {
    const auto known = _packageExists.find(package);
    if (known != _packageExists.end()) return known->second;
    VisitedDirectories visited;
    const bool exists = holdsClasses(path() + "/" + std::string(package), 0, visited);
    _packageExists.emplace(std::string(package), exists);
    return exists;
  }

  bool holdsSources() override {
    if (!_holdsSources) {
      VisitedDirectories visited;
      _holdsSources = holdsSourceFiles(path(), 0, visited);
    }
    return *_holdsSources;
  }

  void classesIn(std::string_view package, std::vector<std::string>& out) override {
    auto listed = _packageClasses.find(package);
    if (listed == _packageClasses.end()) listed = _packageClasses.emplace(std::string(package), scan(package)).first;
    out.insert(out.end(), listed->second.begin(), listed->second.end());
  }

 private:
  // The stems of the class and source files of one package directory, sorted
  // and each once.
  std::vector<std::string> scan(std::string_view package) const {
    std::vector<std::string> names;
    const std::string dir = package.empty() ? path() : path() + "/" + std::string(package);
    forEachDirectoryEntry(dir, [&](std::string_view name, bool directory) {
      const std::string_view stem = classFileStem(name);
      if (!directory && isJavaIdentifier(stem)) names.emplace_back(stem);
      return true;
    });
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
  }

  NameMap<bool> _packageExists;
  NameMap<std::vector<std::string>> _packageClasses;
  std::optional<bool> _holdsSources;
};

// A jar, zip, jmod or the JDK 8 rt.jar.
class ArchiveEntry final : public ClassPath::Entry {
 public:
  ArchiveEntry(EntryKind kind, ZipArchive archive) : Entry(kind, archive.path()), _archive(std::move(archive)) {}

  bool find(std::string_view name, ClassLookup& out) override {
    if (!_archive.contains(name)) return false;
    std::string bytes;
    std::string error;
    const ArchiveStatus status = _archive.readClass(name, bytes, error);
    if (status == ArchiveStatus::Ok) {
      foundClass(name, ClassBytes::owning(std::move(bytes)), out);
    } else {
      failed(name, path() + ": " + std::string(archiveStatusText(status)) + ": " + error, out);
    }
    return true;
  }

  bool mayHave(std::string_view name) const override { return _archive.contains(name); }

  bool readAhead(std::string_view name, ClassBytes& out) const override {
    std::string bytes;
    std::string error;
    if (_archive.readClass(name, bytes, error) != ArchiveStatus::Ok) return false;
    out = ClassBytes::owning(std::move(bytes));
    return true;
  }

  bool packageExists(std::string_view package) override { return _archive.packageExists(package); }

  const ZipArchive& archive() const { return _archive; }

  bool moduleInfo(std::string_view /*module*/, ClassBytes& out) override {
    if (kind() != EntryKind::Jmod) return false;
    std::string bytes;
    std::string error;
    if (_archive.readModuleInfo(bytes, error) != ArchiveStatus::Ok) return false;
    out = ClassBytes::owning(std::move(bytes));
    return true;
  }

  void classesIn(std::string_view package, std::vector<std::string>& out) override {
    if (const std::vector<std::string>* names = _archive.classesIn(package)) {
      out.insert(out.end(), names->begin(), names->end());
    }
  }

 private:
  ZipArchive _archive;
};

// The JDK runtime image.
class ImageEntry final : public ClassPath::Entry {
 public:
  ImageEntry(std::string path, JImage image) : Entry(EntryKind::RuntimeImage, std::move(path)), _image(std::move(image)) {}

  bool find(std::string_view name, ClassLookup& out) override {
    ClassBytes bytes;
    std::string error;
    const ImageStatus status = _image.readClass(name, bytes, error);
    if (status == ImageStatus::NotFound) return false;
    if (status == ImageStatus::Ok) {
      foundClass(name, std::move(bytes), out);
    } else {
      failed(name, path() + ": " + std::string(imageStatusText(status)) + ": " + error, out);
    }
    return true;
  }

  bool mayHave(std::string_view name) const override { return _image.containsClass(name); }

  bool readAhead(std::string_view name, ClassBytes& out) const override {
    std::string error;
    return _image.readClass(name, out, error) == ImageStatus::Ok;
  }

  bool packageExists(std::string_view package) override { return _image.packageExists(package); }

  bool moduleInfo(std::string_view module, ClassBytes& out) override {
    std::string error;
    return _image.readModuleInfo(module, out, error) == ImageStatus::Ok;
  }

  void classesIn(std::string_view package, std::vector<std::string>& out) override {
    const std::vector<std::string> names = _image.classesIn(package);
    out.insert(out.end(), names.begin(), names.end());
  }

 private:
  JImage _image;
};

// The descriptor that the bytes of a module-info class give, or null when
// they are no module descriptor.
std::unique_ptr<ModuleDescriptor> parseModuleDescriptor(const ClassBytes& bytes) {
  ClassFileInfo info;
  if (!ClassFile::parse(bytes.view(), info).ok() || !info.moduleName.has_value()) return nullptr;
  auto descriptor = std::make_unique<ModuleDescriptor>();
  descriptor->name = toUtf8(*info.moduleName);
  for (const ModuleExportsInfo& exports : info.moduleExports) {
    if (!exports.isQualified()) descriptor->exports.push_back(toUtf8(exports.package));
  }
  for (const ModuleRequiresInfo& required : info.moduleRequires) {
    if (required.isTransitive()) descriptor->transitiveRequires.push_back(toUtf8(required.module));
  }
  return descriptor;
}

// The elements of a ':'-separated path; empty elements are dropped.
std::vector<std::string> splitPath(std::string_view text) {
  std::vector<std::string> elements;
  while (!text.empty()) {
    const std::size_t colon = text.find(':');
    const std::string_view element = text.substr(0, colon);
    if (!element.empty()) elements.emplace_back(element);
    if (colon == std::string_view::npos) break;
    text.remove_prefix(colon + 1);
  }
  return elements;
}

// The jars of dir for an element "dir/*", sorted by name.
std::vector<std::string> jarsIn(const std::string& dir) {
  std::vector<std::string> jars;
  forEachDirectoryEntry(dir, [&](std::string_view name, bool directory) {
    if (!directory && endsWithIgnoringCase(name, ".jar")) jars.push_back(dir + "/" + std::string(name));
    return true;
  });
  std::sort(jars.begin(), jars.end());
  return jars;
}

}  // namespace

FoundKind newerWins(const FileCandidate& classFile, const FileCandidate& sourceFile) {
  return sourceFile.mtimeNanoseconds > classFile.mtimeNanoseconds ? FoundKind::SourceFile : FoundKind::ClassFile;
}

ClassPathEnvironment ClassPathEnvironment::fromProcess() {
  ClassPathEnvironment env;
  env.classPath = environmentValue("EDG_CLASSPATH").value_or("");
  env.javaHome = environmentValue("JAVA_HOME");
  env.path = environmentValue("PATH").value_or("");
  return env;
}

std::optional<std::string> findJdkHome(const ClassPathEnvironment& env) {
  if (env.javaHome && !env.javaHome->empty()) return *env.javaHome;
  // PATH keeps its empty elements: each stands for the current directory.
  std::string_view path = env.path;
  while (true) {
    const std::size_t colon = path.find(':');
    std::string dir(path.substr(0, colon));
    if (dir.empty()) dir = ".";
    const std::string javac = dir + "/javac";
    if (isRegularFile(javac) && ::access(javac.c_str(), X_OK) == 0) {
      char* resolved = ::realpath(javac.c_str(), nullptr);
      if (resolved != nullptr) {
        std::string real(resolved);
        std::free(resolved);
        const std::size_t binSlash = real.rfind('/');
        const std::size_t homeSlash = binSlash == 0 || binSlash == std::string::npos ? std::string::npos
                                                                                      : real.rfind('/', binSlash - 1);
        if (homeSlash != std::string::npos) return real.substr(0, std::max<std::size_t>(homeSlash, 1));
      }
    }
    if (colon == std::string_view::npos) break;
    path.remove_prefix(colon + 1);
  }
  return std::nullopt;
}

ClassPath::ClassPath() = default;
ClassPath::~ClassPath() = default;
ClassPath::ClassPath(ClassPath&&) noexcept = default;
ClassPath& ClassPath::operator=(ClassPath&&) noexcept = default;

namespace {

// A user element of the class path, opened: its entry, or why it is left out.
struct OpenedElement {
  std::unique_ptr<ClassPath::Entry> entry;
  std::optional<ClassPathIssue> issue;
};

OpenedElement openUserElement(const std::string& element) {
  OpenedElement out;
  struct stat info {};
  if (::stat(element.c_str(), &info) != 0) {
    out.issue = ClassPathIssue{ClassPathIssue::Kind::Missing, element, "no such file or directory"};
    return out;
  }
  if (S_ISDIR(info.st_mode)) {
    std::string dir = element;
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    out.entry = std::make_unique<DirectoryEntry>(std::move(dir));
    return out;
  }
  if (!S_ISREG(info.st_mode)) {
    out.issue = ClassPathIssue{ClassPathIssue::Kind::Unsupported, element, "neither a directory nor an archive"};
    return out;
  }
  // Any other regular file is read as a zip, whatever its extension.
  const bool jmod = endsWithIgnoringCase(element, ".jmod");
  ZipArchive archive;
  std::string error;
  const ArchiveStatus status =
      ZipArchive::open(element, jmod ? ZipArchive::Kind::Jmod : ZipArchive::Kind::Zip, archive, error);
  if (status != ArchiveStatus::Ok) {
    out.issue = ClassPathIssue{ClassPathIssue::Kind::Unreadable, element, error};
    return out;
  }
  out.entry = std::make_unique<ArchiveEntry>(jmod ? EntryKind::Jmod : EntryKind::Archive, std::move(archive));
  return out;
}

}  // namespace

// The elements are opened (archives read and indexed) on several threads,
// each into its own place, and join the class path in their order.
ClassPath ClassPath::open(const ClassPathEnvironment& env) {
  std::vector<std::string> elements;
  for (std::string& element : splitPath(env.classPath)) {
    if (element.size() >= 2 && element.ends_with("/*")) {
      for (std::string& jar : jarsIn(element.substr(0, element.size() - 2))) elements.push_back(std::move(jar));
    } else {
      elements.push_back(std::move(element));
    }
  }
  std::vector<OpenedElement> opened(elements.size());
  runParallel(elements.size(), workersFor(elements.size(), std::min(8u, usableCpus())),
              [&](std::size_t i) { opened[i] = openUserElement(elements[i]); });
  ClassPath classPath;
  for (OpenedElement& element : opened) {
    if (element.entry) classPath._entries.push_back(std::move(element.entry));
    if (element.issue) classPath._issues.push_back(std::move(*element.issue));
  }
  classPath.addSystemClasses(env);
  classPath.indexPackages();
  classPath._parsed.resize(classPath._entries.size());
  return classPath;
}

void ClassPath::indexPackages() {
  for (std::size_t i = 0; i < _entries.size(); ++i) {
    const auto index = static_cast<std::uint32_t>(i);
    const EntryKind kind = _entries[i]->kind();
    if (kind != EntryKind::Archive && kind != EntryKind::Jmod && kind != EntryKind::SystemJar) {
      _alwaysAsked.push_back(index);
      continue;
    }
    for (std::string_view package : static_cast<const ArchiveEntry&>(*_entries[i]).archive().packages()) {
      auto found = _archivesWithPackage.find(package);
      if (found == _archivesWithPackage.end()) {
        found = _archivesWithPackage.emplace(std::string(package), std::vector<std::uint32_t>()).first;
      }
      found->second.push_back(index);
    }
  }
}

void ClassPath::addSystemClasses(const ClassPathEnvironment& env) {
  const std::optional<std::string> home = findJdkHome(env);
  if (!home) {
    _jdkStatus = JdkStatus::NotFound;
    _jdkDetail = "JAVA_HOME is not set and no javac is on PATH";
    return;
  }
  _jdkHome = *home;
  const std::string modules = _jdkHome + "/lib/modules";
  if (isRegularFile(modules)) {
    JImage image;
    const ImageStatus status = JImage::open(modules, image, _jdkDetail);
    if (status != ImageStatus::Ok) {
      _jdkStatus = JdkStatus::Unreadable;
      _jdkDetail = modules + ": " + std::string(imageStatusText(status)) + ": " + _jdkDetail;
      return;
    }
    _entries.push_back(std::make_unique<ImageEntry>(modules, std::move(image)));
    _jdkStatus = JdkStatus::Found;
    return;
  }
  // JDK 8 keeps rt.jar in jre/lib; a JRE 8 has it in lib.
  for (const char* relative : {"/jre/lib/rt.jar", "/lib/rt.jar"}) {
    const std::string jar = _jdkHome + relative;
    if (!isRegularFile(jar)) continue;
    ZipArchive archive;
    const ArchiveStatus status = ZipArchive::open(jar, ZipArchive::Kind::Zip, archive, _jdkDetail);
    if (status != ArchiveStatus::Ok) {
      _jdkStatus = JdkStatus::Unreadable;
      _jdkDetail = jar + ": " + std::string(archiveStatusText(status)) + ": " + _jdkDetail;
      return;
    }
    _entries.push_back(std::make_unique<ArchiveEntry>(EntryKind::SystemJar, std::move(archive)));
    _jdkStatus = JdkStatus::Found;
    return;
  }
  _jdkStatus = JdkStatus::NotFound;
  _jdkDetail = _jdkHome + " has neither lib/modules nor jre/lib/rt.jar";
}

std::size_t ClassPath::entryCount() const { return _entries.size(); }

const std::string& ClassPath::entryPath(std::size_t i) const { return _entries.at(i)->path(); }

EntryKind ClassPath::entryKind(std::size_t i) const { return _entries.at(i)->kind(); }

bool ClassPath::holdsSources(std::size_t i) { return _entries.at(i)->holdsSources(); }

// The archives with the name's package and the entries of other kinds, in
// class-path order, until ask(entry index) is true: that index, or
// kNoEntry.
template <class Ask>
std::uint32_t ClassPath::firstEntry(std::string_view binaryName, Ask&& ask) const {
  static const std::vector<std::uint32_t> kNone;
  const auto withPackage = _archivesWithPackage.find(packageOf(binaryName));
  const std::vector<std::uint32_t>& archives = withPackage == _archivesWithPackage.end() ? kNone : withPackage->second;
  auto archive = archives.begin();
  auto other = _alwaysAsked.begin();
  while (archive != archives.end() || other != _alwaysAsked.end()) {
    const bool takeArchive = other == _alwaysAsked.end() || (archive != archives.end() && *archive < *other);
    const std::uint32_t i = takeArchive ? *archive++ : *other++;
    if (ask(i)) return i;
  }
  return kNoEntry;
}

ClassLookup ClassPath::find(std::string_view binaryName) {
  ++_stats.lookups;
  ClassLookup result;
  if (!isSafeBinaryName(binaryName)) {
    result.status = LookupStatus::InvalidName;
    return result;
  }
  if (_absent.contains(binaryName)) {
    ++_stats.negativeHits;
    return result;
  }
  const std::uint32_t found = firstEntry(binaryName, [&](std::uint32_t i) {
    ++_stats.entryProbes;
    return _entries[i]->find(binaryName, result);
  });
  if (found != kNoEntry) {
    result.entry = found;
    return result;
  }
  _absent.emplace(binaryName);
  return result;
}

bool ClassPath::certainlyAbsent(std::string_view binaryName) const {
  if (!isSafeBinaryName(binaryName)) return false;
  return firstEntry(binaryName, [&](std::uint32_t i) { return _entries[i]->mayHave(binaryName); }) == kNoEntry;
}

ParsedClassFile ClassPath::parse(const ClassLookup& lookup) {
  const bool lasting = lookup.entry < _entries.size() && _entries[lookup.entry]->kind() != EntryKind::Directory;
  if (_parsed.size() < _entries.size()) _parsed.resize(_entries.size());
  NameMap<ParsedClassFile>* kept = lasting ? &_parsed[lookup.entry] : nullptr;
  if (kept != nullptr) {
    const std::lock_guard<std::mutex> lock(*_parsedMutex);
    if (auto found = kept->find(lookup.relativePath); found != kept->end()) {
      ++_stats.parsesReused;
      return found->second;
    }
  }
  ++_stats.classFilesParsed;
  ParsedClassFile result;
  auto info = std::make_shared<ClassFileInfo>();
  result.status = ClassFile::parse(lookup.bytes.view(), *info);
  if (result.status.ok()) result.info = std::move(info);
  if (kept != nullptr) {
    // A thread that parsed it ahead meanwhile was first: its form is kept.
    const std::lock_guard<std::mutex> lock(*_parsedMutex);
    return kept->emplace(lookup.relativePath, std::move(result)).first->second;
  }
  return result;
}

std::shared_ptr<const ClassFileInfo> ClassPath::parseAhead(std::string_view binaryName, bool* fresh) {
  if (fresh != nullptr) *fresh = false;
  if (!isSafeBinaryName(binaryName) || _parsed.size() < _entries.size()) return nullptr;
  // The entry find() would take it from: the first in class-path order
  // that may have it, unless a directory comes first.
  bool directory = false;
  const std::uint32_t i = firstEntry(binaryName, [&](std::uint32_t k) {
    directory = _entries[k]->kind() == EntryKind::Directory;
    return directory || _entries[k]->mayHave(binaryName);
  });
  if (i == kNoEntry || directory) return nullptr;
  const std::string relativePath = std::string(binaryName) + ".class";
  {
    const std::lock_guard<std::mutex> lock(*_parsedMutex);
    if (auto found = _parsed[i].find(relativePath); found != _parsed[i].end()) return found->second.info;
  }
  ClassBytes bytes;
  if (!_entries[i]->readAhead(binaryName, bytes)) return nullptr;
  ParsedClassFile result;
  auto info = std::make_shared<ClassFileInfo>();
  result.status = ClassFile::parse(bytes.view(), *info);
  if (result.status.ok()) result.info = std::move(info);
  const std::lock_guard<std::mutex> lock(*_parsedMutex);
  const auto [kept, added] = _parsed[i].emplace(relativePath, std::move(result));
  if (fresh != nullptr) *fresh = added;
  return kept->second.info;
}

bool ClassPath::packageExists(std::string_view package) {
  if (!isSafeBinaryName(package)) return false;
  return std::any_of(_entries.begin(), _entries.end(), [&](const auto& entry) { return entry->packageExists(package); });
}

std::vector<std::string> ClassPath::classesIn(std::string_view package) {
  std::vector<std::string> names;
  if (!isSafePackageName(package)) return names;
  std::vector<std::string> found;
  NameSet seen;
  for (const auto& entry : _entries) {
    found.clear();
    entry->classesIn(package, found);
    for (std::string& name : found) {
      if (seen.insert(name).second) names.push_back(std::move(name));
    }
  }
  return names;
}

const ModuleDescriptor* ClassPath::module(std::string_view name) {
  if (auto known = _modules.find(name); known != _modules.end()) return known->second.get();
  _moduleInfoRead.resize(_entries.size(), false);
  for (std::size_t i = 0; i < _entries.size(); ++i) {
    Entry& entry = *_entries[i];
    if (entry.kind() == EntryKind::Jmod) {
      // A jmod holds one module, of whatever name: its descriptor is read once.
      if (_moduleInfoRead[i]) continue;
      _moduleInfoRead[i] = true;
      ClassBytes bytes;
      if (!entry.moduleInfo(name, bytes)) continue;
      std::unique_ptr<ModuleDescriptor> descriptor = parseModuleDescriptor(bytes);
      if (descriptor == nullptr) continue;
      std::string own = descriptor->name;
      const auto [at, added] = _modules.emplace(std::move(own), std::move(descriptor));
      if (added && at->first == name) return at->second.get();
    } else if (entry.kind() == EntryKind::RuntimeImage) {
      ClassBytes bytes;
      if (!entry.moduleInfo(name, bytes)) continue;
      std::unique_ptr<ModuleDescriptor> descriptor = parseModuleDescriptor(bytes);
      if (descriptor == nullptr || descriptor->name != name) continue;
      return _modules.emplace(std::string(name), std::move(descriptor)).first->second.get();
    }
  }
  return _modules.emplace(std::string(name), nullptr).first->second.get();
}

const ModuleImport* ClassPath::moduleImport(std::string_view name) {
  if (auto known = _moduleImports.find(name); known != _moduleImports.end()) return known->second.get();
  if (module(name) == nullptr) return _moduleImports.emplace(std::string(name), nullptr).first->second.get();
  auto imported = std::make_unique<ModuleImport>();
  // The modules reached through "requires transitive", each once; those not
  // found add nothing.
  NameSet seenModules{std::string(name)};
  NameSet seenPackages;
  std::vector<std::string> work{std::string(name)};
  for (std::size_t next = 0; next < work.size(); ++next) {
    const ModuleDescriptor* descriptor = module(work[next]);
    if (descriptor == nullptr) continue;
    for (const std::string& package : descriptor->exports) {
      if (seenPackages.insert(package).second) imported->_packages.push_back(package);
    }
    for (const std::string& required : descriptor->transitiveRequires) {
      if (seenModules.insert(required).second) work.push_back(required);
    }
  }
  for (std::uint32_t k = 0; k < imported->_packages.size(); ++k) {
    for (std::string& simple : classesIn(imported->_packages[k])) imported->_bySimpleName[std::move(simple)].push_back(k);
  }
  return _moduleImports.emplace(std::string(name), std::move(imported)).first->second.get();
}

const std::vector<std::uint32_t>& ModuleImport::packagesWith(std::string_view simpleName) const {
  static const std::vector<std::uint32_t> kNone;
  const auto found = _bySimpleName.find(simpleName);
  return found == _bySimpleName.end() ? kNone : found->second;
}

}  // namespace frontend
