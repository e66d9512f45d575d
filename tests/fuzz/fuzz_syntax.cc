// Fuzz target: the source decoder, the lexer and the parser. The bytes are
// decoded as a source file, lexed and parsed as a compilation unit, and the
// tree is rendered and searched for local types, as the front end does with
// every file; the same tokens are parsed as an expression and as a block.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "frontend/base/arena.h"
#include "frontend/syntax/ast_dump.h"
#include "frontend/syntax/lexer.h"
#include "frontend/syntax/local_type_finder.h"
#include "frontend/syntax/parser.h"
#include "frontend/syntax/source.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace frontend;
  const SourceFile file =
      SourceFile::fromBytes("Fuzz.java", std::string_view(reinterpret_cast<const char*>(data), size));
  LexDiagnosticList lexErrors;
  const std::vector<Token> tokens = lexAll(file, lexErrors);
  Arena arena;  // one for the three parses: each new arena costs a large allocation
  {
    ParseDiagnosticList syntaxErrors;
    Parser parser(file, tokens, arena, syntaxErrors);
    const ast::CompilationUnit* unit = parser.parseCompilationUnit();
    (void)ast::dump(unit, file.text());
    LocalTypeIndex localTypes;
    localTypes.addFile(*unit);
  }
  {
    ParseDiagnosticList syntaxErrors;
    Parser parser(file, tokens, arena, syntaxErrors);
    (void)ast::dump(parser.parseStandaloneExpression(), file.text());
  }
  {
    ParseDiagnosticList syntaxErrors;
    Parser parser(file, tokens, arena, syntaxErrors);
    (void)ast::dump(parser.parseStandaloneBlock(), file.text());
  }
  // Every offset of the text maps back to a line and column.
  for (std::uint32_t offset = 0; offset <= file.text().size(); offset += 1 + offset / 8) {
    (void)file.columnOf(offset);
    (void)file.originalLine(file.lineOf(offset));
  }
  return 0;
}
