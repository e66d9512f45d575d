// The default traversal of ClassParse: exact call sequences of a recording
// walker over hand-built models, one table row per construct.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "common/hand_model.h"
#include "walk/recording_walker.h"

namespace {

using hand_model::HandModel;
using Lines = std::vector<std::string>;
using walk_test::RecordingWalker;

// A small world to build cases in: class Shapes of package p, with a method
// whose body scope holds the locals of the case.
struct Scene {
  // Must stay the first member, since the initializers below use it in declaration order.
  HandModel m;
  a_compilation_unit* unit = m.sourceUnit("p/Shapes.java", "p");
  a_reference_type* shapes = m.topType(unit, "Shapes");
  a_method* host = m.method(shapes, "host", m.ref(tk_void));
  // A child of the parameter scope of host, so locals placed here sit where a method body's locals
  // would.
  a_scope* body = m.blockScope(host->parameters);

  // Appends the variable to the body scope, so the order in which a case calls this is the order
  // of the declared variables.
  a_variable* intLocal(const char* name, a_variable_initializer* init = nullptr) {
    return m.local(body, name, m.ref(tk_int), init);
  }
  // Makes a new variable on each call, so two uses of "x" refer to two different declarations.
  // That is enough here because the log shows names only. A case that needs one shared variable
  // passes it to m.use itself.
  an_expr* use(const char* name) { return m.use(m.variable(name, m.ref(tk_int))); }
  // The call name(arguments) on no object.
  an_expr* call(const char* name, std::initializer_list<an_expr*> arguments = {}) {
    // Declares a new method on shapes for every call built. Cases that walk a whole class
    // therefore build their own, as these methods would show up among the members of shapes.
    return m.call(m.method(shapes, name, m.ref(tk_void)), nullptr, arguments);
  }
  a_statement* callStatement(const char* name) { return m.exprStmt(call(name)); }
  an_expr* constant(int value) { return m.intConstant(value); }
};

Lines cat(std::initializer_list<Lines> parts) {
  Lines out;
  // Joins the parts in order, which lets an expected log mix literal lines with the helper
  // sequences below.
  for (const Lines& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}
// What a variable use logs.
Lines var(const std::string& name) { return {"expression_parse variable", "variable_parse " + name}; }
// What Scene::call logs, without arguments.
Lines call(const std::string& name) {
  // The null line stands for the object the method is called on, which Scene::call leaves out.
  // Arguments are walked after the method name, so a case with arguments appends their lines after
  // these three.
  return {"expression_parse call", "expression_parse null", "called_method_parse " + name};
}
// What Scene::callStatement logs.
Lines callStatement(const std::string& name) { return cat({{"statement_parse expression"}, call(name)}); }

// One table row. The walk function both builds the model and starts the walk, and expected is the
// complete log afterwards.
struct Case {
  // Also becomes the last part of the test's name, so it may hold only letters, digits and
  // underscores and must be unique within its table.
  const char* name;
  std::function<void(Scene&, RecordingWalker&)> walk;
  Lines expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the name; without it, a failing
// row would be shown as raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// One fixture for all three tables, which are instantiated separately under the prefixes Types,
// Statements and Expressions.
class TraversalTest : public ::testing::TestWithParam<Case> {};

TEST_P(TraversalTest, CallSequence) {
  // Each row gets a fresh scene and walker, so declarations and log lines cannot leak from one row
  // into another.
  Scene scene;
  RecordingWalker walker;
  GetParam().walk(scene, walker);
  // Compares the full sequence: an extra, missing or reordered call fails the row.
  EXPECT_EQ(walker.log, GetParam().expected);
}

// ---- types and members --------------------------------------------------------

const Case kTypeCases[] = {
    {"TopLevelClass",
     [](Scene& s, RecordingWalker& w) {
       HandModel& m = s.m;
       // Two linked imports on the unit produce a single import_parse call, given the head of the
       // list.
       auto* first = m.arena().make<an_import_declaration>();
       first->next = m.arena().make<an_import_declaration>();
       s.unit->imports = first;
       // The local is named shapes but is the new class Circle, not the scene's Shapes. The
       // methods f and g made by s.call below are declared on the scene's class and so stay out of
       // this walk.
       a_reference_type* shapes = m.topType(s.unit, "Circle");
       m.field(shapes, "count", m.ref(tk_int), m.init(s.call("f")));  // initializer not walked
       m.constructor(shapes, /*implicit=*/true);
       a_method* area = m.method(shapes, "area", m.ref(tk_int));
       m.parameter(area, "w", m.ref(tk_int));
       // The array parameter logs "String" before "String[]", because the array's rendering asks
       // for its element first.
       m.parameter(area, "names", m.arrayOf(m.ref(m.topType(m.sourceUnit("String.java", "java.lang"), "String"))));
       a_statement* ret = m.stmt(stmk_return);
       ret->expr = m.use(m.variable("w", m.ref(tk_int)));
       area->body = m.block({ret});
       m.initializationBlock(shapes, m.block({s.callStatement("g")}));
       // Both flags reach modifier_parse in one value, logged as 0x14. As a member, Inner is
       // entered through declaration_parse and unit_type_parse, which brings no import_parse of
       // its own.
       a_reference_type* inner = m.memberType(shapes, "Inner", dk_class, MOD_PRIVATE | MOD_STATIC);
       // An empty body is still a block: the walk enters it and passes on its empty statement
       // chain, giving the closing "statement_parse null". Modifiers of 0 are reported too, as
       // "modifier_parse 0".
       m.method(inner, "run", m.ref(tk_void), 0)->body = m.block({});
       w.reference_type_parse(shapes, w.context());
     },
     {"reference_type_parse Circle", "import_parse 2", "modifier_parse 0x1", "declaration_kind_parse 1",
      "declaration_parse count", "get_type_Name int",
      "declaration_parse Circle", "method_parse Circle",  // the implicit constructor: nothing more
      "declaration_parse area", "method_parse area", "modifier_parse 0x1", "get_type_Name int",
      "parameter_parse w", "get_type_Name int", "parameter_parse names", "get_type_Name String",
      "get_type_Name String[]", "statement_parse block", "statement_parse return", "expression_parse variable",
      "variable_parse w",
      "declaration_parse (kind 5)",  // the initialization block's statements are not walked
      "declaration_parse Inner", "unit_type_parse Inner", "modifier_parse 0x14", "declaration_kind_parse 1",
      "declaration_parse run", "method_parse run", "modifier_parse 0", "get_type_Name void", "statement_parse block",
      "statement_parse null"}},
    {"Interface",
     [](Scene& s, RecordingWalker& w) {
       a_reference_type* shape = s.m.topType(s.unit, "Shape", dk_interface);
       // The constant has an initializer, but a field logs nothing beyond its declaration and its
       // type.
       s.m.field(shape, "SIDES", s.m.ref(tk_int), s.m.init(s.constant(4)));
       // No body is set, and the walk then makes no statement_parse call at all, in contrast to an
       // empty block, which logs one with null. The two modifiers combine to 0x41.
       s.m.method(shape, "area", s.m.ref(tk_double), MOD_PUBLIC | MOD_ABSTRACT);
       w.reference_type_parse(shape, w.context());
     },
     {"reference_type_parse Shape", "import_parse null", "modifier_parse 0x1", "declaration_kind_parse 2",
      "declaration_parse SIDES", "get_type_Name int", "declaration_parse area", "method_parse area",
      "modifier_parse 0x41", "get_type_Name double"}},
    {"ClassFileTypeHasNoImportsAndMayLackMembers",
     [](Scene& s, RecordingWalker& w) {
       // For a type from a class file import_parse is skipped entirely. A source type without
       // imports differs: it logs "import_parse null".
       a_compilation_unit* unit = s.m.classFileUnit("java/util/List.class", "java.util");
       unit->imports = s.m.arena().make<an_import_declaration>();  // never read for class files
       a_reference_type* list = s.m.topType(unit, "List", dk_interface);
       // A missing member scope must end the walk quietly after the declaration kind.
       list->members = nullptr;
       w.reference_type_parse(list, w.context());
     },
     {"reference_type_parse List", "modifier_parse 0x1", "declaration_kind_parse 2"}},
    {"NestedMemberTypesGoThroughUnitTypeParse",
     [](Scene& s, RecordingWalker& w) {
       // Only the type the walk starts with goes through reference_type_parse. Inner and Deep each
       // take the path declaration_parse, then unit_type_parse, and the recursion repeats it at
       // every depth.
       a_reference_type* outer = s.m.topType(s.unit, "Outer");
       a_reference_type* inner = s.m.memberType(outer, "Inner", dk_class, 0);
       s.m.memberType(inner, "Deep", dk_interface, MOD_STATIC);
       w.reference_type_parse(outer, w.context());
     },
     {"reference_type_parse Outer", "import_parse null", "modifier_parse 0x1", "declaration_kind_parse 1",
      "declaration_parse Inner", "unit_type_parse Inner", "modifier_parse 0", "declaration_kind_parse 1",
      "declaration_parse Deep", "unit_type_parse Deep", "modifier_parse 0x10", "declaration_kind_parse 2"}},
    {"ConstructorHasNoResultType",
     [](Scene& s, RecordingWalker& w) {
       // A method logs its result type between the modifiers and the first parameter; for a
       // constructor the parameter follows the modifiers directly.
       a_method* ctor = s.m.constructor(s.shapes);
       s.m.parameter(ctor, "w", s.m.ref(tk_int));
       ctor->body = s.m.block({});
       w.method_parse(ctor, w.context());
     },
     {"method_parse Shapes", "modifier_parse 0x1", "parameter_parse w", "get_type_Name int", "statement_parse block",
      "statement_parse null"}},
    {"LocalAndAnonymousClassBodiesAreNotWalked",
     [](Scene& s, RecordingWalker& w) {
       HandModel& m = s.m;
       a_reference_type* runnable =
           m.topType(m.classFileUnit("java/lang/Runnable.class", "java.lang"), "Runnable", dk_interface);
       a_reference_type* local = m.localType(s.unit, s.body, "Local");
       // The bodies of both classes contain a call, so walking either of them by mistake would add
       // visible lines for f or g.
       m.method(local, "hidden", m.ref(tk_void))->body = m.block({s.callStatement("f")});
       a_reference_type* anonymous = m.localType(s.unit, s.body, "");
       m.method(anonymous, "run", m.ref(tk_void))->body = m.block({s.callStatement("g")});
       an_expr* creation = m.expr(ek_new);
       creation->class_type = m.ref(runnable);
       // The anonymous class hangs on the creation's extension record and the creation itself
       // names the interface. Only the latter is rendered.
       m.extension(creation).anonymous_class = anonymous;
       a_variable* r = m.local(s.body, "r", m.ref(runnable), m.init(creation));
       // The statement declares r alone, as both its first and last variable. "get_type_Name
       // Runnable" appears twice in the log, once for the declared type of r and once for the type
       // after new.
       s.host->body = m.block({m.declaration(r, r)});
       w.method_parse(s.host, w.context());
     },
     {"method_parse host", "modifier_parse 0x1", "get_type_Name void", "statement_parse block",
      "statement_parse declaration", "get_type_Name Runnable", "local_variable_parse r",
      "variable_initializer_parse plain", "expression_parse new", "expression_parse null", "get_type_Name Runnable"}},
};
// The generator names each test after its row, for example
// Types/TraversalTest.CallSequence/Interface, in place of a running number.
INSTANTIATE_TEST_SUITE_P(Types, TraversalTest, ::testing::ValuesIn(kTypeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- statements -------------------------------------------------------------

const Case kStatementCases[] = {
    {"DeclarationRendersTheTypeOnceThenEachVariableFirstToLast",
     [](Scene& s, RecordingWalker& w) {
       // The three locals go into one scope in the order x, y, z, and the statement below covers
       // the range from x to y. Walking past the last variable would log z and the call to later.
       a_variable* x = s.intLocal("x", s.m.init(s.call("f")));
       // Without an initializer there is no variable_initializer_parse call, not even one with
       // null.
       a_variable* y = s.intLocal("y");
       s.intLocal("z", s.m.init(s.call("later")));  // declared by a later statement
       w.statement_parse(s.m.declaration(x, y), w.context());
     },
     cat({{"statement_parse declaration", "get_type_Name int", "local_variable_parse x",
           "variable_initializer_parse plain"},
          call("f"),
          {"local_variable_parse y"}})},
    {"ArrayInitializerVisitsEachElement",
     [](Scene& s, RecordingWalker& w) {
       HandModel& m = s.m;
       // The braces nest as in {{1}, {f()}}. Each brace level logs "array" and each leaf "plain",
       // depth first: outer array, inner array, 1, inner array, f(). The type is rendered from the
       // inside out as int, int[], int[][].
       a_variable* table = m.local(s.body, "table", m.arrayOf(m.arrayOf(m.ref(tk_int))),
                                   m.arrayInit({m.arrayInit({m.init(s.constant(1))}), m.arrayInit({m.init(s.call("f"))})}));
       w.statement_parse(m.declaration(table, table), w.context());
     },
     cat({{"statement_parse declaration", "get_type_Name int", "get_type_Name int[]", "get_type_Name int[][]",
           "local_variable_parse table", "variable_initializer_parse array", "variable_initializer_parse array",
           "variable_initializer_parse plain", "expression_parse constant", "variable_initializer_parse array",
           "variable_initializer_parse plain"},
          call("f")})},
    {"IfVisitsConditionThenElse",
     [](Scene& s, RecordingWalker& w) {
       // A missing else branch is still handed on and logs "statement_parse null". The second
       // statement below has an else and gets its real statement in that place.
       a_statement* withoutElse = s.m.stmt(stmk_if);
       withoutElse->expr = s.use("c");
       withoutElse->then_statement = s.callStatement("f");
       a_statement* withElse = s.m.stmt(stmk_if);
       withElse->expr = s.use("d");
       // An empty statement is a statement of its own, logged as "empty", and is not the same as
       // an absent one.
       withElse->then_statement = s.m.stmt(stmk_empty);
       withElse->else_statement = s.callStatement("g");
       w.statement_parse(withoutElse, w.context());
       w.statement_parse(withElse, w.context());
     },
     cat({{"statement_parse if"}, var("c"), callStatement("f"), {"statement_parse null"},
          {"statement_parse if"}, var("d"), {"statement_parse empty"}, callStatement("g")})},
    {"SwitchVisitsSelectorLabelsGroupStatementsThenBodyBlock",
     [](Scene& s, RecordingWalker& w) {
       HandModel& m = s.m;
       auto* caseOne = m.arena().make<a_switch_label>();
       caseOne->expr = s.constant(1);
       auto* caseTwo = m.arena().make<a_switch_label>();
       caseTwo->expr = s.constant(2);
       auto* first = m.arena().make<a_switch_block_statement_group>();
       // Both labels belong to one group, so the two constants are visited before any statement of
       // that group.
       first->labels = HandModel::chain({caseOne, caseTwo});
       // The break leaves no line: it is second in the chain, and statement_parse follows a chain
       // inside the call made for its first statement.
       first->statements = HandModel::chain({s.callStatement("f"), m.stmt(stmk_break)});
       auto* byDefault = m.arena().make<a_switch_label>();
       // A default label has no expression, which shows up as "expression_parse null" between the
       // two groups.
       byDefault->is_default = true;
       auto* second = m.arena().make<a_switch_block_statement_group>();
       second->labels = byDefault;
       second->statements = s.callStatement("g");
       a_statement* sw = m.stmt(stmk_switch);
       sw->expr = s.use("k");
       sw->groups = HandModel::chain({first, second});
       // The groups hold the statements, so this block is empty; it is walked after the last group
       // and accounts for the final block and null lines.
       sw->body_block = m.block({});  // only the body's scope
       w.statement_parse(sw, w.context());
     },
     cat({{"statement_parse switch"}, var("k"), {"expression_parse constant", "expression_parse constant"},
          callStatement("f"), {"expression_parse null"}, callStatement("g"),
          {"statement_parse block", "statement_parse null"}})},
    {"WhileAndDoVisitConditionThenBody",
     [](Scene& s, RecordingWalker& w) {
       a_statement* loop = s.m.stmt(stmk_while);
       loop->expr = s.use("c");
       loop->body = s.callStatement("f");
       // A do loop is visited in the same order as a while loop, condition before body, although
       // its source text has the body first.
       a_statement* doLoop = s.m.stmt(stmk_do);
       doLoop->expr = s.use("d");
       doLoop->body = s.callStatement("g");
       w.statement_parse(loop, w.context());
       w.statement_parse(doLoop, w.context());
     },
     cat({{"statement_parse while"}, var("c"), callStatement("f"), {"statement_parse do"}, var("d"),
          callStatement("g")})},
    {"ForWithDeclarationInitWalksItWithoutContextAndEveryUpdate",
     [](Scene& s, RecordingWalker& w) {
       HandModel& m = s.m;
       a_variable* i = s.intLocal("i", m.init(s.constant(0)));
       a_variable* j = s.intLocal("j", m.init(s.constant(0)));
       a_statement* loop = m.stmt(stmk_for);
       // Selects init_statement over init_expr. Everything below the declaration, down to the
       // constants, then carries a null context, while condition, updates and body return to the
       // caller's.
       loop->init_is_statement = true;
       loop->init_statement = m.declaration(i, j);
       loop->expr = m.operation(ok_less, {m.use(i), s.use("n")});
       // Each update in the chain gets its own expression_parse call, and all of them come before
       // the body, not in execution order. The postfix operator's text follows its operand.
       loop->update = HandModel::chain({m.operation(ok_post_increment, {m.use(i)}),
                                        m.operation(ok_post_increment, {m.use(j)})});
       loop->body = s.callStatement("f");
       w.statement_parse(loop, w.context());
     },
     cat({{"statement_parse for", "statement_parse declaration @null", "get_type_Name int",
           "local_variable_parse i @null", "variable_initializer_parse plain @null", "expression_parse constant @null",
           "local_variable_parse j @null", "variable_initializer_parse plain @null", "expression_parse constant @null",
           "expression_parse operation"},
          var("i"), {"get_operator_string ' < '"}, var("n"),
          {"expression_parse operation"}, var("i"), {"get_operator_string '++'"},
          {"expression_parse operation"}, var("j"), {"get_operator_string '++'"},
          callStatement("f")})},
    {"ForWithInitExpressionsAndNoConditionOrUpdate",
     [](Scene& s, RecordingWalker& w) {
       HandModel& m = s.m;
       a_statement* loop = m.stmt(stmk_for);
       // init_is_statement is left unset, so these expressions are the init part. They keep the
       // walk's context, hence no "@null" in the log, unlike a declaration in the same place.
       loop->init_expr = HandModel::chain({m.operation(ok_assign, {s.use("i"), s.constant(0)}),
                                           m.operation(ok_assign, {s.use("j"), s.constant(1)})});
       // The loop has neither condition nor update, and these gaps log nothing: the body comes
       // right after the second assignment, with no "expression_parse null" between.
       loop->body = m.stmt(stmk_empty);
       w.statement_parse(loop, w.context());
     },
     cat({{"statement_parse for", "expression_parse operation"}, var("i"),
          {"get_operator_string ' = '", "expression_parse constant", "expression_parse operation"}, var("j"),
          {"get_operator_string ' = '", "expression_parse constant", "statement_parse empty"}})},
    {"TryVisitsBlockEveryCatchClauseThenFinally",
     [](Scene& s, RecordingWalker& w) {
       HandModel& m = s.m;
       auto* first = m.arena().make<a_catch_clause>();
       // A catch parameter goes through variable_parse, which renders just its name. Its type is
       // not rendered, so Shapes does not appear in the log.
       first->parameter = m.variable("e", m.ref(s.shapes));
       first->block = m.block({s.callStatement("b")});
       auto* second = m.arena().make<a_catch_clause>();
       second->parameter = m.variable("x", m.ref(s.shapes));
       second->block = m.block({s.callStatement("c")});
       a_statement* attempt = m.stmt(stmk_try);
       attempt->try_block = m.block({s.callStatement("a")});
       // The clauses are visited in chain order, each as parameter then block, so e and b are
       // finished before x and c begin.
       attempt->catches = HandModel::chain({first, second});
       attempt->finally_block = m.block({s.callStatement("d")});
       w.statement_parse(attempt, w.context());
     },
     cat({{"statement_parse try", "statement_parse block"}, callStatement("a"),
          {"variable_parse e", "statement_parse block"}, callStatement("b"),
          {"variable_parse x", "statement_parse block"}, callStatement("c"),
          {"statement_parse block"}, callStatement("d")})},
    {"TryWithoutCatchOrFinally",
     [](Scene& s, RecordingWalker& w) {
       // The two null lines have different origins: the first is the empty statement chain of the
       // try block, the second the absent finally block. Missing catch clauses log nothing.
       a_statement* attempt = s.m.stmt(stmk_try);
       attempt->try_block = s.m.block({});
       w.statement_parse(attempt, w.context());
     },
     {"statement_parse try", "statement_parse block", "statement_parse null", "statement_parse null"}},
    {"ReturnThrowAndSynchronizedVisitTheirExpression",
     [](Scene& s, RecordingWalker& w) {
       a_statement* ret = s.m.stmt(stmk_return);
       ret->expr = s.use("x");
       a_statement* thrown = s.m.stmt(stmk_throw);
       thrown->expr = s.use("e");
       a_statement* locked = s.m.stmt(stmk_synchronized);
       locked->expr = s.use("lock");
       // The locked body is walked after the lock expression, as a block of its own.
       locked->body = s.m.block({s.callStatement("f")});
       w.statement_parse(ret, w.context());
       w.statement_parse(thrown, w.context());
       w.statement_parse(locked, w.context());
     },
     cat({{"statement_parse return"}, var("x"), {"statement_parse throw"}, var("e"),
          {"statement_parse synchronized"}, var("lock"), {"statement_parse block"}, callStatement("f")})},
    {"ChainIsFollowedInsideOneCall",
     [](Scene& s, RecordingWalker& w) {
       // The second statement gets no "statement_parse expression" line; only its call is seen. An
       // override of statement_parse is thus called once for a chain, with its first statement,
       // and must follow the links itself to see the rest.
       w.statement_parse(s.m.block({s.callStatement("f"), s.callStatement("g")}), w.context());
     },
     cat({{"statement_parse block", "statement_parse expression"}, call("f"), call("g")})},
    {"BreakContinueEmptyAssertAndErrorYieldNothing",
     [](Scene& s, RecordingWalker& w) {
       HandModel& m = s.m;
       a_statement* check = m.stmt(stmk_assert);
       // Condition and detail are both filled in, so a walk into the assert would log c and the
       // call to message. Neither may appear.
       check->expr = s.use("c");
       check->detail = s.call("message");
       a_statement* labelled = m.stmt(stmk_break);
       // The target label is set for the same reason: the walk does not render it.
       labelled->label = m.label("outer");
       // Five statements in one chain give a single line, that of the first. Reordering the chain
       // would change which kind is logged.
       w.statement_parse(HandModel::chain({labelled, m.stmt(stmk_continue), m.stmt(stmk_empty), check,
                                           m.stmt(stmk_error)}),
                         w.context());
     },
     {"statement_parse break"}},
};
INSTANTIATE_TEST_SUITE_P(Statements, TraversalTest, ::testing::ValuesIn(kStatementCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- expressions ------------------------------------------------------------

const Case kExpressionCases[] = {
    {"CallVisitsObjectMethodThenEveryArgument",
     [](Scene& s, RecordingWalker& w) {
       // The object comes first, then the method name, then the arguments. With an object present,
       // its lines take the place of the "expression_parse null" seen in calls without one.
       an_expr* object = s.m.use(s.m.variable("o", s.m.ref(s.shapes)));
       w.expression_parse(s.m.call(s.m.method(s.shapes, "m", s.m.ref(tk_void)), object, {s.use("a"), s.use("b")}),
                          w.context());
     },
     cat({{"expression_parse call"}, var("o"), {"called_method_parse m"}, var("a"), var("b")})},
    {"CallOfAnUnresolvedOverloadSet",
     [](Scene& s, RecordingWalker& w) {
       // The set has a name but names no single method, so called_method_parse returns empty text
       // and its line ends after the blank. The walk goes on normally.
       auto* overloads = s.m.arena().make<an_overload_set>();
       overloads->kind = dk_overload_set;
       s.m.setName(overloads, "m");
       w.expression_parse(s.m.call(overloads, nullptr, {}), w.context());
     },
     {"expression_parse call", "expression_parse null", "called_method_parse "}},
    {"NewVisitsEnclosingObjectClassTypeThenEveryArgument",
     [](Scene& s, RecordingWalker& w) {
       a_reference_type* inner = s.m.memberType(s.shapes, "Inner");
       an_expr* creation = s.m.expr(ek_new);
       // The enclosing object, as in outer.new Inner(a, b), is visited before the class type.
       creation->enclosing_object = s.use("outer");
       creation->class_type = s.m.ref(inner);
       creation->arguments = HandModel::chain({s.use("a"), s.use("b")});
       // Without an enclosing object the walk still makes the call, logged as null, but missing
       // arguments add nothing.
       an_expr* plain = s.m.expr(ek_new);
       plain->class_type = s.m.ref(s.shapes);
       w.expression_parse(creation, w.context());
       w.expression_parse(plain, w.context());
     },
     cat({{"expression_parse new"}, var("outer"), {"get_type_Name Inner"}, var("a"), var("b"),
          {"expression_parse new", "expression_parse null", "get_type_Name Shapes"}})},
    {"ExplicitConstructorInvocationVisitsEveryArgumentUnlessGenerated",
     [](Scene& s, RecordingWalker& w) {
       an_expr* qualified = s.m.expr(ek_explicit_constructor_invocation);
       // Has no effect on the log: this row and the plain one, where it is unset, differ only in
       // their operands.
       qualified->is_super = true;
       qualified->enclosing_object = s.use("outer");
       qualified->arguments = HandModel::chain({s.use("a"), s.use("b")});
       // Unlike a new expression, an absent enclosing object is skipped here without a null line,
       // so c follows at once.
       an_expr* plain = s.m.expr(ek_explicit_constructor_invocation);
       plain->arguments = s.use("c");
       an_expr* generated = s.m.expr(ek_explicit_constructor_invocation);
       // A generated invocation logs its own line and stops. The object and argument are set to
       // "hidden" so that any descent would be noticed.
       generated->is_generated = true;
       generated->enclosing_object = s.use("hidden");
       generated->arguments = s.use("hidden");
       w.expression_parse(qualified, w.context());
       w.expression_parse(plain, w.context());
       w.expression_parse(generated, w.context());
     },
     cat({{"expression_parse explicit constructor invocation"}, var("outer"), var("a"), var("b"),
          {"expression_parse explicit constructor invocation"}, var("c"),
          {"expression_parse explicit constructor invocation"}})},
    {"NewArrayVisitsEveryDimensionThenAnyInitializer",
     [](Scene& s, RecordingWalker& w) {
       HandModel& m = s.m;
       an_expr* sized = m.expr(ek_new_array);
       sized->element_type = m.ref(tk_int);
       sized->dimension_count = 2;
       // One expression per sized dimension, each visited by its own call after the element type.
       sized->dimensions = HandModel::chain({s.use("n"), s.use("k")});
       an_expr* initialized = m.expr(ek_new_array);  // new int[] {f(), g()}
       initialized->element_type = m.ref(tk_int);
       // One dimension is counted but no dimension expression exists, as its size comes from the
       // initializer. The walk logs nothing for it and goes straight to the initializer.
       initialized->dimension_count = 1;
       initialized->initializer = m.arrayInit({m.init(s.call("f")), m.init(s.call("g"))});
       w.expression_parse(sized, w.context());
       w.expression_parse(initialized, w.context());
     },
     cat({{"expression_parse new array", "get_type_Name int"}, var("n"), var("k"),
          {"expression_parse new array", "get_type_Name int", "variable_initializer_parse array",
           "variable_initializer_parse plain"},
          call("f"), {"variable_initializer_parse plain"}, call("g")})},
    {"SubscriptVisitsArrayThenIndex",
     [](Scene& s, RecordingWalker& w) {
       // Both operands are visited with no get_operator_string between them, although "[]" is a
       // known operator text.
       w.expression_parse(s.m.operation(ok_subscript, {s.use("a"), s.use("i")}), w.context());
     },
     cat({{"expression_parse operation"}, var("a"), var("i")})},
    {"ParenthesisVisitsItsOperandOnly",
     [](Scene& s, RecordingWalker& w) {
       // The operator text "(" is not requested either, so an override of get_operator_string does
       // not hear of parentheses.
       w.expression_parse(s.m.operation(ok_parenthesis, {s.use("x")}), w.context());
     },
     cat({{"expression_parse operation"}, var("x")})},
    {"BinaryOperatorBetweenItsOperands",
     [](Scene& s, RecordingWalker& w) {
       // The operator is rendered after the left operand and before the right one, so
       // concatenating the output gives infix order.
       w.expression_parse(s.m.operation(ok_shift_left, {s.use("x"), s.use("n")}), w.context());
     },
     cat({{"expression_parse operation"}, var("x"), {"get_operator_string ' << '"}, var("n")})},
    {"PostfixOperatorAfterItsOperandPrefixBefore",
     [](Scene& s, RecordingWalker& w) {
       // The three operations show both placements: postfix logs i and then '--', while the prefix
       // kinds log '++' or '!' before the operand.
       w.expression_parse(s.m.operation(ok_post_decrement, {s.use("i")}), w.context());
       w.expression_parse(s.m.operation(ok_pre_increment, {s.use("j")}), w.context());
       w.expression_parse(s.m.operation(ok_not, {s.use("b")}), w.context());
     },
     cat({{"expression_parse operation"}, var("i"), {"get_operator_string '--'"},
          {"expression_parse operation", "get_operator_string '++'"}, var("j"),
          {"expression_parse operation", "get_operator_string '!'"}, var("b")})},
    {"ConditionalVisitsAllThreeOperands",
     [](Scene& s, RecordingWalker& w) {
       // The single text ' ?: ' stands between the first and second operand, and nothing separates
       // the second from the third.
       w.expression_parse(s.m.operation(ok_conditional, {s.use("c"), s.use("p"), s.use("q")}), w.context());
     },
     cat({{"expression_parse operation"}, var("c"), {"get_operator_string ' ?: '"}, var("p"), var("q")})},
    {"OperationMissingItsSecondOperandRendersOnlyTheOperator",
     [](Scene& s, RecordingWalker& w) {
       // A binary operator with one operand logs its text but not the operand: x is absent from
       // the log. The walk neither fails nor falls back to the unary form.
       w.expression_parse(s.m.operation(ok_add, {s.use("x")}), w.context());
     },
     {"expression_parse operation", "get_operator_string ' + '"}},
    {"CastDescendsOnlyWithAWrittenTargetType",
     [](Scene& s, RecordingWalker& w) {
       an_expr* written = s.m.expr(ek_cast);
       written->target_type = s.m.ref(tk_long);
       written->operand = s.use("x");
       // No target type is set, so the walk stops at the cast itself and y is not visited. The
       // written cast above renders its type before its operand.
       an_expr* inserted = s.m.expr(ek_cast);
       inserted->operand = s.use("y");
       w.expression_parse(written, w.context());
       w.expression_parse(inserted, w.context());
     },
     cat({{"expression_parse cast", "get_type_Name long"}, var("x"), {"expression_parse cast"}})},
    {"InstanceofAndClassLiteralRenderTheirType",
     [](Scene& s, RecordingWalker& w) {
       an_expr* test = s.m.expr(ek_instanceof);
       // The operand precedes the type, the reverse of a cast, which matches the order of x
       // instanceof Shapes in source.
       test->operand = s.use("x");
       test->target_type = s.m.ref(s.shapes);
       an_expr* literal = s.m.expr(ek_class_literal);
       literal->target_type = s.m.ref(tk_int);
       w.expression_parse(test, w.context());
       w.expression_parse(literal, w.context());
     },
     cat({{"expression_parse instanceof"}, var("x"),
          {"get_type_Name Shapes", "expression_parse class literal", "get_type_Name int"}})},
    {"FoldedConstantVisitsTheExpressionAsWritten",
     [](Scene& s, RecordingWalker& w) {
       an_expr* folded = s.constant(3);
       // The constant 3 keeps the expression 1 + 2 it was computed from, and the walk continues
       // into it after logging the constant. A constant without it, like the 1 and 2 here, ends at
       // its own line.
       folded->unfolded = s.m.operation(ok_add, {s.constant(1), s.constant(2)});
       w.expression_parse(folded, w.context());
     },
     {"expression_parse constant", "expression_parse operation", "expression_parse constant",
      "get_operator_string ' + '", "expression_parse constant"}},
    {"LeavesYieldNothing",
     [](Scene& s, RecordingWalker& w) {
       an_expr* reference = s.m.expr(ek_method_reference);
       // The reference's object and the pattern's variable are both set, yet neither is visited.
       // Each of the six expressions here yields exactly its own line.
       reference->object = s.use("o");
       an_expr* pattern = s.m.expr(ek_pattern);
       s.m.extension(pattern).pattern_variable = s.m.variable("p", s.m.ref(tk_int));
       for (an_expr* e : {s.constant(7), s.m.expr(ek_this), s.m.expr(ek_super), reference, pattern,
                          s.m.expr(ek_error)}) {
         w.expression_parse(e, w.context());
       }
     },
     {"expression_parse constant", "expression_parse this", "expression_parse super",
      "expression_parse method reference", "expression_parse pattern", "expression_parse error"}},
    {"LambdaWithBlockBody",
     [](Scene& s, RecordingWalker& w) {
       an_expr* lambda = s.m.expr(ek_lambda);
       // The scope is present but leaves no trace in the log; only the block is walked.
       s.m.extension(lambda).lambda_scope = s.m.blockScope(s.body);
       s.m.extension(lambda).lambda_block = s.m.block({s.callStatement("f")});
       w.expression_parse(lambda, w.context());
     },
     cat({{"expression_parse lambda", "statement_parse block"}, callStatement("f")})},
    {"LambdaWithExpressionBody",
     [](Scene& s, RecordingWalker& w) {
       an_expr* lambda = s.m.expr(ek_lambda);
       // With an expression as body there is no statement_parse call. The argument x comes after
       // the three lines of call("g"), showing that the expression is walked in full.
       s.m.extension(lambda).lambda_expr = s.call("g", {s.use("x")});
       w.expression_parse(lambda, w.context());
     },
     cat({{"expression_parse lambda"}, call("g"), var("x")})},
    {"SwitchExpressionWalksLikeASwitchStatement",
     [](Scene& s, RecordingWalker& w) {
       HandModel& m = s.m;
       auto* caseOne = m.arena().make<a_switch_label>();
       caseOne->expr = s.constant(1);
       auto* caseTwo = m.arena().make<a_switch_label>();
       caseTwo->expr = s.constant(2);
       a_statement* arrowValue = m.stmt(stmk_yield);
       arrowValue->expr = s.call("f");
       auto* first = m.arena().make<a_switch_block_statement_group>();
       // The arrow form is walked like the colon form: labels, then statements, with nothing
       // logged for the arrow.
       first->is_arrow = true;
       first->labels = HandModel::chain({caseOne, caseTwo});
       // The group's statement is a yield, which logs its own line and then its expression.
       first->statements = arrowValue;
       auto* byDefault = m.arena().make<a_switch_label>();
       byDefault->is_default = true;
       a_statement* yielded = m.stmt(stmk_yield);
       yielded->expr = s.constant(3);
       auto* second = m.arena().make<a_switch_block_statement_group>();
       second->is_arrow = true;
       second->labels = byDefault;
       // Here the yield is inside a block, so a "statement_parse block" line comes before it.
       second->statements = m.block({yielded});
       an_expr* sw = m.expr(ek_switch);
       // A switch expression keeps its selector in operand and its groups and body block in the
       // extension record, while a switch statement holds them in its own fields. The order of
       // visits is the same.
       sw->operand = s.use("k");
       m.extension(sw).groups = HandModel::chain({first, second});
       // Empty, as in the statement case, and visited last, which gives the final block and null
       // lines.
       m.extension(sw).body_block = m.block({});
       w.expression_parse(sw, w.context());
     },
     cat({{"expression_parse switch"}, var("k"),
          {"expression_parse constant", "expression_parse constant", "statement_parse yield"}, call("f"),
          {"expression_parse null", "statement_parse block", "statement_parse yield", "expression_parse constant",
           "statement_parse block", "statement_parse null"}})},
};
INSTANTIATE_TEST_SUITE_P(Expressions, TraversalTest, ::testing::ValuesIn(kExpressionCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Every operation given a null element logs its own call and nothing more.
TEST(TraversalNullElements, EachOperationStopsAtNull) {
  RecordingWalker w;
  // The walker's own context is passed, so none of the expected lines carries a suffix.
  void* c = w.context();
  w.reference_type_parse(nullptr, c);
  w.unit_type_parse(nullptr, c);
  w.declaration_parse(nullptr, c);
  w.method_parse(nullptr, c);
  w.parameter_parse(nullptr, c);
  w.import_parse(nullptr, c);
  // These calls go through the overrides into the base, so the test also checks that the base
  // accepts null without dereferencing it.
  w.statement_parse(nullptr, c);
  w.local_variable_parse(nullptr, c);
  w.variable_initializer_parse(nullptr, c);
  w.expression_parse(nullptr, c);
  const Lines expected = {"reference_type_parse null", "unit_type_parse null",    "declaration_parse null",
                          "method_parse null",         "parameter_parse null",    "import_parse null",
                          "statement_parse null",      "local_variable_parse null", "variable_initializer_parse null",
                          "expression_parse null"};
  EXPECT_EQ(w.log, expected);
}

// A walk started with any context hands that one on to every nested
// operation, except to a for statement's declaration init, which gets null.
TEST(TraversalContext, CallerContextIsHandedOnExceptToTheForInit) {
  Scene s;
  // The initializer is a call, so the null context can be followed down several levels:
  // declaration, variable, initializer, call and the call's absent object.
  a_variable* i = s.intLocal("i", s.m.init(s.call("start")));
  a_statement* loop = s.m.stmt(stmk_for);
  loop->init_is_statement = true;
  loop->init_statement = s.m.declaration(i, i);
  // Walked after the init, to show that the null context is confined to it: the body's lines are
  // back to "@other". Condition and update are left out and add no lines.
  loop->body = s.callStatement("f");
  s.host->body = s.m.block({loop});

  RecordingWalker w;
  // Only its address matters. It differs from the walker's own context, so each operation that
  // receives it is marked "@other".
  int otherWord = 0;
  w.method_parse(s.host, &otherWord);
  // Lines without a suffix, such as get_type_Name and called_method_parse, come from operations
  // that take no context argument; they say nothing about what was handed on.
  const Lines expected = {"method_parse host @other",
                          "modifier_parse 0x1 @other",
                          "get_type_Name void",
                          "statement_parse block @other",
                          "statement_parse for @other",
                          "statement_parse declaration @null",
                          "get_type_Name int",
                          "local_variable_parse i @null",
                          "variable_initializer_parse plain @null",
                          "expression_parse call @null",
                          "expression_parse null @null",
                          "called_method_parse start",
                          "statement_parse expression @other",
                          "expression_parse call @other",
                          "expression_parse null @other",
                          "called_method_parse f"};
  EXPECT_EQ(w.log, expected);
}

}  // namespace
