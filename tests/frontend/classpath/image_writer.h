// Test helper: writes runtime images holding exactly the resources a test
// needs (both byte orders, stored and compressed resources, package and
// directory resources, and lies told by locations and compression headers),
// so tests and fuzzing seeds need no real JDK image.
#pragma once

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace testing_image {

// The redirect table's hash, written out here so the writer does not lean on
// the reader under test.
inline std::uint32_t imageHash(std::string_view name, std::uint32_t seed = 0x01000193) {
  // The bytes are read as unsigned so that those above 0x7F are not sign-extended before the XOR,
  // and the product wraps at 32 bits. With seed 1 the name "a" gives 0x01000193 ^ 0x61 =
  // 0x010001F2.
  for (const unsigned char c : name) seed = (seed * 0x01000193u) ^ c;
  // Clearing the top bit keeps the hash within the non-negative range of a signed 32-bit integer.
  return seed & 0x7FFFFFFF;
}

// Only the fields marked for the resource's kind are used by the writer. The name must be the full
// path with its leading slash, because the writer strips the first character unseen.
struct Resource {
  enum class Kind { Blob, Package, Directory };
  std::string name;
  Kind kind = Kind::Blob;
  std::string bytes;                                    // Blob
  std::vector<std::string> layers;                      // Blob: decompressor names, innermost first
  std::vector<std::pair<bool, std::string>> modules;    // Package: (empty, module)
  std::vector<std::string> children;                    // Directory: full names
  std::optional<std::uint64_t> offsetOverride;          // lies told by the location
  // The two lies change only the numbers in the outermost layer's header, never the data, and have
  // no effect on a blob without layers. They may be negative: the sum is unsigned and wraps back
  // to the smaller size.
  std::int64_t payloadLie = 0;                          // added to the outer layer's payload size
  std::int64_t inflatedLie = 0;                         // added to the outer layer's inflated size
};

struct ImageOptions {
  bool bigEndian = false;
  std::uint32_t version = 0x00010000;
};

class ImageWriter {
 public:
  // The table opens with a lone zero byte, so offset 0 is the empty string that intern gives out
  // for empty text.
  explicit ImageWriter(ImageOptions options) : _options(options) { _strings.push_back('\0'); }

  // Names must be unique, since two equal names hash alike under each seed and the slot search
  // would never end. The header is put together last because compress, the package entries and
  // location all add strings to the table whose size it records.
  std::string build(const std::vector<Resource>& resources) {
    const std::size_t n = resources.size();
    // Contents first: their sizes fix the offsets in the locations.
    std::vector<std::string> stored(n);
    std::vector<std::uint64_t> uncompressed(n);
    for (std::size_t i = 0; i < n; ++i) {
      const Resource& r = resources[i];
      if (r.kind == Resource::Kind::Blob) {
        stored[i] = compress(r);
        uncompressed[i] = r.bytes.size();
      } else if (r.kind == Resource::Kind::Package) {
        // One entry takes 8 bytes, the flag word and then the string offset of the module, so a
        // package with two entries takes 16.
        for (const auto& [empty, module] : r.modules) stored[i] += word(empty ? 1 : 0) + word(intern(module));
        uncompressed[i] = stored[i].size();
      } else {
        // Children are stored as location offsets, which are not known yet. Zeros hold their
        // place, so the size is already right when the content offsets are handed out.
        stored[i] = std::string(4 * r.children.size(), '\0');
        uncompressed[i] = stored[i].size();
      }
    }
    std::string locations;
    std::vector<std::uint32_t> locationOffset(n);
    std::map<std::string, std::uint32_t> byName;
    std::uint64_t contentOffset = 0;
    for (std::size_t i = 0; i < n; ++i) {
      const Resource& r = resources[i];
      const bool compressed = r.kind == Resource::Kind::Blob && !r.layers.empty();
      locationOffset[i] = static_cast<std::uint32_t>(locations.size());
      byName[r.name] = locationOffset[i];
      // An override changes only what the location claims. The content still lies at its true
      // place and contentOffset moves on by the true size, so other resources stay readable.
      locations += location(r.name, r.offsetOverride.value_or(contentOffset), compressed ? stored[i].size() : 0,
                            uncompressed[i]);
      contentOffset += stored[i].size();
    }
    for (std::size_t i = 0; i < n; ++i) {
      for (std::size_t k = 0; k < resources[i].children.size(); ++k) {
        // This overwrites exactly the four reserved bytes, so no offset shifts. A child that is
        // not itself among the resources makes at() throw.
        stored[i].replace(4 * k, 4, word(byName.at(resources[i].children[k])));
      }
    }
    std::vector<std::int32_t> redirect;
    std::vector<std::uint32_t> slots;
    perfectHash(resources, locationOffset, redirect, slots);
    // Seven words make a header of 28 bytes. After it come the redirects and the slots at 4 bytes
    // per resource each, then the locations, the strings and the contents, from whose start the
    // location offsets count.
    std::string image = word(0xCAFEDADA) + word(_options.version) + word(0) + word(static_cast<std::uint32_t>(n)) +
                        word(static_cast<std::uint32_t>(n)) + word(static_cast<std::uint32_t>(locations.size())) +
                        word(static_cast<std::uint32_t>(_strings.size()));
    for (const std::int32_t r : redirect) image += word(static_cast<std::uint32_t>(r));
    for (const std::uint32_t s : slots) image += word(s);
    image += locations + _strings;
    for (const std::string& s : stored) image += s;
    return image;
  }

  // Equal strings share one offset. In a new writer "m.one" gets offset 1, after the leading zero
  // byte, and the next new string gets 1 + 5 + 1 = 7.
  std::uint32_t intern(std::string_view text) {
    if (text.empty()) return 0;
    const auto found = _interned.find(std::string(text));
    if (found != _interned.end()) return found->second;
    const auto offset = static_cast<std::uint32_t>(_strings.size());
    _strings.append(text).push_back('\0');
    _interned.emplace(std::string(text), offset);
    return offset;
  }

 private:
  // The byte order of the image is applied here: 0xCAFEDADA becomes DA DA FE CA in little-endian
  // and CA FE DA DA in big-endian. The width must not exceed 8, the size of the value.
  std::string fixed(std::uint64_t value, int width) const {
    std::string out(width, '\0');
    for (int i = 0; i < width; ++i) {
      out[_options.bigEndian ? width - 1 - i : i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    }
    return out;
  }
  std::string word(std::uint32_t value) const { return fixed(value, 4); }

  // Splits "/module/parent/base.extension" as the image does.
  std::string location(const std::string& name, std::uint64_t offset, std::uint64_t compressed,
                       std::uint64_t uncompressed) {
    // For "/m.one/p/q/C.class" the parts are module "m.one", parent "p/q", base "C" and extension
    // "class".
    std::string rest = name.substr(1);
    const std::size_t slash = rest.find('/');
    const std::string module = rest.substr(0, slash);
    rest = slash == std::string::npos ? "" : rest.substr(slash + 1);
    std::string parent;
    const std::size_t last = rest.rfind('/');
    if (last != std::string::npos) parent = rest.substr(0, last), rest = rest.substr(last + 1);
    std::string extension;
    const std::size_t dot = rest.rfind('.');
    // Package resources keep their dots: "/packages/p.q" has the base "p.q", not the base "p" with
    // an extension "q".
    if (module != "packages" && dot != std::string::npos) extension = rest.substr(dot + 1), rest = rest.substr(0, dot);
    std::string out;
    const auto attribute = [&out](unsigned kind, std::uint64_t value) {
      int length = 1;
      while (length < 8 && (value >> (8 * length)) != 0) ++length;
      // The tag byte holds the kind above the low three bits and the length less one within them.
      // Offset 300 is 0x012C, so it is written as 29 01 2C. The value bytes run from high to low
      // whatever byte order the image has.
      out += static_cast<char>((kind << 3) | (length - 1));
      for (int i = length - 1; i >= 0; --i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    if (!module.empty()) attribute(1, intern(module));
    if (!parent.empty()) attribute(2, intern(parent));
    attribute(3, intern(rest));
    if (!extension.empty()) attribute(4, intern(extension));
    attribute(5, offset);
    if (compressed != 0) attribute(6, compressed);
    attribute(7, uncompressed);
    // A zero byte, which no attribute tag can equal because the kinds start at 1, ends the list.
    return out + '\0';
  }

  std::string compress(const Resource& r) {
    std::string current = r.bytes;
    // Each pass wraps the result of the one before, so the last name in layers ends up outermost.
    // A name other than "zip" gets a header but leaves the payload as it was.
    for (std::size_t layer = 0; layer < r.layers.size(); ++layer) {
      std::string payload = current;
      if (r.layers[layer] == "zip") {
        uLongf size = compressBound(current.size());
        payload.assign(size, '\0');
        compress2(reinterpret_cast<Bytef*>(payload.data()), &size, reinterpret_cast<const Bytef*>(current.data()),
                  current.size(), 6);
        payload.resize(size);
      }
      const bool outer = layer + 1 == r.layers.size();
      const std::uint64_t payloadSize = payload.size() + (outer ? r.payloadLie : 0);
      const std::uint64_t inflatedSize = current.size() + (outer ? r.inflatedLie : 0);
      current = word(0xCAFEFAFA) + fixed(payloadSize, 8) + fixed(inflatedSize, 8) + word(intern(r.layers[layer])) +
                word(0xFFFFFFFF) + '\x01' + payload;
    }
    return current;
  }

  // Buckets names by their first hash; a bucket of several gets the seed that
  // sends each of its names to a free slot, a single name a free slot of its
  // own (stored as -1 - slot).
  void perfectHash(const std::vector<Resource>& resources, const std::vector<std::uint32_t>& locationOffset,
                   std::vector<std::int32_t>& redirect, std::vector<std::uint32_t>& slots) const {
    const std::size_t n = resources.size();
    redirect.assign(n, 0);
    slots.assign(n, 0);
    std::vector<bool> used(n, false);
    std::vector<std::vector<std::size_t>> buckets(n);
    for (std::size_t i = 0; i < n; ++i) buckets[imageHash(resources[i].name) % n].push_back(i);
    std::vector<std::size_t> order(n);
    for (std::size_t i = 0; i < n; ++i) order[i] = i;
    // Large buckets go first, since one seed must send each of their names to a different free
    // slot, and that is easiest while the table is nearly empty. Single names can take any slot
    // that is left.
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return buckets[a].size() > buckets[b].size(); });
    for (const std::size_t b : order) {
      const std::vector<std::size_t>& bucket = buckets[b];
      if (bucket.size() > 1) {
        // Seeds start at 1, so a positive redirect means a seed, a negative one a direct slot, and
        // 0 an empty bucket.
        for (std::uint32_t seed = 1;; ++seed) {
          std::set<std::uint32_t> chosen;
          for (const std::size_t i : bucket) {
            const std::uint32_t slot = imageHash(resources[i].name, seed) % n;
            // A taken slot or a clash inside the bucket stops the scan early. The chosen set is
            // then smaller than the bucket, which sends the loop on to the next seed.
            if (used[slot] || !chosen.insert(slot).second) break;
          }
          if (chosen.size() != bucket.size()) continue;
          for (const std::size_t i : bucket) {
            const std::uint32_t slot = imageHash(resources[i].name, seed) % n;
            used[slot] = true;
            slots[slot] = locationOffset[i];
          }
          redirect[b] = static_cast<std::int32_t>(seed);
          break;
        }
      } else if (bucket.size() == 1) {
        const auto slot = static_cast<std::uint32_t>(std::find(used.begin(), used.end(), false) - used.begin());
        used[slot] = true;
        slots[slot] = locationOffset[bucket[0]];
        // The shift by one keeps slot 0 apart from an empty bucket: slot 0 becomes -1 and slot 5
        // becomes -6.
        redirect[b] = -1 - static_cast<std::int32_t>(slot);
      }
    }
  }

  ImageOptions _options;
  std::string _strings;
  std::map<std::string, std::uint32_t> _interned;
};

}  // namespace testing_image
