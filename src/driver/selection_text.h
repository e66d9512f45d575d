// Text rules shared by the run selections: reading a couple's line number and
// the simple name of a qualified method name.
#pragma once

#include "support/rstring.h"

namespace selection_text {

// The line number of a couple, read the way atoi reads it; null reads as 0.
int lineNumber(const RString& line);

// The part of a method name after its last '.', or the whole name.
RString simpleMethodName(const RString& name);

// The part of a method name before its last '.', or the whole name.
RString classPart(const RString& name);

}  // namespace selection_text
