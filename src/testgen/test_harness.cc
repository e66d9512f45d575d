// TestHarness: the suite class's start texts, one line per test class, and
// the closing texts of the three variants.
#include "testgen/test_harness.h"

#include <string>
#include <utility>

#include "driver/messages.h"
#include "driver/settings.h"
#include "walk/output_location.h"

// Builds the source of a suite class that runs the generated test classes, in three variants:
// plain JUnit, J2ME and MIDlet. The constructor writes the class head and leaves the generated
// constructor's body open, generateTestForThisClass adds one line per test class, and flushResults
// closes the text and writes the file. For a MIDlet the lines collect in _midletSuite and end up
// in startApp. Since flushResults appends the closing text, it must come last and run once.
TestHarness::TestHarness(RString sourceFileName, RString outputDirectory, RString resultName,
                         RString resultExtension)
    : codeGen(std::move(sourceFileName), std::move(outputDirectory), std::move(resultName),
              std::move(resultExtension), 1) {
  _midletSuite = "TestSuite testS = new TestSuite();\n";
  _importSection += "import java.lang.*;\n";
  _importSection += "import ";
  _importSection += Settings::_testTarget;
  _importSection += ".framework.*;\n";
  if (_isMidlet) _importSection += "import javax.microedition.midlet.*;\n";
  // Java wants a public class to bear its file's name, so the suite takes its name from the result
  // file.
  _suiteName = getFileNameWithoutExtension();
  _classSection += "public class ";
  _classSection += _suiteName;
  _classSection += _isMidlet ? " extends MIDlet\n{\n" : " extends TestSuite\n{\n";
  _classSection += "    public ";
  _classSection += _suiteName;
  _classSection += "()\n";
  _classSection += "    {\n";
  if (!_isMidlet) {
    _classSection += "        super(\"";
    _classSection += _suiteName;
    _classSection += "\");\n";
  }
}

TestHarness::~TestHarness() = default;

// Gives "addTestSuite(new TestFoo().getClass());" for JUnit and "addTest(new TestFoo().suite());"
// for J2ME, where there is no reflection to find the test methods. A MIDlet is no TestSuite
// itself, so its lines go through testS. Abstract classes are not filtered out here.
void TestHarness::generateTestForThisClass(a_reference_type* type, const RString& testClassName) {
  if (type == nullptr || type->kind != dk_class || (type->modifiers & MOD_PUBLIC) == 0) return;
  RString line = _isJ2ME ? (_isMidlet ? "        testS.addTest" : "        addTest") : "        addTestSuite";
  line += "(new ";
  line += testClassName;
  line += _isJ2ME ? "().suite());\n" : "().getClass());\n";
  if (_isMidlet) {
    _midletSuite += line;
  } else {
    _classSection += line;
  }
}

void TestHarness::flushResults() {
  _classSection += "    }\n\n";
  if (_isMidlet) {
    _classSection += "    public void startApp()\n    {\n        ";
    _classSection += _midletSuite;
    _classSection += "        testS.run(new TestResult());\n";
    _classSection += "        destroyApp(false);\n";
    _classSection += "        notifyDestroyed();\n    }\n";
    _classSection += "    public void pauseApp() { }\n";
    _classSection += "    public void destroyApp(boolean unc) { }\n";
    _classSection += "}\n";
  } else {
    if (_isJ2ME) {
      // Removing the slashes before the opening mark starts a block comment that runs to the
      // closing mark after main, which disables the method.
      _classSection += "\n    // /*\n    // Please, uncomment the surrounding comments to desactivate the main method\n";
    }
    _classSection += "    public static void main(String argv[])\n    {\n        ";
    _classSection += _suiteName;
    _classSection += " theTest = new ";
    _classSection += _suiteName;
    _classSection += "();\n        theTest.run(new TestResult());\n    }\n";
    if (_isJ2ME) _classSection += "    // */\n";
    _classSection += "}\n";
  }
  // Reset first, so that an early return below cannot leave the success of a former write
  // standing.
  _written = false;
  if (!hasResultFile()) return;  // refused a place to write: reported already
  ResultFile result;
  if (!openGeneratedFile(result)) return;
  std::string text = generatedText();
  _written = commitGeneratedFile(result, text);
  if (!_written) return;
  Settings::flushLogStr("SRI", _resultFileName);
  Settings::flushLogStr("CMN", _suiteName);
}
