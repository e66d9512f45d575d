// Formatting of the front end's diagnostics.
#include "driver/diagnostics.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "driver/messages.h"

namespace {

// The location after the file name; the text is a named constant so that
// lupdate extracts it (it skips a marker nested in a call's argument list).
const char* const kLineLocation = QT_TRANSLATE_NOOP("Display", ", line %1");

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

// The caret line: the source line's first (column - 1) characters with every
// character other than space and tab blanked, then "^".
QString markerLine(const QString& source, std::uint32_t column) {
  QString marker;
  int taken = 0;
  for (int i = 0; i < source.size() && static_cast<std::uint32_t>(taken) + 1 < column; ++i) {
    const QChar c = source.at(i);
    if (c.isHighSurrogate() && i + 1 < source.size() && source.at(i + 1).isLowSurrogate()) ++i;
    marker += (c == QLatin1Char(' ') || c == QLatin1Char('\t')) ? c : QLatin1Char(' ');
    ++taken;
  }
  return marker + QLatin1Char('^');
}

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

void construct_message(const frontend::Diagnostic& d) { construct_message(d, stderr); }

void construct_message(const frontend::Diagnostic& d, FILE* stream) {
  writeOne(d, stream);
  if (!d.primary) return;
  for (const frontend::Diagnostic& supplement : d.supplements) {
    frontend::Diagnostic copy = supplement;
    copy.primary = false;
    writeOne(copy, stream);
  }
  if (d.hasPosition && !d.atEndOfFile && d.hasSourceLine) {
    const QString source = fromUtf16(d.sourceLine);
    localPrint(source + QLatin1Char('\n') + markerLine(source, d.column) + QStringLiteral("\n\n"), stream);
  }
}

void installDiagnosticLayout() {
  frontend::setMessageTextSource(translatedMessageText);
  frontend::setDiagnosticWriter(construct_message);
}
