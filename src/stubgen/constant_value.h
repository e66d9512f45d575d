// The value of a constant variable (a static final field of a primitive type
// or String whose initializer is a constant expression), as a Java literal of
// the field's type. A stub keeps it: code compiled against the stub may use
// the constant where Java needs a constant, as a case label, and distinct
// constants must stay distinct there.
#pragma once

#include <optional>
#include <string>

#include "frontend/model/model.h"

namespace stubgen {

// The literal of the field's value ("10", "(char) 13", "1099511627776L",
// "\"on\"", "0x1.0p-1"), or nothing when the field is no static constant
// of a source, or its value cannot be computed.
std::optional<std::string> constantLiteral(const a_variable* field);

}  // namespace stubgen
