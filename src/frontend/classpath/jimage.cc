// The runtime-image reader: header and table checks, the hashed lookup,
// location decoding, the package map and the zip decompressor.
#include "frontend/classpath/jimage.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <limits>

#include "frontend/base/binary_name.h"

namespace frontend {
namespace {

// Looks up and reads resources in a runtime image through its hashed index. Opening fixes the byte
// order from the magic, locates the tables and then decodes every location once to build the
// package map, so the table bounds must be set before that map is built. A class request goes from
// package to modules, from each module to a full resource name, through the hash tables to a
// location, and from there to the bytes, inflated if they are stored compressed. Name parts are
// offsets into one shared string table. Lookups after opening change nothing in the image.
constexpr std::uint32_t kImageMagic = 0xCAFEDADA;
constexpr std::uint32_t kCompressedMagic = 0xCAFEFAFA;
constexpr std::uint32_t kHashSeed = 0x01000193;
constexpr std::uint32_t kMajorVersion = 1;
// Seven four-byte words, 28 bytes; the redirect table starts right after them.
constexpr std::uint64_t kHeaderSize = 7 * 4;
// magic u4, compressed size u8, uncompressed size u8, decompressor name u4,
// decompressor config u4, terminal flag u1
constexpr std::size_t kCompressedHeaderSize = 4 + 8 + 8 + 4 + 4 + 1;
// Stacked compressions deeper than this are taken as corruption.
constexpr int kMaxCompressionLayers = 8;

// The attribute kinds of a location entry, with the codes stored in the image. Their order
// matters: decode takes all kinds up to kExtension as string offsets and those from
// kAttributeCount on as unknown.
enum Attribute : unsigned {
  kEnd = 0,
  kModule = 1,
  kParent = 2,
  kBase = 3,
  kExtension = 4,
  kOffset = 5,
  kCompressed = 6,
  kUncompressed = 7,
  kAttributeCount = 8,
};

// Builds the value from the most significant byte down, whichever end that is stored at. The bytes
// 01 02 00 00 give 0x0201 when little-endian and 0x01020000 when big-endian. The caller must have
// checked that at + width lies within bytes, and width may be at most 8.
std::uint64_t readUnsigned(std::string_view bytes, std::size_t at, std::size_t width, bool bigEndian) {
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < width; ++i) {
    const auto byte = static_cast<unsigned char>(bytes[at + (bigEndian ? i : width - 1 - i)]);
    value = (value << 8) | byte;
  }
  return value;
}

// Inflates a zlib stream into exactly size bytes.
bool inflateZlib(std::string_view input, std::uint64_t size, std::string& out) {
  out.clear();
  z_stream stream{};
  if (inflateInit(&stream) != Z_OK) return false;
  // The cast is for zlib's non-const input pointer; inflate only reads through it.
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data()));
  stream.avail_in = static_cast<uInt>(input.size());
  // The output grows with what really inflates, so that the size a damaged
  // header declares costs nothing until the data bears it out; one byte of
  // room past that size shows a resource that inflates to more.
  out.resize(static_cast<std::size_t>(std::min<std::uint64_t>(size + 1, std::max<std::uint64_t>(input.size() * 4, 4096))));
  std::size_t filled = 0;
  int result = Z_OK;
  for (;;) {
    // Set anew each round, because growing the string may have moved its buffer.
    stream.next_out = reinterpret_cast<Bytef*>(out.data() + filled);
    stream.avail_out = static_cast<uInt>(out.size() - filled);
    result = inflate(&stream, Z_NO_FLUSH);
    filled = out.size() - stream.avail_out;
    // Leaves on the end of the stream as well as on errors; the return statement tells them apart.
    if (result != Z_OK) break;
    if (stream.avail_out != 0) {
      if (stream.avail_in == 0) break;  // the input ends before the stream does
      continue;
    }
    if (out.size() > size) break;  // more than declared
    // Doubles up to one byte past the declared size. With 1000 bytes of input and 100000 declared,
    // the buffer goes 4096, 8192, 16384, 32768, 65536 and then 100001.
    out.resize(static_cast<std::size_t>(std::min<std::uint64_t>(size + 1, std::uint64_t{out.size()} * 2)));
  }
  inflateEnd(&stream);
  out.resize(filled);
  // Both conditions are needed: a damaged stream can stop at the right length, and an intact one
  // can hold fewer bytes than declared.
  return result == Z_STREAM_END && filled == size;
}

}  // namespace

std::string_view imageStatusText(ImageStatus status) {
  switch (status) {
    case ImageStatus::Ok: return "ok";
    case ImageStatus::NotFound: return "not found";
    case ImageStatus::CannotOpen: return "cannot open";
    case ImageStatus::Corrupt: return "corrupt runtime image";
    case ImageStatus::UnsupportedVersion: return "unsupported runtime image version";
    case ImageStatus::UnsupportedCompression: return "unsupported resource compression";
    case ImageStatus::TooLarge: return "too large";
  }
  return "unknown";
}

// Must give the same values as the hash the image was built with, or lookups land in the wrong
// slots. The cast keeps bytes from 0x80 up from being sign-extended, the multiplication wraps at
// 32 bits, and the mask clears the top bit of the result.
std::uint32_t JImage::hash(std::string_view name, std::uint32_t seed) {
  for (const char c : name) seed = (seed * 0x01000193u) ^ static_cast<unsigned char>(c);
  return seed & 0x7FFFFFFFu;
}

// Does no bounds check of its own. It relies on readIndex having checked the header and table
// sizes and having set the byte order.
std::uint32_t JImage::word(std::uint64_t offset) const {
  return static_cast<std::uint32_t>(readUnsigned(_bytes, static_cast<std::size_t>(offset), 4, _bigEndian));
}

ImageStatus JImage::open(const std::string& path, JImage& out, std::string& error) {
  out = JImage();
  if (!MappedFile::map(path, out._file, error)) return ImageStatus::CannotOpen;
  // The mapping is kept in the same object as the views into it.
  out._bytes = out._file.bytes();
  const ImageStatus status = out.readIndex(error);
  // A failed open leaves an empty image, not one with half-filled tables. The error text is
  // separate and survives the reset.
  if (status != ImageStatus::Ok) out = JImage();
  return status;
}

// Works like open on bytes already in memory, with no file mapped.
ImageStatus JImage::openBytes(std::string_view bytes, JImage& out, std::string& error) {
  out = JImage();
  out._bytes = bytes;
  const ImageStatus status = out.readIndex(error);
  if (status != ImageStatus::Ok) out = JImage();
  return status;
}

// Checks the header and the tables of _bytes and builds the package map.
ImageStatus JImage::readIndex(std::string& error) {
  const std::string_view bytes = _bytes;
  // Comes before any read, since readUnsigned and word don't check bounds.
  if (bytes.size() < kHeaderSize) {
    error = "shorter than the image header";
    return ImageStatus::Corrupt;
  }
  // The magic is tried in both byte orders, and the one that matches is used for all later header,
  // table and compression-header fields.
  if (readUnsigned(bytes, 0, 4, false) == kImageMagic) {
    _bigEndian = false;
  } else if (readUnsigned(bytes, 0, 4, true) == kImageMagic) {
    _bigEndian = true;
  } else {
    error = "bad magic";
    return ImageStatus::Corrupt;
  }
  const std::uint32_t version = word(4);
  // The upper half of the word is the major version and the lower half the minor, so 0x00010002 is
  // 1.2. Only the major one decides whether the image is accepted.
  if ((version >> 16) != kMajorVersion) {
    error = "image version " + std::to_string(version >> 16) + "." + std::to_string(version & 0xFFFF);
    return ImageStatus::UnsupportedVersion;
  }
  _tableLength = word(16);
  const std::uint64_t locationsSize = word(20);
  const std::uint64_t stringsSize = word(24);
  _redirectStart = kHeaderSize;
  // The redirect and offset tables have one four-byte entry per slot each: with 10 slots they
  // start at 28 and 68, and the locations at 108. The sums are done in 64 bits, where 32-bit
  // header fields can't overflow them.
  _offsetsStart = kHeaderSize + 4ull * _tableLength;
  const std::uint64_t locationsStart = _offsetsStart + 4ull * _tableLength;
  const std::uint64_t stringsStart = locationsStart + locationsSize;
  _resourcesStart = stringsStart + stringsSize;
  // This one check covers every table, since each begins where the previous one ends. It also
  // keeps the subtraction in resourceBytes from going below zero.
  if (_resourcesStart > bytes.size()) {
    error = "index tables extend past the end of the file";
    return ImageStatus::Corrupt;
  }
  _locations = bytes.substr(static_cast<std::size_t>(locationsStart), static_cast<std::size_t>(locationsSize));
  _strings = bytes.substr(static_cast<std::size_t>(stringsStart), static_cast<std::size_t>(stringsSize));
  return buildPackageMap(error);
}

// Returns the NUL-terminated string at offset, as a view. An offset outside the table or a missing
// terminator gives an empty view, which callers can't tell from an empty string.
std::string_view JImage::string(std::uint32_t offset) const {
  if (offset >= _strings.size()) return {};
  const std::size_t end = _strings.find('\0', offset);
  if (end == std::string_view::npos) return {};
  return _strings.substr(offset, end - offset);
}

// Decodes the attributes at locationOffset; false when they run past the
// locations, use an unknown kind or a name part lies outside the strings.
bool JImage::decode(std::uint32_t locationOffset, Location& out) const {
  out = Location();
  std::size_t at = locationOffset;
  while (true) {
    if (at >= _locations.size()) return false;
    const auto lead = static_cast<unsigned char>(_locations[at]);
    // The lead byte has the kind in its upper five bits and the value's length less one in its
    // lower three. 0x2A is kind 5, kOffset, with a value of 3 bytes.
    const unsigned kind = lead >> 3;
    if (kind == kEnd) break;
    if (kind >= kAttributeCount) return false;
    const std::size_t length = (lead & 7u) + 1;
    // Compared by subtraction, which can't go below zero because at is already known to be inside
    // the table.
    if (_locations.size() - at - 1 < length) return false;
    // Attribute values are big-endian in every image, whatever the byte order of the header.
    const std::uint64_t value = readUnsigned(_locations, at + 1, length, true);
    at += 1 + length;
    const auto name = static_cast<std::uint32_t>(value);
    const bool isName = kind <= kExtension;
    // The full value is tested along with the narrowed one, as a value over 32 bits could
    // otherwise be cut down to an offset that looks valid.
    if (isName && (value > std::numeric_limits<std::uint32_t>::max() || name >= _strings.size())) return false;
    switch (kind) {
      case kModule: out.module = name; break;
      case kParent: out.parent = name; break;
      case kBase: out.base = name; break;
      case kExtension: out.extension = name; break;
      case kOffset: out.offset = value; break;
      case kCompressed: out.compressed = value; break;
      case kUncompressed: out.uncompressed = value; break;
      default: break;
    }
  }
  return true;
}

// Spells the full name, such as "/java.base/java/lang/String.class". An empty part is left out
// together with its separators. matches follows the same rules, so the two must change together.
std::string JImage::nameOf(const Location& location) const {
  std::string name;
  const std::string_view module = string(location.module);
  const std::string_view parent = string(location.parent);
  const std::string_view extension = string(location.extension);
  if (!module.empty()) name.append("/").append(module).append("/");
  if (!parent.empty()) name.append(parent).append("/");
  name.append(string(location.base));
  if (!extension.empty()) name.append(".").append(extension);
  return name;
}

// Compares name with the name the location spells, part by part, without
// building it.
bool JImage::matches(const Location& location, std::string_view name) const {
  // Cuts the part off the front of name, which is this method's own copy of the view, so the
  // caller's isn't touched.
  const auto take = [&name](std::string_view part) {
    if (!name.starts_with(part)) return false;
    name.remove_prefix(part.size());
    return true;
  };
  const std::string_view module = string(location.module);
  const std::string_view parent = string(location.parent);
  const std::string_view extension = string(location.extension);
  if (!module.empty() && !(take("/") && take(module) && take("/"))) return false;
  if (!parent.empty() && !(take(parent) && take("/"))) return false;
  if (!take(string(location.base))) return false;
  if (!extension.empty() && !(take(".") && take(extension))) return false;
  // Anything left over means the name asked for is longer than the location's.
  return name.empty();
}

bool JImage::find(std::string_view name, Location& out) const {
  // Guards the modulo below against an empty table.
  if (_tableLength == 0) return false;
  std::uint32_t index = hash(name, kHashSeed) % _tableLength;
  const auto redirect = static_cast<std::int32_t>(word(_redirectStart + 4ull * index));
  // A redirect of zero marks a slot that no name hashes to.
  if (redirect == 0) return false;
  if (redirect < 0) {
    // A negative redirect gives the slot itself: -1 means slot 0 and -5 means slot 4. A positive
    // one is the seed for a second hash of the name, which picks the slot.
    index = static_cast<std::uint32_t>(-1 - static_cast<std::int64_t>(redirect));
    if (index >= _tableLength) return false;
  } else {
    index = hash(name, static_cast<std::uint32_t>(redirect)) % _tableLength;
  }
  // The comparison is essential: a name that isn't in the image also hashes to some slot and would
  // otherwise get another resource's location. When it fails, out has already been overwritten.
  return decode(word(_offsetsStart + 4ull * index), out) && matches(out, name);
}

bool JImage::locationAt(std::uint32_t index, Location& out) const {
  return index < _tableLength && decode(word(_offsetsStart + 4ull * index), out);
}

std::string_view JImage::resourceBytes(const Location& location, bool& inRange) const {
  // A compressed size of zero means the resource is stored as it is, so its plain size is the
  // stored one.
  const std::uint64_t stored = location.compressed != 0 ? location.compressed : location.uncompressed;
  const std::uint64_t available = _bytes.size() - _resourcesStart;
  // Subtracting avoids a 64-bit sum that could wrap. With 1000 bytes available, offset 900 and
  // size 200, the test is 200 <= 100 and fails. The flag is needed because an empty view is also
  // the right answer for an empty resource.
  inRange = location.offset <= available && stored <= available - location.offset;
  if (!inRange) return {};
  return _bytes.substr(static_cast<std::size_t>(_resourcesStart + location.offset), static_cast<std::size_t>(stored));
}

ImageStatus JImage::read(const Location& location, ClassBytes& out, std::string& error) const {
  out = ClassBytes();
  bool inRange = false;
  const std::string_view stored = resourceBytes(location, inRange);
  if (!inRange) {
    error = "resource extends past the end of the image";
    return ImageStatus::Corrupt;
  }
  // Uncompressed resources skip the size limit, which applies only to what has to be inflated into
  // memory.
  if (location.compressed == 0) {
    out = ClassBytes::viewOf(stored);
    return ImageStatus::Ok;
  }
  if (location.uncompressed > kMaxImageResourceSize) {
    error = "resource of " + std::to_string(location.uncompressed) + " bytes exceeds the limit";
    return ImageStatus::TooLarge;
  }
  // Each layer is a header followed by its payload; inflating it gives the
  // next layer or, once no header follows, the resource itself.
  std::string current(stored);
  for (int layer = 0;; ++layer) {
    // The length is tested first so that the magic can be read. Finding no header is the normal
    // way out of the loop, also for a resource whose last layer has just been inflated.
    if (current.size() < kCompressedHeaderSize || readUnsigned(current, 0, 4, _bigEndian) != kCompressedMagic) break;
    // Tested only once another header is found, so eight layers are accepted and a ninth is
    // refused.
    if (layer == kMaxCompressionLayers) {
      error = "too many compression layers";
      return ImageStatus::Corrupt;
    }
    const std::uint64_t payloadSize = readUnsigned(current, 4, 8, _bigEndian);
    const std::uint64_t inflatedSize = readUnsigned(current, 12, 8, _bigEndian);
    // The header names its decompressor by an offset into the image's string table.
    const std::string_view decompressor = string(static_cast<std::uint32_t>(readUnsigned(current, 20, 4, _bigEndian)));
    if (payloadSize > current.size() - kCompressedHeaderSize) {
      error = "compressed payload extends past the resource";
      return ImageStatus::Corrupt;
    }
    // Checked for each layer, since an intermediate one may declare a size unrelated to the
    // location's.
    if (inflatedSize > kMaxImageResourceSize) {
      error = "resource of " + std::to_string(inflatedSize) + " bytes exceeds the limit";
      return ImageStatus::TooLarge;
    }
    if (decompressor != "zip") {
      error = "decompressor \"" + std::string(decompressor) + "\" is not supported";
      return ImageStatus::UnsupportedCompression;
    }
    std::string next;
    // The input is a view into current, so the output needs a string of its own before it can
    // replace current.
    if (!inflateZlib(std::string_view(current).substr(kCompressedHeaderSize, payloadSize), inflatedSize, next)) {
      error = "compressed resource does not inflate";
      return ImageStatus::Corrupt;
    }
    current = std::move(next);
  }
  // Each layer was checked against its own header only; this ties the final result to the
  // location. It also covers a resource marked compressed that has no header at all.
  if (current.size() != location.uncompressed) {
    error = "resource size differs from its location";
    return ImageStatus::Corrupt;
  }
  out = ClassBytes::owning(std::move(current));
  return ImageStatus::Ok;
}

// Reads every location once: each must decode, and those of "/packages/<p>"
// hold (empty flag, module name offset) pairs naming the modules of p. The
// modules where p is not empty go into the map.
ImageStatus JImage::buildPackageMap(std::string& error) {
  const std::uint64_t tableEnd = _offsetsStart + 4ull * _tableLength;
  for (std::uint64_t at = _offsetsStart; at < tableEnd; at += 4) {
    Location location;
    if (!decode(word(at), location)) {
      error = "bad location at table entry " + std::to_string((at - _offsetsStart) / 4);
      return ImageStatus::Corrupt;
    }
    // A cheap test that spares most resources the building of their full name below.
    if (string(location.module) != "packages") continue;
    const std::string name = nameOf(location);
    constexpr std::string_view kPrefix = "/packages/";
    if (!name.starts_with(kPrefix)) continue;
    // "/packages/java.util" gives "java.util", which becomes "java/util", the form used for
    // lookups. Taking it from the full name makes it independent of how the location splits the
    // name into parts.
    std::string package = name.substr(kPrefix.size());
    for (char& c : package) c = c == '.' ? '/' : c;
    if (!isSafeBinaryName(package)) continue;
    ClassBytes content;
    const ImageStatus status = read(location, content, error);
    // An unreadable package entry fails the whole open, with the error text that read has set.
    if (status != ImageStatus::Ok) return status;
    const std::string_view pairs = content.view();
    std::vector<std::string> modules;
    // Pairs are eight bytes long; a shorter remainder at the end is ignored.
    for (std::size_t i = 0; i + 8 <= pairs.size(); i += 8) {
      const bool empty = readUnsigned(pairs, i, 4, _bigEndian) != 0;
      const std::string_view module = string(static_cast<std::uint32_t>(readUnsigned(pairs, i + 4, 4, _bigEndian)));
      if (!empty && !module.empty()) modules.emplace_back(module);
    }
    if (modules.empty()) continue;
    // Adds the package and its parents: "java/util/concurrent" also brings "java/util" and "java".
    // The walk can stop at the first one present, because its own parents were added with it. It
    // must come before package is moved from below, as p points into it.
    for (std::string_view p = package; !p.empty() && !_packagePrefixes.contains(p); p = packageOf(p)) {
      _packagePrefixes.emplace(p);
    }
    _packageModules.emplace(std::move(package), std::move(modules));
  }
  return ImageStatus::Ok;
}

// The list is never empty when there is one, since packages without modules are not put in the
// map. The pointer leads into the map, so it must not be kept after the image is reopened or
// destroyed.
const std::vector<std::string>* JImage::modulesOf(std::string_view package) const {
  const auto found = _packageModules.find(package);
  return found == _packageModules.end() ? nullptr : &found->second;
}

// Also true for a package that only has subpackages, such as "java", for which modulesOf may
// return null.
bool JImage::packageExists(std::string_view package) const { return _packagePrefixes.contains(package); }

ImageStatus JImage::readClass(std::string_view binaryName, ClassBytes& out, std::string& error) const {
  const std::vector<std::string>* modules = modulesOf(packageOf(binaryName));
  if (modules == nullptr) return ImageStatus::NotFound;
  std::string key;
  for (const std::string& module : *modules) {
    key.assign("/").append(module).append("/").append(binaryName).append(".class");
    Location location;
    // The first module that has the class decides. If reading it fails, that error is returned and
    // no other module is tried.
    if (find(key, location)) return read(location, out, error);
  }
  return ImageStatus::NotFound;
}

// Asks the index alone, so true doesn't promise that readClass can inflate the resource.
bool JImage::containsClass(std::string_view binaryName) const {
  const std::vector<std::string>* modules = modulesOf(packageOf(binaryName));
  if (modules == nullptr) return false;
  std::string key;
  for (const std::string& module : *modules) {
    key.assign("/").append(module).append("/").append(binaryName).append(".class");
    Location location;
    if (find(key, location)) return true;
  }
  return false;
}

ImageStatus JImage::readModuleInfo(std::string_view module, ClassBytes& out, std::string& error) const {
  // A '/' would make the name reach into a module's packages: "a/b" would look up
  // "/a/b/module-info.class". The package map isn't consulted, because the file lies at the root
  // of the module.
  if (module.empty() || module.find('/') != std::string_view::npos) return ImageStatus::NotFound;
  std::string key;
  key.append("/").append(module).append("/module-info.class");
  Location location;
  if (!find(key, location)) return ImageStatus::NotFound;
  return read(location, out, error);
}

// The directory resource "/modules/<module>/<package>" lists the location
// offsets of its children; the class files among them are the package's.
std::vector<std::string> JImage::classesIn(std::string_view package) const {
  std::vector<std::string> names;
  const std::vector<std::string>* modules = modulesOf(package);
  if (modules == nullptr) return names;
  for (const std::string& module : *modules) {
    Location directory;
    if (!find("/modules/" + module + "/" + std::string(package), directory)) continue;
    ClassBytes content;
    std::string error;
    // A directory that can't be read is skipped and its error dropped, so the result can be
    // incomplete without the caller being told.
    if (read(directory, content, error) != ImageStatus::Ok) continue;
    const std::string_view children = content.view();
    for (std::size_t i = 0; i + 4 <= children.size(); i += 4) {
      Location child;
      // The entries are offsets into the locations and not table slots, so they go straight to
      // decode and not through locationAt.
      if (!decode(static_cast<std::uint32_t>(readUnsigned(children, i, 4, _bigEndian)), child)) continue;
      const std::string_view base = string(child.base);
      // Drops subdirectories and other resources. The identifier test also drops "package-info",
      // whose hyphen no Java identifier can have, while "Map$Entry" passes.
      if (string(child.module) == module && string(child.parent) == package && string(child.extension) == "class" &&
          isJavaIdentifier(base)) {
        names.emplace_back(base);
      }
    }
  }
  return names;
}

}  // namespace frontend
