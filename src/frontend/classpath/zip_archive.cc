// ZipArchive: minizip handle, central-directory index and entry reading.
#include "frontend/classpath/zip_archive.h"

#include <fcntl.h>
#include <minizip/unzip.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <mutex>
#include <optional>
#include <type_traits>
#include <utility>

#include "frontend/base/binary_name.h"
#include "frontend/base/name_table.h"

namespace frontend {
namespace {

// Opens zip and jmod archives through minizip, walks the central directory once to record where
// class entries lie, and later reads single entries by that position. open and openBytes prepare
// an Index with a minizip handle and pass it to finishOpen, which runs buildIndex and empties the
// result again when that fails. Archive bytes in memory, mapped from the file or given by the
// caller, reach minizip through the callbacks of MemoryStream. Questions about names and packages
// are answered from the tables alone, while reads share the one handle and take turns under a
// mutex.
constexpr std::string_view kJmodMagic("JM\x01\x00", 4);
constexpr std::string_view kClassSuffix = ".class";
constexpr std::string_view kModuleInfo = "module-info.class";
constexpr std::size_t kMaxNameLength = 0xFFFF;  // zip name lengths are 16-bit

struct UnzCloser {
  void operator()(unzFile file) const { unzClose(file); }
};
using UnzHandle = std::unique_ptr<std::remove_pointer_t<unzFile>, UnzCloser>;

// Closes the entry opened by unzOpenCurrentFile when the scope ends unless
// the result was taken with finish() (which reports the CRC check).
class OpenEntry {
 public:
  explicit OpenEntry(unzFile file) : _file(file) {}
  ~OpenEntry() {
    if (_file != nullptr) unzCloseCurrentFile(_file);
  }
  OpenEntry(const OpenEntry&) = delete;
  OpenEntry& operator=(const OpenEntry&) = delete;
  // Clears _file first, so the destructor does not close the entry again. The result tells about
  // the CRC only after all data was read, as minizip does not compare it earlier.
  int finish() { return unzCloseCurrentFile(std::exchange(_file, nullptr)); }

 private:
  unzFile _file;
};

bool startsWithJmodMagic(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  char header[4] = {};
  const std::size_t got = std::fread(header, 1, sizeof header, file);
  std::fclose(file);
  // The count matters: header starts zeroed and the magic ends in a zero byte, so a file of just
  // its first three bytes would otherwise match.
  return got == sizeof header && std::string_view(header, sizeof header) == kJmodMagic;
}

// Whether bytes start with the jmod header.
bool startsWithJmodMagic(std::string_view bytes) { return bytes.starts_with(kJmodMagic); }

// Reads the entry at position of file, of at most maxEntrySize bytes, checking its CRC.
ArchiveStatus readEntry(unzFile file, const unz64_file_pos& position, std::uint64_t maxEntrySize, std::string& out,
                        std::string& error) {
  unz_file_info64 info{};
  if (unzGoToFilePos64(file, &position) != UNZ_OK ||
      unzGetCurrentFileInfo64(file, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) {
    error = "bad central directory entry";
    return ArchiveStatus::Corrupt;
  }
  // Checked on the declared size before anything is allocated or inflated. The loop below never
  // reads past that size, so the limit holds for the real data too.
  if (info.uncompressed_size > maxEntrySize) {
    error = "entry of " + std::to_string(info.uncompressed_size) + " bytes exceeds the limit";
    return ArchiveStatus::TooLarge;
  }
  if ((info.flag & 1) != 0) {
    error = "encrypted entry";
    return ArchiveStatus::Corrupt;
  }
  if (unzOpenCurrentFile(file) != UNZ_OK) {
    error = "bad local header or unsupported compression";
    return ArchiveStatus::Corrupt;
  }
  OpenEntry entry(file);
  // The buffer grows with the data really read, so that the size a damaged
  // entry declares costs nothing until its data bears it out.
  const auto declared = static_cast<std::size_t>(info.uncompressed_size);
  // Starts at four times the compressed size, at least 64 KiB, capped at the declared size. With
  // 102400 compressed and 1048576 declared bytes the buffer goes from 409600 to 819200 to 1048576.
  // The floor keeps the buffer of a non-empty entry above zero, from where doubling would get
  // nowhere.
  out.resize(std::min<std::size_t>(declared, std::max<std::uint64_t>(info.compressed_size * 4, 64u << 10)));
  std::size_t got = 0;
  while (got < declared) {
    if (got == out.size()) out.resize(std::min(declared, out.size() * 2));
    // A gibibyte per call fits both the unsigned length and the int that minizip returns.
    const std::size_t chunk = std::min<std::size_t>(out.size() - got, 1u << 30);
    const int n = unzReadCurrentFile(file, out.data() + got, static_cast<unsigned>(chunk));
    // Zero means the data ended early, a negative value an error; both show below as a size short
    // of the declared one.
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  if (got != declared) {
    out.clear();
    error = "entry data is truncated or corrupt";
    return ArchiveStatus::Corrupt;
  }
  if (entry.finish() != UNZ_OK) {
    out.clear();
    error = "entry fails its CRC check";
    return ArchiveStatus::Corrupt;
  }
  return ArchiveStatus::Ok;
}

}  // namespace

// An archive in memory as minizip reads a file: a position over the bytes.
struct ZipArchive::MemoryStream {
  std::string_view bytes;
  std::uint64_t position = 0;

  static voidpf open(voidpf opaque, const void* /*name*/, int mode) {
    // Only reading is offered: a write mode gets no stream.
    if ((mode & ZLIB_FILEFUNC_MODE_WRITE) != 0) return nullptr;
    auto* stream = static_cast<MemoryStream*>(opaque);
    stream->position = 0;
    return stream;
  }
  static uLong read(voidpf /*opaque*/, voidpf handle, void* buffer, uLong size) {
    auto* stream = static_cast<MemoryStream*>(handle);
    // At the end a read gives 0 bytes, and a read across the end gives what is left. minizip takes
    // the short count as the end of the data, because the error callback reports no failure.
    if (stream->position >= stream->bytes.size()) return 0;
    const std::uint64_t n = std::min<std::uint64_t>(size, stream->bytes.size() - stream->position);
    std::memcpy(buffer, stream->bytes.data() + stream->position, static_cast<std::size_t>(n));
    stream->position += n;
    return static_cast<uLong>(n);
  }
  static uLong write(voidpf /*opaque*/, voidpf /*handle*/, const void* /*buffer*/, uLong /*size*/) { return 0; }
  static ZPOS64_T tell(voidpf /*opaque*/, voidpf handle) { return static_cast<MemoryStream*>(handle)->position; }
  // Positions past the end are refused, as are those before the start.
  static long seek(voidpf /*opaque*/, voidpf handle, ZPOS64_T offset, int origin) {
    auto* stream = static_cast<MemoryStream*>(handle);
    std::uint64_t base = 0;
    switch (origin) {
      case ZLIB_FILEFUNC_SEEK_SET: base = 0; break;
      case ZLIB_FILEFUNC_SEEK_CUR: base = stream->position; break;
      case ZLIB_FILEFUNC_SEEK_END: base = stream->bytes.size(); break;
      default: return -1;
    }
    // Compares by subtraction so that base + offset cannot overflow. With 100 bytes and position
    // 60, a relative seek by 40 lands on the end and is accepted; by 41 it fails, as 60 is more
    // than 59. A negative offset arrives as a huge unsigned number and fails the first test.
    if (offset > stream->bytes.size() || base > stream->bytes.size() - offset) return -1;
    stream->position = base + offset;
    return 0;
  }
  static int close(voidpf /*opaque*/, voidpf /*handle*/) { return 0; }
  static int error(voidpf /*opaque*/, voidpf /*handle*/) { return 0; }

  zlib_filefunc64_def functions() {
    zlib_filefunc64_def def{};
    def.zopen64_file = &MemoryStream::open;
    def.zread_file = &MemoryStream::read;
    def.zwrite_file = &MemoryStream::write;
    def.ztell64_file = &MemoryStream::tell;
    def.zseek64_file = &MemoryStream::seek;
    def.zclose_file = &MemoryStream::close;
    def.zerror_file = &MemoryStream::error;
    // minizip copies the table but keeps this pointer, so the stream must stay at its address
    // while a handle uses it.
    def.opaque = this;
    return def;
  }
};

namespace {

// A file mapped into memory, read-only, while the object lives.
class MappedFile {
 public:
  MappedFile() = default;
  ~MappedFile() {
    if (_bytes.data() != nullptr) ::munmap(const_cast<char*>(_bytes.data()), _bytes.size());
  }
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  // Maps the regular file at path of size bytes (not empty); false when it
  // cannot be opened or mapped.
  bool map(const std::string& path, std::size_t size) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    // The mapping outlives the descriptor, which can therefore be closed at once whether or not
    // mmap succeeded.
    void* at = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    ::close(fd);
    if (at == MAP_FAILED) return false;
    _bytes = std::string_view(static_cast<const char*>(at), size);
    return true;
  }
  std::string_view bytes() const { return _bytes; }

 private:
  std::string_view _bytes;
};

}  // namespace

// Member order matters: destruction runs from the last to the first, so handle is closed while the
// stream and the mapping it reads still exist.
struct ZipArchive::Index {
  struct Entry {
    unz64_file_pos position;
  };
  // A file archive is read through a mapping of it: minizip reads the
  // central directory a few bytes at a time, which through stdio costs a
  // locked call each.
  MappedFile mapped;
  std::unique_ptr<MemoryStream> memory;  // what the handle reads, for an archive in memory
  UnzHandle handle;
  std::mutex reading;  // the handle reads one entry at a time
  NameMap<Entry> classes;                       // binary name -> entry
  std::optional<Entry> moduleInfo;              // "<prefix>module-info.class"
  NameMap<std::vector<std::string>> packages;   // package -> simple names
  NameSet packagePrefixes;                      // every package and its ancestors
};

std::string_view archiveStatusText(ArchiveStatus status) {
  switch (status) {
    case ArchiveStatus::Ok: return "ok";
    case ArchiveStatus::NotFound: return "not found";
    case ArchiveStatus::CannotOpen: return "cannot open";
    case ArchiveStatus::Corrupt: return "corrupt archive";
    case ArchiveStatus::TooLarge: return "too large";
  }
  return "unknown";
}

// Defaulted here, where Index is complete, because unique_ptr needs the full type to delete it. A
// moved-from archive has no index and answers like an empty one.
ZipArchive::ZipArchive() = default;
ZipArchive::~ZipArchive() = default;
ZipArchive::ZipArchive(ZipArchive&&) noexcept = default;
ZipArchive& ZipArchive::operator=(ZipArchive&&) noexcept = default;

ArchiveStatus ZipArchive::open(const std::string& path, Kind kind, ZipArchive& out, std::string& error,
                               std::uint64_t maxEntrySize) {
  // Drops whatever out held, so a failure leaves it empty instead of with the former archive.
  out = ZipArchive();
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
    error = "no such file";
    return ArchiveStatus::CannotOpen;
  }
  // A jmod is a zip behind a four-byte header. minizip looks for the central directory from the
  // end and allows for bytes before the zip, so the header need not be cut off.
  if (kind == Kind::Jmod && !startsWithJmodMagic(path)) {
    error = "no jmod header";
    return ArchiveStatus::Corrupt;
  }
  auto index = std::make_unique<Index>();
  // mmap refuses a length of zero, so an empty file takes the other branch, as does one that
  // cannot be mapped; there minizip opens the path itself.
  if (info.st_size > 0 && index->mapped.map(path, static_cast<std::size_t>(info.st_size))) {
    index->memory = std::make_unique<MemoryStream>();
    index->memory->bytes = index->mapped.bytes();
    zlib_filefunc64_def functions = index->memory->functions();
    index->handle.reset(unzOpen2_64(path.c_str(), &functions));
  } else {
    index->handle.reset(unzOpen64(path.c_str()));
  }
  return finishOpen(path, kind, std::move(index), out, error, maxEntrySize);
}

ArchiveStatus ZipArchive::openBytes(std::string name, std::string_view bytes, Kind kind, ZipArchive& out,
                                    std::string& error, std::uint64_t maxEntrySize) {
  out = ZipArchive();
  if (kind == Kind::Jmod && !startsWithJmodMagic(bytes)) {
    error = "no jmod header";
    return ArchiveStatus::Corrupt;
  }
  auto index = std::make_unique<Index>();
  index->memory = std::make_unique<MemoryStream>();
  // Only a view is kept, so the caller's buffer must stay alive and unchanged as long as the
  // archive.
  index->memory->bytes = bytes;
  zlib_filefunc64_def functions = index->memory->functions();
  index->handle.reset(unzOpen2_64(name.c_str(), &functions));
  return finishOpen(std::move(name), kind, std::move(index), out, error, maxEntrySize);
}

// Takes the opened handle of index (null when minizip could not open the
// archive) and indexes the central directory.
ArchiveStatus ZipArchive::finishOpen(std::string path, Kind kind, std::unique_ptr<Index> index, ZipArchive& out,
                                     std::string& error, std::uint64_t maxEntrySize) {
  if (!index->handle) {
    error = "not a zip archive or bad central directory";
    return ArchiveStatus::Corrupt;
  }
  out._path = std::move(path);
  out._maxEntrySize = maxEntrySize;
  out._index = std::move(index);
  const ArchiveStatus status = out.buildIndex(kind == Kind::Jmod ? "classes/" : "", error);
  // Frees a half-built index and closes its handle, so out holds either a full index or none.
  if (status != ArchiveStatus::Ok) out = ZipArchive();
  return status;
}

// Walks the central directory once. Each ".class" entry under prefix with a
// safe name goes into the class map (the first of duplicates wins) and its
// package into the package tables.
ArchiveStatus ZipArchive::buildIndex(std::string_view prefix, std::string& error) {
  unzFile file = _index->handle.get();
  // One more than the longest name, leaving room for the NUL that minizip adds.
  std::string name(kMaxNameLength + 1, '\0');
  unz_global_info64 global{};
  if (unzGetGlobalInfo64(file, &global) != UNZ_OK) {
    error = "bad central directory";
    return ArchiveStatus::Corrupt;
  }
  // An archive without entries is valid and gives empty tables; there is no first record to go to.
  if (global.number_entry == 0) return ArchiveStatus::Ok;
  std::uint64_t seen = 0;
  int step = unzGoToFirstFile(file);
  while (step == UNZ_OK) {
    // Counts all entries, not just classes, so a huge directory of other files is cut off too.
    if (++seen > kMaxArchiveEntries) {
      error = "too many entries";
      return ArchiveStatus::TooLarge;
    }
    unz_file_info64 info{};
    if (unzGetCurrentFileInfo64(file, &info, name.data(), static_cast<uLong>(name.size()), nullptr, 0, nullptr, 0) !=
        UNZ_OK) {
      error = "bad central directory entry";
      return ArchiveStatus::Corrupt;
    }
    // Views the buffer that the next round overwrites, which is why the tables get copies.
    const std::string_view entryName(name.data(), std::min<std::size_t>(info.size_filename, kMaxNameLength));
    // Tested before the class branch, whose suffix this name also has, so the descriptor is not
    // listed as a class. The exact length rules out a module-info.class in a deeper directory.
    if (entryName.size() == prefix.size() + kModuleInfo.size() && entryName.starts_with(prefix) &&
        entryName.ends_with(kModuleInfo)) {
      Index::Entry entry{};
      if (unzGetFilePos64(file, &entry.position) != UNZ_OK) {
        error = "bad central directory entry";
        return ArchiveStatus::Corrupt;
      }
      if (!_index->moduleInfo) _index->moduleInfo = entry;
    } else if (entryName.size() > kClassSuffix.size() + prefix.size() && entryName.starts_with(prefix) &&
        entryName.ends_with(kClassSuffix)) {
      // In a jmod, classes/java/util/List.class has 28 characters; less 8 for the prefix and 6 for
      // the suffix, 14 remain: java/util/List. The size test above makes sure that at least one
      // character is left.
      const std::string_view binary =
          entryName.substr(prefix.size(), entryName.size() - prefix.size() - kClassSuffix.size());
      if (!isSafeBinaryName(binary)) {
        ++_ignored;
      } else if (!_index->classes.contains(binary)) {
        // Packages are filled only for a name that is new, so a duplicate entry does not list its
        // class twice.
        Index::Entry entry{};
        if (unzGetFilePos64(file, &entry.position) != UNZ_OK) {
          error = "bad central directory entry";
          return ArchiveStatus::Corrupt;
        }
        _index->classes.emplace(std::string(binary), entry);
        const std::string_view package = packageOf(binary);
        _index->packages[std::string(package)].emplace_back(simpleNameOf(binary));
        // java/util/concurrent adds itself, java/util and java. Meeting a known prefix ends the
        // loop, since its ancestors went in together with it.
        for (std::string_view p = package; !p.empty() && !_index->packagePrefixes.contains(p); p = packageOf(p)) {
          _index->packagePrefixes.emplace(p);
        }
      }
    }
    step = unzGoToNextFile(file);
  }
  // Only this code means that the walk reached the end; another value, also from going to the
  // first file, means a damaged directory.
  if (step != UNZ_END_OF_LIST_OF_FILE) {
    error = "bad central directory";
    return ArchiveStatus::Corrupt;
  }
  return ArchiveStatus::Ok;
}

bool ZipArchive::contains(std::string_view binaryName) const {
  return _index && _index->classes.contains(binaryName);
}

ArchiveStatus ZipArchive::readClass(std::string_view binaryName, std::string& out, std::string& error) const {
  out.clear();
  if (!_index) return ArchiveStatus::NotFound;
  const auto found = _index->classes.find(binaryName);
  if (found == _index->classes.end()) return ArchiveStatus::NotFound;
  // The tables do not change after opening, so the lookup above goes without the lock. The lock
  // guards the handle, whose current entry and stream position are moved by a read.
  const std::lock_guard<std::mutex> lock(_index->reading);
  return readEntry(_index->handle.get(), found->second.position, _maxEntrySize, out, error);
}

ArchiveStatus ZipArchive::readModuleInfo(std::string& out, std::string& error) const {
  out.clear();
  if (!_index || !_index->moduleInfo) return ArchiveStatus::NotFound;
  const std::lock_guard<std::mutex> lock(_index->reading);
  return readEntry(_index->handle.get(), _index->moduleInfo->position, _maxEntrySize, out, error);
}

bool ZipArchive::packageExists(std::string_view package) const {
  return _index && _index->packagePrefixes.contains(package);
}

const std::vector<std::string>* ZipArchive::classesIn(std::string_view package) const {
  if (!_index) return nullptr;
  const auto found = _index->packages.find(package);
  // Points into the index, so it holds only until the archive is destroyed or assigned to.
  return found == _index->packages.end() ? nullptr : &found->second;
}

std::vector<std::string_view> ZipArchive::packages() const {
  std::vector<std::string_view> out;
  if (!_index) return out;
  out.reserve(_index->packages.size());
  // The results are views of the table's keys and live no longer than the index; their order is
  // the map's own.
  for (const auto& [package, names] : _index->packages) out.emplace_back(package);
  return out;
}

std::size_t ZipArchive::classCount() const { return _index ? _index->classes.size() : 0; }

std::vector<std::string> ZipArchive::classNames() const {
  std::vector<std::string> names;
  if (!_index) return names;
  names.reserve(_index->classes.size());
  for (const auto& [name, entry] : _index->classes) names.push_back(name);
  // Sorted so that the result does not depend on the map's order.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace frontend
