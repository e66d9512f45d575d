// The default traversal of ClassParse over models the front end builds:
// small Java programs, each with one type walked from reference_type_parse
// and the exact call sequence a recording walker logs for it. The front end
// runs in-process with the JDK's classes, so library types and calls
// resolve; every fixture must also compile with javac.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <future>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "frontend/java_tools.h"
#include "frontend/model_fixture.h"
#include "walk/recording_walker.h"

namespace {

using Lines = std::vector<std::string>;
using walk_test::RecordingWalker;

// Checks which calls a walker receives for a Java type, in order, by comparing its log with a list
// written beside the source. The table from fixtures() feeds each test here. The parameterized
// test has the front end analyse a fixture's files, looks up the walked type, runs a
// RecordingWalker over it and hands both sequences to sameCalls. Two further tests guard the table
// itself: one compiles the sources with javac in parallel batches, the other makes sure that the
// names differ. A new fixture therefore needs only a new table entry.
struct Fixture {
  // The name becomes the last part of the test's name, so it may hold only ASCII letters, digits
  // and underscores, as GoogleTest requires for parameter names. The pointer refers to a string
  // literal, so copies of a Fixture can share it.
  const char* name;
  // Each entry pairs a path with the file's text. The order matters, because the path of the first
  // entry is the key used to find the unit that holds the walked type.
  testing_java::Sources files;  // the walked type is a top-level type of the first file
  // The simple name, without the package. The type need not come first in its file: the Derived
  // fixture declares Base above it and walks only Derived.
  const char* type;
  // One string per logged call, in call order, compared as a whole. Neighbouring literals need
  // their comma: without it the compiler joins the two into one string, and the sequence comes out
  // one call short.
  Lines expected;
};

// GoogleTest calls this when it prints a parameter; without it the output would be a dump of the
// object's bytes. It is found through the argument's namespace, so it has to stay in the same
// namespace as Fixture.
void PrintTo(const Fixture& fixture, std::ostream* os) { *os << fixture.name; }

// The fixtures, grouped by what they show. A field's initializer, an
// initialization block's body and the members of local and anonymous
// classes are never reached; implicit methods log only their method_parse.
// A statement_parse call walks a whole chain of statements, so only the first
// statement of a block (or of a group, a for init...) logs its own line.
const std::vector<Fixture>& fixtures() {
  // The table is built on the first call and lives until the program ends, so references to its
  // elements stay valid. Each expected list opens with the type's own lines, then follows its
  // members. Operators are logged where they are written: k++ gives the operation, the variable k
  // and then '++', while ++k gives '++' before the variable. The import line shows the number of
  // imports, 2 for Account and 1 for Names, or null if there are none. A missing part, such as an
  // else or a finally, shows up as a null statement.
  static const std::vector<Fixture> all = {
      // ---- types and members ---------------------------------------------------
      {"ClassWithFieldsMethodsAndDefaultConstructor",
       {{"p/Account.java",
         "package p;\n"
         "\n"
         "import java.util.ArrayList;\n"
         "import java.util.List;\n"
         "\n"
         "public class Account {\n"
         "  private int balance = 10;\n"
         "  List<String> owners = new ArrayList<>();\n"
         "\n"
         "  {\n"
         "    balance = 1;\n"
         "  }\n"
         "\n"
         "  public int deposit(int amount) {\n"
         "    balance += amount;\n"
         "    return balance;\n"
         "  }\n"
         "\n"
         "  static class Entry {}\n"
         "}\n"}},
       "Account",
       {"reference_type_parse Account", "import_parse 2", "modifier_parse 0x1", "declaration_kind_parse 1",
        "declaration_parse balance", "get_type_Name int", "declaration_parse owners", "get_type_Name List",
        "declaration_parse (kind 5)",
        "declaration_parse deposit", "method_parse deposit", "modifier_parse 0x1", "get_type_Name int",
        "parameter_parse amount", "get_type_Name int", "statement_parse block",
        "statement_parse expression", "expression_parse operation", "expression_parse variable",
        "variable_parse balance", "get_operator_string ' += '", "expression_parse variable", "variable_parse amount",
        "expression_parse variable", "variable_parse balance",  // the return, chained after the first statement
        "declaration_parse Entry", "unit_type_parse Entry", "modifier_parse 0x10", "declaration_kind_parse 1",
        "declaration_parse Entry", "method_parse Entry",  // Entry's default constructor
        "declaration_parse Account", "method_parse Account"}},  // the default constructor, after all members
      {"ConstructorsWithWrittenAndGeneratedInvocations",
       {{"p/Derived.java",
         "package p;\n"
         "\n"
         "class Base {\n"
         "  Base() {}\n"
         "\n"
         "  Base(int size, String label) {}\n"
         "}\n"
         "\n"
         "class Derived extends Base {\n"
         "  Derived() {\n"
         "    this(4);\n"
         "  }\n"
         "\n"
         "  Derived(int size) {\n"
         "    super(size, \"d\");\n"
         "  }\n"
         "\n"
         "  Derived(String name) {\n"
         "    name.trim();\n"
         "  }\n"
         "}\n"}},
       "Derived",
       {"reference_type_parse Derived", "import_parse null", "modifier_parse 0", "declaration_kind_parse 1",
        "declaration_parse Derived", "method_parse Derived", "modifier_parse 0", "statement_parse block",
        "statement_parse expression", "expression_parse explicit constructor invocation", "expression_parse constant",
        "declaration_parse Derived", "method_parse Derived", "modifier_parse 0", "parameter_parse size",
        "get_type_Name int", "statement_parse block", "statement_parse expression",
        "expression_parse explicit constructor invocation", "expression_parse variable", "variable_parse size",
        "expression_parse constant",
        "declaration_parse Derived", "method_parse Derived", "modifier_parse 0", "parameter_parse name",
        "get_type_Name String", "statement_parse block",
        "statement_parse expression", "expression_parse explicit constructor invocation",  // the generated super()
        "expression_parse call", "expression_parse variable", "variable_parse name", "called_method_parse trim"}},
      {"NestedLocalAndAnonymousClasses",
       {{"p/Outer.java",
         "package p;\n"
         "\n"
         "public class Outer {\n"
         "  class Inner {\n"
         "    int depth() {\n"
         "      return 1;\n"
         "    }\n"
         "  }\n"
         "\n"
         "  Thread task() {\n"
         "    class Local {\n"
         "      void hidden() {}\n"
         "    }\n"
         "    return new Thread(\"worker\") {\n"
         "      @Override\n"
         "      public void run() {\n"
         "        task();\n"
         "      }\n"
         "    };\n"
         "  }\n"
         "}\n"}},
       "Outer",
       {"reference_type_parse Outer", "import_parse null", "modifier_parse 0x1", "declaration_kind_parse 1",
        "declaration_parse Inner", "unit_type_parse Inner", "modifier_parse 0", "declaration_kind_parse 1",
        "declaration_parse depth", "method_parse depth", "modifier_parse 0", "get_type_Name int",
        "statement_parse block", "statement_parse return", "expression_parse constant",
        "declaration_parse Inner", "method_parse Inner",
        "declaration_parse task", "method_parse task", "modifier_parse 0", "get_type_Name Thread",
        "statement_parse block",  // Local is a declaration of the block, not a statement
        "statement_parse return", "expression_parse new", "expression_parse null", "get_type_Name Thread",
        "expression_parse constant",  // the argument; the class body is not walked
        "declaration_parse Outer", "method_parse Outer"}},
      {"InterfaceWithAbstractDefaultAndStaticMethods",
       {{"p/Shape.java",
         "package p;\n"
         "\n"
         "interface Shape {\n"
         "  double area();\n"
         "\n"
         "  default String describe() {\n"
         "    return \"area \" + area();\n"
         "  }\n"
         "\n"
         "  static Shape square(double side) {\n"
         "    return () -> side * side;\n"
         "  }\n"
         "}\n"}},
       "Shape",
       {"reference_type_parse Shape", "import_parse null", "modifier_parse 0", "declaration_kind_parse 2",
        "declaration_parse area", "method_parse area", "modifier_parse 0x41", "get_type_Name double",
        "declaration_parse describe", "method_parse describe", "modifier_parse 0x1", "get_type_Name String",
        "statement_parse block", "statement_parse return", "expression_parse operation", "expression_parse constant",
        "get_operator_string ' + '", "expression_parse call", "expression_parse null", "called_method_parse area",
        "declaration_parse square", "method_parse square", "modifier_parse 0x11", "get_type_Name Shape",
        "parameter_parse side", "get_type_Name double", "statement_parse block", "statement_parse return",
        "expression_parse lambda", "expression_parse operation", "expression_parse variable", "variable_parse side",
        "get_operator_string ' * '", "expression_parse variable", "variable_parse side"}},
      {"EnumWithConstantBodyAndConstructor",
       {{"p/Level.java",
         "package p;\n"
         "\n"
         "enum Level {\n"
         "  LOW(1),\n"
         "  HIGH(9) {\n"
         "    @Override\n"
         "    int weight() {\n"
         "      return 0;\n"
         "    }\n"
         "  };\n"
         "\n"
         "  private final int w;\n"
         "\n"
         "  Level(int w) {\n"
         "    this.w = w;\n"
         "  }\n"
         "\n"
         "  int weight() {\n"
         "    return w;\n"
         "  }\n"
         "}\n"}},
       "Level",
       {"reference_type_parse Level", "import_parse null", "modifier_parse 0", "declaration_kind_parse 1",
        "declaration_parse LOW", "get_type_Name Level", "declaration_parse HIGH", "get_type_Name Level",
        "declaration_parse w", "get_type_Name int",
        "declaration_parse Level", "method_parse Level", "modifier_parse 0x4", "parameter_parse w", "get_type_Name int",
        "statement_parse block", "statement_parse expression",
        "expression_parse explicit constructor invocation",  // the generated super()
        "expression_parse operation", "expression_parse variable", "variable_parse w", "get_operator_string ' = '",
        "expression_parse variable", "variable_parse w",
        "declaration_parse weight", "method_parse weight", "modifier_parse 0", "get_type_Name int",
        "statement_parse block", "statement_parse return", "expression_parse variable", "variable_parse w",
        "declaration_parse values", "method_parse values", "declaration_parse valueOf", "method_parse valueOf"}},
      {"EnumWithoutBodies",
       {{"p/Flag.java",
         "package p;\n"
         "\n"
         "enum Flag {\n"
         "  ON,\n"
         "  OFF\n"
         "}\n"}},
       "Flag",
       {"reference_type_parse Flag", "import_parse null", "modifier_parse 0x8", "declaration_kind_parse 1",
        "declaration_parse ON", "get_type_Name Flag", "declaration_parse OFF", "get_type_Name Flag",
        "declaration_parse values", "method_parse values", "declaration_parse valueOf", "method_parse valueOf",
        "declaration_parse Flag", "method_parse Flag"}},
      {"RecordWithCompactConstructor",
       {{"p/Range.java",
         "package p;\n"
         "\n"
         "record Range(int low, int high) {\n"
         "  Range {\n"
         "    if (low > high) throw new IllegalArgumentException(\"order\");\n"
         "  }\n"
         "}\n"}},
       "Range",
       {"reference_type_parse Range", "import_parse null", "modifier_parse 0x8", "declaration_kind_parse 1",
        "declaration_parse low", "get_type_Name int", "declaration_parse high", "get_type_Name int",
        "declaration_parse Range", "method_parse Range", "modifier_parse 0",
        "parameter_parse low", "get_type_Name int", "parameter_parse high", "get_type_Name int",
        "statement_parse block", "statement_parse expression",
        "expression_parse explicit constructor invocation",  // the generated super()
        "expression_parse operation", "expression_parse variable", "variable_parse low",  // the if
        "get_operator_string ' > '", "expression_parse variable", "variable_parse high",
        "statement_parse throw", "expression_parse new", "expression_parse null",
        "get_type_Name IllegalArgumentException", "expression_parse constant", "statement_parse null",
        "declaration_parse low", "method_parse low", "declaration_parse high", "method_parse high"}},  // accessors

      // ---- lambdas ----------------------------------------------------------------
      {"LambdasWithExpressionAndBlockBodies",
       {{"p/Lambdas.java",
         "package p;\n"
         "\n"
         "import java.util.function.Function;\n"
         "import java.util.function.Supplier;\n"
         "\n"
         "class Lambdas {\n"
         "  void run(String prefix) {\n"
         "    Function<String, Integer> size = s -> s.length();\n"
         "    Supplier<String> make = () -> {\n"
         "      String text = prefix + \"!\";\n"
         "      return text;\n"
         "    };\n"
         "  }\n"
         "}\n"}},
       "Lambdas",
       {"reference_type_parse Lambdas", "import_parse 2", "modifier_parse 0", "declaration_kind_parse 1",
        "declaration_parse run", "method_parse run", "modifier_parse 0", "get_type_Name void",
        "parameter_parse prefix", "get_type_Name String", "statement_parse block",
        "statement_parse declaration", "get_type_Name Function", "local_variable_parse size",
        "variable_initializer_parse plain", "expression_parse lambda", "expression_parse call",
        "expression_parse variable", "variable_parse s", "called_method_parse length",
        "get_type_Name Supplier", "local_variable_parse make",
        "variable_initializer_parse plain", "expression_parse lambda", "statement_parse block",
        "statement_parse declaration", "get_type_Name String", "local_variable_parse text",
        "variable_initializer_parse plain", "expression_parse operation", "expression_parse variable",
        "variable_parse prefix", "get_operator_string ' + '", "expression_parse constant",
        "expression_parse variable", "variable_parse text",
        "declaration_parse Lambdas", "method_parse Lambdas"}},

      // ---- switch -----------------------------------------------------------------
      {"SwitchStatementWithGroups",
       {{"p/Groups.java",
         "package p;\n"
         "\n"
         "class Groups {\n"
         "  void classify(int k) {\n"
         "    switch (k) {\n"
         "      case 1:\n"
         "      case 2:\n"
         "        k++;\n"
         "        break;\n"
         "      default:\n"
         "        k = 0;\n"
         "    }\n"
         "  }\n"
         "}\n"}},
       "Groups",
       {"reference_type_parse Groups", "import_parse null", "modifier_parse 0", "declaration_kind_parse 1",
        "declaration_parse classify", "method_parse classify", "modifier_parse 0", "get_type_Name void",
        "parameter_parse k", "get_type_Name int", "statement_parse block",
        "statement_parse switch", "expression_parse variable", "variable_parse k",
        "expression_parse constant", "expression_parse constant",  // both labels of the first group
        "statement_parse expression", "expression_parse operation", "expression_parse variable", "variable_parse k",
        "get_operator_string '++'",  // the break after it logs nothing
        "expression_parse null",  // default
        "statement_parse expression", "expression_parse operation", "expression_parse variable", "variable_parse k",
        "get_operator_string ' = '", "expression_parse constant",
        "statement_parse block", "statement_parse null",  // the body block carries only the scope
        "declaration_parse Groups", "method_parse Groups"}},
      {"SwitchStatementWithRules",
       {{"p/Rules.java",
         "package p;\n"
         "\n"
         "class Rules {\n"
         "  void route(String s, int k) {\n"
         "    switch (s) {\n"
         "      case \"a\" -> k--;\n"
         "      case \"b\" -> {\n"
         "        ++k;\n"
         "      }\n"
         "      default -> throw new IllegalStateException();\n"
         "    }\n"
         "  }\n"
         "}\n"}},
       "Rules",
       {"reference_type_parse Rules", "import_parse null", "modifier_parse 0", "declaration_kind_parse 1",
        "declaration_parse route", "method_parse route", "modifier_parse 0", "get_type_Name void",
        "parameter_parse s", "get_type_Name String", "parameter_parse k", "get_type_Name int",
        "statement_parse block", "statement_parse switch", "expression_parse variable", "variable_parse s",
        "expression_parse constant", "statement_parse expression", "expression_parse operation",
        "expression_parse variable", "variable_parse k", "get_operator_string '--'",
        "expression_parse constant", "statement_parse block", "statement_parse expression",
        "expression_parse operation", "get_operator_string '++'", "expression_parse variable", "variable_parse k",
        "expression_parse null", "statement_parse throw", "expression_parse new", "expression_parse null",
        "get_type_Name IllegalStateException", "statement_parse block", "statement_parse null",
        "declaration_parse Rules", "method_parse Rules"}},
      {"SwitchExpressionWithYield",
       {{"p/Scores.java",
         "package p;\n"
         "\n"
         "class Scores {\n"
         "  int score(int k) {\n"
         "    return switch (k) {\n"
         "      case 0 -> 10;\n"
         "      default -> {\n"
         "        int doubled = k * 2;\n"
         "        yield doubled;\n"
         "      }\n"
         "    };\n"
         "  }\n"
         "}\n"}},
       "Scores",
       {"reference_type_parse Scores", "import_parse null", "modifier_parse 0", "declaration_kind_parse 1",
        "declaration_parse score", "method_parse score", "modifier_parse 0", "get_type_Name int",
        "parameter_parse k", "get_type_Name int", "statement_parse block", "statement_parse return",
        "expression_parse switch", "expression_parse variable", "variable_parse k",
        "expression_parse constant", "statement_parse yield", "expression_parse constant",  // case 0 -> 10
        "expression_parse null", "statement_parse block", "statement_parse declaration", "get_type_Name int",
        "local_variable_parse doubled", "variable_initializer_parse plain", "expression_parse operation",
        "expression_parse variable", "variable_parse k", "get_operator_string ' * '", "expression_parse constant",
        "expression_parse variable", "variable_parse doubled",
        "statement_parse block", "statement_parse null",
        "declaration_parse Scores", "method_parse Scores"}},

      // ---- try --------------------------------------------------------------------
      {"TryWithTwoCatchesAndFinally",
       {{"p/Attempts.java",
         "package p;\n"
         "\n"
         "class Attempts {\n"
         "  void attempt(String text) {\n"
         "    try {\n"
         "      text.trim();\n"
         "    } catch (IllegalStateException e) {\n"
         "      throw e;\n"
         "    } catch (RuntimeException e) {\n"
         "      e.printStackTrace();\n"
         "    } finally {\n"
         "      text.strip();\n"
         "    }\n"
         "  }\n"
         "}\n"}},
       "Attempts",
       {"reference_type_parse Attempts", "import_parse null", "modifier_parse 0", "declaration_kind_parse 1",
        "declaration_parse attempt", "method_parse attempt", "modifier_parse 0", "get_type_Name void",
        "parameter_parse text", "get_type_Name String", "statement_parse block", "statement_parse try",
        "statement_parse block", "statement_parse expression", "expression_parse call", "expression_parse variable",
        "variable_parse text", "called_method_parse trim",
        "variable_parse e", "statement_parse block", "statement_parse throw", "expression_parse variable",
        "variable_parse e",
        "variable_parse e", "statement_parse block", "statement_parse expression", "expression_parse call",
        "expression_parse variable", "variable_parse e", "called_method_parse printStackTrace",
        "statement_parse block", "statement_parse expression", "expression_parse call", "expression_parse variable",
        "variable_parse text", "called_method_parse strip",
        "declaration_parse Attempts", "method_parse Attempts"}},
      {"TryWithResources",
       {{"p/Reading.java",
         "package p;\n"
         "\n"
         "import java.io.IOException;\n"
         "import java.io.StringReader;\n"
         "\n"
         "class Reading {\n"
         "  int first(String text) throws IOException {\n"
         "    try (StringReader in = new StringReader(text)) {\n"
         "      return in.read();\n"
         "    }\n"
         "  }\n"
         "}\n"}},
       "Reading",
       {"reference_type_parse Reading", "import_parse 2", "modifier_parse 0", "declaration_kind_parse 1",
        "declaration_parse first", "method_parse first", "modifier_parse 0", "get_type_Name int",
        "parameter_parse text", "get_type_Name String", "statement_parse block", "statement_parse try",
        "statement_parse block",  // the resources, then the written block chained after them
        "statement_parse declaration", "get_type_Name StringReader", "local_variable_parse in",
        "variable_initializer_parse plain", "expression_parse new", "expression_parse null",
        "get_type_Name StringReader", "expression_parse variable", "variable_parse text",
        "statement_parse return", "expression_parse call", "expression_parse variable", "variable_parse in",
        "called_method_parse read",
        "statement_parse null",  // no finally
        "declaration_parse Reading", "method_parse Reading"}},

      // ---- loops ------------------------------------------------------------------
      {"ForWithTwoInitAndTwoUpdateExpressions",
       {{"p/Counting.java",
         "package p;\n"
         "\n"
         "class Counting {\n"
         "  void count(int i, int j) {\n"
         "    for (i = 0, j = 9; i < j; i++, j--);\n"
         "  }\n"
         "}\n"}},
       "Counting",
       {"reference_type_parse Counting", "import_parse null", "modifier_parse 0", "declaration_kind_parse 1",
        "declaration_parse count", "method_parse count", "modifier_parse 0", "get_type_Name void",
        "parameter_parse i", "get_type_Name int", "parameter_parse j", "get_type_Name int",
        "statement_parse block", "statement_parse for",
        "expression_parse operation", "expression_parse variable", "variable_parse i", "get_operator_string ' = '",
        "expression_parse constant",
        "expression_parse operation", "expression_parse variable", "variable_parse j", "get_operator_string ' = '",
        "expression_parse constant",
        "expression_parse operation", "expression_parse variable", "variable_parse i", "get_operator_string ' < '",
        "expression_parse variable", "variable_parse j",
        "expression_parse operation", "expression_parse variable", "variable_parse i", "get_operator_string '++'",
        "expression_parse operation", "expression_parse variable", "variable_parse j", "get_operator_string '--'",
        "statement_parse empty",
        "declaration_parse Counting", "method_parse Counting"}},
      {"EnhancedFor",
       {{"p/Names.java",
         "package p;\n"
         "\n"
         "import java.util.List;\n"
         "\n"
         "class Names {\n"
         "  int total(List<String> names) {\n"
         "    int sum = 0;\n"
         "    for (String name : names) {\n"
         "      sum += name.length();\n"
         "    }\n"
         "    return sum;\n"
         "  }\n"
         "}\n"}},
       "Names",
       {"reference_type_parse Names", "import_parse 1", "modifier_parse 0", "declaration_kind_parse 1",
        "declaration_parse total", "method_parse total", "modifier_parse 0", "get_type_Name int",
        "parameter_parse names", "get_type_Name List", "statement_parse block",
        "statement_parse declaration", "get_type_Name int", "local_variable_parse sum",
        "variable_initializer_parse plain", "expression_parse constant",
        "statement_parse declaration @null", "get_type_Name String",  // the for: its init first
        "local_variable_parse name @null",
        "expression_parse variable", "variable_parse names",  // the iterated expression, as the condition
        "statement_parse block", "statement_parse expression", "expression_parse operation",
        "expression_parse variable", "variable_parse sum", "get_operator_string ' += '", "expression_parse call",
        "expression_parse variable", "variable_parse name", "called_method_parse length",
        "expression_parse variable", "variable_parse sum",
        "declaration_parse Names", "method_parse Names"}},

      // ---- expressions --------------------------------------------------------------
      {"ArrayCreationWithDimensionsAndInitializer",
       {{"p/Grids.java",
         "package p;\n"
         "\n"
         "class Grids {\n"
         "  Object make(int n) {\n"
         "    int[][] grid = new int[n][2];\n"
         "    String[] words = new String[] {\"a\", \"b\"};\n"
         "    return words;\n"
         "  }\n"
         "}\n"}},
       "Grids",
       {"reference_type_parse Grids", "import_parse null", "modifier_parse 0", "declaration_kind_parse 1",
        "declaration_parse make", "method_parse make", "modifier_parse 0", "get_type_Name Object",
        "parameter_parse n", "get_type_Name int", "statement_parse block",
        "statement_parse declaration", "get_type_Name int", "get_type_Name int[]", "get_type_Name int[][]",
        "local_variable_parse grid", "variable_initializer_parse plain", "expression_parse new array",
        "get_type_Name int", "expression_parse variable", "variable_parse n", "expression_parse constant",
        "get_type_Name String", "get_type_Name String[]", "local_variable_parse words",
        "variable_initializer_parse plain", "expression_parse new array", "get_type_Name String",
        "variable_initializer_parse array", "variable_initializer_parse plain", "expression_parse constant",
        "variable_initializer_parse plain", "expression_parse constant",
        "expression_parse variable", "variable_parse words",
        "declaration_parse Grids", "method_parse Grids"}},
      {"InstanceofPatternConditionalAndThreeArguments",
       {{"p/Checks.java",
         "package p;\n"
         "\n"
         "class Checks {\n"
         "  double test(Object o, int n) {\n"
         "    if (o instanceof String s) {\n"
         "      return Math.fma(n > 0 ? 1 : 2, n, s.length());\n"
         "    }\n"
         "    return 0;\n"
         "  }\n"
         "}\n"}},
       "Checks",
       {"reference_type_parse Checks", "import_parse null", "modifier_parse 0", "declaration_kind_parse 1",
        "declaration_parse test", "method_parse test", "modifier_parse 0", "get_type_Name double",
        "parameter_parse o", "get_type_Name Object", "parameter_parse n", "get_type_Name int",
        "statement_parse block", "statement_parse if", "expression_parse instanceof", "expression_parse variable",
        "variable_parse o", "get_type_Name String",  // the pattern's type; its variable is not visited
        "statement_parse block", "statement_parse return", "expression_parse call", "expression_parse null",
        "called_method_parse fma",
        "expression_parse operation", "expression_parse operation", "expression_parse variable", "variable_parse n",
        "get_operator_string ' > '", "expression_parse constant", "get_operator_string ' ?: '",
        "expression_parse constant", "expression_parse constant",
        "expression_parse variable", "variable_parse n",
        "expression_parse call", "expression_parse variable", "variable_parse s", "called_method_parse length",
        "statement_parse null",  // no else
        "expression_parse constant",
        "declaration_parse Checks", "method_parse Checks"}},
  };
  // A reference avoids copying the sources and lets the javac test hand single elements to its
  // threads.
  return all;
}

// Passes when the sequences are equal; otherwise names the first line that
// differs and lists the whole actual sequence, one call a line.
::testing::AssertionResult sameCalls(const Lines& actual, const Lines& expected) {
  // From here on the sequences are known to differ, either in some line or only in length.
  if (actual == expected) return ::testing::AssertionSuccess();
  // The form with both end iterators stops at the end of the shorter sequence. The form that takes
  // only the start of the second would read past its end when fewer calls are expected than were
  // logged. The two results stand at the same index in their own sequences.
  const auto [a, e] = std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end());
  // The index counts from 0. For actual calls A, B and expected calls A, C, D both iterators stop
  // at index 1, and the message names call 2 with C expected and B actual.
  const std::size_t at = static_cast<std::size_t>(a - actual.begin());
  ::testing::AssertionResult failure = ::testing::AssertionFailure();
  // If one sequence is the beginning of the other, one iterator is at its end and must not be
  // dereferenced. With three logged calls that match the first three of five, the message names
  // call 4, shows the fourth expected line and gives <end> as the actual one.
  failure << "first difference at call " << at + 1 << "\n  expected: " << (e == expected.end() ? "<end>" : *e)
          << "\n  actual:   " << (a == actual.end() ? "<end>" : *a) << "\nactual sequence (" << actual.size()
          << " calls, " << expected.size() << " expected):\n";
  // The numbers start at 1 like the one in the first line of the message, so the differing call
  // can be found in the list directly.
  for (std::size_t i = 0; i < actual.size(); ++i) failure << "  " << i + 1 << "  " << actual[i] << "\n";
  // Streaming only adds to the message; the result stays a failure, and EXPECT_TRUE prints the
  // collected text.
  return failure;
}

// WithParamInterface supplies GetParam but is not a test class itself, so ModelFixture has to
// bring in GoogleTest's Test base. The parameter is a whole Fixture, which gives each table entry
// its own run and its own result.
class FixtureTraversal : public testing_model::ModelFixture, public ::testing::WithParamInterface<Fixture> {};

// The body runs once per fixture. The steps before the walk use ASSERT, which leaves the test at
// once, because each later step needs what the earlier one produced. The final comparison is the
// only check that needs no early exit.
TEST_P(FixtureTraversal, CallSequence) {
  // The reference stays valid for the whole test, so the sources and the expected lines are not
  // copied again.
  const Fixture& fx = GetParam();
  // The analysis has to come first, since the lookup below searches the units that it built. All
  // files of the fixture are passed together, so a type in one file could refer to a type in
  // another.
  ASSERT_EQ(analyse(fx.files, true), kFrontEndOk);
  // The error count is checked apart from the status, so reported errors stop the test even when
  // the status is fine. A sequence logged for a faulty model would say little about the traversal.
  ASSERT_EQ(front_end_error_count(), 0) << "errors reported for valid Java";
  // The lookup has two steps: the path of the first file gives the unit, and the name gives the
  // type in it. For the Derived fixture these are p/Derived.java and Derived. The test only
  // borrows the pointer and does not free it.
  a_reference_type* walked = type(unit(fx.files.front().first), fx.type);
  // A misspelt type name in the table ends here with a clear message, before a null pointer could
  // reach the walker.
  ASSERT_NE(walked, nullptr) << "no top-level type " << fx.type;
  // The walker is local to the run, so its log holds the calls of this fixture alone.
  RecordingWalker walker;
  // The walk enters at reference_type_parse, which is why each expected list starts with that
  // line. Nested types such as Entry and Inner are reached from their declaration and log
  // unit_type_parse instead. The context comes from the same walker that receives the calls.
  walker.reference_type_parse(walked, walker.context());
  // The logged sequence comes first and the written one second; swapped arguments would give the
  // same verdict but label the lines the wrong way round in the message.
  EXPECT_TRUE(sameCalls(walker.log, fx.expected));
}

// Each table entry becomes a test such as
// Fixtures/FixtureTraversal.CallSequence/EnumWithoutBodies. Without the naming function the last
// part would be an index, which would shift whenever an entry is inserted. GoogleTest reads the
// table while it registers the tests, so fixtures() must work before any test has run.
INSTANTIATE_TEST_SUITE_P(Fixtures, FixtureTraversal, ::testing::ValuesIn(fixtures()),
                         [](const ::testing::TestParamInfo<Fixture>& info) { return std::string(info.param.name); });

// The expectations hold only for valid Java: every fixture must compile.
// javac runs for several fixtures at a time.
TEST(TraversalFixtures, AreValidJava) {
  // A machine without a JDK compiler skips this check instead of failing it. GTEST_SKIP returns
  // from the test, so nothing below runs.
  if (!testing_java::jdkTool("javac")) GTEST_SKIP() << "javac not found";
  // The threads started below keep references to elements of this vector, which is possible
  // because the table outlives the test.
  const std::vector<Fixture>& all = fixtures();
  // hardware_concurrency may return 0 when the number is unknown. The lower bound of 1 matters,
  // because a step of 0 would keep the batch loop at the same fixture forever.
  const std::size_t parallel = std::max(1u, std::thread::hardware_concurrency());
  // The fixtures run in batches of that size, and one batch ends before the next begins, which
  // limits the number of compilers running at once. With the 17 fixtures and 8 hardware threads,
  // the batches start at 0, 8 and 16, and the last one holds a single fixture.
  for (std::size_t first = 0; first < all.size(); first += parallel) {
    // The futures belong to one batch, and the position in this vector plus first gives the
    // fixture's index. A future from std::async waits for its task when it is destroyed, so no
    // compiler is left running when the block ends.
    std::vector<std::future<std::string>> runs;
    // The bound cuts the last batch short: from 16 with a step of 8 it is the smaller of 17 and
    // 24, so only index 16 runs.
    for (std::size_t i = first; i < std::min(all.size(), first + parallel); ++i) {
      // The launch policy forces a thread of its own for each run; the default could defer the
      // work until get() and compile one fixture after another. The capture binds to the table
      // element and not to i, which changes while the thread is running.
      runs.push_back(std::async(std::launch::async, [&fx = all[i]] {
        // Each run gets a directory of its own, so parallel compilers do not write into each
        // other's output, although all the fixtures use the package p. It has to live until
        // compileJava has returned.
        const testing_fs::TempDir dir;
        // The result is returned as a string, so it does not depend on the directory that goes
        // away with the lambda. The check below takes an empty string to mean that the compiler
        // accepted the files.
        return testing_java::compileJava(dir, fx.files);
      }));
    }
    // get() waits for the run, passes on an exception thrown in its thread and may be called only
    // once per future. The checks are made here in the test's own thread, and EXPECT lets the loop
    // go on, so one faulty fixture does not hide the others. The index first + i leads back to the
    // fixture's name.
    for (std::size_t i = 0; i < runs.size(); ++i) EXPECT_EQ(runs[i].get(), "") << all[first + i].name;
  }
}

// Fixture names must be unique: they name the tests.
TEST(TraversalFixtures, NamesAreUnique) {
  // The names are held as std::string so that sorting and comparing work on the text; with plain
  // pointers both would use addresses.
  std::vector<std::string> names;
  for (const Fixture& fx : fixtures()) names.emplace_back(fx.name);
  // Sorting is needed because adjacent_find compares only neighbours. The names A, B, A would pass
  // unsorted, but as A, A, B the pair is found.
  std::sort(names.begin(), names.end());
  // Reaching the end means that no two neighbours are equal, and after sorting, that no name
  // occurs twice.
  EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
}

}  // namespace
