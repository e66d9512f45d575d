// RString operations. An append writes into the buffer's spare room when it
// has enough, else moves the text into a buffer of at least twice the room;
// every other change builds the new text in a fresh buffer of exactly
// length + 1 bytes and only then drops the old one. Either way a source that
// points into the string's own buffer is read before anything it covers is
// overwritten or freed, which is what makes self-referencing arguments safe.
#include "support/rstring.h"

#include <locale.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <istream>
#include <string>

namespace {

// The C locale, for reading numbers with '.' whatever the process's locale.
locale_t cLocale() {
  static locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return locale;
}

// Writes the "%d" form of n to buffer (at least 12 bytes), NUL-terminated.
void formatInt(char* buffer, int n) { *std::to_chars(buffer, buffer + 11, n).ptr = '\0'; }

// Writes the "%g" form of x to buffer (at least 32 bytes), NUL-terminated.
void formatFloat(char* buffer, float x) {
  *std::to_chars(buffer, buffer + 31, static_cast<double>(x), std::chars_format::general, 6).ptr = '\0';
}

bool isBlank(char c) { return c == ' '; }

}  // namespace

RString::RString() = default;

RString::RString(const char* text) {
  if (text != nullptr) setConcat(text, std::strlen(text), nullptr, 0);
}

RString::RString(const char* text, size_t length) { setConcat(text, length, nullptr, 0); }

RString::RString(const RString& other) {
  if (other._text != nullptr) setConcat(other._text.get(), other._length, nullptr, 0);
}

RString::RString(RString&& other) noexcept
    : _text(std::move(other._text)), _length(std::exchange(other._length, 0)), _room(std::exchange(other._room, 0)) {}

RString::~RString() = default;

void RString::setConcat(const char* front, size_t frontLength, const char* back, size_t backLength, size_t room) {
  const size_t length = frontLength + backLength;
  room = std::max(room, length);
  auto buffer = std::make_unique_for_overwrite<char[]>(room + 1);
  if (frontLength > 0) std::memcpy(buffer.get(), front, frontLength);
  if (backLength > 0) std::memcpy(buffer.get() + frontLength, back, backLength);
  buffer[length] = '\0';
  _text = std::move(buffer);
  _length = length;
  _room = room;
}

size_t RString::grownRoom(size_t length) const {
  constexpr size_t kSmallestRoom = 15;
  if (length <= _room) return _room;
  return std::max({length, 2 * _room, kSmallestRoom});
}

void RString::append(const char* text, size_t length) {
  if (_text == nullptr) {
    setConcat(text, length, nullptr, 0);
    return;
  }
  const size_t total = _length + length;
  if (total > _room) {
    setConcat(_text.get(), _length, text, length, grownRoom(total));
    return;
  }
  // text lies outside the room being written, or ends at the old
  // terminator when it is a tail of the text itself.
  if (length > 0) std::memmove(_text.get() + _length, text, length);
  _text[total] = '\0';
  _length = total;
}

RString& RString::operator=(const char* text) {
  if (text == nullptr) {
    clear();
  } else if (text != _text.get()) {
    setConcat(text, std::strlen(text), nullptr, 0);
  }
  return *this;
}

RString& RString::operator=(const RString& other) {
  if (other._text == nullptr) {
    clear();
  } else if (this != &other) {
    setConcat(other._text.get(), other._length, nullptr, 0);
  }
  return *this;
}

RString& RString::operator=(RString&& other) noexcept {
  if (this != &other) {
    _text = std::move(other._text);
    _length = std::exchange(other._length, 0);
    _room = std::exchange(other._room, 0);
  }
  return *this;
}

RString& RString::operator=(char c) {
  const char text[2] = {c, '\0'};
  return *this = text;
}

RString& RString::operator=(int n) {
  char buffer[12];
  formatInt(buffer, n);
  return *this = buffer;
}

RString& RString::operator=(float x) {
  char buffer[32];
  formatFloat(buffer, x);
  return *this = buffer;
}

RString& RString::operator=(double x) {
  char buffer[kFtoaBufferSize];
  return *this = _ftoa(buffer, x);
}

RString& RString::operator+=(const char* text) {
  if (text != nullptr) append(text, std::strlen(text));
  return *this;
}

RString& RString::operator+=(const RString& other) {
  if (other._text != nullptr) append(other._text.get(), other._length);
  return *this;
}

RString& RString::operator+=(char c) {
  const char text[2] = {c, '\0'};
  return *this += text;
}

RString& RString::operator+=(int n) {
  char buffer[12];
  formatInt(buffer, n);
  return *this += buffer;
}

RString& RString::operator+=(float x) {
  char buffer[32];
  formatFloat(buffer, x);
  return *this += buffer;
}

RString& RString::operator+=(double x) {
  char buffer[kFtoaBufferSize];
  return *this += _ftoa(buffer, x);
}

RString& RString::prepend(const char* text) {
  if (text != nullptr) {
    const size_t length = std::strlen(text);
    setConcat(text, length, _text.get(), _length, grownRoom(length + _length));
  }
  return *this;
}

RString& RString::prepend(const RString& other) {
  if (other._text != nullptr) {
    setConcat(other._text.get(), other._length, _text.get(), _length, grownRoom(other._length + _length));
  }
  return *this;
}

RString& RString::prepend(int n) {
  char buffer[12];
  formatInt(buffer, n);
  return prepend(buffer);
}

RString& RString::prepend(double x) {
  char buffer[kFtoaBufferSize];
  return prepend(_ftoa(buffer, x));
}

void RString::clear() {
  _text.reset();
  _length = 0;
  _room = 0;
}

int RString::get_length() const { return static_cast<int>(_length); }

char RString::operator[](int i) const {
  if (i < 0 || static_cast<size_t>(i) >= _length) return '\0';
  return _text[i];
}

bool RString::operator!() const { return _length == 0; }

bool RString::operator==(const RString& other) const {
  return _length == other._length && (_length == 0 || std::memcmp(_text.get(), other._text.get(), _length) == 0);
}

bool RString::operator==(const char* text) const {
  const char* mine = _text ? _text.get() : "";
  return std::strcmp(mine, text ? text : "") == 0;
}

bool RString::operator!=(const RString& other) const { return !(*this == other); }

bool RString::operator!=(const char* text) const { return !(*this == text); }

RString::operator char*() const { return _text.get(); }

int RString::getPos(char c, int n) const {
  if (_text == nullptr) return -1;
  int seen = 0;
  int i = 0;
  for (; _text[i] != '\0'; ++i) {
    if (_text[i] == c && ++seen == n) return i;
  }
  return i;
}

int RString::getNbOf(char c) const {
  int count = 0;
  for (const char* p = _text.get(); p != nullptr && *p != '\0'; ++p) {
    if (*p == c) ++count;
  }
  return count;
}

bool RString::contains(const RString& s) const {
  if (_text == nullptr || s._text == nullptr) return false;
  return std::strstr(_text.get(), s._text.get()) != nullptr;
}

bool RString::contains(char c) const { return c != '\0' && getNbOf(c) > 0; }

bool RString::endBy(const RString& s) const {
  if (_text == nullptr || s._text == nullptr || s._length > _length) return false;
  return std::memcmp(_text.get() + _length - s._length, s._text.get(), s._length) == 0;
}

void RString::changeChar(char from, char to) {
  if (_text == nullptr || from == '\0') return;
  // A NUL replacement ends the text there; rebuild so the buffer stays exact.
  if (to == '\0') {
    if (const char* first = std::strchr(_text.get(), from)) {
      *this = RString(_text.get(), static_cast<size_t>(first - _text.get()));
    }
    return;
  }
  // Same length: the characters change in place.
  for (char* p = _text.get(); *p != '\0'; ++p) {
    if (*p == from) *p = to;
  }
}

void RString::removeChar(char c) {
  if (_text == nullptr || c == '\0' || std::strchr(_text.get(), c) == nullptr) return;
  std::string kept;
  for (const char* p = _text.get(); *p != '\0'; ++p) {
    if (*p != c) kept += *p;
  }
  *this = RString(kept.data(), kept.size());
}

void RString::changeRString(const char* pattern, const char* replacement) {
  if (_text == nullptr || pattern == nullptr || replacement == nullptr || *pattern == '\0') return;
  const char* text = _text.get();
  const size_t patternLength = std::strlen(pattern);
  const char* hit = std::strstr(text, pattern);
  if (hit == nullptr) return;
  // pattern and replacement may point into our own buffer: it stays alive
  // until the new text is complete.
  std::string result;
  const char* rest = text;
  for (; hit != nullptr; hit = std::strstr(rest, pattern)) {
    result.append(rest, static_cast<size_t>(hit - rest));
    result.append(replacement);
    rest = hit + patternLength;
  }
  result.append(rest);
  *this = RString(result.data(), result.size());
}

void RString::changeRString(const RString& pattern, const RString& replacement) {
  changeRString(pattern._text.get(), replacement._text.get());
}

void RString::cut(int first, int last) {
  if (first < 0 || first > last || last >= get_length()) return;
  *this = RString(_text.get() + first, static_cast<size_t>(last - first + 1));
}

RString RString::getPart(int first, int last) const {
  RString part(*this);
  part.cut(first, last);
  return part;
}

void RString::setFormated(int width) {
  if (width < 1) return;
  const size_t target = static_cast<size_t>(width - 1);
  std::string result(_text ? _text.get() : "");
  result.resize(target, ' ');
  *this = RString(result.data(), result.size());
}

void RString::packSpaces() {
  if (_text == nullptr) return;
  std::string result;
  bool pendingBlank = false;
  for (const char* p = _text.get(); *p != '\0'; ++p) {
    if (isBlank(*p)) {
      pendingBlank = true;
      continue;
    }
    if (pendingBlank && !result.empty()) result += ' ';
    pendingBlank = false;
    result += *p;
  }
  *this = RString(result.data(), result.size());
}

RString RString::nthPiece(char separator, int n) const {
  if (_text == nullptr || n <= 0) return RString();
  const char* text = _text.get();
  const size_t length = _length;
  size_t start = 0;
  for (int piece = 1; start < length; ++piece) {
    const void* found = std::memchr(text + start, separator, length - start);
    const size_t stop = found ? static_cast<size_t>(static_cast<const char*>(found) - text) : length;
    if (piece == n) return RString(text + start, stop - start);
    if (found == nullptr) break;
    start = stop + 1;
  }
  return RString();
}

RString RString::getLine(int n) const { return nthPiece('\n', n); }

RString RString::getToken(char separator, int n) const { return nthPiece(separator, n); }

void RString::asciiToHtmlTitle() {
  if (_text == nullptr) return;
  prepend("<title>");
  *this += "</title>";
}

void RString::asciiToHtmlParagraph(int level) {
  if (_text == nullptr) return;
  if (level < 1) level = 1;
  if (level > 6) level = 6;
  const char digit = static_cast<char>('0' + level);
  const char open[] = {'<', 'h', digit, '>', '\0'};
  const char close[] = {'<', '/', 'h', digit, '>', '\0'};
  prepend(open);
  *this += close;
}

int RString::MStr2Int() const {
  if (_text == nullptr) return 0;
  const long value = std::strtol(_text.get(), nullptr, 10);
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

float RString::MStr2Float() const { return static_cast<float>(MStr2Double()); }

double RString::MStr2Double() const {
  if (_text == nullptr) return 0.0;
  return strtod_l(_text.get(), nullptr, cLocale());
}

char* RString::_ftoa(char* buffer, double value) {
  char* end = std::to_chars(buffer, buffer + kFtoaBufferSize - 1, value, std::chars_format::fixed, 9).ptr;
  *end = '\0';
  while (end - buffer >= 2 && end[-1] == '0' && end[-2] != '.') *--end = '\0';
  return buffer;
}

std::istream& operator>>(std::istream& in, RString& s) {
  std::string read;
  for (int c = in.get(); c != std::istream::traits_type::eof() && c != 0xFF; c = in.get()) {
    read += static_cast<char>(c);
  }
  if (!read.empty()) s += read.c_str();
  return in;
}
