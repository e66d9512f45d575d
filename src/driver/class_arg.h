// A class entry of the run selections: a class named on the command line or
// found by the analysis, its role, its (method, line) selection and, once
// linked, its model entry and file entry.
#pragma once

#include "driver/arg_role.h"
#include "support/rlist.h"
#include "support/rstring.h"

struct a_reference_type;
class FileArg;

class ClassArg {
 public:
  ClassArg() = default;
  ClassArg(const RString& name, _T_ARG role) : _className(name), _arg(role) {}

  // The class name as written or as found by the analysis.
  RString getClassName() const { return _className; }
  // The class's model entry, or null while it is not linked.
  a_reference_type* getJilPointer() const { return _jil; }
  // The file entry the class is linked to, or null.
  FileArg* getFile() const { return _file; }
  _T_ARG getArg() const { return _arg; }
  void setArg(_T_ARG role) { _arg = role; }

  // Adds a (method, line) couple; the line text is read like atoi.
  void AddMethodToTest(const RString& name, const RString& line);
  void AddMethodToTest(const RString& name, int line);

  // Links the class to its model entry and file entry and attaches it to the file.
  void updateInfo(a_reference_type* type, FileArg* file);

  // Counts the problems of a class selection after the analysis (unnamed,
  // never linked, no model entry, no file, role conflicting with its file's)
  // and lets an unassigned class take its file's role. Returns the count.
  int checkAfterAnalysis();

  RString _className;
  _T_ARG _arg = ARG_NONE;
  int _allMethods = 1;
  RList<RString> _methodNames;
  RList<int> _methodLines;
  short _updated = 0;
  a_reference_type* _jil = nullptr;
  FileArg* _file = nullptr;
};
