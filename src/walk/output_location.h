// The text operations behind ClassParse's output locations
// (output_location.cc): splitting "/"-separated paths into directory, base
// name and extension, and checking that a package name can become a
// directory inside the output directory.
#pragma once

#include <string_view>

#include "support/rstring.h"

namespace walk {

// The part of path after its last "/"; the whole path without a "/".
std::string_view fileNamePart(std::string_view path);
// The part of path before its last "/"; "/" when that "/" is the first
// character; "." when path has no "/".
std::string_view directoryPart(std::string_view path);
// The file name up to, not including, its last "."; the whole file name
// when it has no ".".
std::string_view baseNamePart(std::string_view path);
// The file name after its last "."; "" when it has no ".".
std::string_view extensionPart(std::string_view path);

// True when every "."-separated component of packageName is non-empty and
// holds no "/", so that the package's directory is a chain of
// subdirectories: no "..", no absolute path, no empty level. The empty
// name (the unnamed package) is accepted: it adds no directory.
bool isSafePackageName(std::string_view packageName);

// The text of s, "" for a null string.
inline std::string_view textOf(const RString& s) {
  const char* text = s;
  return text == nullptr ? std::string_view() : std::string_view(text);
}

}  // namespace walk
