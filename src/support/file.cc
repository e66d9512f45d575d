// file: standard I/O streams and path-based file services.
#include "support/file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <ctime>
#include <string>
#include <utility>

namespace {

// Wraps one C stream together with the mode it was opened in, and answers questions about paths
// without using that stream. open sets both fields and close resets both, so a null stream goes
// with FM_NONE. The number and character calls pass through readRaw and writeRaw, which accept a
// closed file, while the string pair picks its format by mode. Values are memory images without
// type marks, so they must be read in the order they were written.
static_assert(sizeof(int) == 4 && sizeof(float) == 4 && sizeof(double) == 8,
              "the raw value layout needs 4-byte int and float and 8-byte double");

// Longest text readRString returns.
constexpr int kMaxReadLength = 1023;

// FM_NONE gives null, which open takes as a refusal.
const char* openModeOf(FMODE mode) {
  switch (mode) {
    case FM_READ_BINARY:
      return "rb";
    case FM_READ:
      return "r";
    case FM_WRITE_BINARY:
      return "wb";
    case FM_WRITE:
      return "w";
    case FM_NONE:
      break;
  }
  return nullptr;
}

// The path as a C string, or null for a null or empty path.
const char* pathOf(const RString& path) {
  const char* text = path;
  return text != nullptr && *text != '\0' ? text : nullptr;
}

}  // namespace

// Emptying other matters: its destructor would otherwise close the stream this object now owns.
file::file(file&& other) noexcept
    : _mode(std::exchange(other._mode, FM_NONE)), _stream(std::exchange(other._stream, nullptr)) {}

file& file::operator=(file&& other) noexcept {
  // Without this test a self-move would close the stream and keep nothing.
  if (this != &other) {
    close();
    _mode = std::exchange(other._mode, FM_NONE);
    _stream = std::exchange(other._stream, nullptr);
  }
  return *this;
}

file::~file() { close(); }

int file::fileExist(const RString& path) {
  const char* name = pathOf(path);
  return name != nullptr && access(name, F_OK) == 0 ? 1 : 0;
}

int file::renameFile(const RString& from, const RString& to) {
  const char* source = pathOf(from);
  const char* target = pathOf(to);
  if (source == nullptr || target == nullptr) return -1;
  return std::rename(source, target) == 0 ? 0 : -1;
}

int file::getSizeInBytes(const RString& path) {
  const char* name = pathOf(path);
  struct stat info;
  if (name == nullptr || stat(name, &info) != 0) return -1;
  return static_cast<int>(info.st_size);
}

RString file::getDateOfLastModification(const RString& path) {
  const char* name = pathOf(path);
  struct stat info;
  if (name == nullptr || stat(name, &info) != 0) return RString("??");
  struct tm local;
  char text[64];  // asctime_r needs 26 bytes for four-digit years
  if (localtime_r(&info.st_mtime, &local) == nullptr || asctime_r(&local, text) == nullptr) {
    return RString("??");
  }
  return RString(text);
}

void file::destroy(const RString& path) {
  if (fileExist(path)) std::remove(pathOf(path));
}

RString file::readAllFile(const RString& path) {
  const char* name = pathOf(path);
  if (name == nullptr) return RString();
  FILE* stream = std::fopen(name, "rb");
  if (stream == nullptr) return RString();
  std::string contents;
  char chunk[8192];
  size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, stream)) > 0) contents.append(chunk, got);
  // fread returns 0 both at the end and on an error, so ferror must be asked while the stream is
  // still open; a partly read text is then dropped.
  const bool failed = std::ferror(stream) != 0;
  std::fclose(stream);
  if (failed) return RString();
  return RString(contents.c_str());  // the text ends at the first zero byte
}

void file::move(const RString&, const RString&) {}

void file::copy(const RString&, const RString&) {}

int file::open(const RString& name, FMODE mode) {
  // Closing comes before the checks, so a refused open also gives up the file held before.
  close();
  const char* path = pathOf(name);
  const char* openMode = openModeOf(mode);
  if (path == nullptr || openMode == nullptr) return 0;
  _stream = std::fopen(path, openMode);
  if (_stream == nullptr) return 0;
  _mode = mode;
  return 1;
}

void file::close() {
  if (_stream != nullptr) {
    std::fflush(_stream);
    std::fclose(_stream);
  }
  _stream = nullptr;
  _mode = FM_NONE;
}

// feof turns true only after a read has run past the end; having read exactly the last byte, this
// is still false.
bool file::endOfFile() const { return _stream == nullptr || std::feof(_stream) != 0; }

bool file::readRaw(void* out, size_t size) {
  // A short read also fails: with 2 bytes left, readInt consumes both and returns 0.
  if (_stream != nullptr && std::fread(out, 1, size, _stream) == size) return true;
  std::memset(out, 0, size);
  return false;
}

void file::writeRaw(const void* data, size_t size) {
  if (_stream != nullptr && size > 0) std::fwrite(data, 1, size, _stream);
}

void file::writeRString(const RString& text) {
  const int length = text.get_length();
  // In binary mode "abc" takes 7 bytes, the int 3 and then the characters; in text mode no quotes
  // are added.
  if (_mode == FM_WRITE_BINARY) writeInt(length);
  writeRaw(static_cast<const char*>(text), static_cast<size_t>(length));
}

RString file::readRString() {
  if (_stream == nullptr) return RString();
  char text[kMaxReadLength + 1];
  int length = 0;
  if (_mode == FM_READ_BINARY) {
    int wanted = readInt();
    // The bound keeps fread inside text with room for the final zero; a length of 1500 becomes 0,
    // and the stream stays just after the length.
    if (wanted < 0 || wanted > kMaxReadLength) wanted = 0;
    length = static_cast<int>(std::fread(text, 1, static_cast<size_t>(wanted), _stream));
  } else {
    int c;
    while ((c = std::fgetc(_stream)) != EOF && c != '"') {
    }
    // From x "ab" y this stores ab and consumes the closing quote; at 1023 characters the length
    // test stops before another byte is taken.
    while (length < kMaxReadLength && (c = std::fgetc(_stream)) != EOF && c != '"') {
      text[length++] = static_cast<char>(c);
    }
  }
  text[length] = '\0';
  return RString(text);
}

int file::readInt() {
  // No initial value is needed, since readRaw fills it even on failure.
  int value;
  readRaw(&value, sizeof value);
  return value;
}

void file::writeInt(int value) { writeRaw(&value, sizeof value); }

float file::readFloat() {
  float value;
  readRaw(&value, sizeof value);
  return value;
}

void file::writeFloat(float value) { writeRaw(&value, sizeof value); }

double file::readDouble() {
  double value;
  readRaw(&value, sizeof value);
  return value;
}

void file::writeDouble(double value) { writeRaw(&value, sizeof value); }

char file::readChar() {
  char value;
  readRaw(&value, sizeof value);
  return value;
}

void file::writeChar(char value) { writeRaw(&value, sizeof value); }
