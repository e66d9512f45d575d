// The metrics file model: creation, items, metric values by name and the
// file's properties. The XML writer is in metric_file_writer.cc.
#include "metrics/metric_file.h"

#include <QByteArray>
#include <QFileInfo>

#include <cstring>

#include "metrics/metric_messages.h"

namespace {

constexpr TranslatableText kUnknownMetric =
    QT_TRANSLATE_NOOP3("Warning", "Warning : unknown metric name [%1]\n", "%1 is the metric name");

// Indexed directly by the type code, so the order must match SourceItemType: code 18 gives
// "CONSTRUCTOR". A new code needs its name at the same position.
constexpr std::array<const char*, 31> kItemTypeNames = {
    "CLASS",          "METHOD",         "FUNCTION",       "PROCEDURE",      "INTERFACE",        "PACKAGE_SPEC",
    "PACKAGE",        "PACKAGE_GEN",    "PACKAGE_INST",   "TASK_TYPE",      "TASK_OBJECT",      "TASK",
    "FUNCTION_DECL",  "FUNCTION_GEN",   "FUNCTION_INST",  "PROCEDURE_DECL", "PROCEDURE_GEN",    "PROCEDURE_INST",
    "CONSTRUCTOR",    "DESTRUCTOR",     "PROTECTED_TYPE", "PROTECTED_OBJECT", "PROTECTED",      "ENTRY_DECL",
    "ENTRY_BODY",     "LABEL",          "DECLARE",        "STATE",          "TRANSITION",       "CAPSULE",
    "CHOICE_POINT",
};

// count unset slots for the first count definitions.
MetricArray unsetMetrics(size_t count) {
  // Every slot starts at -1, which the writer skips. The definition pointers refer to a constant
  // array that outlives all models, and count must not exceed its 15 entries.
  MetricArray metrics(count);
  for (size_t i = 0; i < count; ++i) metrics[i].definition = &metricDefinitions[i];
  return metrics;
}

// Sets the slot named name (compared in the local 8-bit encoding, byte for
// byte); warns and returns 1 when there is none.
int setMetricValue(MetricArray& metrics, const QString& name, int value) {
  // The comparison is case-sensitive, and has to be: "n1" and "N1" are different metrics.
  const QByteArray key = name.toLocal8Bit();
  for (MetricValue& slot : metrics) {
    if (slot.definition != nullptr && std::strcmp(slot.definition->name, key.constData()) == 0) {
      slot.value = value;
      return 0;
    }
  }
  // A known name can end here too: a file's array stops after the first ten definitions, so "VG"
  // set on a file warns and changes nothing.
  printMetricMessage("Warning", kUnknownMetric, name);
  return 1;
}

// Links item at the front of the list that starts at first.
SourceItem* linkAtFront(std::unique_ptr<SourceItem>& first, std::unique_ptr<SourceItem> item) {
  // The old head must move into item first; assigning first before that would destroy the whole
  // existing list. Adding A and then B leaves B, A. The returned pointer stays valid through later
  // insertions, since the nodes themselves do not move.
  item->_next = std::move(first);
  first = std::move(item);
  return first.get();
}

}  // namespace

const char* sourceItemTypeName(int type) {
  return type >= 0 && type < static_cast<int>(kItemTypeNames.size()) ? kItemTypeNames[type] : nullptr;
}

SourceItem::SourceItem(int type, int line, const QString& name)
    : _type(type), _line(line), _name(name), _metrics(unsetMetrics(metricDefinitions.size())) {}

// Children in _items are still freed by nested destructor calls, so the recursion goes as deep as
// the item tree, not as long as its lists.
SourceItem::~SourceItem() {
  // Each step frees one sibling after taking its successor, so a long list
  // does not nest destructor calls.
  std::unique_ptr<SourceItem> next = std::move(_next);
  while (next) next = std::move(next->_next);
}

std::unique_ptr<MetricFile> newMetricFile_I18N(const QString& sourcePath) {
  auto file = std::make_unique<MetricFile>();
  const QFileInfo info(sourcePath);
  file->_fullFilename = sourcePath;
  // For "src/A.java" with the current directory /work, the name is "A.java" and the directory
  // "/work/src"; _fullFilename stays relative as given.
  file->_fileName = info.fileName();
  file->_dirName = info.absolutePath();
  file->_metrics = unsetMetrics(kFileMetricCount);
  return file;
}

SourceItem* addMetricItem_I18N(MetricFile* file, SourceItem* parent, int type, int line, const QString& name) {
  // file wins when both are given, so parent is then ignored.
  if (file != nullptr) return linkAtFront(file->_items, std::make_unique<SourceItem>(type, line, name));
  if (parent != nullptr) return linkAtFront(parent->_items, std::make_unique<SourceItem>(type, line, name));
  return nullptr;
}

int setFileMetricValue_I18N(MetricFile* file, const QString& name, int value) {
  return file == nullptr ? 1 : setMetricValue(file->_metrics, name, value);
}

int setSourceItemMetricValue_I18N(SourceItem* item, const QString& name, int value) {
  return item == nullptr ? 1 : setMetricValue(item->_metrics, name, value);
}

void setParentClassName_I18N(SourceItem* item, const QString& name) {
  // The writer falls back to the enclosing class only for a null name; an empty, non-null one is
  // written as an empty class.
  if (item != nullptr) item->_parentClassName = name;
}

QString getSourceItemName_I18N(const SourceItem* item) { return item == nullptr ? QString() : item->_name; }

QString getMetricsSourceFullFilename_I18N(const MetricFile* file) {
  return file == nullptr ? QString() : file->_fullFilename;
}

QString getMetricsSourceFilename_I18N(const MetricFile* file) {
  return file == nullptr ? QString() : file->_fileName;
}

void setMetricsSourceFilename_I18N(MetricFile* file, const QString& name) {
  if (file != nullptr) file->_fileName = name;
}

QString getMetricsSourceDirname_I18N(const MetricFile* file) { return file == nullptr ? QString() : file->_dirName; }

void increaseAnalysisError_I18N(MetricFile* file, const QString& errorText) {
  if (file == nullptr) return;
  ++file->_errorCount;
  // The newline goes only between texts: "a" then "b" gives "a\nb" with a count of 2.
  if (file->_errorText.isEmpty()) {
    file->_errorText = errorText;
  } else {
    file->_errorText += QLatin1Char('\n') + errorText;
  }
}

void setObjectMetricsProperty_I18N(MetricFile* file, int value) {
  if (file != nullptr) file->_writeOptionalMetrics = value;
}

// Taking the pointer by value makes the caller give up ownership; SourceItem pointers obtained
// from addMetricItem_I18N dangle afterwards.
void freeMetricList_I18N(std::unique_ptr<MetricFile> file) { file.reset(); }
