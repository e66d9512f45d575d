// The front end's message table and the hand-over of diagnostics.
#include "frontend/base/diagnostic.h"

#include <array>
#include <cstdio>

namespace frontend {
namespace {

// Builds the numbered message table at compile time, looks texts up in it and passes diagnostics
// to a replaceable writer. Two function pointers, one for texts and one for writing, are shared by
// the whole process; they start at the built-in functions, and the setters put those back for
// null, so the calls need no null check. With the plain writer, a diagnostic's text is looked up
// by number, its markers are expanded from the fill-ins, and the line goes to stderr as ASCII.
struct Entry {
  std::u16string_view text;
  std::string_view name;
};

// Each entry of the included list expands to +1, so the sum is the number of lexical kinds.
constexpr std::size_t kLexKinds = 0
#define LEX_DIAGNOSTIC(name, message) +1
#include "frontend/base/lex_diagnostic_kinds.def"
    ;
static_assert(kFirstLexMessage + kLexKinds <= 40, "lexical errors overflow their number range");

constexpr std::array<Entry, kMessageCount + 1> buildTable() {
  std::array<Entry, kMessageCount + 1> table{};
#define MESSAGE(number, name, text) table[number] = Entry{u"" text, #name};
#include "frontend/base/messages.def"
  // Lexical messages take consecutive numbers from 20 in the order of their list, so inserting one
  // in the middle renumbers those after it.
  int n = kFirstLexMessage;
#define LEX_DIAGNOSTIC(name, message) table[n++] = Entry{u"" message, "Lex" #name};
#include "frontend/base/lex_diagnostic_kinds.def"
  return table;
}

constexpr std::array<Entry, kMessageCount + 1> kTable = buildTable();

std::u16string englishSource(int number) { return std::u16string(englishMessageText(number)); }

std::string toAscii(std::u16string_view text) {
  std::string out;
  for (char16_t c : text) out += c < 0x80 ? static_cast<char>(c) : '?';
  return out;
}

void plainWriter(const Diagnostic& d) {
  std::u16string line;
  if (d.hasPosition) {
    line += u"\"";
    // Goes through unsigned char so that a byte from 0x80 up is not sign-extended where char is
    // signed.
    for (char c : d.fileName) line += static_cast<char16_t>(static_cast<unsigned char>(c));
    line += u"\", line ";
    for (char c : std::to_string(d.line)) line += static_cast<char16_t>(c);
    line += u": ";
  }
  bool allUsed = true;
  line += expandFillIns(messageText(d.number), d.fillIns, &allUsed);
  std::fprintf(stderr, "%s\n", toAscii(line).c_str());
}

MessageTextSource gTextSource = englishSource;
DiagnosticWriter gWriter = plainWriter;

bool isAsciiLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool isAsciiDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

}  // namespace

std::u16string_view englishMessageText(int n) {
  if (n < 1 || n > kMessageCount) return {};
  return kTable[static_cast<std::size_t>(n)].text;
}

std::string_view messageName(int n) {
  if (n < 1 || n > kMessageCount) return {};
  return kTable[static_cast<std::size_t>(n)].name;
}

void setMessageTextSource(MessageTextSource source) { gTextSource = source ? source : englishSource; }
void setDiagnosticWriter(DiagnosticWriter writer) { gWriter = writer ? writer : plainWriter; }

std::u16string messageText(int n) { return gTextSource(n); }
FillIn messageFillIn(char kind, MessageId id) { return FillIn{kind, messageText(static_cast<int>(id))}; }
void writeDiagnostic(const Diagnostic& diagnostic) { gWriter(diagnostic); }

std::u16string expandFillIns(std::u16string_view text, const std::vector<FillIn>& fillIns, bool* allUsed) {
  std::vector<bool> used(fillIns.size(), false);
  std::u16string out;
  out.reserve(text.size() + 32);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c != u'%' || i + 1 >= text.size()) {
      out += c;
      continue;
    }
    if (text[i + 1] == u'%') {
      out += u'%';
      ++i;
      continue;
    }
    if (!isAsciiLetter(text[i + 1])) {
      out += c;
      continue;
    }
    // "%" kind [up to 19 option letters] [index digits; the last one counts].
    const char16_t kind = text[i + 1];
    std::size_t j = i + 2;
    for (int options = 0; options < 19 && j < text.size() && isAsciiLetter(text[j]); ++options) ++j;
    int index = 1;
    while (j < text.size() && isAsciiDigit(text[j])) index = text[j++] - u'0';
    int seen = 0;
    bool found = false;
    for (std::size_t f = 0; f < fillIns.size(); ++f) {
      // seen counts only fill-ins of this kind, since || skips the increment for the others: with
      // kinds s, n, s, "%s2" takes the third. Index 0 matches none.
      if (fillIns[f].kind != kind || ++seen != index) continue;
      // Goes straight to the output, so a '%' inside a fill-in is not expanded again.
      out += fillIns[f].text;
      used[f] = true;
      found = true;
      break;
    }
    if (!found) out.append(text.substr(i, j - i));
    // The loop's ++i then lands on j, the first character after the marker.
    i = j - 1;
  }
  if (allUsed != nullptr) {
    *allUsed = true;
    for (bool u : used) *allUsed = *allUsed && u;
  }
  return out;
}

}  // namespace frontend
