// Message printing and the installation of the translation catalogues.
#include "driver/messages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QTextCodec>

#include <langinfo.h>

#include <cstdlib>

// The codeset comes from the process locale, which the QCoreApplication constructor sets on Unix.
// Called earlier, this would read the codeset of the initial "C" locale, ASCII, and return without
// choosing a codec.
void setupLocalEncoding() {
  const char* codeset = nl_langinfo(CODESET);
  if (codeset == nullptr || *codeset == '\0') return;
  QTextCodec* codec = QTextCodec::codecForName(codeset);
  if (codec == nullptr || codec->mibEnum() == 3 /* US-ASCII */) return;
  QTextCodec::setCodecForLocale(codec);
}

bool loadTranslators(QCoreApplication* app, const QStringList& prefixes, TranslatorSet* installed) {
  const char* nuvodir = std::getenv("NUVODIR");
  if (nuvodir == nullptr || *nuvodir == '\0') {
    localPrint(QStringLiteral("Fatal Error: please setup NUVODIR environment variable.\n"), stderr);
    return false;
  }
  const QString sep = QDir::separator();
  const QString localeDir = QString::fromLocal8Bit(nuvodir) + sep + "lib" + sep + "locale";
  // A missing directory is no failure: true lets the run go on with the untranslated English
  // source texts.
  if (!QFileInfo(localeDir).isDir()) {
    localPrint(QStringLiteral("Warning: directory doesn't exist '%1'\n").arg(localeDir), stderr);
    return true;
  }
  const QString localeName = QLocale::system().name();
  for (const QString& prefix : prefixes) {
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(prefix + localeName, localeDir)) continue;
    // Qt keeps only the raw pointer, so the set must own the translator for as long as texts are
    // translated. Moving the unique_ptr below leaves the QTranslator where it is.
    if (app != nullptr) app->installTranslator(translator.get());
    installed->push_back(std::move(translator));
  }
  return true;
}

void localPrint(const QString& text, FILE* stream) {
  const QByteArray bytes = text.toLocal8Bit();
  // The length is passed and no format is interpreted, so a '%' in a file name prints as it is.
  if (!bytes.isEmpty()) std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
}

QString jStartMessage() { return QStringLiteral("tavlinrun "); }

QString translate(const char* context, const char* sourceText) {
  return QCoreApplication::translate(context, sourceText);
}

QString fillPlaceholders(const QString& text, const QStringList& values) {
  QString out;
  out.reserve(text.size());
  for (int i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    if (c == QLatin1Char('%') && i + 1 < text.size()) {
      const int digit = text.at(i + 1).unicode() - '0';
      // One digit is read at a time: with one value "x", "%12" becomes "x2". With the same value
      // "%2" fails the test, so the '%' is copied here and the '2' on the next turn.
      if (digit >= 1 && digit <= 9 && digit <= values.size()) {
        out += values.at(digit - 1);
        ++i;
        continue;
      }
    }
    out += c;
  }
  return out;
}

QString fromLocal(const char* text) { return text == nullptr ? QString() : QString::fromLocal8Bit(text); }

void printMessage(const char* context, const char* sourceText, const QStringList& values) {
  localPrint(fillPlaceholders(translate(context, sourceText), values), stderr);
}
