// A Java source file in memory, as the lexer reads it: the bytes read in one
// go, decoded from UTF-8 (or Latin-1 when they are not UTF-8) to UTF-16,
// with Unicode escapes translated (JLS 3.3). It keeps the line table of the
// text as written and maps offsets of the translated text back to lines and
// columns of the original, so diagnostics point at what the user wrote.
// LineSequence numbers the lines of all input files in one running sequence.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace frontend {

enum class ReadStatus : std::uint8_t {
  Ok,
  CannotOpen,   // missing, no permission, ...
  IsDirectory,
  ReadError,    // opened but reading failed
  TooLarge,     // more than 32-bit offsets can address
};

// A short English description of status, for logs and tests.
std::string_view readStatusText(ReadStatus status);

class SourceFile {
 public:
  SourceFile() = default;

  // Reads the file at path into out with one read and decodes it. On failure
  // out is left empty and the status says why.
  static ReadStatus read(const std::string& path, SourceFile& out);
  // A source file made of the given bytes, decoded as if read from path.
  // Text past 2^32 - 2 UTF-16 units (what offsets can address) is dropped.
  static SourceFile fromBytes(std::string path, std::string_view bytes);
  // A source file from text already in UTF-16; a leading U+FEFF is dropped and
  // Unicode escapes are translated.
  static SourceFile fromUtf16(std::string path, std::u16string text);

  // The path the file was read from (or given).
  const std::string& path() const { return _path; }
  // The translated text the lexer reads; always followed by a NUL unit in
  // memory (text().data()[text().size()] == 0).
  std::u16string_view text() const { return _text; }
  // The decoded text before Unicode escapes were translated.
  std::u16string_view originalText() const { return _original.empty() ? _text : _original; }
  // True when the bytes were not valid UTF-8 and were read as Latin-1.
  bool invalidUtf8() const { return _invalidUtf8; }
  // Translated offsets of the backslash of each malformed Unicode escape
  // (\u not followed by four hex digits); those are left as written.
  const std::vector<std::uint32_t>& malformedEscapes() const { return _malformedEscapes; }

  // Translated offset of the start of each line as written; the first is 0.
  // A file ending in a line terminator has an empty last line, so every
  // offset up to the end of the text lies on a line of the table.
  const std::vector<std::uint32_t>& lineStarts() const { return _lineStarts; }
  // Number of lines in lineStarts().
  std::uint32_t lineCount() const { return static_cast<std::uint32_t>(_lineStarts.size()); }
  // The line (from 1) that holds the translated offset; offsets past the end
  // count as the last line.
  std::uint32_t lineOf(std::uint32_t offset) const;
  // The same, first trying line hint and the few lines after it, for
  // callers that go through the text in order.
  std::uint32_t lineOf(std::uint32_t offset, std::uint32_t hint) const;
  // The column (from 1) of the translated offset in its original line,
  // counted in characters as written: an escape counts its six or more
  // characters, a surrogate pair counts one.
  std::uint32_t columnOf(std::uint32_t offset) const;
  // The original text of line (from 1) without its terminator; empty when the
  // line does not exist.
  std::u16string_view originalLine(std::uint32_t line) const;
  // The offset in originalText() where the character at the translated
  // offset was written.
  std::uint32_t originalOffset(std::uint32_t offset) const;

 private:
  // One translated escape: the translated offset of the character it gave,
  // and by how much original offsets exceed translated ones after it.
  struct Escape {
    std::uint32_t translated;
    std::uint32_t deltaAfter;
  };

  void setText(std::u16string decoded, std::vector<std::uint32_t> lineStarts, bool mayHoldEscape);
  void translateEscapes(std::u16string decoded, std::vector<std::uint32_t> originalLineStarts);
  // Fills _pairSeconds from the original text.
  void indexPairSeconds();

  std::string _path;
  std::u16string _text;
  std::u16string _original;  // empty when no escape was translated
  std::vector<Escape> _escapes;
  std::vector<std::uint32_t> _lineStarts{0};
  std::vector<std::uint32_t> _malformedEscapes;
  bool _invalidUtf8 = false;
  // No escape was translated and no character needs two code units: a
  // column is then the distance from the line's start.
  bool _plainColumns = false;
  // Otherwise the offsets in originalText() of the second unit of each
  // surrogate pair, in order, so that a column is found without counting the
  // characters before it.
  std::vector<std::uint32_t> _pairSeconds;
};

// The first and last sequence numbers given to the lines of one file: line n
// of the file is sequence number firstSequence + n.
struct LineRange {
  std::uint32_t firstSequence = 0;
  std::uint32_t lastSequence = 0;
};

// Numbers the lines of all input files in one running sequence, file after
// file, starting at 1 for the first line of the first file.
class LineSequence {
 public:
  // Registers the next file, of lineCount lines, and returns its range.
  LineRange add(std::uint32_t lineCount);
  // The last sequence number given so far (0 before any file).
  std::uint32_t last() const { return _last; }

 private:
  std::uint32_t _last = 0;
};

}  // namespace frontend
