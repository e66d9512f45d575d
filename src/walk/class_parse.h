// ClassParse: the abstract walker over one type of the program model, from
// which every producer (metrics, test case, harness, stub, interface,
// dependency analysis) derives.
//
// The base offers one virtual operation per kind of model element and a
// default traversal in which each operation visits the parts of its element
// in a fixed order through those virtual operations; a derived walker
// overrides what it cares about and inherits the rest. The base records
// nothing: each rendering the traversal asks for is computed through its
// virtual slot and dropped, so an override sees every occurrence in order.
//
// It also owns the result file name of the walkers that write a file
// (output_location.cc) and the renderings of names, types and operators
// (rendering.cc). The traversal itself is in class_parse.cc.
#pragma once

#include <string_view>

#include "frontend/model/model.h"
#include "support/result_file.h"
#include "support/rstring.h"

class ClassParse {
 public:
  // A walker that writes no result file: both names are empty strings.
  ClassParse();
  // A walker whose result file name is computed from the four names: the
  // output directory (when it exists), the base name of resultName (of
  // sourceFileName when resultName is empty) and resultExtension (the source
  // file's extension when empty). keepExisting 1 renames an older file of
  // that name to the first free numbered name, when the result is written,
  // instead of replacing it.
  ClassParse(RString sourceFileName, RString outputDirectory, RString resultName, RString resultExtension,
             short keepExisting);
  // Marks the constructor whose result name is only proposed: it is neither
  // claimed for the run nor checked against older files until the walker
  // settles it (settleResultFileName, or manageDirectory).
  struct ProposedName {};
  ClassParse(RString sourceFileName, RString outputDirectory, RString resultName, RString resultExtension,
             short keepExisting, ProposedName);
  virtual ~ClassParse();
  ClassParse(const ClassParse&) = delete;
  ClassParse& operator=(const ClassParse&) = delete;

  // ---- virtual operations, in slot order ----

  // Writes the walker's result once all its types were visited.
  virtual void flushResults() = 0;
  // Entry for a top-level type: the unit's imports (source units only), then
  // as unit_type_parse.
  virtual void reference_type_parse(a_reference_type* type, void* context);
  // A member type: its modifiers, its kind, then each member declaration.
  virtual void unit_type_parse(a_reference_type* type, void* context);
  // One member: a type, a method, or a field (whose type is rendered; its
  // initializer is not visited). Other kinds yield nothing.
  virtual void declaration_parse(a_declaration* declaration, void* context);
  // A method written in the source: modifiers, result type, parameters,
  // body. Implicit methods are skipped.
  virtual void method_parse(a_method* method, void* context);
  // The variable's name; "" for null.
  virtual RString variable_parse(a_variable* variable);
  // A parameter: renders its type.
  virtual void parameter_parse(a_declaration* parameter, void* context);
  // The first import declaration of a unit; the base records nothing.
  virtual void import_parse(an_import_declaration* first, void* context);
  // A statement and every statement chained after it.
  virtual void statement_parse(a_statement* statement, void* context);
  // A modifier set; the base does nothing.
  virtual void modifier_parse(unsigned short modifiers, void* context);
  // A declaration kind; the base does nothing.
  virtual void declaration_kind_parse(unsigned char kind);
  // The name of a called method; "" when the declaration is not a method
  // (an unresolved overload set included).
  virtual RString called_method_parse(a_declaration* declaration);
  // A local variable: its initializer, when it has one.
  virtual void local_variable_parse(a_variable* variable, void* context);
  // A plain initializer's expression, or each element of an array one.
  virtual void variable_initializer_parse(a_variable_initializer* initializer, void* context);
  // One expression (its next is not followed).
  virtual void expression_parse(an_expr* expression, void* context);
  // The Java text of an operator kind; "" for unknown values.
  virtual RString get_operator_string(unsigned char op);
  // The Java text of a type: a keyword, a simple class name or an element
  // type followed by "[]"; "" when there is nothing to render.
  virtual RString get_type_Name(a_type_reference* reference);
  // The qualifier of a type: its package, then its enclosing types.
  virtual RString getPackageName(a_reference_type* type);
  // The dotted names of the declarations enclosing a type, down to the type
  // itself, without the package. The recursion passes the enclosing
  // declaration (a package, a type or a method) through this slot; an
  // override must read only its common a_declaration part.
  virtual RString GetExtraScopeName(a_reference_type* type);

  // ---- naming ----

  // The method's name; "" for null.
  RString get_method_name(a_method* method);
  // The name when the declaration is a method, else "".
  RString get_method_name(a_declaration* declaration);
  // The name when the declaration is a label, else "".
  RString get_label_name(a_declaration declaration);
  // Converts a string constant's text; keeps nothing.
  void constant_parse(a_constant* constant, void* context);
  // The signature key name(type,type,...) of a method; "" for null and for
  // implicit methods. The result type is not part of it.
  RString build_method_name(a_method* method);
  // The key type::name of a field; "" for null.
  RString build_attribute_name(a_declaration* field);
  // The operator takes one operand (kinds 3 to 10).
  static bool is_unary(unsigned char op);
  // The one operand comes before the operator (postfix ++ and --).
  static bool is_unary_post(unsigned char op);

  // ---- output locations (paths use "/") ----

  // path when it names an existing directory, else ".".
  static RString checkPathName(RString path);
  // The part before the last "/"; "/" when that is the first character;
  // "." without a "/".
  static RString getDirName(RString path);
  // The file name up to its last "."; the whole file name without a ".".
  static RString getBaseName(RString path);
  // The file name after its last "."; "" without a ".".
  static RString getExtension(RString path);
  // Sets _resultFileName to directory + baseName + "." + extension (refused,
  // and "", when that names an analysed source). During a run
  // (walk::currentRunResults), the name is first claimed for the run: a name
  // that another result of the run has already takes the suffix the run's
  // registry gives, and the change is reported; baseName below is then the
  // numbered one. Nothing is renamed yet: an older file of that name is kept
  // when the result is written (commitResult). Returns false when the walker
  // is left without a result file.
  bool _updateResultFileName(RString directory, RString baseName, RString extension);
  // Moves the result file into the subdirectory that mirrors packageName
  // (dots become "/"), creating it, as _updateResultFileName does (which also
  // settles a proposed name, in the package's directory). A package name with
  // an empty component, or a
  // component holding "/", is refused: it is reported, nothing is created
  // and _resultFileName becomes "". Returns false when the walker is left
  // without a result file.
  bool manageDirectory(RString packageName);
  // The base name of the result file.
  RString getFileNameWithoutExtension();
  // False when the walker has no place to write: it was refused a directory
  // or its name is an analysed source's. The reason has been reported.
  bool hasResultFile() const { return !!_resultFileName; }
  // What the run added to the base name of the result file so that no other
  // result of the run has its name: "" or "_" and a number.
  const RString& runSuffix() const { return _runSuffix; }
  // Whether the result name is still only proposed (see ProposedName).
  bool resultNamePending() const { return _namePending; }
  // Gives a proposed result name its final form where it stands, as
  // _updateResultFileName does; nothing when it is settled already. Returns
  // false when the walker is left without a result file.
  bool settleResultFileName();

  // ---- writing the result file ----

  // Creates the temporary of the result file in the result's directory;
  // false (errno set) when there is no result file or it cannot be created.
  bool openResult(ResultFile& result) const;
  // Puts the written temporary in place. With _keepExisting, an existing
  // file of the result's name is first renamed to the first free name
  // directory + baseName + "_" + n + "." + extension (n counting on from
  // _renameCount), in the same step, and the renaming is reported; when it
  // fails, that is reported, the older file stays and the new one is
  // dropped (OlderNotKept). NotWritten is left to the caller to report.
  ResultFile::Outcome commitResult(ResultFile& result);
  // openResult, the whole text, commitResult.
  ResultFile::Outcome writeResult(std::string_view text);

 protected:
  // The walker writes no file: no result name, nothing proposed.
  void forgoResultFile();

  RString _sourceFileName;
  RString _resultFileName;
  // The parts _resultFileName was made of, for the numbered names.
  RString _resultDirectory;
  RString _resultBaseName;
  RString _resultExtension;
  int _renameCount = 0;
  short _keepExisting = 0;

 private:
  // The constructor's part: the result file name from the four names,
  // settled at once or only proposed.
  void computeResultFileName(const RString& sourceFileName, const RString& outputDirectory,
                             const RString& resultName, const RString& resultExtension, bool propose);
  // The base name the run gives this result (baseName, or a numbered one,
  // reported).
  RString claimForTheRun(const RString& directory, const RString& baseName, const RString& extension);

  RString _runSuffix = "";
  // A proposed name's parts, kept until it is settled.
  bool _namePending = false;
  RString _proposedDirectory;
  RString _proposedBase;
  RString _proposedExtension;

  // The part of a type's walk shared by reference_type_parse and
  // unit_type_parse: modifiers, kind, members.
  void walkTypeBody(a_reference_type* type, void* context);
  // The default traversal of one statement (statement_parse follows next).
  void walkStatement(a_statement* statement, void* context);
  void walkFor(a_statement* statement, void* context);
  void walkTry(a_statement* statement, void* context);
  // The selector, the groups and the body block of a switch statement or a
  // switch expression.
  void walkSwitch(an_expr* selector, a_switch_block_statement_group* groups, a_statement* bodyBlock,
                  void* context);
  void walkOperation(an_expr* expression, void* context);
  void walkNewArray(an_expr* expression, void* context);
  void walkLambda(an_expr* expression, void* context);
  // expression_parse on every expression of a list, in order.
  void walkExpressionList(an_expr* first, void* context);
};
