// The XML writer of the metrics file model: the file is composed in memory
// in UTF-8, one element per line without indentation, and written in one go
// to a temporary file that is then renamed into place.
// Items are written in list order, which is the reverse of their creation.
#include <QFile>

#include <string>
#include <string_view>

#include "metrics/halstead.h"
#include "metrics/metric_file.h"
#include "metrics/metric_messages.h"
#include "support/result_file.h"

namespace {

constexpr TranslatableText kUnknownItemType =
    QT_TRANSLATE_NOOP3("Error", "Unknown item type : %1\n", "%1 is the item type");
constexpr TranslatableText kCannotWrite =
    QT_TRANSLATE_NOOP3("Error", "Cannot open the file %1 for writing\n", "%1 is the file name");

// The Halstead base counts the derived measures are computed from, with the
// error written when the array lacks one.
struct HalsteadSource {
  const char* name;
  TranslatableText missing;
};

constexpr std::array<HalsteadSource, 4> kHalsteadSources = {{
    {"n1", {QT_TRANSLATE_NOOP("Error", "Error : can't find Halstead metric n1\n"), nullptr}},
    {"n2", {QT_TRANSLATE_NOOP("Error", "Error : can't find Halstead metric n2\n"), nullptr}},
    {"N1", {QT_TRANSLATE_NOOP("Error", "Error : can't find Halstead metric N1\n"), nullptr}},
    {"N2", {QT_TRANSLATE_NOOP("Error", "Error : can't find Halstead metric N2\n"), nullptr}},
}};

// Whether the item type's start line names the enclosing class.
bool namesClass(int type) { return type == METHOD || type == CONSTRUCTOR || type == DESTRUCTOR; }

const MetricValue* findMetric(const MetricArray& metrics, std::string_view name) {
  for (const MetricValue& slot : metrics) {
    if (slot.definition != nullptr && slot.definition->name == name) return &slot;
  }
  return nullptr;
}

// Whether an item slot that the file writes for items holds a value.
bool hasItemMetrics(const MetricArray& metrics) {
  for (const MetricValue& slot : metrics) {
    if (slot.definition == nullptr || slot.value == -1) continue;
    if (slot.definition->group == METRIC_ITEM || slot.definition->group == METRIC_STATEMENTS) return true;
  }
  return false;
}

class MetricsXmlWriter {
 public:
  MetricsXmlWriter(const MetricFile& file, std::vector<PendingMetricMessage>& messages)
      : file_(file), messages_(messages) {}

  // The whole metrics file.
  std::string compose() {
    out_ += "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
    out_ += "<!-- Metrics Writer V1.0 -->\n";
    out_ += "<FILE Name=\"";
    appendEscaped(file_._fileName);
    out_ += "\" Dir=\"";
    appendEscaped(file_._dirName);
    out_ += "\">\n";
    writeItemList(file_._items.get(), QString());
    out_ += "<METRICS>\n";
    writeHalsteadGroup(file_._metrics);
    writeGroup(file_._metrics, METRIC_LINES);
    out_ += "</METRICS>\n";
    writeOutput();
    out_ += "</FILE>\n";
    return std::move(out_);
  }

 private:
  void writeItemList(const SourceItem* first, const QString& enclosingClass) {
    if (first == nullptr) return;
    out_ += "<ITEMS>\n";
    for (const SourceItem* item = first; item != nullptr; item = item->_next.get()) writeItem(*item, enclosingClass);
    out_ += "</ITEMS>\n";
  }

  void writeItem(const SourceItem& item, const QString& enclosingClass) {
    const char* typeName = sourceItemTypeName(item._type);
    if (typeName == nullptr) {
      messages_.push_back({"Error", kUnknownItemType, QString::number(item._type)});
      return;
    }
    const bool hasMetrics = hasItemMetrics(item._metrics);
    if (!hasMetrics && !item._items) return;

    out_ += '<';
    out_ += typeName;
    out_ += " Name=\"";
    appendEscaped(item._name);
    out_ += "\" Line=\"";
    out_ += std::to_string(item._line);
    if (namesClass(item._type)) {
      out_ += "\"  Class=\"";
      appendEscaped(item._parentClassName.isNull() ? enclosingClass : item._parentClassName);
      out_ += "\">\n";
    } else {
      out_ += "\" >\n";
    }
    if (hasMetrics) {
      out_ += "<METRICS>\n";
      writeGroup(item._metrics, METRIC_ITEM);
      writeGroup(item._metrics, METRIC_STATEMENTS);
      out_ += "</METRICS>\n";
    }
    writeItemList(item._items.get(), item._type == CLASS ? item._name : enclosingClass);
    out_ += "</";
    out_ += typeName;
    out_ += ">\n";
  }

  // The set values of group, optional ones only when the file wants them.
  void writeGroup(const MetricArray& metrics, int group) {
    for (const MetricValue& slot : metrics) {
      const MetricDef* definition = slot.definition;
      if (definition == nullptr || definition->group != group || slot.value == -1) continue;
      if (definition->optional != 0 && file_._writeOptionalMetrics == 0) continue;
      writeMetric(definition->name, std::to_string(slot.value));
    }
  }

  // The derived measures in place of the four stored counts. Nothing is
  // written when a count is missing (reported) or unset (the source could
  // not be scanned).
  void writeHalsteadGroup(const MetricArray& metrics) {
    std::array<int, 4> values{};
    for (size_t i = 0; i < kHalsteadSources.size(); ++i) {
      const MetricValue* slot = findMetric(metrics, kHalsteadSources[i].name);
      if (slot == nullptr) {
        messages_.push_back({"Error", kHalsteadSources[i].missing, QString()});
        return;
      }
      values[i] = slot->value;
    }
    for (const int value : values) {
      if (value < 0) return;
    }
    const HalsteadCounts counts{values[0], values[1], values[2], values[3]};
    for (const HalsteadEntry& entry : halsteadEntries(counts)) writeMetric(entry.key, entry.value);
  }

  void writeMetric(std::string_view key, std::string_view value) {
    out_ += "<METRIC Key=\"";
    appendEscaped(key);
    out_ += "\" Value=\"";
    out_ += value;
    out_ += "\"/>\n";
  }

  void writeOutput() {
    if (file_._errorCount == 0) {
      out_ += "<OUTPUT Error=\"0\">\n</OUTPUT>\n";
      return;
    }
    out_ += "<OUTPUT Error=\"1\">\n";
    appendEscaped(file_._errorText);
    out_ += "\n</OUTPUT>\n";
  }

  void appendEscaped(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    appendEscaped(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())));
  }

  // The four characters that XML attributes and text reserve become
  // entities; every other byte is written as it is.
  void appendEscaped(std::string_view utf8) {
    for (const char c : utf8) {
      switch (c) {
        case '&':
          out_ += "&amp;";
          break;
        case '"':
          out_ += "&quot;";
          break;
        case '<':
          out_ += "&lt;";
          break;
        case '>':
          out_ += "&gt;";
          break;
        default:
          out_ += c;
      }
    }
  }

  const MetricFile& file_;
  std::vector<PendingMetricMessage>& messages_;
  std::string out_;
};

}  // namespace

MetricsFileOutcome writeMetricsFileQuietly_I18N(const MetricFile* file, const QString& outputPath) {
  MetricsFileOutcome outcome;
  if (file == nullptr) return outcome;
  // Written beside the target and renamed into place: a metrics file is
  // never seen partial, and an older one is replaced only by a whole one.
  ResultFile out;
  if (!out.open(QFile::encodeName(outputPath).toStdString())) {
    outcome.written = false;
    outcome.messages.push_back({"Error", kCannotWrite, outputPath});
    return outcome;
  }
  const std::string text = MetricsXmlWriter(*file, outcome.messages).compose();
  if (!out.write(text) || out.commit() != ResultFile::Outcome::Written) {
    outcome.written = false;
    outcome.messages.push_back({"Error", kCannotWrite, outputPath});
  }
  return outcome;
}

int generateMetricsFile_I18N(const MetricFile* file, const QString& outputPath) {
  const MetricsFileOutcome outcome = writeMetricsFileQuietly_I18N(file, outputPath);
  for (const PendingMetricMessage& m : outcome.messages) printMetricMessage(m.context, m.text, m.value);
  return outcome.written ? 0 : 1;
}
