// The syntax stage (src/frontend/syntax): takes in a source file's bytes;
// gives its decoded text, its tokens, its syntax tree in an arena, the local
// types of its bodies and its lexical and syntax errors. It never looks up
// a name and knows nothing of the class path.
//
// The Java parser (JLS chapters 7-15, 19; Java SE 25): recursive descent over
// the token vector of one file, building the syntax tree of ast.h in an
// Arena. It builds syntax only; it never looks up a name.
//
// Syntax errors go to a ParseDiagnosticSink as numbered messages with
// fill-ins. After an error the parser suppresses further reports until it
// has resynchronised at ';', '}' or the start of a statement or declaration,
// so one mistake gives one message; it always makes progress and always
// returns a tree (with ErrorType, Erroneous nodes where parts were missing).
// Nesting deeper than kMaxNesting levels (of expressions, statements, types,
// class bodies...) is reported as NestingTooDeep and ends the parse of the
// file, so no input overflows the stack. Chains of binary operators,
// assignments, conditionals, prefix operators and member accesses are
// parsed in loops and may be arbitrarily long.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "frontend/base/arena.h"
#include "frontend/base/diagnostic.h"
#include "frontend/syntax/ast.h"
#include "frontend/syntax/source.h"
#include "frontend/syntax/token.h"

namespace frontend {

// One syntax error: a message of the table with its fill-ins, at the
// translated offset of the token where it was found (at the end of the
// text, with atEndOfFile set, when that token is the end of the file).
struct ParseDiagnostic {
  MessageId id = MessageId::UnexpectedToken;
  std::uint32_t offset = 0;
  bool atEndOfFile = false;
  std::vector<FillIn> fillIns;
};

// Receives the syntax errors of one file in the order they are found.
class ParseDiagnosticSink {
 public:
  virtual void report(ParseDiagnostic diagnostic) = 0;

 protected:
  ~ParseDiagnosticSink() = default;
};

// A sink that keeps every diagnostic.
class ParseDiagnosticList final : public ParseDiagnosticSink {
 public:
  void report(ParseDiagnostic diagnostic) override { _items.push_back(std::move(diagnostic)); }
  const std::vector<ParseDiagnostic>& items() const { return _items; }

 private:
  std::vector<ParseDiagnostic> _items;
};

class Parser {
 public:
  // Levels of nesting accepted (see the file comment); the limits tests
  // check that the deepest nesting this allows fits the default 8 MB stack
  // also in sanitizer builds.
  static constexpr int kMaxNesting = 1000;

  // Parses the tokens of file (lexAll's vector, ending in EndOfFile) into
  // nodes of arena. The file, tokens, arena and sink must outlive the parser;
  // the tree lives as long as the arena and the file's text.
  Parser(const SourceFile& file, std::span<const Token> tokens, Arena& arena, ParseDiagnosticSink& sink);
  ~Parser();
  Parser(const Parser&) = delete;
  Parser& operator=(const Parser&) = delete;

  // The whole file as a compilation unit; never null.
  ast::CompilationUnit* parseCompilationUnit();
  // The whole file as one expression (for tests and tools); never null.
  ast::Expr* parseStandaloneExpression();
  // The whole file as the statements of a block (for tests and tools).
  ast::Block* parseStandaloneBlock();

  // The number of syntax errors reported so far.
  int errorCount() const;

 private:
  class Impl;
  std::unique_ptr<Impl> _impl;
};

}  // namespace frontend
