// Tests of error recovery: one message per mistake, resynchronisation at
// ';', '}' and statement or declaration starts so that later statements and
// members are still parsed, and deterministic fuzzing (random token soup,
// mutated real sources) that must always terminate with a well-formed tree
// and well-formed diagnostics.
#include <gtest/gtest.h>
#include <minizip/unzip.h>

#include <random>
#include <string>
#include <vector>

#include "frontend/syntax/parser_test_support.h"

namespace frontend {
namespace {

struct RecoveryCase {
  std::string_view source;
  std::string_view messages;  // exactly these, in order
  std::string_view dump;      // the tree that recovery still builds
};

// Checks the messages and the tree together: the messages show that one mistake is not reported
// several times, and the dump shows what was kept after it. The checks do not abort, so one
// failing case does not hide the next.
void expectRecovery(ParseAs form, const std::vector<RecoveryCase>& cases) {
  for (const RecoveryCase& c : cases) {
    const auto parsed = parseAs(form, c.source);
    EXPECT_EQ(parsed->messages(), c.messages) << "source: " << c.source;
    EXPECT_EQ(parsed->dump(), c.dump) << "source: " << c.source;
  }
}

TEST(ParserRecovery, MembersAfterAMistakeAreStillParsed) {
  // A missing token is reported at the token found in its place, and the node before it is kept.
  // When a body lacks its '}', a token such as 'void' or 'public' that cannot go on as a statement
  // closes the body: in the third case n and y become members of A, not parts of m. Where an
  // expression is missing, the dump shows <error>, so the declaration around it survives. A run of
  // stray tokens such as "+ + + ;" gives one message, placed at the first of them.
  expectRecovery(ParseAs::Unit, {
      {"class A {\n  void m() {\n    int x = 1\n    int y = 2;\n  }\n}",
       "ExpectedToken@4:5/';'/'int'",
       "(unit (class A (method void m () (block (local int x=1) (local int y=2)))))"},
      {"class A {\n  void m() {\n  }", "ExpectedToken@3:4/'}'/end of file",
       "(unit (class A (method void m () (block))))"},
      {"class A {\n  void m() {\n    int x;\n  void n() {}\n  int y;\n}",
       "ExpectedToken@4:3/'}'/'void'",
       "(unit (class A (method void m () (block (local int x))) (method void n () (block)) (field int y)))"},
      {"class A {\n  void m() {\n    int x;\n  public int y;\n}",
       "ExpectedToken@4:3/'}'/'public'",
       "(unit (class A (method void m () (block (local int x))) (field public int y)))"},
      {"class A {\n  int x;\n  + + + ;\n  void m() {}\n}", "ExpectedMember@3:3/'+'",
       "(unit (class A (field int x) (method void m () (block))))"},
      {"class A {\n  int x;\n  ) ) )\n  void m() {}\n  int y;\n}", "ExpectedMember@3:3/')'",
       "(unit (class A (field int x) (method void m () (block)) (field int y)))"},
      {"class A {\n  int x\n  void m() {}\n}", "ExpectedToken@3:3/';'/'void'",
       "(unit (class A (field int x) (method void m () (block))))"},
      {"class A {\n  int x = ;\n  int y = ;\n}", "ExpectedExpression@2:11/';' ExpectedExpression@3:11/';'",
       "(unit (class A (field int x=<error>) (field int y=<error>)))"},
      {"class A {\n  foo bar baz { x }\n  void m() {}\n}", "ExpectedToken@2:11/';'/'baz'",
       "(unit (class A (field foo bar) (method void m () (block))))"},
      {"+ class A {}", "ExpectedTypeDeclaration@1:1/'+'", "(unit (class A))"},
      // A type declaration without a name is read but left out of the tree.
      {"class { int x; }\nclass B {}", "ExpectedIdentifier@1:7/'{'", "(unit (class B))"},
      {"class A { interface <T> { } int y; }", "ExpectedIdentifier@1:21/'<'", "(unit (class A (field int y)))"},
      {"class A {} }\nclass B {}", "ExpectedTypeDeclaration@1:12/'}'", "(unit (class A) (class B))"},
      {"@A(x = ) class B {}", "ExpectedExpression@1:8/')'", "(unit (class B @A(x=<error>)))"},
      {"enum E { A, B; int x = ; void m() {} }", "ExpectedExpression@1:24/';'",
       "(unit (enum E (constants (constant A) (constant B)) (field int x=<error>) (method void m () (block))))"},
      {"enum E { public A }", "IllegalModifier@1:10/'public'", "(unit (enum E (constants (constant A))))"},
      {"module m { requires static; exports p; }", "ExpectedIdentifier@1:27/';'",
       "(unit (module m (requires static) (exports p)))"},
      {"class A { void m() { if (", "ExpectedExpression@1:26/end of file",
       "(unit (class A (method void m () (block (if <error> (expr <error>))))))"},
  });
}

TEST(ParserRecovery, StatementsAfterAMistakeAreStillParsed) {
  // After a mistake the rest of the statement is dropped without further messages: in "a b c d;"
  // the local a b is kept, the message points at c, and parsing goes on with f(). An error inside
  // brackets stays local to them: in the lambda case the bad initializer ends at its own ';', and
  // the call still receives its last argument z. A stray '}' at the start is reported and skipped,
  // so it does not end the block.
  expectRecovery(ParseAs::Block, {
      {"x = ) + 2;\ny();", "ExpectedExpression@1:5/')'", "(block (expr (= x <error>)) (expr (call y)))"},
      {"f(a, b;\ng();", "ExpectedToken@1:7/')'/';'", "(block (expr (call f a b)) (expr (call g)))"},
      {"if (x { }\nz();", "ExpectedToken@1:7/')'/'{'", "(block (if x (block)) (expr (call z)))"},
      {"{ int x = 1 }", "ExpectedToken@1:13/';'/'}'", "(block (block (local int x=1)))"},
      {"a b c d;\nf();", "ExpectedToken@1:5/';'/'c'", "(block (local a b) (expr (call f)))"},
      {"switch (x) { case 1 -> ; case 2 -> f(); }", "ExpectedExpression@1:24/';'",
       "(block (switch x (case (label 1) -> (expr <error>)) (case (label 2) -> (expr (call f)))))"},
      {"f(x -> { int y = ; }, z);\ng();", "ExpectedExpression@1:18/';'",
       "(block (expr (call f (lambda x (block (local int y=<error>))) z)) (expr (call g)))"},
      {"for (int i = 0; i < ; i++) {}\nh();", "ExpectedExpression@1:21/';'",
       "(block (for ((local int i=0)) (< i <error>) ((post++ i)) (block)) (expr (call h)))"},
      {"try { } catch ( { }\nk();", "ExpectedType@1:17/'{'", "(block (try (block) (catch <error-type> (block))) (expr (call k)))"},
      {"}\nf();", "UnexpectedToken@1:1/'}'", "(block (expr (call f)))"},
      {"class (int x) { }\nf();", "ExpectedIdentifier@1:7/'('", "(block (expr (call f)))"},
  });
}

// Sets the parser up by hand because the test needs the Parser object itself for errorCount. The
// source has three mistakes, two missing initializers and the unfinished call f(, and each must
// count once both in the parser's counter and in the list.
TEST(ParserRecovery, ErrorCountMatchesTheReports) {
  const SourceFile file = SourceFile::fromBytes("T.java", "class A { int x = ; void m() { f(; } int y = ; }");
  LexDiagnosticList lexErrors;
  const std::vector<Token> tokens = lexAll(file, lexErrors);
  Arena arena;
  ParseDiagnosticList errors;
  Parser parser(file, tokens, arena, errors);
  parser.parseCompilationUnit();
  EXPECT_EQ(parser.errorCount(), 3);
  EXPECT_EQ(errors.items().size(), 3u);
}

TEST(ParserRecovery, TreeCheckNoticesMisplacedAndMissingNodes) {
  // The check the fuzz and corpus tests rely on.
  const auto parsed = parseExpression("a + b");
  // The const is cast away so that the test can damage a tree that parsed correctly and see
  // whether checkTree notices.
  auto* binary = const_cast<ast::Binary*>(parsed->root->as<ast::Binary>());
  ASSERT_NE(binary, nullptr);
  const std::u16string_view text = parsed->file.text();
  EXPECT_EQ(checkTree(binary, text), "");
  // Kept so that the operand can be put back at the end.
  ast::Expr* right = binary->right;
  // Offsets are half-open: in "a + b" the name b covers 4..5 and the whole binary 0..5. Cutting
  // the end to 3 leaves b outside its parent.
  binary->end = 3;
  EXPECT_EQ(checkTree(binary, text), "name at 4..5 outside its binary at 0..3");
  // Repairs the first defect before making the second, so that each message has a single cause.
  binary->end = 5;
  binary->right = nullptr;
  EXPECT_EQ(checkTree(binary, text), "no right in binary at 0..5");
  // Leaves the tree whole again, as the parser built it.
  binary->right = right;
}

// ---- fuzzing ---------------------------------------------------------------------------

// The checks every parse must pass, whatever the input: well-formed
// diagnostics and a well-formed tree.
void checkWellFormed(const Parsed& parsed, std::string_view source) {
  // A failed assertion here leaves only this function, not the test that called it; it keeps the
  // code below from using a null root. The fuzz loops look at HasFailure for that reason.
  ASSERT_NE(parsed.root, nullptr) << source;
  const std::uint32_t size = static_cast<std::uint32_t>(parsed.file.text().size());
  for (const ParseDiagnostic& d : parsed.errors.items()) {
    // An offset equal to size is allowed, since it is the position of the end of the file.
    EXPECT_LE(d.offset, size) << source;
    // A diagnostic marked as being at the end of the file must point exactly there, not at the
    // last token before it.
    if (d.atEndOfFile) {
      EXPECT_EQ(d.offset, size) << source;
    }
    // Every reported id needs an English text; an empty one would leave the user with a blank
    // message.
    EXPECT_FALSE(englishMessageText(static_cast<int>(d.id)).empty()) << source;
  }
  EXPECT_LE(parsed.root->end, size) << source;
  // Prints the dump along with the source, so that a failing fuzz round can be studied from the
  // test output alone.
  EXPECT_EQ(checkTree(parsed.root, parsed.file.text()), "") << source << "\n" << parsed.dump();
}

// Shared by both fuzzers. Words such as var, record, yield and sealed, which are keywords only in
// certain places, stand beside the reserved ones, so that the parser has to decide between name
// and keyword. The entries must stay ASCII, because fuzzByMutation widens them character by
// character.
constexpr std::string_view kVocabulary[] = {
    "a", "b", "x", "var", "record", "yield", "sealed", "non", "when", "permits", "module", "_", "String", "List",
    "1", "2L", "1.5", "'c'", "\"s\"", "true", "null", "class", "interface", "enum", "@", "@interface", "extends",
    "implements", "public", "static", "final", "abstract", "default", "void", "int", "boolean", "new", "this",
    "super", "return", "if", "else", "for", "while", "do", "switch", "case", "try", "catch", "finally", "throw",
    "instanceof", "import", "package", "(", ")", "{", "}", "[", "]", ";", ",", ".", "...", "::", "=", ">", "<",
    "!", "~", "?", ":", "->", "==", "&&", "||", "++", "--", "+", "-", "*", "/", "&", "|", "^", "%", "<<", ">>",
    ">>>", "+=", ">>=", "-", "non-sealed", "assert", "synchronized", "break", "continue",
};

TEST(ParserFuzz, RandomTokenSoupTerminates) {
  // The fixed seed makes a failing round come back when the test is run again with the same
  // standard library. Changing the vocabulary or the order of the draws changes every source that
  // follows.
  std::mt19937 random(20250101);
  // Both bounds of the distribution are inclusive, hence the minus one.
  std::uniform_int_distribution<std::size_t> pick(0, std::size(kVocabulary) - 1);
  std::uniform_int_distribution<int> length(1, 300);
  for (int round = 0; round < 3000; ++round) {
    std::string source;
    const int n = length(random);
    for (int i = 0; i < n; ++i) {
      source += kVocabulary[pick(random)];
      // A separator follows each word, so neighbours do not join: two '/' do not start a comment,
      // and two '>' stay two tokens. About one separator in eight is a line break.
      source += (random() % 8 == 0) ? "\n" : " ";
    }
    // Goes through the forms with the values 0, 1 and 2 in turn, 1,000 rounds each.
    const ParseAs form = static_cast<ParseAs>(round % 3);
    const auto parsed = parseAs(form, source);
    checkWellFormed(*parsed, source);
    // Stops at the first bad source; otherwise later rounds could bury its report.
    if (testing::Test::HasFailure()) return;
  }
}

// A sample with most of the modern syntax, itself free of errors.
constexpr std::string_view kSample = R"java(
package sample.app;

import java.util.*;
import static java.util.Objects.requireNonNull;

@SuppressWarnings({"unchecked", "rawtypes"})
public sealed interface Shape permits Circle, Square, Shape.Other {
  double area();
  default String describe() { return getClass().getSimpleName() + " " + area(); }
  non-sealed interface Other extends Shape {}
}

record Circle(double r) implements Shape {
  Circle { if (r < 0) throw new IllegalArgumentException("r"); }
  public double area() { return Math.PI * r * r; }
}

final class Square implements Shape {
  private final double side;
  Square(double side) { requireNonNull(side); this.side = side; }
  public double area() { return side * side; }
}

enum Op implements java.util.function.IntBinaryOperator {
  ADD { public int applyAsInt(int a, int b) { return a + b; } },
  MUL { public int applyAsInt(int a, int b) { return a * b; } };
}

class Util<T extends Comparable<? super T>> {
  static <T> List<T> copy(List<? extends T> in) { return new ArrayList<>(in); }
  int classify(Object o) {
    return switch (o) {
      case Circle(double r) when r > 10 -> 1;
      case Circle c -> 2;
      case Square s -> { yield 3; }
      case null, default -> 0;
    };
  }
  void loops(int[][] grid, Map<String, List<Integer>> m) {
    outer:
    for (int i = 0, j = grid.length - 1; i < j; i++, j--) {
      for (int v : grid[i]) { if (v < 0) continue outer; else if (v == 0) break; }
    }
    m.forEach((k, v) -> v.removeIf(x -> x % 2 == 0));
    Runnable r = () -> { synchronized (this) { notifyAll(); } };
    try (var sc = new Scanner(System.in); Scanner other = new Scanner("x")) {
      String line = sc.nextLine();
      assert line != null : "no line";
    } catch (IllegalStateException | NoSuchElementException e) {
      throw new RuntimeException(e);
    } finally {
      r.run();
    }
    int[] a = new int[] {1, 2, 3};
    Object o = (Comparable<String> & java.io.Serializable) String::valueOf;
    long bits = ~0L >>> 3 << 2 >> 1;
    boolean b = o instanceof String str && !str.isEmpty() ? true : a.length > 2;
    char c = (char) (a[0] + 'a');
    do { bits--; } while (bits > 0);
    switch (c) { case 'a': case 'b': bits++; break; default: }
    var list = List.<String>of("x", "y");
    list.stream().map(String::length).toList();
  }
}
)java";

// Re-spells tokens, one blank or line break after each, as a source text.
std::string spell(const std::vector<std::u16string>& tokens) {
  std::string out;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    out += ascii(tokens[i]);
    // Ends the line after every sixteenth token: indexes 0 to 14 are followed by a blank, index 15
    // by a line break. Without a separator, tokens brought together by a mutation could merge into
    // a different one.
    out += i % 16 == 15 ? '\n' : ' ';
  }
  return out;
}

// Returns strings of its own, because the text they are taken from belongs to the local SourceFile
// and is gone once the function returns.
std::vector<std::u16string> tokenSpellings(std::string_view source) {
  const SourceFile file = SourceFile::fromBytes("S.java", source);
  LexDiagnosticList lexErrors;
  const std::vector<Token> tokens = lexAll(file, lexErrors);
  std::vector<std::u16string> spellings;
  for (const Token& t : tokens) {
    // The end-of-file token is left out, since the lexer adds it again when the text is read back;
    // mutations thus touch only real tokens.
    if (t.kind != TokenKind::EndOfFile) spellings.emplace_back(t.spelling(file.text()));
  }
  return spellings;
}

void fuzzByMutation(std::string_view source, unsigned seed, int rounds) {
  const std::vector<std::u16string> original = tokenSpellings(source);
  // An empty list would leave nothing to mutate, and every round would parse the same empty text.
  ASSERT_FALSE(original.empty());
  std::mt19937 random(seed);
  for (int round = 0; round < rounds; ++round) {
    // Each round starts from the unchanged tokens, so a source is at most five mutations away from
    // the original and damage does not add up over the rounds.
    std::vector<std::u16string> tokens = original;
    const int mutations = 1 + static_cast<int>(random() % 5);
    // Stops once two tokens are left, so the index below is always drawn from a list that is not
    // empty, however many deletions came before.
    for (int m = 0; m < mutations && tokens.size() > 2; ++m) {
      const std::size_t i = random() % tokens.size();
      // Four equally likely changes: delete a token, double it, swap it with the next one, or
      // replace it with a word from kVocabulary.
      switch (random() % 4) {
        case 0: tokens.erase(tokens.begin() + static_cast<std::ptrdiff_t>(i)); break;
        // The inserted value is an element of the same vector; std::vector::insert has to cope
        // with that even when it reallocates.
        case 1: tokens.insert(tokens.begin() + static_cast<std::ptrdiff_t>(i), tokens[i]); break;
        // The modulo pairs the last token with the first: of ten tokens, index 9 swaps with index
        // 0.
        case 2: std::swap(tokens[i], tokens[(i + 1) % tokens.size()]); break;
        default: {
          const std::string_view word = kVocabulary[random() % std::size(kVocabulary)];
          // Each char becomes one UTF-16 unit, which is right only for ASCII.
          tokens[i] = std::u16string(word.begin(), word.end());
        }
      }
    }
    const std::string mutated = spell(tokens);
    const auto parsed = parseUnit(mutated);
    checkWellFormed(*parsed, mutated);
    if (testing::Test::HasFailure()) return;
  }
}

TEST(ParserFuzz, MutatedSampleTerminates) {
  // The untouched sample must parse without messages first; otherwise a fault in the sample itself
  // could be taken for an effect of re-spelling or mutation.
  const auto clean = parseUnit(kSample);
  ASSERT_EQ(clean->messages(), "");
  // Re-spelt without mutation it is still free of errors, except for
  // non-sealed: split by blanks it is the type 'non' and a stray '-'.
  const std::string respelt = spell(tokenSpellings(kSample));
  EXPECT_EQ(parseUnit(respelt)->messageNames(), "ExpectedIdentifier");
  fuzzByMutation(kSample, 7, 2000);
}

// The text of one entry of a zip archive, or "" when it cannot be read.
std::string zipEntry(const char* archive, const char* name) {
  unzFile zip = unzOpen64(archive);
  if (zip == nullptr) return {};
  std::string bytes;
  unz_file_info64 info;
  // The order matters: locating the entry makes it the current one, and the next two calls work on
  // the current entry. The argument 1 asks for a case-sensitive match of the name.
  if (unzLocateFile(zip, name, 1) == UNZ_OK && unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) == UNZ_OK &&
      unzOpenCurrentFile(zip) == UNZ_OK) {
    // Sized to the unpacked length, so that one read can take the whole entry.
    bytes.resize(info.uncompressed_size);
    const int read = unzReadCurrentFile(zip, bytes.data(), static_cast<unsigned>(bytes.size()));
    // A negative result is an error and a smaller one a short read. Both give an empty string, so
    // that the caller skips the entry instead of parsing half a source.
    if (read != static_cast<int>(bytes.size())) bytes.clear();
    unzCloseCurrentFile(zip);
  }
  unzClose(zip);
  return bytes;
}

TEST(ParserFuzz, MutatedJdkSourcesTerminate) {
  const char* archive = "/usr/lib/jvm/openjdk-17/lib/src.zip";
  const char* names[] = {"java.base/java/util/ArrayList.java", "java.base/java/lang/invoke/MethodHandles.java",
                         "java.base/java/util/stream/Collectors.java", "java.base/java/lang/Record.java"};
  int used = 0;
  for (const char* name : names) {
    const std::string source = zipEntry(archive, name);
    // An entry that cannot be read is passed over, so the test also works where just some of the
    // sources are installed.
    if (source.empty()) continue;
    ++used;
    // Real library code must parse without any message before it is mutated, which also makes this
    // a check of correct input.
    EXPECT_EQ(parseUnit(source)->messages(), "") << name;
    fuzzByMutation(source, 11, 40);
  }
  // Reports the test as skipped, not passed, when no source could be read; one readable source is
  // enough for it to count.
  if (used == 0) GTEST_SKIP() << "no JDK 17 sources at " << archive;
}

}  // namespace
}  // namespace frontend
