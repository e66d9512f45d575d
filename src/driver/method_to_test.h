// One (method, line) couple given with -test_method, kept as written.
#pragma once

#include "support/rstring.h"

class MethodToTest {
 public:
  MethodToTest() = default;
  MethodToTest(const RString& method, const RString& line) : _method(method), _line(line) {}

  // The class part of the method name: everything before its last '.', or
  // the whole name when it has no '.'.
  RString GetClassName() const;

  RString _method;  // method name, normally qualified by its class with '.'
  RString _line;    // line number, still as text
};
