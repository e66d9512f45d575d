// The metrics file model: the measured items of one source file (classes,
// methods, constructors and the other item types of the file format) as a
// tree, with a metric array per file and per item, and the writer of the XML
// metrics file. It is offered as free functions with the suffix _I18N over
// record pointers and Qt strings.
//
// MetricComputation creates one model per Java source file, stores the
// file-level values of the scan (source_scanner.h) and the item values of its
// walk, writes the file with generateMetricsFile_I18N and frees the model.
// Problems are reported on standard error, translated in the contexts
// "Warning" and "Error".
#pragma once

#include <QString>

#include <array>
#include <memory>
#include <vector>

#include "metrics/metric_messages.h"

enum MetricGroup : int {
  METRIC_ITEM = 0,
  METRIC_HALSTEAD = 1,
  METRIC_LINES = 2,
  METRIC_STATEMENTS = 3,
};

// One known metric.
struct MetricDef {
  const char* name;  // the key written in the file
  int group;         // a MetricGroup
  int optional;      // 1: written only when the file's _writeOptionalMetrics is set
};

// The known metrics: a file's array holds the first kFileMetricCount, an
// item's array all of them.
inline constexpr int kFileMetricCount = 10;
inline constexpr std::array<MetricDef, 15> metricDefinitions = {{
    {"n1", METRIC_HALSTEAD, 0},
    {"n2", METRIC_HALSTEAD, 0},
    {"N1", METRIC_HALSTEAD, 0},
    {"N2", METRIC_HALSTEAD, 0},
    {"Total", METRIC_LINES, 0},
    {"Src1", METRIC_LINES, 0},
    {"Src2", METRIC_LINES, 0},
    {"Comment1", METRIC_LINES, 0},
    {"Comment2", METRIC_LINES, 0},
    {"Empty", METRIC_LINES, 0},
    {"VG", METRIC_ITEM, 0},
    {"EXTCOMPCALL", METRIC_ITEM, 1},
    {"EXTVARUSE", METRIC_ITEM, 1},
    {"Statements", METRIC_STATEMENTS, 0},
    {"NestedLevel", METRIC_STATEMENTS, 0},
}};

// One slot of a metric array.
struct MetricValue {
  int value = -1;  // -1: not set
  const MetricDef* definition = nullptr;
};

// The slots of a file or an item, in the order of metricDefinitions.
using MetricArray = std::vector<MetricValue>;

// Item type codes; the type name is the element name in the file.
enum SourceItemType : int {
  CLASS = 0,
  METHOD = 1,
  FUNCTION = 2,
  PROCEDURE = 3,
  INTERFACE = 4,
  PACKAGE_SPEC = 5,
  PACKAGE = 6,
  PACKAGE_GEN = 7,
  PACKAGE_INST = 8,
  TASK_TYPE = 9,
  TASK_OBJECT = 10,
  TASK = 11,
  FUNCTION_DECL = 12,
  FUNCTION_GEN = 13,
  FUNCTION_INST = 14,
  PROCEDURE_DECL = 15,
  PROCEDURE_GEN = 16,
  PROCEDURE_INST = 17,
  CONSTRUCTOR = 18,
  DESTRUCTOR = 19,
  PROTECTED_TYPE = 20,
  PROTECTED_OBJECT = 21,
  PROTECTED = 22,
  ENTRY_DECL = 23,
  ENTRY_BODY = 24,
  LABEL = 25,
  DECLARE = 26,
  STATE = 27,
  TRANSITION = 28,
  CAPSULE = 29,
  CHOICE_POINT = 30,
};

// The name of an item type code; null for a code outside 0 to 30.
const char* sourceItemTypeName(int type);

// One measured item. It owns its children and its following siblings.
struct SourceItem {
  SourceItem(int type, int line, const QString& name);
  ~SourceItem();  // frees the sibling chain in a loop, not by recursion
  SourceItem(const SourceItem&) = delete;
  SourceItem& operator=(const SourceItem&) = delete;

  int _type;                     // item type code
  int _line;                     // line number given by the caller
  QString _name;                 // item name
  QString _parentClassName;      // explicit parent class name; null until set
  MetricArray _metrics;          // all metricDefinitions, unset
  std::unique_ptr<SourceItem> _items;  // first child
  std::unique_ptr<SourceItem> _next;   // next sibling
};

// The model of one source file. It owns its top-level items.
struct MetricFile {
  QString _fullFilename;             // the source path given at creation
  QString _fileName;                 // its last component
  QString _dirName;                  // absolute path of its directory
  int _errorCount = 0;               // analysis errors reported
  QString _errorText;                // their texts, joined by newlines; null at first
  std::unique_ptr<SourceItem> _items;  // first top-level item
  MetricArray _metrics;              // the first kFileMetricCount definitions, unset
  int _writeOptionalMetrics = 1;     // 0: optional metrics are not written
};

// A new model of the source file at sourcePath.
std::unique_ptr<MetricFile> newMetricFile_I18N(const QString& sourcePath);

// A new item with all metrics unset, linked at the front of file's top-level
// items when file is given, else at the front of parent's children when
// parent is given. With neither, no item is made and the result is null.
// The item belongs to the model.
SourceItem* addMetricItem_I18N(MetricFile* file, SourceItem* parent, int type, int line, const QString& name);

// Sets the named metric of the file. Returns 0; 1, after a warning, when the
// file has no metric of that name; 1 for a null file.
int setFileMetricValue_I18N(MetricFile* file, const QString& name, int value);

// Sets the named metric of the item. Returns 0; 1, after a warning, when the
// item has no metric of that name; 1 for a null item.
int setSourceItemMetricValue_I18N(SourceItem* item, const QString& name, int value);

// Sets the class name written for the item in place of its enclosing class.
void setParentClassName_I18N(SourceItem* item, const QString& name);

// The item's name; null for a null item.
QString getSourceItemName_I18N(const SourceItem* item);

// The source path the file was created from.
QString getMetricsSourceFullFilename_I18N(const MetricFile* file);
// The file name written in the FILE element.
QString getMetricsSourceFilename_I18N(const MetricFile* file);
// Replaces the file name written in the FILE element.
void setMetricsSourceFilename_I18N(MetricFile* file, const QString& name);
// The directory written in the FILE element.
QString getMetricsSourceDirname_I18N(const MetricFile* file);

// Counts one analysis error and adds its text to the file's error text. A
// null file is left alone.
void increaseAnalysisError_I18N(MetricFile* file, const QString& errorText);

// 0: optional metrics ("EXTCOMPCALL", "EXTVARUSE") are not written.
void setObjectMetricsProperty_I18N(MetricFile* file, int value);

// Creates or replaces the XML metrics file of the model at outputPath, in
// UTF-8. Returns 0 when it was written (or the file is null: nothing to
// write); 1, after an error message, when it could not be.
int generateMetricsFile_I18N(const MetricFile* file, const QString& outputPath);

// What generateMetricsFile_I18N does without writing its messages: they are
// kept, in order, for the caller to write with printMetricMessage. It touches
// nothing shared, so files can be written on worker threads this way.
struct MetricsFileOutcome {
  bool written = true;
  std::vector<PendingMetricMessage> messages;
};
MetricsFileOutcome writeMetricsFileQuietly_I18N(const MetricFile* file, const QString& outputPath);

// Frees the model with all its items.
void freeMetricList_I18N(std::unique_ptr<MetricFile> file);
