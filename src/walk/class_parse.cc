// The default traversal of ClassParse: each operation visits the parts of its
// element in a fixed order through the virtual operations, handing the
// caller's context on unchanged (except to a for statement's declaration
// init, which gets a null one). Renderings are computed and dropped. Lists
// (arguments, dimensions, init and update expressions, catch clauses) are
// visited element by element, in source order.
#include "walk/class_parse.h"

#include <utility>

ClassParse::ClassParse() : _sourceFileName(""), _resultFileName("") {}

ClassParse::ClassParse(RString sourceFileName, RString outputDirectory, RString resultName,
                       RString resultExtension, short keepExisting)
    : _sourceFileName(std::move(sourceFileName)), _keepExisting(keepExisting) {
  // Takes the member, since the parameter has already been moved from. The final false settles the
  // name at once.
  computeResultFileName(_sourceFileName, outputDirectory, resultName, resultExtension, false);
}

ClassParse::ClassParse(RString sourceFileName, RString outputDirectory, RString resultName,
                       RString resultExtension, short keepExisting, ProposedName)
    : _sourceFileName(std::move(sourceFileName)), _keepExisting(keepExisting) {
  // The ProposedName argument carries no data and only selects this overload; the final true
  // leaves the name pending until settleResultFileName or manageDirectory is called.
  computeResultFileName(_sourceFileName, outputDirectory, resultName, resultExtension, true);
}

ClassParse::~ClassParse() = default;

// ---- types and members --------------------------------------------------

void ClassParse::reference_type_parse(a_reference_type* type, void* context) {
  if (type == nullptr) return;
  const a_compilation_unit* unit = type->compilation_unit;
  // Imports go first, so an override of import_parse has them before any member is seen. Nested
  // types enter through unit_type_parse and do not repeat them, but two top-level types of one
  // unit, both entered here, pass the same imports twice.
  if (unit != nullptr && unit->kind == cuk_java_source) import_parse(unit->imports, context);
  walkTypeBody(type, context);
}

// The null test belongs here because walkTypeBody reads the type at once.
void ClassParse::unit_type_parse(a_reference_type* type, void* context) {
  if (type == nullptr) return;
  walkTypeBody(type, context);
}

void ClassParse::walkTypeBody(a_reference_type* type, void* context) {
  modifier_parse(type->modifiers, context);
  declaration_kind_parse(type->kind);
  if (type->members == nullptr) return;  // a class-file type never needed in full
  // Members are taken in the order of their chain. A nested type comes back through
  // declaration_parse and unit_type_parse, so its whole body is walked before the next member of
  // the outer type.
  for (a_declaration* member = type->members->declarations; member != nullptr; member = member->next) {
    declaration_parse(member, context);
  }
}

void ClassParse::declaration_parse(a_declaration* declaration, void* context) {
  if (declaration == nullptr) return;
  // The kind decides which structure the declaration really is, so each cast is valid only under
  // its own case labels.
  switch (declaration->kind) {
    case dk_class:
    case dk_interface:
    case dk_array:
      unit_type_parse(static_cast<a_reference_type*>(declaration), context);
      break;
    case dk_method:
      method_parse(static_cast<a_method*>(declaration), context);
      break;
    case dk_variable:
      // A field: its type only; the initializer is not walked.
      get_type_Name(static_cast<a_variable*>(declaration)->type);
      break;
    default:  // package, initialization block, label, overload set
      break;
  }
}

// Parts are visited in the order modifiers, result type, parameters, body. An abstract or native
// method has no body and ends after its parameters.
void ClassParse::method_parse(a_method* method, void* context) {
  if (method == nullptr || method->is_implicit) return;
  modifier_parse(method->modifiers, context);
  if (method->result_type != nullptr) get_type_Name(method->result_type);
  if (method->parameters != nullptr) {
    for (a_declaration* parameter = method->parameters->declarations; parameter != nullptr;
         parameter = parameter->next) {
      parameter_parse(parameter, context);
    }
  }
  if (method->body != nullptr) statement_parse(method->body, context);
}

void ClassParse::parameter_parse(a_declaration* parameter, void* /*context*/) {
  if (parameter == nullptr || parameter->kind != dk_variable) return;
  get_type_Name(static_cast<a_variable*>(parameter)->type);
}

void ClassParse::import_parse(an_import_declaration* /*first*/, void* /*context*/) {}

void ClassParse::modifier_parse(unsigned short /*modifiers*/, void* /*context*/) {}

void ClassParse::declaration_kind_parse(unsigned char /*kind*/) {}

// ---- statements -----------------------------------------------------------

void ClassParse::statement_parse(a_statement* statement, void* context) {
  for (a_statement* s = statement; s != nullptr; s = s->next) walkStatement(s, context);
}

void ClassParse::walkStatement(a_statement* statement, void* context) {
  switch (statement->kind) {
    case stmk_block:
      statement_parse(statement->statements, context);
      break;
    // For `int a = 1, b = 2;` the type is rendered once, then local_variable_parse runs for a and
    // for b. The test for last_variable comes after the visit, so that the last variable is
    // included.
    case stmk_declaration: {
      a_variable* first = statement->first_variable;
      if (first == nullptr) break;
      get_type_Name(first->type);  // once for the whole statement
      // The variables chain on through their block scope's later
      // declarations: stop at the statement's last one.
      for (a_declaration* v = first; v != nullptr && v->kind == dk_variable; v = v->next) {
        local_variable_parse(static_cast<a_variable*>(v), context);
        if (v == statement->last_variable) break;
      }
      break;
    }
    // A plain `return;` has no expression; expression_parse accepts the null.
    case stmk_expression:
    case stmk_return:
    case stmk_throw:
    case stmk_yield:
      expression_parse(statement->expr, context);
      break;
    case stmk_if:
      expression_parse(statement->expr, context);
      statement_parse(statement->then_statement, context);
      statement_parse(statement->else_statement, context);
      break;
    case stmk_switch:
      walkSwitch(statement->expr, statement->groups, statement->body_block, context);
      break;
    // All three visit the expression before the body, so the condition of a do loop is seen first
    // although it is written, and evaluated, after the body.
    case stmk_while:
    case stmk_do:
    case stmk_synchronized:
      expression_parse(statement->expr, context);
      statement_parse(statement->body, context);
      break;
    case stmk_for:
      walkFor(statement, context);
      break;
    case stmk_try:
      walkTry(statement, context);
      break;
    default:  // error, empty, break, continue, assert
      break;
  }
}

// The order is that of the source text, not of execution: init, condition, update, then body. In
// `for (;;)` each of the three header parts is absent and only the body is visited.
void ClassParse::walkFor(a_statement* statement, void* context) {
  // A declaration init is walked without the caller's context.
  if (statement->init_is_statement) {
    // Overrides reached from here, such as local_variable_parse or expression_parse, receive a
    // null context and must test it before use.
    statement_parse(statement->init_statement, nullptr);
  } else {
    walkExpressionList(statement->init_expr, context);
  }
  if (statement->expr != nullptr) expression_parse(statement->expr, context);
  walkExpressionList(statement->update, context);
  statement_parse(statement->body, context);
}

void ClassParse::walkTry(a_statement* statement, void* context) {
  statement_parse(statement->try_block, context);
  for (a_catch_clause* clause = statement->catches; clause != nullptr; clause = clause->next) {
    // Gives overrides the name of the caught variable; its type is not rendered, unlike that of a
    // method parameter.
    variable_parse(clause->parameter);
    statement_parse(clause->block, context);
  }
  statement_parse(statement->finally_block, context);
}

// Serves both the statement and the expression form. For `case 1: case 2: f();` the labels 1 and 2
// are visited first, then the call, group by group. A label without an expression adds nothing.
void ClassParse::walkSwitch(an_expr* selector, a_switch_block_statement_group* groups, a_statement* bodyBlock,
                            void* context) {
  expression_parse(selector, context);
  for (a_switch_block_statement_group* group = groups; group != nullptr; group = group->next) {
    for (a_switch_label* label = group->labels; label != nullptr; label = label->next) {
      expression_parse(label->expr, context);
    }
    statement_parse(group->statements, context);
  }
  // Only the body's scope: an empty block, so no statement is seen twice.
  statement_parse(bodyBlock, context);
}

// ---- variables and initializers ---------------------------------------------

void ClassParse::local_variable_parse(a_variable* variable, void* context) {
  if (variable == nullptr || variable->initializer == nullptr) return;
  variable_initializer_parse(variable->initializer, context);
}

void ClassParse::variable_initializer_parse(a_variable_initializer* initializer, void* context) {
  if (initializer == nullptr) return;
  if (!initializer->is_array) {
    expression_parse(initializer->expr, context);
    return;
  }
  // Elements go back through the virtual operation, so nested arrays unfold by recursion: `{{1,
  // 2}, {3}}` visits both inner initializers and the expressions 1, 2, 3.
  for (a_variable_initializer* element = initializer->elements; element != nullptr; element = element->next) {
    variable_initializer_parse(element, context);
  }
}

// ---- expressions ------------------------------------------------------------

void ClassParse::expression_parse(an_expr* expression, void* context) {
  if (expression == nullptr) return;
  switch (expression->kind) {
    case ek_constant:
      // A constant that carries an unfolded expression is walked through that expression, so the
      // names and operators inside it reach the overrides. Only a constant without one goes to
      // constant_parse.
      if (expression->unfolded != nullptr) {
        expression_parse(expression->unfolded, context);
      } else {
        constant_parse(expression->constant, context);
      }
      break;
    case ek_variable:
      variable_parse(expression->variable);  // the qualifier is not walked
      break;
    // Follows the written order of `outer.new Inner(x)`: outer, the class, then x. Without an
    // outer object the first step receives null and does nothing.
    case ek_new:
      expression_parse(expression->enclosing_object, context);
      get_type_Name(expression->class_type);
      walkExpressionList(expression->arguments, context);
      break;
    case ek_new_array:
      walkNewArray(expression, context);
      break;
    case ek_cast:
      // A conversion without a written target type is not descended into.
      if (expression->target_type != nullptr) {
        get_type_Name(expression->target_type);
        expression_parse(expression->operand, context);
      }
      break;
    // For `a.f(b)` the order is a, f, b. An override that counts or records calls thus sees the
    // calls inside the object before this one and those inside the arguments after it.
    case ek_call:
      expression_parse(expression->object, context);
      called_method_parse(expression->method);
      walkExpressionList(expression->arguments, context);
      break;
    case ek_explicit_constructor_invocation:
      // A generated invocation is skipped with its arguments, just as method_parse skips implicit
      // methods, so that walkers see only what the source contains.
      if (expression->is_generated) break;
      if (expression->enclosing_object != nullptr) expression_parse(expression->enclosing_object, context);
      walkExpressionList(expression->arguments, context);
      break;
    case ek_instanceof:
      expression_parse(expression->operand, context);
      get_type_Name(expression->target_type);
      break;
    case ek_operation:
      walkOperation(expression, context);
      break;
    case ek_class_literal:
      get_type_Name(expression->target_type);
      break;
    case ek_lambda:
      walkLambda(expression, context);
      break;
    case ek_switch:
      // The expression form keeps its selector in operand, whereas the statement form keeps it in
      // expr.
      walkSwitch(expression->operand, groups_of(expression), body_block_of(expression), context);
      break;
    default:  // error, this, super, method reference, pattern
      break;
  }
}

// Operators are reported where they stand in the text: `-a` gives the operator then a, `a++` gives
// a then the operator, and `a + b` gives a, the operator, b. Parentheses and subscripts visit
// their operands but ask for no operator text, so they are handled before the general cases.
void ClassParse::walkOperation(an_expr* expression, void* context) {
  const unsigned char op = expression->operator_kind;
  an_expr* first = expression->operands;
  if (op == ok_parenthesis) {
    expression_parse(first, context);
    return;
  }
  if (op == ok_subscript) {  // the array, then the index
    expression_parse(first, context);
    if (first != nullptr && first->next != nullptr) expression_parse(first->next, context);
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
  if (second == nullptr) return;
  expression_parse(second, context);
  // Only the conditional operator has its third operand visited: `c ? x : y` gives c, the
  // operator, x, y, with the operator text requested once.
  if (op == ok_conditional && second->next != nullptr) expression_parse(second->next, context);
}

// For `new int[n][m]` the order is the element type, n, m. For `new int[] {1, 2}` the values come
// from the initializer.
void ClassParse::walkNewArray(an_expr* expression, void* context) {
  get_type_Name(expression->element_type);
  walkExpressionList(expression->dimensions, context);
  if (expression->initializer != nullptr) variable_initializer_parse(expression->initializer, context);
}

// A lambda has either a block or a single expression as its body; the expression is asked for only
// when there is no block. Its parameters are not visited.
void ClassParse::walkLambda(an_expr* expression, void* context) {
  if (a_statement* body = lambda_block_of(expression)) {
    statement_parse(body, context);
  } else if (an_expr* body = lambda_expr_of(expression)) {
    expression_parse(body, context);
  }
}

// An empty list is a null first element and needs no test by the caller.
void ClassParse::walkExpressionList(an_expr* first, void* context) {
  for (an_expr* e = first; e != nullptr; e = e->next) expression_parse(e, context);
}
