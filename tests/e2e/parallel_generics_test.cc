// The generics of declarations come out the same whether the bodies are
// attributed on one thread or on several. The real binary stubs and tests
// generic classes twice: once restricted to one CPU, and once on every CPU
// of the test, where the bodies are attributed on several threads while the
// declared generics are entered. The status, the standard output and error
// and every file written (stubs, test cases, metrics) must be the same byte
// for byte, and the stubs must show the generics as written.
//
// Every class of the fixture has type parameters with bounds, parameterized
// supertypes, wildcards, generic methods with a throws clause naming a type
// variable, member types with parameters of their own, an enclosing
// parameterized type (Outer<A>.Inner<B>) naming a class of a later file, a
// generic record, and generic local and anonymous classes in a body.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <ostream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "common/one_cpu_and_all.h"
#include "common/run_process.h"
#include "common/temp_dir.h"

namespace {

constexpr int kFiles = 40;

struct Case {
  const char* name;
  int missingEvery;  // 0: none; else every n-th class names a type found nowhere in type arguments
  int status;        // the status both runs end with
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

std::string source(int i, const Case& c) {
  const std::string n = std::to_string(i);
  const std::string later = std::to_string((i * 7 + 3) % kFiles);
  const std::string self = "G" + n;
  std::string s = "package g;\n\nimport java.io.IOException;\nimport java.util.*;\nimport java.util.function.Function;\n\n";
  s += "public class " + self + "<T extends Comparable<? super T>, U> extends Base<T>\n";
  s += "    implements Comparable<" + self + "<T, U>>, Function<Map<String, ? extends U>, List<T>[]> {\n";
  s += "  protected Map<String, List<? super T>>[] shelves;\n";
  s += "  public G" + later + "<String, Integer>.Inner<T[]> link;\n";
  s += "  public Base<Map.Entry<T, ? extends U>> entries;\n";
  if (c.missingEvery > 0 && i % c.missingEvery == 0) {
    s += "  public List<Missing" + n + "> missing;\n";
    s += "  public <M extends Absent" + n + "<T>> Map<M, ? super Gone" + n + "> lost(M m) { return null; }\n";
  }
  s += "  public " + self + "(List<? extends U> seed) { }\n";
  s += "  public <N extends Number & Comparable<N>> N largest(N[] values, T... rest) { return values[0]; }\n";
  s += "  public <X extends Exception> void check(Class<X> kind) throws X, IOException { }\n";
  s += "  public static <K, V extends List<K>> Map<K, V> index(V values) { return null; }\n";
  s += "  public int compareTo(" + self + "<T, U> other) { return 0; }\n";
  s += "  public List<T>[] apply(Map<String, ? extends U> m) { return null; }\n";
  s += "  public int sum(List<Integer> xs) {\n";
  s += "    int s = 0;\n    for (int x : xs) s += x;\n    return s + shelves.length;\n  }\n";
  // Local and anonymous classes: attribution moves them into their blocks.
  s += "  public <W extends T> List<W> local(W w) {\n";
  s += "    class Cell<C extends W> implements Comparable<Cell<C>> {\n";
  s += "      C held;\n      public int compareTo(Cell<C> other) { return 0; }\n";
  s += "      <D extends Map<C, ? super W>> D keep(D d) { return d; }\n    }\n";
  s += "    Comparator<List<? extends W>> order = new Comparator<List<? extends W>>() {\n";
  s += "      public int compare(List<? extends W> a, List<? extends W> b) { return a.size() - b.size(); }\n";
  s += "    };\n";
  s += "    new Cell<W>().keep(new HashMap<W, T>());\n";
  s += "    return order == null ? null : new ArrayList<W>();\n  }\n";
  s += "  public class Inner<L> {\n    public L held;\n";
  s += "    public " + self + "<T, U>.Inner<L> same() { return this; }\n  }\n";
  s += "  public interface Visitor<R, E extends Throwable> {\n    R visit(List<? extends R> items) throws E;\n  }\n";
  s += "  public record Pair<A, B extends A>(A first, List<B> rest) { }\n";
  s += "}\n";
  return s;
}

// Every file below a directory of dir by its path there, the date line of
// the generated headers masked.
std::map<std::string, std::string> written(const testing_fs::TempDir& dir, const std::string& directory) {
  static const std::regex date(R"(\n//[A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-9][0-9] [0-9]{2}:[0-9]{2}:[0-9]{2} [0-9]{4}\n)");
  std::map<std::string, std::string> out = dir.filesIn(directory);
  for (auto& [name, text] : out) text = std::regex_replace(text, date, "\n//@DATE@\n");
  return out;
}

class ParallelGenerics : public testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    env_ = testing_process::toolEnvironment(TAVLIN_BUILD_DIR);
    dir_.write("g/Base.java", "package g;\n\npublic class Base<E> {\n  public E value;\n}\n");
    files_.push_back("g/Base.java");
    for (int i = 0; i < kFiles; ++i) {
      const std::string file = "g/G" + std::to_string(i) + ".java";
      dir_.write(file, source(i, GetParam()));
      files_.push_back(file);
    }
  }

  // A run writing into "out" (the headers name it), moved to kept when it
  // ends: every class stubbed, every fourth one tested.
  testing_process::Result run(const std::string& kept) {
    const std::string out = "out";
    dir_.mkdir(out);
    std::vector<std::string> argv{"tavlin"};
    argv.insert(argv.end(), files_.begin(), files_.end());
    argv.push_back("-sc");
    for (int i = 0; i < kFiles; ++i) argv.push_back("g/G" + std::to_string(i) + ".java");
    argv.push_back("-tc");
    for (int i = 0; i < kFiles; i += 4) argv.push_back("g/G" + std::to_string(i) + ".java");
    argv.insert(argv.end(), {"-j2se", "-metric", "-odir", out});
    testing_process::Result result = testing_process::run(TAVLIN_BINARY, argv, env_, dir_.path());
    std::filesystem::rename(dir_ / out, dir_ / kept);
    return result;
  }

  testing_fs::TempDir dir_;
  std::map<std::string, std::string> env_;
  std::vector<std::string> files_;
};

TEST_P(ParallelGenerics, StubsAndTestsWhatOneThreadDoes) {
  if (std::thread::hardware_concurrency() < 2) GTEST_SKIP() << "one CPU: nothing runs in parallel";
  const testing_process::Result parallel =
      testing_cpus::expectOneCpuRunsAsAll([this](const std::string& kept) { return run(kept); }, GetParam().status);
  const auto inParallel = written(dir_, "parallel");
  const auto onOne = written(dir_, "single");
  EXPECT_EQ(inParallel.size(), onOne.size());
  for (const auto& [name, text] : onOne) {
    const auto other = inParallel.find(name);
    ASSERT_NE(other, inParallel.end()) << name << " is written on one CPU only";
    EXPECT_EQ(other->second, text) << name;
  }
  // The stubs carry the generics as written, in both runs.
  const std::vector<std::string> generic{
      "public class G5<T extends Comparable<? super T>, U> extends Base<T> implements Comparable<G5<T, U>>, "
      "Function<Map<String, ? extends U>, List<T>[]>",
      "protected Map<String, List<? super T>>[] shelves",
      "public G38<String, Integer>.Inner<T[]> link",
      "public Base<Map.Entry<T, ? extends U>> entries",
      "public <N extends Number & Comparable<N>> N largest(N[] values, T... rest)",
      "public <X extends Exception> void check(Class<X> kind) throws X, IOException",
      "public static <K, V extends List<K>> Map<K, V> index(V values)",
      "public G5<T, U>.Inner<L> same()",
      "interface Visitor<R, E extends Throwable>",
      "record Pair<A, B extends A>(A first, List<B> rest)",
  };
  for (const auto* files : {&onOne, &inParallel}) {
    const auto stub = files->find("g/G5.java");
    ASSERT_NE(stub, files->end());
    for (const std::string& text : generic) {
      EXPECT_NE(stub->second.find(text), std::string::npos) << text << "\n" << stub->second;
    }
  }
  if (GetParam().missingEvery > 0) {
    EXPECT_NE(parallel.err.find("error #"), std::string::npos) << "the fixture has no errors";
  }
}

const Case kCases[] = {
    {"NoErrors", 0, 0},
    {"TypesFoundNowhereInTypeArguments", 3, 0},
};

INSTANTIATE_TEST_SUITE_P(Fixtures, ParallelGenerics, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
