// Printing of the metrics file model's translated messages.
#include "metrics/metric_messages.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

// text with every "%1" replaced by value in one pass, so that a value
// holding "%1" is inserted as it is.
QString fillFirstPlaceholder(const QString& text, const QString& value) {
  QString out;
  out.reserve(text.size() + value.size());
  for (int i = 0; i < text.size(); ++i) {
    if (text.at(i) == QLatin1Char('%') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('1')) {
      out += value;
      ++i;
    } else {
      out += text.at(i);
    }
  }
  return out;
}

}  // namespace

void printMetricMessage(const char* context, const TranslatableText& text, const QString& value) {
  const QString translated = QCoreApplication::translate(context, text.source, text.comment);
  const QByteArray bytes = fillFirstPlaceholder(translated, value).toLocal8Bit();
  if (!bytes.isEmpty()) std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stderr);
}
