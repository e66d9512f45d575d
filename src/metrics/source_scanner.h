// The source line classifier and Halstead token counter of the metrics
// subsystem. One pass over the raw bytes of a Java source file classifies
// every physical line (source, source and comment, comment, empty) and
// counts every operator and operand token, following Java's lexical rules
// for comments, string and character literals, text blocks and numbers.
//
// MetricComputation opens the source as yyin, resets the counts with
// initHalsteadTab(), scans it with yylex(), forms the Halstead base counts
// with computeHalsteadTab() (halstead.h) and stores the ten metTab values in
// the file's metric array under the names of kMetTabNames. The state is
// process-wide and serves one file at a time.
#pragma once

#include <array>
#include <cstdio>
#include <string_view>

#include "support/hash_table.h"

// Entries of metTab: the Halstead base counts, then the line counts.
enum MetTabEntry : int {
  kMetDistinctOperators = 0,  // "n1", formed by computeHalsteadTab
  kMetDistinctOperands = 1,   // "n2", formed by computeHalsteadTab
  kMetOperators = 2,          // "N1", formed by computeHalsteadTab
  kMetOperands = 3,           // "N2": operand occurrences
  kMetTotal = 4,              // physical lines
  kMetSrc1 = 5,               // lines holding source and no comment
  kMetSrc2 = 6,               // lines holding source and comment
  kMetComment1 = 7,           // lines holding comment and no source
  kMetComment2 = 8,           // comments: each traditional and line comment once
  kMetEmpty = 9,              // lines holding nothing but blanks, outside comments
  kMetTabSize = 10,
};

// The metric name of each metTab entry, in entry order.
inline constexpr std::array<const char*, kMetTabSize> kMetTabNames = {
    "n1", "n2", "N1", "N2", "Total", "Src1", "Src2", "Comment1", "Comment2", "Empty",
};

// Operator indexes: the 51 keywords (0 to 50), the 46 separators and
// operators (51 to 96), then the newer tokens ->, ::, ..., @, assert and
// enum (97 to 102).
inline constexpr int kOperatorCount = 103;

// The spelling of operator index, or "" outside 0 .. kOperatorCount - 1.
std::string_view operatorText(int index);

// The scanner's state is per thread, so that files can be measured in
// parallel, each on its own thread.
// The file-level values of the last scan, by MetTabEntry.
extern thread_local std::array<int, kMetTabSize> metTab;
// Occurrences of each operator in the last scan, by operator index.
extern thread_local std::array<int, kOperatorCount> opTab;
// The distinct operand texts of the last scan, each with its number of
// occurrences; filled when a scan ends, emptied by computeHalsteadTab.
extern thread_local HashTable<int> operandTable;
// The stream yylex reads; the caller opens and closes it.
extern thread_local FILE* yyin;

// What yylex returns.
inline constexpr int kScanOk = 0;
// yyin could not be read; the text "input in flex scanner failed" has been
// written to standard error and the caller ends the run with this status.
inline constexpr int kScanReadFailed = 2;

// Whether yylex writes its read-error text itself (the default) or leaves it
// to the caller (reportScanFailure), for scans whose messages must come out
// in a set order; per thread.
void setScanFailureReporting(bool report);
// Writes the read-error text of yylex to standard error.
void reportScanFailure();

// Sets metTab and opTab to 0 and empties operandTable, ready for a file.
void initHalsteadTab();

// Reads yyin from its current position to its end in one go and scans the
// bytes, adding to metTab (entries kMetOperands to kMetEmpty), opTab and
// operandTable. Returns kScanOk, or kScanReadFailed on a read error (or a
// null yyin), in which case nothing is counted.
int yylex();

// Scans text as yylex scans the bytes it reads.
void scanSourceText(std::string_view text);
