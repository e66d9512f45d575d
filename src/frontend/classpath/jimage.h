// The JDK runtime image (<jdk>/lib/modules, JDK 9 and later), read by our own
// reader. The file is memory-mapped, never read whole. Its layout:
//
//   header     magic 0xCAFEDADA, version 1.0, flags, resource count, table
//              length, locations size, strings size (seven 32-bit words in
//              the image's byte order, which the magic tells)
//   redirect   table length 32-bit signed entries
//   offsets    table length 32-bit offsets into the locations
//   locations  per resource a run of attributes (module, parent, base,
//              extension: string offsets; offset, compressed and
//              uncompressed size), each a byte kind<<3 | (length-1) followed
//              by a big-endian value, ended by kind 0
//   strings    NUL-terminated UTF-8 strings
//   resources  from the end of the index onwards
//
// A resource named "/<module>/<parent>/<base>.<extension>" is found with one
// probe: its hash (seeded 0x01000193) picks a redirect entry, which is either
// the location index itself (negative: -1 - index) or a seed for a second hash
// of the name; the location found is checked against the name. Class files
// live at "/<module>/<binary name>.class"; "/packages/<package.name>" lists
// the modules of a package, "/modules/<module>/<package>" the resources of a
// package. A compressed resource is preceded by a header (magic 0xCAFEFAFA,
// sizes, the name of the decompressor); "zip" (zlib) is inflated, other
// decompressors are reported as unsupported.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/base/mapped_file.h"
#include "frontend/base/name_table.h"
#include "frontend/classpath/class_bytes.h"

namespace frontend {

enum class ImageStatus : std::uint8_t {
  Ok,
  NotFound,
  CannotOpen,
  Corrupt,
  UnsupportedVersion,
  UnsupportedCompression,
  TooLarge,
};

// A short English description of status, for logs and tests.
std::string_view imageStatusText(ImageStatus status);

// The largest resource inflated from a compressed image.
inline constexpr std::uint64_t kMaxImageResourceSize = 256u << 20;

class JImage {
 public:
  // A resource's decoded location: string offsets of the name parts and
  // where its bytes are.
  struct Location {
    std::uint32_t module = 0;
    std::uint32_t parent = 0;
    std::uint32_t base = 0;
    std::uint32_t extension = 0;
    std::uint64_t offset = 0;        // from the end of the index
    std::uint64_t compressed = 0;    // 0 when stored as is
    std::uint64_t uncompressed = 0;
  };

  JImage() = default;

  // Maps the image at path into out, checks its header and tables and builds
  // the package -> module map from its "/packages/..." resources.
  static ImageStatus open(const std::string& path, JImage& out, std::string& error);
  // Like open, over an image already in memory. The bytes are read in place
  // and class bytes are views into them: the caller keeps them alive and
  // unchanged while the image lives.
  static ImageStatus openBytes(std::string_view bytes, JImage& out, std::string& error);

  // Finds the resource with the full name ("/java.base/java/lang/Object.class").
  bool find(std::string_view name, Location& out) const;
  // The bytes of a located resource: a view into the mapping, or inflated
  // bytes for a compressed resource.
  ImageStatus read(const Location& location, ClassBytes& out, std::string& error) const;
  // The class file of binaryName ("java/util/List") from the module of its
  // package; NotFound when absent.
  ImageStatus readClass(std::string_view binaryName, ClassBytes& out, std::string& error) const;
  // Whether the image has the class file of binaryName, read nowhere.
  bool containsClass(std::string_view binaryName) const;

  // The descriptor of module ("java.base"): "/<module>/module-info.class";
  // NotFound when the image has no such module.
  ImageStatus readModuleInfo(std::string_view module, ClassBytes& out, std::string& error) const;

  // The modules holding classes of package ("java/util"); null for none.
  const std::vector<std::string>* modulesOf(std::string_view package) const;
  // Whether package or one of its subpackages holds classes.
  bool packageExists(std::string_view package) const;
  // The simple names of the classes directly in package, module by module.
  std::vector<std::string> classesIn(std::string_view package) const;

  // The location of resource index (0 to resourceCount() - 1), for walking
  // the whole image; false when out of range or undecodable.
  bool locationAt(std::uint32_t index, Location& out) const;

  // Number of resources (the table length).
  std::uint32_t resourceCount() const { return _tableLength; }
  // Number of packages with classes.
  std::size_t packageCount() const { return _packageModules.size(); }
  // The image's name part at string offset, or "" when out of range.
  std::string_view string(std::uint32_t offset) const;
  // The full name of a location ("/java.base/java/lang/Object.class").
  std::string nameOf(const Location& location) const;

  // The hash of name with seed, as the redirect table uses it.
  static std::uint32_t hash(std::string_view name, std::uint32_t seed);

 private:
  ImageStatus readIndex(std::string& error);
  std::uint32_t word(std::uint64_t offset) const;
  bool decode(std::uint32_t locationOffset, Location& out) const;
  bool matches(const Location& location, std::string_view name) const;
  std::string_view resourceBytes(const Location& location, bool& inRange) const;
  ImageStatus buildPackageMap(std::string& error);

  MappedFile _file;
  std::string_view _bytes;
  bool _bigEndian = false;
  std::uint32_t _tableLength = 0;
  std::uint64_t _redirectStart = 0;
  std::uint64_t _offsetsStart = 0;
  std::string_view _locations;
  std::string_view _strings;
  std::uint64_t _resourcesStart = 0;
  NameMap<std::vector<std::string>> _packageModules;  // "java/util" -> {"java.base"}
  NameSet _packagePrefixes;                           // packages and their ancestors
};

}  // namespace frontend
