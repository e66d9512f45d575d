// Identity texts and the start-up banner.
#include "driver/identity.h"

#include <QCoreApplication>

#include "driver/messages.h"

namespace {

// Keeps the identity texts as English source strings and translates them on each call, so the
// banner and other callers get their wording from the same lookup.
constexpr const char* kContext = "NUVOIdent";

// QT_TRANSLATE_NOOP only marks a literal for lupdate and yields it unchanged; the lookup happens
// in identityTexts. The context is spelled out in each macro because lupdate reads the source
// text, and it must stay equal to kContext for the lookup to match.
const char* const kProductName = QT_TRANSLATE_NOOP("NUVOIdent", "Tavlin");
const char* const kDescription = QT_TRANSLATE_NOOP("NUVOIdent", "Java Source Code Parser");
const char* const kVersion = QT_TRANSLATE_NOOP("NUVOIdent", "Version 0.1.0");
const char* const kCopyright = QT_TRANSLATE_NOOP("NUVOIdent", "Copyright (C) 2026 The Tavlin developers.");
const char* const kRights = QT_TRANSLATE_NOOP("NUVOIdent", "All rights reserved.");

}  // namespace

IdentityTexts identityTexts() {
  return IdentityTexts{translate(kContext, kProductName), translate(kContext, kDescription),
                       translate(kContext, kVersion), translate(kContext, kCopyright),
                       translate(kContext, kRights)};
}

void printBanner() {
  const IdentityTexts id = identityTexts();
  localPrint(id.productName + " " + id.description + " " + id.version + "\n" + id.copyright + " " +
                 id.rights + "\n",
             stderr);
}
