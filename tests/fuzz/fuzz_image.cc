// Fuzz target: the runtime-image reader, over images in memory. The bytes
// are opened as an image; every location is decoded and named, the first
// few resources are read, and the packages that the image lists are asked
// for their classes and each package's first classes are read by name.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/classpath/jimage.h"

namespace {

using namespace frontend;

// Resources and classes read per image: enough to reach every kind of
// damage, few enough that an image of many resources stays quick.
constexpr std::uint32_t kMaxReads = 32;
constexpr std::uint32_t kMaxLocations = 4096;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  JImage image;
  std::string error;
  if (JImage::openBytes(std::string_view(reinterpret_cast<const char*>(data), size), image, error) != ImageStatus::Ok) {
    return 0;
  }
  std::vector<std::string> packages;
  std::uint32_t reads = 0;
  const std::uint32_t count = std::min(image.resourceCount(), kMaxLocations);
  for (std::uint32_t i = 0; i < count; ++i) {
    JImage::Location location;
    if (!image.locationAt(i, location)) continue;
    const std::string name = image.nameOf(location);
    JImage::Location found;
    (void)image.find(name, found);
    if (reads < kMaxReads) {
      ++reads;
      ClassBytes bytes;
      (void)image.read(location, bytes, error);
    }
    constexpr std::string_view kPackages = "/packages/";
    if (name.starts_with(kPackages)) {
      std::string package = name.substr(kPackages.size());
      for (char& c : package) c = c == '.' ? '/' : c;
      packages.push_back(std::move(package));
    } else if (name.starts_with("/") && name.ends_with("/module-info.class")) {
      ClassBytes bytes;
      (void)image.readModuleInfo(image.string(location.module), bytes, error);
    }
  }
  for (const std::string& package : packages) {
    (void)image.modulesOf(package);
    (void)image.packageExists(package);
    std::uint32_t classes = 0;
    for (const std::string& simple : image.classesIn(package)) {
      if (classes++ == kMaxReads) break;
      ClassBytes bytes;
      (void)image.readClass(package + "/" + simple, bytes, error);
    }
  }
  return 0;
}
