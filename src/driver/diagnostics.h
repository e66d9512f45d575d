// The program's own layout of the front end's diagnostics: every text of the
// front end's message table translated (catalogue "edgjfe_", context
// "EDGJFE"), a "tavlinrun " prefix on each primary message, the location in
// the context "Display", and the source line with a caret under the column.
#pragma once

#include <QString>

#include <cstdio>

#include "frontend/base/diagnostic.h"

// The translated text of message n of the front end's table.
QString get_message_text(int n);

// Formats diagnostic d and its supplementary diagnostics and writes them, in
// the local 8-bit encoding, to standard error.
void construct_message(const frontend::Diagnostic& d);
// The same, written to stream.
void construct_message(const frontend::Diagnostic& d, FILE* stream);

// Makes the front end use the two operations above.
void installDiagnosticLayout();
