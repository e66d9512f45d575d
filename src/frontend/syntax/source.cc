// Reading, decoding and Unicode-escape translation of source files, and the
// line table behind positions in diagnostics.
#include "frontend/syntax/source.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <system_error>

namespace frontend {
namespace {

constexpr std::uint64_t kMaxUnits = std::numeric_limits<std::uint32_t>::max() - 1;

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

// Reads the whole of path into bytes: one read of the size the file system
// reports, then more only if the file turns out longer (pipes, growing files).
ReadStatus readBytes(const std::string& path, std::string& bytes) {
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) return ReadStatus::IsDirectory;
  FileHandle file(std::fopen(path.c_str(), "rb"));
  if (!file) return ReadStatus::CannotOpen;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  const std::size_t expected = error ? 0 : static_cast<std::size_t>(size);
  if (!error && size > kMaxUnits) return ReadStatus::TooLarge;
  bytes.resize(expected + 1);  // one spare byte shows whether the file is longer
  std::size_t got = std::fread(bytes.data(), 1, bytes.size(), file.get());
  while (got == bytes.size()) {
    if (bytes.size() > kMaxUnits) return ReadStatus::TooLarge;
    bytes.resize(bytes.size() * 2 + 4096);
    got += std::fread(bytes.data() + got, 1, bytes.size() - got, file.get());
  }
  if (std::ferror(file.get())) return ReadStatus::ReadError;
  bytes.resize(got);
  return ReadStatus::Ok;
}

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

constexpr std::uint64_t kOnes = 0x0101010101010101ull;
constexpr std::uint64_t kHighs = 0x8080808080808080ull;

// The high bit of each byte of word (all bytes ASCII) that equals c.
std::uint64_t bytesEqual(std::uint64_t word, unsigned char c) {
  const std::uint64_t v = word ^ (kOnes * c);
  return ~(((v & ~kHighs) + ~kHighs) | v | ~kHighs);
}

// What the decoding pass finds besides the text: the line table (offsets in
// the decoded text) and whether a Unicode escape may need translating.
struct TextScan {
  std::vector<std::uint32_t> lineStarts{0};
  bool mayHoldEscape = false;

  // Notes the ASCII character in[i], written at out[at]; n is in's size.
  void note(const unsigned char* in, std::size_t i, std::size_t n, std::size_t at) {
    const unsigned char c = in[i];
    const bool nextIs = i + 1 < n;
    if (c == '\n' || (c == '\r' && !(nextIs && in[i + 1] == '\n'))) {
      lineStarts.push_back(static_cast<std::uint32_t>(at + 1));
    } else if (c == '\\' && nextIs && in[i + 1] == 'u') {
      mayHoldEscape = true;
    }
  }
};

// Decodes the multi-byte UTF-8 sequence at in[0] (n bytes available)
// strictly: no overlong forms, no surrogates, nothing above U+10FFFF.
// Returns its length, or 0 when it is invalid.
std::size_t decodeSequence(const unsigned char* in, std::size_t n, char32_t& cp) {
  const unsigned char b = in[0];
  std::size_t len;
  if (b >= 0xC2 && b <= 0xDF) {
    len = 2;
    cp = b & 0x1F;
  } else if (b >= 0xE0 && b <= 0xEF) {
    len = 3;
    cp = b & 0x0F;
  } else if (b >= 0xF0 && b <= 0xF4) {
    len = 4;
    cp = b & 0x07;
  } else {
    return 0;
  }
  if (len > n) return 0;
  for (std::size_t k = 1; k < len; ++k) {
    if (!isContinuation(in[k])) return 0;
    cp = (cp << 6) | (in[k] & 0x3F);
  }
  const bool overlong = (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000);
  if (overlong || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return 0;
  return len;
}

void appendUtf16(char32_t cp, char16_t*& dst) {
  if (cp < 0x10000) {
    *dst++ = static_cast<char16_t>(cp);
  } else {
    cp -= 0x10000;
    *dst++ = static_cast<char16_t>(0xD800 + (cp >> 10));
    *dst++ = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
  }
}

// Decodes UTF-8 into out, scanning for line ends and escapes on the way.
// Returns false at the first invalid sequence.
bool decodeUtf8(std::string_view bytes, std::u16string& out, TextScan& scan) {
  out.resize(bytes.size());
  const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t n = bytes.size();
  char16_t* const base = out.data();
  char16_t* dst = base;
  std::size_t i = 0;
  while (i < n) {
    // ASCII runs dominate source code: eight bytes at a time, looking at
    // single bytes only where a line end or backslash stands. (Byte k of a
    // loaded word is its k-th lowest byte only on little-endian machines.)
    while (std::endian::native == std::endian::little && i + 8 <= n) {
      std::uint64_t word;
      std::memcpy(&word, in + i, 8);
      if (word & kHighs) break;
      unsigned char chunk[8];  // a local copy: stores through dst cannot alias it
      std::memcpy(chunk, &word, 8);
#pragma GCC unroll 8
      for (int k = 0; k < 8; ++k) dst[k] = chunk[k];
      std::uint64_t special = bytesEqual(word, '\n') | bytesEqual(word, '\r') | bytesEqual(word, '\\');
      for (; special != 0; special &= special - 1) {
        const int k = std::countr_zero(special) / 8;
        scan.note(in, i + k, n, static_cast<std::size_t>(dst - base) + k);
      }
      dst += 8;
      i += 8;
    }
    if (i >= n) break;
    if (in[i] < 0x80) {
      scan.note(in, i, n, static_cast<std::size_t>(dst - base));
      *dst++ = in[i++];
      continue;
    }
    char32_t cp = 0;
    const std::size_t len = decodeSequence(in + i, n - i, cp);
    if (len == 0) return false;
    appendUtf16(cp, dst);
    i += len;
  }
  out.resize(static_cast<std::size_t>(dst - base));
  return true;
}

std::u16string decodeLatin1(std::string_view bytes) {
  std::u16string out(bytes.size(), u'\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) out[i] = static_cast<unsigned char>(bytes[i]);
  return out;
}

int hexValue(char16_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The scan of decodeUtf8 for text that did not come from UTF-8.
TextScan scanText(std::u16string_view text) {
  TextScan scan;
  const std::size_t n = text.size();
  for (std::size_t i = 0; i < n; ++i) {
    const char16_t c = text[i];
    const bool nextIs = i + 1 < n;
    if (c == u'\n' || (c == u'\r' && !(nextIs && text[i + 1] == u'\n'))) {
      scan.lineStarts.push_back(static_cast<std::uint32_t>(i + 1));
    } else if (c == u'\\' && nextIs && text[i + 1] == u'u') {
      scan.mayHoldEscape = true;
    }
  }
  return scan;
}

// The value of the four hex digits at text[at], or -1.
int fourHexDigits(std::u16string_view text, std::size_t at) {
  if (at + 4 > text.size()) return -1;
  int value = 0;
  for (std::size_t k = 0; k < 4; ++k) {
    const int digit = hexValue(text[at + k]);
    if (digit < 0) return -1;
    value = value * 16 + digit;
  }
  return value;
}

}  // namespace

std::string_view readStatusText(ReadStatus status) {
  switch (status) {
    case ReadStatus::Ok: return "ok";
    case ReadStatus::CannotOpen: return "cannot open file";
    case ReadStatus::IsDirectory: return "is a directory";
    case ReadStatus::ReadError: return "read error";
    case ReadStatus::TooLarge: return "file too large";
  }
  return "unknown status";
}

ReadStatus SourceFile::read(const std::string& path, SourceFile& out) {
  out = SourceFile();
  std::string bytes;
  const ReadStatus status = readBytes(path, bytes);
  if (status == ReadStatus::Ok) out = fromBytes(path, bytes);
  return status;
}

SourceFile SourceFile::fromBytes(std::string path, std::string_view bytes) {
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  bytes = bytes.substr(0, kMaxUnits);
  SourceFile file;
  file._path = std::move(path);
  std::u16string decoded;
  TextScan scan;
  if (!decodeUtf8(bytes, decoded, scan)) {
    decoded = decodeLatin1(bytes);
    scan = scanText(decoded);
    file._invalidUtf8 = true;
  }
  file.setText(std::move(decoded), std::move(scan.lineStarts), scan.mayHoldEscape);
  return file;
}

SourceFile SourceFile::fromUtf16(std::string path, std::u16string text) {
  if (!text.empty() && text.front() == u'\uFEFF') text.erase(0, 1);
  if (text.size() > kMaxUnits) text.resize(kMaxUnits);
  SourceFile file;
  file._path = std::move(path);
  TextScan scan = scanText(text);
  file.setText(std::move(text), std::move(scan.lineStarts), scan.mayHoldEscape);
  return file;
}

// Takes the decoded text and its line table, or translates the text when it
// may hold Unicode escapes.
void SourceFile::setText(std::u16string decoded, std::vector<std::uint32_t> lineStarts, bool mayHoldEscape) {
  if (mayHoldEscape) {
    translateEscapes(std::move(decoded), std::move(lineStarts));
  } else {
    _text = std::move(decoded);
    _lineStarts = std::move(lineStarts);
  }
  _plainColumns = _escapes.empty() && std::none_of(_text.begin(), _text.end(), [](char16_t c) {
    return c >= 0xD800 && c <= 0xDFFF;
  });
  if (!_plainColumns) indexPairSeconds();
#if defined(__SANITIZE_ADDRESS__)
  // Exact capacity, so a read past the terminating NUL is caught by the
  // address sanitizer instead of landing in spare capacity. Other builds
  // skip the copy this costs.
  _text.shrink_to_fit();
#endif
}

// Translates Unicode escapes (JLS 3.3) and builds the line table of the text
// as written, in translated offsets. A backslash begins an escape only when
// an even number of raw backslashes directly precede it; a character an
// escape produced never begins another one.
void SourceFile::translateEscapes(std::u16string decoded, std::vector<std::uint32_t> originalLineStarts) {
  _original = std::move(decoded);
  const std::u16string_view in = _original;
  _text.clear();
  _text.reserve(in.size());
  // Copies the text run by run between backslashes. In a run of raw
  // backslashes only the last can open an escape, and only when the run has
  // odd length (it is then preceded by an even number of backslashes).
  std::size_t copied = 0;  // in[copied..] is not in _text yet
  std::size_t i = 0;
  while ((i = in.find(u'\\', i)) != std::u16string_view::npos) {
    std::size_t runEnd = i;
    while (runEnd < in.size() && in[runEnd] == u'\\') ++runEnd;
    const std::size_t last = runEnd - 1;
    if ((runEnd - i) % 2 == 1 && runEnd < in.size() && in[runEnd] == u'u') {
      std::size_t digits = runEnd;
      while (digits < in.size() && in[digits] == u'u') ++digits;
      const int value = fourHexDigits(in, digits);
      _text.append(in.substr(copied, last - copied));
      if (value >= 0) {
        const std::size_t end = digits + 4;
        _text.push_back(static_cast<char16_t>(value));
        _escapes.push_back({static_cast<std::uint32_t>(_text.size() - 1), static_cast<std::uint32_t>(end - _text.size())});
        copied = i = end;
        continue;
      }
      _malformedEscapes.push_back(static_cast<std::uint32_t>(_text.size()));
      copied = last;
    }
    i = runEnd;
  }
  _text.append(in.substr(copied));

  // Escapes hold no line terminator, so every line start as written maps to
  // the translated text by the shrink of the escapes before it.
  _lineStarts.clear();
  _lineStarts.reserve(originalLineStarts.size());
  std::size_t e = 0;
  std::uint32_t delta = 0;
  for (const std::uint32_t original : originalLineStarts) {
    while (e < _escapes.size() && _escapes[e].translated + 1 + _escapes[e].deltaAfter <= original) {
      delta = _escapes[e].deltaAfter;
      ++e;
    }
    _lineStarts.push_back(original - delta);
  }
  if (_lineStarts.empty()) _lineStarts.push_back(0);
  if (_escapes.empty()) _original.clear();  // only malformed ones: text as written
}

std::uint32_t SourceFile::lineOf(std::uint32_t offset) const {
  const auto after = std::upper_bound(_lineStarts.begin(), _lineStarts.end(), offset);
  return static_cast<std::uint32_t>(after - _lineStarts.begin());
}

std::uint32_t SourceFile::originalOffset(std::uint32_t offset) const {
  offset = std::min<std::uint32_t>(offset, static_cast<std::uint32_t>(_text.size()));
  const auto after = std::lower_bound(_escapes.begin(), _escapes.end(), offset,
                                      [](const Escape& e, std::uint32_t t) { return e.translated < t; });
  return after == _escapes.begin() ? offset : offset + std::prev(after)->deltaAfter;
}

std::uint32_t SourceFile::lineOf(std::uint32_t offset, std::uint32_t hint) const {
  for (std::uint32_t line = hint; line >= 1 && line <= _lineStarts.size() && line < hint + 4; ++line) {
    if (offset < _lineStarts[line - 1]) break;
    if (line == _lineStarts.size() || offset < _lineStarts[line]) return line;
  }
  return lineOf(offset);
}

void SourceFile::indexPairSeconds() {
  const std::u16string_view original = originalText();
  _pairSeconds.clear();
  for (std::size_t i = 1; i < original.size(); ++i) {
    if (original[i] >= 0xDC00 && original[i] <= 0xDFFF && original[i - 1] >= 0xD800 && original[i - 1] <= 0xDBFF) {
      _pairSeconds.push_back(static_cast<std::uint32_t>(i));
    }
  }
}

std::uint32_t SourceFile::columnOf(std::uint32_t offset) const {
  if (_plainColumns) {
    const std::uint32_t at = std::min<std::uint32_t>(offset, static_cast<std::uint32_t>(_text.size()));
    return 1 + at - _lineStarts[lineOf(at) - 1];
  }
  const std::uint32_t start = originalOffset(_lineStarts[lineOf(offset) - 1]);
  const std::uint32_t at = originalOffset(offset);
  // The characters between are its units less the second units of pairs.
  const auto pairs = std::lower_bound(_pairSeconds.begin(), _pairSeconds.end(), at) -
                     std::upper_bound(_pairSeconds.begin(), _pairSeconds.end(), start);
  return 1 + (at - start) - static_cast<std::uint32_t>(std::max<std::ptrdiff_t>(pairs, 0));
}

std::u16string_view SourceFile::originalLine(std::uint32_t line) const {
  if (line == 0 || line > _lineStarts.size()) return {};
  const std::u16string_view original = originalText();
  const std::uint32_t start = originalOffset(_lineStarts[line - 1]);
  std::size_t end = line < _lineStarts.size() ? originalOffset(_lineStarts[line]) : original.size();
  if (end > start && original[end - 1] == u'\n') --end;
  if (end > start && original[end - 1] == u'\r') --end;
  return original.substr(start, end - start);
}

LineRange LineSequence::add(std::uint32_t lineCount) {
  const std::uint32_t first = _last;
  const std::uint32_t room = std::numeric_limits<std::uint32_t>::max() - first;
  _last = first + std::min(lineCount, room);
  return {first, _last};
}

}  // namespace frontend
