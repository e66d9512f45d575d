// A whole file mapped read-only into memory, unmapped when the object goes
// away. The runtime image is used this way: lookups read the mapping in
// place and class bytes are handed out as views into it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace frontend {

class MappedFile {
 public:
  MappedFile() = default;
  ~MappedFile();
  MappedFile(MappedFile&& other) noexcept;
  MappedFile& operator=(MappedFile&& other) noexcept;
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  // Maps the file at path into out. Returns false with a short reason in
  // error when it cannot be opened, is not a regular file or cannot be mapped.
  static bool map(const std::string& path, MappedFile& out, std::string& error);

  // The mapped bytes; empty for an empty file or an unmapped object.
  std::string_view bytes() const { return {static_cast<const char*>(_data), _size}; }

 private:
  void release();

  void* _data = nullptr;
  std::size_t _size = 0;
};

}  // namespace frontend
