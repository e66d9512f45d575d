// TextPieces: moving pieces in and joining them once.
#include "stubgen/text_pieces.h"

#include <utility>

// Collects text by appending pieces in call order and copies them together only in joined, which
// leaves the pieces in place.
void TextPieces::splice(RString& tail, TextPieces&& nested) {
  add(std::move(tail));
  tail = "";
  for (RString& piece : nested._pieces) _pieces.push_back(std::move(piece));
  nested._pieces.clear();
}

void TextPieces::add(RString&& piece) { _pieces.push_back(std::move(piece)); }

RString TextPieces::joined(const RString& tail) const {
  RString text = "";
  for (const RString& piece : _pieces) text += piece;
  text += tail;
  return text;
}
