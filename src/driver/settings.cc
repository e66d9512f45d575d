// The command-line scan, the final checks, the usage text and the run log.
#include "driver/settings.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstring>

#include "driver/messages.h"
#include "frontend/front_end.h"
#include "support/dir.h"
#include "support/file.h"

// These are static, so they belong to the process and not to one Settings object; the values here
// hold until the scan meets an option that replaces them.
RString Settings::_testPrefix = "test";
RString Settings::_testTarget = "j2meunit";
RString Settings::_optionMidlet = "main";
RString Settings::_logFileName = "";
FILE* Settings::_logFile = nullptr;

namespace {

constexpr const char* kContext = "Tavlin";

// QT_TRANSLATE_NOOP only marks a text for the catalogue tools and yields it unchanged; the
// translation happens where the text is used. Its context must stay equal to kContext, or the
// lookup misses the catalogue entry.
const char* const kFileMissing = QT_TRANSLATE_NOOP("Tavlin", "Error: file %1 does not exist\n");
const char* const kParseError = QT_TRANSLATE_NOOP("Tavlin", "Error on: %1 while parsing command line\n");
const char* const kDirMissing = QT_TRANSLATE_NOOP("Tavlin", "Error: Directory %1 does not exist\n");
const char* const kClassNotFound =
    QT_TRANSLATE_NOOP("Tavlin", "Error: class %1 was not found in the analysed sources\n");

const char* const kUsage = QT_TRANSLATE_NOOP("Tavlin",
    "\n"
    "Usage: <java source files> [ -classpath val ] [ -metric ]\n"
    "[ -test_class <java classes> -o <testName> ] [ -stub_class <java classes> ]\n"
    "[ -typical ] [-j2se | -j2me | -midlet] [ -pref <prefix> ] [ -ofile <output file> ] [ -odir <output directory> ]\n"
    "\n"
    "-classpath\n"
    "Set the EDG_CLASSPATH value to 'val'.\n"
    "-metric\n"
    "Metrics will be generated for classes in Java source files list.\n"
    "-test_method | -tm (<java method> <line>)\n"
    "Specifies the set of couple (method line index) to be generated for a class under test\n"
    "-test_class | -tc <java classes>\n"
    "Specifies the classes to be explicitly tested (classname or filename).\n"
    "-stub_class | -sc <java classes>\n"
    "Specifies the classes to be explicitly stubbed (classname or filename).\n"
    "-o <testName>\n"
    "Specifies the name of the generated test.\n"
    "-odir <output directory>\n"
    "Specifies the directory where result files are to be generated.\n"
    "-j2se | -j2me\n"
    "Generate test harness for j2se or j2me testing framework respectively (the default is j2me).\n"
    "-typical\n"
    "Every classes used will be stubbed.\n"
    "-pref <prefix>\n"
    "Every generated class will be prefixed by <prefix> (the default value is \"test\").\n");

bool isOption(const char* argument) { return argument[0] == '-'; }

bool same(const char* argument, const char* option) { return std::strcmp(argument, option) == 0; }

bool hasPathCharacter(const char* name) { return std::strpbrk(name, "\\/") != nullptr; }

bool endsWith(const char* text, const char* tail) {
  const std::size_t length = std::strlen(text);
  const std::size_t tailLength = std::strlen(tail);
  return length >= tailLength && std::strcmp(text + length - tailLength, tail) == 0;
}

// A simple class name, or a qualified one: names separated by single dots,
// none of them empty.
bool isClassName(const char* name) {
  // This rejects the empty name and a leading dot; the loop rejects "a..b" and "a.". Looking at
  // c[1] stays in bounds because *c is not the terminator.
  if (*name == '\0' || *name == '.') return false;
  for (const char* c = name; *c != '\0'; ++c) {
    if (*c == '.' && (c[1] == '.' || c[1] == '\0')) return false;
  }
  return true;
}

std::string textOf(const RString& name) {
  const char* text = name;
  return text == nullptr ? std::string() : std::string(text);
}

// A class name as the model spells its names (conv_unicode_to_text): the
// name as given, read in the local encoding, every character outside
// printable ASCII written as "\\u" and four hexadecimal digits.
std::string modelSpelling(const RString& name) {
  const QString text = fromLocal(name);
  return conv_unicode_to_text(reinterpret_cast<const char16_t*>(text.utf16()),
                              static_cast<unsigned int>(text.size()));
}

// The entry name after the last '/', or the whole name.
RString lastPathComponent(const RString& name) {
  const char* text = name;
  if (text == nullptr) return name;
  const char* slash = std::strrchr(text, '/');
  return slash == nullptr ? name : RString(slash + 1);
}

}  // namespace

// The whole command line is scanned here, and the scan prints its errors at once. The two
// templates are therefore translated first, and the translators must be installed before a
// Settings is made.
Settings::Settings(int argc, char** argv)
    : _fileErrorTemplate(translate(kContext, kFileMissing)),
      _parseErrorTemplate(translate(kContext, kParseError)) {
  // The log stream is static, so one left open by an earlier Settings is closed before the scan
  // can open another.
  closeLog();
  int i = 1;
  while (i < argc) i = scanOption(i, argc, argv);
}

Settings::~Settings() {
  _files.release();
  _classes.release();
  _methodsToTest.release();
  _restrictedDirs.release();
  closeLog();
}

void Settings::closeLog() {
  if (_logFile != nullptr) std::fclose(_logFile);
  _logFile = nullptr;
}

// Scans the argument at i and whatever it takes; returns the next index.
int Settings::scanOption(int i, int argc, char** argv) {
  const char* a = argv[i];
  // The comma expression sets the flag and then yields the index of the next argument.
  if (same(a, "-metric")) return _metric = 1, i + 1;
  if (same(a, "-typical")) return _typical = 1, i + 1;
  if (same(a, "-j2se")) {
    _testTarget = "junit";
    _optionMidlet = "main";
    return i + 1;
  }
  if (same(a, "-j2me")) {
    _testTarget = "j2meunit";
    _optionMidlet = "main";
    return i + 1;
  }
  // The three framework options set the same two values, so the last one given wins: "-midlet
  // -j2se" ends with "junit" and "main".
  if (same(a, "-midlet")) {
    _testTarget = "j2meunit";
    _optionMidlet = "midlet";
    return i + 1;
  }
  static const char* const valueOptions[] = {"-classpath", "-o", "-studiolog", "-pref", "-odir", "-ofile"};
  for (const char* option : valueOptions) {
    if (!same(a, option)) continue;
    // A value option in the last position is ignored.
    if (i + 1 >= argc) return argc;
    // The next argument is the value whatever it looks like: in "-o -metric" the test name becomes
    // "-metric" and no metrics are requested.
    const RString value(argv[i + 1]);
    if (same(option, "-classpath")) {
      _classPath = value;
    } else if (same(option, "-o")) {
      _testName = value;
    } else if (same(option, "-studiolog")) {
      // A repeated -studiolog closes the former stream before its pointer is replaced. If fopen
      // fails, the pointer is null and flushLogStr writes nothing.
      closeLog();
      _logFileName = value;
      _logFile = std::fopen(argv[i + 1], "a");
    } else if (same(option, "-pref")) {
      _testPrefix = value;
    } else if (same(option, "-odir")) {
      _outputDirectory = value;
    } else {
      _outputFile = value;
    }
    return i + 2;
  }
  if (same(a, "-one_level_metrics")) return _oneLevelMetrics = 1, i + 1;
  if (same(a, "-restrict_dir_metrics")) {
    _restrictDirMetrics = 1;
    return scanList(i + 1, argc, argv, ARG_NONE);
  }
  if (same(a, "-test_class") || same(a, "-tc")) {
    // The flag records that the option was given, even when no name follows it.
    _testClass = 1;
    return scanList(i + 1, argc, argv, ARG_TEST);
  }
  if (same(a, "-test_method") || same(a, "-tm")) return scanCouples(i + 1, argc, argv);
  if (same(a, "-stub_class") || same(a, "-sc")) {
    _stubClass = 1;
    return scanList(i + 1, argc, argv, ARG_STUB);
  }
  // Only the unknown option itself is skipped. Whatever follows it is scanned afresh, so a value
  // meant for it is then taken as a source file name.
  if (isOption(a)) {
    reportCommandLineError(a);
    return i + 1;
  }
  // The argument is not an option here, so scanSourceFiles takes at least this one. Every other
  // branch also moves forward, which is what ends the constructor's loop.
  return scanSourceFiles(i, argc, argv);
}

// The arguments up to the next option: directories for ARG_NONE, else names
// to test or to stub.
int Settings::scanList(int i, int argc, char** argv, _T_ARG role) {
  for (; i < argc && !isOption(argv[i]); ++i) {
    if (role == ARG_NONE) {
      _restrictedDirs.add(RString(argv[i]));
    } else {
      addNameToRole(RString(argv[i]), role);
    }
  }
  return i;
}

// A name after -tc or -sc: an existing file, else a simple or qualified
// class name; a name that looks like a path or a file name ("....java") but
// is no file is ignored.
void Settings::addNameToRole(const RString& name, _T_ARG role) {
  // The file test comes first, so a name that is both an existing file and a well-formed class
  // name is taken as the file.
  if (file::fileExist(name)) {
    if (fileIsInList(name)) {
      // A listed file changes role instead of getting a second entry: "A.java -tc A.java" leaves
      // one entry, with ARG_TEST.
      setFileArg(name, role);
    } else {
      appendFile(FileArg(name, role));
      if (role == ARG_STUB) _stubClass = 1;
    }
    return;
  }
  const char* text = name;
  // Such a name is dropped without a message and without counting an error.
  if (hasPathCharacter(text) || endsWith(text, ".java") || !isClassName(text)) return;
  if (classIsInList(name)) {
    setClassArg(name, role);
  } else {
    ClassArg& entry = appendClass(ClassArg(name, role));
    // The request is filed under the model's spelling, since linkDeclaredClass looks it up with
    // names from the model, while _classIndex keeps the spelling of the command line. The running
    // number lets requestsNaming restore the order of the command line. A name given again only
    // changes its role above and gets no second request.
    _requestIndex[modelSpelling(name)].emplace_back(_requestCount++, &entry);
    if (role == ARG_STUB) _stubClass = 1;
  }
}

// (method, line) couples while at least two arguments remain and neither
// begins with '-'. A method followed by an option is dropped.
int Settings::scanCouples(int i, int argc, char** argv) {
  // A single argument left over is not consumed. In "-tm p.C.m 12 p.C.n" the couple (p.C.m, 12) is
  // kept, and the returned index makes the constructor scan "p.C.n" as a source file name.
  while (argc - i >= 2) {
    if (isOption(argv[i])) return i;
    if (isOption(argv[i + 1])) return i + 1;
    _methodsToTest.add(MethodToTest(RString(argv[i]), RString(argv[i + 1])));
    i += 2;
  }
  return i;
}

// A run of source file names, up to the next option or the end.
int Settings::scanSourceFiles(int i, int argc, char** argv) {
  for (; i < argc && !isOption(argv[i]); ++i) {
    const RString name(argv[i]);
    if (file::fileExist(name)) {
      // There is no duplicate test here, so a source named twice gets two entries; findFile
      // returns the first.
      appendFile(FileArg(name, ARG_SOURCE));
    } else {
      reportMissingFile(argv[i]);
    }
  }
  return i;
}

void Settings::reportCommandLineError(const char* argument) {
  ++_nbErrors;
  localPrint(fillPlaceholders(_parseErrorTemplate, {fromLocal(argument)}), stderr);
}

void Settings::reportMissingFile(const char* argument) {
  ++_nbErrors;
  localPrint(fillPlaceholders(_fileErrorTemplate, {fromLocal(argument)}), stderr);
}

// The result is the running total, including errors the scan has already reported. Each call adds
// its own findings again, so it is meant to be called once. A run without any source file counts
// as an error but prints no message of its own.
int Settings::checkArgs() {
  if (_files._count == 0) ++_nbErrors;
  if (!!_outputDirectory && !dir::dirExist(_outputDirectory)) {
    ++_nbErrors;
    printMessage(kContext, kDirMissing, {fromLocal(_outputDirectory)});
  }
  return _nbErrors;
}

void Settings::printUsage() { localPrint(translate(kContext, kUsage), stderr); }

// Writes one line, "tag text", with a null part written as empty. Without an open log the call
// does nothing.
void Settings::flushLogStr(const RString& tag, const RString& text) {
  if (_logFile == nullptr) return;
  const char* t = tag;
  const char* x = text;
  std::fputs(t == nullptr ? "" : t, _logFile);
  std::fputc(' ', _logFile);
  std::fputs(x == nullptr ? "" : x, _logFile);
  std::fputc('\n', _logFile);
}

char* Settings::getSourceFileName(int i) {
  const RString name = getFile(i).getFileName();
  const char* text = name;
  // The caller gets a writable pointer, so the text is copied into storage owned by the settings;
  // a pointer into the local RString would dangle after the return. Each call stores a further
  // copy.
  _sourceFileNames.emplace_back(text == nullptr ? "" : text);
  return _sourceFileNames.back().data();
}

FileArg* Settings::findFile(const RString& name) const {
  const char* text = name;
  if (text == nullptr) return nullptr;
  const auto found = _fileIndex.find(text);
  // The index holds positions in _files, not pointers, unlike the class index.
  return found == _fileIndex.end() ? nullptr : &_files[found->second];
}

ClassArg* Settings::findClass(const RString& name) const {
  const char* text = name;
  if (text == nullptr) return nullptr;
  const auto found = _classIndex.find(text);
  return found == _classIndex.end() ? nullptr : found->second;
}

// The entries never move (each is allocated on its own), so the indexes keep
// pointers; an index past the end gives the last entry at once.
FileArg& Settings::appendFile(FileArg entry) {
  const RString name = entry.getFileName();
  const char* text = name;
  // The count before the add is the position the new entry will have. emplace leaves an existing
  // key alone, so a repeated name keeps leading to its first entry.
  if (text != nullptr) _fileIndex.emplace(text, _files._count);
  _files.add(std::move(entry));
  return _files[_files._count];
}

ClassArg& Settings::appendClass(ClassArg entry) {
  // The name is taken before the entry is moved from. As with files, the index keeps the first
  // entry of a name; later ones are reached only by walking _classes or through the other indexes.
  const RString name = entry.getClassName();
  _classes.add(std::move(entry));
  ClassArg& added = _classes[_classes._count];
  const char* text = name;
  if (text != nullptr) _classIndex.emplace(text, &added);
  return added;
}

std::vector<ClassArg*> Settings::requestsNaming(const RString& simpleName, const RString& qualifiedName) const {
  std::vector<std::pair<int, ClassArg*>> found;
  const auto collect = [&](const RString& name) {
    const auto it = _requestIndex.find(textOf(name));
    if (it != _requestIndex.end()) found.insert(found.end(), it->second.begin(), it->second.end());
  };
  collect(simpleName);
  // For a class in no package both names are equal, and collecting twice would return each request
  // twice.
  if (textOf(qualifiedName) != textOf(simpleName)) collect(qualifiedName);
  // The pairs sort by request number, so the result follows the command line and not the order of
  // the two lookups. The numbers are unique, so the pointers never decide.
  std::sort(found.begin(), found.end());
  std::vector<ClassArg*> entries;
  entries.reserve(found.size());
  for (const auto& [order, entry] : found) entries.push_back(entry);
  return entries;
}

// Several classes can share a simple name, so each name has a queue in the order the classes were
// announced. Entries linked in the meantime are dropped from its front; the first unlinked one is
// returned but stays queued until a later call finds it linked.
ClassArg* Settings::firstUnlinkedClass(const RString& name) {
  const auto it = _awaitingLink.find(textOf(name));
  if (it == _awaitingLink.end()) return nullptr;
  std::deque<ClassArg*>& waiting = it->second;
  while (!waiting.empty() && waiting.front()->_updated != 0) waiting.pop_front();
  return waiting.empty() ? nullptr : waiting.front();
}

ClassArg* Settings::classOf(const a_reference_type* type) const {
  const auto it = _classByType.find(type);
  return it == _classByType.end() ? nullptr : it->second;
}

void Settings::linkClass(ClassArg& entry, a_reference_type* type, FileArg& file) {
  entry.updateInfo(type, &file);
  // linkDeclaredClass asks this map first, so a type declared to it again gets the same entry
  // back.
  _classByType.emplace(type, &entry);
}

short Settings::fileIsInList(const RString& name) const { return findFile(name) != nullptr; }

short Settings::classIsInList(const RString& name) const { return findClass(name) != nullptr; }

short Settings::classIsInTestList(const RString& name) const {
  // The index knows only the first entry of a name, while entries of one name can differ in role,
  // so all of them are examined.
  for (int i = 0; i < _classes._count; ++i) {
    if (_classes[i].getClassName() == name && _classes[i].getArg() == ARG_TEST) return 1;
  }
  return 0;
}

void Settings::setFileArg(const RString& name, _T_ARG role) {
  // There is no early exit: every entry with this name takes the role.
  for (int i = 0; i < _files._count; ++i) {
    if (_files[i].getFileName() != name) continue;
    _files[i].setArg(role);
    if (role == ARG_STUB) _stubClass = 1;
  }
}

void Settings::setClassArg(const RString& name, _T_ARG role) {
  for (int i = 0; i < _classes._count; ++i) {
    if (_classes[i].getClassName() != name) continue;
    _classes[i].setArg(role);
    if (role == ARG_STUB) _stubClass = 1;
  }
}

void Settings::setClassAndFileArg(const RString& name, _T_ARG role) {
  for (int i = 0; i < _classes._count; ++i) {
    ClassArg& entry = _classes[i];
    if (entry.getClassName() != name) continue;
    entry.setArg(role);
    // An entry has no file until it is linked to one.
    if (entry.getFile() != nullptr) entry.getFile()->setArg(role);
    if (role == ARG_STUB) _stubClass = 1;
  }
}

void Settings::addAnalyzedFile(const RString& name) { appendFile(FileArg(name, ARG_ANALYZED)); }

void Settings::addAnalyzedClass(const RString& name) {
  ClassArg& entry = appendClass(ClassArg(name, ARG_ANALYZED));
  // Besides being listed, the entry is queued so that linkDeclaredClass can fill it in, instead of
  // adding another, when the type turns up.
  _awaitingLink[textOf(name)].push_back(&entry);
}

void Settings::updateClassInformation(const RString& className, const RString& fileName,
                                      a_reference_type* type) {
  // Unless both the file and the class are already listed, the call has no effect.
  if (findFile(fileName) == nullptr || findClass(className) == nullptr) return;
  linkDeclaredClass(fileName, type, className, className);
}

// Ties a type from the model to its class entry. A request from the command line comes first, then
// an entry announced by addAnalyzedClass, then a new one. Returns null, changing nothing, when the
// file is not listed.
ClassArg* Settings::linkDeclaredClass(const RString& fileName, a_reference_type* type, const RString& simpleName,
                                      const RString& qualifiedName) {
  FileArg* file = findFile(fileName);
  if (file == nullptr) return nullptr;
  if (ClassArg* known = classOf(type)) return known;
  ClassArg* entry = nullptr;
  for (ClassArg* request : requestsNaming(simpleName, qualifiedName)) {
    const bool linked = request->_updated != 0;
    if (entry == nullptr) {
      // A simple name can match classes in several packages. With "-tc A", the first class A takes
      // the request itself; a second one, in another package, finds it linked and gets its own
      // entry with the same ARG_TEST role.
      entry = linked ? &appendClass(ClassArg(simpleName, request->getArg())) : request;
      linkClass(*entry, type, *file);
    } else if (!linked) {
      // Named twice (simply and qualified): found, and its role is checked
      // against its file's, but the class is listed once.
      request->_jil = type;
      // The fields are set directly and not through linkClass, so the type keeps leading to the
      // first entry. Setting _updated keeps checkAfterAnalysis from reporting this name as not
      // found.
      request->_file = file;
      request->_updated = 1;
    } else if (request->getArg() != entry->getArg()) {
      // Example: "-tc p.A -sc A", with q.A declared first. q.A takes the stub request A. Then p.A
      // takes the test request p.A and also matches A, already linked with another role: one
      // conflict, added to the errors by checkAfterAnalysis.
      ++_roleConflicts;
    }
  }
  // No request names this class, so the entry waiting under its simple name is used, or a new one
  // is made with the ARG_ANALYZED role.
  if (entry == nullptr) {
    entry = firstUnlinkedClass(simpleName);
    if (entry == nullptr) entry = &appendClass(ClassArg(simpleName, ARG_ANALYZED));
    linkClass(*entry, type, *file);
  }
  return entry;
}

void Settings::setClassAndFileArg(ClassArg& entry, _T_ARG role) {
  entry.setArg(role);
  if (entry.getFile() != nullptr) entry.getFile()->setArg(role);
  if (role == ARG_STUB) _stubClass = 1;
}

FileArg& Settings::addStubForClassPathType(const RString& name, a_reference_type* type) {
  // A type from the class path has no listed source, so a file entry bearing the class's own name
  // is made for it. The reference stays valid through the next append because entries never move.
  FileArg& file = appendFile(FileArg(name, ARG_STUB));
  ClassArg& entry = appendClass(ClassArg(name, ARG_STUB));
  linkClass(entry, type, file);
  _stubClass = 1;
  return file;
}

// Hands each couple to the files and classes whose names contain its class part. It has to run
// after the analysis, since the entries added there can match too.
void Settings::DispatchMethodToTest() {
  for (int m = 0; m < _methodsToTest._count; ++m) {
    const MethodToTest& couple = _methodsToTest[m];
    const RString classPart = couple.GetClassName();
    if (!classPart) continue;
    for (int f = 0; f < _files._count; ++f) {
      RString path = _files[f].getFileName();
      // With separators turned into dots, a path compares with a qualified name: "src/p/C.java"
      // becomes "src.p.C.java", which contains "p.C". Since any part of the name may match, one
      // couple can go to several files.
      path.changeChar('\\', '.');
      path.changeChar('/', '.');
      if (!!path && path.contains(classPart)) _files[f].AddMethodToTest(couple._method, couple._line);
    }
    for (int c = 0; c < _classes._count; ++c) {
      const RString className = _classes[c].getClassName();
      if (!!className && className.contains(classPart)) {
        _classes[c].AddMethodToTest(couple._method, couple._line);
      }
    }
  }
  // This waits until all couples are handed out, so that each file passes on its complete set.
  for (int f = 0; f < _files._count; ++f) _files[f].DispatchTestMethod();
}

int Settings::checkAfterAnalysis() {
  // This loop only prints the names left unlinked; the error count comes from the entries' own
  // checks in the next loop.
  for (int i = 0; i < _classes._count; ++i) {
    const ClassArg& entry = _classes[i];
    if (entry._updated == 0 && entry.getClassName().get_length() > 0) {
      printMessage(kContext, kClassNotFound, {fromLocal(entry.getClassName())});
    }
  }
  for (int i = 0; i < _classes._count; ++i) _nbErrors += _classes[i].checkAfterAnalysis();
  _nbErrors += _roleConflicts;
  // The conflicts are now part of the total; clearing them keeps another call from adding them
  // twice.
  _roleConflicts = 0;
  return _nbErrors;
}

// Membership is tested on the file system by simple name, not by comparing paths. For
// "src/a/X.java" and the directory "lib" the question is whether "lib/X.java" exists, so a file of
// the same name there is enough.
short Settings::isFileInRestrictedMetricDir(const FileArg& entry) const {
  const RString name = lastPathComponent(entry.getFileName());
  if (!name) return 0;
  for (int i = 0; i < _restrictedDirs._count; ++i) {
    const RString& directory = _restrictedDirs[i];
    // A restricted directory that does not exist is passed over without an error.
    if (!dir::dirExist(directory)) continue;
    RString candidate = directory;
    candidate += "/";
    candidate += name;
    if (file::fileExist(candidate)) return 1;
  }
  return 0;
}
