// The index of scope declarations by name: it finds what a walk along the
// scope's list finds, in the same order, for short and long lists, after
// declarations were appended and after one was moved out; and looking up
// every name of a long scope reads each declaration a bounded number of
// times.
#include "frontend/sema/scope_index.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/model/model_builder.h"

namespace frontend {
namespace {

class ScopeIndexTest : public ::testing::Test {
 protected:
  // A declaration of kind named name, appended to scope.
  a_declaration* declare(a_scope* scope, const std::u16string& name, a_declaration_kind kind = dk_variable) {
    a_declaration* d = nullptr;
    if (kind == dk_variable) {
      d = _arena.make<a_variable>();
    } else {
      d = _arena.make<a_reference_type>();
    }
    d->kind = kind;
    d->name = _builder.name(name);
    d->name_length = static_cast<unsigned int>(name.size());
    ModelBuilder::addDeclaration(scope, d);
    return d;
  }

  // What the index visits for name, in order.
  std::vector<a_declaration*> named(a_scope* scope, const std::u16string& name) {
    std::vector<a_declaration*> out;
    _index.forEachNamed(scope, name, [&out](a_declaration* d) {
      out.push_back(d);
      return true;
    });
    return out;
  }

  // What a walk along the list finds for name, in order.
  static std::vector<a_declaration*> walked(const a_scope* scope, const std::u16string& name) {
    std::vector<a_declaration*> out;
    for (a_declaration* d = scope->declarations; d != nullptr; d = d->next) {
      if (std::u16string_view(d->name, d->name_length) == name) out.push_back(d);
    }
    return out;
  }

  static std::u16string nameFor(int i) {
    const std::string narrow = "n" + std::to_string(i % 7);
    return std::u16string(narrow.begin(), narrow.end());
  }

  Arena _arena;
  ModelBuilder _builder{_arena};
  ScopeIndex _index{_arena};
};

TEST_F(ScopeIndexTest, FindsWhatTheListHoldsAsItGrows) {
  // Sizes below, at and above the length searched without an index.
  for (const int size : {0, 1, ScopeIndex::kShortList, ScopeIndex::kShortList + 1, 200}) {
    a_scope* scope = _builder.newScope(sk_block, nullptr, _builder.root());
    for (int i = 0; i < size; ++i) declare(scope, nameFor(i));
    for (int round = 0; round < 2; ++round) {
      for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(named(scope, nameFor(k)), walked(scope, nameFor(k))) << size << " " << k << " " << round;
      }
      // More declarations after the index was made.
      for (int i = 0; i < 30; ++i) declare(scope, nameFor(i * 3));
    }
  }
}

TEST_F(ScopeIndexTest, StopsWhenTheVisitSaysSo) {
  a_scope* scope = _builder.newScope(sk_block, nullptr, _builder.root());
  for (int i = 0; i < 100; ++i) declare(scope, u"x");
  int visited = 0;
  _index.forEachNamed(scope, u"x", [&visited](a_declaration*) { return ++visited < 3; });
  EXPECT_EQ(visited, 3);
}

TEST_F(ScopeIndexTest, ForgetsAScopeADeclarationLeft) {
  a_scope* from = _builder.newScope(sk_block, nullptr, _builder.root());
  a_scope* to = _builder.newScope(sk_block, nullptr, _builder.root());
  std::vector<a_declaration*> types;
  for (int i = 0; i < 60; ++i) types.push_back(declare(from, nameFor(i), dk_class));
  for (int k = 0; k < 7; ++k) named(from, nameFor(k));  // indexed
  for (int i : {0, 59, 30}) {
    ModelBuilder::removeDeclaration(from, types[i]);
    _index.forget(from);
    ModelBuilder::addDeclaration(to, types[i]);
    for (int k = 0; k < 7; ++k) {
      EXPECT_EQ(named(from, nameFor(k)), walked(from, nameFor(k))) << i << " " << k;
      EXPECT_EQ(named(to, nameFor(k)), walked(to, nameFor(k))) << i << " " << k;
    }
  }
}

TEST_F(ScopeIndexTest, LookingUpEveryNameOfALongScopeReadsEachDeclarationOnce) {
  constexpr int kSize = 20000;
  a_scope* scope = _builder.newScope(sk_block, nullptr, _builder.root());
  std::vector<std::u16string> names;
  for (int i = 0; i < kSize; ++i) {
    const std::string narrow = "v" + std::to_string(i);
    names.emplace_back(narrow.begin(), narrow.end());
    declare(scope, names.back());
  }
  const std::size_t before = _index.declarationsRead();
  for (const std::u16string& name : names) EXPECT_EQ(named(scope, name).size(), 1u);
  // The index is made once: each declaration read once, plus the short
  // prefix read to tell that the list is long.
  EXPECT_LE(_index.declarationsRead() - before, static_cast<std::size_t>(kSize + ScopeIndex::kShortList + 1));
}

}  // namespace
}  // namespace frontend
