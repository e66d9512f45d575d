// How much of a program the front end attributes: runs it in-process over a
// set of source files (reading the JDK's classes), walks the whole model of
// every source unit and counts calls, constructor invocations and variable
// uses by whether they were resolved, and expressions left without a type.
//
//   call_stats [--list N] [--time] [--dump-calls FILE] <source files or @listfile...>
//
// An argument @path names a file of source paths, one a line.
// --front-end-only runs the front end and reports its errors (and with
// --time its time and memory) without walking the model. --time adds
// the front end's wall and CPU time and the peak RSS; --list N adds the N
// most frequent names of unresolved calls and one site of each.
// --dump-calls FILE writes every resolved call and written constructor
// invocation, one a line: source path, line, method name (<init> for
// constructors), the erased JVM descriptor of the chosen declaration and the
// binary name of its class, separated by tabs.
//
// The walk keeps its own stack, so no nesting or chain in the model, however
// long, can overflow the call stack.
#include <sys/resource.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "frontend/front_end.h"

namespace {

struct Options {
  int list = 0;
  bool time = false;
  bool frontEndOnly = false;  // --front-end-only: no walk, no counts
  std::string dumpCalls;  // the file for --dump-calls; empty when not asked
  std::vector<std::string> files;
};

constexpr const char* kUsage =
    "usage: call_stats [--list N] [--time] [--front-end-only] [--dump-calls FILE] <source files or @listfile...>\n";

// Appends the paths of a list file, one a line; blank lines are skipped.
bool readListFile(const std::string& path, std::vector<std::string>& files) {
  std::ifstream in(path);
  if (!in) return false;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) files.push_back(line);
  }
  return !in.bad();
}

// The options and files, or nullopt after writing what is wrong.
std::optional<Options> parseArguments(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--front-end-only") {
      options.frontEndOnly = true;
    } else if (arg == "--time") {
      options.time = true;
    } else if (arg == "--dump-calls") {
      if (i + 1 >= argc || argv[i + 1][0] == '\0') {
        std::fprintf(stderr, "call_stats: --dump-calls needs a file name\n%s", kUsage);
        return std::nullopt;
      }
      options.dumpCalls = argv[++i];
    } else if (arg == "--list") {
      const std::string_view value = i + 1 < argc ? std::string_view(argv[++i]) : std::string_view();
      const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), options.list);
      if (value.empty() || error != std::errc() || end != value.data() + value.size() || options.list < 0) {
        std::fprintf(stderr, "call_stats: --list needs a count, not \"%.*s\"\n%s", static_cast<int>(value.size()),
                     value.data(), kUsage);
        return std::nullopt;
      }
    } else if (arg.starts_with("--")) {
      std::fprintf(stderr, "call_stats: unknown option %s\n%s", argv[i], kUsage);
      return std::nullopt;
    } else if (arg.starts_with("@")) {
      const std::string path(arg.substr(1));
      if (!readListFile(path, options.files)) {
        std::fprintf(stderr, "call_stats: cannot read the list file %s\n", path.c_str());
        return std::nullopt;
      }
    } else {
      options.files.emplace_back(arg);
    }
  }
  if (options.files.empty()) {
    std::fprintf(stderr, "call_stats: no source files\n%s", kUsage);
    return std::nullopt;
  }
  return options;
}

// A resolved total and its part.
struct Ratio {
  long total = 0;
  long resolved = 0;
  void add(bool isResolved) {
    ++total;
    resolved += isResolved;
  }
};

struct Counts {
  long units = 0;
  long types = 0;
  long methodsWithBodies = 0;
  long initializationBlocks = 0;
  long fieldInitializers = 0;
  long statements = 0;
  long expressions = 0;
  long expressionExtensions = 0;  // expressions with an extension record
  long errorTyped = 0;
  long untyped = 0;
  Ratio calls;
  long overloadSets = 0;  // unresolved calls naming candidates of which none fits
  long placeholders = 0;  // unresolved calls with a placeholder declaration (or none)
  long callsWithoutDeclaration = 0;
  Ratio constructors;
  Ratio generatedSupers;
  Ratio variables;
  Ratio methodReferences;
};

// The unresolved calls of one name: how many, and the first site.
struct UnresolvedName {
  long count = 0;
  std::string file;
  long line = 0;
};

bool isResolvedMethod(const a_declaration* d) { return d != nullptr && d->kind == dk_method && !d->is_error; }

bool isType(const a_declaration* d) { return d != nullptr && (d->kind == dk_class || d->kind == dk_interface); }

std::string nameOf(const a_declaration* d) {
  if (d == nullptr || d->name == nullptr) return "<no name>";
  return conv_unicode_to_text(d->name, d->name_length);
}

// The JVM descriptor of an erased model type; "?" stands for a type the
// model left unknown, so that such a site shows in a comparison.
void appendDescriptor(const a_type* type, std::string& out) {
  for (; type != nullptr && type->kind == tk_array; type = type->declaration->element_type) {
    out += '[';
    if (type->declaration == nullptr) break;
  }
  if (type == nullptr) {
    out += '?';
    return;
  }
  switch (type->kind) {
    case tk_void: out += 'V'; return;
    case tk_boolean: out += 'Z'; return;
    case tk_byte: out += 'B'; return;
    case tk_short: out += 'S'; return;
    case tk_int: out += 'I'; return;
    case tk_long: out += 'J'; return;
    case tk_char: out += 'C'; return;
    case tk_float: out += 'F'; return;
    case tk_double: out += 'D'; return;
    case tk_class:
    case tk_interface:
      if (type->declaration != nullptr && type->declaration->binary_name != nullptr) {
        out += 'L';
        out += type->declaration->binary_name;
        out += ';';
        return;
      }
      break;
    default:
      break;
  }
  out += '?';
}

// The erased descriptor of a method as declared: its parameters and result
// (V for constructors).
std::string descriptorOf(const a_method* method) {
  std::string out = "(";
  for (const a_declaration* d = method->parameters == nullptr ? nullptr : method->parameters->declarations;
       d != nullptr; d = d->next) {
    if (d->kind != dk_variable || !static_cast<const a_variable*>(d)->is_parameter) continue;
    const a_type_reference* ref = static_cast<const a_variable*>(d)->type;
    appendDescriptor(ref == nullptr ? nullptr : ref->type, out);
  }
  out += ')';
  if (method->is_constructor) {
    out += 'V';
  } else {
    appendDescriptor(method->result_type == nullptr ? nullptr : method->result_type->type, out);
  }
  return out;
}

// The binary name of the type declaring a method (an array type's
// descriptor, as in a class file), "?" when it has none.
std::string declaringClassOf(const a_method* method) {
  const a_declaration* owner = method->scope == nullptr ? nullptr : method->scope->declaration;
  if (owner == nullptr || (!isType(owner) && owner->kind != dk_array)) return "?";
  const auto* type = static_cast<const a_reference_type*>(owner);
  if (type->binary_name != nullptr) return type->binary_name;
  std::string out;
  if (owner->kind == dk_array) appendDescriptor(type->type, out);
  return out.empty() ? "?" : out;
}

// Walks a source unit's types and everything in them. Each node is taken
// from the stack; its parts are pushed in reverse source order and the
// element chained after it below them, so nodes come off in source order.
class ModelWalker {
 public:
  // dump, when not null, receives a line per resolved call and constructor invocation.
  ModelWalker(Counts& counts, std::unordered_map<std::string, UnresolvedName>& unresolved, std::FILE* dump)
      : _counts(counts), _unresolved(unresolved), _dump(dump) {}

  void walkUnit(a_compilation_unit* unit) {
    _unit = unit;
    for (a_declaration* d = unit->scope == nullptr ? nullptr : unit->scope->declarations; d != nullptr; d = d->next) {
      if (isType(d)) add(Tag::kType, d);
    }
    // Top-level types are listed in the unit's scope; their member scopes are
    // its children, which also finds any type the listing lacks.
    if (unit->scope != nullptr) add(Tag::kScope, unit->scope);
    flush(Item{});
    while (!_stack.empty()) {
      const Item item = _stack.back();
      _stack.pop_back();
      visit(item);
    }
  }

 private:
  enum class Tag : unsigned char { kNone, kType, kScope, kStatement, kExpr, kInitializer, kGroup, kLabel, kCatch };
  struct Item {
    Tag tag = Tag::kNone;
    bool chain = false;  // the elements chained after this one follow it
    const void* node = nullptr;
  };

  // Queues a part of the node being visited.
  void add(Tag tag, const void* node, bool chain = false) {
    if (node != nullptr) _parts.push_back(Item{tag, chain, node});
  }

  // Pushes the element after the visited one, then its parts reversed.
  void flush(Item next) {
    if (next.node != nullptr) _stack.push_back(next);
    _stack.insert(_stack.end(), _parts.rbegin(), _parts.rend());
    _parts.clear();
  }

  template <typename Node>
  static Item nextOf(const Item& item) {
    const auto* node = static_cast<const Node*>(item.node);
    return item.chain && node->next != nullptr ? Item{item.tag, true, node->next} : Item{};
  }

  void visit(const Item& item) {
    switch (item.tag) {
      case Tag::kNone:
        return;
      case Tag::kType:
        visitType(static_cast<const a_reference_type*>(item.node));
        return flush(Item{});
      case Tag::kScope:
        visitScope(static_cast<const a_scope*>(item.node));
        return flush(Item{});
      case Tag::kStatement:
        visitStatement(static_cast<const a_statement*>(item.node));
        return flush(nextOf<a_statement>(item));
      case Tag::kExpr:
        visitExpr(static_cast<const an_expr*>(item.node));
        return flush(nextOf<an_expr>(item));
      case Tag::kInitializer: {
        const auto* init = static_cast<const a_variable_initializer*>(item.node);
        if (init->is_array) {
          add(Tag::kInitializer, init->elements, true);
        } else {
          add(Tag::kExpr, init->expr);
        }
        return flush(nextOf<a_variable_initializer>(item));
      }
      case Tag::kGroup: {
        const auto* group = static_cast<const a_switch_block_statement_group*>(item.node);
        add(Tag::kLabel, group->labels, true);
        add(Tag::kStatement, group->statements, true);
        return flush(nextOf<a_switch_block_statement_group>(item));
      }
      case Tag::kLabel: {
        const auto* label = static_cast<const a_switch_label*>(item.node);
        add(Tag::kExpr, label->expr, true);
        add(Tag::kExpr, label->guard);
        return flush(nextOf<a_switch_label>(item));
      }
      case Tag::kCatch: {
        const auto* clause = static_cast<const a_catch_clause*>(item.node);
        add(Tag::kStatement, clause->block);
        return flush(nextOf<a_catch_clause>(item));
      }
    }
  }

  void visitType(const a_reference_type* type) {
    if (!_types.insert(type).second) return;
    ++_counts.types;
    for (a_declaration* d = type->members == nullptr ? nullptr : type->members->declarations; d != nullptr;
         d = d->next) {
      if (isType(d)) {
        add(Tag::kType, d);
      } else if (d->kind == dk_method) {
        const auto* method = static_cast<const a_method*>(d);
        _counts.methodsWithBodies += method->body != nullptr;
        add(Tag::kStatement, method->body);
      } else if (d->kind == dk_initialization_block) {
        const auto* block = static_cast<const an_initialization_block*>(d);
        _counts.initializationBlocks += block->body != nullptr;
        add(Tag::kStatement, block->body);
      } else if (d->kind == dk_variable) {
        const auto* field = static_cast<const a_variable*>(d);
        _counts.fieldInitializers += field->initializer != nullptr;
        add(Tag::kInitializer, field->initializer);
      }
    }
    // Local and anonymous classes of the bodies live in block scopes below
    // the member scope and the methods' scopes.
    add(Tag::kScope, type->members);
  }

  // The types declared in a scope and in the block and method scopes below it.
  void visitScope(const a_scope* scope) {
    if (!_scopes.insert(scope).second) return;
    for (a_declaration* d = scope->declarations; d != nullptr; d = d->next) {
      if (isType(d)) add(Tag::kType, d);
    }
    for (const a_scope* child = scope->first_child; child != nullptr; child = child->next_sibling) {
      if (child->kind == sk_reference_type) {
        if (isType(child->declaration)) add(Tag::kType, child->declaration);
      } else {
        add(Tag::kScope, child);
      }
    }
  }

  void visitStatement(const a_statement* s) {
    ++_counts.statements;
    add(Tag::kScope, s->scope);
    for (a_variable* v = s->first_variable; v != nullptr; v = static_cast<a_variable*>(v->next)) {
      add(Tag::kInitializer, v->initializer);
      if (v == s->last_variable) break;
    }
    if (s->kind == stmk_for) {
      if (s->init_is_statement) {
        add(Tag::kStatement, s->init_statement, true);
      } else {
        add(Tag::kExpr, s->init_expr, true);
      }
      add(Tag::kExpr, s->expr);
      add(Tag::kExpr, s->update, true);
      add(Tag::kStatement, s->body);
      return;
    }
    add(Tag::kStatement, s->statements, true);
    add(Tag::kExpr, s->expr);
    add(Tag::kStatement, s->then_statement);
    add(Tag::kStatement, s->else_statement);
    add(Tag::kStatement, s->body);
    add(Tag::kGroup, s->groups, true);
    add(Tag::kStatement, s->body_block);
    add(Tag::kStatement, s->try_block);
    add(Tag::kCatch, s->catches, true);
    add(Tag::kStatement, s->finally_block);
    add(Tag::kExpr, s->detail);
  }

  void visitExpr(const an_expr* e) {
    ++_counts.expressions;
    _counts.expressionExtensions += e->extension != nullptr;
    if (e->type == nullptr) {
      ++_counts.untyped;
    } else if (e->type->kind == tk_error) {
      ++_counts.errorTyped;
    }
    count(e);
    add(Tag::kExpr, e->unfolded);
    add(Tag::kExpr, e->enclosing_object);
    add(Tag::kExpr, e->object);
    add(Tag::kExpr, e->arguments, true);
    add(Tag::kType, anonymous_class_of(e));
    add(Tag::kExpr, e->dimensions, true);
    add(Tag::kInitializer, e->initializer);
    add(Tag::kExpr, e->operand);
    add(Tag::kExpr, e->operands, true);
    add(Tag::kScope, lambda_scope_of(e));
    add(Tag::kStatement, lambda_block_of(e));
    add(Tag::kExpr, lambda_expr_of(e));
    add(Tag::kGroup, groups_of(e), true);
    add(Tag::kStatement, body_block_of(e));
    add(Tag::kExpr, pattern_of(e));
    add(Tag::kExpr, subpatterns_of(e), true);
  }

  void count(const an_expr* e) {
    const auto resolvedConstructor = [e] { return e->constructor != nullptr && !e->constructor->is_error; };
    switch (e->kind) {
      case ek_call:
        countCall(e);
        break;
      case ek_new:
        _counts.constructors.add(resolvedConstructor());
        if (resolvedConstructor()) dumpCall(e, e->constructor);
        break;
      case ek_explicit_constructor_invocation:
        (e->is_generated ? _counts.generatedSupers : _counts.constructors).add(resolvedConstructor());
        if (resolvedConstructor() && !e->is_generated) dumpCall(e, e->constructor);
        break;
      case ek_variable:
        _counts.variables.add(e->variable != nullptr && !e->variable->is_error);
        break;
      case ek_method_reference:
        _counts.methodReferences.add(isResolvedMethod(referenced_of(e)));
        break;
      default:
        break;
    }
  }

  void countCall(const an_expr* e) {
    const bool resolved = isResolvedMethod(e->method);
    _counts.calls.add(resolved);
    if (resolved) {
      dumpCall(e, static_cast<const a_method*>(e->method));
      return;
    }
    if (e->method != nullptr && e->method->kind == dk_overload_set) {
      ++_counts.overloadSets;
    } else {
      ++_counts.placeholders;
      _counts.callsWithoutDeclaration += e->method == nullptr;
    }
    UnresolvedName& name = _unresolved[nameOf(e->method)];
    if (name.count++ == 0) {
      name.file = _unit->file_name == nullptr ? "<unknown>" : _unit->file_name;
      name.line = lineOf(e->position);
    }
  }

  void dumpCall(const an_expr* e, const a_method* method) {
    if (_dump == nullptr || method->kind != dk_method) return;
    const std::string name = method->is_constructor ? std::string("<init>") : nameOf(method);
    std::fprintf(_dump, "%s\t%ld\t%s\t%s\t%s\n", _unit->file_name == nullptr ? "<unknown>" : _unit->file_name,
                 lineOf(e->position), name.c_str(), descriptorOf(method).c_str(), declaringClassOf(method).c_str());
  }

  // The line in the unit's file; 0 when the position lies outside it.
  long lineOf(unsigned int position) const {
    if (line_number_xref == nullptr) return 0;
    const unsigned int first = line_number_xref[_unit->line_xref_index].first_sequence;
    return position < first ? 0 : static_cast<long>(position - first);
  }

  Counts& _counts;
  std::unordered_map<std::string, UnresolvedName>& _unresolved;
  std::FILE* _dump;
  const a_compilation_unit* _unit = nullptr;
  std::vector<Item> _stack;
  std::vector<Item> _parts;
  std::unordered_set<const void*> _types;
  std::unordered_set<const void*> _scopes;
};

struct FrontEndRun {
  int status = kFrontEndOk;
  double seconds = 0;
  double cpuSeconds = 0;
  long peakRssKb = 0;
};

double cpuSecondsOf(const rusage& usage) {
  const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

FrontEndRun runFrontEnd(const std::vector<std::string>& files) {
  std::vector<std::string> args = {"tavlinjfe", "--no_strict", "--no_warnings", "--use_class_files"};
  args.insert(args.end(), files.begin(), files.end());
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  rusage before{};
  getrusage(RUSAGE_SELF, &before);
  FrontEndRun run;
  const auto start = std::chrono::steady_clock::now();
  fe_init();
  run.status = proc_command_line(static_cast<int>(args.size()), argv.data());
  if (run.status == kFrontEndOk) run.status = front_end();
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  rusage after{};
  getrusage(RUSAGE_SELF, &after);
  run.cpuSeconds = cpuSecondsOf(after) - cpuSecondsOf(before);
  run.peakRssKb = after.ru_maxrss;
  return run;
}

double sourceBytes(const std::vector<std::string>& files) {
  double bytes = 0;
  for (const std::string& file : files) {
    std::error_code error;
    const auto size = std::filesystem::file_size(file, error);
    if (!error) bytes += static_cast<double>(size);
  }
  return bytes;
}

void printRatio(const char* what, const Ratio& r) {
  std::printf("%s %ld\n%s resolved %ld\n", what, r.total, what, r.resolved);
}

void printReport(const Options& options, const Counts& c) {
  std::printf("files %zu\nsource units %ld\ntypes walked %ld\nmethods with bodies %ld\n", options.files.size(), c.units,
              c.types, c.methodsWithBodies);
  std::printf("initialization blocks with bodies %ld\nfield initializers %ld\nstatements %ld\nexpressions %ld\n",
              c.initializationBlocks, c.fieldInitializers, c.statements, c.expressions);
  std::printf("expressions with an extension %ld\n", c.expressionExtensions);
  printRatio("calls", c.calls);
  std::printf("calls unresolved, overload set %ld\ncalls unresolved, placeholder %ld\n", c.overloadSets,
              c.placeholders);
  if (c.callsWithoutDeclaration != 0) std::printf("calls without a declaration %ld\n", c.callsWithoutDeclaration);
  if (c.calls.total == 0) {
    std::printf("calls resolved %% n/a\n");
  } else {
    std::printf("calls resolved %% %.2f\n", 100.0 * static_cast<double>(c.calls.resolved) / c.calls.total);
  }
  printRatio("constructor invocations", c.constructors);
  printRatio("generated super() calls", c.generatedSupers);
  printRatio("variable uses", c.variables);
  printRatio("method references", c.methodReferences);
  std::printf("expressions of error type %ld\nexpressions without a type %ld\n", c.errorTyped, c.untyped);
}

void printUnresolved(int limit, const std::unordered_map<std::string, UnresolvedName>& unresolved) {
  std::vector<std::pair<std::string, UnresolvedName>> names(unresolved.begin(), unresolved.end());
  std::sort(names.begin(), names.end(), [](const auto& a, const auto& b) {
    return a.second.count != b.second.count ? a.second.count > b.second.count : a.first < b.first;
  });
  if (names.size() > static_cast<std::size_t>(limit)) names.resize(static_cast<std::size_t>(limit));
  std::printf("most frequent unresolved calls (%zu)\n", names.size());
  for (const auto& [name, stats] : names) std::printf("  %6ld %s\n", stats.count, name.c_str());
  std::printf("unresolved call sites (first of each)\n");
  for (const auto& [name, stats] : names) std::printf("  %s:%ld: %s\n", stats.file.c_str(), stats.line, name.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<Options> options = parseArguments(argc, argv);
  if (!options) return 1;
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> dump(
      options->dumpCalls.empty() ? nullptr : std::fopen(options->dumpCalls.c_str(), "w"), &std::fclose);
  if (!options->dumpCalls.empty() && dump == nullptr) {
    std::fprintf(stderr, "call_stats: cannot write %s\n", options->dumpCalls.c_str());
    return 1;
  }
  const FrontEndRun run = runFrontEnd(options->files);
  if (run.status != kFrontEndOk) std::fprintf(stderr, "call_stats: the front end ended the compilation\n");

  Counts counts;
  std::unordered_map<std::string, UnresolvedName> unresolved;
  ModelWalker walker(counts, unresolved, dump.get());
  for (a_compilation_unit* u = options->frontEndOnly ? nullptr : compilation_units; u != nullptr; u = u->next) {
    if (u->kind != cuk_java_source) continue;
    ++counts.units;
    walker.walkUnit(u);
  }
  if (dump != nullptr && (std::fflush(dump.get()) != 0 || std::ferror(dump.get()) != 0)) {
    std::fprintf(stderr, "call_stats: writing %s failed\n", options->dumpCalls.c_str());
    return 1;
  }
  if (!options->frontEndOnly) printReport(*options, counts);
  std::printf("front end errors %d\n", front_end_error_count());
  if (options->time) {
    const double bytes = sourceBytes(options->files);
    std::printf("source MB %.2f\nfront end seconds %.3f\nfront end MB/s %.2f\nfront end CPU seconds %.3f\n"
                "peak RSS MB %.1f\n",
                bytes / 1e6, run.seconds, run.seconds > 0 ? bytes / 1e6 / run.seconds : 0.0, run.cpuSeconds,
                static_cast<double>(run.peakRssKb) / 1024.0);
  }
  if (options->list > 0) printUnresolved(options->list, unresolved);
  return run.status == kFrontEndOk ? 0 : 4;
}
