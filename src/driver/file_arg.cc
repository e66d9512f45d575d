// Operations of a file entry of the run selections.
#include "driver/file_arg.h"

#include "driver/class_arg.h"
#include "driver/selection_text.h"

void FileArg::AddMethodToTest(const RString& name, const RString& line) {
  _allMethods = 0;
  _methodNames.add(name);
  _methodLines.add(selection_text::lineNumber(line));
}

// Copies the couples present at link time, names unreduced; couples added to the file later reach
// the class only through DispatchTestMethod.
void FileArg::addClass(ClassArg* entry) {
  for (int i = 0; i < _methodNames._count; ++i) {
    entry->AddMethodToTest(_methodNames[i], _methodLines[i]);
  }
  // The last stub or test class linked decides the file's role; a class with another role leaves
  // it unchanged.
  if (entry->_arg == ARG_STUB || entry->_arg == ARG_TEST) _arg = entry->_arg;
  _classes.add(entry);
}

void FileArg::DispatchTestMethod() {
  for (int c = 0; c < _classes._count; ++c) {
    ClassArg* entry = _classes[c];
    for (int m = 0; m < _methodNames._count; ++m) {
      entry->AddMethodToTest(selection_text::simpleMethodName(_methodNames[m]), _methodLines[m]);
    }
  }
}
