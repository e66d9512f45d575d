// Tests of the metrics file model: creation, linking of items, metric values
// by name, the file's properties, and the translation of its messages.
#include "metrics/metric_file.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QTranslator>

#include <string>
#include <vector>

#include "metrics_test_util.h"

namespace {

using metrics_test::StderrCapture;

// Checks while it collects: a slot that holds anything but -1, the value of an unset metric, fails
// the calling test without ending the loop, so the returned names are complete and in storage
// order.
std::vector<std::string> slotNames(const MetricArray& metrics) {
  std::vector<std::string> names;
  for (const MetricValue& slot : metrics) {
    EXPECT_EQ(slot.value, -1) << slot.definition->name;
    names.push_back(slot.definition->name);
  }
  return names;
}

// The names of the list that starts at first, in list order.
std::vector<std::string> namesOf(const SourceItem* first) {
  std::vector<std::string> names;
  for (const SourceItem* item = first; item != nullptr; item = item->_next.get()) {
    names.push_back(item->_name.toStdString());
  }
  return names;
}

// A missing slot fails the test and gives -2, which differs from the -1 of an unset slot, so the
// two cases stay apart in the output.
int valueOf(const MetricArray& metrics, const std::string& name) {
  for (const MetricValue& slot : metrics) {
    if (slot.definition->name == name) return slot.value;
  }
  ADD_FAILURE() << "no slot " << name;
  return -2;
}

TEST(MetricFileModel, ANewFile) {
  const auto file = newMetricFile_I18N("/src/pkg/A.java");
  EXPECT_EQ(getMetricsSourceFullFilename_I18N(file.get()), "/src/pkg/A.java");
  EXPECT_EQ(getMetricsSourceFilename_I18N(file.get()), "A.java");
  EXPECT_EQ(getMetricsSourceDirname_I18N(file.get()), "/src/pkg");
  EXPECT_EQ(file->_errorCount, 0);
  EXPECT_TRUE(file->_errorText.isNull());
  EXPECT_EQ(file->_items, nullptr);
  EXPECT_EQ(file->_writeOptionalMetrics, 1);
  EXPECT_EQ(slotNames(file->_metrics), (std::vector<std::string>{"n1", "n2", "N1", "N2", "Total", "Src1", "Src2",
                                                                  "Comment1", "Comment2", "Empty"}));
}

// The result depends on the working directory, so the expected directory is built from
// QDir::current(). The full name is kept as it was given, and setting a new short name leaves it
// at sub/B.java.
TEST(MetricFileModel, ARelativePathGivesAnAbsoluteDirectory) {
  const auto file = newMetricFile_I18N("sub/B.java");
  EXPECT_EQ(getMetricsSourceFilename_I18N(file.get()), "B.java");
  EXPECT_EQ(getMetricsSourceDirname_I18N(file.get()), QDir::current().absoluteFilePath("sub"));
  setMetricsSourceFilename_I18N(file.get(), "C.java");
  EXPECT_EQ(getMetricsSourceFilename_I18N(file.get()), "C.java");
  EXPECT_EQ(getMetricsSourceFullFilename_I18N(file.get()), "sub/B.java");
}

// Linking at the front reverses the order of the calls: A, B, both on the file reads back as both,
// B, A, and m1, A on the class reads back as A, m1.
TEST(MetricFileModel, ItemsAreLinkedAtTheFrontOfTheirList) {
  const auto file = newMetricFile_I18N("/src/A.java");
  SourceItem* a = addMetricItem_I18N(file.get(), nullptr, CLASS, 1, "A");
  SourceItem* b = addMetricItem_I18N(file.get(), nullptr, CLASS, 9, "B");
  SourceItem* m1 = addMetricItem_I18N(nullptr, a, METHOD, 2, "m1");
  addMetricItem_I18N(nullptr, a, CONSTRUCTOR, 5, "A");
  addMetricItem_I18N(nullptr, m1, CLASS, 3, "Local");
  SourceItem* both = addMetricItem_I18N(file.get(), b, METHOD, 10, "both");  // the file wins

  EXPECT_EQ(namesOf(file->_items.get()), (std::vector<std::string>{"both", "B", "A"}));
  EXPECT_EQ(namesOf(a->_items.get()), (std::vector<std::string>{"A", "m1"}));
  EXPECT_EQ(namesOf(m1->_items.get()), (std::vector<std::string>{"Local"}));
  EXPECT_EQ(b->_items, nullptr);
  EXPECT_EQ(both->_line, 10);
  EXPECT_EQ(m1->_type, METHOD);
  EXPECT_EQ(getSourceItemName_I18N(m1), "m1");
  EXPECT_TRUE(m1->_parentClassName.isNull());
  EXPECT_EQ(slotNames(m1->_metrics).size(), metricDefinitions.size());

  EXPECT_EQ(addMetricItem_I18N(nullptr, nullptr, METHOD, 1, "nowhere"), nullptr);
  EXPECT_TRUE(getSourceItemName_I18N(nullptr).isNull());
}

TEST(MetricFileModel, MetricsAreSetByName) {
  const auto file = newMetricFile_I18N("/src/A.java");
  SourceItem* item = addMetricItem_I18N(file.get(), nullptr, METHOD, 1, "m");
  // The capture starts before the setters run, so the empty text below shows that a known name
  // gives no warning.
  StderrCapture capture;
  EXPECT_EQ(setFileMetricValue_I18N(file.get(), "Comment2", 3), 0);
  EXPECT_EQ(setFileMetricValue_I18N(file.get(), "n1", 0), 0);
  EXPECT_EQ(setSourceItemMetricValue_I18N(item, "NestedLevel", 4), 0);
  EXPECT_EQ(setSourceItemMetricValue_I18N(item, "Total", 12), 0);  // an item has all fifteen
  EXPECT_EQ(capture.text(), "");
  EXPECT_EQ(valueOf(file->_metrics, "Comment2"), 3);
  EXPECT_EQ(valueOf(file->_metrics, "n1"), 0);
  EXPECT_EQ(valueOf(file->_metrics, "Comment1"), -1);
  EXPECT_EQ(valueOf(item->_metrics, "NestedLevel"), 4);
  EXPECT_EQ(valueOf(item->_metrics, "Total"), 12);
}

TEST(MetricFileModel, AnUnknownNameIsDroppedWithAWarning) {
  const auto file = newMetricFile_I18N("/src/A.java");
  SourceItem* item = addMetricItem_I18N(file.get(), nullptr, METHOD, 1, "m");
  // VG and Statements are metrics of an item but have no slot on a file, so they are unknown
  // there. The other names show that the match is exact: case counts, a trailing blank is not
  // trimmed, and the empty name matches nothing.
  const struct {
    const char* name;
    bool onFile;
  } cases[] = {{"VG", true}, {"Statements", true}, {"vg", false}, {"VG ", false}, {"", false}, {"N3", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StderrCapture capture;
    const int result = c.onFile ? setFileMetricValue_I18N(file.get(), c.name, 7) : setSourceItemMetricValue_I18N(item, c.name, 7);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(capture.text(), std::string("Warning : unknown metric name [") + c.name + "]\n");
  }
  // The value 7 was offered six times; had a rejected call stored it, a slot here would no longer
  // be -1.
  for (const MetricValue& slot : file->_metrics) EXPECT_EQ(slot.value, -1) << slot.definition->name;
  for (const MetricValue& slot : item->_metrics) EXPECT_EQ(slot.value, -1) << slot.definition->name;
}

// A null record gives the same result 1 as an unknown name, but no warning, although VG is valid
// for an item and Total for a file. The two calls without a result must simply return.
TEST(MetricFileModel, NullRecordsAreLeftAlone) {
  StderrCapture capture;
  EXPECT_EQ(setSourceItemMetricValue_I18N(nullptr, "VG", 1), 1);
  EXPECT_EQ(setFileMetricValue_I18N(nullptr, "Total", 1), 1);
  increaseAnalysisError_I18N(nullptr, "lost");
  setParentClassName_I18N(nullptr, "P");
  EXPECT_EQ(capture.text(), "");
}

TEST(MetricFileModel, AnalysisErrorsAreJoinedByNewlines) {
  const auto file = newMetricFile_I18N("/src/A.java");
  increaseAnalysisError_I18N(file.get(), "a");
  EXPECT_EQ(file->_errorText, "a");
  increaseAnalysisError_I18N(file.get(), "b");
  EXPECT_EQ(file->_errorCount, 2);
  EXPECT_EQ(file->_errorText, "a\nb");
}

TEST(MetricFileModel, PropertiesAreSet) {
  const auto file = newMetricFile_I18N("/src/A.java");
  SourceItem* item = addMetricItem_I18N(file.get(), nullptr, METHOD, 1, "m");
  setParentClassName_I18N(item, "Outer");
  EXPECT_EQ(item->_parentClassName, "Outer");
  setObjectMetricsProperty_I18N(file.get(), 0);
  EXPECT_EQ(file->_writeOptionalMetrics, 0);
}

// EXPECT_STREQ compares characters, not addresses, and fails without a crash on a null name. The
// values -1 and 31 are not known types and give null instead of a name.
TEST(MetricFileModel, ItemTypeNames) {
  const struct {
    int type;
    const char* name;
  } cases[] = {{CLASS, "CLASS"},           {METHOD, "METHOD"},           {INTERFACE, "INTERFACE"},
               {PACKAGE_INST, "PACKAGE_INST"}, {TASK, "TASK"},           {PROCEDURE_INST, "PROCEDURE_INST"},
               {CONSTRUCTOR, "CONSTRUCTOR"}, {DESTRUCTOR, "DESTRUCTOR"}, {PROTECTED_OBJECT, "PROTECTED_OBJECT"},
               {PROTECTED, "PROTECTED"},   {ENTRY_BODY, "ENTRY_BODY"},   {LABEL, "LABEL"},
               {STATE, "STATE"},           {CAPSULE, "CAPSULE"},         {CHOICE_POINT, "CHOICE_POINT"}};
  for (const auto& c : cases) EXPECT_STREQ(sourceItemTypeName(c.type), c.name) << c.type;
  EXPECT_EQ(sourceItemTypeName(-1), nullptr);
  EXPECT_EQ(sourceItemTypeName(31), nullptr);
}

// If destroying a node destroyed its successor through _next, a list of this length would need one
// nested call per node and could overflow the stack. The loop builds two lists of about 200000
// nodes, one on the file and one below A, so both levels are covered.
TEST(MetricFileModel, LongListsAreFreedWithoutDeepRecursion) {
  auto file = newMetricFile_I18N("/src/A.java");
  SourceItem* parent = addMetricItem_I18N(file.get(), nullptr, CLASS, 1, "A");
  for (int i = 0; i < 200000; ++i) {
    addMetricItem_I18N(file.get(), nullptr, CLASS, i, "C");
    addMetricItem_I18N(nullptr, parent, METHOD, i, "m");
  }
  // Ownership is moved into the call, which leaves the local pointer null.
  freeMetricList_I18N(std::move(file));
  EXPECT_EQ(file, nullptr);
}

// ---- translation -------------------------------------------------------------

// Records every lookup and answers with a marked text.
class RecordingTranslator : public QTranslator {
 public:
  struct Lookup {
    std::string context, source, comment;
    friend bool operator==(const Lookup&, const Lookup&) = default;
  };

  // The context is put in with arg() before the source is appended, so the %1 of the source
  // survives for the metric name. The result here is "<Warning> Warning : unknown metric name
  // [%1]" and a newline, and VG is filled in afterwards.
  QString translate(const char* context, const char* source, const char* comment, int) const override {
    lookups.push_back({context, source, comment == nullptr ? "" : comment});
    return QStringLiteral("<%1> ").arg(QString::fromLatin1(context)) + QString::fromLatin1(source);
  }
  // A QTranslator without loaded data reports itself empty, and Qt does not install an empty
  // translator, so without this override translate() would not be called.
  bool isEmpty() const override { return false; }

  mutable std::vector<Lookup> lookups;
};

TEST(MetricFileModel, TheWarningIsTranslatedInItsContext) {
  // QCoreApplication keeps references to argc and argv, so they are declared before it and outlive
  // it.
  int argc = 1;
  char name[] = "metrics_tests";
  char* argv[] = {name, nullptr};
  QCoreApplication app(argc, argv);
  RecordingTranslator translator;
  QCoreApplication::installTranslator(&translator);

  const auto file = newMetricFile_I18N("/src/A.java");
  StderrCapture capture;
  setFileMetricValue_I18N(file.get(), "VG", 1);
  EXPECT_EQ(capture.text(), "<Warning> Warning : unknown metric name [VG]\n");
  // One lookup is expected, made with the unfilled %1: a translation is found by its constant
  // source text, so the name can be inserted only afterwards.
  EXPECT_EQ(translator.lookups, (std::vector<RecordingTranslator::Lookup>{
                                    {"Warning", "Warning : unknown metric name [%1]\n", "%1 is the metric name"}}));
  QCoreApplication::removeTranslator(&translator);
}

}  // namespace
