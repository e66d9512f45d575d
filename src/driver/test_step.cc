// The test-generation steps: one testCase per file entry under test, fed the
// entry's classes in order with their method selections, and the harness.
#include "driver/test_step.h"

#include "driver/class_arg.h"
#include "driver/exit_status.h"
#include "testgen/test_case.h"
#include "testgen/test_harness.h"
#include "walk/class_parse.h"

// The request value is twice the test flag plus the stub flag, so a run asking for stubs alone
// gives 1 and gets no harness, while 2 or 3 creates one.
std::unique_ptr<TestHarness> makeHarness(const Settings& settings) {
  if (settings.testGenerationRequested() <= 1) return nullptr;
  return std::make_unique<TestHarness>("", settings.getOutputDirectory(), settings.getTestTarget(), "java");
}

int writeTestCases(const Settings& settings, const FileArg& entry, TestHarness* harness) {
  RString resultName = Settings::_testPrefix;
  resultName += ClassParse::getBaseName(entry.getFileName());
  testCase generator(entry.getFileName(), settings.getOutputDirectory(), resultName, "java");
  for (int j = 0; j < entry.getNbOfClasses(); ++j) {
    const ClassArg* classEntry = entry.getClass(j);
    // The filter must be in place before generateClassTestCase runs for the same class.
    if (classEntry->_allMethods != 1) {
      generator.setFilterForMethodGenerated(classEntry->_methodNames, classEntry->_methodLines);
    }
    a_reference_type* type = classEntry->getJilPointer();
    const RString testName = generator.generateClassTestCase(type);
    // A class without a test name is left out of the harness, so the suite holds just the classes
    // that got a test, in entry order.
    if (!!testName && testName.get_length() > 0 && harness != nullptr) {
      harness->generateTestForThisClass(type, testName);
    }
  }
  generator.flushResults();
  return generator.resultWritten() ? kExitOk : kExitWriteFailure;
}

// Call this after the last writeTestCases, since classes are added to the harness there.
int writeHarness(TestHarness& harness) {
  harness.flushResults();
  return harness.resultWritten() ? kExitOk : kExitWriteFailure;
}
