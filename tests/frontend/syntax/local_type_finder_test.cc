// The index of the class declarations in a file's bodies, made ahead of
// binding: each body it holds must give what a search of that body alone
// gives, and it must hold the bodies of the classes found in bodies too.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/syntax/local_type_finder.h"
#include "frontend/syntax/parser_test_support.h"

namespace frontend {
namespace {

// The bodies binding searches, at any depth, found by walking the tree the
// way binding does.
void bodiesOf(const ast::TypeDecl& decl, std::vector<const ast::Node*>& out) {
  for (const ast::EnumConstant* c : decl.enumConstants) {
    if (c->body != nullptr) bodiesOf(*c->body, out);
  }
  for (const ast::Decl* member : decl.members) {
    std::vector<const ast::Node*> bodies;
    if (const auto* f = member->as<ast::FieldDecl>()) {
      for (const ast::VariableDeclarator* v : f->variables) {
        if (v->initializer != nullptr) bodies.push_back(v->initializer);
      }
    } else if (const auto* m = member->as<ast::MethodDecl>()) {
      if (m->body != nullptr) bodies.push_back(m->body);
    } else if (const auto* i = member->as<ast::Initializer>()) {
      if (i->body != nullptr) bodies.push_back(i->body);
    } else if (const auto* t = member->as<ast::TypeDecl>()) {
      bodiesOf(*t, out);
    }
    for (const ast::Node* body : bodies) {
      out.push_back(body);
      for (const LocalTypeSite& site : findLocalTypes(body)) bodiesOf(*site.decl, out);
    }
  }
}

// Names of the sites, with the offset of the creation of anonymous ones.
std::string describe(const std::vector<LocalTypeSite>& sites, const SourceFile& file) {
  std::string out;
  for (const LocalTypeSite& s : sites) {
    out += s.creation != nullptr ? "new@" + std::to_string(file.lineOf(s.creation->offset)) : "class";
    out += ' ';
  }
  return out;
}

TEST(LocalTypeIndex, EveryBodyGivesWhatASearchOfItAloneGives) {
  const auto parsed = parseUnit(
      "class A {\n"
      "  Runnable field = new Runnable() { public void run() { class InField {} } };\n"
      "  static { class InStatic { void m() { new Object() {}; } } }\n"
      "  void first() {\n"
      "    class L1 { void deeper() { class L2 {} Runnable r = () -> { class InLambda {} }; } }\n"
      "    Object o = new Object() { void x() { new Thread() {}; } };\n"
      "  }\n"
      "  void second() { new Object() {}; new Object() {}; }\n"
      "  int plain() { return 1; }\n"
      "  enum E { K { void k() { class InConstant {} } } }\n"
      "  class Member { Object m() { return new Object() { class InAnonymous {} }; } }\n"
      "}\n");
  ASSERT_EQ(parsed->messages(), "");
  const auto* unit = parsed->root->as<ast::CompilationUnit>();
  ASSERT_NE(unit, nullptr);
  LocalTypeIndex index;
  index.addFile(*unit);

  std::vector<const ast::Node*> bodies;
  for (const ast::Decl* d : unit->types) bodiesOf(*d->as<ast::TypeDecl>(), bodies);
  // The field, the initializer, first, second, plain, Member.m, and the
  // methods of the classes declared in bodies and of the constant's body.
  EXPECT_EQ(bodies.size(), 11u);
  int withSites = 0;
  for (const ast::Node* body : bodies) {
    SCOPED_TRACE("body at line " + std::to_string(parsed->file.lineOf(body->offset)));
    const std::vector<LocalTypeSite>* indexed = index.find(body);
    ASSERT_NE(indexed, nullptr);
    const std::vector<LocalTypeSite> alone = findLocalTypes(body);
    EXPECT_EQ(describe(*indexed, parsed->file), describe(alone, parsed->file));
    ASSERT_EQ(indexed->size(), alone.size());
    for (size_t i = 0; i < alone.size(); ++i) {
      EXPECT_EQ((*indexed)[i].decl, alone[i].decl);
      EXPECT_EQ((*indexed)[i].creation, alone[i].creation);
    }
    withSites += alone.empty() ? 0 : 1;
  }
  EXPECT_EQ(withSites, 10);  // all but plain
  EXPECT_EQ(index.find(unit), nullptr) << "only bodies are searched";
}

}  // namespace
}  // namespace frontend
