// Test helpers for the parser tests: parse a snippet as a compilation unit,
// a block or an expression, and render the tree (ast_dump) and the syntax
// errors ("MessageName@line:col" with the fill-ins) as strings to compare.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/arena.h"
#include "frontend/ast_dump.h"
#include "frontend/diagnostic.h"
#include "frontend/lexer.h"
#include "frontend/parser.h"
#include "frontend/source.h"
#include "test_text.h"

namespace frontend {

// One parsed snippet: the file, the tree in its arena, the diagnostics.
struct Parsed {
  SourceFile file;
  Arena arena;
  LexDiagnosticList lexErrors;
  ParseDiagnosticList errors;
  const ast::Node* root = nullptr;

  std::string dump() const { return ast::dump(root, file.text()); }

  // Each syntax error as "Name@line:col", with the fill-ins after '/'
  // ("ExpectedToken@1:9/';'/'int'"), separated by blanks.
  std::string messages() const {
    std::string out;
    for (const ParseDiagnostic& d : errors.items()) {
      if (!out.empty()) out += ' ';
      out += std::string(messageName(static_cast<int>(d.id)));
      out += '@' + std::to_string(file.lineOf(d.offset)) + ':' + std::to_string(file.columnOf(d.offset));
      for (const FillIn& f : d.fillIns) out += '/' + ascii(f.text);
    }
    return out;
  }
  // The names of the messages only ("ExpectedToken NotAStatement").
  std::string messageNames() const {
    std::string out;
    for (const ParseDiagnostic& d : errors.items()) {
      if (!out.empty()) out += ' ';
      out += std::string(messageName(static_cast<int>(d.id)));
    }
    return out;
  }
};

enum class ParseAs { Unit, Block, Expression };

inline std::unique_ptr<Parsed> parseAs(ParseAs form, std::string_view source) {
  auto parsed = std::make_unique<Parsed>();
  parsed->file = SourceFile::fromBytes("Test.java", source);
  const std::vector<Token> tokens = lexAll(parsed->file, parsed->lexErrors);
  Parser parser(parsed->file, tokens, parsed->arena, parsed->errors);
  switch (form) {
    case ParseAs::Unit: parsed->root = parser.parseCompilationUnit(); break;
    case ParseAs::Block: parsed->root = parser.parseStandaloneBlock(); break;
    case ParseAs::Expression: parsed->root = parser.parseStandaloneExpression(); break;
  }
  return parsed;
}

inline std::unique_ptr<Parsed> parseUnit(std::string_view source) { return parseAs(ParseAs::Unit, source); }
inline std::unique_ptr<Parsed> parseBlock(std::string_view source) { return parseAs(ParseAs::Block, source); }
inline std::unique_ptr<Parsed> parseExpression(std::string_view source) {
  return parseAs(ParseAs::Expression, source);
}

// A snippet and the dump it must give.
struct DumpCase {
  std::string_view source;
  std::string_view expected;
};

// A snippet and the syntax errors it must give (Parsed::messages form).
struct ErrorCase {
  std::string_view source;
  std::string_view expected;
};

}  // namespace frontend
