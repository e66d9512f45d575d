// Test helper: runs the whole front end over Java sources written to a
// temporary directory and offers small lookups into the model it built.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/temp_dir.h"
#include "frontend/front_end.h"

namespace testing_model {

// The 8-bit name of a declaration ("" when it has none).
inline std::string nameOf(const a_declaration* d) {
  return d == nullptr || d->name == nullptr ? std::string() : std::string(conv_unicode_to_text(d->name, d->name_length));
}

// The declarations of a scope, in order.
inline std::vector<a_declaration*> declarationsOf(const a_scope* scope) {
  std::vector<a_declaration*> out;
  for (a_declaration* d = scope == nullptr ? nullptr : scope->declarations; d != nullptr; d = d->next) out.push_back(d);
  return out;
}

// The first declaration of a scope with that name, or null.
inline a_declaration* find(const a_scope* scope, std::string_view name) {
  for (a_declaration* d : declarationsOf(scope)) {
    if (nameOf(d) == name) return d;
  }
  return nullptr;
}

// Sets EDG_CLASSPATH for one test and restores it afterwards.
class ScopedClassPath {
 public:
  explicit ScopedClassPath(const std::string& value) {
    const char* old = std::getenv("EDG_CLASSPATH");
    if (old != nullptr) saved_ = old;
    hadValue_ = old != nullptr;
    setenv("EDG_CLASSPATH", value.c_str(), 1);
  }
  ~ScopedClassPath() {
    if (hadValue_) {
      setenv("EDG_CLASSPATH", saved_.c_str(), 1);
    } else {
      unsetenv("EDG_CLASSPATH");
    }
  }
  ScopedClassPath(const ScopedClassPath&) = delete;
  ScopedClassPath& operator=(const ScopedClassPath&) = delete;

 private:
  std::string saved_;
  bool hadValue_ = false;
};

class ModelFixture : public ::testing::Test {
 protected:
  // Writes the files, runs the front end over them (reading the JDK's
  // classes when classFiles is set) and returns its status.
  int analyse(const std::vector<std::pair<std::string, std::string>>& files, bool classFiles = false) {
    std::vector<std::string> args = {"tavlinjfe", "--no_strict", "--no_warnings"};
    if (classFiles) args.push_back("--use_class_files");
    for (const auto& [name, text] : files) args.push_back(dir_.write(name, text));
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    fe_init();
    int status = proc_command_line(static_cast<int>(args.size()), argv.data());
    if (status == kFrontEndOk) status = front_end();
    return status;
  }

  // The source unit whose file name ends with name.
  static a_compilation_unit* unit(std::string_view name) {
    for (a_compilation_unit* u = compilation_units; u != nullptr; u = u->next) {
      const std::string_view file = u->file_name == nullptr ? std::string_view() : u->file_name;
      if (u->kind == cuk_java_source && file.size() >= name.size() && file.substr(file.size() - name.size()) == name) {
        return u;
      }
    }
    return nullptr;
  }

  // A top-level type of a unit by name.
  static a_reference_type* type(a_compilation_unit* u, std::string_view name) {
    return u == nullptr ? nullptr : static_cast<a_reference_type*>(find(u->scope, name));
  }

  // A member of a type by name.
  static a_declaration* member(const a_reference_type* t, std::string_view name) {
    return t == nullptr ? nullptr : find(t->members, name);
  }

  // The line of a position in the file of unit u.
  static int lineOf(unsigned int position, const a_compilation_unit* u) {
    return static_cast<int>(position - line_number_xref[u->line_xref_index].first_sequence);
  }

  testing_fs::TempDir dir_;
};

}  // namespace testing_model
