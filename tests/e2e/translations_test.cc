// The real binary in French and in German, under a UTF-8 and a Latin-1
// locale: the banner, a command-line error, the usage text, front-end
// diagnostics with every kind of text the front end inserts into them, the
// end of a compilation at the error limit, the count of errors not shown, a
// renamed-file notice, and the translated texts in a generated test case and
// stub, each in the local 8-bit encoding.
#include <gtest/gtest.h>

#include <cstddef>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "common/run_process.h"
#include "common/temp_dir.h"

namespace {

// UTF-8 text as Latin-1 bytes (every character of the expectations is below
// U+0100).
std::string toLatin1(const std::string& utf8) {
  // A truncated or plain ASCII input still gives a result: nothing here fails, so a wrong
  // expectation shows up later as a text that is not found.
  std::string out;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    // ASCII bytes are the same in both encodings and are copied. A lead byte that ends the string
    // has no second byte to join, so it is copied too; without this test the ++i below would read
    // past the last character.
    if (c < 0x80 || i + 1 == utf8.size()) {
      out += static_cast<char>(c);
    } else {
      // Joins a two-byte sequence: the low five bits of the first byte go above the low six of the
      // second. For é, C3 A9, that is 0x03 << 6 = 0xC0, or'ed with 0x29, giving 0xE9. The ++i
      // consumes the second byte, so the loop does not treat it as a character of its own. Longer
      // sequences are not handled, which is why the expectations must stay below U+0100.
      out += static_cast<char>(((c & 0x1f) << 6) | (static_cast<unsigned char>(utf8[++i]) & 0x3f));
    }
  }
  return out;
}

// The expected texts of one language, held in UTF-8 and converted by Translated::local() just
// before a comparison. The entries of kLanguages are filled in by position and nearly all fields
// are const char*, so a new field must be added at the same place here and in both languages; two
// swapped texts would still compile.
struct Language {
  // localeCases() builds the locale name from this and treats a code other than fr as belonging to
  // the region DE.
  const char* code;  // fr or de
  // Compared as the exact start of the error output, so it holds both lines with their newlines.
  const char* banner;
  const char* commandLineError;
  const char* diagnostic;
  const char* renamed;       // with %1 and %2 filled in
  // This text and the next three are looked for in the generated out/testCalc.java, not in the
  // error output.
  const char* objectUnderTest;
  const char* addATest;
  const char* fileLabel;
  const char* generatedBy;
  const char* typeYourCode;
  const char* missingClass;  // for the class Zählung
  const char* runResult;     // for out/res.met, numbered out/res_1.met
  const char* usageClassPath;  // the usage text's lines for -classpath and -pref
  const char* usagePrefix;
  const char* notShown;  // for 5 errors past the bound of those shown
  const char* errorLimit;  // the last lines of a compilation ended at the error limit
  std::vector<const char*> fillIns;  // the diagnostics of kFillInSources, in their order
  std::vector<const char*> wording;  // texts of a run over kWordingSources, in any order
  const char* usageNames;            // the usage text's first line
  const char* cannotPropose;         // in the generated test of Maker
};

// Sources whose diagnostics hold each text the front end inserts into a
// message: the end of file, the kinds of literals, lambda expressions and
// method references, and "this method", "this file", "this class".
const std::pair<const char*, const char*> kFillInSources[] = {
    {"Eof.java", "class Eof {\n"},
    {"Lit1.java", "class Lit1 { int 1 = 2; }\n"},
    {"Lit2.java", "class Lit2 { int 1L = 2; }\n"},
    {"Lit3.java", "class Lit3 { int 1.5f = 2; }\n"},
    {"Lit4.java", "class Lit4 { int 1.5 = 2; }\n"},
    {"Lit5.java", "class Lit5 { int 'c' = 2; }\n"},
    {"Lit6.java", "class Lit6 { int \"s\" = 2; }\n"},
    {"Lit7.java", "class Lit7 { int \"\"\"\n  t\n  \"\"\" = 2; }\n"},
    {"Fun.java",
     "class Fun {\n"
     "  void f() {\n"
     "    var a = () -> 1;\n"
     "    var b = String::valueOf;\n"
     "    Object c = () -> 1;\n"
     "    Object d = String::valueOf;\n"
     "    int x = 1;\n"
     "    int x = 2;\n"
     "    Object o = new Object() { int y; int y; };\n"
     "  }\n"
     "}\n"
     "class Fun {}\n"},
};

// Sources for the wording of syntax errors and of the warnings of the test
// generation: a constructor whose parameter type cannot be created, a method
// with such a parameter, a class that is not public and one that is abstract.
const std::pair<const char*, const char*> kWordingSources[] = {
    {"Maker.java",
     "public class Maker {\n"
     "  public Maker(Hidden h) {}\n"
     "  public void use(Hidden h) {}\n"
     "}\n"
     "class Hidden { private Hidden() {} }\n"},
    {"Abs.java", "public abstract class Abs { public void m() {} }\n"},
    {"Broken.java",
     "class Mods { public public int a; }\n"
     "class Body { void m(); }\n"
     "@interface Anno { int v(int x); }\n"
     "class After {}\n"
     "import java.util.List;\n"},
    {"Top.java", "private class Top {}\n"},
};

// Adjacent string literals are joined by the compiler, which the longer texts rely on. A comma
// lost between two entries would therefore merge two expectations into one instead of failing to
// compile. The LocaleCase values point into this array.
const Language kLanguages[] = {
    {"fr",
     "Tavlin Analyseur de code source Java Version 0.1.0\n"
     "Copyright (C) 2026 The Tavlin developers. Tous droits réservés.\n",
     "Erreur lors de l'analyse de la ligne de commande : -bogus\n",
     "tavlinrun \"Bad.java\", ligne 3: erreur #40: ';' attendu, mais '}' trouvé\n",
     "Fichier : out/testCalc.java a été renommé en out/testCalc_1.java\n",
     "public Calc obj = null; //Objet sous test\n",
     "verifyLogMessage(\"Ajoutez un test dans cette section\");",
     "// Fichier :  out/testCalc.java\n",
     "// Généré automatiquement par Analyseur de code source Java\n",
     "//Veuillez saisir votre code ci-après\n",
     "Erreur : la classe Zählung est introuvable dans les sources analysées\n",
     "Fichier : out/res.met est déjà un résultat de cette exécution ; ce résultat est écrit dans out/res_1.met\n",
     "-classpath\nDonne la valeur 'val' à EDG_CLASSPATH.\n",
     "Chaque classe générée est préfixée par <préfixe> (valeur par défaut : \"test\").\n",
     "5 autres erreurs n'ont pas été affichées\n",
     "Limite d'erreurs atteinte.\n100 erreurs détectées lors de la compilation de \"Limit.java\".\n"
     "Compilation interrompue.\n",
     {"tavlinrun \"Eof.java\", à la fin du fichier: erreur #40: '}' attendu, mais fin de fichier trouvé\n",
      "tavlinrun \"Lit1.java\", ligne 1: erreur #41: identificateur attendu, mais littéral int trouvé\n",
      "tavlinrun \"Lit2.java\", ligne 1: erreur #41: identificateur attendu, mais littéral long trouvé\n",
      "tavlinrun \"Lit3.java\", ligne 1: erreur #41: identificateur attendu, mais littéral float trouvé\n",
      "tavlinrun \"Lit4.java\", ligne 1: erreur #41: identificateur attendu, mais littéral double trouvé\n",
      "tavlinrun \"Lit5.java\", ligne 1: erreur #41: identificateur attendu, mais littéral de caractère trouvé\n",
      "tavlinrun \"Lit6.java\", ligne 1: erreur #41: identificateur attendu, mais littéral de chaîne trouvé\n",
      "tavlinrun \"Lit7.java\", ligne 1: erreur #41: identificateur attendu, mais bloc de texte trouvé\n",
      "tavlinrun \"Fun.java\", ligne 12: erreur #213: Fun est déjà défini dans ce fichier\n",
      "tavlinrun \"Fun.java\", ligne 3: erreur #212-D: cette expression (expression lambda) nécessite un type cible\n",
      "tavlinrun \"Fun.java\", ligne 4: erreur #212-D: cette expression (référence de méthode) nécessite un type cible\n",
      "tavlinrun \"Fun.java\", ligne 5: erreur #210-D: le type cible de cette expression (expression lambda) n'est pas "
      "une interface fonctionnelle\n",
      "tavlinrun \"Fun.java\", ligne 6: erreur #210-D: le type cible de cette expression (référence de méthode) n'est "
      "pas une interface fonctionnelle\n",
      "tavlinrun \"Fun.java\", ligne 8: erreur #213: x est déjà défini dans cette méthode\n",
      "tavlinrun \"Fun.java\", ligne 9: erreur #213: y est déjà défini dans cette classe\n"},
     {"tavlinrun \"Broken.java\", ligne 1: erreur #49: modificateur 'public' répété\n",
      "tavlinrun \"Broken.java\", ligne 2: erreur #58: corps de méthode manquant ; ou déclarez la méthode abstract\n",
      "tavlinrun \"Broken.java\", ligne 3: erreur #79: un élément d'interface d'annotation ne peut pas avoir de "
      "paramètres\n",
      "tavlinrun \"Broken.java\", ligne 5: erreur #59: 'import' inattendu\n",
      "tavlinrun \"Top.java\", ligne 1: erreur #48: le modificateur 'private' n'est pas autorisé ici\n",
      "Avertissement : génération du TestCase de Maker sans constructeur disponible pour les paramètres de la méthode "
      "use\n",
      "Avertissement : génération du TestCase arrêtée pour Hidden, la classe n'est pas publique\n",
      "Avertissement : génération du TestCase arrêtée pour Abs, la classe est abstraite\n"},
     "Utilisation : <fichiers source Java> [ -classpath val ] [ -metric ]\n"
     "[ -test_class <classes Java> -o <nomDuTest> ] [ -stub_class <classes Java> ]\n",
     "Hidden v1 = null/*Impossible de proposer un constructeur pour créer cette valeur ...*/;"},
    {"de",
     "Tavlin Java-Quellcode-Parser Version 0.1.0\n"
     "Copyright (C) 2026 The Tavlin developers. Alle Rechte vorbehalten.\n",
     "Fehler bei -bogus beim Auswerten der Befehlszeile\n",
     "tavlinrun \"Bad.java\", Zeile 3: Fehler #40: ';' erwartet, aber '}' gefunden\n",
     "Datei: out/testCalc.java wurde in out/testCalc_1.java umbenannt\n",
     "public Calc obj = null; //Zu testendes Objekt\n",
     "verifyLogMessage(\"Fügen Sie in diesem Abschnitt einen Test hinzu\");",
     "// Datei:  out/testCalc.java\n",
     "// Automatisch erzeugt vom Java-Quellcode-Parser\n",
     "//Bitte geben Sie Ihren Code nachfolgend ein\n",
     "Fehler: Klasse Zählung wurde in den analysierten Quellen nicht gefunden\n",
     "Datei: out/res.met ist bereits ein Ergebnis dieses Laufs; dieses Ergebnis wird in out/res_1.met geschrieben\n",
     "-classpath\nSetzt EDG_CLASSPATH auf den Wert 'val'.\n",
     "Jede erzeugte Klasse erhält das Präfix <Präfix> (Standardwert ist \"test\").\n",
     "5 weitere Fehler wurden nicht angezeigt\n",
     "Fehlergrenze erreicht.\n100 Fehler bei der Kompilierung von \"Limit.java\" erkannt.\nKompilierung abgebrochen.\n",
     {"tavlinrun \"Eof.java\", am Dateiende: Fehler #40: '}' erwartet, aber Dateiende gefunden\n",
      "tavlinrun \"Lit1.java\", Zeile 1: Fehler #41: Bezeichner erwartet, aber int-Literal gefunden\n",
      "tavlinrun \"Lit2.java\", Zeile 1: Fehler #41: Bezeichner erwartet, aber long-Literal gefunden\n",
      "tavlinrun \"Lit3.java\", Zeile 1: Fehler #41: Bezeichner erwartet, aber float-Literal gefunden\n",
      "tavlinrun \"Lit4.java\", Zeile 1: Fehler #41: Bezeichner erwartet, aber double-Literal gefunden\n",
      "tavlinrun \"Lit5.java\", Zeile 1: Fehler #41: Bezeichner erwartet, aber Zeichenliteral gefunden\n",
      "tavlinrun \"Lit6.java\", Zeile 1: Fehler #41: Bezeichner erwartet, aber Zeichenkettenliteral gefunden\n",
      "tavlinrun \"Lit7.java\", Zeile 1: Fehler #41: Bezeichner erwartet, aber Textblock gefunden\n",
      "tavlinrun \"Fun.java\", Zeile 12: Fehler #213: Fun ist in dieser Datei bereits definiert\n",
      "tavlinrun \"Fun.java\", Zeile 3: Fehler #212-D: dieser Ausdruck (Lambda-Ausdruck) benötigt einen Zieltyp\n",
      "tavlinrun \"Fun.java\", Zeile 4: Fehler #212-D: dieser Ausdruck (Methodenreferenz) benötigt einen Zieltyp\n",
      "tavlinrun \"Fun.java\", Zeile 5: Fehler #210-D: der Zieltyp dieses Ausdrucks (Lambda-Ausdruck) ist kein "
      "funktionales Interface\n",
      "tavlinrun \"Fun.java\", Zeile 6: Fehler #210-D: der Zieltyp dieses Ausdrucks (Methodenreferenz) ist kein "
      "funktionales Interface\n",
      "tavlinrun \"Fun.java\", Zeile 8: Fehler #213: x ist in dieser Methode bereits definiert\n",
      "tavlinrun \"Fun.java\", Zeile 9: Fehler #213: y ist in dieser Klasse bereits definiert\n"},
     {"tavlinrun \"Broken.java\", Zeile 1: Fehler #49: wiederholter Modifikator 'public'\n",
      "tavlinrun \"Broken.java\", Zeile 2: Fehler #58: Methodenrumpf fehlt, oder deklarieren Sie die Methode als "
      "abstract\n",
      "tavlinrun \"Broken.java\", Zeile 3: Fehler #79: ein Element eines Annotation-Interfaces kann keine Parameter "
      "haben\n",
      "tavlinrun \"Broken.java\", Zeile 5: Fehler #59: unerwartet: 'import'\n",
      "tavlinrun \"Top.java\", Zeile 1: Fehler #48: Modifikator 'private' ist hier nicht zulässig\n",
      "Warnung: TestCase-Erzeugung von Maker ohne verfügbaren Konstruktor für die Parameter der Methode use\n",
      "Warnung: TestCase-Erzeugung für Hidden abgebrochen, die Klasse ist nicht öffentlich\n",
      "Warnung: TestCase-Erzeugung für Abs abgebrochen, die Klasse ist abstrakt\n"},
     "Aufruf: <Java-Quelldateien> [ -classpath val ] [ -metric ]\n"
     "[ -test_class <Java-Klassen> -o <Testname> ] [ -stub_class <Java-Klassen> ]\n",
     "Hidden v1 = null/*Es kann kein Konstruktor zum Erzeugen vorgeschlagen werden ...*/;"},
};

// One parameter of the suite: a language together with the encoding its texts are expected in.
struct LocaleCase {
  // Points into kLanguages, which lives until the program ends, so copies of a case stay valid.
  const Language* language;
  std::string locale;
  // Must agree with the ending of the locale name: local() converts by this flag and does not look
  // at the name.
  bool latin1;
};

// GoogleTest finds this function through the type of its argument and uses it to print the
// parameter. Without it a failure would show the raw bytes of the struct.
void PrintTo(const LocaleCase& c, std::ostream* os) { *os << c.locale; }

// Two languages in two encodings give four cases: fr_FR.UTF-8, fr_FR.ISO-8859-1, de_DE.UTF-8 and
// de_DE.ISO-8859-1.
std::vector<LocaleCase> localeCases() {
  std::vector<LocaleCase> cases;
  for (const Language& l : kLanguages) {
    // A third language would need its own region here, since whatever is not fr gets DE.
    const std::string region = std::string(l.code) + "_" + (std::string(l.code) == "fr" ? "FR" : "DE");
    cases.push_back({&l, region + ".UTF-8", false});
    cases.push_back({&l, region + ".ISO-8859-1", true});
  }
  return cases;
}

// Runs the binary under the locale of the parameter. SetUp() prepares the environment and the
// sources, run() starts the binary with both, and local() brings an expectation into the encoding
// in which the output is then searched. GoogleTest builds a new fixture for each test, so no test
// sees the files or variables of another.
class Translated : public testing::TestWithParam<LocaleCase> {
 protected:
  void SetUp() override {
    // Starts from the variables of the test process and edits a copy, so the changes below reach
    // the child process but not the tests that follow.
    env_ = testing_process::currentEnvironment();
    env_["NUVODIR"] = TAVLIN_BUILD_DIR;
    // LC_ALL outranks LANG and the single LC_ variables, so the settings of the machine cannot
    // change the locale under test.
    env_["LC_ALL"] = GetParam().locale;
    // GNU gettext ranks LANGUAGE above LC_ALL when it picks the language of messages, so an
    // inherited value must not get through to the child.
    env_["LANGUAGE"] = "";
    // A class path inherited from the caller's shell would make the runs depend on the machine.
    env_.erase("EDG_CLASSPATH");
    dir_.write("Bad.java", "class Bad {\n  int x = 1\n}\n");
    dir_.write("Calc.java", "public class Calc {\n  public int one() { return 1; }\n  public void reset() {}\n}\n");
    // Created up front for the tests that pass -odir out.
    dir_.mkdir("out");
  }

  // Takes the arguments without the program name, which is put in front as argv[0]. Sources are
  // named relative to the temporary directory, so the messages hold short names such as
  // out/testCalc.java that are the same on each machine.
  testing_process::Result run(const std::vector<std::string>& args) {
    std::vector<std::string> argv{"tavlin"};
    argv.insert(argv.end(), args.begin(), args.end());
    return testing_process::run(TAVLIN_BINARY, argv, env_, dir_.path());
  }

  // The expected text in the locale's encoding.
  std::string local(const std::string& utf8) const { return GetParam().latin1 ? toLatin1(utf8) : utf8; }
  const Language& language() const { return *GetParam().language; }

  // A directory per test also keeps the file notices predictable: a testCalc.java left by another
  // test would bring up the renamed-file notice too early.
  testing_fs::TempDir dir_;
  std::map<std::string, std::string> env_;
};

TEST_P(Translated, BannerCommandLineErrorAndDiagnostic) {
  auto r = run({"Bad.java", "-bogus"});
  EXPECT_EQ(r.status, 1);
  // Checks the start only, as the error and the usage text follow the banner. Output shorter than
  // the banner is no problem for substr from 0; the comparison then simply fails.
  EXPECT_EQ(r.err.substr(0, local(language().banner).size()), local(language().banner));
  EXPECT_NE(r.err.find(local(language().commandLineError)), std::string::npos) << r.err;

  r = run({"Bad.java"});
  // The whole error output is compared, so an additional or missing line fails too. After the
  // diagnostic come the source line, here just the brace, a caret below its first column and an
  // empty line. These are ASCII and need no conversion.
  EXPECT_EQ(r.err, local(language().banner) + local(language().diagnostic) + "}\n^\n\n") << r.err;
}

// The usage text names the variable -classpath sets and the prefix used by
// default as they are.
TEST_P(Translated, UsageTextStatesTheClassPathVariableAndTheDefaultPrefix) {
  const auto r = run({"Bad.java", "-bogus"});
  EXPECT_EQ(r.status, 1);
  for (const char* text : {language().usageClassPath, language().usagePrefix}) {
    EXPECT_NE(r.err.find(local(text)), std::string::npos) << text << "\n" << r.err;
  }
  // The searches above would still succeed if the name also appeared elsewhere without its
  // underscore; this check rules that out.
  EXPECT_EQ(r.err.find("EDGCLASSPATH"), std::string::npos) << r.err;
}

// The same command runs twice on purpose: the first run leaves out/testCalc.java behind, and the
// second finds it, renames it to out/testCalc_1.java and reports that.
TEST_P(Translated, RenamedNoticeAndGeneratedFiles) {
  const std::vector<std::string> args{"Calc.java", "-tc", "Calc", "-j2se", "-odir", "out"};
  ASSERT_EQ(run(args).status, 0);
  const auto second = run(args);
  ASSERT_EQ(second.status, 0) << second.err;
  EXPECT_NE(second.err.find(local(language().renamed)), std::string::npos) << second.err;

  // This is the file of the second run, since the one from the first now has the name with _1.
  const std::string test = testing_fs::TempDir::readFile(dir_ / "out/testCalc.java");
  for (const char* text : {language().objectUnderTest, language().addATest, language().fileLabel,
                           language().generatedBy}) {
    EXPECT_NE(test.find(local(text)), std::string::npos) << text << "\n" << test;
  }

  // The stub has the same file name as its source, Calc.java, so it goes into a directory of its
  // own.
  dir_.mkdir("stubs");
  ASSERT_EQ(run({"Calc.java", "-sc", "Calc", "-odir", "stubs"}).status, 0);
  const std::string stub = testing_fs::TempDir::readFile(dir_ / "stubs/Calc.java");
  EXPECT_NE(stub.find(local(language().typeYourCode)), std::string::npos) << stub;
}

// A class named on the command line (in the locale's encoding) that the
// analysis does not find, and a result numbered by the run.
TEST_P(Translated, MissingClassAndResultOfThisRunAlready) {
  // The argument is converted as well as the expectation: ä is the one byte E4 under Latin-1 and
  // the two bytes C3 A4 under UTF-8, and the message must give the name back in the same form.
  auto r = run({"Calc.java", "-tc", local("Zählung")});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find(local(language().missingClass)), std::string::npos) << r.err;

  // A second source is needed for the clash: both results are to be called res.met. Here the later
  // result gets the number, res_1.met, whereas the renamed-file notice is about an older file
  // being moved aside.
  dir_.write("Other.java", "class Other {}\n");
  r = run({"Calc.java", "Other.java", "-metric", "-ofile", "res", "-odir", "out"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find(local(language().runResult)), std::string::npos) << r.err;
}

// Each text the front end inserts into a diagnostic comes translated.
TEST_P(Translated, InsertedTextsOfDiagnostics) {
  std::vector<std::string> args;
  // The sources are passed in the order of the array, on which the order of the expected
  // diagnostics depends.
  for (const auto& [name, text] : kFillInSources) {
    dir_.write(name, text);
    args.push_back(name);
  }
  const auto r = run(args);
  EXPECT_EQ(r.status, 5);
  // Where the last match began. It moves forward with each text found, which turns the searches
  // into a check of the order.
  std::size_t from = 0;
  for (const char* expected : language().fillIns) {
    const std::size_t at = r.err.find(local(expected), from);
    EXPECT_NE(at, std::string::npos) << expected << "\n" << r.err;
    // After a miss the position stays as it was, so one wrong text is reported once and the later
    // ones are still checked from a valid place.
    if (at != std::string::npos) from = at;
  }
}

// The terms and the grammar of the messages of a run over kWordingSources
// with -tc Maker -tc Abs, and of the test it generates.
TEST_P(Translated, WordingOfMessagesAndGeneratedTests) {
  std::vector<std::string> args;
  for (const auto& [name, text] : kWordingSources) {
    dir_.write(name, text);
    args.push_back(name);
  }
  // Only Maker and Abs are named, yet the expected warnings include one for Hidden, the parameter
  // type of Maker's constructor and method.
  args.insert(args.end(), {"-tc", "Maker", "-tc", "Abs", "-odir", "out"});
  const auto r = run(args);
  EXPECT_EQ(r.status, 5) << r.err;
  for (const char* expected : language().wording) {
    // Searches from the start each time, so the order of these messages is left open, unlike that
    // of the fill-ins.
    EXPECT_NE(r.err.find(local(expected)), std::string::npos) << expected << "\n" << r.err;
  }
  // Maker's test is expected even though Broken.java and Top.java in the same run have errors and
  // the status is not 0.
  const std::string test = testing_fs::TempDir::readFile(dir_ / "out/testMaker.java");
  EXPECT_NE(test.find(local(language().cannotPropose)), std::string::npos) << test;

  // A run without any source file, to get at the usage text itself.
  const auto usage = run({"-bogus"});
  EXPECT_NE(usage.err.find(local(language().usageNames)), std::string::npos) << usage.err;
}

// A compilation ended at the error limit says so last.
TEST_P(Translated, EndAtTheErrorLimit) {
  std::string text = "class Limit {\n";
  // Each line uses a number where a name belongs and so gives one error, as in Lit1.java. The 120
  // lines are more than the 100 errors named in the expected text, so the limit is reached before
  // the source ends.
  for (int i = 0; i < 120; ++i) text += "  int " + std::to_string(i) + " = 2;\n";
  dir_.write("Limit.java", text + "}\n");
  const auto r = run({"Limit.java"});
  // A run ended at the limit has a status of its own, distinct from the 5 expected for the sources
  // with errors above.
  EXPECT_EQ(r.status, 4);
  const std::string last = local(language().errorLimit);
  // Guards the subtraction below: the sizes are unsigned, so for shorter output the start would
  // wrap to a huge number and substr would throw.
  ASSERT_GE(r.err.size(), last.size());
  EXPECT_EQ(r.err.substr(r.err.size() - last.size()), last) << r.err.substr(r.err.size() - 300);
}

// 1,005 discretionary errors: the run ends with the count of those not shown.
TEST_P(Translated, CountOfErrorsNotShown) {
  std::string sum = "a";
  // Starts at 1 because sum already holds one name: 1 + 1004 gives 1,005 uses of the undeclared a,
  // one error each. With 5 expected as not shown, 1,000 are shown.
  for (int i = 1; i < 1005; ++i) sum += "+a";
  dir_.write("Many.java", "class Many { int f() { return " + sum + "; } }\n");
  const auto r = run({"Many.java"});
  // These errors neither make the run fail nor count towards the limit of 100 that ends the
  // compilation of Limit.java.
  EXPECT_EQ(r.status, 0);
  const std::string last = local(language().notShown);
  ASSERT_GE(r.err.size(), last.size());
  // Compares the end of the output, so the count must be the last thing written.
  EXPECT_EQ(r.err.substr(r.err.size() - last.size()), last) << r.err.substr(r.err.size() - 300);
}

// ValuesIn copies the cases, so the returned vector may go away; the language pointers in them
// still refer to kLanguages.
INSTANTIATE_TEST_SUITE_P(Locales, Translated, testing::ValuesIn(localeCases()),
                         [](const testing::TestParamInfo<LocaleCase>& info) {
                           std::string name = info.param.locale;
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names, so fr_FR.ISO-8859-1 becomes fr_FR_ISO_8859_1. The results must
                           // also differ from each other, which the region and the encoding
                           // ensure.
                           for (char& c : name) c = (c == '.' || c == '-') ? '_' : c;
                           return name;
                         });

// A language without catalogues: every prefix stays untranslated, with no
// message.
TEST(UntranslatedLanguage, ShowsTheEnglishTexts) {
  // Sets up its own directory and environment, as the fixture needs a Language and there is none
  // for this locale.
  testing_fs::TempDir dir;
  dir.write("Bad.java", "class Bad {\n  int x = 1\n}\n");
  auto env = testing_process::currentEnvironment();
  env["NUVODIR"] = TAVLIN_BUILD_DIR;
  env["LC_ALL"] = "es_ES.UTF-8";
  // Needed here as in the fixture: an inherited LANGUAGE naming French, say, could bring up French
  // texts under the Spanish locale.
  env["LANGUAGE"] = "";
  const auto r = testing_process::run(TAVLIN_BINARY, {"tavlin", "Bad.java"}, env, dir.path());
  // Comparing the whole output is what shows that no notice about the absent translation is added.
  EXPECT_EQ(r.err,
            "Tavlin Java Source Code Parser Version 0.1.0\n"
            "Copyright (C) 2026 The Tavlin developers. All rights reserved.\n"
            "tavlinrun \"Bad.java\", line 3: error #40: expected ';' but found '}'\n}\n^\n\n");
}

}  // namespace
