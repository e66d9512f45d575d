// Test helper: a ClassParse walker that overrides every virtual operation,
// logs each call as one line and then runs the base behaviour, so a walk
// over a hand-built model yields its exact call sequence.
//
// Line format: the operation's name and a description of its argument
// (a declaration's name, a statement's or expression's kind, "null" for an
// absent element). Renderings log their result instead, after computing it.
// A call whose context differs from the one the walk was started with ends
// in " @null" (a null context) or " @other".
#pragma once

#include <cstdio>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "frontend/model/model.h"
#include "walk/class_parse.h"

namespace walk_test {

// The ASCII text of a declaration's name, "" when it has none.
inline std::string nameText(const a_declaration* d) {
  std::string out;
  if (d == nullptr || d->name == nullptr) return out;
  // Each 16-bit unit is narrowed to one char, so the result is faithful for ASCII names only. The
  // loop is bounded by name_length and does not look for a terminator.
  for (unsigned int i = 0; i < d->name_length; ++i) out += static_cast<char>(d->name[i]);
  return out;
}

inline std::string statementKindText(const a_statement* s) {
  // Indexed directly by the numeric statement kind, so the entries must stay in the order of the
  // kind enumerators. An entry inserted in the middle would shift the text logged for every later
  // kind.
  static const char* const kNames[] = {"error",    "block", "declaration", "empty",   "expression", "if",
                                       "switch",   "while", "do",          "for",     "break",      "continue",
                                       "return",   "throw", "synchronized", "try",    "assert",     "yield"};
  if (s == nullptr) return "null";
  // A kind past the end of the table is logged by number, for example "kind 40", instead of
  // reading outside the array.
  return s->kind < std::size(kNames) ? kNames[s->kind] : "kind " + std::to_string(s->kind);
}

inline std::string expressionKindText(const an_expr* e) {
  // Same indexing rule as the statement table: position is the numeric expression kind. Multi-word
  // entries such as "new array" appear verbatim in expected logs.
  static const char* const kNames[] = {"error", "constant", "variable", "this",       "super",
                                       "new",   "new array", "cast",    "call",       "explicit constructor invocation",
                                       "instanceof", "operation", "class literal", "lambda", "method reference",
                                       "switch", "pattern"};
  if (e == nullptr) return "null";
  return e->kind < std::size(kNames) ? kNames[e->kind] : "kind " + std::to_string(e->kind);
}

// The void operations log before calling the base, so an element's line precedes those of its
// children. The RString operations call the base first, so nested renderings land before the one
// that uses them: an int array logs "int" and then "int[]".
class RecordingWalker : public ClassParse {
 public:
  // The walk's own context: any pointer the base must hand on unchanged.
  void* context() { return &_contextWord; }

  // Grows over the walker's whole lifetime and is not cleared between calls, so several walks on
  // one walker give one joined sequence.
  std::vector<std::string> log;

  // Logs without calling a base version, unlike the other overrides.
  void flushResults() override { log.push_back("flushResults"); }

  void reference_type_parse(a_reference_type* type, void* c) override {
    record("reference_type_parse " + declarationText(type), c);
    ClassParse::reference_type_parse(type, c);
  }
  void unit_type_parse(a_reference_type* type, void* c) override {
    record("unit_type_parse " + declarationText(type), c);
    ClassParse::unit_type_parse(type, c);
  }
  void declaration_parse(a_declaration* declaration, void* c) override {
    record("declaration_parse " + declarationText(declaration), c);
    ClassParse::declaration_parse(declaration, c);
  }
  void method_parse(a_method* method, void* c) override {
    record("method_parse " + declarationText(method), c);
    ClassParse::method_parse(method, c);
  }
  RString variable_parse(a_variable* variable) override {
    // The base call must come before the push_back, because the line contains its result and any
    // slot it calls appends its own line meanwhile.
    RString text = ClassParse::variable_parse(variable);
    log.push_back("variable_parse " + std::string(static_cast<const char*>(text)));
    return text;
  }
  void parameter_parse(a_declaration* parameter, void* c) override {
    record("parameter_parse " + declarationText(parameter), c);
    ClassParse::parameter_parse(parameter, c);
  }
  void import_parse(an_import_declaration* first, void* c) override {
    // The whole import list is one call, so its length is logged in place of a name; two linked
    // imports give "import_parse 2". An empty list is logged as "null", not as 0.
    int count = 0;
    for (const an_import_declaration* i = first; i != nullptr; i = i->next) ++count;
    record(first == nullptr ? "import_parse null" : "import_parse " + std::to_string(count), c);
    ClassParse::import_parse(first, c);
  }
  void statement_parse(a_statement* statement, void* c) override {
    record("statement_parse " + statementKindText(statement), c);
    ClassParse::statement_parse(statement, c);
  }
  void modifier_parse(unsigned short modifiers, void* c) override {
    char text[16];
    // The # flag adds "0x" to nonzero values only, so no modifiers reads "modifier_parse 0" while
    // 0x14 reads "modifier_parse 0x14". The longest text, "0xffff", fits the buffer easily.
    std::snprintf(text, sizeof text, "%#x", modifiers);
    record(std::string("modifier_parse ") + text, c);
    ClassParse::modifier_parse(modifiers, c);
  }
  void declaration_kind_parse(unsigned char kind) override {
    log.push_back("declaration_kind_parse " + std::to_string(kind));
    ClassParse::declaration_kind_parse(kind);
  }
  RString called_method_parse(a_declaration* declaration) override {
    RString text = ClassParse::called_method_parse(declaration);
    log.push_back("called_method_parse " + std::string(static_cast<const char*>(text)));
    return text;
  }
  void local_variable_parse(a_variable* variable, void* c) override {
    record("local_variable_parse " + declarationText(variable), c);
    ClassParse::local_variable_parse(variable, c);
  }
  void variable_initializer_parse(a_variable_initializer* initializer, void* c) override {
    const char* form = initializer == nullptr ? "null" : initializer->is_array ? "array" : "plain";
    record(std::string("variable_initializer_parse ") + form, c);
    ClassParse::variable_initializer_parse(initializer, c);
  }
  void expression_parse(an_expr* expression, void* c) override {
    record("expression_parse " + expressionKindText(expression), c);
    ClassParse::expression_parse(expression, c);
  }
  RString get_operator_string(unsigned char op) override {
    RString text = ClassParse::get_operator_string(op);
    // The quotes make the blanks around binary operators visible, as in ' < ' against '++'.
    log.push_back("get_operator_string '" + std::string(static_cast<const char*>(text)) + "'");
    return text;
  }
  RString get_type_Name(a_type_reference* reference) override {
    RString text = ClassParse::get_type_Name(reference);
    log.push_back("get_type_Name " + std::string(static_cast<const char*>(text)));
    return text;
  }
  RString getPackageName(a_reference_type* type) override {
    RString text = ClassParse::getPackageName(type);
    log.push_back("getPackageName " + std::string(static_cast<const char*>(text)));
    return text;
  }
  RString GetExtraScopeName(a_reference_type* type) override {
    RString text = ClassParse::GetExtraScopeName(type);
    log.push_back("GetExtraScopeName " + std::string(static_cast<const char*>(text)));
    return text;
  }

 private:
  // Keeps an absent declaration apart from an unnamed one. An initialization block, which has no
  // name, reads "(kind 5)", while a null pointer reads "null".
  static std::string declarationText(const a_declaration* d) {
    if (d == nullptr) return "null";
    const std::string name = nameText(d);
    return name.empty() ? "(kind " + std::to_string(d->kind) + ")" : name;
  }

  // Contexts are compared by address and not dereferenced, so a test may pass any pointer. Null is
  // checked first and gets its own mark, separate from a foreign context.
  void record(std::string line, void* c) {
    if (c == nullptr) {
      line += " @null";
    } else if (c != context()) {
      line += " @other";
    }
    log.push_back(std::move(line));
  }

  // Its value is not used; its address is the context, which makes the context distinct for each
  // live walker.
  int _contextWord = 0;
};

}  // namespace walk_test
