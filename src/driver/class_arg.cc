// Operations of a class entry of the run selections.
#include "driver/class_arg.h"

#include "driver/file_arg.h"
#include "driver/selection_text.h"

void ClassArg::AddMethodToTest(const RString& name, const RString& line) {
  AddMethodToTest(name, selection_text::lineNumber(line));
}

// Both lists grow together, so index i in each is one couple. The first couple also ends the
// default of selecting all methods.
void ClassArg::AddMethodToTest(const RString& name, int line) {
  _allMethods = 0;
  _methodNames.add(name);
  _methodLines.add(line);
}

void ClassArg::updateInfo(a_reference_type* type, FileArg* file) {
  _jil = type;
  _file = file;
  // addClass copies the file's couples into this entry and reads its role, so the role should be
  // set before linking.
  if (file != nullptr) file->addClass(this);
  _updated = 1;
}

int ClassArg::checkAfterAnalysis() {
  int problems = 0;
  if (!_className) ++problems;
  if (_updated == 0) ++problems;
  if (_jil == nullptr) ++problems;
  // Without a file there is no role to compare or take over. A named entry that was never linked
  // returns 3: not updated, no model entry, no file.
  if (_file == nullptr) return problems + 1;
  const _T_ARG fileRole = _file->getArg();
  if ((fileRole == ARG_TEST && _arg == ARG_STUB) || (fileRole == ARG_STUB && _arg == ARG_TEST)) {
    ++problems;
  }
  if (_arg != ARG_STUB && _arg != ARG_TEST) _arg = fileRole;
  return problems;
}
