// codeGen: the base of the walkers that each produce one Java source file
// (test case, test harness, stub). It adds to ClassParse the two text
// sections its subclasses fill while they walk, the comment block that heads
// every generated file, the J2ME flags read from the run's settings, and the
// default writing of the file: header, an empty line, the import section, an
// empty line, the class section.
#pragma once

#include <QString>

#include <ctime>
#include <functional>
#include <string>

#include "support/rstring.h"
#include "walk/class_parse.h"

class codeGen : public ClassParse {
 public:
  // Where _buildHeader takes the local date and time from.
  using LocalTimeSource = std::function<std::tm()>;

  // Computes the result file name as ClassParse does (an older file is kept
  // when keepExisting is 1), empties both sections and takes the J2ME and
  // MIDlet flags from Settings::_testTarget and Settings::_optionMidlet.
  codeGen(RString sourceFileName, RString outputDirectory, RString resultName, RString resultExtension,
          short keepExisting);
  // The same with the result name only proposed (ClassParse::ProposedName).
  codeGen(RString sourceFileName, RString outputDirectory, RString resultName, RString resultExtension,
          short keepExisting, ProposedName);
  ~codeGen() override;

  // Rebuilds _header: identity lines, the result file name (its backslashes
  // doubled, in _resultFileName too), the generator line and the local date
  // and time in asctime's layout, framed by lines of 80 slashes.
  void _buildHeader();
  // Writes header, "\n", the import section, "\n" and the class section to
  // the result file (writeGeneratedFile) and logs it with the tag "SRC". A
  // file that cannot be created is reported and nothing else happens; a
  // walker left without a result file (see ClassParse::hasResultFile)
  // writes nothing.
  void flushResults() override;
  // Whether the last flushResults wrote the result file.
  bool resultWritten() const { return _written; }

  // Replaces the clock of every later _buildHeader; an empty source restores
  // the process's local time. For reproducible output in tests.
  static void setLocalTimeSource(LocalTimeSource source);

 protected:
  // Creates the temporary of the result file (ClassParse::openResult), with
  // createDirectories making the missing directories of its path first when
  // it cannot be created without them. A file that cannot be created is
  // reported ("Error: cannot create file %1"). Returns whether it was made.
  bool openGeneratedFile(ResultFile& result, bool createDirectories = false);
  // Writes text to the temporary and puts it in place, an older file kept as
  // ClassParse::commitResult says; a file that cannot be written is reported
  // as above. Returns whether the result file now holds text.
  bool commitGeneratedFile(ResultFile& result, const std::string& text);
  // Rebuilds the header and returns the file's text: header, "\n", the
  // import section, "\n" and the class section.
  std::string generatedText();

  RString _header;
  RString _importSection;
  RString _classSection;
  short _isJ2ME = 0;
  short _isMidlet = 0;
  bool _written = false;
};

// Replaces every match of the regular expression pattern in text by
// replacement, with QRegExp semantics (case sensitive, not wildcard); "\1"
// and the like in replacement refer to the pattern's captures, and with no
// capturing parentheses the replacement is inserted literally. All three are
// in the local 8-bit encoding. A null text stays null; a null pattern
// changes nothing.
void changeQRString(RString& text, const char* pattern, const char* replacement);

// A translated or identity text in the local 8-bit encoding, as generated
// files hold it.
RString local8Bit(const QString& text);

// time in the layout of the standard asctime function, with its final
// newline: "Thu Jan  5 03:04:05 2006\n".
RString asctimeText(const std::tm& time);
