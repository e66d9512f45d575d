// Text rules shared by the run selections.
#include "driver/selection_text.h"

#include <cstdlib>
#include <string>
#include <cstring>

namespace selection_text {

int lineNumber(const RString& line) {
  const char* text = line;
  // Reading stops at the first character that is no digit: "12a" gives 12, "abc" gives 0.
  return text == nullptr ? 0 : std::atoi(text);
}

RString simpleMethodName(const RString& name) {
  const char* text = name;
  if (text == nullptr) return name;
  const char* dot = std::strrchr(text, '.');
  // "p.C.run" gives "run"; a name ending in '.' gives an empty text.
  return dot == nullptr ? name : RString(dot + 1);
}

RString classPart(const RString& name) {
  const char* text = name;
  if (text == nullptr) return name;
  const char* dot = std::strrchr(text, '.');
  if (dot == nullptr) return name;
  // The part ends inside the text, so the temporary string supplies its terminator.
  return RString(std::string(text, static_cast<size_t>(dot - text)).c_str());
}

}  // namespace selection_text
