// Test helper: runs a program with a given argument vector, environment and
// working directory and collects its exit status, standard output and
// standard error, or starts it to be signalled and waited for later. Output
// goes through temporary files, so a program that writes a lot cannot block
// on a full pipe.
#pragma once

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

extern char** environ;

namespace testing_process {

struct Result {
  int status = -1;      // exit status, or 128 + signal number when killed
  std::string out;      // standard output
  std::string err;      // standard error
};

inline std::string readWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

// The current environment as a map, so a test can change a few variables.
inline std::map<std::string, std::string> currentEnvironment() {
  std::map<std::string, std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    std::string entry(*e);
    const auto eq = entry.find('=');
    if (eq != std::string::npos) env[entry.substr(0, eq)] = entry.substr(eq + 1);
  }
  return env;
}

// The environment of a run of the tool from the build tree: the current one
// with NUVODIR set to buildDir, a UTF-8 C locale and no EDG_CLASSPATH, so
// that what a test sees does not depend on the caller's settings.
inline std::map<std::string, std::string> toolEnvironment(const std::string& buildDir) {
  std::map<std::string, std::string> env = currentEnvironment();
  env["NUVODIR"] = buildDir;
  env["LC_ALL"] = "C.UTF-8";
  env.erase("EDG_CLASSPATH");
  return env;
}

// A program started by start and not yet waited for.
class Running {
 public:
  Running() = default;
  Running(const Running&) = delete;
  Running& operator=(const Running&) = delete;
  Running(Running&& other) noexcept { *this = std::move(other); }
  Running& operator=(Running&& other) noexcept {
    std::swap(pid_, other.pid_);
    std::swap(outPath_, other.outPath_);
    std::swap(errPath_, other.errPath_);
    return *this;
  }
  // Waits for a program not waited for, so that none is left behind.
  ~Running() { wait(); }

  // The process id; 0 when it could not be started.
  pid_t pid() const { return pid_; }

  // Waits for the program's end and collects its status and output.
  Result wait() {
    Result result;
    if (pid_ > 0) {
      int wstatus = 0;
      waitpid(pid_, &wstatus, 0);
      result.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
      pid_ = 0;
    }
    if (!outPath_.empty()) result.out = readWhole(outPath_);
    if (!errPath_.empty()) result.err = readWhole(errPath_);
    for (std::string* path : {&outPath_, &errPath_}) {
      if (!path->empty()) unlink(path->c_str());
      path->clear();
    }
    return result;
  }

 private:
  friend Running start(const std::string&, const std::vector<std::string>&,
                       const std::map<std::string, std::string>&, const std::string&);
  pid_t pid_ = 0;
  std::string outPath_;
  std::string errPath_;
};

// Starts program with args (args[0] is the program name shown to it) in
// directory cwd, with exactly the environment env.
inline Running start(const std::string& program, const std::vector<std::string>& args,
                     const std::map<std::string, std::string>& env, const std::string& cwd) {
  Running running;
  char outTemplate[] = "/tmp/tavlin-out-XXXXXX";
  char errTemplate[] = "/tmp/tavlin-err-XXXXXX";
  const int outFd = mkstemp(outTemplate);
  const int errFd = mkstemp(errTemplate);
  if (outFd >= 0) running.outPath_ = outTemplate;
  if (errFd >= 0) running.errPath_ = errTemplate;
  if (outFd < 0 || errFd < 0) {
    if (outFd >= 0) close(outFd);
    if (errFd >= 0) close(errFd);
    return running;
  }

  std::vector<std::string> envStrings;
  for (const auto& [key, value] : env) envStrings.push_back(key + "=" + value);
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (auto& e : envStrings) envp.push_back(e.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, outFd, 1);
  posix_spawn_file_actions_adddup2(&actions, errFd, 2);
  if (!cwd.empty()) posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
  pid_t pid = 0;
  if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0) running.pid_ = pid;
  posix_spawn_file_actions_destroy(&actions);
  close(outFd);
  close(errFd);
  return running;
}

// Runs program with args (args[0] is the program name shown to it) in
// directory cwd, with exactly the environment env, and waits for it.
inline Result run(const std::string& program, const std::vector<std::string>& args,
                  const std::map<std::string, std::string>& env, const std::string& cwd) {
  return start(program, args, env, cwd).wait();
}

}  // namespace testing_process
