// Tests of the XML metrics file writer: whole files byte for byte on small
// models, which items and metrics are written, class names, escaping, the
// Halstead group, analysis errors and the failures it reports.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTranslator>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "common/temp_dir.h"
#include "metrics/halstead.h"
#include "metrics/metric_file.h"
#include "metrics/source_scanner.h"
#include "metrics_test_util.h"

namespace {

using metrics_test::StderrCapture;

class MetricsWriter : public testing::Test {
 protected:
  // The file written for the model; the writer must succeed.
  std::string written(const MetricFile* file) {
    const std::string path = dir_ / "out.met";
    EXPECT_EQ(generateMetricsFile_I18N(file, QString::fromStdString(path)), 0);
    return testing_fs::TempDir::readFile(path);
  }

  // A fatal assertion needs a function that returns void, and it leaves only this helper: after a
  // wrong name the calling test goes on, already marked as failed.
  static void setItem(SourceItem* item, const std::vector<std::pair<const char*, int>>& values) {
    for (const auto& [name, value] : values) ASSERT_EQ(setSourceItemMetricValue_I18N(item, name, value), 0) << name;
  }

  static void setFile(MetricFile* file, const std::vector<std::pair<const char*, int>>& values) {
    for (const auto& [name, value] : values) ASSERT_EQ(setFileMetricValue_I18N(file, name, value), 0) << name;
  }

  testing_fs::TempDir dir_;
};

// Children are linked at the front, so run, added last, is written before the constructor. The
// blanks count too: two stand before a Class attribute, and an item without one has a blank before
// its closing bracket.
TEST_F(MetricsWriter, AClassWithAConstructorAndAMethod) {
  const auto file = newMetricFile_I18N("/src/A.java");
  SourceItem* a = addMetricItem_I18N(file.get(), nullptr, CLASS, 1, "A");
  SourceItem* constructor = addMetricItem_I18N(nullptr, a, CONSTRUCTOR, 3, "A");
  SourceItem* run = addMetricItem_I18N(nullptr, a, METHOD, 5, "run");
  setItem(constructor, {{"VG", 1}, {"EXTCOMPCALL", 0}, {"EXTVARUSE", 0}, {"Statements", 1}, {"NestedLevel", 1}});
  setItem(run, {{"VG", 2}, {"EXTCOMPCALL", 1}, {"EXTVARUSE", 0}, {"Statements", 4}, {"NestedLevel", 2}});
  setItem(a, {{"EXTCOMPCALL", 2}, {"EXTVARUSE", 1}});
  // The Halstead group follows from the first four counts: n1_n2 is 4 + 3 = 7, and so is N1_N2.
  // The volume is 7 * log2(7) = 19.65, the difficulty 4 / 2 * 3 / 3 = 2.00, the effort their
  // product 39.30, the testing time 39.30 / 18 = 2.18, and the errors 19.65 / 3000, rounded to
  // 0.01.
  setFile(file.get(), {{"n1", 4}, {"n2", 3}, {"N1", 4}, {"N2", 3}, {"Total", 10}, {"Src1", 6}, {"Src2", 1},
                       {"Comment1", 2}, {"Comment2", 3}, {"Empty", 1}});

  EXPECT_EQ(written(file.get()), R"(<?xml version="1.0" encoding="utf-8"?>
<!-- Metrics Writer V1.0 -->
<FILE Name="A.java" Dir="/src">
<ITEMS>
<CLASS Name="A" Line="1" >
<METRICS>
<METRIC Key="EXTCOMPCALL" Value="2"/>
<METRIC Key="EXTVARUSE" Value="1"/>
</METRICS>
<ITEMS>
<METHOD Name="run" Line="5"  Class="A">
<METRICS>
<METRIC Key="VG" Value="2"/>
<METRIC Key="EXTCOMPCALL" Value="1"/>
<METRIC Key="EXTVARUSE" Value="0"/>
<METRIC Key="Statements" Value="4"/>
<METRIC Key="NestedLevel" Value="2"/>
</METRICS>
</METHOD>
<CONSTRUCTOR Name="A" Line="3"  Class="A">
<METRICS>
<METRIC Key="VG" Value="1"/>
<METRIC Key="EXTCOMPCALL" Value="0"/>
<METRIC Key="EXTVARUSE" Value="0"/>
<METRIC Key="Statements" Value="1"/>
<METRIC Key="NestedLevel" Value="1"/>
</METRICS>
</CONSTRUCTOR>
</ITEMS>
</CLASS>
</ITEMS>
<METRICS>
<METRIC Key="n1_n2" Value="7"/>
<METRIC Key="N1_N2" Value="7"/>
<METRIC Key="Volume" Value="19.65"/>
<METRIC Key="Difficulty" Value="2.00"/>
<METRIC Key="Effort" Value="39.30"/>
<METRIC Key="Errors" Value="0.01"/>
<METRIC Key="TestingTime" Value="2.18"/>
<METRIC Key="Total" Value="10"/>
<METRIC Key="Src1" Value="6"/>
<METRIC Key="Src2" Value="1"/>
<METRIC Key="Comment1" Value="2"/>
<METRIC Key="Comment2" Value="3"/>
<METRIC Key="Empty" Value="1"/>
</METRICS>
<OUTPUT Error="0">
</OUTPUT>
</FILE>
)");
}

TEST_F(MetricsWriter, AFileWithoutItemsOrValues) {
  // Unset counts, as when the source could not be scanned, write nothing.
  const auto file = newMetricFile_I18N("/src/E.java");
  StderrCapture capture;
  // The group of items is left out when there are none, while the METRICS group is written even
  // when empty. The Halstead slots exist and hold -1, which is why none is reported as missing.
  EXPECT_EQ(written(file.get()), R"(<?xml version="1.0" encoding="utf-8"?>
<!-- Metrics Writer V1.0 -->
<FILE Name="E.java" Dir="/src">
<METRICS>
</METRICS>
<OUTPUT Error="0">
</OUTPUT>
</FILE>
)");
  EXPECT_EQ(capture.text(), "");
}

TEST_F(MetricsWriter, TheValuesOfAScannedSource) {
  const auto file = newMetricFile_I18N("/src/S.java");
  // The order matters: the scanner's counts are global and have to be cleared before the scan, and
  // the Halstead entries of metTab are ready to be copied once computeHalsteadTab() has run.
  initHalsteadTab();
  // The operands are a, b and 1; the operators are int, =, + and the semicolon. With one
  // occurrence of each, n1 and N1 are 4, n2 and N2 are 3. These are the counts of the hand-filled
  // model above, hence the same seven derived values.
  scanSourceText("int a = b + 1;\n");
  computeHalsteadTab();
  for (int entry = 0; entry < kMetTabSize; ++entry) {
    ASSERT_EQ(setFileMetricValue_I18N(file.get(), kMetTabNames[entry], metTab[entry]), 0);
  }
  EXPECT_EQ(written(file.get()), R"(<?xml version="1.0" encoding="utf-8"?>
<!-- Metrics Writer V1.0 -->
<FILE Name="S.java" Dir="/src">
<METRICS>
<METRIC Key="n1_n2" Value="7"/>
<METRIC Key="N1_N2" Value="7"/>
<METRIC Key="Volume" Value="19.65"/>
<METRIC Key="Difficulty" Value="2.00"/>
<METRIC Key="Effort" Value="39.30"/>
<METRIC Key="Errors" Value="0.01"/>
<METRIC Key="TestingTime" Value="2.18"/>
<METRIC Key="Total" Value="1"/>
<METRIC Key="Src1" Value="1"/>
<METRIC Key="Src2" Value="0"/>
<METRIC Key="Comment1" Value="0"/>
<METRIC Key="Comment2" Value="0"/>
<METRIC Key="Empty" Value="0"/>
</METRICS>
<OUTPUT Error="0">
</OUTPUT>
</FILE>
)");
}

// With the property at 0, EXTCOMPCALL and EXTVARUSE are withheld from the class and the method. O
// holds nothing else and still gets a METRICS group, though an empty one, so a withheld value
// counts when the writer decides whether an item has metrics. The method without values is
// dropped.
TEST_F(MetricsWriter, OptionalMetricsCanBeLeftOut) {
  const auto file = newMetricFile_I18N("/p/O.java");
  setObjectMetricsProperty_I18N(file.get(), 0);
  SourceItem* o = addMetricItem_I18N(file.get(), nullptr, CLASS, 1, "O");
  setItem(o, {{"EXTCOMPCALL", 2}, {"EXTVARUSE", 3}});
  SourceItem* m = addMetricItem_I18N(nullptr, o, METHOD, 2, "m");
  setItem(m, {{"VG", 1}, {"EXTCOMPCALL", 4}, {"EXTVARUSE", 5}, {"Statements", 6}, {"NestedLevel", 7}});
  addMetricItem_I18N(nullptr, o, METHOD, 4, "unmeasured");
  EXPECT_EQ(written(file.get()), R"(<?xml version="1.0" encoding="utf-8"?>
<!-- Metrics Writer V1.0 -->
<FILE Name="O.java" Dir="/p">
<ITEMS>
<CLASS Name="O" Line="1" >
<METRICS>
</METRICS>
<ITEMS>
<METHOD Name="m" Line="2"  Class="O">
<METRICS>
<METRIC Key="VG" Value="1"/>
<METRIC Key="Statements" Value="6"/>
<METRIC Key="NestedLevel" Value="7"/>
</METRICS>
</METHOD>
</ITEMS>
</CLASS>
</ITEMS>
<METRICS>
</METRICS>
<OUTPUT Error="0">
</OUTPUT>
</FILE>
)");
}

// Bare has neither values nor children and disappears. LinesOnly has two values, but neither is
// written for items, so it disappears too. Holder has a child and is written even though that
// child is left out in turn; its ITEMS group is therefore empty, and it has no METRICS group.
TEST_F(MetricsWriter, ItemsWithoutMetricsOrChildrenAreLeftOut) {
  const auto file = newMetricFile_I18N("/p/N.java");
  addMetricItem_I18N(file.get(), nullptr, CLASS, 1, "Bare");
  SourceItem* linesOnly = addMetricItem_I18N(file.get(), nullptr, CLASS, 2, "LinesOnly");
  setItem(linesOnly, {{"Total", 5}, {"n1", 3}});  // not item metrics
  SourceItem* holder = addMetricItem_I18N(file.get(), nullptr, CLASS, 3, "Holder");
  addMetricItem_I18N(nullptr, holder, METHOD, 4, "unmeasured");
  EXPECT_EQ(written(file.get()), R"(<?xml version="1.0" encoding="utf-8"?>
<!-- Metrics Writer V1.0 -->
<FILE Name="N.java" Dir="/p">
<ITEMS>
<CLASS Name="Holder" Line="3" >
<ITEMS>
</ITEMS>
</CLASS>
</ITEMS>
<METRICS>
</METRICS>
<OUTPUT Error="0">
</OUTPUT>
</FILE>
)");
}

// Methods, constructors and destructors get a Class attribute, the function does not. It names the
// nearest enclosing class: Inner for im, and Outer for pc, because the package between them is
// passed over. The name set on sm takes precedence over Outer, and top, with no class around it,
// gets an empty attribute.
TEST_F(MetricsWriter, ClassNamesOfMethodsAndStartLinesOfOtherTypes) {
  const auto file = newMetricFile_I18N("/p/F.java");
  SourceItem* outer = addMetricItem_I18N(file.get(), nullptr, CLASS, 1, "Outer");
  SourceItem* inner = addMetricItem_I18N(nullptr, outer, CLASS, 2, "Inner");
  setItem(addMetricItem_I18N(nullptr, inner, METHOD, 3, "im"), {{"VG", 1}});
  SourceItem* pkg = addMetricItem_I18N(nullptr, outer, PACKAGE, 5, "pkg");
  setItem(addMetricItem_I18N(nullptr, pkg, CONSTRUCTOR, 6, "pc"), {{"VG", 2}});
  SourceItem* sm = addMetricItem_I18N(nullptr, outer, METHOD, 7, "sm");
  setItem(sm, {{"VG", 3}});
  setParentClassName_I18N(sm, "Other");
  setItem(addMetricItem_I18N(nullptr, outer, FUNCTION, 8, "fn"), {{"VG", 4}});
  setItem(addMetricItem_I18N(nullptr, outer, DESTRUCTOR, 9, "~d"), {{"NestedLevel", 1}});
  setItem(addMetricItem_I18N(file.get(), nullptr, METHOD, 10, "top"), {{"Statements", 5}});
  EXPECT_EQ(written(file.get()), R"(<?xml version="1.0" encoding="utf-8"?>
<!-- Metrics Writer V1.0 -->
<FILE Name="F.java" Dir="/p">
<ITEMS>
<METHOD Name="top" Line="10"  Class="">
<METRICS>
<METRIC Key="Statements" Value="5"/>
</METRICS>
</METHOD>
<CLASS Name="Outer" Line="1" >
<ITEMS>
<DESTRUCTOR Name="~d" Line="9"  Class="Outer">
<METRICS>
<METRIC Key="NestedLevel" Value="1"/>
</METRICS>
</DESTRUCTOR>
<FUNCTION Name="fn" Line="8" >
<METRICS>
<METRIC Key="VG" Value="4"/>
</METRICS>
</FUNCTION>
<METHOD Name="sm" Line="7"  Class="Other">
<METRICS>
<METRIC Key="VG" Value="3"/>
</METRICS>
</METHOD>
<PACKAGE Name="pkg" Line="5" >
<ITEMS>
<CONSTRUCTOR Name="pc" Line="6"  Class="Outer">
<METRICS>
<METRIC Key="VG" Value="2"/>
</METRICS>
</CONSTRUCTOR>
</ITEMS>
</PACKAGE>
<CLASS Name="Inner" Line="2" >
<ITEMS>
<METHOD Name="im" Line="3"  Class="Inner">
<METRICS>
<METRIC Key="VG" Value="1"/>
</METRICS>
</METHOD>
</ITEMS>
</CLASS>
</ITEMS>
</CLASS>
</ITEMS>
<METRICS>
</METRICS>
<OUTPUT Error="0">
</OUTPUT>
</FILE>
)");
}

TEST_F(MetricsWriter, ReservedCharactersAreEscapedOnce) {
  // The directory ends at the last slash. The apostrophe in the file name stays as it is, since
  // the attribute values are enclosed in double quotes.
  const auto file = newMetricFile_I18N("/tmp/a&b\"c<d>e/X'1.java");
  SourceItem* generic = addMetricItem_I18N(file.get(), nullptr, CLASS, 1, "A<T>");
  setItem(addMetricItem_I18N(nullptr, generic, METHOD, 2, "m&n"), {{"VG", 1}});
  setItem(addMetricItem_I18N(file.get(), nullptr, CLASS, 7, QString::fromUtf8("Caf\xC3\xA9")), {{"VG", 2}});
  increaseAnalysisError_I18N(file.get(), "x < y & \"z\" > w");
  // Text that already looks like an entity is plain text to the writer, so its ampersand is
  // escaped like any other.
  increaseAnalysisError_I18N(file.get(), "&amp;");
  // A raw string does not read escape sequences, so it is interrupted to insert the two UTF-8
  // bytes from an ordinary literal. OUTPUT shows Error 1 although two messages were added, so the
  // attribute is not their number; the messages follow in the order they were added.
  EXPECT_EQ(written(file.get()), R"(<?xml version="1.0" encoding="utf-8"?>
<!-- Metrics Writer V1.0 -->
<FILE Name="X'1.java" Dir="/tmp/a&amp;b&quot;c&lt;d&gt;e">
<ITEMS>
<CLASS Name="Caf)" "\xC3\xA9" R"(" Line="7" >
<METRICS>
<METRIC Key="VG" Value="2"/>
</METRICS>
</CLASS>
<CLASS Name="A&lt;T&gt;" Line="1" >
<ITEMS>
<METHOD Name="m&amp;n" Line="2"  Class="A&lt;T&gt;">
<METRICS>
<METRIC Key="VG" Value="1"/>
</METRICS>
</METHOD>
</ITEMS>
</CLASS>
</ITEMS>
<METRICS>
</METRICS>
<OUTPUT Error="1">
x &lt; y &amp; &quot;z&quot; &gt; w
&amp;amp;
</OUTPUT>
</FILE>
)");
}

// The type is checked before the item's content: Worse has no values or children and would be left
// out silently if its type were known. The child of Bad causes neither output nor a message. Worse
// was linked last and so is reported first.
TEST_F(MetricsWriter, AnUnknownItemTypeIsReportedAndSkippedWithItsSubtree) {
  const auto file = newMetricFile_I18N("/p/U.java");
  setItem(addMetricItem_I18N(file.get(), nullptr, CLASS, 1, "Kept"), {{"VG", 1}});
  SourceItem* bad = addMetricItem_I18N(file.get(), nullptr, 31, 2, "Bad");
  setItem(addMetricItem_I18N(nullptr, bad, METHOD, 3, "lost"), {{"VG", 1}});
  addMetricItem_I18N(file.get(), nullptr, -3, 4, "Worse");
  StderrCapture capture;
  EXPECT_EQ(written(file.get()), R"(<?xml version="1.0" encoding="utf-8"?>
<!-- Metrics Writer V1.0 -->
<FILE Name="U.java" Dir="/p">
<ITEMS>
<CLASS Name="Kept" Line="1" >
<METRICS>
<METRIC Key="VG" Value="1"/>
</METRICS>
</CLASS>
</ITEMS>
<METRICS>
</METRICS>
<OUTPUT Error="0">
</OUTPUT>
</FILE>
)");
  EXPECT_EQ(capture.text(), "Unknown item type : -3\nUnknown item type : 31\n");
}

TEST_F(MetricsWriter, AMissingHalsteadCountIsReportedAndTheLineCountsFollow) {
  // Removing N1 and N2 together gives one message, for N1, because the search ends at the first
  // missing slot.
  const struct {
    std::vector<std::string> removed;
    const char* message;
  } cases[] = {
      {{"n1"}, "Error : can't find Halstead metric n1\n"},
      {{"n2"}, "Error : can't find Halstead metric n2\n"},
      {{"N1", "N2"}, "Error : can't find Halstead metric N1\n"},
      {{"N2"}, "Error : can't find Halstead metric N2\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    const auto file = newMetricFile_I18N("/p/H.java");
    setFile(file.get(), {{"n1", 1}, {"n2", 1}, {"N1", 1}, {"N2", 1}, {"Total", 4}, {"Empty", 2}});
    // The slot itself is taken out, which is not the same as a slot holding -1: a missing one is
    // reported. None of the derived values is written then, but Total and Empty are, and the line
    // counts that were not set are skipped.
    std::erase_if(file->_metrics, [&](const MetricValue& slot) {
      return std::find(c.removed.begin(), c.removed.end(), slot.definition->name) != c.removed.end();
    });
    StderrCapture capture;
    EXPECT_EQ(written(file.get()), R"(<?xml version="1.0" encoding="utf-8"?>
<!-- Metrics Writer V1.0 -->
<FILE Name="H.java" Dir="/p">
<METRICS>
<METRIC Key="Total" Value="4"/>
<METRIC Key="Empty" Value="2"/>
</METRICS>
<OUTPUT Error="0">
</OUTPUT>
</FILE>
)");
    EXPECT_EQ(capture.text(), c.message);
  }
}

TEST_F(MetricsWriter, AnExistingFileIsReplacedAndWritingChangesNothing) {
  // The old content is much longer than the new, so bytes left behind by a write without
  // truncation would show up in the comparison.
  const std::string path = dir_.write("out.met", std::string(5000, '#'));
  const auto file = newMetricFile_I18N("/src/R.java");
  setItem(addMetricItem_I18N(file.get(), nullptr, CLASS, 1, "R"), {{"EXTVARUSE", 1}});
  const std::string first = written(file.get());
  EXPECT_EQ(first, R"(<?xml version="1.0" encoding="utf-8"?>
<!-- Metrics Writer V1.0 -->
<FILE Name="R.java" Dir="/src">
<ITEMS>
<CLASS Name="R" Line="1" >
<METRICS>
<METRIC Key="EXTVARUSE" Value="1"/>
</METRICS>
</CLASS>
</ITEMS>
<METRICS>
</METRICS>
<OUTPUT Error="0">
</OUTPUT>
</FILE>
)");
  // The second pass must find the model as it was; a value altered by the first would give a
  // different text.
  EXPECT_EQ(written(file.get()), first);
}

TEST_F(MetricsWriter, AFileThatCannotBeOpenedIsReported) {
  const auto file = newMetricFile_I18N("/src/A.java");
  // The first path lies in a directory that does not exist, the second is a directory itself. The
  // writer reports both and does not create the missing directory.
  const std::string paths[] = {dir_ / "missing/out.met", dir_.path()};
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    StderrCapture capture;
    EXPECT_EQ(generateMetricsFile_I18N(file.get(), QString::fromStdString(path)), 1);
    EXPECT_EQ(capture.text(), "Cannot open the file " + path + " for writing\n");
  }
  EXPECT_FALSE(std::filesystem::exists(dir_ / "missing"));
}

// A null model counts as nothing to do: the result is 0, as for success, and the path is not
// opened, since that would have created the file.
TEST_F(MetricsWriter, ANullFileWritesNothing) {
  const std::string path = dir_ / "none.met";
  EXPECT_EQ(generateMetricsFile_I18N(nullptr, QString::fromStdString(path)), 0);
  EXPECT_FALSE(std::filesystem::exists(path));
}

// Records every lookup and answers with a marked text.
class RecordingTranslator : public QTranslator {
 public:
  // A null comment leaves nothing after the last bar. The prefix gets its context from arg()
  // before the source is appended, so the %1 of the source is still there for the writer to fill
  // in.
  QString translate(const char* context, const char* source, const char* comment, int) const override {
    lookups.push_back(std::string(context) + " | " + source + " | " + (comment == nullptr ? "" : comment));
    return QStringLiteral("<%1> ").arg(QString::fromLatin1(context)) + QString::fromLatin1(source);
  }
  bool isEmpty() const override { return false; }

  mutable std::vector<std::string> lookups;
};

TEST_F(MetricsWriter, ErrorsAreTranslatedInTheirContext) {
  int argc = 1;
  char name[] = "metrics_tests";
  char* argv[] = {name, nullptr};
  QCoreApplication app(argc, argv);
  RecordingTranslator translator;
  QCoreApplication::installTranslator(&translator);

  const auto file = newMetricFile_I18N("/p/T.java");
  // This model leads to two errors in one run: type 40 is unknown, and without n1 the Halstead
  // group cannot be computed. Items are written before the file's metrics, so their message comes
  // first.
  addMetricItem_I18N(file.get(), nullptr, 40, 1, "Bad");
  std::erase_if(file->_metrics, [](const MetricValue& slot) { return slot.definition->name == std::string("n1"); });
  const std::string unwritable = dir_ / "missing/out.met";
  StderrCapture capture;
  // The returned text is not needed, but the helper still checks that the writer gives 0 despite
  // both errors.
  written(file.get());
  EXPECT_EQ(generateMetricsFile_I18N(file.get(), QString::fromStdString(unwritable)), 1);
  EXPECT_EQ(capture.text(), "<Error> Unknown item type : 40\n"
                            "<Error> Error : can't find Halstead metric n1\n"
                            "<Error> Cannot open the file " + unwritable + " for writing\n");
  // The sources are looked up with their placeholders unfilled. The Halstead message carries the
  // metric name in its source and has no %1 to explain, so its last field is empty.
  EXPECT_EQ(translator.lookups, (std::vector<std::string>{
                                    "Error | Unknown item type : %1\n | %1 is the item type",
                                    "Error | Error : can't find Halstead metric n1\n | ",
                                    "Error | Cannot open the file %1 for writing\n | %1 is the file name",
                                }));
  QCoreApplication::removeTranslator(&translator);
}

}  // namespace
