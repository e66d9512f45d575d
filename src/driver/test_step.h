// The test-generation steps of a run: the test-case file of one file entry
// and the suite harness fed as the test classes are generated.
#pragma once

#include <memory>

#include "driver/file_arg.h"
#include "driver/settings.h"

class TestHarness;

// The run's harness when test classes were asked for (-tc), else null.
std::unique_ptr<TestHarness> makeHarness(const Settings& settings);

// Writes the test-case file of the entry's classes and adds each generated
// test class to the harness (when there is one). Returns kExitOk, or
// kExitWriteFailure when the file could not be written (reported).
int writeTestCases(const Settings& settings, const FileArg& entry, TestHarness* harness);

// Writes the harness file. Returns kExitOk, or kExitWriteFailure when it
// could not be written (reported).
int writeHarness(TestHarness& harness);
