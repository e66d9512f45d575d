// Renderings of ClassParse: simple names, Java type names, operator texts,
// method and field keys and the qualifier of a type. Renderings that build
// on other renderings call them through the virtual slots, so a walker that
// replaces one (the stub's get_type_Name, the dependency walker's
// getPackageName) changes every text built from it. Results are never null.
#include "walk/rendering.h"

#include <array>

#include "frontend/front_end.h"
#include "walk/class_parse.h"

namespace walk {

RString declarationName(const a_declaration* declaration) {
  if (declaration == nullptr || declaration->name == nullptr) return "";
  return conv_unicode_to_text(declaration->name, declaration->name_length);
}

const char* primitiveTypeName(unsigned char typeKind) {
  switch (typeKind) {
    case tk_void: return "void";
    case tk_boolean: return "boolean";
    case tk_byte: return "byte";
    case tk_short: return "short";
    case tk_int: return "int";
    case tk_long: return "long";
    case tk_char: return "char";
    case tk_float: return "float";
    case tk_double: return "double";
    default: return nullptr;
  }
}

const char* operatorText(unsigned char op) {
  // Indexed by operator kind, ok_error (0) to ok_xor_assign (44).
  static constexpr std::array<const char*, 45> kTexts = {
      "",      "(",      "[]",     "++",     "--",    "++",    "--",    "+",     "-",
      "~",     "!",      " * ",    " / ",    " % ",   " + ",   " - ",   " + ",   " << ",
      " >> ",  " >>> ",  " == ",   " != ",   " > ",   " < ",   " >= ",  " <= ",  " & ",
      " | ",   " ^ ",    " && ",   " || ",   " ?: ",  " = ",   " *= ",  " /= ",  " %= ",
      " += ",  " -= ",   " += ",   " <<= ",  " >>= ", " >>>= ", " &= ", " |= ",  " ^= ",
  };
  return op < kTexts.size() ? kTexts[op] : "";
}

RString joinDotted(const RString& outer, const RString& inner) {
  if (!outer) return !inner ? RString("") : inner;
  if (!inner) return outer;
  RString joined = outer;
  joined += ".";
  joined += inner;
  return joined;
}

// The package text of a type's unit: a source unit's package name, or a
// class file's path with "/" turned into "."; "" for other units.
RString unitPackageName(const a_compilation_unit& unit) {
  switch (unit.kind) {
    case cuk_java_source:
      return unit.package == nullptr ? RString("") : walk::declarationName(unit.package->package);
    case cuk_class_file: {
      RString path = unit.file_name == nullptr ? "" : unit.file_name;
      path.changeChar('/', '.');
      return path;
    }
    default:
      return "";
  }
}

}  // namespace walk

namespace {

// The declaration that owns the scope a declaration is declared in, or null.
a_declaration* enclosingDeclaration(const a_declaration& declaration) {
  return declaration.scope == nullptr ? nullptr : declaration.scope->declaration;
}

// GetExtraScopeName's slot is typed a_reference_type*, but its recursion
// hands it the enclosing declaration whatever it is (package, type or
// method); the slot reads only the common a_declaration part.
a_reference_type* asScopeNameArgument(a_declaration* declaration) {
  return static_cast<a_reference_type*>(declaration);
}

}  // namespace

RString ClassParse::variable_parse(a_variable* variable) { return walk::declarationName(variable); }

RString ClassParse::called_method_parse(a_declaration* declaration) { return get_method_name(declaration); }

RString ClassParse::get_operator_string(unsigned char op) { return walk::operatorText(op); }

RString ClassParse::get_type_Name(a_type_reference* reference) {
  if (reference == nullptr || reference->type == nullptr) return "";
  const a_type& type = *reference->type;
  if (const char* keyword = walk::primitiveTypeName(type.kind)) return keyword;
  switch (type.kind) {
    case tk_class:
    case tk_interface:
      return walk::declarationName(type.declaration);  // simple, never qualified
    case tk_array: {
      // The front end's array types have no name. Without the written element
      // reference (types read from class files have none) the element type
      // of the array's declaration is rendered.
      RString text;
      if (reference->element != nullptr) {
        text = get_type_Name(reference->element);
      } else if (type.declaration != nullptr && type.declaration->element_type != nullptr) {
        a_type_reference element;
        element.type = type.declaration->element_type;
        text = get_type_Name(&element);
      } else {
        return walk::declarationName(type.declaration);
      }
      text += "[]";
      return text;
    }
    default:  // none, error, null
      return "";
  }
}

RString ClassParse::GetExtraScopeName(a_reference_type* type) {
  const a_declaration* declaration = type;
  if (declaration == nullptr) return "";
  a_declaration* owner = enclosingDeclaration(*declaration);
  if (owner == nullptr) return "";  // no scope, or a block scope
  const RString outer = GetExtraScopeName(asScopeNameArgument(owner));
  return walk::joinDotted(outer, walk::declarationName(declaration));
}

RString ClassParse::getPackageName(a_reference_type* type) {
  if (type == nullptr) return "";
  RString package = "";
  RString extra = "";
  if (type->compilation_unit != nullptr) {
    if (a_declaration* owner = enclosingDeclaration(*type)) extra = GetExtraScopeName(asScopeNameArgument(owner));
    package = walk::unitPackageName(*type->compilation_unit);
  }
  RString qualifier = walk::joinDotted(package, extra);
  // A class file's ".class" is moved to the very end, after the enclosing
  // types.
  if (qualifier.contains(RString(".class"))) {
    qualifier.changeRString(".class", "");
    qualifier += ".class";
  }
  return qualifier;
}

RString ClassParse::get_method_name(a_method* method) { return walk::declarationName(method); }

RString ClassParse::get_method_name(a_declaration* declaration) {
  if (declaration == nullptr || declaration->kind != dk_method) return "";
  return walk::declarationName(declaration);
}

RString ClassParse::get_label_name(a_declaration declaration) {
  return declaration.kind == dk_label ? walk::declarationName(&declaration) : RString("");
}

void ClassParse::constant_parse(a_constant* constant, void* /*context*/) {
  if (constant == nullptr || constant->kind != ck_string) return;
  conv_unicode_to_text(constant->text, constant->length);  // converted, not kept
}

RString ClassParse::build_method_name(a_method* method) {
  if (method == nullptr || method->is_implicit) return "";
  RString key = get_method_name(method);
  key += "(";
  const a_declaration* first = method->parameters == nullptr ? nullptr : method->parameters->declarations;
  for (const a_declaration* parameter = first; parameter != nullptr; parameter = parameter->next) {
    if (parameter->kind == dk_variable) key += get_type_Name(static_cast<const a_variable*>(parameter)->type);
    if (parameter->next != nullptr) key += ",";
  }
  key += ")";
  return key;
}

RString ClassParse::build_attribute_name(a_declaration* field) {
  if (field == nullptr) return "";
  RString key = field->kind == dk_variable ? get_type_Name(static_cast<a_variable*>(field)->type) : RString("");
  key += "::";
  key += walk::declarationName(field);
  return key;
}

bool ClassParse::is_unary(unsigned char op) { return op >= ok_post_increment && op <= ok_not; }

bool ClassParse::is_unary_post(unsigned char op) { return op == ok_post_increment || op == ok_post_decrement; }
