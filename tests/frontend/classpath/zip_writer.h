// Test helper: writes zip archives with minizip's zip API, so tests can build
// jars (and jmods, with the header put in front) holding exactly the entries
// they need, hostile names included.
#pragma once

#include <minizip/zip.h>

#include <string>
#include <utility>
#include <vector>

namespace testing_zip {

struct ZipEntry {
  std::string name;
  std::string bytes;
  bool deflate = true;
};

// Writes entries to path; false when minizip fails.
inline bool writeZip(const std::string& path, const std::vector<ZipEntry>& entries) {
  zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
  if (zip == nullptr) return false;
  bool ok = true;
  for (const ZipEntry& entry : entries) {
    zip_fileinfo info{};
    ok = ok && zipOpenNewFileInZip64(zip, entry.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                     entry.deflate ? Z_DEFLATED : 0, Z_DEFAULT_COMPRESSION, 0) == ZIP_OK;
    ok = ok && zipWriteInFileInZip(zip, entry.bytes.data(), static_cast<unsigned>(entry.bytes.size())) == ZIP_OK;
    ok = ok && zipCloseFileInZip(zip) == ZIP_OK;
  }
  return zipClose(zip, nullptr) == ZIP_OK && ok;
}

}  // namespace testing_zip
