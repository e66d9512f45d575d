// The fixed texts behind the renderings of ClassParse (rendering.cc): names
// of declarations, Java keywords of the primitive types and operator texts.
// They are plain functions of the model, so a walker's virtual slots and its
// helpers render alike.
#pragma once

#include "frontend/model/model.h"
#include "support/rstring.h"

namespace walk {

// The 8-bit name of a declaration (through conv_unicode_to_text); "" when
// the declaration or its name is absent.
RString declarationName(const a_declaration* declaration);

// The keyword of a void or primitive type kind ("void", "int", ...); null
// for every other kind.
const char* primitiveTypeName(unsigned char typeKind);

// The text of an operator kind: two-operand, conditional and assignment
// operators with one blank on each side (" << "), one-operand ones without
// ("++"), the parenthesis as "(" and the subscript as "[]"; "" for any
// value that is not an operator kind.
const char* operatorText(unsigned char op);

// The package text of a unit: a source unit's package name, or a class
// file's path with "/" turned into "." (its ".class" kept); "" for other
// units.
RString unitPackageName(const a_compilation_unit& unit);

// outer "." inner when both are non-empty, else the non-empty one, else "".
RString joinDotted(const RString& outer, const RString& inner);

}  // namespace walk
