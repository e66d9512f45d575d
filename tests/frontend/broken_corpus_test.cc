// Robustness of the front end over broken Java: the hand-written fixtures of
// tests/frontend/broken_corpus (syntax and attribution errors), generated
// inputs of extreme depth and length, and deterministic mutations of JDK
// sources. Each run goes through the whole front end in-process and must end
// with a defined status, count errors where the input is certainly broken,
// and leave a model that keeps the invariants its consumers rely on. A
// checker walks the whole model with its own stack to verify them.
#include <gtest/gtest.h>
#include <minizip/unzip.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "common/temp_dir.h"
#include "frontend/base/diagnostic.h"
#include "frontend/front_end.h"
#include "frontend/syntax/parser.h"

#if defined(__SANITIZE_ADDRESS__)
// There are two ways to learn of the address sanitizer: a predefined macro, or __has_feature. The
// feature test sits in a nested #if because a preprocessor without __has_feature could not parse
// it on the same line as the check that it exists.
#define TAVLIN_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TAVLIN_TEST_ASAN 1
#endif
#endif
#ifdef TAVLIN_TEST_ASAN
#include <sanitizer/common_interface_defs.h>

// The undefined-behaviour sanitizer, built with the address sanitizer here,
// keeps its own death callbacks; ending in abort() lets the crash note below
// run for its reports too.
extern "C" const char* __ubsan_default_options() { return "print_stacktrace=1:abort_on_error=1"; }
#endif

namespace {

// ---- naming the input of a crash -------------------------------------------------------

// A crash ends the whole test binary. Before it does, the input being
// analysed is written to standard error; its files stay behind in their
// temporary directory, so the crash can be reproduced.
char gCurrentInput[4096];
// Indexed by signal number. Holds the action that was in force before the note was installed, so
// that onFatalSignal can put it back.
struct sigaction gPreviousAction[NSIG];

// Runs inside a signal handler or a sanitizer's death callback, so it uses plain write calls on
// static buffers, with no allocation, lock or stdio, any of which could hang or fault again in a
// broken process. The results are stored only to satisfy write's unused-result check, as nothing
// could be done about a failure here.
void writeCrashNote() {
  static constexpr char kPrefix[] = "\n[ crash    ] while analysing ";
  [[maybe_unused]] ssize_t written = write(STDERR_FILENO, kPrefix, sizeof kPrefix - 1);
  written = write(STDERR_FILENO, gCurrentInput, strnlen(gCurrentInput, sizeof gCurrentInput));
  written = write(STDERR_FILENO, "\n", 1);
}

// The previous action is restored before returning, so the second delivery of the signal ends the
// process as it would have without the note. Without that step a fault would re-enter this handler
// forever. The signal is blocked while its handler runs, so the raised abort is delivered once the
// handler has returned.
void onFatalSignal(int signal) {
  writeCrashNote();
  sigaction(signal, &gPreviousAction[signal], nullptr);
  // A fault recurs when the handler returns; an abort must be raised again.
  if (signal == SIGABRT) raise(signal);
}

// Installs the note once: through the sanitizers' death callback where they
// report the fault, through signal handlers (on their own stack, for
// overflows) elsewhere.
void installCrashNote() {
  // The initializer of a function-local static runs exactly once, however many runs are started. A
  // second installation would save onFatalSignal itself as the previous action, and the handler
  // would then restore itself.
  static const bool installed = [] {
    struct sigaction action = {};
    action.sa_handler = onFatalSignal;
    sigemptyset(&action.sa_mask);
#ifdef TAVLIN_TEST_ASAN
    // Here the sanitizer handles the memory faults and calls the note as it dies. SIGABRT still
    // needs the handler, since the watchdog ends a hung run with std::abort.
    __sanitizer_set_death_callback(writeCrashNote);
    sigaction(SIGABRT, &action, &gPreviousAction[SIGABRT]);
#else
    // After a stack overflow the normal stack has no room for a handler, so SA_ONSTACK moves it to
    // this buffer of 1 << 18 = 262144 bytes. The buffer is static because the kernel keeps using
    // its address after the lambda has returned. sigaltstack registers it for the calling thread
    // alone.
    static std::vector<char> alternateStack(std::size_t{1} << 18);
    stack_t stack = {};
    stack.ss_sp = alternateStack.data();
    stack.ss_size = alternateStack.size();
    sigaltstack(&stack, nullptr);
    action.sa_flags = SA_ONSTACK;
    for (int signal : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT}) sigaction(signal, &action, &gPreviousAction[signal]);
#endif
    return true;
  }();
  (void)installed;
}

// A run that has not ended after this long is taken for a hang: the watchdog
// names its input and aborts, instead of a test timeout that names nothing.
constexpr auto kHang = std::chrono::minutes(5);
std::atomic<std::int64_t> gRunStarted{0};  // steady-clock ticks; 0 between runs

// Starts one detached thread for the life of the process. It wakes every second and compares the
// start of the current run with the clock, so a hang is noticed at most about a second after kHang
// has passed. A start of 0 means that no run is in progress and is never taken for a hang.
void startWatchdog() {
  static const bool started = [] {
    std::thread([] {
      for (;;) {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        const std::int64_t since = gRunStarted.load();
        const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
        if (since != 0 && now - since > std::chrono::steady_clock::duration(kHang).count()) {
          static constexpr char kHung[] = "\n[ hang     ] a run has not ended in time";
          // The message does not name the input itself: the abort that follows raises SIGABRT, and
          // its handler writes the note with the input. This is why RunNote installs the crash
          // note before it starts the watchdog.
          [[maybe_unused]] ssize_t written = write(STDERR_FILENO, kHung, sizeof kHung - 1);
          std::abort();
        }
      }
    }).detach();
    return true;
  }();
  (void)started;
}

// Marks the start of a run over paths (what names the input) and its end.
class RunNote {
 public:
  // The order matters: the handlers come first, then the text they print, and the start time last,
  // so the watchdog never times a run whose input is not yet in the buffer. snprintf cuts a long
  // list of paths at 4095 characters and keeps the terminator. The "%s" format keeps a percent
  // sign in a path from being read as a conversion.
  RunNote(const std::string& what, const std::vector<std::string>& paths) {
    installCrashNote();
    startWatchdog();
    std::string note = what;
    for (const std::string& p : paths) note += "\n  " + p;
    std::snprintf(gCurrentInput, sizeof gCurrentInput, "%s", note.c_str());
    gRunStarted = std::chrono::steady_clock::now().time_since_epoch().count();
  }
  ~RunNote() { gRunStarted = 0; }
  RunNote(const RunNote&) = delete;
  RunNote& operator=(const RunNote&) = delete;
};

// ---- the model checker -------------------------------------------------------

// The name of a declaration, for messages.
std::string nameOf(const a_declaration* d) {
  // The name is stored with its length, and a null name is legal, for instance in a model made by
  // hand, where messages then read "call to <unnamed>".
  return d->name == nullptr ? std::string("<unnamed>") : std::string(conv_unicode_to_text(d->name, d->name_length));
}

// Operands an operator takes, or -1 when it says nothing.
int arityOf(an_operator_kind op) {
  // The default makes every operator not listed a binary one, assignments included. A new operator
  // that takes another number of operands has to be added here, or checkOperands will report each
  // correct use of it. The -1 for ok_error switches the count check off.
  switch (op) {
    case ok_error: return -1;
    case ok_parenthesis:
    case ok_post_increment:
    case ok_post_decrement:
    case ok_pre_increment:
    case ok_pre_decrement:
    case ok_unary_plus:
    case ok_negate:
    case ok_complement:
    case ok_not: return 1;
    case ok_conditional: return 3;
    default: return 2;
  }
}

// Walks every source unit of a model and lists the places that break the
// model's invariants. It keeps its own stack and visits each record once, so
// no depth, sharing or cycle can overflow it or make it loop; a chain longer
// than kChainLimit is reported as endless.
class ModelChecker {
 public:
  // 1 << 22 is 4194304 links, far above the longest chains the generated shapes build, with 20,000
  // elements. Only a chain that runs in a circle, or a hugely oversized one, should reach it.
  static constexpr std::size_t kChainLimit = std::size_t{1} << 22;
  static constexpr std::size_t kListedProblems = 12;

  // Does the whole check; the accessors only read its results. The units are walked one after the
  // other, each until the stack is empty, and they share one set of seen records, so a record
  // reachable from two units is checked under the first. With a null xref the line range is empty,
  // and every expression and every positioned declaration then counts as outside its file.
  ModelChecker(const a_compilation_unit* units, const a_line_number_xref_entry* xref) {
    std::size_t steps = 0;
    for (const a_compilation_unit* u = units; u != nullptr; u = u->next) {
      if (++steps > kChainLimit) {
        report(nullptr, 0, "the chain of compilation units does not end");
        break;
      }
      if (u->kind != cuk_java_source) continue;
      const a_line_number_xref_entry* lines = xref == nullptr ? nullptr : &xref[u->line_xref_index];
      _units.push_back(Unit{u->file_name == nullptr ? "<no file>" : u->file_name, lines ? lines->first_sequence : 0,
                            lines ? lines->last_sequence : 0});
      if (u->scope == nullptr) {
        report(&_units.back(), 0, "source unit without a scope");
        continue;
      }
      push(Item::Scope, u->scope, &_units.back(), 0);
      run();
    }
    // An anonymous class is also listed in a block scope.
    for (const auto& [type, at] : _anonymousClasses) {
      // This has to wait until all units are walked, since the expression that creates a class may
      // be visited before or after the block scope that lists it.
      if (!_listedInBlocks.contains(type)) report(at, "anonymous class not listed in a block scope");
    }
  }

  std::size_t problemCount() const { return _problemCount; }
  // Methods that must have had a body in source but have none in the model
  // (a fault only where the run reported no error, as a missing body is one).
  const std::vector<std::string>& bodiless() const { return _bodiless; }
  // Method and initializer bodies found: zero until bodies are bound.
  std::size_t bodies() const { return _bodies; }
  std::size_t expressions() const { return _expressions; }
  std::size_t records() const { return _seen.size(); }
  // The first problems, one a line.
  std::string listing() const {
    // The text is capped but the count is not: 15 problems give 12 lines and then "... 3 more".
    std::string out;
    for (const std::string& p : _problems) out += "  " + p + "\n";
    if (_problemCount > _problems.size()) {
      out += "  ... " + std::to_string(_problemCount - _problems.size()) + " more\n";
    }
    return out;
  }

 private:
  struct Unit {
    std::string file;
    unsigned int first = 0;  // line n of the file is position first + n
    unsigned int last = 0;
    bool holds(unsigned int position) const { return position > first && position <= last; }
  };
  struct Item {
    enum Kind { Scope, Declaration, Statement, Expression, Initializer, Group, Catch } kind;
    const void* node;
    const Unit* unit;
    unsigned int where;  // the nearest position known, for messages
  };

  // A null node is ignored, so callers can push optional parts without testing them. The record is
  // marked as seen when it is pushed, not when it is popped, so it enters the stack at most once
  // even if several parents refer to it before its turn. This is what ends the walk on a cyclic
  // model.
  void push(Item::Kind kind, const void* node, const Unit* unit, unsigned int where) {
    if (node != nullptr && _seen.insert(node).second) _stack.push_back(Item{kind, node, unit, where});
  }

  // Calls visit on each element of a chain through link, up to kChainLimit.
  template <typename T, typename Link, typename Visit>
  void eachOf(T* first, Link link, const Item& at, const char* chain, Visit visit) {
    // The link is a pointer to the member that leads to the next element, so one loop serves every
    // record type. The elements before the limit are still visited when a chain proves endless,
    // which costs little because push drops the repeats.
    std::size_t steps = 0;
    for (T* p = first; p != nullptr; p = p->*link) {
      if (++steps > kChainLimit) {
        report(at, std::string(chain) + " chain does not end");
        return;
      }
      visit(p);
    }
  }

  // "file:line" of a position, as far as it is known.
  static std::string placeOf(const Unit* unit, unsigned int position) {
    std::string place = unit == nullptr ? std::string("<model>") : unit->file;
    if (unit != nullptr && unit->holds(position)) place += ":" + std::to_string(position - unit->first);
    return place;
  }

  void report(const Unit* unit, unsigned int where, const std::string& what) {
    ++_problemCount;
    if (_problems.size() < kListedProblems) _problems.push_back(placeOf(unit, where) + ": " + what);
  }
  void report(const Item& at, const std::string& what) { report(at.unit, at.where, what); }

  // Pending work is kept in a heap vector, so a deeply nested model makes the vector longer and
  // not the call stack. The kind of an item decides the cast of its node, so whoever pushes must
  // name the kind that fits the record.
  void run() {
    while (!_stack.empty()) {
      // The item is copied before it is popped, because the checks push further items and the
      // vector may move its storage while the item is still in use.
      const Item item = _stack.back();
      _stack.pop_back();
      switch (item.kind) {
        case Item::Scope: checkScope(static_cast<const a_scope*>(item.node), item); break;
        case Item::Declaration: checkDeclaration(static_cast<const a_declaration*>(item.node), item); break;
        case Item::Statement: checkStatement(static_cast<const a_statement*>(item.node), item); break;
        case Item::Expression: checkExpression(static_cast<const an_expr*>(item.node), item); break;
        case Item::Initializer: checkInitializer(static_cast<const a_variable_initializer*>(item.node), item); break;
        case Item::Group: checkGroup(static_cast<const a_switch_block_statement_group*>(item.node), item); break;
        case Item::Catch: checkCatch(static_cast<const a_catch_clause*>(item.node), item); break;
      }
    }
  }

  // A declaration's position lies in the lines of its file; 0 marks one the
  // front end declared without source text.
  void checkPosition(const a_declaration* d, unsigned int position, const Item& at) {
    // Declarations marked as errors are passed as well, as they are placeholders and not something
    // read from the file.
    if (d->is_error || position == 0 || at.unit == nullptr || at.unit->holds(position)) return;
    report(at, "declaration " + nameOf(d) + " at position " + std::to_string(position) + ", outside its file");
  }

  // A body: a block statement, when present.
  void checkBody(const a_statement* body, const Item& at, const char* owner) {
    // Counts the body before judging its kind, so a body that is not a block still adds to the
    // total. A null body is no fault here; for methods the caller records it separately.
    if (body == nullptr) return;
    ++_bodies;
    if (body->kind != stmk_block) {
      report(at, std::string(owner) + " body of statement kind " + std::to_string(body->kind));
    }
    push(Item::Statement, body, at.unit, at.where);
  }

  void checkScope(const a_scope* s, const Item& at) {
    // sk_block is taken as the highest valid scope kind. A scope with a kind above it is reported
    // and left alone, as its other fields may be meaningless.
    if (s->kind > sk_block) {
      report(at, "scope of kind " + std::to_string(s->kind));
      return;
    }
    eachOf(s->declarations, &a_declaration::next, at, "declaration", [&](const a_declaration* d) {
      // The test for local types is made here, while the scope is at hand. Once pushed, a
      // declaration no longer tells which scope listed it.
      if (s->kind == sk_block && (d->kind == dk_class || d->kind == dk_interface)) checkLocalType(d, at);
      push(Item::Declaration, d, at.unit, at.where);
    });
    eachOf(s->first_child, &a_scope::next_sibling, at, "child scope",
           [&](const a_scope* c) { push(Item::Scope, c, at.unit, at.where); });
  }

  // Whether valid source gives the method a body: not one the front end
  // declared itself, nor abstract or native, nor an abstract interface method.
  static bool mustHaveBody(const a_method* m) {
    if (m->is_implicit || m->is_error || (m->modifiers & (MOD_ABSTRACT | MOD_NATIVE)) != 0) return false;
    // The owner is the type whose member scope holds the method. A method that cannot be traced to
    // a class or interface in this way is never required to have a body.
    const a_declaration* owner = m->scope == nullptr ? nullptr : m->scope->declaration;
    if (owner == nullptr) return false;
    if (owner->kind == dk_class) return true;
    return owner->kind == dk_interface && (m->is_default || (m->modifiers & (MOD_STATIC | MOD_PRIVATE)) != 0);
  }

  // The classes of a block scope are local or anonymous.
  void checkLocalType(const a_declaration* d, const Item& at) {
    // The class is noted as listed even if it proves to be marked wrongly, so one mistake does not
    // also produce the report about unlisted anonymous classes.
    const auto* t = static_cast<const a_reference_type*>(d);
    _listedInBlocks.insert(t);
    if (!t->is_local && !t->is_anonymous) {
      report(at, "class " + nameOf(t) + " of a block scope neither local nor anonymous");
    }
  }

  // The item comes by value so that its position can be narrowed to this declaration. Whatever is
  // pushed from here on inherits the narrower place, and the caller's item stays as it was.
  void checkDeclaration(const a_declaration* d, Item at) {
    switch (d->kind) {
      case dk_class:
      case dk_interface: {
        const auto* t = static_cast<const a_reference_type*>(d);
        checkPosition(t, t->position, at);
        at.where = t->position;
        push(Item::Scope, t->members, at.unit, at.where);
        break;
      }
      case dk_method: {
        const auto* m = static_cast<const a_method*>(d);
        checkPosition(m, m->position, at);
        at.where = m->position;
        checkBody(m->body, at, "method");
        // A missing body is only recorded and not reported, because the checker does not know
        // whether the run counted errors. expectSound decides that later. The list stops at 12
        // entries, which is enough for a failure message.
        if (m->body == nullptr && mustHaveBody(m) && _bodiless.size() < kListedProblems) {
          _bodiless.push_back(placeOf(at.unit, m->position) + ": " + nameOf(m));
        }
        push(Item::Scope, m->parameters, at.unit, at.where);
        break;
      }
      case dk_initialization_block: {
        const auto* b = static_cast<const an_initialization_block*>(d);
        checkPosition(b, b->position, at);
        at.where = b->position;
        checkBody(b->body, at, "initializer");
        break;
      }
      case dk_variable: {
        const auto* v = static_cast<const a_variable*>(d);
        checkPosition(v, v->position, at);
        push(Item::Initializer, v->initializer, at.unit, v->position);
        break;
      }
      case dk_package:
      case dk_array:
      case dk_label:
      case dk_overload_set: break;
      default: report(at, "declaration " + nameOf(d) + " of kind " + std::to_string(d->kind));
    }
  }

  void checkInitializer(const a_variable_initializer* i, const Item& at) {
    // A plain initializer must have an expression, while an array initializer may be empty, as in
    // { }. The elements are pushed as initializers of their own, so braces nested hundreds deep
    // need no recursion.
    if (!i->is_array) {
      if (i->expr == nullptr) report(at, "initializer without an expression");
      push(Item::Expression, i->expr, at.unit, at.where);
      return;
    }
    eachOf(i->elements, &a_variable_initializer::next, at, "array element",
           [&](const a_variable_initializer* e) { push(Item::Initializer, e, at.unit, at.where); });
  }

  void needStatement(const a_statement* s, const Item& at, const char* what) {
    if (s == nullptr) report(at, std::string("statement without its ") + what);
    push(Item::Statement, s, at.unit, at.where);
  }
  // A missing block is reported once, by needStatement, because optionalBlock accepts null and
  // adds only the test of the kind. Both push the statement, and the second push has no effect
  // since the record is already seen.
  void needBlock(const a_statement* s, const Item& at, const char* what) {
    needStatement(s, at, what);
    optionalBlock(s, at, what);
  }
  void optionalBlock(const a_statement* s, const Item& at, const char* what) {
    if (s != nullptr && s->kind != stmk_block) {
      report(at, std::string(what) + " of statement kind " + std::to_string(s->kind));
    }
    push(Item::Statement, s, at.unit, at.where);
  }
  void needExpression(const an_expr* e, const Item& at, const char* what) {
    if (e == nullptr) report(at, std::string("no ") + what);
    push(Item::Expression, e, at.unit, at.where);
  }
  void expressionChain(const an_expr* first, const Item& at, const char* what) {
    eachOf(first, &an_expr::next, at, what, [&](const an_expr* e) { push(Item::Expression, e, at.unit, at.where); });
  }
  void statementChain(const a_statement* first, const Item& at, const char* what) {
    eachOf(first, &a_statement::next, at, what,
           [&](const a_statement* s) { push(Item::Statement, s, at.unit, at.where); });
  }

  void checkStatement(const a_statement* s, Item at) {
    // A statement without a position in the file keeps the place of what encloses it and is not a
    // fault. Expressions are held to a stricter rule in checkExpression.
    if (at.unit != nullptr && at.unit->holds(s->position)) at.where = s->position;
    // Labels have no parts to push. The empty visitor still makes the walk find a chain that never
    // ends.
    eachOf(s->labels, &a_label::next_label, at, "label", [](const a_label*) {});
    switch (s->kind) {
      case stmk_error:
      case stmk_empty:
      case stmk_break:
      case stmk_continue: break;
      case stmk_block:
        if (s->scope == nullptr) report(at, "block without a scope");
        push(Item::Scope, s->scope, at.unit, at.where);
        statementChain(s->statements, at, "block statement");
        break;
      case stmk_declaration: checkDeclarationStatement(s, at); break;
      case stmk_expression: needExpression(s->expr, at, "expression of an expression statement"); break;
      case stmk_if:
        needExpression(s->expr, at, "if condition");
        needStatement(s->then_statement, at, "then part");
        push(Item::Statement, s->else_statement, at.unit, at.where);
        break;
      case stmk_while:
      case stmk_do:
        needExpression(s->expr, at, "loop condition");
        needStatement(s->body, at, "loop body");
        break;
      case stmk_for:
        // The flag tells which of the two init chains is in use, and only that one is read. The
        // condition is pushed without being required, since for (;;) has none, but the body must
        // be there, if only as an empty statement.
        if (s->init_is_statement) {
          statementChain(s->init_statement, at, "for init statement");
        } else {
          expressionChain(s->init_expr, at, "for init expression");
        }
        push(Item::Expression, s->expr, at.unit, at.where);
        expressionChain(s->update, at, "for update");
        needStatement(s->body, at, "loop body");
        break;
      case stmk_switch:
        needExpression(s->expr, at, "switch selector");
        eachOf(s->groups, &a_switch_block_statement_group::next, at, "switch group",
               [&](const a_switch_block_statement_group* g) { push(Item::Group, g, at.unit, at.where); });
        optionalBlock(s->body_block, at, "switch body");
        break;
      // A bare return has no expression, so its absence is accepted here, unlike for throw and
      // yield.
      case stmk_return: push(Item::Expression, s->expr, at.unit, at.where); break;
      case stmk_throw: needExpression(s->expr, at, "thrown expression"); break;
      case stmk_yield: needExpression(s->expr, at, "yielded expression"); break;
      case stmk_synchronized:
        needExpression(s->expr, at, "lock of synchronized");
        needStatement(s->body, at, "synchronized body");
        break;
      case stmk_try:
        needBlock(s->try_block, at, "try block");
        eachOf(s->catches, &a_catch_clause::next, at, "catch clause",
               [&](const a_catch_clause* c) { push(Item::Catch, c, at.unit, at.where); });
        optionalBlock(s->finally_block, at, "finally block");
        break;
      case stmk_assert:
        needExpression(s->expr, at, "assert condition");
        push(Item::Expression, s->detail, at.unit, at.where);
        break;
      default: report(at, "statement of kind " + std::to_string(s->kind));
    }
  }

  // The variables of a declaration statement run from first to last.
  void checkDeclarationStatement(const a_statement* s, const Item& at) {
    // The variables are linked through the same next field that chains all declarations of a
    // scope, so the chain may go on past this statement and last_variable marks where to stop. For
    // int a, b; the walk takes a, then b, and returns. Reaching null or the step limit first means
    // that the last variable does not come after the first.
    if (s->first_variable == nullptr || s->last_variable == nullptr) {
      report(at, "declaration statement without its variables");
      return;
    }
    std::size_t steps = 0;
    for (const a_declaration* d = s->first_variable;; d = d->next) {
      if (d == nullptr || ++steps > kChainLimit) {
        report(at, "declaration statement whose last variable does not follow its first");
        return;
      }
      if (d->kind != dk_variable) {
        report(at, "declaration statement declaring " + nameOf(d) + " of kind " + std::to_string(d->kind));
        return;
      }
      push(Item::Declaration, d, at.unit, at.where);
      if (d == s->last_variable) return;
    }
  }

  void checkGroup(const a_switch_block_statement_group* g, const Item& at) {
    // Either part of a label may be null, and push then ignores it.
    eachOf(g->labels, &a_switch_label::next, at, "case label", [&](const a_switch_label* l) {
      push(Item::Expression, l->expr, at.unit, at.where);
      push(Item::Expression, l->guard, at.unit, at.where);
    });
    statementChain(g->statements, at, "switch group statement");
  }

  void checkCatch(const a_catch_clause* c, const Item& at) {
    // A missing parameter is reported here and the push below then does nothing. A parameter of
    // the wrong kind is still pushed and is checked as whatever kind it claims to be.
    if (c->parameter == nullptr) {
      report(at, "catch clause without a parameter");
    } else if (c->parameter->kind != dk_variable) {
      report(at, "catch parameter of kind " + std::to_string(c->parameter->kind));
    }
    push(Item::Declaration, c->parameter, at.unit, at.where);
    needBlock(c->block, at, "catch block");
  }

  // A called or referenced declaration: a method, an overload set with its
  // candidates, or a placeholder marked as an error.
  bool isMethodLike(const a_declaration* d) {
    // The error mark is tested first, so a placeholder is accepted whatever its kind. For an
    // overload set only the first candidate is looked at, and a set without candidates does not
    // count as a method.
    if (d->is_error || d->kind == dk_method) return true;
    if (d->kind != dk_overload_set) return false;
    const a_method* first = static_cast<const an_overload_set*>(d)->first_method;
    return first != nullptr && first->kind == dk_method;
  }

  // An expression must always lie within its file: position 0 is reported here, while
  // checkPosition lets it pass for declarations. After such a report the enclosing place is kept
  // for further messages. A kind past ek_pattern ends the check, since the kind decides how the
  // other fields are to be read.
  void checkExpression(const an_expr* e, Item at) {
    ++_expressions;
    if (at.unit != nullptr) {
      if (at.unit->holds(e->position)) {
        at.where = e->position;
      } else {
        report(at, "expression of kind " + std::to_string(e->kind) + " at position " + std::to_string(e->position) +
                       ", outside its file");
      }
    }
    if (e->kind > ek_pattern) {
      report(at, "expression of kind " + std::to_string(e->kind));
      return;
    }
    checkType(e, at);
    checkOperands(e, at);
    pushParts(e, at);
  }

  void checkType(const an_expr* e, const Item& at) {
    const std::string what = "expression of kind " + std::to_string(e->kind);
    // An expression needs a type even after errors. The declaration is demanded only of class,
    // interface and array types; primitive types, such as the int of the model made by hand, have
    // none.
    if (e->type == nullptr) {
      report(at, what + " without a type");
    } else if (e->type->kind > tk_null) {
      report(at, what + " with a type of kind " + std::to_string(e->type->kind));
    } else if ((e->type->kind == tk_class || e->type->kind == tk_interface || e->type->kind == tk_array) &&
               e->type->declaration == nullptr) {
      report(at, what + " of a reference type without its declaration");
    }
  }

  // Checks what each kind requires of its own fields. Following the references is left to
  // pushParts, so a fault found here does not keep the parts below from being checked.
  void checkOperands(const an_expr* e, const Item& at) {
    switch (e->kind) {
      case ek_constant:
        if (e->constant == nullptr) {
          report(at, "constant expression without its constant");
        } else if (e->constant->kind > ck_null) {
          report(at, "constant of kind " + std::to_string(e->constant->kind));
        }
        break;
      case ek_variable:
        if (e->variable == nullptr) {
          report(at, "variable expression without a variable");
        } else if (e->variable->kind != dk_variable) {
          report(at,
                 "variable expression naming " + nameOf(e->variable) + " of kind " + std::to_string(e->variable->kind));
        }
        break;
      case ek_call:
        if (e->method == nullptr) {
          report(at, "call without a method");
        } else if (!isMethodLike(e->method)) {
          report(at, "call to " + nameOf(e->method) + " of kind " + std::to_string(e->method->kind));
        }
        break;
      case ek_new:
      case ek_explicit_constructor_invocation:
        // A null constructor is accepted, in contrast to the null method of a call, which is a
        // fault.
        if (e->constructor != nullptr && !isMethodLike(e->constructor)) {
          report(at, "constructor " + nameOf(e->constructor) + " of kind " + std::to_string(e->constructor->kind));
        }
        // The class is kept together with the place of the expression that creates it, because the
        // test for its listing in a block scope comes after the walk, when this item is long gone.
        if (const a_reference_type* anonymous = anonymous_class_of(e)) {
          if (!anonymous->is_anonymous) report(at, "class " + nameOf(anonymous) + " not marked anonymous");
          _anonymousClasses.emplace_back(anonymous, at);
        }
        break;
      case ek_method_reference:
        if (const a_declaration* referenced = referenced_of(e); referenced != nullptr && !isMethodLike(referenced)) {
          report(at, "method reference to " + nameOf(referenced) + " of kind " + std::to_string(referenced->kind));
        }
        break;
      case ek_operation: {
        // The range is tested before arityOf is asked, since its default would claim two operands
        // for a meaningless operator. The break leaves only this switch, and the operands are
        // still walked afterwards.
        if (e->operator_kind > ok_xor_assign) {
          report(at, "operation of operator kind " + std::to_string(e->operator_kind));
          break;
        }
        std::size_t count = 0;
        eachOf(e->operands, &an_expr::next, at, "operand", [&](const an_expr*) { ++count; });
        const int arity = arityOf(e->operator_kind);
        // For b ? i : 0 the chain holds three operands and the arity is 3. A negated expression
        // with two operands would be reported as "with 2 operands".
        if (arity >= 0 && count != static_cast<std::size_t>(arity)) {
          report(at, "operator " + std::to_string(e->operator_kind) + " with " + std::to_string(count) + " operands");
        }
        break;
      }
      case ek_cast:
      case ek_instanceof: needExpression(e->operand, at, "operand of a cast or instanceof"); break;
      case ek_switch: needExpression(e->operand, at, "selector of a switch expression"); break;
      case ek_lambda: {
        // A lambda has either a block or a single expression as its body. Only having neither is a
        // fault, and a block body must really be a block statement.
        const a_statement* body = lambda_block_of(e);
        if (body == nullptr && lambda_expr_of(e) == nullptr) report(at, "lambda without a body");
        if (body != nullptr && body->kind != stmk_block) report(at, "lambda body not a block");
        break;
      }
      default: break;
    }
  }

  // Everything an expression owns, whatever its kind.
  void pushParts(const an_expr* e, const Item& at) {
    // All parts are taken whatever the kind of the expression, so a part hanging on an expression
    // that should not have it is checked too. Most of them are null for any one expression and
    // vanish in push.
    for (const an_expr* part :
         {e->unfolded, e->object, e->enclosing_object, e->operand, lambda_expr_of(e), pattern_of(e)}) {
      push(Item::Expression, part, at.unit, at.where);
    }
    expressionChain(e->arguments, at, "argument");
    expressionChain(e->dimensions, at, "dimension");
    expressionChain(e->operands, at, "operand");
    expressionChain(subpatterns_of(e), at, "subpattern");
    push(Item::Initializer, e->initializer, at.unit, at.where);
    push(Item::Declaration, anonymous_class_of(e), at.unit, at.where);
    push(Item::Declaration, pattern_variable_of(e), at.unit, at.where);
    push(Item::Scope, lambda_scope_of(e), at.unit, at.where);
    push(Item::Statement, lambda_block_of(e), at.unit, at.where);
    eachOf(groups_of(e), &a_switch_block_statement_group::next, at, "switch group",
           [&](const a_switch_block_statement_group* g) { push(Item::Group, g, at.unit, at.where); });
    // Only a switch expression is required to have a block here. For any other kind the statement
    // is just pushed, and for a switch the push that follows repeats one already made, to no
    // effect.
    if (e->kind == ek_switch) optionalBlock(body_block_of(e), at, "switch body");
    push(Item::Statement, body_block_of(e), at.unit, at.where);
  }

  std::deque<Unit> _units;  // stable addresses: items point at them
  std::vector<Item> _stack;
  std::unordered_set<const void*> _seen;
  std::unordered_set<const a_reference_type*> _listedInBlocks;
  std::vector<std::pair<const a_reference_type*, Item>> _anonymousClasses;  // and where they were created
  std::vector<std::string> _problems;
  std::vector<std::string> _bodiless;
  std::size_t _problemCount = 0;
  std::size_t _bodies = 0;
  std::size_t _expressions = 0;
};

// ---- running the front end -------------------------------------------------------

// What the diagnostics of a run looked like; the writer keeps them off the
// test's output.
struct DiagnosticTally {
  int unknownNumbers = 0;          // numbers without a message text
  std::vector<std::string> first;  // the first few, for failure messages
};
// The diagnostic writer is a plain function without an object of its own, so its results have to
// be collected in a global. Each QuietDiagnostics starts it afresh.
DiagnosticTally gTally;

void tallyDiagnostic(const frontend::Diagnostic& d) {
  if (frontend::englishMessageText(d.number).empty()) ++gTally.unknownNumbers;
  if (gTally.first.size() < 4) {
    bool allUsed = true;
    std::string text;
    for (char16_t c : frontend::expandFillIns(frontend::englishMessageText(d.number), d.fillIns, &allUsed)) {
      // Each UTF-16 unit outside ASCII becomes one question mark, so a character made of a
      // surrogate pair shows as two. The text is meant for failure messages only.
      text += c < 0x80 ? static_cast<char>(c) : '?';
    }
    gTally.first.push_back((d.hasPosition ? "line " + std::to_string(d.line) + ": " : std::string()) + text);
  }
}

class QuietDiagnostics {
 public:
  // The tally is cleared before the writer is set, so no diagnostic of the new run can be lost or
  // be added to the counts of the previous one.
  QuietDiagnostics() {
    gTally = {};
    frontend::setDiagnosticWriter(tallyDiagnostic);
  }
  ~QuietDiagnostics() { frontend::setDiagnosticWriter(nullptr); }
  QuietDiagnostics(const QuietDiagnostics&) = delete;
  QuietDiagnostics& operator=(const QuietDiagnostics&) = delete;
};

// Whether an input is certainly broken, so errors must be counted.
enum class Expect {
  SyntaxError,  // a syntax or lexical error: always reported
  Error,        // an error found by attribution: always reported
  Any,          // may be valid Java: only a sound end and a sound model
};

struct Outcome {
  int status = -1;
  int errors = 0;
  DiagnosticTally diagnostics;
  std::size_t problems = 0;
  std::string listing;
  std::vector<std::string> bodiless;
  std::size_t bodies = 0;
  std::size_t expressions = 0;
  std::size_t records = 0;
};

// Runs the front end once, as its command line would, then checks the model it left and returns
// plain copies of the results. The note is the first local and so is destroyed last, which means
// that a crash or hang in the checker is also blamed on this input.
Outcome analyse(const std::vector<std::string>& paths, const std::string& what) {
  const RunNote note(what, paths);
  std::vector<std::string> args = {"tavlinjfe", "--no_strict", "--no_warnings", "--use_class_files"};
  args.insert(args.end(), paths.begin(), paths.end());
  // The pointers lead into the strings of args, which must not change from here on. The closing
  // null follows the convention for argv and is not counted in the argument count, which comes
  // from args.
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  Outcome out;
  {
    QuietDiagnostics quiet;
    fe_init();
    out.status = proc_command_line(static_cast<int>(args.size()), argv.data());
    // The analysis is skipped if the command line was refused, and the status of that step is then
    // the outcome.
    if (out.status == kFrontEndOk) out.status = front_end();
    out.errors = front_end_error_count();
    out.diagnostics = gTally;
  }
  // The model is found through global variables. It is checked before returning, and everything
  // kept in the outcome is a number or a string, so the outcome does not refer to the model and
  // stays valid when the next run starts.
  const ModelChecker checker(compilation_units, line_number_xref);
  out.problems = checker.problemCount();
  out.listing = checker.listing();
  out.bodiless = checker.bodiless();
  out.bodies = checker.bodies();
  out.expressions = checker.expressions();
  out.records = checker.records();
  return out;
}

std::string firstDiagnostics(const Outcome& o) {
  std::string out;
  for (const std::string& d : o.diagnostics.first) out += "  " + d + "\n";
  return out;
}

// The checks every run must pass.
void expectSound(const Outcome& o, Expect expect, const std::string& what) {
  // Two endings are defined: a normal one and an early termination. The second is accepted only
  // with at least one error counted, since stopping without a reason given would leave the user
  // with nothing.
  EXPECT_TRUE(o.status == kFrontEndOk || o.status == kFrontEndTerminated) << what << ": status " << o.status;
  if (o.status == kFrontEndTerminated) {
    EXPECT_GT(o.errors, 0) << what << ": terminated without an error";
  }
  EXPECT_EQ(o.problems, 0u) << what << ": the model breaks its invariants:\n"
                            << o.listing << "after the diagnostics:\n"
                            << firstDiagnostics(o);
  EXPECT_EQ(o.diagnostics.unknownNumbers, 0) << what << ": diagnostics with unknown message numbers";
  if (expect != Expect::Any) {
    EXPECT_GT(o.errors, 0) << what << ": broken, but no error was reported";
  }
  // Methods without bodies are a fault only in a run without errors, because after an error the
  // source itself may lack the body.
  if (o.errors == 0) {
    std::string methods;
    for (const std::string& m : o.bodiless) methods += "  " + m + "\n";
    EXPECT_TRUE(o.bodiless.empty()) << what << ": methods without their bodies:\n" << methods;
  }
}

// What a series of runs covered, printed at its end.
class Coverage {
 public:
  explicit Coverage(const char* what) : _what(what) {}
  // Prints from the destructor, so the summary appears even when a fatal assertion leaves the test
  // early.
  ~Coverage() {
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - _start).count();
    std::printf("[ broken   ] %s: %zu runs (%zu certainly broken), %zu model records checked, %zu bodies, "
                "%zu expressions, %.1f s\n",
                _what, _runs, _certain, _records, _bodies, _expressions, seconds);
  }
  Coverage(const Coverage&) = delete;
  Coverage& operator=(const Coverage&) = delete;

  void add(const Outcome& o, Expect expect) {
    ++_runs;
    // Only a syntax error counts as certainly broken in the summary. Inputs marked Error must also
    // report an error, but expectSound sees to that and they are not counted here.
    _certain += expect == Expect::SyntaxError ? 1 : 0;
    _records += o.records;
    _bodies += o.bodies;
    _expressions += o.expressions;
  }

 private:
  const char* _what;
  std::chrono::steady_clock::time_point _start = std::chrono::steady_clock::now();
  std::size_t _runs = 0;
  std::size_t _certain = 0;
  std::size_t _records = 0;
  std::size_t _bodies = 0;
  std::size_t _expressions = 0;
};

// ---- the hand-written fixtures -------------------------------------------------------

struct Fixture {
  std::string path;
  Expect expect = Expect::Any;
};

std::string readText(const std::filesystem::path& path) {
  // A file that cannot be opened yields an empty text, which for a fixture then fails the test of
  // its first line. Binary mode and the stream buffer iterators keep every byte, line ends
  // included.
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The fixtures in name order; each starts with "// expect: syntax-error",
// "// expect: error" or "// expect: any". A fixture without one is a failure.
std::vector<Fixture> loadFixtures() {
  std::vector<Fixture> out;
  for (const auto& entry : std::filesystem::directory_iterator(TAVLIN_BROKEN_CORPUS_DIR)) {
    if (entry.path().extension() != ".java") continue;
    const std::string text = readText(entry.path());
    // Without any newline the whole text is the header. The comparisons below are exact, so a
    // trailing blank or a carriage return makes the line invalid.
    const std::string header = text.substr(0, text.find('\n'));
    Fixture f{entry.path().string()};
    if (header == "// expect: syntax-error") {
      f.expect = Expect::SyntaxError;
    } else if (header == "// expect: error") {
      f.expect = Expect::Error;
    } else if (header == "// expect: any") {
      f.expect = Expect::Any;
    } else {
      // Records the failure and goes on, so one bad fixture does not keep the others from running.
      ADD_FAILURE() << f.path << ": the first line must say what to expect, not \"" << header << "\"";
      continue;
    }
    out.push_back(std::move(f));
  }
  // A directory is iterated in no particular order; sorting makes the runs, and the combined
  // command line, the same everywhere.
  std::sort(out.begin(), out.end(), [](const Fixture& a, const Fixture& b) { return a.path < b.path; });
  return out;
}

TEST(BrokenCorpus, HandWrittenFixturesOneByOne) {
  const std::vector<Fixture> fixtures = loadFixtures();
  // The minimum guards against passing with nothing tested when the directory is empty or was set
  // wrongly.
  ASSERT_GE(fixtures.size(), 20u) << "fixtures missing from " << TAVLIN_BROKEN_CORPUS_DIR;
  Coverage coverage("hand-written fixtures");
  for (const Fixture& f : fixtures) {
    SCOPED_TRACE(f.path);
    const Outcome o = analyse({f.path}, f.path);
    expectSound(o, f.expect, f.path);
    coverage.add(o, f.expect);
  }
}

TEST(BrokenCorpus, HandWrittenFixturesTogether) {
  // One run over all of them: the same class names in many files, types of
  // one file used by another.
  std::vector<std::string> paths;
  for (const Fixture& f : loadFixtures()) paths.push_back(f.path);
  ASSERT_FALSE(paths.empty());
  // The expectation holds for the run as a whole: a single broken file among the fixtures is
  // enough to require an error.
  expectSound(analyse(paths, "all fixtures together"), Expect::SyntaxError, "all fixtures together");
}

// ---- generated inputs of extreme depth and length -------------------------------------

std::string repeat(std::string_view piece, std::size_t n) {
  std::string out;
  out.reserve(piece.size() * n);
  for (std::size_t i = 0; i < n; ++i) out += piece;
  return out;
}

// piece, n times, separated by separator.
std::string joined(std::string_view piece, std::string_view separator, std::size_t n) {
  // Three pieces "i" with " + " between them give "i + i + i". The text starts with one piece, so
  // even a count of 0 yields one.
  std::string out(piece);
  for (std::size_t i = 1; i < n; ++i) (out += separator) += piece;
  return out;
}

// Nesting just inside the parser's limit, leaving room for the enclosing
// class, method and statement.
constexpr std::size_t kNearLimit = frontend::Parser::kMaxNesting - 16;
// Five times the limit. The shapes using it are named for 5,000 levels, which matches a limit of
// 1000; if the limit changes, the names have to change with it.
constexpr std::size_t kBeyondLimit = 5 * frontend::Parser::kMaxNesting;

// Supplies the names the shapes refer to: an object a, a boolean b and an int i. The Object result
// lets a shape return a, or a number that is boxed.
std::string inMethod(const std::string& body) {
  return "class G {\n  Object f(Object a, boolean b, int i) {\n" + body + "\n  }\n}\n";
}

struct Shape {
  const char* name;
  Expect expect;
  // A function and not a string, so the large texts are built one at a time, when their turn
  // comes, and not all together when the program starts.
  std::function<std::string()> text;
};

// A shape is marked Error or SyntaxError only if its text cannot be valid Java. Deep but correct
// source is marked Any, because the front end may either accept it or refuse it for its depth, and
// both are sound.
const Shape kShapes[] = {
    {"parentheses near the nesting limit", Expect::Any,
     [] { return inMethod("return " + repeat("(", kNearLimit) + "1" + repeat(")", kNearLimit) + ";"); }},
    {"5,000 nested parentheses", Expect::Any,
     [] { return inMethod("return " + repeat("(", kBeyondLimit) + "1" + repeat(")", kBeyondLimit) + ";"); }},
    {"20,000-term sums in a field and a method", Expect::Any,
     [] {
       // Addition groups to the left, so 20,000 terms make a tree 19,999 additions deep. Any step
       // that recursed once for each operand would need that much stack. The sum stands in a field
       // initializer and in a method body.
       const std::string sum = joined("i", " + ", 20000);
       return "class S {\n  int i = 1;\n  int f = " + sum + ";\n  int g() { return " + sum + "; }\n}\n";
     }},
    {"20,000-term string concatenation of constants", Expect::Any,
     [] { return "class S {\n  static final String T = " + joined("\"t\"", " + ", 20000) + ";\n}\n"; }},
    {"3,000 chained calls", Expect::Any,
     [] { return "class C {\n  C b() { return this; }\n  C f() { return b()" + repeat(".b()", 3000) + "; }\n}\n"; }},
    {"3,000 chained calls of a missing method", Expect::Error,
     [] { return inMethod("return a.b()" + repeat(".b()", 3000) + ";"); }},
    {"1,000 chained field accesses on an unknown name", Expect::Error,
     [] { return inMethod("return nothing" + repeat(".x", 1000) + ";"); }},
    {"20,000 arguments to a missing method", Expect::Error,
     [] { return inMethod("missing(" + joined("i", ", ", 20000) + ");\nreturn a;"); }},
    {"20,000 arguments to a variable-arity method", Expect::Any,
     [] { return "class V {\n  void g(int... x) {}\n  void f(int i) { g(" + joined("i", ", ", 20000) + "); }\n}\n"; }},
    {"200 overloads and a call that fits none", Expect::Error,
     [] {
       // Overload n takes n int parameters, so there are 1 + 2 + ... + 200 = 20100 of them in all.
       // The call passes a single string: 199 overloads fail on the number of arguments, and the
       // one with a single parameter on its type.
       std::string text = "class O {\n";
       for (int n = 1; n <= 200; ++n) {
         std::string parameters = "int p0";
         for (int k = 1; k < n; ++k) parameters += ", int p" + std::to_string(k);
         text += "  void m(" + parameters + ") {}\n";
       }
       return text + "  void f() { m(\"no\"); }\n}\n";
     }},
    {"blocks nested near the limit", Expect::Any,
     [] { return inMethod(repeat("{", kNearLimit) + "i++;" + repeat("}", kNearLimit) + "return a;"); }},
    {"5,000 nested blocks", Expect::Any,
     [] { return inMethod(repeat("{", kBeyondLimit) + "i++;" + repeat("}", kBeyondLimit) + "return a;"); }},
    {"3,000 else-if arms", Expect::Any,
     [] { return inMethod("if (i == 0) i = 1;" + repeat(" else if (i == 0) i = 1;", 3000) + "\nreturn a;"); }},
    {"if statements nested near the limit", Expect::Any,
     [] { return inMethod(repeat("if (b) ", kNearLimit) + "i++;\nreturn a;"); }},
    {"10,000-arm conditional chain", Expect::Any,
     [] { return inMethod("return " + repeat("b ? i : ", 10000) + "0;"); }},
    {"10,000 chained assignments", Expect::Any, [] { return inMethod(repeat("i = ", 10000) + "1;\nreturn a;"); }},
    {"10,000 prefix operators", Expect::Any,
     [] { return inMethod("i = " + repeat("~", 10000) + "i;\nb = " + repeat("!", 10000) + "b;\nreturn a;"); }},
    {"5,000 casts in a row", Expect::Any, [] { return inMethod("return " + repeat("(Object) ", 5000) + "a;"); }},
    {"5,000 subscripts of an int", Expect::Error, [] { return inMethod("return i" + repeat("[0]", 5000) + ";"); }},
    {"lambdas without a target nested near the limit", Expect::Error,
     [] { return inMethod("var l = " + repeat("x -> ", kNearLimit / 2) + "x;\nreturn l;"); }},
    {"anonymous classes nested", Expect::Any,
     [] {
       // Each repetition opens an object creation, a class body and a field initializer, so it
       // costs several levels and the count is divided to stay inside the limit. With a limit of
       // 1000 the depth is 984 / 8 = 123.
       const std::size_t depth = kNearLimit / 8;
       return inMethod("return " + repeat("new Object() { Object o = ", depth) + "null" + repeat("; }", depth) + ";");
     }},
    {"member classes nested", Expect::Any,
     [] {
       std::string text;
       const std::size_t depth = kNearLimit / 2;
       // The number in each name keeps a class from having the same name as one that encloses it,
       // which Java forbids.
       for (std::size_t n = 0; n < depth; ++n) {
         text += "class M" + std::to_string(n) + " { int f" + std::to_string(n) + "; ";
       }
       return text + repeat("}", depth) + "\n";
     }},
    {"local classes nested in methods", Expect::Any,
     [] {
       const std::size_t depth = kNearLimit / 8;
       return "class L {\n" + repeat("void m() { class K { ", depth) + "int x;" + repeat("} }", depth) + "\n}\n";
     }},
    {"array initializers nested near the limit", Expect::Any,
     [] { return "class A {\n  Object[] o = " + repeat("{", kNearLimit) + repeat("}", kNearLimit) + ";\n}\n"; }},
    {"type arguments nested near the limit", Expect::Any,
     [] {
       // The closing run of > characters forms shift operators for a lexer that takes the longest
       // match, so the parser has to split them to close one argument list at a time.
       return "import java.util.List;\nclass T {\n  " + repeat("List<", kNearLimit) + "String" +
              repeat(">", kNearLimit) + " x;\n}\n";
     }},
    {"5,000 nested type arguments", Expect::Any,
     [] { return "class T {\n  " + repeat("T<", kBeyondLimit) + "T" + repeat(">", kBeyondLimit) + " x;\n}\n"; }},
    {"an inheritance chain of 3,000 classes", Expect::Any,
     [] {
       // The field x is declared in C0 alone and is read through C2999, so finding it means
       // climbing 2999 superclass links.
       std::string text = "class C0 { int x; }\n";
       for (int n = 1; n < 3000; ++n) {
         text += "class C" + std::to_string(n) + " extends C" + std::to_string(n - 1) + " {}\n";
       }
       return text + "class Use { int f(C2999 c) { return c.x; } }\n";
     }},
    {"an inheritance cycle through 3,000 classes", Expect::Error,
     [] {
       std::string text;
       for (int n = 0; n < 3000; ++n) {
         // The remainder closes the ring: C2999 extends C0. A search for the missing member that
         // did not notice the cycle would circle through the classes without end.
         text += "class C" + std::to_string(n) + " extends C" + std::to_string((n + 1) % 3000) + " {}\n";
       }
       return text + "class Use { int f(C0 c) { return c.missing; } }\n";
     }},
    {"a 100,000-character identifier", Expect::Error, [] { return inMethod("return " + repeat("x", 100000) + ";"); }},
    {"an empty file", Expect::Any, [] { return std::string(); }},
    {"an unclosed comment", Expect::SyntaxError, [] { return "class K {}\n/* " + repeat("never closed ", 1000); }},
    {"NUL, control and invalid UTF-8 bytes", Expect::SyntaxError,
     [] {
       static constexpr char kBytes[] = "class B {\n  int x = 1\0;\n  \x01\x7f\xff\xfe\xc3 int y;\n}\n";
       // The length is given because the text contains a NUL, at which a string built from the
       // bare pointer would end. The subtraction drops the terminator of the literal.
       return std::string(kBytes, sizeof kBytes - 1);
     }},
    {"unclosed braces", Expect::SyntaxError, [] { return "class U {\n  void m() {\n" + repeat("{ ", 3000); }},
    {"5,000 stray closing braces", Expect::SyntaxError,
     [] { return "class V {}\n" + repeat("}", 5000) + "\nclass W {}\n"; }},
    {"unclosed parentheses in a field initializer", Expect::SyntaxError,
     [] { return "class P {\n  int x = " + repeat("(", 3000) + "1;\n}\n"; }},
    {"unclosed generic type arguments", Expect::SyntaxError,
     [] { return "class Q {\n  java.util.List" + repeat("<java.util.List", 3000) + " x;\n}\n"; }},
};

TEST(BrokenCorpus, ExtremeShapes) {
  testing_fs::TempDir dir;
  Coverage coverage("extreme shapes");
  for (const Shape& shape : kShapes) {
    SCOPED_TRACE(shape.name);
    // Every shape is written under the same file name just before its run, so the shape's own name
    // is what tells the runs apart in a message.
    const Outcome o = analyse({dir.write("Shape.java", shape.text())}, shape.name);
    expectSound(o, shape.expect, shape.name);
    coverage.add(o, shape.expect);
  }
}

// ---- mutations of JDK sources -------------------------------------------------------

constexpr const char* kJdkSources = "/usr/lib/jvm/openjdk-17/lib/src.zip";
// Files sampled from the archive, and the seed of the sample and of the mutations.
constexpr std::size_t kSampledFiles = 60;
// Everything random here derives from this value: the sample, the mutations of each file and the
// choice of the groups. Changing it changes all the inputs.
constexpr std::uint32_t kSeed = 20240611;
// Runs of several mutated files at once, and files in each.
constexpr std::size_t kGroupRuns = 6;
constexpr std::size_t kGroupSize = 3;

struct JavaSource {
  std::string name;  // path in the archive, without the module directory
  std::string text;
};

// Reads the entry the archive is positioned at.
bool readCurrent(unzFile zip, std::string& out) {
  // The buffer is sized from the entry's header, and the entry counts as read only if exactly that
  // many bytes arrive.
  unz_file_info64 info;
  if (unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) return false;
  out.assign(info.uncompressed_size, '\0');
  if (unzOpenCurrentFile(zip) != UNZ_OK) return false;
  const int read = unzReadCurrentFile(zip, out.data(), static_cast<unsigned>(out.size()));
  // The close comes first in the condition, so it happens even after a short read. It also reports
  // a checksum mismatch once the whole entry has been read.
  return unzCloseCurrentFile(zip) == UNZ_OK && read == static_cast<int>(out.size());
}

// A deterministic sample of the .java files under java/util and java/lang of
// java.base; empty when the archive cannot be opened.
std::vector<JavaSource> sampleJdkSources(std::size_t count, std::uint32_t seed) {
  // unzFile is a void pointer, which is why a unique_ptr to void can own the archive. It closes
  // the archive on every return and does not call unzClose when the open failed.
  const std::unique_ptr<void, int (*)(unzFile)> archive(unzOpen64(kJdkSources), unzClose);
  if (archive == nullptr) return {};
  unzFile zip = archive.get();
  std::vector<std::string> names;
  for (int status = unzGoToFirstFile(zip); status == UNZ_OK; status = unzGoToNextFile(zip)) {
    char name[4096];
    if (unzGetCurrentFileInfo64(zip, nullptr, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK) break;
    const std::string_view n(name);
    const bool wanted = n.starts_with("java.base/java/util/") || n.starts_with("java.base/java/lang/");
    if (wanted && n.ends_with(".java")) names.emplace_back(n);
  }
  // Sorting makes the draw depend on the set of names alone and not on the order of entries in the
  // archive.
  std::sort(names.begin(), names.end());
  std::mt19937 rng(seed);
  for (std::size_t i = 0; i < count && i < names.size(); ++i) {
    // A partial shuffle: position i receives a random one of the names from i onwards, so no name
    // is drawn twice and only the first count positions matter. With 5 names and i = 1 the partner
    // is index 1 + rng() % 4, between 1 and 4.
    std::swap(names[i], names[i + rng() % (names.size() - i)]);
  }
  names.resize(std::min(count, names.size()));
  // One more pass reads the chosen entries, kept in the order they were drawn.
  std::unordered_map<std::string, std::size_t> chosen;
  // Maps each name to its place in the draw. The second pass meets the entries in archive order
  // and uses the number to put each text in its place.
  for (std::size_t i = 0; i < names.size(); ++i) chosen.emplace(names[i], i);
  std::vector<JavaSource> out(names.size());
  for (int status = unzGoToFirstFile(zip); status == UNZ_OK; status = unzGoToNextFile(zip)) {
    char name[4096];
    if (unzGetCurrentFileInfo64(zip, nullptr, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK) break;
    const auto it = chosen.find(name);
    if (it == chosen.end()) continue;
    JavaSource& source = out[it->second];
    // Removes the module directory: java.base/java/util/List.java becomes java/util/List.java. The
    // slash is always found, since each chosen name begins with java.base/.
    source.name = it->first.substr(it->first.find('/') + 1);
    // An entry that could not be read is left without a name and is removed after the loop.
    // Erasing it at once would shift the places the map refers to.
    if (!readCurrent(zip, source.text)) source.name.clear();
  }
  std::erase_if(out, [](const JavaSource& s) { return s.name.empty(); });
  return out;
}

// A scan of Java text that knows comments and literals, independent of the
// front end's lexer: where identifiers and tokens start, and whether every
// bracket pairs and every comment and literal ends.
struct Scan {
  bool balanced = true;
  std::vector<std::pair<std::size_t, std::size_t>> identifiers;  // offset, length
  std::vector<std::size_t> tokens;                               // offsets where tokens start
};

bool isIdentifierStart(char c) {
  // Every byte of a multi-byte UTF-8 character counts as a letter, so the scan never cuts inside
  // one. The cast is needed because char may be signed, and such bytes would then be negative.
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '$' ||
         static_cast<unsigned char>(c) >= 0x80;
}
bool isIdentifierPart(char c) { return isIdentifierStart(c) || (c >= '0' && c <= '9'); }

// Walks the text once and stops at the first bracket, comment or literal that does not pair. The
// offsets gathered then cover only the text before that point, and mutations that rely on them
// change only that part.
Scan scan(std::string_view t) {
  Scan out;
  // Used as a stack. After "({" it holds ")}", so a closing bracket is right exactly when it
  // equals the last character.
  std::string open;  // the closers the open brackets need
  std::size_t i = 0;
  // Skips a literal closed by quote (a text block when long), honouring escapes.
  const auto skipLiteral = [&](std::string_view quote, bool multiline) {
    // Starts behind the opening quote and moves the shared index i. A backslash skips the
    // character after it, so in "a\"b" the middle quote does not close the literal. On success i
    // stands behind the closing quote. A line end inside an ordinary literal, or the end of the
    // text, means it was never closed.
    for (i += quote.size(); i < t.size(); ++i) {
      if (t[i] == '\\') {
        ++i;
      } else if (t.substr(i, quote.size()) == quote) {
        i += quote.size();
        return true;
      } else if (t[i] == '\n' && !multiline) {
        return false;
      }
    }
    return false;
  };
  while (i < t.size() && out.balanced) {
    const char c = t[i];
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f') {
      ++i;
    } else if (t.substr(i, 2) == "//") {
      i = std::min(t.find('\n', i), t.size());
    } else if (t.substr(i, 2) == "/*") {
      const std::size_t end = t.find("*/", i + 2);
      out.balanced = end != std::string_view::npos;
      // If the comment never ends, end is npos and the sum wraps round to 1, but balanced is
      // already false and the loop stops before i is used again.
      i = end + 2;
    } else if (t.substr(i, 3) == "\"\"\"") {
      // Three quotes have to be tested before one. Otherwise a text block would be read as an
      // empty string followed by the start of another.
      out.tokens.push_back(i);
      out.balanced = skipLiteral("\"\"\"", true);
    } else if (c == '"' || c == '\'') {
      out.tokens.push_back(i);
      out.balanced = skipLiteral(c == '"' ? "\"" : "'", false);
    } else if (isIdentifierStart(c)) {
      const std::size_t start = i;
      while (i < t.size() && isIdentifierPart(t[i])) ++i;
      // Keywords are not told apart from names, so they are among the identifiers too, and a
      // mutation may put class or return where a name stood.
      out.tokens.push_back(start);
      out.identifiers.emplace_back(start, i - start);
    } else {
      // Anything else is a token of one character: -> counts as two, and so does each digit of 42.
      // Angle brackets are not paired, since they may just as well be comparisons.
      out.tokens.push_back(i);
      if (c == '(' || c == '[' || c == '{') open += c == '(' ? ')' : c == '[' ? ']' : '}';
      if (c == ')' || c == ']' || c == '}') {
        out.balanced = !open.empty() && open.back() == c;
        if (out.balanced) open.pop_back();
      }
      ++i;
    }
  }
  // Brackets still open at the end of the text also make it unbalanced.
  out.balanced = out.balanced && open.empty();
  return out;
}

// Offsets are drawn with the generator's raw output, which is the same on
// every platform.
std::size_t draw(std::mt19937& rng, std::size_t bound) { return bound == 0 ? 0 : rng() % bound; }

// t with count identifiers replaced by others of the same text.
std::string replaceIdentifiers(const std::string& t, const Scan& s, std::mt19937& rng, int count) {
  std::string out = t;
  if (s.identifiers.empty()) return out;
  std::vector<std::size_t> picks;
  // The same identifier may be drawn more than once. Duplicates are removed below, so count is an
  // upper bound on the replacements.
  for (int k = 0; k < count; ++k) picks.push_back(draw(rng, s.identifiers.size()));
  // Replacing from the end keeps the earlier offsets valid.
  std::sort(picks.rbegin(), picks.rend());
  picks.erase(std::unique(picks.begin(), picks.end()), picks.end());
  for (std::size_t p : picks) {
    const auto [offset, length] = s.identifiers[p];
    // The new text is taken from the unchanged original and not from out, whose offsets have begun
    // to shift. It may happen to equal the text it replaces.
    const auto [fromOffset, fromLength] = s.identifiers[draw(rng, s.identifiers.size())];
    out.replace(offset, length, t.substr(fromOffset, fromLength));
  }
  return out;
}

using Mutate = std::string (*)(const std::string& text, const Scan& scan, std::mt19937& rng);

struct Mutation {
  const char* name;
  Mutate apply;
};

// The mutations of a file share one generator and run in this order, so adding, removing or moving
// an entry changes the results of those after it. It is also why the two truncations cut at
// different places although their code is the same. Each entry must accept an empty text, for
// which draw returns 0.
const Mutation kMutations[] = {
    {"truncated",
     [](const std::string& t, const Scan&, std::mt19937& rng) { return t.substr(0, draw(rng, t.size())); }},
    {"truncated again",
     [](const std::string& t, const Scan&, std::mt19937& rng) { return t.substr(0, draw(rng, t.size())); }},
    {"characters deleted",
     [](const std::string& t, const Scan&, std::mt19937& rng) {
       std::string out = t;
       // Removes 1 to 200 characters; erase stops at the end of the text when fewer remain.
       return out.erase(draw(rng, t.size()), 1 + draw(rng, 200));
     }},
    {"tokens deleted",
     [](const std::string& t, const Scan& s, std::mt19937& rng) {
       if (s.tokens.empty()) return t;
       const std::size_t first = draw(rng, s.tokens.size());
       // Deletes from the start of one token to the start of a later one, so 1 to 8 tokens go,
       // along with the space and comments between them. The index is clamped to the last token.
       // If the first one drawn is already the last, both are equal and nothing is deleted.
       const std::size_t last = std::min(s.tokens.size() - 1, first + 1 + draw(rng, 8));
       std::string out = t;
       return out.erase(s.tokens[first], s.tokens[last] - s.tokens[first]);
     }},
    {"span duplicated",
     [](const std::string& t, const Scan&, std::mt19937& rng) {
       const std::size_t at = draw(rng, t.size());
       std::string out = t;
       // The copy of 1 to 400 characters goes in directly before the span it was taken from, so
       // the same text stands twice in a row.
       return out.insert(at, t.substr(at, 1 + draw(rng, 400)));
     }},
    {"identifiers replaced",
     [](const std::string& t, const Scan& s, std::mt19937& rng) { return replaceIdentifiers(t, s, rng, 3); }},
    {"many identifiers replaced",
     [](const std::string& t, const Scan& s, std::mt19937& rng) { return replaceIdentifiers(t, s, rng, 40); }},
    {"lines swapped",
     [](const std::string& t, const Scan&, std::mt19937& rng) {
       std::vector<std::string> lines;
       for (std::size_t start = 0; start < t.size();) {
         // The final line may lack a newline, in which case the end of the text closes it. Joining
         // the lines again gives every line a newline, that one included.
         const std::size_t end = std::min(t.find('\n', start), t.size());
         lines.push_back(t.substr(start, end - start));
         start = end + 1;
       }
       // The order in which the two draws are made is not fixed by the language, but swapping a
       // pair gives the same result either way. Both may pick the same line, which leaves the text
       // as it was.
       if (lines.size() > 1) std::swap(lines[draw(rng, lines.size())], lines[draw(rng, lines.size())]);
       std::string out;
       for (const std::string& line : lines) out += line + "\n";
       return out;
     }},
    {"tokens inserted",
     [](const std::string& t, const Scan& s, std::mt19937& rng) {
       static constexpr const char* kInserted[] = {"(", "<", "->"};
       std::string out = t;
       if (s.tokens.empty()) return out;
       std::vector<std::size_t> at;
       // The offsets are used from the highest down, so an insertion does not move the places
       // still to come. The same token may be picked twice and then gets two insertions in front
       // of it.
       for (int k = 0; k < 3; ++k) at.push_back(s.tokens[draw(rng, s.tokens.size())]);
       std::sort(at.rbegin(), at.rend());
       for (std::size_t offset : at) out.insert(offset, kInserted[draw(rng, std::size(kInserted))]);
       return out;
     }},
};

struct MutatedSource {
  std::string name;  // the file's path in the archive, and what was done to it
  std::string file;  // its path under the temporary directory
  std::string text;
  Expect expect = Expect::Any;
};

// Every mutation of every sampled file. A mutation whose brackets, comments
// or literals no longer pair where the original's did is certainly a syntax
// error; any other may still be valid Java.
std::vector<MutatedSource> mutateAll(const std::vector<JavaSource>& sources) {
  std::vector<MutatedSource> out;
  for (std::size_t i = 0; i < sources.size(); ++i) {
    const JavaSource& source = sources[i];
    const Scan original = scan(source.text);
    // Each file has its own generator, seeded by its place in the sample, so its mutations do not
    // depend on how many random numbers the files before it used up.
    std::mt19937 rng(kSeed + static_cast<std::uint32_t>(i));
    for (const Mutation& m : kMutations) {
      MutatedSource mutated{source.name + " (" + m.name + ")", source.name, m.apply(source.text, original, rng)};
      // If the scan could not pair the original, it says nothing about the mutation either, which
      // then stays Any. Losing the balance is proof of a syntax error; keeping it proves nothing.
      if (original.balanced && !scan(mutated.text).balanced) mutated.expect = Expect::SyntaxError;
      out.push_back(std::move(mutated));
    }
  }
  return out;
}

class MutatedJdkSources : public ::testing::Test {
 protected:
  void SetUp() override {
    // The framework makes a new fixture for each test, so the archive is sampled and mutated anew
    // for every one of them, with equal results thanks to the fixed seed. Skipping in SetUp also
    // skips the test body, so no test draws from an empty list.
    sources_ = sampleJdkSources(kSampledFiles, kSeed);
    if (sources_.empty()) GTEST_SKIP() << "no JDK sources at " << kJdkSources;
    mutated_ = mutateAll(sources_);
  }

  // Runs the front end over paths and checks the outcome.
  void check(const std::vector<std::string>& paths, Expect expect, const std::string& what, Coverage& coverage) {
    SCOPED_TRACE(what);
    const Outcome o = analyse(paths, what);
    expectSound(o, expect, what);
    coverage.add(o, expect);
  }

  std::vector<JavaSource> sources_;
  std::vector<MutatedSource> mutated_;
  testing_fs::TempDir dir_;
};

TEST_F(MutatedJdkSources, OriginalsKeepTheInvariants) {
  Coverage coverage("originals");
  for (const JavaSource& source : sources_) {
    // The unchanged files serve as the baseline: if an original already breaks an invariant, the
    // mutations are not to blame for it.
    check({dir_.write(source.name, source.text)}, Expect::Any, source.name, coverage);
  }
}

TEST_F(MutatedJdkSources, OneFileARun) {
  // The full sample is demanded here, so a file that could not be read is a failure and not just a
  // smaller test. With 60 files and nine mutations this makes 540 runs.
  ASSERT_EQ(sources_.size(), kSampledFiles);
  Coverage coverage("one file a run");
  for (const MutatedSource& m : mutated_) check({dir_.write(m.file, m.text)}, m.expect, m.name, coverage);
}

TEST_F(MutatedJdkSources, SeveralFilesARun) {
  Coverage coverage("several files a run");
  std::mt19937 rng(kSeed);
  for (std::size_t run = 0; run < kGroupRuns; ++run) {
    std::vector<std::string> paths;
    std::string what = "together:";
    Expect expect = Expect::Any;
    testing_fs::TempDir dir;
    // The runs take 3 and 2 files in turn, 15 over the six runs. The draws are independent, so one
    // run may hold two mutations of the same file, or even the same one twice.
    for (std::size_t k = 0; k < kGroupSize - run % 2; ++k) {
      const MutatedSource& m = mutated_[draw(rng, mutated_.size())];
      // Files of the same name go to their own directories.
      paths.push_back(dir.write(std::to_string(k) + "/" + m.file, m.text));
      what += " " + m.name;
      // One file that is certainly broken is enough to demand an error from the whole run.
      if (m.expect == Expect::SyntaxError) expect = Expect::SyntaxError;
    }
    check(paths, expect, what, coverage);
  }
}

// ---- the checker itself -------------------------------------------------------

// A model made by hand with faults planted where only a complete walk finds
// them: the checker must report each, and end although a chain is cyclic.
TEST(BrokenCorpus, CheckerFindsFaultsAnywhereInTheModel) {
  // The records live in deques because adding to the end of a deque does not move its elements,
  // and the model links them by plain pointers.
  std::deque<a_scope> scopes;
  std::deque<a_reference_type> types;
  std::deque<a_method> methods;
  std::deque<a_variable> variables;
  std::deque<an_initialization_block> blocks;
  std::deque<a_statement> statements;
  std::deque<an_expr> exprs;
  std::deque<an_expr_extension> extensions;
  std::deque<a_variable_initializer> initializers;
  std::deque<a_catch_clause> catches;
  a_type intType{tk_int, nullptr};
  // Makes a scope and appends it to the children of its parent, so that the walk from the unit's
  // scope reaches it. Null marks the root.
  const auto scope = [&](a_scope_kind kind, a_scope* parent) {
    a_scope* s = &scopes.emplace_back();
    s->kind = kind;
    if (parent != nullptr) {
      (parent->first_child == nullptr ? parent->first_child : parent->last_child->next_sibling) = s;
      parent->last_child = s;
    }
    return s;
  };
  // Appends to the scope's chain through its last declaration and sets the link back to the scope,
  // which mustHaveBody needs to find the owner of a method.
  const auto declare = [](a_scope* s, a_declaration* d) {
    (s->declarations == nullptr ? s->declarations : s->last_declaration->next) = d;
    s->last_declaration = d;
    d->scope = s;
  };
  // The type and the position are valid from the start, so an expression shows only the faults
  // planted on it afterwards.
  const auto expr = [&](an_expr_kind kind) {
    an_expr* e = &exprs.emplace_back();
    e->kind = kind;
    e->type = &intType;
    e->position = 2;
    return e;
  };
  const auto block = [&](a_scope* parent) {
    a_statement* s = &statements.emplace_back();
    s->kind = stmk_block;
    s->scope = scope(sk_block, parent);
    return s;
  };
  // The member scope points back to its type, as mustHaveBody expects. The class is neither local
  // nor anonymous until the caller marks it.
  const auto type = [&](a_scope* declaredIn) {
    a_reference_type* t = &types.emplace_back();
    t->kind = dk_class;
    t->position = 1;
    t->members = scope(sk_reference_type, declaredIn);
    t->members->declaration = t;
    if (declaredIn != nullptr) declare(declaredIn, t);
    return t;
  };
  const auto method = [&](a_reference_type* owner) {
    a_method* m = &methods.emplace_back();
    m->kind = dk_method;
    m->position = 2;
    m->parameters = scope(sk_method, owner->members);
    declare(owner->members, m);
    return m;
  };

  a_scope* unitScope = scope(sk_compilation_unit, nullptr);
  a_reference_type* top = type(unitScope);

  // 1. A field initializer { x -> call() } whose call has no method.
  a_variable* field = &variables.emplace_back();
  field->kind = dk_variable;
  field->position = 2;
  declare(top->members, field);
  a_variable_initializer* array = &initializers.emplace_back();
  array->is_array = true;
  field->initializer = array;
  a_variable_initializer* element = &initializers.emplace_back();
  array->elements = element;
  an_expr* lambda = expr(ek_lambda);
  element->expr = lambda;
  lambda->extension = &extensions.emplace_back();
  // The call is left without a method, which is the planted fault. It can be reached only through
  // the field, its array initializer and the body of the lambda.
  lambda->extension->lambda_expr = expr(ek_call);

  // 2. A method whose body holds new Object() { void m() { try {} catch (e) { v; } } },
  //    the variable expression v without a variable; and a call to a field (kind 6).
  a_method* m = method(top);
  m->body = block(m->parameters);
  a_statement* call = &statements.emplace_back();
  call->kind = stmk_expression;
  call->expr = expr(ek_new);
  m->body->statements = call;
  // Declared in the scope of the method's body, so the class is properly listed in a block and
  // adds no fault of its own.
  a_reference_type* anonymous = type(m->body->scope);
  anonymous->is_anonymous = true;
  call->expr->extension = &extensions.emplace_back();
  call->expr->extension->anonymous_class = anonymous;
  a_method* inner = method(anonymous);
  inner->body = block(inner->parameters);
  a_statement* tryStatement = &statements.emplace_back();
  tryStatement->kind = stmk_try;
  tryStatement->try_block = block(inner->body->scope);
  inner->body->statements = tryStatement;
  a_catch_clause* clause = &catches.emplace_back();
  clause->parameter = &variables.emplace_back();
  clause->parameter->kind = dk_variable;
  clause->parameter->position = 2;
  clause->block = block(inner->body->scope);
  tryStatement->catches = clause;
  a_statement* use = &statements.emplace_back();
  use->kind = stmk_expression;
  use->expr = expr(ek_variable);
  clause->block->statements = use;
  a_statement* wrongCall = &statements.emplace_back();
  wrongCall->kind = stmk_expression;
  wrongCall->expr = expr(ek_call);
  wrongCall->expr->method = field;
  use->next = wrongCall;

  // 3. A local class, listed only in a block scope under the members, whose
  //    method returns an expression without a type; beside it a class not
  //    marked local.
  a_scope* local = scope(sk_block, top->members);
  a_reference_type* localClass = type(local);
  localClass->is_local = true;
  type(local);
  a_method* localMethod = method(localClass);
  localMethod->body = block(localMethod->parameters);
  a_statement* ret = &statements.emplace_back();
  ret->kind = stmk_return;
  ret->expr = expr(ek_constant);
  ret->expr->constant = nullptr;  // also a fault: a constant expression without its constant
  ret->expr->type = nullptr;
  localMethod->body->statements = ret;

  // 4. An initializer block whose statements chain runs in a circle.
  an_initialization_block* init = &blocks.emplace_back();
  init->kind = dk_initialization_block;
  init->position = 1;
  declare(top->members, init);
  init->body = block(top->members);
  a_statement* loop = &statements.emplace_back();
  loop->kind = stmk_empty;
  // The statement is its own successor. The walk gives up after kChainLimit steps and reports the
  // chain once.
  loop->next = loop;
  init->body->statements = loop;

  // 5. A method whose body is not a block, and one of a class without a body.
  a_method* notBlock = method(top);
  a_statement* bare = &statements.emplace_back();
  bare->kind = stmk_empty;
  notBlock->body = bare;
  // The method without a body goes to the bodiless list and does not count as a problem.
  method(top);

  a_compilation_unit unit;
  unit.file_name = "Hand.java";
  unit.scope = unitScope;
  // The file covers positions 1 to 3, which takes in the 1 and 2 used above. The checker indexes
  // the table by the unit's line_xref_index, so a single entry passes for the whole table.
  a_line_number_xref_entry lines{0, 3, &unit};
  const ModelChecker checker(&unit, &lines);
  const std::string listing = checker.listing();
  for (const char* expected :
       {"Hand.java:2: call without a method", "variable expression without a variable", "call to <unnamed> of kind 6",
        "without a type", "constant expression without its constant", "statement chain does not end",
        "method body of statement kind 3", "of a block scope neither local nor anonymous"}) {
    EXPECT_NE(listing.find(expected), std::string::npos) << "not found: " << expected << "\nin:\n" << listing;
  }
  // The five parts give 1, 2, 3, 1 and 1 problems. An exact count also shows that the sound parts
  // of the model raise no false report.
  EXPECT_EQ(checker.problemCount(), 8u) << listing;
  // Counted are the bodies of the two methods in part 2, the method of the local class, the
  // initializer block and the body that is no block. The try and catch blocks and the lambda are
  // not.
  EXPECT_EQ(checker.bodies(), 5u);
  EXPECT_EQ(checker.bodiless(), std::vector<std::string>{"Hand.java:2: <unnamed>"});
}

}  // namespace
