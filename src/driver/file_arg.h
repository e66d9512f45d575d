// A file entry of the run selections: a source file, its role, its
// (method, line) selection and the class entries linked to it.
#pragma once

#include "driver/arg_role.h"
#include "support/rlist.h"
#include "support/rstring.h"

class ClassArg;

class FileArg {
 public:
  FileArg() = default;
  FileArg(const RString& name, _T_ARG role) : _fileName(name), _arg(role) {}

  RString getFileName() const { return _fileName; }
  _T_ARG getArg() const { return _arg; }
  void setArg(_T_ARG role) { _arg = role; }
  // Number of class entries linked to the file.
  int getNbOfClasses() const { return _classes._count; }
  // The j-th linked class entry (clamped to the list's ends).
  ClassArg* getClass(int j) const { return _classes[j]; }

  // Adds a (method, line) couple; the line text is read like atoi.
  void AddMethodToTest(const RString& name, const RString& line);

  // Attaches a class: gives it the file's couples, lets a stub or test class
  // set the file's role, and appends it to the file's classes.
  void addClass(ClassArg* entry);

  // Gives every linked class each couple of the file, with the method name
  // reduced to the part after its last '.'.
  void DispatchTestMethod();

  int _allMethods = 1;
  RList<RString> _methodNames;
  RList<int> _methodLines;
  RString _fileName;
  _T_ARG _arg = ARG_NONE;
  RList<ClassArg*> _classes;
};
