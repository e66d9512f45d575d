// Jars, zips and jmods on the class path, read through minizip. An archive is
// opened once and kept open; its central directory is indexed once into a
// hash map from binary class name to the entry's position, so a lookup is one
// probe and reading a class seeks straight to its entry. Only entries named
// "<binary name>.class" whose every component is a Java identifier are
// indexed; others (resources, META-INF, hostile names such as
// "../evil/X.class") are ignored.
//
// A jmod is a zip preceded by the 4-byte header "JM" 0x01 0x00 whose classes
// live under "classes/"; minizip locates the zip after the header, and the
// prefix is stripped from indexed names.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>


namespace frontend {

enum class ArchiveStatus : std::uint8_t {
  Ok,
  NotFound,    // no such class in the archive
  CannotOpen,  // missing or unreadable file
  Corrupt,     // not a zip, bad central directory, bad entry, CRC mismatch
  TooLarge,    // an entry or the directory goes past the sane limits
};

// A short English description of status, for logs and tests.
std::string_view archiveStatusText(ArchiveStatus status);

// The largest uncompressed entry read (a guard against zip bombs).
inline constexpr std::uint64_t kMaxArchiveEntrySize = 256u << 20;
// The most central-directory entries indexed.
inline constexpr std::uint64_t kMaxArchiveEntries = 4u << 20;

class ZipArchive {
 public:
  enum class Kind : std::uint8_t { Zip, Jmod };

  ZipArchive();
  ~ZipArchive();
  ZipArchive(ZipArchive&&) noexcept;
  ZipArchive& operator=(ZipArchive&&) noexcept;

  // Opens the archive at path and indexes its central directory into out.
  // A Jmod must start with the jmod header; its classes are those under
  // "classes/". maxEntrySize bounds what readClass will inflate. On failure
  // error holds a short reason.
  static ArchiveStatus open(const std::string& path, Kind kind, ZipArchive& out, std::string& error,
                            std::uint64_t maxEntrySize = kMaxArchiveEntrySize);
  // Like open, over an archive already in memory; name stands for its path
  // in path() and messages. The bytes are read in place: the caller keeps
  // them alive and unchanged while the archive lives.
  static ArchiveStatus openBytes(std::string name, std::string_view bytes, Kind kind, ZipArchive& out,
                                 std::string& error, std::uint64_t maxEntrySize = kMaxArchiveEntrySize);

  // The path the archive was opened from.
  const std::string& path() const { return _path; }
  // Whether the archive holds the class binaryName ("java/util/List").
  bool contains(std::string_view binaryName) const;
  // Reads the bytes of class binaryName into out. NotFound when absent;
  // Corrupt or TooLarge (with error set) when the entry cannot be read.
  // Any thread may call this and readModuleInfo at once: the entries are
  // read one at a time.
  ArchiveStatus readClass(std::string_view binaryName, std::string& out, std::string& error) const;
  // Reads the module descriptor at the top of the classes ("module-info.class",
  // in a jmod "classes/module-info.class"); NotFound when there is none.
  ArchiveStatus readModuleInfo(std::string& out, std::string& error) const;
  // Whether some indexed class lies in package (slashed, "java/util") or in
  // one of its subpackages.
  bool packageExists(std::string_view package) const;
  // The simple names of the classes directly in package ("" for the unnamed
  // package), in archive order; null when there are none.
  const std::vector<std::string>* classesIn(std::string_view package) const;

  // The packages that hold indexed classes directly, in no particular order.
  std::vector<std::string_view> packages() const;
  // Number of classes indexed.
  std::size_t classCount() const;
  // The binary names of the classes indexed, sorted.
  std::vector<std::string> classNames() const;
  // Number of ".class" entries ignored because their names are not safe.
  std::size_t ignoredCount() const { return _ignored; }

 private:
  struct Index;

  struct MemoryStream;

  ArchiveStatus buildIndex(std::string_view prefix, std::string& error);
  static ArchiveStatus finishOpen(std::string path, Kind kind, std::unique_ptr<Index> index, ZipArchive& out,
                                  std::string& error, std::uint64_t maxEntrySize);

  std::string _path;
  std::uint64_t _maxEntrySize = kMaxArchiveEntrySize;
  std::size_t _ignored = 0;
  // The open minizip handle and the indexes; behind a pointer so that the
  // minizip types stay out of this header.
  std::unique_ptr<Index> _index;
};

}  // namespace frontend
