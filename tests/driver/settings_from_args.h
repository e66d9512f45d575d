// Test helper: Settings built from a command line (without the program
// name) inside a given working directory, as the driver builds it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/temp_dir.h"
#include "driver/settings.h"

inline std::unique_ptr<Settings> settingsFromArgs(const std::string& directory, std::vector<std::string> args) {
  args.insert(args.begin(), "tavlin");
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  testing_fs::ScopedChdir inDirectory(directory);
  // Settings copies what it keeps, so the arguments may go away afterwards.
  return std::make_unique<Settings>(static_cast<int>(args.size()), argv.data());
}
