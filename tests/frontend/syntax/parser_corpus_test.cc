// Corpus test of the lexer and parser: every .java entry of a JDK's source
// archive (src.zip) is read into memory through minizip, lexed and parsed,
// and must give no lexical and no syntax error. Prints the files, bytes and
// the lexer+parser throughput of the run, and the first failures. A missing
// archive skips its test.
#include <gtest/gtest.h>
#include <minizip/unzip.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "frontend/base/arena.h"
#include "frontend/base/diagnostic.h"
#include "frontend/syntax/lexer.h"
#include "frontend/syntax/parser.h"
#include "frontend/syntax/parser_test_support.h"
#include "frontend/syntax/source.h"

namespace frontend {
namespace {

// Archive entries are inflated into memory, decoded into SourceFile objects, and then lexed,
// parsed and passed to checkTree one at a time. Reading and decoding finish before the timed loop,
// so the reported speed excludes zip and decoding work. A file counts as failed when the lexer,
// the parser or the tree check reports something. The failure list stops at 20 lines, but the
// count of failed files goes on and decides the result.
struct Entry {
  std::string name;
  std::string bytes;
};

// Missing makes the caller skip, while Damaged makes it fail: an archive that is present has to be
// readable throughout.
enum class ReadResult { Ok, Missing, Damaged };

// The .java entries of archive.
ReadResult readJavaEntries(const std::string& archive, std::vector<Entry>& out) {
  unzFile zip = unzOpen64(archive.c_str());
  if (zip == nullptr) return ReadResult::Missing;
  bool ok = true;
  for (int status = unzGoToFirstFile(zip); status == UNZ_OK && ok; status = unzGoToNextFile(zip)) {
    char name[4096];
    unz_file_info64 info;
    if (unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK) {
      ok = false;
      break;
    }
    const std::string_view entryName(name);
    // The length test must come first: for "a.c", size() - 5 would wrap around and substr would
    // throw.
    if (entryName.size() < 5 || entryName.substr(entryName.size() - 5) != ".java") continue;
    Entry entry{std::string(entryName), std::string(info.uncompressed_size, '\0')};
    if (unzOpenCurrentFile(zip) != UNZ_OK) {
      ok = false;
      break;
    }
    const int read = unzReadCurrentFile(zip, entry.bytes.data(), static_cast<unsigned>(entry.bytes.size()));
    // A read error gives a negative count and so fails the comparison. Closing after a full read
    // also reports a checksum mismatch, so both results are needed.
    ok = unzCloseCurrentFile(zip) == UNZ_OK && read == static_cast<int>(entry.bytes.size());
    out.push_back(std::move(entry));
  }
  unzClose(zip);
  return ok ? ReadResult::Ok : ReadResult::Damaged;
}

std::string describe(const SourceFile& file, std::uint32_t offset, std::u16string_view message) {
  return file.path() + ":" + std::to_string(file.lineOf(offset)) + ":" + std::to_string(file.columnOf(offset)) +
         ": " + ascii(message);
}

// GTEST_SKIP and the ASSERT macros return from the enclosing function, which therefore has to
// return void.
void parseCorpus(const std::string& archive) {
  std::vector<Entry> entries;
  const ReadResult read = readJavaEntries(archive, entries);
  if (read == ReadResult::Missing) GTEST_SKIP() << "no source archive at " << archive;
  ASSERT_EQ(read, ReadResult::Ok) << "cannot read every entry of " << archive;
  // Without a lower bound, an archive with no sources would pass with zero failures.
  ASSERT_GT(entries.size(), 10000u) << "too few .java files in " << archive;

  std::vector<SourceFile> files;
  files.reserve(entries.size());
  std::size_t bytes = 0;
  for (const Entry& e : entries) {
    files.push_back(SourceFile::fromBytes(e.name, e.bytes));
    bytes += e.bytes.size();
  }
  // Frees the raw bytes before parsing; their total has already been added up.
  entries.clear();

  std::vector<std::string> failures;
  std::size_t failedFiles = 0;
  double seconds = 0;
  for (const SourceFile& file : files) {
    const auto start = std::chrono::steady_clock::now();
    LexDiagnosticList lexErrors;
    const std::vector<Token> tokens = lexAll(file, lexErrors);
    Arena arena;
    ParseDiagnosticList syntaxErrors;
    Parser parser(file, tokens, arena, syntaxErrors);
    const ast::CompilationUnit* unit = parser.parseCompilationUnit();
    // The clock stops before checkTree, so the tree check does not lower the reported throughput.
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // A check on the tree's shape: no required part missing, every node
    // within its parent.
    const std::string spans = checkTree(unit, file.text());
    if (lexErrors.items().empty() && syntaxErrors.items().empty() && spans.empty()) continue;
    ++failedFiles;
    if (!spans.empty() && failures.size() < 20) failures.push_back(file.path() + ": " + spans);
    for (const LexDiagnostic& d : lexErrors.items()) {
      if (failures.size() < 20) {
        const std::string_view m = lexDiagnosticMessage(d.kind);
        failures.push_back(describe(file, d.offset, std::u16string(m.begin(), m.end())));
      }
    }
    for (const ParseDiagnostic& d : syntaxErrors.items()) {
      if (failures.size() >= 20) break;
      bool allUsed = true;
      const std::u16string message = expandFillIns(englishMessageText(static_cast<int>(d.id)), d.fillIns, &allUsed);
      failures.push_back(describe(file, d.offset, message));
    }
  }
  // A megabyte is 10^6 bytes here: 50,000,000 bytes in 2 s print as 25.0 MB/s.
  std::printf("[ corpus   ] %s: %zu files, %zu bytes, %.3f s lexing and parsing, %.1f MB/s\n", archive.c_str(),
              files.size(), bytes, seconds, static_cast<double>(bytes) / 1e6 / seconds);
  for (const std::string& f : failures) std::printf("[ failure  ] %s\n", f.c_str());
  EXPECT_EQ(failedFiles, 0u) << "files with errors (the first are listed above)";
}

TEST(ParserCorpus, Jdk17SourcesParseWithoutErrors) { parseCorpus("/usr/lib/jvm/openjdk-17/lib/src.zip"); }

TEST(ParserCorpus, Jdk25SourcesParseWithoutErrors) { parseCorpus("/usr/lib/jvm/temurin-25-jdk-amd64/lib/src.zip"); }

}  // namespace
}  // namespace frontend
