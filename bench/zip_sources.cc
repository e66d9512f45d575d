// Reading the .java entries of a zip archive through minizip.
#include "zip_sources.h"

#include <unzip.h>

namespace bench {

// Walks the archive's directory once and unpacks each matching entry whole into its own string. An
// entry that is too large, cannot be opened or fails to decompress is skipped silently, while a
// failed info lookup ends the walk and keeps what was gathered.
std::vector<SourceEntry> readJavaSources(const std::string& archive) {
  std::vector<SourceEntry> entries;
  unzFile zip = unzOpen64(archive.c_str());
  if (zip == nullptr) return entries;
  for (int rc = unzGoToFirstFile(zip); rc == UNZ_OK; rc = unzGoToNextFile(zip)) {
    unz_file_info64 info;
    char name[1024];
    if (unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK) break;
    const std::string entryName(name);
    // The length test comes first because size() - 5 would wrap around for a shorter name.
    if (entryName.size() < 5 || entryName.compare(entryName.size() - 5, 5, ".java") != 0) continue;
    // The limit, 268435456 bytes, keeps the size within the unsigned length and the int result of
    // the read below.
    if (info.uncompressed_size > (1u << 28)) continue;
    if (unzOpenCurrentFile(zip) != UNZ_OK) continue;
    std::string bytes(static_cast<size_t>(info.uncompressed_size), '\0');
    const int read = bytes.empty() ? 0 : unzReadCurrentFile(zip, bytes.data(), static_cast<unsigned>(bytes.size()));
    unzCloseCurrentFile(zip);
    if (read < 0) continue;
    bytes.resize(static_cast<size_t>(read));
    entries.push_back(SourceEntry{entryName, std::move(bytes)});
  }
  unzClose(zip);
  return entries;
}

}  // namespace bench
