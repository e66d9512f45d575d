// Message printing and translation catalogues.
//
// Every text shown to a user is an English source text translated at run time
// in a context, its placeholders "%1", "%2", ... filled in order, converted to
// the local 8-bit encoding and written literally to a stream.
#pragma once

#include <QString>
#include <QStringList>
#include <QTranslator>

#include <cstdio>
#include <memory>
#include <vector>

class QCoreApplication;

// Translators installed by loadTranslators; freeing one uninstalls it.
using TranslatorSet = std::vector<std::unique_ptr<QTranslator>>;

// Makes the toolkit's local 8-bit encoding that of the process locale
// (LC_CTYPE), so that messages, names and generated files follow it. Under the
// plain ASCII "C" locale the toolkit's UTF-8 default is kept, so UTF-8 names
// pass through unchanged. Call once the application object exists.
void setupLocalEncoding();

// Installs one translator per catalogue prefix, in order, from
// $NUVODIR/lib/locale for the system locale's name. A prefix without a
// catalogue stays untranslated; a missing catalogue directory is reported as
// a warning. Returns false, after printing the fatal message, when NUVODIR
// is unset or empty: the caller ends the run with status 7.
bool loadTranslators(QCoreApplication* app, const QStringList& prefixes, TranslatorSet* installed);

// Writes the text, converted to the local 8-bit encoding, literally to stream.
void localPrint(const QString& text, FILE* stream);

// The prefix of every primary front-end diagnostic: "tavlinrun ".
QString jStartMessage();

// The translation of sourceText in context, or sourceText itself.
QString translate(const char* context, const char* sourceText);

// Fills "%1" ... "%9" of text with values[0] ... values[8] in one pass, so a
// value that itself holds "%2" is inserted unchanged. "%" followed by anything
// else, or by a number without a value, is kept.
QString fillPlaceholders(const QString& text, const QStringList& values);

// Reads an 8-bit text (file names, arguments) in the local encoding; null reads as "".
QString fromLocal(const char* text);

// Translates sourceText in context, fills its placeholders and prints it on
// standard error.
void printMessage(const char* context, const char* sourceText, const QStringList& values = {});
