// The real binary on broken Java: truncated files, random bytes, deep
// nesting. Every run must end with diagnostics and a normal exit status
// (5: a source could not be analysed; 4: the compilation ended at the error
// limit), never a crash or a hang.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "common/run_process.h"
#include "common/temp_dir.h"

namespace {

const char* const kSample =
    "package demo;\n"
    "import java.util.*;\n"
    "/** A sample with most of the language in it. */\n"
    "public sealed interface Shape permits Circle, Square {\n"
    "  double area();\n"
    "  static Shape parse(String s) {\n"
    "    return switch (s.charAt(0)) {\n"
    "      case 'c' -> new Circle(Double.parseDouble(s.substring(1)));\n"
    "      case 's' -> { double d = Double.parseDouble(s.substring(1)); yield new Square(d); }\n"
    "      default -> throw new IllegalArgumentException(\"bad \" + s);\n"
    "    };\n"
    "  }\n"
    "}\n"
    "record Circle(double r) implements Shape { public double area() { return Math.PI * r * r; } }\n"
    "record Square(double side) implements Shape {\n"
    "  Square { if (side < 0) throw new IllegalArgumentException(); }\n"
    "  public double area() { return side * side; }\n"
    "}\n"
    "class Use<T extends Comparable<? super T>> {\n"
    "  List<Map<String, List<T>>> nested = new ArrayList<>();\n"
    "  int sum(int... xs) { int s = 0; for (int x : xs) s += x; return s; }\n"
    "  String text = \"\"\"\n"
    "      hello\n"
    "      \"\"\";\n"
    "  Object o = (Runnable & java.io.Serializable) () -> System.out.println(text);\n"
    "  boolean test(Object x) { return x instanceof Circle(var r) && r > 0; }\n"
    "}\n";

// Whether err reports a source that could not be analysed: an error whose
// number is below 200 (lexical, syntax, reading). Unresolved names (#200 on)
// leave the status at 0.
bool sourceFailureReported(const std::string& err) {
  for (std::size_t at = err.find("error #"); at != std::string::npos; at = err.find("error #", at + 1)) {
    if (std::atoi(err.c_str() + at + 7) < 200) return true;
  }
  return false;
}

class BrokenInput : public ::testing::Test {
 protected:
  void SetUp() override {
    env_ = testing_process::currentEnvironment();
    env_["NUVODIR"] = TAVLIN_BUILD_DIR;
    env_["LC_ALL"] = "C.UTF-8";
  }

  // Runs the binary on one file holding text and checks that it ended normally.
  void expectCleanRun(const std::string& text, const std::string& what) {
    const std::string file = dir_.write("Input.java", text);
    const auto r = testing_process::run(TAVLIN_BINARY, {"tavlin", file}, env_, dir_.path());
    // Status 5 exactly for a file with lexical or syntax errors.
    EXPECT_TRUE(r.status == 4 || r.status == (sourceFailureReported(r.err) ? 5 : 0))
        << what << ": status " << r.status << "\n" << r.err.substr(0, 2000);
    ++runs_;
  }

  testing_fs::TempDir dir_;
  std::map<std::string, std::string> env_;
  int runs_ = 0;
};

TEST_F(BrokenInput, EveryTruncationOfARealFile) {
  const std::string sample(kSample);
  expectCleanRun(sample, "whole file");
  for (size_t length = 0; length < sample.size(); length += 7) {
    expectCleanRun(sample.substr(0, length), "truncated at " + std::to_string(length));
  }
}

TEST_F(BrokenInput, RandomBytesAndTokenSoup) {
  std::mt19937 random(20261222);
  for (int round = 0; round < 40; ++round) {
    std::string bytes(1 + random() % 3000, '\0');
    for (char& c : bytes) c = static_cast<char>(random() % 256);
    expectCleanRun(bytes, "random bytes round " + std::to_string(round));
  }
  const std::vector<std::string> pieces = {"class", "{", "}", "(", ")", "<", ">", ">>", "->", "::", ";", "x",
                                           "int", "new", "switch", "case", "\"s\"", "'c'", "1.5e3", "@A", "...",
                                           "record", "yield", "_", "?", ":", "=", "[", "]", ","};
  for (int round = 0; round < 40; ++round) {
    std::string soup;
    for (int i = 0; i < 400; ++i) soup += pieces[random() % pieces.size()] + " ";
    expectCleanRun(soup, "token soup round " + std::to_string(round));
  }
}

TEST_F(BrokenInput, DeepNestingIsAnErrorNotAStackOverflow) {
  const int depth = 100000;
  const struct {
    const char* what;
    std::string text;
  } rows[] = {
      {"parentheses", "class A { int x = " + std::string(depth, '(') + "1" + std::string(depth, ')') + "; }"},
      {"blocks", "class A { void m() " + std::string(depth, '{') + std::string(depth, '}') + " }"},
      {"unclosed blocks", "class A { void m() " + std::string(depth, '{')},
      {"array initializers", "class A { int[] a = " + std::string(depth, '{') + std::string(depth, '}') + "; }"},
      {"type arguments", "class A { " + [] {
         std::string t;
         for (int i = 0; i < depth; ++i) t += "L<";
         return t + "X" + std::string(depth, '>');
       }() + " f; }"},
  };
  for (const auto& row : rows) {
    const std::string file = dir_.write("Deep.java", row.text);
    const auto r = testing_process::run(TAVLIN_BINARY, {"tavlin", file}, env_, dir_.path());
    EXPECT_TRUE(r.status == 5 || r.status == 4) << row.what << ": status " << r.status;
    EXPECT_NE(r.err.find("tavlinrun"), std::string::npos) << row.what;
  }
  // A long flat chain is fine: no error at all.
  std::string chain = "class A { int x = 1";
  for (int i = 0; i < 200000; ++i) chain += "+1";
  const std::string file = dir_.write("Chain.java", chain + "; }");
  const auto r = testing_process::run(TAVLIN_BINARY, {"tavlin", file}, env_, dir_.path());
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err.find("tavlinrun"), std::string::npos);
}

}  // namespace
