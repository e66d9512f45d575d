// The real binary in French and in German, under a UTF-8 and a Latin-1
// locale: the banner, a command-line error, the usage text, a front-end
// diagnostic, a renamed-file notice, and the translated texts in a generated test case and
// stub, each in the local 8-bit encoding.
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "common/run_process.h"
#include "common/temp_dir.h"

namespace {

// UTF-8 text as Latin-1 bytes (every character of the expectations is below
// U+0100).
std::string toLatin1(const std::string& utf8) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    if (c < 0x80 || i + 1 == utf8.size()) {
      out += static_cast<char>(c);
    } else {
      out += static_cast<char>(((c & 0x1f) << 6) | (static_cast<unsigned char>(utf8[++i]) & 0x3f));
    }
  }
  return out;
}

struct Language {
  const char* code;  // fr or de
  const char* banner;
  const char* commandLineError;
  const char* diagnostic;
  const char* renamed;       // with %1 and %2 filled in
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
};

const Language kLanguages[] = {
    {"fr",
     "Tavlin Analyseur de code source Java Version 0.1.0\n"
     "Copyright (C) 2026 The Tavlin developers. Tous droits réservés.\n",
     "Erreur sur : -bogus lors de l'analyse de la ligne de commande\n",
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
     "5 autres erreurs n'ont pas été affichées\n"},
    {"de",
     "Tavlin Java-Quellcode-Parser Version 0.1.0\n"
     "Copyright (C) 2026 The Tavlin developers. Alle Rechte vorbehalten.\n",
     "Fehler bei: -bogus während der Befehlszeilenprüfung\n",
     "tavlinrun \"Bad.java\", Zeile 3: Fehler #40: ';' erwartet, aber '}' gefunden\n",
     "Datei: out/testCalc.java wurde in out/testCalc_1.java umbenannt\n",
     "public Calc obj = null; //Zu testendes Objekt\n",
     "verifyLogMessage(\"Fügen Sie in diesem Abschnitt einen Test hinzu\");",
     "// Datei:  out/testCalc.java\n",
     "// Automatisch erzeugt von Java-Quellcode-Parser\n",
     "//Bitte geben Sie Ihren Code nachfolgend ein\n",
     "Fehler: Klasse Zählung wurde in den analysierten Quellen nicht gefunden\n",
     "Datei: out/res.met ist bereits ein Ergebnis dieses Laufs; dieses Ergebnis wird in out/res_1.met geschrieben\n",
     "-classpath\nSetzt EDG_CLASSPATH auf den Wert 'val'.\n",
     "Jede erzeugte Klasse erhält das Präfix <Präfix> (Standardwert ist \"test\").\n",
     "5 weitere Fehler wurden nicht angezeigt\n"},
};

struct LocaleCase {
  const Language* language;
  std::string locale;
  bool latin1;
};

void PrintTo(const LocaleCase& c, std::ostream* os) { *os << c.locale; }

std::vector<LocaleCase> localeCases() {
  std::vector<LocaleCase> cases;
  for (const Language& l : kLanguages) {
    const std::string region = std::string(l.code) + "_" + (std::string(l.code) == "fr" ? "FR" : "DE");
    cases.push_back({&l, region + ".UTF-8", false});
    cases.push_back({&l, region + ".ISO-8859-1", true});
  }
  return cases;
}

class Translated : public testing::TestWithParam<LocaleCase> {
 protected:
  void SetUp() override {
    env_ = testing_process::currentEnvironment();
    env_["NUVODIR"] = TAVLIN_BUILD_DIR;
    env_["LC_ALL"] = GetParam().locale;
    env_["LANGUAGE"] = "";
    env_.erase("EDG_CLASSPATH");
    dir_.write("Bad.java", "class Bad {\n  int x = 1\n}\n");
    dir_.write("Calc.java", "public class Calc {\n  public int one() { return 1; }\n  public void reset() {}\n}\n");
    dir_.mkdir("out");
  }

  testing_process::Result run(const std::vector<std::string>& args) {
    std::vector<std::string> argv{"tavlin"};
    argv.insert(argv.end(), args.begin(), args.end());
    return testing_process::run(TAVLIN_BINARY, argv, env_, dir_.path());
  }

  // The expected text in the locale's encoding.
  std::string local(const std::string& utf8) const { return GetParam().latin1 ? toLatin1(utf8) : utf8; }
  const Language& language() const { return *GetParam().language; }

  testing_fs::TempDir dir_;
  std::map<std::string, std::string> env_;
};

TEST_P(Translated, BannerCommandLineErrorAndDiagnostic) {
  auto r = run({"Bad.java", "-bogus"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err.substr(0, local(language().banner).size()), local(language().banner));
  EXPECT_NE(r.err.find(local(language().commandLineError)), std::string::npos) << r.err;

  r = run({"Bad.java"});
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
  EXPECT_EQ(r.err.find("EDGCLASSPATH"), std::string::npos) << r.err;
}

TEST_P(Translated, RenamedNoticeAndGeneratedFiles) {
  const std::vector<std::string> args{"Calc.java", "-tc", "Calc", "-j2se", "-odir", "out"};
  ASSERT_EQ(run(args).status, 0);
  const auto second = run(args);
  ASSERT_EQ(second.status, 0) << second.err;
  EXPECT_NE(second.err.find(local(language().renamed)), std::string::npos) << second.err;

  const std::string test = testing_fs::TempDir::readFile(dir_ / "out/testCalc.java");
  for (const char* text : {language().objectUnderTest, language().addATest, language().fileLabel,
                           language().generatedBy}) {
    EXPECT_NE(test.find(local(text)), std::string::npos) << text << "\n" << test;
  }

  dir_.mkdir("stubs");
  ASSERT_EQ(run({"Calc.java", "-sc", "Calc", "-odir", "stubs"}).status, 0);
  const std::string stub = testing_fs::TempDir::readFile(dir_ / "stubs/Calc.java");
  EXPECT_NE(stub.find(local(language().typeYourCode)), std::string::npos) << stub;
}

// A class named on the command line (in the locale's encoding) that the
// analysis does not find, and a result numbered by the run.
TEST_P(Translated, MissingClassAndResultOfThisRunAlready) {
  auto r = run({"Calc.java", "-tc", local("Zählung")});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find(local(language().missingClass)), std::string::npos) << r.err;

  dir_.write("Other.java", "class Other {}\n");
  r = run({"Calc.java", "Other.java", "-metric", "-ofile", "res", "-odir", "out"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find(local(language().runResult)), std::string::npos) << r.err;
}

// 1,005 discretionary errors: the run ends with the count of those not shown.
TEST_P(Translated, CountOfErrorsNotShown) {
  std::string sum = "a";
  for (int i = 1; i < 1005; ++i) sum += "+a";
  dir_.write("Many.java", "class Many { int f() { return " + sum + "; } }\n");
  const auto r = run({"Many.java"});
  EXPECT_EQ(r.status, 0);
  const std::string last = local(language().notShown);
  ASSERT_GE(r.err.size(), last.size());
  EXPECT_EQ(r.err.substr(r.err.size() - last.size()), last) << r.err.substr(r.err.size() - 300);
}

INSTANTIATE_TEST_SUITE_P(Locales, Translated, testing::ValuesIn(localeCases()),
                         [](const testing::TestParamInfo<LocaleCase>& info) {
                           std::string name = info.param.locale;
                           for (char& c : name) c = (c == '.' || c == '-') ? '_' : c;
                           return name;
                         });

// A language without catalogues: every prefix stays untranslated, with no
// message.
TEST(UntranslatedLanguage, ShowsTheEnglishTexts) {
  testing_fs::TempDir dir;
  dir.write("Bad.java", "class Bad {\n  int x = 1\n}\n");
  auto env = testing_process::currentEnvironment();
  env["NUVODIR"] = TAVLIN_BUILD_DIR;
  env["LC_ALL"] = "es_ES.UTF-8";
  env["LANGUAGE"] = "";
  const auto r = testing_process::run(TAVLIN_BINARY, {"tavlin", "Bad.java"}, env, dir.path());
  EXPECT_EQ(r.err,
            "Tavlin Java Source Code Parser Version 0.1.0\n"
            "Copyright (C) 2026 The Tavlin developers. All rights reserved.\n"
            "tavlinrun \"Bad.java\", line 3: error #40: expected ';' but found '}'\n}\n^\n\n");
}

}  // namespace
