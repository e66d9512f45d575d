// Benchmark helper: the .java entries of a zip archive (such as a JDK's
// src.zip), read into memory through minizip.
#pragma once

#include <string>
#include <vector>

namespace bench {

struct SourceEntry {
  std::string name;   // path inside the archive
  std::string bytes;  // the file's contents
};

// Every entry of archive whose name ends in ".java"; empty when the archive
// cannot be read.
std::vector<SourceEntry> readJavaSources(const std::string& archive);

}  // namespace bench
