// The hand-written scanner behind yylex. The whole source is read into one
// buffer followed by zero padding, so the scanner may look a few bytes past
// any position, and every inner loop (comments, literals, text blocks, which
// search 16 bytes at a time where the processor allows) stops at a zero byte
// without a bounds test of its own; a zero inside the text is told from the
// padding by its position.
//
// Tokens are views into the buffer. Operands are counted in an open
// addressing table keyed by those views, so nothing is allocated per token;
// when the scan ends, each distinct operand becomes one RString key of
// operandTable, with its number of occurrences as the value.
#include "metrics/source_scanner.h"

#include <sys/stat.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

thread_local std::array<int, kMetTabSize> metTab{};
thread_local std::array<int, kOperatorCount> opTab{};
thread_local HashTable<int> operandTable;
thread_local FILE* yyin = nullptr;

namespace {

using Byte = unsigned char;

// Every operator, by index: a keyword is an identifier-shaped spelling.
constexpr std::array<std::string_view, kOperatorCount> kVocabulary = {
    // Keywords, 0 to 50.
    "abstract", "boolean", "break", "byte", "case", "catch", "char", "class", "const", "continue", "default",
    "do", "double", "else", "extends", "false", "final", "finally", "float", "for", "goto", "if", "implements",
    "import", "instanceof", "int", "interface", "long", "native", "new", "null", "package", "private",
    "protected", "public", "return", "short", "static", "strictfp", "super", "switch", "synchronized", "this",
    "throw", "throws", "transient", "true", "try", "void", "volatile", "while",
    // Separators and operators, 51 to 96.
    "(", ")", "{", "}", "[", "]", ";", ",", ".", "=", ">", "<", "!", "~", "?", ":", "==", "<=", ">=", "!=", "&&",
    "||", "++", "--", "+", "-", "*", "/", "&", "|", "^", "%", "<<", ">>", ">>>", "+=", "-=", "*=", "/=", "&=",
    "|=", "^=", "%=", "<<=", ">>=", ">>>=",
    // Newer tokens, 97 to 102.
    "->", "::", "...", "@", "assert", "enum",
};

// Zero bytes after the text: enough for a 16-byte load at the end of it,
// which also covers the operator lookahead and the 8-byte loads of a token.
constexpr size_t kPadding = 16;

constexpr bool isAsciiLetter(unsigned c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
constexpr bool isDigit(unsigned c) { return c >= '0' && c <= '9'; }
constexpr bool isHexDigit(unsigned c) { return isDigit(c) || ((c | 0x20) >= 'a' && (c | 0x20) <= 'f'); }
// Bytes from 0x80 on belong to the UTF-8 form of non-ASCII letters.
constexpr bool startsIdentifier(unsigned c) { return isAsciiLetter(c) || c == '_' || c == '$' || c >= 0x80; }
constexpr bool continuesIdentifier(unsigned c) { return startsIdentifier(c) || isDigit(c); }
constexpr bool isLineEnd(unsigned c) { return c == '\n' || c == '\r'; }
constexpr bool isKeyword(std::string_view spelling) { return isAsciiLetter(static_cast<Byte>(spelling[0])); }

constexpr size_t longestKeyword() {
  size_t longest = 0;
  for (std::string_view spelling : kVocabulary) {
    if (isKeyword(spelling)) longest = std::max(longest, spelling.size());
  }
  return longest;
}

constexpr bool keywordsStartLowerCase() {
  for (std::string_view spelling : kVocabulary) {
    if (isKeyword(spelling) && (spelling[0] < 'a' || spelling[0] > 'z')) return false;
  }
  return true;
}

// Every keyword starts with a lower-case letter and is this long at most.
constexpr size_t kLongestKeyword = longestKeyword();
static_assert(keywordsStartLowerCase());

using ByteSet = std::array<bool, 256>;

constexpr ByteSet byteSet(bool (*member)(unsigned)) {
  ByteSet set{};
  for (unsigned c = 0; c < 256; ++c) set[c] = member(c);
  return set;
}

constexpr ByteSet kIdentifierPart = byteSet(continuesIdentifier);

// The first byte at or after q that is one of Stops. Stops holds the zero
// byte, so the search ends at the padding at the latest; reading 16 bytes
// at a time never leaves it.
template <Byte... Stops>
const Byte* findFirstOf(const Byte* q) {
  static_assert(((Stops == 0) || ...), "the zero byte ends every search");
#if defined(__SSE2__)
  for (;; q += 16) {
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
    __m128i hits = _mm_setzero_si128();
    ((hits = _mm_or_si128(hits, _mm_cmpeq_epi8(chunk, _mm_set1_epi8(static_cast<char>(Stops))))), ...);
    const auto mask = static_cast<unsigned>(_mm_movemask_epi8(hits));
    if (mask != 0) return q + std::countr_zero(mask);
  }
#else
  static constexpr ByteSet stops = [] {
    ByteSet set{};
    ((set[Stops] = true), ...);
    return set;
  }();
  while (!stops[*q]) ++q;
  return q;
#endif
}

// What a byte starts in code.
enum class CodeByte : std::uint8_t {
  Other,  // belongs to no token, yet makes the line a source line
  Blank,
  LineFeed,
  CarriageReturn,
  IdentifierStart,
  Digit,
  Dot,  // a number, "." or "..."
  DoubleQuote,
  Apostrophe,
  Slash,  // a comment, "/" or "/="
  OperatorStart,
};

constexpr std::array<CodeByte, 256> makeCodeBytes() {
  std::array<CodeByte, 256> kinds{};
  for (std::string_view spelling : kVocabulary) {
    if (!isKeyword(spelling)) kinds[static_cast<Byte>(spelling[0])] = CodeByte::OperatorStart;
  }
  for (unsigned c = 0; c < 256; ++c) {
    if (startsIdentifier(c)) kinds[c] = CodeByte::IdentifierStart;
    if (isDigit(c)) kinds[c] = CodeByte::Digit;
  }
  kinds[' '] = kinds['\t'] = kinds['\f'] = CodeByte::Blank;
  kinds['\n'] = CodeByte::LineFeed;
  kinds['\r'] = CodeByte::CarriageReturn;
  kinds['.'] = CodeByte::Dot;
  kinds['"'] = CodeByte::DoubleQuote;
  kinds['\''] = CodeByte::Apostrophe;
  kinds['/'] = CodeByte::Slash;
  return kinds;
}

constexpr std::array<CodeByte, 256> kCodeBytes = makeCodeBytes();

// A separator or operator spelling as the bytes of a 4-byte load: the load
// at a position, masked, equals bytes when the spelling is there.
struct OperatorPattern {
  std::uint32_t bytes = 0;
  std::uint32_t mask = 0;
  std::int8_t index = -1;  // -1: no more candidates
  std::uint8_t length = 0;
};

// The patterns whose spelling starts with a byte, longest spelling first (so
// the first that matches is the longest match).
using OperatorCandidates = std::array<OperatorPattern, 7>;

// Where byte i (from 0) of a 4-byte load lies.
constexpr unsigned loadShift(size_t i) { return std::endian::native == std::endian::little ? 8 * i : 8 * (3 - i); }

constexpr OperatorPattern operatorPattern(int index) {
  const std::string_view spelling = kVocabulary[index];
  OperatorPattern pattern;
  for (size_t i = 0; i < spelling.size(); ++i) {
    pattern.bytes |= std::uint32_t{static_cast<Byte>(spelling[i])} << loadShift(i);
    pattern.mask |= std::uint32_t{0xFF} << loadShift(i);
  }
  pattern.index = static_cast<std::int8_t>(index);
  pattern.length = static_cast<std::uint8_t>(spelling.size());
  return pattern;
}

constexpr std::array<OperatorCandidates, 256> makeOperatorCandidates() {
  std::array<OperatorCandidates, 256> table{};
  for (int index = 0; index < kOperatorCount; ++index) {
    const std::string_view spelling = kVocabulary[index];
    if (isKeyword(spelling)) continue;
    OperatorCandidates& candidates = table[static_cast<Byte>(spelling[0])];
    size_t at = 0;
    while (candidates[at].index >= 0 && candidates[at].length >= spelling.size()) ++at;
    for (size_t j = candidates.size() - 1; j > at; --j) candidates[j] = candidates[j - 1];
    candidates[at] = operatorPattern(index);
  }
  return table;
}

constexpr std::array<OperatorCandidates, 256> kOperatorCandidates = makeOperatorCandidates();

// True when no first byte has so many spellings that its list lost its end.
constexpr bool candidateListsEnded() {
  for (const OperatorCandidates& candidates : kOperatorCandidates) {
    if (candidates.back().index >= 0) return false;
  }
  return true;
}
static_assert(candidateListsEnded(), "more operator spellings share a first byte than a candidate list holds");

// ---- loading, hashing and comparing texts ----------------------------------

std::uint64_t loadWord(const Byte* p) {
  std::uint64_t word;
  std::memcpy(&word, p, sizeof word);
  return word;
}

std::uint32_t loadWord32(const Byte* p) {
  std::uint32_t word;
  std::memcpy(&word, p, sizeof word);
  return word;
}

// The first n (1 to 7) bytes of word in memory order; the others zero.
std::uint64_t leadingBytes(std::uint64_t word, size_t n) {
  if constexpr (std::endian::native == std::endian::little) {
    return word & (~std::uint64_t{0} >> (64 - 8 * n));
  } else {
    return word & (~std::uint64_t{0} << (64 - 8 * n));
  }
}

// A hash of the n bytes at text, read eight at a time; the 8 bytes after the
// last whole word must be readable (the padding guarantees it).
std::uint64_t hashText(const Byte* text, size_t n) {
  constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15u;
  std::uint64_t hash = n * kMultiplier;
  for (; n >= 8; n -= 8, text += 8) {
    hash = (hash ^ loadWord(text)) * kMultiplier;
    hash ^= hash >> 31;
  }
  if (n > 0) hash = (hash ^ leadingBytes(loadWord(text), n)) * kMultiplier;
  hash ^= hash >> 33;
  hash *= 0xFF51AFD7ED558CCDu;
  hash ^= hash >> 33;
  return hash;
}

// Whether the n bytes at a and at b are equal; the 8 bytes after the last
// whole word of each must be readable.
bool sameText(const Byte* a, const Byte* b, size_t n) {
  for (; n >= 8; n -= 8, a += 8, b += 8) {
    if (loadWord(a) != loadWord(b)) return false;
  }
  return n == 0 || leadingBytes(loadWord(a) ^ loadWord(b), n) == 0;
}

// The keywords of the vocabulary, found by the hash the scanner computes for
// every identifier anyway.
class KeywordTable {
 public:
  KeywordTable() {
    for (int index = 0; index < kOperatorCount; ++index) {
      const std::string_view spelling = kVocabulary[index];
      if (!isKeyword(spelling)) continue;
      Keyword keyword;
      std::memcpy(keyword.text.data(), spelling.data(), spelling.size());
      keyword.length = spelling.size();
      keyword.hash = hashText(keyword.text.data(), keyword.length);
      keyword.index = index;
      size_t slot = keyword.hash & kMask;
      while (slots_[slot].index >= 0) slot = (slot + 1) & kMask;
      slots_[slot] = keyword;
    }
  }

  // The operator index of the keyword spelt by the n bytes at text, whose
  // hashText is hash; -1 when they spell none.
  int find(const Byte* text, size_t n, std::uint64_t hash) const {
    for (size_t slot = hash & kMask;; slot = (slot + 1) & kMask) {
      const Keyword& keyword = slots_[slot];
      if (keyword.index < 0) return -1;
      if (keyword.hash == hash && keyword.length == n && sameText(keyword.text.data(), text, n)) {
        return keyword.index;
      }
    }
  }

 private:
  struct Keyword {
    std::uint64_t hash = 0;
    size_t length = 0;
    int index = -1;  // -1: a free slot
    std::array<Byte, kLongestKeyword + kPadding> text{};  // the spelling, zero padded
  };
  static constexpr size_t kMask = 127;  // 128 slots for 53 keywords
  std::array<Keyword, kMask + 1> slots_;
};

const KeywordTable kKeywords;

// ---- the distinct operands of one scan -------------------------------------

// Counts operand occurrences by text, without copying the texts: they stay
// in the source buffer, which must not change until clear().
class OperandCounter {
 public:
  struct Operand {
    const Byte* text;
    size_t length;
    int count;
    std::uint32_t slot;  // where slots_ refers to it
  };

  // Counts one occurrence of the length bytes at text, whose hashText is hash.
  void add(const Byte* text, size_t length, std::uint64_t hash) {
    const size_t mask = slots_.size() - 1;
    for (size_t at = hash & mask;; at = (at + 1) & mask) {
      Slot& slot = slots_[at];
      if (slot.operand == 0) {
        operands_.push_back(Operand{text, length, 1, static_cast<std::uint32_t>(at)});
        slot = Slot{hash, static_cast<std::uint32_t>(operands_.size())};
        if (operands_.size() * 2 > slots_.size()) grow();
        return;
      }
      if (slot.hash != hash) continue;
      Operand& operand = operands_[slot.operand - 1];
      if (operand.length == length && sameText(operand.text, text, length)) {
        ++operand.count;
        return;
      }
    }
  }

  // The distinct operands, in the order of their first occurrence.
  const std::vector<Operand>& operands() const { return operands_; }

  // Forgets every operand; the storage is kept for the next scan.
  void clear() {
    for (const Operand& operand : operands_) slots_[operand.slot] = Slot{};
    operands_.clear();
  }

 private:
  struct Slot {
    std::uint64_t hash = 0;
    std::uint32_t operand = 0;  // index in operands_ + 1; 0: a free slot
  };

  void grow() {
    std::vector<Slot> old = std::exchange(slots_, std::vector<Slot>(slots_.size() * 2));
    const size_t mask = slots_.size() - 1;
    for (const Slot& slot : old) {
      if (slot.operand == 0) continue;
      size_t at = slot.hash & mask;
      while (slots_[at].operand != 0) at = (at + 1) & mask;
      slots_[at] = slot;
      operands_[slot.operand - 1].slot = static_cast<std::uint32_t>(at);
    }
  }

  std::vector<Slot> slots_ = std::vector<Slot>(1024);
  std::vector<Operand> operands_;
};

// ---- the source bytes --------------------------------------------------------

// The bytes of one source, followed by kPadding zero bytes. The storage is
// kept from one source to the next.
class SourceBuffer {
 public:
  // Replaces the contents by what stream holds from its position to its
  // end. False on a read error.
  bool readAll(FILE* stream) {
    size_ = 0;
    reserve(remainingBytes(stream) + 1);  // one more, so that one read meets the end
    for (;;) {
      if (size_ == capacity_) reserve(capacity_ * 2);
      const size_t wanted = capacity_ - size_;
      const size_t got = std::fread(data_.get() + size_, 1, wanted, stream);
      size_ += got;
      if (got < wanted) break;
    }
    if (std::ferror(stream)) return false;
    pad();
    return true;
  }

  // Replaces the contents by text.
  void assign(std::string_view text) {
    size_ = 0;
    reserve(text.size());
    if (!text.empty()) std::memcpy(data_.get(), text.data(), text.size());
    size_ = text.size();
    pad();
  }

  const Byte* begin() const { return data_.get(); }
  const Byte* end() const { return data_.get() + size_; }

 private:
  // What a regular file holds after the stream's position; 0 when unknown.
  static size_t remainingBytes(FILE* stream) {
    struct stat status;
    if (fstat(fileno(stream), &status) != 0 || !S_ISREG(status.st_mode)) return 0;
    const long position = std::ftell(stream);
    if (position < 0 || status.st_size < position) return 0;
    return static_cast<size_t>(status.st_size - position);
  }

  // Makes room for capacity bytes (and the padding), keeping the contents.
  void reserve(size_t capacity) {
    if (capacity <= capacity_ && data_) return;
    capacity = std::max(capacity, size_t{4096});
    auto data = std::make_unique_for_overwrite<Byte[]>(capacity + kPadding);
    if (size_ > 0) std::memcpy(data.get(), data_.get(), size_);
    data_ = std::move(data);
    capacity_ = capacity;
  }

  void pad() { std::memset(data_.get() + size_, 0, kPadding); }

  std::unique_ptr<Byte[]> data_;
  size_t capacity_ = 0;  // bytes of text the storage holds, padding aside
  size_t size_ = 0;
};

// ---- the scanner -----------------------------------------------------------

struct LineCounts {
  int total = 0;
  int src1 = 0;
  int src2 = 0;
  int comment1 = 0;
  int comments = 0;
  int empty = 0;
};

// One pass over [begin, end), which kPadding zero bytes follow. Operators go
// to opTab, operands to the counter, line counts to counts().
class SourceScanner {
 public:
  SourceScanner(const Byte* begin, const Byte* end, OperandCounter& operands)
      : p_(begin), begin_(begin), end_(end), operands_(operands) {}

  void run() {
    static constexpr Byte kByteOrderMark[] = {0xEF, 0xBB, 0xBF};
    if (end_ - p_ >= 3 && std::memcmp(p_, kByteOrderMark, 3) == 0) p_ += 3;
    scanCode();
    // A last line without a line terminator is a line too.
    if (begin_ < end_ && !isLineEnd(end_[-1])) endLine();
  }

  const LineCounts& counts() const { return counts_; }
  int operandOccurrences() const { return operandOccurrences_; }

 private:
  void scanCode() {
    while (p_ < end_) {
      if (*p_ == ' ') {  // the commonest byte of code, tested before the dispatch
        ++p_;
        continue;
      }
      switch (kCodeBytes[*p_]) {
        case CodeByte::Blank:
          ++p_;
          break;
        case CodeByte::LineFeed:
          ++p_;
          endLine();
          break;
        case CodeByte::CarriageReturn:
          p_ += p_[1] == '\n' ? 2 : 1;
          endLine();
          break;
        case CodeByte::IdentifierStart:
          scanIdentifier();
          break;
        case CodeByte::Digit:
          scanNumber();
          break;
        case CodeByte::Dot:
          if (isDigit(p_[1])) {
            scanNumber();
          } else {
            scanOperator();
          }
          break;
        case CodeByte::DoubleQuote:
          if (p_[1] == '"' && p_[2] == '"') {
            scanTextBlock();
          } else {
            scanString();
          }
          break;
        case CodeByte::Apostrophe:
          scanCharLiteral();
          break;
        case CodeByte::Slash:
          if (p_[1] == '/') {
            scanLineComment();
          } else if (p_[1] == '*') {
            scanTraditionalComment();
          } else {
            scanOperator();
          }
          break;
        case CodeByte::OperatorStart:
          scanOperator();
          break;
        case CodeByte::Other:
          lineHasSource_ = true;
          ++p_;
          break;
      }
    }
  }

  // Classifies the line that a line terminator has just ended; the next line
  // starts with neither source nor comment.
  void endLine() {
    ++counts_.total;
    if (lineHasSource_) {
      ++(lineHasComment_ ? counts_.src2 : counts_.src1);
    } else {
      ++(lineHasComment_ ? counts_.comment1 : counts_.empty);
    }
    lineHasSource_ = false;
    lineHasComment_ = false;
  }

  void addOperator(int index) {
    ++opTab[index];
    lineHasSource_ = true;
  }

  void addOperand(const Byte* begin, size_t length, std::uint64_t hash) {
    operands_.add(begin, length, hash);
    ++operandOccurrences_;
    lineHasSource_ = true;
  }

  void addOperand(const Byte* begin, const Byte* end) {
    const auto length = static_cast<size_t>(end - begin);
    addOperand(begin, length, hashText(begin, length));
  }

  // A keyword is an operator, any other identifier an operand.
  void scanIdentifier() {
    const Byte* start = p_;
    do ++p_;
    while (kIdentifierPart[*p_]);
    const auto length = static_cast<size_t>(p_ - start);
    const std::uint64_t hash = hashText(start, length);
    const bool mayBeKeyword = length <= kLongestKeyword && *start >= 'a' && *start <= 'z';
    const int keyword = mayBeKeyword ? kKeywords.find(start, length, hash) : -1;
    if (keyword >= 0) {
      addOperator(keyword);
    } else {
      addOperand(start, length, hash);
    }
  }

  // A whole numeric literal, decimal, hexadecimal, octal or binary, integer
  // or floating-point, with its underscores, exponent and type suffix.
  void scanNumber() {
    const Byte* q = p_;
    if (q[0] == '0' && (q[1] | 0x20) == 'x') {
      q = skipWhile(q + 2, isHexDigitOrUnderscore);
      if (*q == '.') q = skipWhile(q + 1, isHexDigitOrUnderscore);
      q = skipExponent(q, 'p');
    } else if (q[0] == '0' && (q[1] | 0x20) == 'b') {
      q += 2;
    } else {
      q = skipWhile(q, isDigitOrUnderscore);
      if (*q == '.' && q[1] != '.') q = skipWhile(q + 1, isDigitOrUnderscore);
      q = skipExponent(q, 'e');
    }
    // The type suffix, and the rest of a malformed literal, stay in the token.
    while (kIdentifierPart[*q]) ++q;
    addOperand(p_, q);
    p_ = q;
  }

  static constexpr bool isDigitOrUnderscore(unsigned c) { return isDigit(c) || c == '_'; }
  static constexpr bool isHexDigitOrUnderscore(unsigned c) { return isHexDigit(c) || c == '_'; }

  static const Byte* skipWhile(const Byte* q, bool (*member)(unsigned)) {
    while (member(*q)) ++q;
    return q;
  }

  // Past an exponent (marker, optional sign, digits) at q, or q itself.
  static const Byte* skipExponent(const Byte* q, Byte marker) {
    if ((*q | 0x20) != marker) return q;
    const Byte* digits = q + 1;
    if (*digits == '+' || *digits == '-') ++digits;
    if (!isDigit(*digits)) return q;
    return skipWhile(digits, isDigitOrUnderscore);
  }

  // The longest separator or operator spelling at p_.
  void scanOperator() {
    const std::uint32_t word = loadWord32(p_);
    for (const OperatorPattern& candidate : kOperatorCandidates[*p_]) {
      if (candidate.index < 0) break;
      if ((word & candidate.mask) == candidate.bytes) {
        addOperator(candidate.index);
        p_ += candidate.length;
        return;
      }
    }
    lineHasSource_ = true;  // unreachable: every start byte begins a one-byte operator
    ++p_;
  }

  // Past the escape sequence whose backslash is at q: the backslash and the
  // byte it escapes, unless that byte ends the line or the text.
  const Byte* skipEscape(const Byte* q) const {
    return q + 1 < end_ && !isLineEnd(q[1]) ? q + 2 : q + 1;
  }

  // A character literal, quotes included, is one operand. One that is not
  // closed on its line ends at the line end.
  void scanCharLiteral() {
    const Byte* q = p_ + 1;
    for (;;) {
      q = findFirstOf<'\'', '\\', '\n', '\r', 0>(q);
      if (*q == '\'') {
        ++q;
        break;
      }
      if (*q == '\\') {
        q = skipEscape(q);
      } else if (*q == 0 && q < end_) {
        ++q;
      } else {
        break;
      }
    }
    addOperand(p_, q);
    p_ = q;
  }

  // A string literal: its body, escapes as written, is one operand. One that
  // is not closed on its line ends at the line end.
  void scanString() {
    const Byte* body = p_ + 1;
    const Byte* q = body;
    for (;;) {
      q = findFirstOf<'"', '\\', '\n', '\r', 0>(q);
      if (*q == '"') {
        addOperand(body, q);
        p_ = q + 1;
        return;
      }
      if (*q == '\\') {
        q = skipEscape(q);
      } else if (*q == 0 && q < end_) {
        ++q;
      } else {
        break;
      }
    }
    addOperand(body, q);
    p_ = q;
  }

  // A text block: its body between the delimiters is one operand, and every
  // line it spans is a source line.
  void scanTextBlock() {
    lineHasSource_ = true;
    const Byte* body = p_ + 3;
    const Byte* q = body;
    for (;;) {
      q = findFirstOf<'"', '\\', '\n', '\r', 0>(q);
      switch (*q) {
        case '"':
          if (q[1] == '"' && q[2] == '"') {
            addOperand(body, q);
            p_ = q + 3;
            return;
          }
          ++q;
          break;
        case '\\':
          q = skipEscape(q);
          break;
        case '\n':
        case '\r':
          q = skipLineEnd(q);
          endLine();
          lineHasSource_ = true;
          break;
        default:  // a zero byte
          if (q < end_) {
            ++q;
            break;
          }
          addOperand(body, q);  // not closed before the end of the text
          p_ = q;
          return;
      }
    }
  }

  // Past the line terminator (LF, CR or CR LF) at q.
  static const Byte* skipLineEnd(const Byte* q) { return q[0] == '\r' && q[1] == '\n' ? q + 2 : q + 1; }

  // From "//" to the line end, which the code loop then takes.
  void scanLineComment() {
    ++counts_.comments;
    lineHasComment_ = true;
    const Byte* q = p_ + 2;
    for (;;) {
      q = findFirstOf<'\n', '\r', 0>(q);
      if (*q != 0 || q >= end_) break;
      ++q;
    }
    p_ = q;
  }

  // From "/*" to "*/" or the end of the text; every line it touches holds
  // comment.
  void scanTraditionalComment() {
    ++counts_.comments;
    lineHasComment_ = true;
    const Byte* q = p_ + 2;
    for (;;) {
      q = findFirstOf<'*', '\n', '\r', 0>(q);
      switch (*q) {
        case '*':
          if (q[1] == '/') {
            p_ = q + 2;
            return;
          }
          ++q;
          break;
        case '\n':
        case '\r':
          q = skipLineEnd(q);
          endLine();
          lineHasComment_ = true;
          break;
        default:  // a zero byte
          if (q < end_) {
            ++q;
            break;
          }
          p_ = q;  // not closed before the end of the text
          return;
      }
    }
  }

  const Byte* p_;
  const Byte* const begin_;
  const Byte* const end_;
  OperandCounter& operands_;
  bool lineHasSource_ = false;
  bool lineHasComment_ = false;
  LineCounts counts_;
  int operandOccurrences_ = 0;
};

SourceBuffer& sourceBuffer() {
  thread_local SourceBuffer buffer;
  return buffer;
}

// Adds one scan's line counts and operand occurrences to metTab.
void addToMetTab(const SourceScanner& scanner) {
  const LineCounts& lines = scanner.counts();
  metTab[kMetOperands] += scanner.operandOccurrences();
  metTab[kMetTotal] += lines.total;
  metTab[kMetSrc1] += lines.src1;
  metTab[kMetSrc2] += lines.src2;
  metTab[kMetComment1] += lines.comment1;
  metTab[kMetComment2] += lines.comments;
  metTab[kMetEmpty] += lines.empty;
}

// Adds each distinct operand to operandTable: one RString key per operand.
void addToOperandTable(const OperandCounter& operands) {
  thread_local std::string key;  // the NUL-terminated text of a key; kept for its storage
  for (const OperandCounter::Operand& operand : operands.operands()) {
    key.assign(reinterpret_cast<const char*>(operand.text), operand.length);
    operandTable.addItem(RString(key.c_str()), operand.count);
  }
}

// Scans the buffer and adds what it found to metTab, opTab and operandTable.
void scanBuffer(const SourceBuffer& buffer) {
  thread_local OperandCounter operands;  // kept for its storage
  operands.clear();
  SourceScanner scanner(buffer.begin(), buffer.end(), operands);
  scanner.run();
  addToMetTab(scanner);
  addToOperandTable(operands);
  operands.clear();  // its views point into the buffer
}

}  // namespace

std::string_view operatorText(int index) {
  return index >= 0 && index < kOperatorCount ? kVocabulary[index] : std::string_view();
}

void initHalsteadTab() {
  metTab.fill(0);
  opTab.fill(0);
  operandTable.release();
}

namespace {
thread_local bool scanFailureReported = true;
}  // namespace

void setScanFailureReporting(bool report) { scanFailureReported = report; }

void reportScanFailure() { std::fputs("input in flex scanner failed\n", stderr); }

int yylex() {
  SourceBuffer& buffer = sourceBuffer();
  if (yyin == nullptr || !buffer.readAll(yyin)) {
    if (scanFailureReported) reportScanFailure();
    return kScanReadFailed;
  }
  scanBuffer(buffer);
  return kScanOk;
}

void scanSourceText(std::string_view text) {
  SourceBuffer& buffer = sourceBuffer();
  buffer.assign(text);
  scanBuffer(buffer);
}
