// The metric walk. The context word of the traversal carries, in turn, the
// MetricFile (entry of a top-level type), the SourceItem of the enclosing
// class (members), and inside bodies a value whose only use is the rule for
// && and ||: they add to VG unless walked with a null context, which only
// the declaration that initialises a for statement gets. Conditions are
// walked with kCondition; everything else keeps the context it received.
//
// Extension kinds of the model are counted by their closest classic form:
//   lambda             its body counts in place, in the enclosing method
//                      (the base traversal walks it there); no decision
//   switch expression  as a switch statement: one nesting level, VG and
//                      Statements +1 per case group
//   yield              as return: Statements +1, its value walked
//   method reference   the referenced method counts as called for
//                      EXTCOMPCALL (a constructor reference, like new, does
//                      not); no statement, since nothing runs where it is
//                      written; its qualifier is not walked
//   pattern            nothing: it binds a variable and calls nothing
#include "metrics/metric_computation.h"

#include <QString>

#include <cstdio>
#include <utility>

#include "driver/messages.h"
#include "driver/settings.h"
#include "frontend/front_end.h"
#include "metrics/halstead.h"
#include "metrics/source_scanner.h"

namespace {

// The context of conditions and case labels.
void* const kCondition = reinterpret_cast<void*>(1);

QString nameOf(const a_declaration* declaration) {
  if (declaration == nullptr || declaration->name == nullptr) return QString("");
  return QString::fromUtf16(declaration->name, static_cast<int>(declaration->name_length));
}

template <typename T>
void addOnce(RList<T>& list, T value) {
  if (!list.contains(value)) list.add(value);
}

bool isAssignment(unsigned char op) { return op >= ok_assign && op <= ok_xor_assign; }

bool isIncrementOrDecrement(unsigned char op) { return op >= ok_post_increment && op <= ok_pre_decrement; }

}  // namespace

MetricComputation::MetricComputation(RString sourceFile, RString outputDirectory, RString outputFile, RString extension)
    : ClassParse(sourceFile, std::move(outputDirectory), std::move(outputFile), std::move(extension), 0),
      _metricFile(newMetricFile_I18N(fromLocal(sourceFile))) {}

MetricComputation::~MetricComputation() {
  freeMetricList_I18N(std::move(_metricFile));
  _classStack.release();
  _calledMethods.release();
  _usedVariables.release();
}

// ---- entry points -------------------------------------------------------------

int MetricComputation::computeHalsteadMetrics() {
  const char* path = _sourceFileName;
  FILE* source = path == nullptr ? nullptr : std::fopen(path, "rb");
  if (source == nullptr) return kScanOk;  // the counts stay unset
  yyin = source;
  initHalsteadTab();
  const int status = yylex();
  yyin = nullptr;
  std::fclose(source);
  if (status != kScanOk) return status;
  computeHalsteadTab();
  for (int entry = 0; entry < kMetTabSize; ++entry) {
    setFileMetricValue_I18N(_metricFile.get(), kMetTabNames[entry], metTab[entry]);
  }
  return kScanOk;
}

void MetricComputation::computeMethodAndClassMetrics(a_reference_type* type) {
  reference_type_parse(type, _metricFile.get());
}

void MetricComputation::writeResultsAhead() {
  _writtenAhead = std::make_unique<MetricsFileOutcome>(
      writeMetricsFileQuietly_I18N(_metricFile.get(), fromLocal(_resultFileName)));
  freeMetricList_I18N(std::move(_metricFile));  // written: the model is done with, here rather than in order
}

void MetricComputation::flushResults() {
  if (_writtenAhead != nullptr) {
    for (const PendingMetricMessage& m : _writtenAhead->messages) printMetricMessage(m.context, m.text, m.value);
    _written = _writtenAhead->written;
    _writtenAhead.reset();
  } else {
    _written = generateMetricsFile_I18N(_metricFile.get(), fromLocal(_resultFileName)) == 0;
  }
  if (_written) Settings::flushLogStr("MET", _resultFileName);
}

// ---- classes and members ----------------------------------------------------

SourceItem* MetricComputation::openClassItem(MetricFile* file, SourceItem* parent, a_reference_type* type) {
  const int line = static_cast<int>(type->position) - _lineBase;
  SourceItem* item = addMetricItem_I18N(file, parent, CLASS, line, nameOf(type));
  if (item != nullptr) _classStack.add(MethClass{});
  return item;
}

void MetricComputation::closeClassItem(SourceItem* item) {
  if (item == nullptr || _classStack._count == 0) return;
  const int top = _classStack._count - 1;
  const MethClass& record = _classStack[top];
  setSourceItemMetricValue_I18N(item, "EXTCOMPCALL", record._calls._count);
  setSourceItemMetricValue_I18N(item, "EXTVARUSE", record._variables._count);
  _classStack.removeCell(static_cast<short>(top));
}

void MetricComputation::reference_type_parse(a_reference_type* type, void* context) {
  if (type == nullptr) return;
  modifier_parse(type->modifiers, context);
  declaration_kind_parse(type->kind);
  SourceItem* item = nullptr;
  if (type->kind == dk_class) {
    _currentClass = type;
    if (type->compilation_unit != nullptr) {
      _lineBase = static_cast<int>(line_number_xref[type->compilation_unit->line_xref_index].first_sequence);
    }
    item = openClassItem(static_cast<MetricFile*>(context), nullptr, type);
  }
  // An interface has no item: its members are walked with no parent.
  if (type->members != nullptr) {
    for (a_declaration* member = type->members->declarations; member != nullptr; member = member->next) {
      declaration_parse(member, item);
    }
  }
  closeClassItem(item);
}

void MetricComputation::declaration_parse(a_declaration* declaration, void* context) {
  if (declaration == nullptr) return;
  switch (declaration->kind) {
    case dk_class: {
      auto* type = static_cast<a_reference_type*>(declaration);
      SourceItem* item = openClassItem(nullptr, static_cast<SourceItem*>(context), type);
      if (item == nullptr) break;  // under a top-level interface: nothing to attach to
      unit_type_parse(type, item);
      closeClassItem(item);
      break;
    }
    case dk_interface:
    case dk_array:
      // Their members belong to the enclosing class item.
      unit_type_parse(static_cast<a_reference_type*>(declaration), context);
      break;
    case dk_method:
      method_parse(static_cast<a_method*>(declaration), context);
      break;
    case dk_variable:
      // A field: its type only; its initializer is not measured.
      get_type_Name(static_cast<a_variable*>(declaration)->type);
      break;
    default:  // package, initialization block, label, overload set
      break;
  }
}

void MetricComputation::method_parse(a_method* method, void* context) {
  if (method == nullptr || method->is_implicit) return;
  auto* parent = static_cast<SourceItem*>(context);
  modifier_parse(method->modifiers, context);
  const int line = static_cast<int>(method->position) - _lineBase;
  SourceItem* item =
      addMetricItem_I18N(nullptr, parent, method->is_constructor ? CONSTRUCTOR : METHOD, line, nameOf(method));
  if (method->parameters != nullptr) {
    for (a_declaration* parameter = method->parameters->declarations; parameter != nullptr;
         parameter = parameter->next) {
      parameter_parse(parameter, context);
    }
  }
  _vg = 1;
  _statements = 0;
  _nestedLevel = 1;
  _depth = 1;
  _calledMethods.release();
  _usedVariables.release();
  statement_parse(method->body, context);
  if (item == nullptr) return;  // a method of a top-level interface
  setSourceItemMetricValue_I18N(item, "VG", _vg);
  setSourceItemMetricValue_I18N(item, "EXTCOMPCALL", _calledMethods._count);
  setSourceItemMetricValue_I18N(item, "EXTVARUSE", _usedVariables._count);
  setSourceItemMetricValue_I18N(item, "Statements", _statements);
  setSourceItemMetricValue_I18N(item, "NestedLevel", _nestedLevel);
}

// ---- statements -----------------------------------------------------------------

void MetricComputation::enterNesting() {
  ++_depth;
  if (_depth > _nestedLevel) _nestedLevel = _depth;
}

void MetricComputation::leaveNesting() { --_depth; }

void MetricComputation::statement_parse(a_statement* statement, void* context) {
  for (a_statement* s = statement; s != nullptr; s = s->next) walkStatement(s, context);
}

void MetricComputation::walkStatement(a_statement* statement, void* context) {
  switch (statement->kind) {
    case stmk_block:
      statement_parse(statement->statements, context);
      break;
    case stmk_declaration: {
      a_variable* first = statement->first_variable;
      if (first == nullptr) break;
      get_type_Name(first->type);
      // The variables chain on through the block scope's later declarations:
      // stop at the statement's last one.
      for (a_declaration* v = first; v != nullptr && v->kind == dk_variable; v = v->next) {
        local_variable_parse(static_cast<a_variable*>(v), context);
        if (v == statement->last_variable) break;
      }
      break;
    }
    case stmk_expression:
      expression_parse(statement->expr, context);
      break;
    case stmk_if:
      ++_vg;
      ++_statements;
      enterNesting();
      expression_parse(statement->expr, kCondition);
      statement_parse(statement->then_statement, context);
      statement_parse(statement->else_statement, context);
      leaveNesting();
      break;
    case stmk_switch:
      walkSwitch(statement->expr, statement->groups, statement->body_block, context);
      break;
    case stmk_while:
    case stmk_do:
      ++_vg;
      ++_statements;
      enterNesting();
      expression_parse(statement->expr, kCondition);
      statement_parse(statement->body, context);
      leaveNesting();
      break;
    case stmk_for:
      walkFor(statement, context);
      break;
    case stmk_break:
    case stmk_continue:
      ++_statements;
      break;
    case stmk_return:
    case stmk_throw:
    case stmk_yield:
      ++_statements;
      expression_parse(statement->expr, context);
      break;
    case stmk_synchronized:
      ++_statements;
      expression_parse(statement->expr, context);
      statement_parse(statement->body, context);
      break;
    case stmk_try:
      walkTry(statement, context);
      break;
    default:  // empty, assert, error
      break;
  }
}

void MetricComputation::walkFor(a_statement* statement, void* context) {
  ++_vg;
  ++_statements;
  enterNesting();
  if (statement->init_is_statement) {
    statement_parse(statement->init_statement, nullptr);
  } else {
    walkExpressionList(statement->init_expr, context);
  }
  expression_parse(statement->expr, kCondition);
  walkExpressionList(statement->update, context);
  statement_parse(statement->body, context);
  leaveNesting();
}

void MetricComputation::walkTry(a_statement* statement, void* context) {
  ++_vg;
  ++_statements;
  enterNesting();
  statement_parse(statement->try_block, context);
  for (a_catch_clause* clause = statement->catches; clause != nullptr; clause = clause->next) {
    variable_parse(clause->parameter);
    statement_parse(clause->block, context);
  }
  statement_parse(statement->finally_block, context);
  leaveNesting();
}

void MetricComputation::walkSwitch(an_expr* selector, a_switch_block_statement_group* groups, a_statement* bodyBlock,
                                   void* context) {
  enterNesting();
  expression_parse(selector, context);
  for (a_switch_block_statement_group* group = groups; group != nullptr; group = group->next) {
    ++_vg;
    ++_statements;
    for (a_switch_label* label = group->labels; label != nullptr; label = label->next) {
      expression_parse(label->expr, kCondition);
    }
    statement_parse(group->statements, context);
  }
  statement_parse(bodyBlock, context);
  leaveNesting();
}

// ---- initializers and expressions ---------------------------------------------

void MetricComputation::variable_initializer_parse(a_variable_initializer* initializer, void* context) {
  if (initializer == nullptr) return;
  ++_statements;
  if (!initializer->is_array) {
    expression_parse(initializer->expr, context);
    return;
  }
  for (a_variable_initializer* element = initializer->elements; element != nullptr; element = element->next) {
    variable_initializer_parse(element, context);
  }
}

void MetricComputation::expression_parse(an_expr* expression, void* context) {
  if (expression == nullptr) return;
  switch (expression->kind) {
    case ek_operation:
      walkOperation(expression, context);
      break;
    case ek_switch:
      walkSwitch(expression->operand, groups_of(expression), body_block_of(expression), context);
      break;
    case ek_method_reference: {
      a_declaration* referenced = referenced_of(expression);
      if (!expression->references_constructor && referenced != nullptr && referenced->kind == dk_method &&
          !referenced->is_error && isExternal(referenced)) {
        recordCall(referenced);
      }
      break;
    }
    default:  // the base walks the parts and calls the counting slots
      ClassParse::expression_parse(expression, context);
      break;
  }
}

void MetricComputation::walkOperation(an_expr* expression, void* context) {
  const unsigned char op = expression->operator_kind;
  an_expr* first = expression->operands;
  if (op == ok_parenthesis) {
    expression_parse(first, context);
    return;
  }
  if (op == ok_subscript) {  // the array, then the index
    expression_parse(first, context);
    if (first != nullptr) expression_parse(first->next, context);
    return;
  }
  if (is_unary(op)) {
    if (is_unary_post(op)) {
      expression_parse(first, context);
      get_operator_string(op);
    } else {
      get_operator_string(op);
      expression_parse(first, context);
    }
    return;
  }
  an_expr* second = first == nullptr ? nullptr : first->next;
  if (second != nullptr) expression_parse(first, context);
  get_operator_string(op);
  if ((op == ok_logical_and || op == ok_logical_or) && context != nullptr) ++_vg;
  if (second == nullptr) return;
  expression_parse(second, context);
  if (op == ok_conditional) expression_parse(second->next, context);
}

void MetricComputation::walkExpressionList(an_expr* first, void* context) {
  for (an_expr* e = first; e != nullptr; e = e->next) expression_parse(e, context);
}

RString MetricComputation::get_operator_string(unsigned char op) {
  if (isIncrementOrDecrement(op) || isAssignment(op)) ++_statements;
  if (op == ok_conditional) ++_vg;
  return RString("");
}

RString MetricComputation::called_method_parse(a_declaration* method) {
  if (method == nullptr) return RString("");
  ++_statements;
  // An unresolved call (an error placeholder, or an overload set none of
  // whose candidates fits) names no method to count.
  if (method->kind == dk_method && !method->is_error && isExternal(method)) recordCall(method);
  return RString("");
}

RString MetricComputation::variable_parse(a_variable* variable) {
  if (variable != nullptr && !variable->is_error && isExternal(variable)) recordVariable(variable);
  return RString("");
}

// ---- external uses ---------------------------------------------------------------

bool MetricComputation::isExternal(const a_declaration* declaration) const {
  const a_scope* classScope = _currentClass == nullptr ? nullptr : _currentClass->members;
  for (const a_scope* scope = declaration->scope; scope != nullptr; scope = scope->parent) {
    if (scope == classScope) return false;
  }
  return true;
}

// Nothing is recorded outside a class item: a method of a top-level
// interface has no item to count for.
void MetricComputation::recordCall(a_declaration* method) {
  if (_classStack._count == 0) return;
  addOnce(_calledMethods, method);
  addOnce(_classStack[_classStack._count - 1]._calls, method);
  if (_classStack._count > 1) addOnce(_classStack[0]._calls, method);
}

void MetricComputation::recordVariable(a_variable* variable) {
  if (_classStack._count == 0) return;
  addOnce(_usedVariables, variable);
  addOnce(_classStack[_classStack._count - 1]._variables, variable);
  if (_classStack._count > 1) addOnce(_classStack[0]._variables, variable);
}
