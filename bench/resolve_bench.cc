// Cost of resolving against the class path: the front end over a set of
// source files, once without class files (syntax and declarations only) and
// once with the JDK's classes, best of several rounds each. Prints both
// times, their difference, the number of class files loaded, and writes the
// binary names of those classes to a file so that a peer tool can read the
// same classes.
//
//   resolve_bench <class-list-output> <rounds> <source files...>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "frontend/front_end.h"

namespace {

double runOnce(std::vector<std::string> files, bool classFiles, int* loaded) {
  std::vector<std::string> args = {"tavlinjfe", "--no_strict", "--no_warnings"};
  if (classFiles) args.push_back("--use_class_files");
  args.insert(args.end(), files.begin(), files.end());
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const auto start = std::chrono::steady_clock::now();
  fe_init();
  if (proc_command_line(static_cast<int>(args.size()), argv.data()) == kFrontEndOk) front_end();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  *loaded = 0;
  for (a_compilation_unit* u = compilation_units; u != nullptr; u = u->next) *loaded += u->kind == cuk_class_file;
  return seconds;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: resolve_bench <class-list-output> <rounds> <source files...>\n");
    return 1;
  }
  const std::string listFile = argv[1];
  const int rounds = std::stoi(argv[2]);
  const std::vector<std::string> files(argv + 3, argv + argc);
  double withoutClasses = 1e9;
  double withClasses = 1e9;
  int loaded = 0;
  for (int r = 0; r < rounds; ++r) {
    int none = 0;
    withoutClasses = std::min(withoutClasses, runOnce(files, false, &none));
    withClasses = std::min(withClasses, runOnce(files, true, &loaded));
  }
  std::ofstream list(listFile);
  for (a_compilation_unit* u = compilation_units; u != nullptr; u = u->next) {
    if (u->kind != cuk_class_file || u->file_name == nullptr) continue;
    std::string name = u->file_name;
    name.resize(name.size() - 6);  // ".class"
    for (char& c : name) c = c == '/' ? '.' : c;
    list << name << "\n";
  }
  std::printf("sources %zu\nseconds without class files %.4f\nseconds with class files %.4f\n"
              "resolution seconds %.4f\nclass files loaded %d\n",
              files.size(), withoutClasses, withClasses, withClasses - withoutClasses, loaded);
  return 0;
}
