// TextPieces: a generated text held as its pieces, in order. The stub
// generators move the text of a nested class or interface into the text of
// the type around it as pieces instead of copying it: a text nested d deep
// is then copied once, when it is joined for writing, and not once per
// enclosing type, which made the stub of deeply nested classes cubic in
// the depth.
#pragma once

#include <vector>

#include "support/rstring.h"

class TextPieces {
 public:
  // Ends the piece being written, tail, by moving it in, then moves the
  // pieces of nested after it; tail starts again as "".
  void splice(RString& tail, TextPieces&& nested);
  // Moves piece in at the end.
  void add(RString&& piece);
  // The pieces joined, followed by tail.
  RString joined(const RString& tail) const;
  // True when there is no piece.
  bool empty() const { return _pieces.empty(); }

 private:
  std::vector<RString> _pieces;
};
