// The bytes of a class file as a lookup hands them out: either a view into
// storage that outlives the lookup (the mapped runtime image) or a buffer the
// object owns (an inflated zip entry, a file read from a directory).
#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace frontend {

class ClassBytes {
 public:
  ClassBytes() = default;

  // Bytes kept alive elsewhere (the caller guarantees their lifetime).
  static ClassBytes viewOf(std::string_view bytes) {
    ClassBytes result;
    result._view = bytes;
    return result;
  }
  // Bytes owned by the object.
  static ClassBytes owning(std::string bytes) {
    ClassBytes result;
    result._storage = std::move(bytes);
    result._owned = true;
    return result;
  }

  // The bytes, wherever they live.
  std::string_view view() const { return _owned ? std::string_view(_storage) : _view; }
  // Whether the bytes are a view into storage outside the object.
  bool isView() const { return !_owned; }

 private:
  std::string _storage;
  std::string_view _view;
  bool _owned = false;
};

}  // namespace frontend
