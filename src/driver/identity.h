// The program's identity texts, translated in the context "NUVOIdent": they
// make the banner and the header of every generated file.
#pragma once

#include <QString>

struct IdentityTexts {
  QString productName;   // "Tavlin"
  QString description;   // "Java Source Code Parser"
  QString version;
  QString copyright;
  QString rights;
};

// The five identity texts, translated.
IdentityTexts identityTexts();

// Writes the banner to standard error: product name, description and version
// on one line, copyright and rights notice on the next.
void printBanner();
