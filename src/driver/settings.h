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
  // Links the first class entry named className to the first file entry named
  // fileName and to its model entry; nothing happens without such a file entry.
  void updateClassInformation(const RString& className, const RString& fileName, a_reference_type* type);
  // Spreads the (method, line) couples over the file and class entries.
  void DispatchMethodToTest();
  // Adds the problems of every class entry to the error count; returns it.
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
  void appendFile(FileArg entry);
  void appendClass(ClassArg entry);
  static void closeLog();

  int _oneLevelMetrics = 0;
  int _restrictDirMetrics = 0;
  RList<RString> _restrictedDirs;
  RList<FileArg> _files;
  RList<ClassArg> _classes;
  RList<MethodToTest> _methodsToTest;
  // First entry of each name in _files and _classes: the front end adds an
  // entry per source and per top-level class, so lookups must not scan.
  std::unordered_map<std::string, int> _fileIndex;
  std::unordered_map<std::string, int> _classIndex;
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
