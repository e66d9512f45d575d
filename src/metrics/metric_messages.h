// How the metrics file model and its writer report problems: a source text,
// marked with QT_TRANSLATE_NOOP so that it is extracted into the catalogues,
// translated in its context with its translator comment, its "%1" filled,
// and written literally to standard error in the local 8-bit encoding.
#pragma once

#include <QString>

// A source text with the comment its translators see (null for none).
struct TranslatableText {
  const char* source;
  const char* comment;
};

// A message kept to be written later, where the messages of a run are
// written in order.
struct PendingMetricMessage {
  const char* context;
  TranslatableText text;
  QString value;
};

// Translates text in context, replaces each "%1" of the translation by value
// and writes the result to standard error.
void printMetricMessage(const char* context, const TranslatableText& text, const QString& value = QString());
