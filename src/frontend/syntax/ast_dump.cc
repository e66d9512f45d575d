// The S-expression rendering of ast_dump.h: one function per node family
// appending to a string. Binary chains are walked along their left spine in
// a loop, so a long a + b + ... chain renders without deep recursion.
#include "frontend/syntax/ast_dump.h"

#include <cstdio>
#include <vector>

namespace frontend::ast {
namespace {

// Turns a syntax tree into one bracketed string, built up in _out by recursive calls. node() picks
// a renderer from the node's kind, and the renderers return to it through child() and children()
// for nested parts. Names and literals are not read from the nodes but cut out of the source text
// in _text, so tree and text must belong together. Spacing is decided late: an item asks space()
// before it is written, and space() looks at the last character of _out. Text written with raw()
// skips that check and joins what stands before it. Each open() needs a matching close().
class Dumper {
 public:
  // Only the view is stored, so the characters behind it must stay alive for as long as this
  // object renders.
  explicit Dumper(std::u16string_view text) : _text(text) {}

  // Moves the result out, so it is meant as the last call on a Dumper.
  std::string take() { return std::move(_out); }

  void node(const Node* n);

 private:
  void raw(std::string_view s) { _out += s; }
  // Separates the next item from the previous one, except right after an
  // opening bracket or a character that joins its neighbours (a.b, x=1, @A).
  void space() {
    if (_out.empty()) return;
    switch (_out.back()) {
      // The last character alone decides. Since '<' and ',' are listed, type arguments come out as
      // Map<K,V>, while '>' and '}' are absent, so the item after them is set apart. A new joining
      // character or list separator has to be added here, or a space will follow it.
      case '(': case ' ': case '.': case '=': case '@': case '<': case '{': case ',': case '|': case '&':
        return;
      default:
        _out += ' ';
    }
  }
  void word(std::string_view s) {
    space();
    _out += s;
  }
  void characters(std::u16string_view s);
  void name(Name n) { characters(n.in(_text)); }
  void qualified(const QualifiedName& q);
  void open(std::string_view head) {
    space();
    _out += '(';
    _out += head;
    // An empty head gives a bare bracket, used for parameter lists and similar groups. With a
    // head, the space is written at once and close() takes it back if no item follows.
    if (!head.empty()) _out += ' ';
  }
  void close() {
    // Reads the last character, so _out must not be empty, which a preceding open() ensures. A
    // return without a value first leaves "(return " and becomes "(return)" here.
    if (_out.back() == ' ') _out.pop_back();
    _out += ')';
  }
  void child(const Node* n) {
    // The space comes before the null check in node(), so a missing child still shows as a
    // separate "-".
    space();
    node(n);
  }
  template <class T>
  void children(List<T> items) {
    for (const T* item : items) child(item);
  }
  template <class T>
  void list(std::string_view head, List<T> items) {
    // An empty list leaves no trace. Callers that must show an empty group, such as the components
    // of a record, use open() and close() themselves.
    if (items.empty()) return;
    open(head);
    children(items);
    close();
  }
  // A rendering of n on its own, to decide whether it is a single word.
  std::string standalone(const Node* n) const {
    // A fresh Dumper over the same text keeps the trial rendering out of this object's _out.
    Dumper d(_text);
    d.node(n);
    return d.take();
  }
  // The test is on the rendered text, not on the node kind: a.b passes, while a call fails on its
  // bracket and a string literal such as "x y" fails on its space.
  static bool isWord(const std::string& s) { return s.find_first_of(" ()") == std::string::npos; }

  void modifiers(const Modifiers& m);
  void annotation(const Annotation& a);
  void type(const TypeNode* t);
  void typeList(List<TypeNode> types, std::string_view separator);
  void typeParameter(const TypeParameter& p);
  void parameter(const Parameter& p);
  void parameters(List<Parameter> params);
  void declarator(const VariableDeclarator& d);
  void typeDecl(const TypeDecl& d);
  void method(const MethodDecl& m);
  void member(const Expr* target, Name n);
  void expr(const Expr* e);
  void binary(const Binary* b);
  void stmt(const Stmt* s);
  void switchCase(const SwitchCase& c);
  void caseLabel(const CaseLabel& l);
  void pattern(const Pattern* p);
  void unit(const CompilationUnit& u);
  void directive(const ModuleDirective& d);

  std::u16string_view _text;
  std::string _out;
};

void Dumper::characters(std::u16string_view s) {
  // Asked once for the whole run, since the characters below are appended directly and must stay
  // together.
  space();
  for (const char16_t c : s) {
    // Line breaks, as found in a text block, become a backslash and n, so source text never splits
    // the output line.
    if (c == u'\n') {
      _out += "\\n";
    } else if (c >= 0x20 && c < 0x7F) {
      _out += static_cast<char>(c);
    } else {
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "\\u%04X", static_cast<unsigned>(c));
      _out += buffer;
    }
  }
}

void Dumper::qualified(const QualifiedName& q) {
  space();
  for (std::size_t i = 0; i < q.parts.size(); ++i) {
    // The dot stops name() from adding a space, so the parts a, b and C give a.b.C.
    if (i > 0) _out += '.';
    name(q.parts[i]);
  }
}

void Dumper::node(const Node* n) {
  // The renderers for expressions, statements and patterns read the kind straight away, so null
  // has to be caught before they are called.
  if (n == nullptr) {
    raw("-");
    return;
  }
  // The family tests come first and justify the casts. The switch below handles the kinds that
  // belong to none of these families, and its default writes just the kind's name.
  if (isType(n->kind)) return type(static_cast<const TypeNode*>(n));
  if (isExpr(n->kind)) return expr(static_cast<const Expr*>(n));
  if (isStmt(n->kind)) return stmt(static_cast<const Stmt*>(n));
  if (isPattern(n->kind)) return pattern(static_cast<const Pattern*>(n));
  switch (n->kind) {
    case NodeKind::CompilationUnit: return unit(*n->as<CompilationUnit>());
    case NodeKind::PackageDecl: {
      const auto* p = n->as<PackageDecl>();
      open("package");
      for (const Annotation* a : p->annotations) annotation(*a);
      qualified(p->name);
      return close();
    }
    case NodeKind::ImportDecl: {
      const auto* i = n->as<ImportDecl>();
      open("import");
      if (i->importKind == ImportKind::SingleStatic || i->importKind == ImportKind::StaticOnDemand) word("static");
      if (i->importKind == ImportKind::Module) word("module");
      qualified(i->name);
      // raw() glues the star to the name, so a static import on demand of a.B reads (import static
      // a.B.*).
      if (i->importKind == ImportKind::TypeOnDemand || i->importKind == ImportKind::StaticOnDemand) raw(".*");
      return close();
    }
    case NodeKind::ModuleDecl: {
      const auto* m = n->as<ModuleDecl>();
      open("module");
      if (m->isOpen) word("open");
      for (const Annotation* a : m->annotations) annotation(*a);
      qualified(m->name);
      children(m->directives);
      return close();
    }
    case NodeKind::ModuleDirective: return directive(*n->as<ModuleDirective>());
    case NodeKind::TypeDecl: return typeDecl(*n->as<TypeDecl>());
    case NodeKind::EnumConstant: {
      const auto* c = n->as<EnumConstant>();
      open("constant");
      for (const Annotation* a : c->annotations) annotation(*a);
      name(c->name);
      // The flag, not the list, decides: a constant written A() gives (constant A (arguments)),
      // while a plain A gives (constant A).
      if (c->hasArguments) {
        open("arguments");
        children(c->arguments);
        close();
      }
      if (c->body != nullptr) child(c->body);
      return close();
    }
    case NodeKind::MethodDecl: return method(*n->as<MethodDecl>());
    case NodeKind::FieldDecl: {
      const auto* f = n->as<FieldDecl>();
      open("field");
      modifiers(f->modifiers);
      type(f->type);
      for (const VariableDeclarator* d : f->variables) declarator(*d);
      return close();
    }
    case NodeKind::Initializer: {
      const auto* i = n->as<Initializer>();
      open(i->isStatic ? "static-initializer" : "initializer");
      child(i->body);
      return close();
    }
    case NodeKind::TypeParameter: return typeParameter(*n->as<TypeParameter>());
    case NodeKind::Parameter: return parameter(*n->as<Parameter>());
    case NodeKind::VariableDeclarator: return declarator(*n->as<VariableDeclarator>());
    case NodeKind::Catch: {
      const auto* c = n->as<Catch>();
      open("catch");
      modifiers(c->modifiers);
      // The alternatives of a multi-catch stay one word: A | B e is rendered as A|B e.
      typeList(c->types, "|");
      name(c->name);
      child(c->body);
      return close();
    }
    case NodeKind::SwitchCase: return switchCase(*n->as<SwitchCase>());
    case NodeKind::CaseLabel: return caseLabel(*n->as<CaseLabel>());
    default: word(nodeKindName(n->kind)); return;
  }
}

void Dumper::unit(const CompilationUnit& u) {
  open("unit");
  if (u.package != nullptr) child(u.package);
  children(u.imports);
  children(u.types);
  if (u.module != nullptr) child(u.module);
  close();
}

void Dumper::directive(const ModuleDirective& d) {
  // Indexed by the numeric value of the directive kind, so the order here must follow the enum,
  // and a new enumerator needs an entry.
  static constexpr std::string_view kNames[] = {"requires", "exports", "opens", "uses", "provides"};
  open(kNames[static_cast<std::size_t>(d.directive)]);
  if (d.isTransitive) word("transitive");
  if (d.isStatic) word("static");
  qualified(d.name);
  if (!d.targets.empty()) {
    open(d.directive == DirectiveKind::Provides ? "with" : "to");
    for (const QualifiedName& q : d.targets) qualified(q);
    close();
  }
  close();
}

// ---- declarations -----------------------------------------------------------------

void Dumper::modifiers(const Modifiers& m) {
  // Annotations come before the keywords whatever their order in the source: public @A static
  // gives @A public static.
  for (const Annotation* a : m.annotations) annotation(*a);
  for (const ModifierToken& t : m.tokens) word(modifierText(t.modifier));
}

void Dumper::annotation(const Annotation& a) {
  space();
  raw("@");
  qualified(a.typeName);
  // Keeps @A and @A() apart: without parentheses in the source nothing follows the name.
  if (!a.hasParentheses) return;
  raw("(");
  for (const ElementValuePair& pair : a.elements) {
    space();
    // A value given without a name is written alone. So @A(1) stays @A(1), and @A(x = 1, y = 2)
    // becomes @A(x=1 y=2), with a space in place of the comma.
    if (!pair.name.empty()) {
      name(pair.name);
      raw("=");
    }
    node(pair.value);
  }
  raw(")");
}

void Dumper::typeDecl(const TypeDecl& d) {
  // Also indexed by the enum value, so it must keep the order of the declaration kinds.
  static constexpr std::string_view kKinds[] = {"class", "interface", "enum", "record", "@interface"};
  // Implicit and anonymous classes get a head of their own and no name. The remaining parts are
  // rendered alike for all three forms.
  if (d.isImplicit) {
    open("implicit-class");
  } else if (d.isAnonymous) {
    open("anonymous");
  } else {
    open(kKinds[static_cast<std::size_t>(d.declKind)]);
    name(d.name);
  }
  modifiers(d.modifiers);
  list("type-parameters", d.typeParameters);
  if (d.superclass != nullptr) {
    open("extends");
    type(d.superclass);
    close();
  }
  if (!d.interfaces.empty()) {
    // Interfaces extend other interfaces, so for them, and for annotation types, the list is
    // headed "extends" rather than "implements".
    const bool isInterface = d.declKind == TypeDeclKind::Interface || d.declKind == TypeDeclKind::Annotation;
    open(isInterface ? "extends" : "implements");
    typeList(d.interfaces, " ");
    close();
  }
  if (!d.permits.empty()) {
    open("permits");
    typeList(d.permits, " ");
    close();
  }
  // Written for each record even when it has no components, so an empty header shows as
  // (components).
  if (d.declKind == TypeDeclKind::Record) {
    open("components");
    children(d.recordComponents);
    close();
  }
  list("constants", d.enumConstants);
  children(d.members);
  close();
}

void Dumper::method(const MethodDecl& m) {
  open(m.isCompactConstructor ? "compact-constructor" : m.isConstructor ? "constructor" : "method");
  modifiers(m.modifiers);
  list("type-parameters", m.typeParameters);
  // Checked here because type() would write "-" for null; a method node without a result type goes
  // straight on to its name.
  if (m.resultType != nullptr) type(m.resultType);
  name(m.name);
  if (m.receiver != nullptr) {
    open("receiver");
    parameter(*m.receiver);
    close();
  }
  // A compact constructor has no parameter list in the source. An ordinary one without parameters
  // still shows (), so the two cannot be confused.
  if (!m.isCompactConstructor) parameters(m.parameters);
  if (!m.throws.empty()) {
    open("throws");
    typeList(m.throws, " ");
    close();
  }
  if (m.defaultValue != nullptr) {
    open("default");
    child(m.defaultValue);
    close();
  }
  if (m.body != nullptr) child(m.body);
  close();
}

void Dumper::typeParameter(const TypeParameter& p) {
  // A plain T stays a bare word; brackets appear only with annotations or bounds. T extends A & B
  // gives (T extends A&B).
  if (p.annotations.empty() && p.bounds.empty()) return name(p.name);
  open("");
  for (const Annotation* a : p.annotations) annotation(*a);
  name(p.name);
  if (!p.bounds.empty()) {
    word("extends");
    space();
    typeList(p.bounds, "&");
  }
  close();
}

void Dumper::parameter(const Parameter& p) {
  // A lambda parameter without type or modifiers is just its name. If only the type is missing,
  // the bracketed form below shows "-" in its place.
  if (p.type == nullptr && p.modifiers.empty()) return name(p.name);
  open("");
  modifiers(p.modifiers);
  type(p.type);
  if (p.isVarargs) {
    for (const Annotation* a : p.varargsAnnotations) annotation(*a);
    // The dots join the type directly, as in (String... a). Annotations on the dots stand between
    // the two, as in (String @A ... a). The trailing space in both strings already separates the
    // name.
    raw(p.varargsAnnotations.empty() ? "... " : " ... ");
  }
  name(p.name);
  close();
}

void Dumper::parameters(List<Parameter> params) {
  open("");
  for (const Parameter* p : params) parameter(*p);
  close();
}

void Dumper::declarator(const VariableDeclarator& d) {
  name(d.name);
  // Brackets written after the variable name stay with the name and are not merged into the type:
  // int a[] = b gives int a[]=b.
  for (std::uint32_t i = 0; i < d.extraDimensions; ++i) raw("[]");
  if (d.initializer != nullptr) {
    raw("=");
    node(d.initializer);
  }
}

// ---- types -------------------------------------------------------------------------

void Dumper::type(const TypeNode* t) {
  space();
  // Several callers come here directly instead of through node(), so null needs its own check.
  if (t == nullptr) return raw("-");
  switch (t->kind) {
    case NodeKind::PrimitiveType: {
      const auto* p = t->as<PrimitiveType>();
      for (const Annotation* a : p->annotations) annotation(*a);
      return word(primitiveText(p->primitive));
    }
    case NodeKind::ClassType: {
      const auto* c = t->as<ClassType>();
      for (std::size_t i = 0; i < c->segments.size(); ++i) {
        const TypeSegment& s = c->segments[i];
        if (i > 0) raw(".");
        for (const Annotation* a : s.annotations) {
          annotation(*a);
          raw(" ");
        }
        characters(s.name.in(_text));
        // The flag keeps the diamond visible: new Foo<>() has no arguments to list but still
        // renders Foo<>.
        if (s.hasTypeArguments) {
          raw("<");
          typeList(s.typeArguments, ",");
          raw(">");
        }
      }
      return;
    }
    case NodeKind::ArrayType: {
      std::vector<const ArrayType*> dimensions;
      const TypeNode* leaf = t;
      // Walks from the outermost array type to the element type that is not an array. The element
      // must be written first, but the tree reaches it last, so the dimensions are collected on
      // the way.
      while (const auto* a = leaf->as<ArrayType>()) {
        dimensions.push_back(a);
        leaf = a->element;
      }
      type(leaf);
      // Outermost dimension first, each with its own annotations: int @A [] [] gives int @A [][].
      for (const ArrayType* a : dimensions) {
        for (const Annotation* annotationNode : a->annotations) annotation(*annotationNode);
        raw(a->annotations.empty() ? "[]" : " []");
      }
      return;
    }
    case NodeKind::WildcardType: {
      const auto* w = t->as<WildcardType>();
      for (const Annotation* a : w->annotations) annotation(*a);
      word("?");
      if (w->boundKind != WildcardBound::None) {
        word(w->boundKind == WildcardBound::Extends ? "extends" : "super");
        type(w->bound);
      }
      return;
    }
    default: return raw("<error-type>");
  }
}

void Dumper::typeList(List<TypeNode> types, std::string_view separator) {
  for (std::size_t i = 0; i < types.size(); ++i) {
    // type() asks for a space itself, so the separator must end in a character listed in space();
    // with "|" the result is A|B and not A| B.
    if (i > 0) raw(separator);
    type(types[i]);
  }
}

// ---- expressions ---------------------------------------------------------------------

void Dumper::member(const Expr* target, Name n) {
  // The target is rendered in full before anything is written, because its text decides the form.
  // In a.b.c each level does this for its own target, so a chain recurses and its text is copied
  // once per level.
  const std::string t = standalone(target);
  space();
  if (isWord(t)) {
    raw(t);
    raw(".");
    name(n);
    return;
  }
  // A call as target gives (. (call f) x). No space is written before the name here, since name()
  // adds it after the closing bracket.
  raw("(. ");
  raw(t);
  name(n);
  raw(")");
}

void Dumper::binary(const Binary* b) {
  std::vector<const Binary*> spine;
  const Expr* left = b;
  // b itself is the first entry, so the spine is never empty. The walk stops at the first left
  // operand that is not a Binary, which includes a parenthesised one.
  while (const auto* l = left->as<Binary>()) {
    spine.push_back(l);
    left = l->left;
  }
  space();
  // For a + b + c the spine holds the outer sum, then the inner one. This loop writes "(+ (+ ",
  // the leftmost operand a follows, and the reverse loop adds b and a bracket, then c and a
  // bracket: (+ (+ a b) c).
  for (auto it = spine.begin(); it != spine.end(); ++it) {
    raw("(");
    raw(binaryOpText((*it)->op));
    raw(" ");
  }
  expr(left);
  for (auto it = spine.rbegin(); it != spine.rend(); ++it) {
    // Right operands still recurse, so nesting on that side uses stack.
    child((*it)->right);
    close();
  }
}

// Needs a non-null node; optional parts are tested by the cases or go through child().
void Dumper::expr(const Expr* e) {
  switch (e->kind) {
    // Copies the literal as spelled in the source, with end exclusive, so 0x1F stays 0x1F and is
    // not turned into a value.
    case NodeKind::Literal: return characters(_text.substr(e->offset, e->end - e->offset));
    case NodeKind::NameExpr: return name(e->as<NameExpr>()->name);
    case NodeKind::FieldAccess: {
      const auto* f = e->as<FieldAccess>();
      return member(f->target, f->name);
    }
    case NodeKind::MethodCall: {
      const auto* c = e->as<MethodCall>();
      open("call");
      // An unqualified call f(x) gives (call f x), and a call on a target, a.f(x), gives (call a.f
      // x).
      if (c->target == nullptr) {
        name(c->name);
      } else {
        member(c->target, c->name);
      }
      if (!c->typeArguments.empty()) {
        space();
        raw("<");
        typeList(c->typeArguments, ",");
        raw(">");
      }
      children(c->arguments);
      return close();
    }
    case NodeKind::NewClass: {
      const auto* n = e->as<NewClass>();
      open("new");
      if (n->outer != nullptr) {
        open("outer");
        child(n->outer);
        close();
      }
      if (!n->typeArguments.empty()) {
        space();
        raw("<");
        typeList(n->typeArguments, ",");
        raw(">");
      }
      type(n->type);
      children(n->arguments);
      if (n->body != nullptr) child(n->body);
      return close();
    }
    case NodeKind::NewArray: {
      const auto* n = e->as<NewArray>();
      open("new-array");
      type(n->type);
      children(n->dimensions);
      if (n->initializer != nullptr) child(n->initializer);
      return close();
    }
    case NodeKind::ArrayInitializer: {
      space();
      // Elements are separated by spaces, so {1, 2} becomes {1 2}. An empty initializer gives {},
      // because no space is written after the opening brace.
      raw("{");
      children(e->as<ArrayInitializer>()->elements);
      raw("}");
      return;
    }
    case NodeKind::ArrayAccess: {
      const auto* a = e->as<ArrayAccess>();
      open("index");
      child(a->array);
      child(a->index);
      return close();
    }
    case NodeKind::Unary: {
      const auto* u = e->as<Unary>();
      open(unaryOpText(u->op));
      child(u->operand);
      return close();
    }
    case NodeKind::Binary: return binary(e->as<Binary>());
    case NodeKind::Assign: {
      const auto* a = e->as<Assign>();
      open(assignOpText(a->op));
      child(a->target);
      child(a->value);
      return close();
    }
    case NodeKind::Conditional: {
      const auto* c = e->as<Conditional>();
      open("?");
      child(c->condition);
      child(c->thenExpr);
      child(c->elseExpr);
      return close();
    }
    case NodeKind::InstanceOf: {
      const auto* i = e->as<InstanceOf>();
      open("instanceof");
      child(i->expr);
      // With a pattern, the type is shown inside it: o instanceof String s gives (instanceof o
      // (type-pattern String s)), and without a binding (instanceof o String).
      if (i->pattern != nullptr) {
        child(i->pattern);
      } else {
        type(i->type);
      }
      return close();
    }
    case NodeKind::Cast: {
      const auto* c = e->as<Cast>();
      open("cast");
      space();
      // An intersection cast stays one item, so (A & B) x gives (cast A&B x).
      typeList(c->types, "&");
      child(c->operand);
      return close();
    }
    case NodeKind::Lambda: {
      const auto* l = e->as<Lambda>();
      open("lambda");
      // Keeps the source form: (x) -> x gives (lambda (x) x), and x -> x gives (lambda x x).
      if (l->hasParentheses) {
        parameters(l->parameters);
      } else {
        children(l->parameters);
      }
      child(l->body);
      return close();
    }
    case NodeKind::MethodReference: {
      const auto* m = e->as<MethodReference>();
      open("::");
      if (m->typeTarget != nullptr) {
        // The wrapper tells a type from an expression that would read the same: int[]::new gives
        // (:: (type int[]) new).
        open("type");
        type(m->typeTarget);
        close();
      } else {
        child(m->target);
      }
      if (!m->typeArguments.empty()) {
        space();
        raw("<");
        typeList(m->typeArguments, ",");
        raw(">");
      }
      if (m->isConstructor) {
        word("new");
      } else {
        name(m->name);
      }
      return close();
    }
    case NodeKind::SwitchExpr: {
      const auto* s = e->as<SwitchExpr>();
      open("switch-expression");
      child(s->selector);
      children(s->cases);
      return close();
    }
    case NodeKind::ClassLiteral: {
      open("class-literal");
      type(e->as<ClassLiteral>()->type);
      return close();
    }
    case NodeKind::This: {
      const auto* t = e->as<This>();
      if (t->qualifier != nullptr) {
        type(t->qualifier);
        // Joined to the type without a space, so Outer.this stays a single word and member() can
        // extend it to Outer.this.x.
        return raw(".this");
      }
      return word("this");
    }
    case NodeKind::Super: {
      const auto* s = e->as<Super>();
      if (s->qualifier != nullptr) {
        type(s->qualifier);
        return raw(".super");
      }
      return word("super");
    }
    case NodeKind::Parens: {
      // Parentheses from the source are kept as a node of their own, so (a + b) + c differs from a
      // + b + c in the output.
      open("parens");
      child(e->as<Parens>()->inner);
      return close();
    }
    case NodeKind::Annotation: return annotation(*e->as<Annotation>());
    case NodeKind::ConstructorCallExpr: {
      const auto* c = e->as<ConstructorCallExpr>();
      open("constructor-call-expression");
      word(c->isSuper ? "super" : "this");
      children(c->arguments);
      return close();
    }
    default: return word("<error>");
  }
}

// ---- statements ----------------------------------------------------------------------

void Dumper::stmt(const Stmt* s) {
  switch (s->kind) {
    case NodeKind::Block: {
      open("block");
      children(s->as<Block>()->statements);
      return close();
    }
    case NodeKind::LocalVariable: {
      const auto* v = s->as<LocalVariable>();
      // Same layout as a field: int x = 1, y; gives (local int x=1 y), with the type written once
      // for all its variables.
      open("local");
      modifiers(v->modifiers);
      type(v->type);
      for (const VariableDeclarator* d : v->variables) declarator(*d);
      return close();
    }
    case NodeKind::LocalClass: {
      open("local-class");
      child(s->as<LocalClass>()->decl);
      return close();
    }
    case NodeKind::ExpressionStmt: {
      open("expr");
      child(s->as<ExpressionStmt>()->expr);
      return close();
    }
    case NodeKind::If: {
      const auto* i = s->as<If>();
      open("if");
      child(i->condition);
      child(i->thenStmt);
      if (i->elseStmt != nullptr) child(i->elseStmt);
      return close();
    }
    case NodeKind::While: {
      const auto* w = s->as<While>();
      open("while");
      child(w->condition);
      child(w->body);
      return close();
    }
    case NodeKind::DoWhile: {
      const auto* d = s->as<DoWhile>();
      open("do");
      child(d->body);
      child(d->condition);
      return close();
    }
    case NodeKind::For: {
      const auto* f = s->as<For>();
      open("for");
      // The three header parts are written even when empty, so their position tells them apart:
      // for (;;) {} gives (for () () () (block)).
      open("");
      children(f->init);
      close();
      if (f->condition != nullptr) {
        child(f->condition);
      } else {
        word("()");
      }
      open("");
      children(f->update);
      close();
      child(f->body);
      return close();
    }
    case NodeKind::ForEach: {
      const auto* f = s->as<ForEach>();
      open("foreach");
      child(f->variable);
      child(f->iterable);
      child(f->body);
      return close();
    }
    case NodeKind::Labeled: {
      const auto* l = s->as<Labeled>();
      open("label");
      name(l->label);
      child(l->body);
      return close();
    }
    case NodeKind::Break:
    case NodeKind::Continue: {
      open(s->kind == NodeKind::Break ? "break" : "continue");
      // The two kinds share this case but are different node types, so the label is read through
      // the type that matches the kind.
      const Name label = s->kind == NodeKind::Break ? s->as<Break>()->label : s->as<Continue>()->label;
      if (!label.empty()) name(label);
      return close();
    }
    case NodeKind::Return: {
      open("return");
      if (s->as<Return>()->value != nullptr) child(s->as<Return>()->value);
      return close();
    }
    case NodeKind::Throw: {
      open("throw");
      child(s->as<Throw>()->exception);
      return close();
    }
    case NodeKind::Yield: {
      open("yield");
      child(s->as<Yield>()->value);
      return close();
    }
    case NodeKind::Synchronized: {
      const auto* y = s->as<Synchronized>();
      open("synchronized");
      child(y->lock);
      child(y->body);
      return close();
    }
    case NodeKind::Try: {
      const auto* t = s->as<Try>();
      open("try");
      list("resources", t->resources);
      child(t->body);
      children(t->catches);
      if (t->finallyBlock != nullptr) {
        // Wrapped so that the block cannot be taken for the body of the try, which is written
        // bare.
        open("finally");
        child(t->finallyBlock);
        close();
      }
      return close();
    }
    case NodeKind::Switch: {
      const auto* w = s->as<Switch>();
      open("switch");
      child(w->selector);
      children(w->cases);
      return close();
    }
    case NodeKind::Assert: {
      const auto* a = s->as<Assert>();
      open("assert");
      child(a->condition);
      if (a->message != nullptr) child(a->message);
      return close();
    }
    case NodeKind::Empty: open("empty"); return close();
    case NodeKind::ExplicitConstructorCall: {
      const auto* c = s->as<ExplicitConstructorCall>();
      open("constructor-call");
      word(c->isSuper ? "super" : "this");
      if (c->qualifier != nullptr) {
        open("qualifier");
        child(c->qualifier);
        close();
      }
      if (!c->typeArguments.empty()) {
        space();
        raw("<");
        typeList(c->typeArguments, ",");
        raw(">");
      }
      children(c->arguments);
      return close();
    }
    default: return word(nodeKindName(s->kind));
  }
}

void Dumper::switchCase(const SwitchCase& c) {
  open("case");
  children(c.labels);
  // Marks where the labels end and the body begins, and also keeps arrow cases apart from colon
  // cases.
  word(c.isArrow ? "->" : ":");
  children(c.body);
  close();
}

void Dumper::caseLabel(const CaseLabel& l) {
  // A lone default is a bare word. Combined with other items it moves inside the label: case null,
  // default gives (label null default).
  if (l.items.empty() && l.isDefault && l.guard == nullptr) return word("default");
  open("label");
  children(l.items);
  if (l.isDefault) word("default");
  if (l.guard != nullptr) {
    open("when");
    child(l.guard);
    close();
  }
  close();
}

// ---- patterns --------------------------------------------------------------------------

void Dumper::pattern(const Pattern* p) {
  switch (p->kind) {
    case NodeKind::TypePattern: {
      const auto* t = p->as<TypePattern>();
      open("type-pattern");
      modifiers(t->modifiers);
      type(t->type);
      name(t->name);
      return close();
    }
    case NodeKind::RecordPattern: {
      const auto* r = p->as<RecordPattern>();
      open("record-pattern");
      type(r->type);
      children(r->components);
      return close();
    }
    // Pattern kinds without a case above are written as an underscore.
    default: return word("_");
  }
}

}  // namespace

// The result owns its characters, so tree and text need to live only until the call returns. A
// null node gives "-".
std::string dump(const Node* node, std::u16string_view text) {
  Dumper dumper(text);
  dumper.node(node);
  return dumper.take();
}

}  // namespace frontend::ast
