// Writes small runtime images as seeds for the image fuzz target:
//   fuzz_image_seeds <output directory> [class files...]
// Each image holds the class files given (or a few stand-in bytes) in two
// modules, with the package and directory resources and a module
// descriptor, stored or zip-compressed (once and twice), in both byte orders.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "frontend/classpath/image_writer.h"

namespace {

using testing_image::ImageOptions;
using testing_image::ImageWriter;
using testing_image::Resource;

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<Resource> resources(const std::vector<std::string>& classes, const std::vector<std::string>& layers) {
  std::vector<Resource> out;
  Resource directory;
  directory.name = "/modules/m.one/p";
  directory.kind = Resource::Kind::Directory;
  for (std::size_t i = 0; i < classes.size(); ++i) {
    Resource blob;
    const bool first = i % 2 == 0;
    blob.name = std::string(first ? "/m.one/p/C" : "/m.two/q/C") + std::to_string(i) + ".class";
    blob.bytes = classes[i];
    blob.layers = layers;
    if (first) directory.children.push_back(blob.name);
    out.push_back(std::move(blob));
  }
  Resource module;
  module.name = "/m.one/module-info.class";
  module.bytes = classes.empty() ? std::string("module") : classes.front();
  out.push_back(std::move(module));
  Resource p;
  p.name = "/packages/p";
  p.kind = Resource::Kind::Package;
  p.modules = {{false, "m.one"}};
  out.push_back(std::move(p));
  Resource q;
  q.name = "/packages/q";
  q.kind = Resource::Kind::Package;
  q.modules = {{true, "m.one"}, {false, "m.two"}};
  out.push_back(std::move(q));
  out.push_back(std::move(directory));
  // The writer's hash needs an odd table length: with a power of two, names
  // that differ only in high bits of a character share a slot for every seed.
  if (out.size() % 2 == 0) {
    Resource text;
    text.name = "/m.one/p/readme.txt";
    text.bytes = "not a class";
    out.push_back(std::move(text));
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <output directory> [class files...]\n", argv[0]);
    return 2;
  }
  const std::filesystem::path dir(argv[1]);
  std::filesystem::create_directories(dir);
  std::vector<std::string> classes;
  for (int i = 2; i < argc; ++i) classes.push_back(readFile(argv[i]));
  if (classes.empty()) classes = {"\xCA\xFE\xBA\xBE stand-in", std::string(300, 'x'), "third"};
  const std::vector<std::vector<std::string>> layerings = {{}, {"zip"}, {"zip", "zip"}};
  int written = 0;
  for (const bool bigEndian : {false, true}) {
    for (std::size_t k = 0; k < layerings.size(); ++k) {
      const std::string image = ImageWriter(ImageOptions{bigEndian}).build(resources(classes, layerings[k]));
      const std::filesystem::path path =
          dir / ("image-" + std::string(bigEndian ? "be" : "le") + "-" + std::to_string(k));
      std::ofstream(path, std::ios::binary) << image;
      ++written;
    }
  }
  std::printf("%d images written to %s\n", written, dir.c_str());
  return 0;
}
