// file: a standard I/O stream opened in one of the FMODE modes, plus class
// functions that test, examine, rename and remove files by path. Paths are
// RString texts in the local 8-bit encoding. Nothing here prints; failures
// are returned.
#ifndef TAVLIN_SUPPORT_FILE_H_
#define TAVLIN_SUPPORT_FILE_H_

#include <cstdio>

#include "support/rstring.h"

// How a file is open; the values are those of the standard I/O modes
// "rb", "r", "wb" and "w".
enum FMODE { FM_NONE = 0, FM_READ_BINARY = 1, FM_READ = 2, FM_WRITE_BINARY = 3, FM_WRITE = 4 };

class file {
 public:
  // A closed file: FM_NONE, no stream.
  file() = default;
  file(const file&) = delete;
  file& operator=(const file&) = delete;
  // Takes other's stream; other is closed afterwards.
  file(file&& other) noexcept;
  // Closes the current stream, then takes other's; other is closed afterwards.
  file& operator=(file&& other) noexcept;
  // Closes the stream when it is still open.
  ~file();

  // 1 when something of that name exists (any kind of file), else 0.
  static int fileExist(const RString& path);
  // Renames from to to; 0 on success, -1 on failure.
  static int renameFile(const RString& from, const RString& to);
  // The file's size in bytes, or -1 when it cannot be examined.
  static int getSizeInBytes(const RString& path);
  // The modification time in local time, laid out as asctime does (with its
  // final "\n"); "??" when the file cannot be examined.
  static RString getDateOfLastModification(const RString& path);
  // Removes the file when it exists.
  static void destroy(const RString& path);
  // The file's contents up to its first zero byte; null when the file cannot
  // be opened or read.
  static RString readAllFile(const RString& path);
  // Do nothing.
  static void move(const RString& from, const RString& to);
  static void copy(const RString& from, const RString& to);

  // Opens name in mode (a file already open is closed first); 1 on
  // success. On failure, or for FM_NONE, the file is closed and 0 returned.
  int open(const RString& name, FMODE mode);
  // Flushes and closes an open stream; does nothing on a closed file.
  void close();
  // The mode the file is open in; FM_NONE when closed.
  FMODE getMode() const { return _mode; }
  // True when a stream is open.
  bool isOpen() const { return _stream != nullptr; }
  // The stream's end-of-file indicator; true for a closed file.
  bool endOfFile() const;

  // FM_WRITE_BINARY: the length as a 4-byte integer in machine byte order,
  // then the characters. Other modes: the characters as they are.
  void writeRString(const RString& text);
  // FM_READ_BINARY: a 4-byte length (0 when unreadable, negative or above
  // 1023), then that many characters. Other modes: the text between the
  // next two double quotes, or from the next one to the end of the file, at
  // most 1023 characters. Null on a closed file.
  RString readRString();

  // Raw values in the machine's representation (4, 4, 8 and 1 bytes). A
  // read that fails gives 0; on a closed file reads give 0 and writes do
  // nothing.
  int readInt();
  void writeInt(int value);
  float readFloat();
  void writeFloat(float value);
  double readDouble();
  void writeDouble(double value);
  char readChar();
  void writeChar(char value);

 private:
  // Reads exactly size bytes into out; false (out zeroed) when it cannot.
  bool readRaw(void* out, size_t size);
  void writeRaw(const void* data, size_t size);

  FMODE _mode = FM_NONE;
  FILE* _stream = nullptr;
};

#endif  // TAVLIN_SUPPORT_FILE_H_
