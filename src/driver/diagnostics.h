// The program's own layout of the front end's diagnostics: every text of the
// front end's message table translated (catalogue "edgjfe_", context
// "EDGJFE"), a "tavlinrun " prefix on each primary message, the location in
// the context "Display", and the source line with a caret under the column.
#pragma once

#include <QString>

#include <cstdio>
#include <string_view>

#include "frontend/base/diagnostic.h"

// The translated text of message n of the front end's table.
QString get_message_text(int n);

// Formats diagnostic d and its supplementary diagnostics and writes them, in
// the local 8-bit encoding, to standard error, unless d is a discretionary
// error past the run's bound (DiscretionaryErrorBound), which is only counted.
void construct_message(const frontend::Diagnostic& d);
// Formats and writes d to stream, whatever the bound.
void construct_message(const frontend::Diagnostic& d, FILE* stream);

// Makes the front end use the two operations above.
void installDiagnosticLayout();

// Writes "<n> more errors were not shown" on standard error when the run's
// diagnostic writer left out n > 0 discretionary errors; else nothing.
void reportUnshownDiagnostics();

// The source line of a diagnostic as echoed, and the caret line under it.
struct SourceEcho {
  QString text;
  QString marker;
};

// A line of at most 200 characters is echoed whole. A longer one is echoed as
// the 200 characters around column (counted in characters from 1; a column
// past the end stands just after the last character), with "..." where the
// line was cut. The marker line blanks every character of the echoed text
// before the column except spaces and tabs, then holds "^".
SourceEcho echoSourceLine(std::u16string_view source, std::uint32_t column);

// How many discretionary errors a run shows: the first limit are, the others
// are counted as not shown. Other diagnostics are always shown.
class DiscretionaryErrorBound {
 public:
  static constexpr std::uint64_t kDefaultLimit = 1000;

  explicit DiscretionaryErrorBound(std::uint64_t limit = kDefaultLimit) : _limit(limit) {}

  // Whether d is to be written; counts it as shown or as not shown.
  bool admit(const frontend::Diagnostic& d);
  // How many discretionary errors were not admitted.
  std::uint64_t notShown() const { return _notShown; }

 private:
  std::uint64_t _limit;
  std::uint64_t _shown = 0;
  std::uint64_t _notShown = 0;
};
