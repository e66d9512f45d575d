// Diagnostics of the front end as they are handed to the program's message
// writer: a numbered message with its fill-ins, a severity, an optional
// source position and the supplementary diagnostics attached to it.
//
// The front end knows the English texts of its message table; the program
// installs a text source (for translations) and a writer (for its own
// layout). Without them the English texts and a plain layout are used.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace frontend {

enum class MessageId : int {
#define MESSAGE(number, name, text) name = number,
#include "frontend/base/messages.def"
};

// Highest message number.
inline constexpr int kMessageCount = [] {
  int highest = 0;
#define MESSAGE(number, name, text) highest = (number) > highest ? (number) : highest;
#include "frontend/base/messages.def"
  return highest;
}();
// Number of the first lexical error message.
inline constexpr int kFirstLexMessage = 20;

// Whether an error of message id means that a source could not be analysed:
// it could not be read, it is not Java, it has lexical or syntax errors, or
// the JDK's classes are missing. Names, types and imports that cannot be
// resolved and broken class files do not count: an incomplete class path is
// common, and the sources themselves were analysed.
constexpr bool isSourceFailure(MessageId id) {
  const int n = static_cast<int>(id);
  return (n >= static_cast<int>(MessageId::CannotOpenSource) && n <= static_cast<int>(MessageId::SourceTooLarge)) ||
         id == MessageId::JdkNotFound || (n >= kFirstLexMessage && n < static_cast<int>(MessageId::BrokenClassFile)) ||
         id == MessageId::NotJavaSource;
}

// The severity scale.
enum Severity : int {
  kRemark = 2,
  kWarning = 3,
  kDiscretionaryError = 4,
  kError = 5,
  kCatastrophe = 6,
  kCommandLineError = 7,
  kInternalError = 8,
};

// One fill-in: its kind letter (s, t, n, d) and its text, already expanded.
struct FillIn {
  char kind = 's';
  std::u16string text;
};

struct Diagnostic {
  bool primary = true;
  bool hasPosition = false;
  std::string fileName;  // 8-bit, as given on the command line
  bool atEndOfFile = false;
  std::uint32_t line = 0;
  std::uint32_t column = 0;
  int number = 0;
  int severity = kError;
  std::vector<FillIn> fillIns;
  std::vector<Diagnostic> supplements;
  // The source line as written, when it is known, for the caret display: a
  // view into the source file, valid while the diagnostic is handed to the
  // writer (so that a long line is not copied for each diagnostic on it).
  bool hasSourceLine = false;
  std::u16string_view sourceLine;
};

// The English text of message n, or an empty view for a number without text.
std::u16string_view englishMessageText(int n);
// The enumerator name of message n ("ExpectedToken"), or "".
std::string_view messageName(int n);

using MessageTextSource = std::u16string (*)(int number);
using DiagnosticWriter = void (*)(const Diagnostic& diagnostic);

// Installs the source of message texts (null restores the English texts).
void setMessageTextSource(MessageTextSource source);
// Installs the writer of diagnostics (null restores the plain writer).
void setDiagnosticWriter(DiagnosticWriter writer);

// The text of message n from the installed source.
std::u16string messageText(int n);
// A fill-in of kind whose text is message id from the installed source, so
// that it is translated with the message it goes into.
FillIn messageFillIn(char kind, MessageId id);
// Hands a diagnostic to the installed writer.
void writeDiagnostic(const Diagnostic& diagnostic);

// Replaces the fill-in markers of text by the fill-ins of d. Sets
// *allUsed to whether every fill-in was used.
std::u16string expandFillIns(std::u16string_view text, const std::vector<FillIn>& fillIns, bool* allUsed);

}  // namespace frontend
