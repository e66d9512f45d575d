// Output locations of ClassParse: the result file name computed from the
// walker's four names, the keeping of an older result file under the first
// free numbered name, the move of a stub's result into its package's
// subdirectory, and the path operations they use.
//
// Within one run no result takes another's place: each result name is first
// claimed in the run's registry (run_results.h), which numbers the names
// given out twice. Three rules keep the user's files safe: a result is
// written to a temporary file beside it and renamed into place once complete
// (support/result_file.h), so that it is never seen partial; an older result
// file is only ever renamed, never overwritten, and only in the step that
// puts the new one in place (when that renaming fails the new file is
// dropped); and a package name that could lead outside the output directory
// is refused (the walker's _resultFileName becomes "", which no file can be
// written on, and the reason is reported).
#include "walk/output_location.h"

#include <QCoreApplication>
#include <QStringList>

#include <sys/stat.h>

#include <set>
#include <string>
#include <utility>

#include "driver/messages.h"
#include "frontend/front_end.h"
#include "support/dir.h"
#include "support/file.h"
#include "walk/class_parse.h"
#include "walk/run_results.h"

namespace {

constexpr const char* kContext = "tavlinrun";
const char* const kRenamed = QT_TRANSLATE_NOOP("tavlinrun", "File: %1 has been renamed in %2\n");
const char* const kRunResult = QT_TRANSLATE_NOOP(
    "tavlinrun", "File: %1 is a result of this run already; this result is written to %2\n");
const char* const kRenameFailed =
    QT_TRANSLATE_NOOP("tavlinrun", "Error: file %1 could not be renamed in %2; the new file is not written\n");
const char* const kSourceFile = QT_TRANSLATE_NOOP(
    "tavlinrun", "Error: %1 is a source file of this run and is not overwritten; the result is not written\n");
const char* const kUnsafePackage =
    QT_TRANSLATE_NOOP("tavlinrun", "Error: package name %1 cannot be used as a directory; file %2 is not written\n");

// Whether path names one of the Java sources the front end analysed: a
// result file must never take a source's place. Files are compared by
// device and inode, so that any spelling of the path is caught.
bool isAnalysedSource(const RString& path) {
  struct stat target {};
  const char* text = path;
  if (text == nullptr || ::stat(text, &target) != 0) return false;
  static const a_compilation_unit* indexedHead = nullptr;
  static std::set<std::pair<dev_t, ino_t>> sources;
  if (indexedHead != compilation_units) {
    indexedHead = compilation_units;
    sources.clear();
    for (const a_compilation_unit* unit = compilation_units; unit != nullptr; unit = unit->next) {
      struct stat info {};
      if (unit->kind == cuk_java_source && unit->file_name != nullptr && ::stat(unit->file_name, &info) == 0) {
        sources.emplace(info.st_dev, info.st_ino);
      }
    }
  }
  return sources.count({target.st_dev, target.st_ino}) != 0;
}

RString toRString(std::string_view text) { return RString(std::string(text).c_str()); }

// directory + base + suffix + "." + extension.
RString joinResultName(const RString& directory, const RString& base, const RString& suffix,
                       const RString& extension) {
  RString name = "";
  name += directory;
  name += base;
  name += suffix;
  name += ".";
  name += extension;
  return name;
}

void report(const char* sourceText, const RString& first, const RString& second) {
  printMessage(kContext, sourceText, QStringList{fromLocal(first), fromLocal(second)});
}

}  // namespace

namespace walk {

std::string_view fileNamePart(std::string_view path) {
  const auto slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string_view directoryPart(std::string_view path) {
  const auto slash = path.rfind('/');
  if (slash == std::string_view::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string_view baseNamePart(std::string_view path) {
  const std::string_view name = fileNamePart(path);
  return name.substr(0, name.rfind('.'));  // npos keeps the whole name
}

std::string_view extensionPart(std::string_view path) {
  const std::string_view name = fileNamePart(path);
  const auto dot = name.rfind('.');
  return dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
}

bool isSafePackageName(std::string_view packageName) {
  if (packageName.empty()) return true;
  for (;;) {
    const auto dot = packageName.find('.');
    const std::string_view component = packageName.substr(0, dot);
    if (component.empty() || component.find('/') != std::string_view::npos) return false;
    if (dot == std::string_view::npos) return true;
    packageName.remove_prefix(dot + 1);
  }
}

}  // namespace walk

RString ClassParse::checkPathName(RString path) { return dir::dirExist(path) ? path : RString("."); }

RString ClassParse::getDirName(RString path) { return toRString(walk::directoryPart(walk::textOf(path))); }

RString ClassParse::getBaseName(RString path) { return toRString(walk::baseNamePart(walk::textOf(path))); }

RString ClassParse::getExtension(RString path) { return toRString(walk::extensionPart(walk::textOf(path))); }

RString ClassParse::getFileNameWithoutExtension() { return getBaseName(_resultFileName); }

void ClassParse::computeResultFileName(const RString& sourceFileName, const RString& outputDirectory,
                                       const RString& resultName, const RString& resultExtension, bool propose) {
  RString directory = "";
  if (!!outputDirectory) {
    directory = checkPathName(outputDirectory);  // a missing directory means "."
    if (!!directory) directory += "/";
  }
  const RString base = getBaseName(!resultName ? sourceFileName : resultName);
  const RString extension = !resultExtension ? getExtension(sourceFileName) : resultExtension;
  _renameCount = 0;
  if (!propose) {
    _updateResultFileName(directory, base, extension);
    return;
  }
  _resultFileName = joinResultName(directory, base, "", extension);
  _namePending = true;
  _proposedDirectory = directory;
  _proposedBase = base;
  _proposedExtension = extension;
}

bool ClassParse::settleResultFileName() {
  if (!_namePending) return hasResultFile();
  return _updateResultFileName(_proposedDirectory, _proposedBase, _proposedExtension);
}

void ClassParse::forgoResultFile() {
  _resultFileName = "";
  _namePending = false;
}

RString ClassParse::claimForTheRun(const RString& directory, const RString& baseName, const RString& extension) {
  walk::RunResults* results = walk::currentRunResults();
  if (results == nullptr) return baseName;
  const std::string given =
      results->claim(walk::textOf(directory), walk::textOf(baseName), walk::textOf(extension));
  _runSuffix = toRString(std::string_view(given).substr(walk::textOf(baseName).size()));
  if (given == walk::textOf(baseName)) return baseName;
  const RString numbered = toRString(given);
  report(kRunResult, joinResultName(directory, baseName, "", extension),
         joinResultName(directory, numbered, "", extension));
  return numbered;
}

bool ClassParse::_updateResultFileName(RString directory, RString baseName, RString extension) {
  _namePending = false;
  baseName = claimForTheRun(directory, baseName, extension);
  _resultFileName = joinResultName(directory, baseName, "", extension);
  _resultDirectory = directory;
  _resultBaseName = baseName;
  _resultExtension = extension;
  if (isAnalysedSource(_resultFileName)) {
    report(kSourceFile, _resultFileName, "");
    _resultFileName = "";
    return false;
  }
  return true;
}

bool ClassParse::openResult(ResultFile& result) const {
  return hasResultFile() && result.open(std::string(walk::textOf(_resultFileName)));
}

ResultFile::Outcome ClassParse::commitResult(ResultFile& result) {
  // With _keepExisting, an older file of the result's name goes to the first
  // free numbered name, in the same step as the new file takes its place.
  const RString target = result.target().c_str();  // _resultFileName as it was when opened
  RString candidate = "";
  if (_keepExisting != 0 && file::fileExist(target)) {
    do {
      ++_renameCount;
      RString suffix = "_";
      suffix += _renameCount;
      candidate = joinResultName(_resultDirectory, _resultBaseName, suffix, _resultExtension);
    } while (file::fileExist(candidate));
  }
  const ResultFile::Outcome outcome = result.commit(std::string(walk::textOf(candidate)));
  if (outcome == ResultFile::Outcome::OlderNotKept) {
    report(kRenameFailed, target, candidate);  // the older file stays, the new one is dropped
  } else if (outcome == ResultFile::Outcome::Written && candidate.get_length() > 0) {
    report(kRenamed, target, candidate);
  }
  return outcome;
}

ResultFile::Outcome ClassParse::writeResult(std::string_view text) {
  ResultFile result;
  if (!openResult(result)) return ResultFile::Outcome::NotWritten;
  result.write(text);
  return commitResult(result);
}

bool ClassParse::manageDirectory(RString packageName) {
  if (!hasResultFile()) return false;  // the reason was reported already
  _renameCount = 0;
  if (!walk::isSafePackageName(walk::textOf(packageName))) {
    report(kUnsafePackage, packageName, _resultFileName);
    forgoResultFile();
    return false;
  }
  RString packagePath = !packageName ? RString("") : packageName;
  packagePath.changeChar('.', '/');

  RString directory = getDirName(_resultFileName);
  if (!directory || directory == ".") {
    directory = packagePath;
  } else {
    if (!directory.endBy(RString("/"))) directory += "/";
    directory += packagePath;
  }
  dir::makeDir(directory);  // a failure shows when the file is written
  if (!!directory) directory += "/";
  return _updateResultFileName(directory, getBaseName(_resultFileName), getExtension(_resultFileName));
}
