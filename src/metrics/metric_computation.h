// MetricComputation: the walker that turns one Java source file into its
// metrics file. The file-level line counts and Halstead counts come from the
// source scanner (source_scanner.h, halstead.h); the per-class and
// per-method measures come from a walk of the program model:
//
//   method, constructor: "VG" (cyclomatic number), "Statements",
//                        "NestedLevel", "EXTCOMPCALL", "EXTVARUSE"
//   class:               "EXTCOMPCALL", "EXTVARUSE"
//
// EXTCOMPCALL and EXTVARUSE count distinct declarations (by identity: two
// overloads are two methods) of methods and variables that lie outside the
// top-level class being walked. A nested class counts what its own methods
// use; the top-level class counts what all of its classes use.
//
// The driver makes one walker per selected source file, calls
// computeHalsteadMetrics once, computeMethodAndClassMetrics for each class
// of the file and flushResults once, then destroys it.
#pragma once

#include <memory>

#include "frontend/model/model.h"
#include "metrics/metric_file.h"
#include "support/rlist.h"
#include "support/rstring.h"
#include "walk/class_parse.h"

// The distinct external methods and variables used inside one class item
// that is open in the walk.
struct MethClass {
  RList<a_declaration*> _calls;
  RList<a_variable*> _variables;
};

class MetricComputation : public ClassParse {
 public:
  // A walker for sourceFile whose metrics file goes to outputDirectory under
  // the base name of outputFile (of sourceFile when outputFile is empty) with
  // the given extension; an existing file of that name is overwritten.
  MetricComputation(RString sourceFile, RString outputDirectory, RString outputFile, RString extension);
  ~MetricComputation() override;

  // Scans the source file and stores its Halstead counts and line counts in
  // the file model. A source that cannot be opened leaves them unset (the
  // metrics file then carries neither). Returns kScanOk, or kScanReadFailed
  // after the scanner reported a read error: the run must end with status 2.
  int computeHalsteadMetrics();
  // Walks one top-level class or interface of the file into the model.
  void computeMethodAndClassMetrics(a_reference_type* type);
  // Writes the metrics file and, when it was written, logs it as "MET" in the
  // run log. A file that cannot be written is reported.
  void flushResults() override;
  // Writes the metrics file at once and keeps its messages and the log
  // record for flushResults, which then only reports; the model is freed.
  // It touches nothing shared, so walkers of other files may write theirs
  // meanwhile.
  void writeResultsAhead();
  // The path the metrics file is written to ("" when there is none).
  const RString& resultFileName() const { return _resultFileName; }
  // Whether the last flushResults wrote the metrics file.
  bool resultWritten() const { return _written; }
  // The model filled so far.
  const MetricFile* metricFile() const { return _metricFile.get(); }

  // ---- walk overrides ----
  // The context is the MetricFile for the top-level type; below it, the
  // SourceItem of the enclosing class (null under a top-level interface)
  // and, inside bodies, the value that tells conditions (see statement_parse).
  void reference_type_parse(a_reference_type* type, void* context) override;
  void declaration_parse(a_declaration* declaration, void* context) override;
  void method_parse(a_method* method, void* context) override;
  RString variable_parse(a_variable* variable) override;
  void statement_parse(a_statement* statement, void* context) override;
  RString called_method_parse(a_declaration* method) override;
  void variable_initializer_parse(a_variable_initializer* initializer, void* context) override;
  void expression_parse(an_expr* expression, void* context) override;
  RString get_operator_string(unsigned char op) override;

 private:
  // A CLASS item for type under parent (a file or an item) and, when made,
  // the class record it collects into.
  SourceItem* openClassItem(MetricFile* file, SourceItem* parent, a_reference_type* type);
  // Sets the item's class metrics from the innermost record and drops it.
  void closeClassItem(SourceItem* item);

  void walkStatement(a_statement* statement, void* context);
  void walkFor(a_statement* statement, void* context);
  void walkTry(a_statement* statement, void* context);
  // A switch statement's or switch expression's selector, groups and body.
  void walkSwitch(an_expr* selector, a_switch_block_statement_group* groups, a_statement* bodyBlock, void* context);
  void walkOperation(an_expr* expression, void* context);
  void walkExpressionList(an_expr* first, void* context);
  void enterNesting();
  void leaveNesting();

  // Whether a declaration lies outside the top-level class being walked.
  bool isExternal(const a_declaration* declaration) const;
  // Adds an external method or variable to the method's list and to the
  // innermost and outermost open class records, each once.
  void recordCall(a_declaration* method);
  void recordVariable(a_variable* variable);

  std::unique_ptr<MetricFile> _metricFile;
  int _vg = 1;
  int _statements = 0;
  int _nestedLevel = 0;
  int _depth = 1;
  RList<MethClass> _classStack;
  RList<a_declaration*> _calledMethods;
  RList<a_variable*> _usedVariables;
  a_reference_type* _currentClass = nullptr;
  int _lineBase = 0;
  bool _written = false;
  std::unique_ptr<MetricsFileOutcome> _writtenAhead;  // set by writeResultsAhead
};
