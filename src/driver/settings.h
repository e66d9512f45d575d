// The run configuration built from the command line: mode switches, values,
// the run selections (file, class and (method, line) entries) and the run log.
//
// The test prefix, the test framework, the harness kind and the run log are
// static members: the generators read them as global configuration.
#pragma once

#include <QString>

#include <cstdio>
#include <deque>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "driver/arg_role.h"
#include "driver/class_arg.h"
#include "driver/file_arg.h"
#include "driver/method_to_test.h"
#include "support/rlist.h"
#include "support/rstring.h"

struct a_reference_type;

class Settings {
 public:
  // Scans the command line once, left to right, recording options and
  // entries and reporting every error on standard error.
  Settings(int argc, char** argv);
  // Releases the entry lists and closes the run log.
  ~Settings();
  Settings(const Settings&) = delete;
  Settings& operator=(const Settings&) = delete;

  // Final checks that need the whole command line (a source file at all, an
  // existing output directory). Returns the number of errors so far.
  int checkArgs();
  // Prints the usage text on standard error.
  void printUsage();

  short metricsRequested() const { return _metric; }
  short typicalRequested() const { return _typical; }
  // 2 x (test classes requested) + (stubs requested).
  short testGenerationRequested() const { return static_cast<short>(2 * _testClass + _stubClass); }
  short oneLevelMetrics() const { return static_cast<short>(_oneLevelMetrics); }
  short restrictDirMetrics() const { return static_cast<short>(_restrictDirMetrics); }
  RString getOutputFile() const { return _outputFile; }
  RString getOutputDirectory() const { return _outputDirectory; }
  RString getClassPath() const { return _classPath; }
  // The name of the generated test suite (the value of -o).
  RString getTestTarget() const { return _testName; }

  // Appends "tag text\n" to the run log when one is open.
  static void flushLogStr(const RString& tag, const RString& text);

  // Runs the front end over every file entry, then records each source unit
  // and top-level class it found and links the classes to their files and
  // model entries. Returns 0, or 4 when the front end ended the compilation.
  int frontEnd();

  // --- run selections ---
  int getNbOfSourceFile() const { return _files._count; }
  FileArg& getFile(int i) const { return _files[i]; }
  // A stable copy of the name of file entry i, valid while the settings live.
  char* getSourceFileName(int i);
  int getNbOfClasses() const { return _classes._count; }
  ClassArg& getClass(int i) const { return _classes[i]; }
  int getNbOfMethodsToTest() const { return _methodsToTest._count; }
  const MethodToTest& getMethodToTest(int i) const { return _methodsToTest[i]; }

  short fileIsInList(const RString& name) const;
  short classIsInList(const RString& name) const;
  // Whether a class entry of that name has the role ARG_TEST.
  short classIsInTestList(const RString& name) const;
  // Every file (class) entry of that name takes the role.
  void setFileArg(const RString& name, _T_ARG role);
  void setClassArg(const RString& name, _T_ARG role);
  // Every class entry of that name, and the file it is linked to, takes the role.
  void setClassAndFileArg(const RString& name, _T_ARG role);
  void addAnalyzedFile(const RString& name);
  void addAnalyzedClass(const RString& name);
  // Links a class named className to the first file entry named fileName and
  // to its model entry, as linkDeclaredClass does with className as both its
  // simple and its qualified name; nothing happens without a file entry
  // named fileName or without a class entry named className.
  void updateClassInformation(const RString& className, const RString& fileName, a_reference_type* type);
  // Gives a class declared in the file entry named fileName its one class
  // entry, keyed by its model entry, and returns it (null without such a file
  // entry). The entry is, in this order: the one the model entry has
  // already; the first class named on the command line, by simpleName or by
  // qualifiedName, that is not linked yet; a new entry with the role of a
  // class named on the command line that another class of that name took
  // already; the first entry named simpleName that is not linked yet (made
  // by addAnalyzedClass); a new analysed entry. Every other class named on
  // the command line that names it is linked to it as well, without being
  // listed by the file, so that it counts as found and its role is checked.
  ClassArg* linkDeclaredClass(const RString& fileName, a_reference_type* type, const RString& simpleName,
                              const RString& qualifiedName);
  // The class entry of a model entry, or null.
  ClassArg* classOf(const a_reference_type* type) const;
  // The class entry, and the file entry it is listed by, take the role.
  void setClassAndFileArg(ClassArg& entry, _T_ARG role);
  // A class to stub that no file entry holds (one read through the class
  // path): a new file entry named name, holding a new class entry named name
  // linked to the model entry, both to stub. Returns the file entry.
  FileArg& addStubForClassPathType(const RString& name, a_reference_type* type);
  // Spreads the (method, line) couples over the file and class entries.
  void DispatchMethodToTest();
  // Reports each class named on the command line that the analysis did not
  // find, then adds the problems of every class entry (and the classes named
  // with both roles) to the error count; returns it.
  int checkAfterAnalysis();
  // Whether one of the -restrict_dir_metrics directories holds the entry's file.
  short isFileInRestrictedMetricDir(const FileArg& entry) const;

  static RString _testPrefix;
  static RString _testTarget;
  static RString _optionMidlet;
  static RString _logFileName;
  static FILE* _logFile;

 private:
  int scanOption(int i, int argc, char** argv);
  int scanList(int i, int argc, char** argv, _T_ARG role);
  int scanCouples(int i, int argc, char** argv);
  int scanSourceFiles(int i, int argc, char** argv);
  void addNameToRole(const RString& name, _T_ARG role);
  void reportCommandLineError(const char* argument);
  void reportMissingFile(const char* argument);
  FileArg* findFile(const RString& name) const;
  ClassArg* findClass(const RString& name) const;
  FileArg& appendFile(FileArg entry);
  ClassArg& appendClass(ClassArg entry);
  // The class entries named on the command line as simpleName or as
  // qualifiedName (both spelt as the model spells names), in command-line
  // order, each once.
  std::vector<ClassArg*> requestsNaming(const RString& simpleName, const RString& qualifiedName) const;
  // The first entry named name made by addAnalyzedClass that is linked to
  // no model entry yet, or null.
  ClassArg* firstUnlinkedClass(const RString& name);
  void linkClass(ClassArg& entry, a_reference_type* type, FileArg& file);
  static void closeLog();

  int _oneLevelMetrics = 0;
  int _restrictDirMetrics = 0;
  RList<RString> _restrictedDirs;
  RList<FileArg> _files;
  RList<ClassArg> _classes;
  RList<MethodToTest> _methodsToTest;
  // First entry of each name in _files and in _classes, the class entries
  // named on the command line by the name as written (spelt as the model
  // spells names), the entries addAnalyzedClass made that may still wait for
  // their link, and the class entry of each model entry: the front end adds
  // an entry per source and per top-level class, so lookups must not scan.
  std::unordered_map<std::string, int> _fileIndex;
  std::unordered_map<std::string, ClassArg*> _classIndex;
  std::unordered_map<std::string, std::deque<ClassArg*>> _awaitingLink;
  std::unordered_map<std::string, std::vector<std::pair<int, ClassArg*>>> _requestIndex;  // (order, entry)
  std::unordered_map<const a_reference_type*, ClassArg*> _classByType;
  int _requestCount = 0;
  // Classes named on the command line with one role whose class took another.
  int _roleConflicts = 0;
  short _metric = 0;
  short _testClass = 0;
  short _stubClass = 0;
  short _typical = 0;
  RString _outputFile = "";
  RString _classPath = "";
  RString _outputDirectory = "";
  RString _testName = "mainTest";
  int _nbErrors = 0;

  QString _fileErrorTemplate;
  QString _parseErrorTemplate;
  std::deque<std::string> _sourceFileNames;
};
