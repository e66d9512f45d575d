// The index of scope declarations by name: it finds what a walk along the
// scope's list finds, in the same order, for short and long lists, after
// declarations were appended and after one was moved out; and looking up
// every name of a long scope reads each declaration a bounded number of
// times. An index reading through a shared one answers the same, reads
// no declaration the shared one has indexed, and sees what was appended to
// or moved out of a scope after the shared one indexed it; the shared one
// is never written.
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

TEST_F(ScopeIndexTest, ReadsThroughASharedIndexAndSeesLaterChanges) {
  // What happens to the scope after the shared index was made.
  enum class Change { None, Appended, AppendedToEmpty, MovedOut };
  struct Case {
    const char* what;
    int size;
    Change change;
  };
  const Case cases[] = {
      {"unchanged", 200, Change::None},
      {"declarations appended", 200, Change::Appended},
      {"declarations appended to a scope emptied before", 60, Change::AppendedToEmpty},
      {"a declaration moved out", 200, Change::MovedOut},
      {"short, appended", 3, Change::Appended},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScopeIndex shared(_arena);
    ScopeIndex worker(_arena);
    a_scope* scope = _builder.newScope(sk_block, nullptr, _builder.root());
    a_scope* elsewhere = _builder.newScope(sk_block, nullptr, _builder.root());
    std::vector<a_declaration*> declared;
    for (int i = 0; i < c.size; ++i) declared.push_back(declare(scope, nameFor(i), dk_class));
    auto lookUpInShared = [&shared, scope] {
      for (int k = 0; k < 7; ++k) shared.forEachNamed(scope, nameFor(k), [](a_declaration*) { return true; });
    };
    lookUpInShared();
    if (c.change == Change::AppendedToEmpty) {
      // Indexed while long, then emptied: the shared index knows it empty.
      for (a_declaration* d : declared) ModelBuilder::removeDeclaration(scope, d);
      shared.forget(scope);
      lookUpInShared();
    }
    worker.readThrough(shared);
    const std::size_t sharedRead = shared.declarationsRead();
    auto named = [&worker, scope](const std::u16string& name) {
      std::vector<a_declaration*> out;
      worker.forEachNamed(scope, name, [&out](a_declaration* d) {
        out.push_back(d);
        return true;
      });
      return out;
    };
    for (int k = 0; k < 8; ++k) EXPECT_EQ(named(nameFor(k)), walked(scope, nameFor(k))) << k;
    // A scope the shared index covers is not read again.
    if (c.size > ScopeIndex::kShortList) {
      EXPECT_EQ(worker.declarationsRead(), 0u);
    }
    switch (c.change) {
      case Change::None:
        break;
      case Change::Appended:
      case Change::AppendedToEmpty:
        for (int i = 0; i < 30; ++i) declare(scope, nameFor(i * 3), dk_class);
        break;
      case Change::MovedOut:
        for (const int i : {0, 100, 199}) {
          ModelBuilder::removeDeclaration(scope, declared[i]);
          worker.forget(scope);
          ModelBuilder::addDeclaration(elsewhere, declared[i]);
        }
        break;
    }
    for (int k = 0; k < 8; ++k) EXPECT_EQ(named(nameFor(k)), walked(scope, nameFor(k))) << k;
    EXPECT_EQ(shared.declarationsRead(), sharedRead);
  }
}

}  // namespace
}  // namespace frontend
