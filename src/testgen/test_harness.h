// TestHarness: the one test-suite class of a run, gathering every generated
// test-case class: a suite with a main method (J2SE), the same with the main
// method marked for commenting out (J2ME), or a MIDlet that builds and runs
// the suite in startApp.
#pragma once

#include "frontend/model/model.h"
#include "support/rstring.h"
#include "testgen/code_gen.h"

class TestHarness : public codeGen {
 public:
  // The harness class is named after the result file's base name.
  TestHarness(RString sourceFileName, RString outputDirectory, RString resultName, RString resultExtension);
  ~TestHarness() override;

  // Adds the test class of a public class to the suite.
  void generateTestForThisClass(a_reference_type* type, const RString& testClassName);
  // Completes the class text and writes the file; a file that cannot be
  // created is reported.
  void flushResults() override;

 protected:
  RString _suiteName;
  RString _midletSuite;
};
