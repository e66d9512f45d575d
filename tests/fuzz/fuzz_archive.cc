// Fuzz target: the jar, zip and jmod reader, over archives in memory. The
// bytes are opened as a zip and as a jmod; the index is queried and the
// classes it lists (the first few) and the module descriptor are read.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "frontend/base/binary_name.h"
#include "frontend/classpath/zip_archive.h"

namespace {

using namespace frontend;

// Entries read per archive: enough to reach every kind of damage, few
// enough that an archive of many entries stays quick.
constexpr std::size_t kMaxReads = 16;
// What one entry may inflate to here: a run stays within the fuzzer's memory.
constexpr std::uint64_t kMaxEntrySize = 16u << 20;

void readArchive(std::string_view bytes, ZipArchive::Kind kind) {
  ZipArchive archive;
  std::string error;
  if (ZipArchive::openBytes("fuzz.jar", bytes, kind, archive, error, kMaxEntrySize) != ArchiveStatus::Ok) return;
  std::string out;
  (void)archive.readModuleInfo(out, error);
  std::size_t reads = 0;
  for (const std::string& name : archive.classNames()) {
    (void)archive.packageExists(packageOf(name));
    (void)archive.classesIn(packageOf(name));
    if (reads++ < kMaxReads) (void)archive.readClass(name, out, error);
  }
  (void)archive.readClass("p/Absent", out, error);
  (void)archive.classesIn("");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  readArchive(bytes, ZipArchive::Kind::Zip);
  readArchive(bytes, ZipArchive::Kind::Jmod);
  return 0;
}
