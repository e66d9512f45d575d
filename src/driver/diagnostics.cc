// Formatting of the front end's diagnostics.
#include "driver/diagnostics.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "driver/messages.h"

namespace {

// The location after the file name; the text is a named constant so that
// lupdate extracts it (it skips a marker nested in a call's argument list).
const char* const kLineLocation = QT_TRANSLATE_NOOP("Display", ", line %1");
const char* const kNotShown = QT_TRANSLATE_NOOP("Display", "%1 more errors were not shown\n");

// The bound of the run's own writer.
DiscretionaryErrorBound gBound;

QString fromUtf16(std::u16string_view text) {
  return QString::fromUtf16(text.data(), static_cast<int>(text.size()));
}

// The internal-error path of the front end: a fault of the program itself.
[[noreturn]] void internalError(const char* where, const char* what) {
  localPrint(QStringLiteral("%1 %2\nCompilation aborted.\n").arg(QString::fromLatin1(where), QString::fromLatin1(what)),
             stderr);
  std::fflush(stderr);
  std::abort();
}

std::u16string toUtf16(const QString& text) {
  return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size()));
}

// Longest source line echoed whole; a longer one is echoed as this many
// characters around the column.
constexpr std::size_t kEchoWidth = 200;
constexpr QLatin1String kCut("...", 3);

// The caret line: the first (column - 1) characters of text with every
// character other than space and tab blanked, then "^". A surrogate pair
// counts as one character.
QString markerLine(const QString& text, std::uint32_t column) {
  QString marker;
  std::uint32_t taken = 0;
  for (int i = 0; i < text.size() && taken + 1 < column; ++i) {
    const QChar c = text.at(i);
    if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) ++i;
    marker += (c == QLatin1Char(' ') || c == QLatin1Char('\t')) ? c : QLatin1Char(' ');
    ++taken;
  }
  return marker + QLatin1Char('^');
}

bool isHigh(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool isLow(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// The index in text of the character count characters after the one at
// index from (or text.size()); a surrogate pair is one character.
std::size_t skipCharacters(std::u16string_view text, std::size_t from, std::size_t count) {
  std::size_t i = from;
  for (; i < text.size() && count > 0; --count) i += isHigh(text[i]) && i + 1 < text.size() && isLow(text[i + 1]) ? 2 : 1;
  return i;
}

std::size_t characterCount(std::u16string_view text) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < text.size(); i = skipCharacters(text, i, 1)) ++n;
  return n;
}

}  // namespace

SourceEcho echoSourceLine(std::u16string_view source, std::uint32_t column) {
  // A line of at most kEchoWidth units has at most kEchoWidth characters.
  const std::size_t length = source.size() <= kEchoWidth ? source.size() : characterCount(source);
  if (length <= kEchoWidth) {
    const QString text = fromUtf16(source);
    return {text, markerLine(text, column)};
  }
  // The window of kEchoWidth characters centred on the column, clamped to the
  // line's ends; a column past the end stands just after the last character.
  const std::size_t at = std::min<std::size_t>(column > 0 ? column - 1 : 0, length);
  const std::size_t first = std::min(at > kEchoWidth / 2 ? at - kEchoWidth / 2 : 0, length - kEchoWidth);
  const std::size_t begin = skipCharacters(source, 0, first);
  const std::size_t end = skipCharacters(source, begin, kEchoWidth);
  QString text = first > 0 ? QString(kCut) : QString();
  const auto lead = static_cast<std::uint32_t>(text.size());
  text += fromUtf16(source.substr(begin, end - begin));
  if (end < source.size()) text += kCut;
  return {text, markerLine(text, lead + static_cast<std::uint32_t>(at - first) + 1)};
}

namespace {

void writeOne(const frontend::Diagnostic& d, FILE* stream) {
  QString line;
  if (d.primary) {
    line += jStartMessage();
    if (d.hasPosition) {
      line += QStringLiteral("\"%1\"").arg(fromLocal(d.fileName.c_str()));
      if (d.atEndOfFile) {
        line += QStringLiteral(", %1").arg(get_message_text(static_cast<int>(frontend::MessageId::AtEndOfFile)));
      } else {
        line += fillPlaceholders(translate("Display", kLineLocation), {QString::number(d.line)});
      }
      line += QStringLiteral(": ");
    }
    const int severityText = d.severity >= frontend::kRemark && d.severity <= frontend::kInternalError
                                 ? d.severity - 1
                                 : static_cast<int>(frontend::MessageId::SeverityError);
    line += get_message_text(severityText);
    line += QStringLiteral(" #%1").arg(d.number);
    if (d.severity <= frontend::kDiscretionaryError) line += QStringLiteral("-D");
    line += QStringLiteral(": ");
  }
  bool allUsed = true;
  std::u16string text = frontend::expandFillIns(toUtf16(get_message_text(d.number)), d.fillIns, &allUsed);
  if (!allUsed) {
    // A translation that drops a fill-in falls back to the English text; an
    // English text that does is a fault of the program.
    text = frontend::expandFillIns(frontend::englishMessageText(d.number), d.fillIns, &allUsed);
    if (!allUsed) internalError("construct_message:", "not all fill-ins used");
  }
  line += fromUtf16(text);
  line += QLatin1Char('\n');
  localPrint(line, stream);
}

std::u16string translatedMessageText(int n) { return toUtf16(get_message_text(n)); }

}  // namespace

QString get_message_text(int n) {
  const std::u16string_view english = frontend::englishMessageText(n);
  if (english.empty()) internalError("get_message_text:", "invalid error code");
  const QByteArray source = fromUtf16(english).toUtf8();
  return QCoreApplication::translate("EDGJFE", source.constData());
}

void construct_message(const frontend::Diagnostic& d) {
  if (gBound.admit(d)) construct_message(d, stderr);
}

void construct_message(const frontend::Diagnostic& d, FILE* stream) {
  writeOne(d, stream);
  if (!d.primary) return;
  for (const frontend::Diagnostic& supplement : d.supplements) {
    frontend::Diagnostic copy = supplement;
    copy.primary = false;
    writeOne(copy, stream);
  }
  if (d.hasPosition && !d.atEndOfFile && d.hasSourceLine) {
    const SourceEcho echo = echoSourceLine(d.sourceLine, d.column);
    localPrint(echo.text + QLatin1Char('\n') + echo.marker + QStringLiteral("\n\n"), stream);
  }
}

bool DiscretionaryErrorBound::admit(const frontend::Diagnostic& d) {
  if (!d.primary || d.severity != frontend::kDiscretionaryError) return true;
  if (_shown < _limit) {
    ++_shown;
    return true;
  }
  ++_notShown;
  return false;
}

void reportUnshownDiagnostics() {
  if (gBound.notShown() == 0) return;
  localPrint(fillPlaceholders(translate("Display", kNotShown), {QString::number(gBound.notShown())}), stderr);
}

void installDiagnosticLayout() {
  frontend::setMessageTextSource(translatedMessageText);
  frontend::setDiagnosticWriter(construct_message);
}
