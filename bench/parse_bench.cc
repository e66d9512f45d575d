// Throughput of the front end's syntax pass (decoding, lexing, parsing) over
// the .java files of a source archive, one thread, files already in memory.
// Prints the files, bytes, errors and MB/s of the best of several rounds.
//
//   parse_bench [archive] [rounds]
#include <chrono>
#include <cstdio>
#include <string>

#include "frontend/base/arena.h"
#include "frontend/syntax/lexer.h"
#include "frontend/syntax/parser.h"
#include "frontend/syntax/source.h"
#include "zip_sources.h"

namespace {

struct Round {
  double seconds = 0;        // decoding, lexing and parsing
  double decodeSeconds = 0;  // of which decoding into UTF-16 with escapes translated
  long errors = 0;
};

Round parseAll(const std::vector<bench::SourceEntry>& entries) {
  Round round;
  // One arena for all files, as in a run of the front end.
  frontend::Arena arena;
  const auto start = std::chrono::steady_clock::now();
  double decode = 0;
  for (const bench::SourceEntry& entry : entries) {
    const auto decodeStart = std::chrono::steady_clock::now();
    const frontend::SourceFile file = frontend::SourceFile::fromBytes(entry.name, entry.bytes);
    decode += std::chrono::duration<double>(std::chrono::steady_clock::now() - decodeStart).count();
    frontend::LexDiagnosticList lexErrors;
    const std::vector<frontend::Token> tokens = frontend::lexAll(file, lexErrors);
    frontend::ParseDiagnosticList syntaxErrors;
    frontend::Parser parser(file, tokens, arena, syntaxErrors);
    parser.parseCompilationUnit();
    round.errors += static_cast<long>(lexErrors.items().size() + syntaxErrors.items().size());
  }
  round.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  round.decodeSeconds = decode;
  return round;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string archive = argc > 1 ? argv[1] : "/usr/lib/jvm/openjdk-17/lib/src.zip";
  const int rounds = argc > 2 ? std::stoi(argv[2]) : 3;
  const std::vector<bench::SourceEntry> entries = bench::readJavaSources(archive);
  if (entries.empty()) {
    std::fprintf(stderr, "parse_bench: no .java files in %s\n", archive.c_str());
    return 1;
  }
  double bytes = 0;
  for (const auto& e : entries) bytes += static_cast<double>(e.bytes.size());
  Round best;
  for (int r = 0; r < rounds; ++r) {
    const Round round = parseAll(entries);
    if (r == 0 || round.seconds < best.seconds) best = round;
  }
  const double lexParse = best.seconds - best.decodeSeconds;
  std::printf("files %zu\nbytes %.0f\nerrors %ld\nseconds %.3f\nMB/s %.1f\n"
              "lexing and parsing seconds %.3f\nlexing and parsing MB/s %.1f\n",
              entries.size(), bytes, best.errors, best.seconds, bytes / 1e6 / best.seconds, lexParse,
              bytes / 1e6 / lexParse);
  return 0;
}
