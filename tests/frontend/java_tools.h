// Test helper: the JDK tools of this machine (javac, jar, jmod, jlink), found
// through javac on PATH with symlinks resolved, and compiling small Java
// sources into a temporary directory at test time.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/run_process.h"
#include "common/temp_dir.h"

namespace testing_java {

// The real bin/ directory of the first javac on PATH, or nullopt.
inline std::optional<std::string> jdkBinDirectory() {
  const char* path = std::getenv("PATH");
  std::string_view rest = path == nullptr ? "" : path;
  while (!rest.empty()) {
    const std::size_t colon = rest.find(':');
    const std::string dir(rest.substr(0, colon));
    const std::string javac = (dir.empty() ? std::string(".") : dir) + "/javac";
    if (::access(javac.c_str(), X_OK) == 0) {
      std::error_code error;
      const std::filesystem::path real = std::filesystem::canonical(javac, error);
      if (!error) return real.parent_path().string();
    }
    if (colon == std::string_view::npos) break;
    rest.remove_prefix(colon + 1);
  }
  return std::nullopt;
}

// The full path of a JDK tool beside javac, or nullopt when it is missing.
inline std::optional<std::string> jdkTool(const std::string& name) {
  const std::optional<std::string> bin = jdkBinDirectory();
  if (!bin) return std::nullopt;
  const std::string tool = *bin + "/" + name;
  if (::access(tool.c_str(), X_OK) != 0) return std::nullopt;
  return tool;
}

// Runs a JDK tool with args in cwd; the result's status is -1 when the tool
// is missing.
inline testing_process::Result runJdkTool(const std::string& name, const std::vector<std::string>& args,
                                          const std::string& cwd = "") {
  const std::optional<std::string> tool = jdkTool(name);
  if (!tool) return {};
  std::vector<std::string> argv{name};
  argv.insert(argv.end(), args.begin(), args.end());
  return testing_process::run(*tool, argv, testing_process::currentEnvironment(), cwd);
}

// Java sources by path relative to the source root ("p/A.java").
using Sources = std::vector<std::pair<std::string, std::string>>;

// Writes sources under dir/src and compiles them with javac into dir/<out>.
// Returns javac's messages on failure, "" on success.
inline std::string compileJava(const testing_fs::TempDir& dir, const Sources& sources,
                               const std::vector<std::string>& options = {}, const std::string& out = "classes") {
  std::vector<std::string> args{"-d", dir / out, "-encoding", "UTF-8", "-nowarn", "-Xlint:none"};
  args.insert(args.end(), options.begin(), options.end());
  for (const auto& [name, text] : sources) args.push_back(dir.write("src/" + name, text));
  const testing_process::Result result = runJdkTool("javac", args);
  if (result.status == 0) return "";
  return result.status < 0 ? "javac not found" : result.out + result.err;
}

}  // namespace testing_java
