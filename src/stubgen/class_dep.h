// classDep: one class that a class under test uses, as the dependency walker
// (dependancy.h) found it: its simple name and its model entry. Typical mode
// turns each record into a stub request.
#pragma once

#include "frontend/model/model.h"
#include "support/rstring.h"

struct classDep {
  RString _className;                 // the simple name, as found
  a_reference_type* _jil = nullptr;   // the class's model entry
};
