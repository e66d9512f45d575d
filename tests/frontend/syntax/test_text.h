// Test helper: UTF-16 text shown in ASCII in failure messages, non-ASCII and
// control characters as \uXXXX.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace frontend {

inline std::string ascii(std::u16string_view text) {
  std::string out;
  for (const char16_t c : text) {
    if (c >= 0x20 && c < 0x7F) {
      out.push_back(static_cast<char>(c));
    } else {
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "\\u%04X", static_cast<unsigned>(c));
      out += buffer;
    }
  }
  return out;
}

}  // namespace frontend
