// Test helpers for the parser tests: parse a snippet as a compilation unit,
// a block or an expression, and render the tree (ast_dump) and the syntax
// errors ("MessageName@line:col" with the fill-ins) as strings to compare.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/base/arena.h"
#include "frontend/base/diagnostic.h"
#include "frontend/syntax/ast_dump.h"
#include "frontend/syntax/lexer.h"
#include "frontend/syntax/parser.h"
#include "frontend/syntax/source.h"
#include "frontend/syntax/test_text.h"

namespace frontend {

// One parsed snippet: the file, the tree in its arena, the diagnostics.
struct Parsed {
  // Source of the text for dump() and of the line and column numbers for messages().
  SourceFile file;
  // Owns the nodes that root points to, so a node must not be used after its Parsed is gone.
  Arena arena;
  // Filled by lexAll. Neither messages() nor messageNames() reads it, so a test that cares about
  // lexer errors has to look here itself.
  LexDiagnosticList lexErrors;
  ParseDiagnosticList errors;
  // Null until parseAs has run the parser.
  const ast::Node* root = nullptr;

  std::string dump() const { return ast::dump(root, file.text()); }

  // Each syntax error as "Name@line:col", with the fill-ins after '/'
  // ("ExpectedToken@1:9/';'/'int'"), separated by blanks.
  std::string messages() const {
    std::string out;
    for (const ParseDiagnostic& d : errors.items()) {
      // The blank goes before every entry but the first, so a clean parse gives exactly "", which
      // tests compare with.
      if (!out.empty()) out += ' ';
      out += std::string(messageName(static_cast<int>(d.id)));
      // Offsets count from 0 and the printed positions from 1: an error at offset 0 of the first
      // line reads "@1:1".
      out += '@' + std::to_string(file.lineOf(d.offset)) + ':' + std::to_string(file.columnOf(d.offset));
      // Only the slash is added here. Quotes around a token are part of the fill-in itself, which
      // is why "int literal" and "end of file" appear without them.
      for (const FillIn& f : d.fillIns) out += '/' + ascii(f.text);
    }
    return out;
  }
  // The names of the messages only ("ExpectedToken NotAStatement").
  std::string messageNames() const {
    // Same order and separator as messages(), for tests in which the positions do not matter.
    std::string out;
    for (const ParseDiagnostic& d : errors.items()) {
      if (!out.empty()) out += ' ';
      out += std::string(messageName(static_cast<int>(d.id)));
    }
    return out;
  }
};

// Calls visit for each direct child of node that has a source span of its
// own (not the shared type of a declarator, which stands before its name),
// and missing(what) for each required child that is absent.
template <class Visit, class Missing>
void forEachChild(const ast::Node* node, Visit&& visit, Missing&& missing) {
  using namespace ast;
  // For children that may be absent: null is skipped without a report.
  const auto one = [&](const Node* n) {
    if (n != nullptr) visit(n);
  };
  // For children that must be there: null goes to missing together with a name for the message.
  const auto req = [&](const Node* n, const char* what) {
    if (n != nullptr) {
      visit(n);
    } else {
      missing(what);
    }
  };
  // An empty list is fine, but a null element in it counts as missing. Where a list must not be
  // empty, the case has to test that itself, as Cast does.
  const auto all = [&](const auto& list) {
    for (const Node* n : list) req(n, "list element");
  };
  // Annotations are the part of the modifiers that is visited as child nodes.
  const auto modifiers = [&](const Modifiers& m) { all(m.annotations); };
  switch (node->kind) {
    case NodeKind::CompilationUnit: {
      const auto* u = node->as<CompilationUnit>();
      one(u->package), all(u->imports), all(u->types), one(u->module);
      break;
    }
    case NodeKind::PackageDecl: all(node->as<PackageDecl>()->annotations); break;
    case NodeKind::ModuleDecl: all(node->as<ModuleDecl>()->annotations), all(node->as<ModuleDecl>()->directives); break;
    case NodeKind::TypeDecl: {
      const auto* d = node->as<TypeDecl>();
      modifiers(d->modifiers), all(d->typeParameters), one(d->superclass), all(d->interfaces), all(d->permits);
      all(d->recordComponents), all(d->enumConstants), all(d->members);
      break;
    }
    case NodeKind::EnumConstant: {
      const auto* c = node->as<EnumConstant>();
      all(c->annotations), all(c->arguments), one(c->body);
      break;
    }
    case NodeKind::MethodDecl: {
      const auto* m = node->as<MethodDecl>();
      modifiers(m->modifiers), all(m->typeParameters);
      // A method without a result type is malformed, while a constructor may lack one. If a
      // constructor does carry one, it is still visited.
      if (m->isConstructor) {
        one(m->resultType);
      } else {
        req(m->resultType, "result type");
      }
      // The body is optional because abstract and interface methods have none.
      one(m->receiver), all(m->parameters), all(m->throws), one(m->defaultValue), one(m->body);
      break;
    }
    case NodeKind::FieldDecl: {
      const auto* f = node->as<FieldDecl>();
      modifiers(f->modifiers), req(f->type, "field type"), all(f->variables);
      break;
    }
    case NodeKind::Initializer: req(node->as<Initializer>()->body, "initializer body"); break;
    case NodeKind::TypeParameter: all(node->as<TypeParameter>()->annotations), all(node->as<TypeParameter>()->bounds); break;
    case NodeKind::Parameter: {
      const auto* p = node->as<Parameter>();
      // The type is optional because a lambda parameter may be just a name, as in "x -> x".
      modifiers(p->modifiers), one(p->type), all(p->varargsAnnotations);
      break;
    }
    case NodeKind::VariableDeclarator: {
      const auto* d = node->as<VariableDeclarator>();
      // The type is checked for presence but not visited. In "int x, y[] = {1};" the declarator of
      // y starts at offset 7 and the type at offset 0, so a visit would make checkTree report a
      // child outside its parent. FieldDecl and LocalVariable visit the shared type instead.
      if (d->type == nullptr) missing("declarator type");
      one(d->initializer);
      break;
    }
    case NodeKind::PrimitiveType: all(node->as<PrimitiveType>()->annotations); break;
    case NodeKind::ClassType:
      // Segments are not nodes, so their annotations and type arguments count as direct children
      // of the class type.
      for (const TypeSegment& s : node->as<ClassType>()->segments) all(s.annotations), all(s.typeArguments);
      break;
    case NodeKind::ArrayType: req(node->as<ArrayType>()->element, "element"), all(node->as<ArrayType>()->annotations); break;
    case NodeKind::WildcardType: {
      const auto* w = node->as<WildcardType>();
      all(w->annotations);
      // A bound is required as soon as the wildcard says it has one; a plain "?" has none.
      if (w->boundKind == WildcardBound::None) {
        one(w->bound);
      } else {
        req(w->bound, "bound");
      }
      break;
    }
    case NodeKind::Block: all(node->as<Block>()->statements); break;
    case NodeKind::LocalVariable: {
      const auto* v = node->as<LocalVariable>();
      modifiers(v->modifiers), req(v->type, "local type"), all(v->variables);
      break;
    }
    case NodeKind::LocalClass: req(node->as<LocalClass>()->decl, "local class"); break;
    case NodeKind::ExpressionStmt: req(node->as<ExpressionStmt>()->expr, "expression"); break;
    case NodeKind::If: {
      const auto* i = node->as<If>();
      req(i->condition, "condition"), req(i->thenStmt, "then"), one(i->elseStmt);
      break;
    }
    case NodeKind::While: req(node->as<While>()->condition, "condition"), req(node->as<While>()->body, "body"); break;
    case NodeKind::DoWhile: req(node->as<DoWhile>()->body, "body"), req(node->as<DoWhile>()->condition, "condition"); break;
    case NodeKind::For: {
      const auto* f = node->as<For>();
      // In "for (;;)" both lists are empty and the condition is null. The body is still required,
      // since a lone ';' is a statement node of its own.
      all(f->init), one(f->condition), all(f->update), req(f->body, "body");
      break;
    }
    case NodeKind::ForEach: {
      const auto* f = node->as<ForEach>();
      req(f->variable, "variable"), req(f->iterable, "iterable"), req(f->body, "body");
      break;
    }
    case NodeKind::Labeled: req(node->as<Labeled>()->body, "body"); break;
    case NodeKind::Return: one(node->as<Return>()->value); break;
    case NodeKind::Throw: req(node->as<Throw>()->exception, "exception"); break;
    case NodeKind::Yield: req(node->as<Yield>()->value, "value"); break;
    case NodeKind::Synchronized:
      req(node->as<Synchronized>()->lock, "lock"), req(node->as<Synchronized>()->body, "body");
      break;
    case NodeKind::Try: {
      const auto* t = node->as<Try>();
      // A try with neither catch nor finally passes here. That is a syntax error for the parser to
      // report, not a broken tree.
      all(t->resources), req(t->body, "body"), all(t->catches), one(t->finallyBlock);
      break;
    }
    case NodeKind::Catch: {
      const auto* c = node->as<Catch>();
      modifiers(c->modifiers), all(c->types), req(c->body, "body");
      break;
    }
    case NodeKind::Switch: req(node->as<Switch>()->selector, "selector"), all(node->as<Switch>()->cases); break;
    // Either list may be empty: in "case 2: }" no statement follows the label.
    case NodeKind::SwitchCase: all(node->as<SwitchCase>()->labels), all(node->as<SwitchCase>()->body); break;
    case NodeKind::CaseLabel: all(node->as<CaseLabel>()->items), one(node->as<CaseLabel>()->guard); break;
    case NodeKind::Assert: req(node->as<Assert>()->condition, "condition"), one(node->as<Assert>()->message); break;
    case NodeKind::ExplicitConstructorCall: {
      const auto* c = node->as<ExplicitConstructorCall>();
      one(c->qualifier), all(c->typeArguments), all(c->arguments);
      break;
    }
    case NodeKind::FieldAccess: req(node->as<FieldAccess>()->target, "target"); break;
    case NodeKind::MethodCall: {
      const auto* c = node->as<MethodCall>();
      // The target is null for an unqualified call such as "foo()".
      one(c->target), all(c->typeArguments), all(c->arguments);
      break;
    }
    case NodeKind::NewClass: {
      const auto* n = node->as<NewClass>();
      one(n->outer), all(n->typeArguments), req(n->type, "type"), all(n->arguments), one(n->body);
      break;
    }
    case NodeKind::NewArray: {
      const auto* n = node->as<NewArray>();
      // Dimensions and initializer are both optional here, since "new int[3]" has just the one and
      // "new int[]{1}" just the other.
      req(n->type, "type"), all(n->dimensions), one(n->initializer);
      break;
    }
    case NodeKind::ArrayInitializer: all(node->as<ArrayInitializer>()->elements); break;
    case NodeKind::ArrayAccess: req(node->as<ArrayAccess>()->array, "array"), req(node->as<ArrayAccess>()->index, "index"); break;
    case NodeKind::Unary: req(node->as<Unary>()->operand, "operand"); break;
    case NodeKind::Binary: req(node->as<Binary>()->left, "left"), req(node->as<Binary>()->right, "right"); break;
    case NodeKind::Assign: req(node->as<Assign>()->target, "target"), req(node->as<Assign>()->value, "value"); break;
    case NodeKind::Conditional: {
      const auto* c = node->as<Conditional>();
      req(c->condition, "condition"), req(c->thenExpr, "then"), req(c->elseExpr, "else");
      break;
    }
    case NodeKind::InstanceOf: {
      const auto* i = node->as<InstanceOf>();
      req(i->expr, "expression");
      // The two null tests are equal when both are absent or both are present, and either is
      // wrong: "x instanceof String" has a type and "x instanceof String s" a pattern. With both
      // present the problem is reported and both are still visited below.
      if ((i->type == nullptr) == (i->pattern == nullptr)) missing("exactly one of type and pattern");
      one(i->type), one(i->pattern);
      break;
    }
    case NodeKind::Cast:
      // The types form a list because a cast may name an intersection, as in "(A & B) x". An empty
      // list would pass all() unnoticed, hence the separate test.
      if (node->as<Cast>()->types.empty()) missing("cast type");
      all(node->as<Cast>()->types), req(node->as<Cast>()->operand, "operand");
      break;
    case NodeKind::Lambda: all(node->as<Lambda>()->parameters), req(node->as<Lambda>()->body, "body"); break;
    case NodeKind::MethodReference: {
      const auto* m = node->as<MethodReference>();
      // Same test as for InstanceOf: a reference starts from an expression or from a type, not
      // from both and not from neither.
      if ((m->target == nullptr) == (m->typeTarget == nullptr)) missing("exactly one target");
      one(m->target), one(m->typeTarget), all(m->typeArguments);
      break;
    }
    case NodeKind::SwitchExpr: req(node->as<SwitchExpr>()->selector, "selector"), all(node->as<SwitchExpr>()->cases); break;
    case NodeKind::ClassLiteral: req(node->as<ClassLiteral>()->type, "type"); break;
    case NodeKind::This: one(node->as<This>()->qualifier); break;
    case NodeKind::Super: one(node->as<Super>()->qualifier); break;
    case NodeKind::Parens: req(node->as<Parens>()->inner, "inner"); break;
    case NodeKind::Annotation:
      // The pairs are not nodes, so their values are visited as children of the annotation.
      for (const ElementValuePair& pair : node->as<Annotation>()->elements) req(pair.value, "element value");
      break;
    case NodeKind::ConstructorCallExpr: {
      const auto* c = node->as<ConstructorCallExpr>();
      one(c->qualifier), all(c->typeArguments), all(c->arguments);
      break;
    }
    case NodeKind::TypePattern:
      modifiers(node->as<TypePattern>()->modifiers), req(node->as<TypePattern>()->type, "type");
      break;
    case NodeKind::RecordPattern:
      req(node->as<RecordPattern>()->type, "type"), all(node->as<RecordPattern>()->components);
      break;
    // Kinds without a case count as leaves. A new kind with children needs a case above, or
    // checkTree will not descend into them.
    default:
      break;
  }
}

// "" when the tree under root is well formed: every required child is
// present and every node lies within the span of its parent (walked with an
// explicit stack: trees may be very deep); else what is wrong first.
inline std::string checkTree(const ast::Node* root, std::u16string_view text) {
  // root must not be null, since its span is read in the first round.
  std::vector<const ast::Node*> pending{root};
  while (!pending.empty()) {
    // The last child pushed is taken first, so of several problems in a tree the one returned is
    // the first in this walk, not necessarily the first in the source.
    const ast::Node* parent = pending.back();
    pending.pop_back();
    // For the root this is the one check of its span, as it has no parent to lie within. An empty
    // span (offset equal to end) is accepted.
    if (parent->offset > parent->end || parent->end > text.size()) {
      return std::string(ast::nodeKindName(parent->kind)) + " spans " + std::to_string(parent->offset) + ".." +
             std::to_string(parent->end);
    }
    std::string problem;
    // Describes the current parent. It is built on demand, so a well-formed node costs no string
    // work.
    const auto where = [&] {
      return std::string(ast::nodeKindName(parent->kind)) + " at " + std::to_string(parent->offset) + ".." +
             std::to_string(parent->end);
    };
    forEachChild(
        parent,
        [&](const ast::Node* child) {
          // A child may share one or both ends with its parent; sticking out on either side is the
          // problem. Overlap between siblings is not tested. Once a problem is noted, later ones
          // for the same parent do not replace it.
          if (problem.empty() && (child->offset < parent->offset || child->end > parent->end)) {
            problem = std::string(ast::nodeKindName(child->kind)) + " at " + std::to_string(child->offset) + ".." +
                      std::to_string(child->end) + " outside its " + where();
          }
          // Pushed even when the span is wrong, which does no harm: the walk returns as soon as
          // this parent's children are done.
          pending.push_back(child);
        },
        [&](const char* what) {
          if (problem.empty()) problem = std::string("no ") + what + " in " + where();
        });
    if (!problem.empty()) return problem;
  }
  return "";
}

// Selects the parser entry point in parseAs, and with it the kind of node that root is.
enum class ParseAs { Unit, Block, Expression };

// Runs the steps in the order they depend on each other: the file, then the tokens made from it,
// then the tree. Lexer errors do not stop the parse, so a snippet can have entries in both error
// lists.
inline std::unique_ptr<Parsed> parseAs(ParseAs form, std::string_view source) {
  // On the heap, so the file and the arena keep their address when the result is handed to the
  // caller.
  auto parsed = std::make_unique<Parsed>();
  parsed->file = SourceFile::fromBytes("Test.java", source);
  // The token list is local and ends with this call, so what tests need afterwards must be in
  // Parsed. It is declared before the parser and therefore outlives it.
  const std::vector<Token> tokens = lexAll(parsed->file, parsed->lexErrors);
  Parser parser(parsed->file, tokens, parsed->arena, parsed->errors);
  switch (form) {
    case ParseAs::Unit: parsed->root = parser.parseCompilationUnit(); break;
    case ParseAs::Block: parsed->root = parser.parseStandaloneBlock(); break;
    case ParseAs::Expression: parsed->root = parser.parseStandaloneExpression(); break;
  }
  return parsed;
}

// These three wrappers fix the form, so tests name what they parse instead of passing a ParseAs.
inline std::unique_ptr<Parsed> parseUnit(std::string_view source) { return parseAs(ParseAs::Unit, source); }
inline std::unique_ptr<Parsed> parseBlock(std::string_view source) { return parseAs(ParseAs::Block, source); }
inline std::unique_ptr<Parsed> parseExpression(std::string_view source) {
  return parseAs(ParseAs::Expression, source);
}

// A snippet and the dump it must give.
struct DumpCase {
  // Both members are views and own nothing; the text they refer to must outlive the case, as
  // string literals do.
  std::string_view source;
  std::string_view expected;
};

// A snippet and the syntax errors it must give (Parsed::messages form).
struct ErrorCase {
  std::string_view source;
  // Has to match in full, with errors in reported order and one blank between them, as in
  // "NotAStatement@1:1".
  std::string_view expected;
};

}  // namespace frontend
