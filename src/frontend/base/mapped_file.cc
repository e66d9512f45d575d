// mmap/munmap behind MappedFile.
#include "frontend/base/mapped_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace frontend {
namespace {

// Closes a descriptor when the scope ends; the mapping outlives it.
struct FdCloser {
  int fd;
  ~FdCloser() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

MappedFile::~MappedFile() { release(); }

MappedFile::MappedFile(MappedFile&& other) noexcept
    : _data(std::exchange(other._data, nullptr)), _size(std::exchange(other._size, 0)) {}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
  // Without this test a self-move would unmap the data and leave the object empty.
  if (this != &other) {
    release();
    _data = std::exchange(other._data, nullptr);
    _size = std::exchange(other._size, 0);
  }
  return *this;
}

void MappedFile::release() {
  // _size must still be the length given to mmap, or part of the mapping would stay.
  if (_data != nullptr) ::munmap(_data, _size);
  _data = nullptr;
  _size = 0;
}

bool MappedFile::map(const std::string& path, MappedFile& out, std::string& error) {
  // Done first, so that out is empty on each failure return and its old mapping does not leak.
  out.release();
  const FdCloser file{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
  if (file.fd < 0) {
    error = std::string("cannot open: ") + std::strerror(errno);
    return false;
  }
  struct stat info {};
  if (::fstat(file.fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    error = "not a regular file";
    return false;
  }
  // mmap rejects a length of zero, so an empty file succeeds without a mapping: null data and size
  // 0.
  if (info.st_size == 0) return true;
  void* data = ::mmap(nullptr, static_cast<std::size_t>(info.st_size), PROT_READ, MAP_PRIVATE, file.fd, 0);
  if (data == MAP_FAILED) {
    // The text is built before file goes out of scope, as closing the descriptor could change
    // errno.
    error = std::string("cannot map: ") + std::strerror(errno);
    return false;
  }
  out._data = data;
  out._size = static_cast<std::size_t>(info.st_size);
  return true;
}

}  // namespace frontend
