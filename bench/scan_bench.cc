// Throughput of the metrics line scanner with Halstead counting over the
// .java files of a source archive, files in memory, one thread: what the
// metrics step does per file, without the file reading.
//
//   scan_bench [archive] [rounds]
#include <chrono>
#include <cstdio>
#include <string>

#include "metrics/halstead.h"
#include "metrics/source_scanner.h"
#include "zip_sources.h"

int main(int argc, char** argv) {
  const std::string archive = argc > 1 ? argv[1] : "/usr/lib/jvm/openjdk-17/lib/src.zip";
  const int rounds = argc > 2 ? std::stoi(argv[2]) : 3;
  const std::vector<bench::SourceEntry> entries = bench::readJavaSources(archive);
  if (entries.empty()) {
    std::fprintf(stderr, "scan_bench: no .java files in %s\n", archive.c_str());
    return 1;
  }
  double bytes = 0;
  for (const auto& e : entries) bytes += static_cast<double>(e.bytes.size());
  double best = 1e9;
  long lines = 0;
  for (int r = 0; r < rounds; ++r) {
    lines = 0;
    const auto start = std::chrono::steady_clock::now();
    for (const bench::SourceEntry& entry : entries) {
      initHalsteadTab();
      scanSourceText(entry.bytes);
      computeHalsteadTab();
      lines += metTab[kMetTotal];
    }
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  std::printf("files %zu\nbytes %.0f\nlines %ld\nseconds %.3f\nMB/s %.1f\n", entries.size(), bytes, lines, best,
              bytes / 1e6 / best);
  return 0;
}
