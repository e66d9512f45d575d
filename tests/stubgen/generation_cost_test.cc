// The cost of generating text for large classes, counted as heap
// allocations and bytes allocated while a generator runs (this test binary
// counts every operator new): a stub of classes nested d deep must cost in
// proportion to its text, not to d times it, and a test case of a class
// whose n methods each use another imported type must cost in proportion to
// n, not n * n. Counting allocations, not time, keeps the checks exact.
#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>

#include "frontend/java_tools.h"
#include "frontend/model_fixture.h"
#include "stubgen/stub.h"
#include "testgen/test_case.h"

namespace {

std::atomic<std::size_t> allocations{0};
std::atomic<std::size_t> allocatedBytes{0};

// Allocations and bytes between its construction and a reading.
class AllocationCount {
 public:
  AllocationCount() : _calls(allocations.load()), _bytes(allocatedBytes.load()) {}
  std::size_t calls() const { return allocations.load() - _calls; }
  std::size_t bytes() const { return allocatedBytes.load() - _bytes; }

 private:
  std::size_t _calls;
  std::size_t _bytes;
};

}  // namespace

void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  allocatedBytes.fetch_add(size, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
// The nothrow forms (std::stable_sort's buffer) come from the same malloc.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  allocations.fetch_add(1, std::memory_order_relaxed);
  allocatedBytes.fetch_add(size, std::memory_order_relaxed);
  return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

// Nest { N0 { N1 { ... } } }, each level with a field and a method.
std::string nestedSource(int depth) {
  std::string text = "public class Nest {\n";
  for (int i = 0; i < depth; ++i) {
    const std::string n = std::to_string(i);
    text += "public static class N" + n + " { public int f" + n + "; public int g" + n + "(int x) { return x; }\n";
  }
  for (int i = 0; i < depth; ++i) text += "}\n";
  return text + "}\n";
}

class GenerationCost : public testing_model::ModelFixture {
 protected:
  // A fresh output directory; no generator here writes its file.
  std::string outputDirectory() const {
    std::filesystem::create_directories(dir_ / "out");
    return dir_ / "out";
  }
};

TEST_F(GenerationCost, StubOfDeeplyNestedClassesCostsInProportionToItsText) {
  for (const int depth : {50, 200}) {
    SCOPED_TRACE(testing::Message() << "depth " << depth);
    ASSERT_EQ(analyse({{"Nest.java", nestedSource(depth)}}), kFrontEndOk);
    ASSERT_EQ(front_end_error_count(), 0);
    a_reference_type* nest = type(unit("Nest.java"), "Nest");
    ASSERT_NE(nest, nullptr);
    std::size_t bytes = 0;
    int length = 0;
    {
      Stub stub((dir_ / "Nest.java").c_str(), outputDirectory().c_str(), "", "java");
      const AllocationCount count;
      stub.generateClassStub(nest);
      const RString text = stub.classSection();
      bytes = count.bytes();
      length = text.get_length();
      // Every level is there, the innermost one most indented.
      const std::string inner = "class N" + std::to_string(depth - 1) + " ";
      ASSERT_NE(std::string(text).find(inner), std::string::npos);
    }
    // About 11 times the text here; copying each nested text into every
    // enclosing one allocated 130 times it at depth 50, 530 at depth 200.
    EXPECT_LE(bytes, 16u * static_cast<std::size_t>(length)) << "text of " << length << " bytes";
  }
}

// Big's methods each take and return another public class of package q.
std::string manyTypesLibrary(int n) {
  std::string text = "package q;\n\npublic class Lib {\n";
  for (int i = 0; i < n; ++i) text += "  public static class T" + std::to_string(i) + " {}\n";
  return text + "}\n";
}

std::string manyTypesClass(int n) {
  std::string text = "import q.Lib;\n\npublic class Big {\n";
  for (int i = 0; i < n; ++i) {
    const std::string t = "Lib.T" + std::to_string(i);
    text += "  public " + t + " m" + std::to_string(i) + "(" + t + " a) { return a; }\n";
  }
  return text + "}\n";
}

TEST_F(GenerationCost, TestCaseOfManyImportedTypesCostsInProportionToTheMethods) {
  constexpr int kMethods = 3000;
  const testing_java::Sources files = {{"Big.java", manyTypesClass(kMethods)},
                                       {"q/Lib.java", manyTypesLibrary(kMethods)}};
  ASSERT_EQ(analyse(files), kFrontEndOk);
  ASSERT_EQ(front_end_error_count(), 0);
  a_reference_type* big = type(unit("Big.java"), "Big");
  ASSERT_NE(big, nullptr);
  testCase generator((dir_ / "Big.java").c_str(), outputDirectory().c_str(), "testBig", "java");
  const AllocationCount count;
  EXPECT_STREQ(generator.generateClassTestCase(big), "testBig");
  // About 70 allocations per method here; searching the imports by
  // rendering each imported type's name again added n / 2 per method.
  EXPECT_LE(count.calls(), 200u * kMethods);
}

}  // namespace
