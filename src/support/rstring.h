// RString: the program's own 8-bit, NUL-terminated string value.
//
// Every name, path, key and generated text is held in an RString. A string
// is either null (no buffer) or holds a text; the empty text is distinct from
// null, but every comparison and length treats null as "". Copies are deep.
// Every operation is safe on null strings and on arguments that refer to the
// string itself (s += s, s.prepend(s), s.changeRString(s, x), ...): the new
// text is built before the old buffer is let go.
//
// The length is stored, and the buffer of a string that has been appended
// to may hold spare room that grows geometrically, so a text built by n
// appends costs O(n) in all. A copy gets a buffer of exactly its length.
//
// Number forms always use '.' as the decimal point, whatever the process's
// locale, because the texts end up in generated sources and result files.
#ifndef TAVLIN_SUPPORT_RSTRING_H_
#define TAVLIN_SUPPORT_RSTRING_H_

#include <cstddef>
#include <iosfwd>
#include <memory>
#include <type_traits>
#include <utility>

class RString {
 public:
  // Size of a buffer that always holds the result of _ftoa.
  static constexpr int kFtoaBufferSize = 400;

  // A null string.
  RString();
  // A copy of text; null when text is null.
  RString(const char* text);
  // A deep copy: null stays null, empty stays empty.
  RString(const RString& other);
  // Takes other's buffer; other becomes null.
  RString(RString&& other) noexcept;
  ~RString();

  // Replace the text by a copy of the source (null source: null).
  RString& operator=(const char* text);
  RString& operator=(const RString& other);
  // Takes other's buffer; other becomes null.
  RString& operator=(RString&& other) noexcept;
  // Replace the text by the one-character text c.
  RString& operator=(char c);
  // Replace the text by the number form: "%d", "%g" and _ftoa respectively.
  RString& operator=(int n);
  RString& operator=(float x);
  RString& operator=(double x);

  // Append the source. A null source changes nothing; a null string becomes
  // a copy of the source.
  RString& operator+=(const char* text);
  RString& operator+=(const RString& other);
  // Append the one-character text c.
  RString& operator+=(char c);
  // Append the number form: "%d", "%g" and _ftoa respectively.
  RString& operator+=(int n);
  RString& operator+=(float x);
  RString& operator+=(double x);

  // Insert the source in front, with the same null rules as appending.
  RString& prepend(const char* text);
  RString& prepend(const RString& other);
  // Insert the number form ("%d", _ftoa) in front.
  RString& prepend(int n);
  RString& prepend(double x);

  // Free the buffer: the string becomes null.
  void clear();

  // Number of characters; 0 for null.
  int get_length() const;
  // Character at i when 0 <= i < length, else the character 0.
  char operator[](int i) const;
  // The same for any other integer type (long, size_t, ...), which would
  // otherwise be ambiguous with indexing the pointer of operator char*.
  template <typename I>
  requires std::is_integral_v<I>
  char operator[](I i) const { return std::in_range<int>(i) ? (*this)[static_cast<int>(i)] : '\0'; }
  // True when the string is null or empty.
  bool operator!() const;
  // Text equality; a null string or null pointer counts as "".
  bool operator==(const RString& other) const;
  bool operator==(const char* text) const;
  bool operator!=(const RString& other) const;
  bool operator!=(const char* text) const;
  // The same for a char* (not const), which would otherwise be ambiguous
  // with the built-in pointer comparison reached through operator char*.
  template <typename P>
  requires std::is_same_v<P, char*>
  bool operator==(P text) const { return *this == static_cast<const char*>(text); }
  template <typename P>
  requires std::is_same_v<P, char*>
  bool operator!=(P text) const { return *this != static_cast<const char*>(text); }
  // The buffer pointer; null for a null string. Writing through it may
  // change characters but must not end the text early or extend it: the
  // length is stored (use cut, changeChar or changeRString for that).
  operator char*() const;

  // Position of the n-th occurrence of c (n from 1); the length when there
  // are fewer than n occurrences (so also for n <= 0); -1 for a null string.
  int getPos(char c, int n) const;
  // Number of occurrences of c.
  int getNbOf(char c) const;
  // True when neither string is null and s occurs in the text; an empty s
  // occurs in every non-null text.
  bool contains(const RString& s) const;
  // True when c is one of the characters of the text.
  bool contains(char c) const;
  // True when neither string is null, s is not longer than the text and the
  // text ends with s.
  bool endBy(const RString& s) const;

  // Replace every occurrence of from by to, in place.
  void changeChar(char from, char to);
  // Remove every occurrence of c.
  void removeChar(char c);
  // Replace every occurrence of pattern by replacement, left to right,
  // without overlaps. Nothing changes when the string, the pattern or the
  // replacement is null, or the pattern is empty.
  void changeRString(const char* pattern, const char* replacement);
  void changeRString(const RString& pattern, const RString& replacement);

  // Keep characters first through last (0-based, both included) when
  // 0 <= first <= last < length; otherwise leave the text unchanged.
  void cut(int first, int last);
  // A copy with cut(first, last) applied.
  RString getPart(int first, int last) const;
  // width >= 1: make the text exactly width - 1 characters, truncating or
  // padding with blanks on the right. width < 1: no change.
  void setFormated(int width);
  // Remove leading blanks, collapse each run of blanks to one, remove a
  // final blank.
  void packSpaces();

  // The n-th line (from 1) without its "\n"; a final "\n" does not start a
  // further line. Null when n <= 0 or there is no such line.
  RString getLine(int n) const;
  // As getLine, with separator in place of "\n".
  RString getToken(char separator, int n) const;

  // Wrap the text in <title>...</title>; a null string stays null.
  void asciiToHtmlTitle();
  // Wrap the text in <hN>...</hN>, N being level clamped to 1..6; a null
  // string stays null.
  void asciiToHtmlParagraph(int level);

  // The leading number of the text as atoi / atof read it; 0 for none and
  // for a null string.
  int MStr2Int() const;
  float MStr2Float() const;
  double MStr2Double() const;

  // Writes value to buffer as "%.9f", then drops trailing zeros as long as
  // the character before is not the decimal point (2.0 -> "2.0",
  // 1.5 -> "1.5"). buffer must hold kFtoaBufferSize characters. Returns
  // buffer.
  static char* _ftoa(char* buffer, double value);

 private:
  // A string holding the length characters at text (which need not be
  // NUL-terminated).
  RString(const char* text, size_t length);

  // Replaces the text by front followed by back (either may be null,
  // counting as "") in a new buffer of room characters at least. The
  // sources are read before the old buffer goes.
  void setConcat(const char* front, size_t frontLength, const char* back, size_t backLength, size_t room = 0);
  // Appends the length characters at text, in place when the buffer has
  // room, else in a new buffer of geometrically grown room.
  void append(const char* text, size_t length);
  // The room for a text of length characters replacing one in the current
  // buffer: the current room when it is enough, else at least twice it.
  size_t grownRoom(size_t length) const;
  // The piece number n (from 1) of the text split at separator.
  RString nthPiece(char separator, int n) const;

  std::unique_ptr<char[]> _text;
  size_t _length = 0;  // characters before the terminator; 0 for null
  size_t _room = 0;    // characters the buffer holds besides the terminator
};

// Appends every character of in up to its end, or up to a byte 0xFF, which
// is consumed and ends the input.
std::istream& operator>>(std::istream& in, RString& s);

#endif  // TAVLIN_SUPPORT_RSTRING_H_
