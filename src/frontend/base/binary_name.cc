// Identifier tests on binary names and the UTF-8 / UTF-16 conversions.
#include "frontend/base/binary_name.h"

#include "frontend/base/char_class.h"

namespace frontend {
namespace {

// Checks names one code point at a time and converts text between UTF-8 and UTF-16. The two
// decoders take a view and an index, return the code point and move the index past it; the
// identifier tests and both conversions are loops around them. A bad sequence comes back as
// kInvalid, which lies above U+10FFFF and so cannot be mistaken for a character. The tests and
// toUtf16 stop there, whereas toUtf8 puts in a replacement and goes on. The functions that split
// names return views into their argument, so its text must outlive them.
constexpr char32_t kInvalid = 0xFFFFFFFF;

// Decodes one well-formed UTF-8 sequence at text[i], advancing i; kInvalid
// for overlong forms, surrogates, values past U+10FFFF and truncation.
char32_t decodeUtf8(std::string_view text, std::size_t& i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  if (lead < 0x80) {
    ++i;
    return lead;
  }
  int length = 0;
  char32_t cp = 0;
  char32_t minimum = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 2, cp = lead & 0x1F, minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, cp = lead & 0x0F, minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, cp = lead & 0x07, minimum = 0x10000;
  } else {
    return kInvalid;
  }
  // Comes before the loop so that it cannot read past the end; callers keep i below text.size(),
  // so the subtraction does not wrap.
  if (text.size() - i < static_cast<std::size_t>(length)) return kInvalid;
  for (int k = 1; k < length; ++k) {
    const unsigned char next = byte(i + k);
    if ((next & 0xC0) != 0x80) return kInvalid;
    cp = (cp << 6) | (next & 0x3F);
  }
  // The minimum catches a value spelled with too many bytes: C0 80 gives 0, below 0x80. On this
  // and the other failures i stays put, so a caller has to stop rather than retry.
  if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kInvalid;
  i += length;
  return cp;
}

// Decodes one code point of UTF-16 at text[i], advancing i; kInvalid for a
// lone surrogate.
char32_t decodeUtf16(std::u16string_view text, std::size_t& i) {
  // Advances before the checks, so even a lone surrogate is consumed and toUtf8 can go on behind
  // it; the second unit is consumed only if it completes the pair.
  const char16_t unit = text[i++];
  if (unit < 0xD800 || unit > 0xDFFF) return unit;
  if (unit >= 0xDC00 || i == text.size()) return kInvalid;
  const char16_t low = text[i];
  if (low < 0xDC00 || low > 0xDFFF) return kInvalid;
  ++i;
  // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
  return 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (low - 0xDC00);
}

// Whether every component between separators is an identifier, with decode
// reading one code point; the shared walk of both encodings.
template <typename View, typename Decode>
bool componentsAreIdentifiers(View name, Decode decode) {
  bool atStart = true;
  std::size_t i = 0;
  while (i < name.size()) {
    // Comparing a raw unit is enough in both encodings: no byte of a multi-byte UTF-8 sequence and
    // no surrogate equals '/'.
    if (name[i] == '/') {
      if (atStart) return false;  // empty component
      atStart = true;
      ++i;
      continue;
    }
    const char32_t cp = decode(name, i);
    if (cp == kInvalid) return false;
    if (atStart ? !isIdentifierStart(cp) : !isIdentifierPart(cp)) return false;
    atStart = false;
  }
  return !atStart;  // neither empty nor ending in '/'
}

bool hasSeparator(std::u16string_view text) { return text.find(u'/') != std::u16string_view::npos; }
bool hasSeparator(std::string_view text) { return text.find('/') != std::string_view::npos; }

}  // namespace

bool isJavaIdentifier(std::u16string_view text) {
  // The separator test is needed because the walk alone would accept "a/b".
  return !hasSeparator(text) && componentsAreIdentifiers(text, decodeUtf16);
}

bool isJavaIdentifier(std::string_view text) {
  return !hasSeparator(text) && componentsAreIdentifiers(text, decodeUtf8);
}

bool isSafeBinaryName(std::u16string_view name) { return componentsAreIdentifiers(name, decodeUtf16); }

bool isSafeBinaryName(std::string_view name) { return componentsAreIdentifiers(name, decodeUtf8); }

bool isSafePackageName(std::string_view name) { return name.empty() || isSafeBinaryName(name); }

std::string_view packageOf(std::string_view binaryName) {
  const std::size_t slash = binaryName.rfind('/');
  return slash == std::string_view::npos ? std::string_view() : binaryName.substr(0, slash);
}

std::string_view simpleNameOf(std::string_view binaryName) {
  const std::size_t slash = binaryName.rfind('/');
  return slash == std::string_view::npos ? binaryName : binaryName.substr(slash + 1);
}

std::string toUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    char32_t cp = decodeUtf16(text, i);
    if (cp == kInvalid) cp = 0xFFFD;
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  return out;
}

bool toUtf16(std::string_view text, std::u16string& out) {
  out.clear();
  // Enough for the whole result: a UTF-8 sequence never has fewer bytes than the UTF-16 units it
  // becomes.
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const char32_t cp = decodeUtf8(text, i);
    if (cp == kInvalid) return false;
    if (cp < 0x10000) {
      out += static_cast<char16_t>(cp);
    } else {
      out += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
    }
  }
  return true;
}

std::vector<std::u16string_view> splitDotted(std::u16string_view dotted) {
  std::vector<std::u16string_view> parts;
  // An empty input gives one empty part, and "a." gives "a" and an empty one: start may equal the
  // size, where substr still yields an empty view.
  for (std::size_t start = 0;;) {
    const std::size_t end = dotted.find(u'.', start);
    parts.push_back(dotted.substr(start, end == std::u16string_view::npos ? std::u16string_view::npos : end - start));
    if (end == std::u16string_view::npos) break;
    start = end + 1;
  }
  return parts;
}

}  // namespace frontend
