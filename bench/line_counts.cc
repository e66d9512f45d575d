// The line classes of the metrics scanner, file by file: each source is read
// from disk and scanned as the metrics step scans it (yyin, yylex), and its
// counts are printed as one tab-separated row, then a row of totals.
//
//   line_counts <source files or @listfile...>
//   line_counts --lines <source files or @listfile...>
//
// An argument @path names a file of source paths, one a line. Columns:
// file, Total, Src1, Src2, Comment1, Comment2, Empty. A file that cannot be
// opened or read is reported on standard error and left out; the status is
// then 1.
//
// With --lines, every physical line of each file is printed instead: file,
// line number, its class (Src1, Src2, Comment1 or Empty) and what the next
// line starts in (code, comment or textblock). The scanner carries nothing
// else from one line to the next, so each line is scanned on its own behind
// a one-line prefix that opens the mode it starts in, and a blank line
// appended behind it tells the mode it leaves: Empty in code, Comment1 in a
// comment, Src1 in a text block. The classes of a file must add up to the
// counts of its whole scan; a file where they do not is reported and the
// status is 1.
#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "metrics/halstead.h"
#include "metrics/source_scanner.h"

namespace {

// The columns after the file name, by metTab entry.
constexpr std::array<MetTabEntry, 6> kColumns = {kMetTotal, kMetSrc1, kMetSrc2, kMetComment1, kMetComment2, kMetEmpty};

using Row = std::array<long, kColumns.size()>;

// Appends the paths of a list file, one a line; blank lines are skipped.
bool readListFile(const std::string& path, std::vector<std::string>& files) {
  std::ifstream in(path);
  if (!in) return false;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) files.push_back(line);
  }
  return !in.bad();
}

struct FileCloser {
  void operator()(FILE* file) const { std::fclose(file); }
};

// Scans one file into metTab; false after reporting why it could not be.
bool scanFile(const std::string& path) {
  const std::unique_ptr<FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file) {
    std::fprintf(stderr, "line_counts: cannot open %s\n", path.c_str());
    return false;
  }
  initHalsteadTab();
  yyin = file.get();
  const int status = yylex();
  yyin = nullptr;
  if (status != kScanOk) {
    std::fprintf(stderr, "line_counts: cannot read %s\n", path.c_str());
    return false;
  }
  computeHalsteadTab();
  return true;
}

void printRow(std::string_view name, const Row& row) {
  std::printf("%.*s", static_cast<int>(name.size()), name.data());
  for (long value : row) std::printf("\t%ld", value);
  std::printf("\n");
}

Row currentRow() {
  Row row{};
  for (size_t c = 0; c < kColumns.size(); ++c) row[c] = metTab[kColumns[c]];
  return row;
}

// Whole-file counts: a file scanned as the metrics step scans it.
bool printFileCounts(const std::string& path, Row& totals) {
  if (!scanFile(path)) return false;
  const Row row = currentRow();
  for (size_t c = 0; c < row.size(); ++c) totals[c] += row[c];
  printRow(path, row);
  return true;
}

// ---- line by line -----------------------------------------------------------

// What a line starts in; the scanner carries no other state across a line end.
enum class Mode : int { kCode, kComment, kTextBlock };

constexpr std::array<const char*, 3> kModeNames = {"code", "comment", "textblock"};
// A line that leaves the scanner in each mode. The code prefix is a line of
// its own too, so that no line but the first is scanned at the text's start.
constexpr std::array<std::string_view, 3> kModePrefixes = {"\n", "/*\n", "\"\"\"\n"};
// Where each line class is in a row.
constexpr size_t kTotalColumn = 0;
constexpr size_t kSrc1Column = 1;
constexpr size_t kComment1Column = 3;
constexpr size_t kComment2Column = 4;
constexpr size_t kEmptyColumn = 5;
static_assert(kColumns[kSrc1Column] == kMetSrc1 && kColumns[kComment1Column] == kMetComment1 &&
              kColumns[kComment2Column] == kMetComment2 && kColumns[kEmptyColumn] == kMetEmpty);

Row scanText(std::string_view text) {
  initHalsteadTab();
  scanSourceText(text);
  return currentRow();
}

Row difference(const Row& a, const Row& b) {
  Row d{};
  for (size_t c = 0; c < d.size(); ++c) d[c] = a[c] - b[c];
  return d;
}

// The class column of a one-line difference, or -1 when it is not one line.
int lineClass(const Row& d) {
  if (d[kTotalColumn] != 1) return -1;
  int found = -1;
  for (size_t c = kSrc1Column; c < d.size(); ++c) {
    if (c == kComment2Column) continue;
    if (d[c] == 1 && found < 0) {
      found = static_cast<int>(c);
    } else if (d[c] != 0) {
      return -1;
    }
  }
  return found;
}

// The mode a blank line of this class lies in.
std::optional<Mode> modeOfBlankLine(int cls) {
  if (cls == static_cast<int>(kEmptyColumn)) return Mode::kCode;
  if (cls == static_cast<int>(kComment1Column)) return Mode::kComment;
  if (cls == static_cast<int>(kSrc1Column)) return Mode::kTextBlock;
  return std::nullopt;
}

// The physical lines of text, each with its terminator (LF, CR or CR LF).
std::vector<std::string_view> physicalLines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\n' && text[i] != '\r') continue;
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    lines.push_back(text.substr(start, i + 1 - start));
    start = i + 1;
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

bool readWholeFile(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// Prints the class of every line of one file; false after reporting a file
// that cannot be read or whose lines do not add up to its whole scan.
bool printLineClasses(const std::string& path) {
  std::string text;
  if (!readWholeFile(path, text)) {
    std::fprintf(stderr, "line_counts: cannot read %s\n", path.c_str());
    return false;
  }
  std::array<Row, 3> prefixRows;
  for (size_t m = 0; m < prefixRows.size(); ++m) prefixRows[m] = scanText(kModePrefixes[m]);
  const Row whole = scanText(text);
  Row sum{};
  Mode mode = Mode::kCode;
  std::string probe;
  const std::vector<std::string_view> lines = physicalLines(text);
  for (size_t n = 0; n < lines.size(); ++n) {
    const std::string_view line = lines[n];
    const std::string_view prefix = n == 0 ? std::string_view() : kModePrefixes[static_cast<int>(mode)];
    const Row prefixRow = n == 0 ? Row{} : prefixRows[static_cast<int>(mode)];
    probe.assign(prefix).append(line);
    const Row withLine = scanText(probe);
    const int cls = lineClass(difference(withLine, prefixRow));
    if (cls < 0) {
      std::fprintf(stderr, "line_counts: line %zu of %s is not one line on its own\n", n + 1, path.c_str());
      return false;
    }
    sum[kTotalColumn] += 1;
    sum[cls] += 1;
    // A blank line behind it, with a terminator that cannot join the line's own.
    const bool terminated = line.ends_with('\n') || line.ends_with('\r');
    probe.append(terminated ? "" : "\n").append(line.ends_with('\r') ? "\r" : "\n");
    const std::optional<Mode> next = modeOfBlankLine(lineClass(difference(scanText(probe), withLine)));
    if (!next) {
      std::fprintf(stderr, "line_counts: no mode follows line %zu of %s\n", n + 1, path.c_str());
      return false;
    }
    mode = *next;
    const std::string_view name = kMetTabNames[kColumns[cls]];
    std::printf("%s\t%zu\t%.*s\t%s\n", path.c_str(), n + 1, static_cast<int>(name.size()), name.data(),
                kModeNames[static_cast<int>(mode)]);
  }
  for (size_t c = kTotalColumn; c < sum.size(); ++c) {
    if (c != kComment2Column && sum[c] != whole[c]) {
      std::fprintf(stderr, "line_counts: the lines of %s do not add up to its %s count\n", path.c_str(),
                   kMetTabNames[kColumns[c]]);
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> files;
  bool perLine = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--lines") {
      perLine = true;
    } else if (arg.starts_with("@")) {
      if (!readListFile(arg.substr(1), files)) {
        std::fprintf(stderr, "line_counts: cannot read the list file %s\n", arg.c_str() + 1);
        return 1;
      }
    } else {
      files.push_back(arg);
    }
  }
  if (files.empty()) {
    std::fputs("usage: line_counts [--lines] <source files or @listfile...>\n", stderr);
    return 1;
  }
  int status = 0;
  if (perLine) {
    std::printf("file\tline\tclass\tnext\n");
    for (const std::string& path : files) {
      if (!printLineClasses(path)) status = 1;
    }
    return status;
  }
  std::printf("file\tTotal\tSrc1\tSrc2\tComment1\tComment2\tEmpty\n");
  Row totals{};
  for (const std::string& path : files) {
    if (!printFileCounts(path, totals)) status = 1;
  }
  printRow("TOTAL", totals);
  return status;
}
