// Binary names of classes and packages as the class path and the class-file
// reader handle them ("java/util/Map$Entry", "java/util"), and the UTF-8 /
// UTF-16 conversions between archive names (UTF-8) and model names (UTF-16).
//
// A name taken from an archive, a directory or a class file is used only when
// every '/'-separated component is a Java identifier: no empty component, no
// "..", nothing that could lead a file written from it outside its directory.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace frontend {

// Whether text (UTF-16) is a Java identifier: a non-empty run that starts with
// an identifier start and goes on with identifier parts (char_class.h).
bool isJavaIdentifier(std::u16string_view text);
// Whether text (UTF-8) is a Java identifier; false for malformed UTF-8.
bool isJavaIdentifier(std::string_view text);

// Whether every '/'-separated component of name is a Java identifier. The
// empty name is not safe.
bool isSafeBinaryName(std::u16string_view name);
bool isSafeBinaryName(std::string_view name);
// Like isSafeBinaryName, but the empty name (the unnamed package) is accepted.
bool isSafePackageName(std::string_view name);

// The package part of a binary name: everything before the last '/', or ""
// for a class of the unnamed package.
std::string_view packageOf(std::string_view binaryName);
// The simple part of a binary name: everything after the last '/'.
std::string_view simpleNameOf(std::string_view binaryName);

// The parts of a dotted name as written ("java.util.Map" gives java, util,
// Map), as views into dotted.
std::vector<std::u16string_view> splitDotted(std::u16string_view dotted);

// UTF-16 to UTF-8; a lone surrogate becomes U+FFFD.
std::string toUtf8(std::u16string_view text);
// UTF-8 to UTF-16 into out. Returns false (out unspecified) when text is not
// well-formed UTF-8.
bool toUtf16(std::string_view text, std::u16string& out);

}  // namespace frontend
