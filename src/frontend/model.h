// The analysed-program model: the plain records the front end leaves in
// memory for the producers. Records are allocated in the front end's arena,
// linked by pointers, never changed after front_end() returns and never
// freed before the process ends. Kind numbers, field meanings and list orders
// are fixed: the walkers test kinds by number and by range.
//
// Lists are chains through `next`, in source order. Names are UTF-16 code
// units with a separate length, not terminated; an absent name is null.
// Source positions are line sequence numbers, running over all input files;
// a file's line is the position minus its line_number_xref entry's
// first_sequence.
#pragma once

#include <cstdint>

struct a_compilation_unit;
struct a_scope;
struct a_declaration;
struct a_package;
struct a_reference_type;
struct a_method;
struct a_variable;
struct a_type;
struct a_type_reference;
struct a_statement;
struct an_expr;
struct a_variable_initializer;

// ---- enumerations --------------------------------------------------------

enum a_declaration_kind : unsigned char {
  dk_package = 0,
  dk_class = 1,
  dk_interface = 2,
  dk_array = 3,
  dk_method = 4,  // methods and constructors
  dk_initialization_block = 5,
  dk_variable = 6,  // fields, locals, parameters, catch parameters
  dk_label = 7,
  dk_overload_set = 8,
};

enum a_type_kind : unsigned char {
  tk_none = 0,
  tk_error = 1,
  tk_void = 2,
  tk_boolean = 3,
  tk_byte = 4,
  tk_short = 5,
  tk_int = 6,
  tk_long = 7,
  tk_char = 8,
  tk_float = 9,
  tk_double = 10,
  tk_class = 11,
  tk_interface = 12,
  tk_array = 13,
  tk_null = 14,
};

// Modifier kinds; a modifier set holds kind k as bit (1 << k).
enum a_modifier_kind : unsigned char {
  mk_public = 0,
  mk_protected = 1,
  mk_private = 2,
  mk_final = 3,
  mk_static = 4,
  mk_synchronized = 5,
  mk_abstract = 6,
  mk_native = 7,
  mk_transient = 8,
  mk_volatile = 9,
  mk_strictfp = 10,
};
using a_modifier_set = unsigned short;
constexpr a_modifier_set MOD_PUBLIC = 0x1;
constexpr a_modifier_set MOD_PROTECTED = 0x2;
constexpr a_modifier_set MOD_PRIVATE = 0x4;
constexpr a_modifier_set MOD_FINAL = 0x8;
constexpr a_modifier_set MOD_STATIC = 0x10;
constexpr a_modifier_set MOD_SYNCHRONIZED = 0x20;
constexpr a_modifier_set MOD_ABSTRACT = 0x40;
constexpr a_modifier_set MOD_NATIVE = 0x80;
constexpr a_modifier_set MOD_TRANSIENT = 0x100;
constexpr a_modifier_set MOD_VOLATILE = 0x200;
constexpr a_modifier_set MOD_STRICTFP = 0x400;

enum a_scope_kind : unsigned char {
  sk_root = 0,
  sk_compilation_unit = 1,
  sk_package = 2,
  sk_reference_type = 3,
  sk_method = 4,
  sk_block = 5,
};

enum a_compilation_unit_kind : int {
  cuk_java_source = 0,
  cuk_class_file = 1,
  cuk_jil_file = 2,    // never made by this front end; kept for the numbering
  cuk_array_types = 3,  // the unit that holds the array types
};

// ---- positions -----------------------------------------------------------

struct a_source_locator {
  unsigned int first_sequence = 0;
  unsigned int last_sequence = 0;
  unsigned short first_column = 0;
  unsigned short last_column = 0;
};

// One entry of line_number_xref: position - first_sequence is the line of a
// position in the unit's file, counted from 1.
struct a_line_number_xref_entry {
  unsigned int first_sequence = 0;
  unsigned int last_sequence = 0;
  a_compilation_unit* unit = nullptr;
};

// ---- units, scopes, packages ----------------------------------------------

struct a_package_reference {
  a_package* package = nullptr;
};

struct an_import_declaration {
  an_import_declaration* next = nullptr;
  bool on_demand = false;     // the import ends in ".*"
  bool is_duplicate = false;  // repeats an earlier import of the same unit
  bool is_static = false;     // a static import (single or on demand)
  bool is_module = false;     // an "import module" declaration
  const char16_t* written_name = nullptr;  // as written, without ".*"
  unsigned int written_name_length = 0;
  a_declaration* imported = nullptr;  // the package or type it resolved to
  unsigned int position = 0;
};

struct a_compilation_unit {
  a_compilation_unit* next = nullptr;
  const char* file_name = nullptr;  // source path, or a class file's path in its class-path entry
  a_scope* scope = nullptr;         // source units: top-level types in source order
  a_package_reference* package = nullptr;
  an_import_declaration* imports = nullptr;
  int line_xref_index = 0;
  a_compilation_unit_kind kind = cuk_java_source;
};

struct a_scope {
  a_scope_kind kind = sk_root;
  a_declaration* declaration = nullptr;  // owner: package, type or method
  a_scope* parent = nullptr;
  a_scope* first_child = nullptr;
  a_scope* next_sibling = nullptr;
  a_declaration* declarations = nullptr;
  a_scope* last_child = nullptr;           // for appending children in order
  a_declaration* last_declaration = nullptr;  // for appending declarations in order
};

// ---- declarations ----------------------------------------------------------

struct a_declaration {
  a_declaration* next = nullptr;
  a_declaration_kind kind = dk_package;
  bool is_error = false;  // placeholder for an erroneous or unresolved declaration or name
  const char16_t* name = nullptr;
  unsigned int name_length = 0;
  a_scope* scope = nullptr;
  a_source_locator name_position;
};

struct a_package : a_declaration {
  a_scope* package_scope = nullptr;
};

// One element of a superclass, interface or throws list.
struct a_class_reference {
  a_class_reference* next = nullptr;
  a_reference_type* reference_type = nullptr;
};

// Which source form a class or interface took; the model's kind says only
// class or interface.
enum a_type_form : unsigned char {
  tf_class = 0,
  tf_interface = 1,
  tf_enum = 2,
  tf_record = 3,
  tf_annotation = 4,
  tf_array = 5,
};

struct a_reference_type : a_declaration {
  unsigned int position = 0;
  a_modifier_set modifiers = 0;
  bool is_top_level = false;
  a_class_reference* superclass = nullptr;
  a_class_reference* interfaces = nullptr;
  a_scope* members = nullptr;
  a_type* element_type = nullptr;  // arrays only
  a_type* type = nullptr;          // the type whose declaration this is
  a_compilation_unit* compilation_unit = nullptr;
  // Extensions beyond the fixed fields.
  a_type_form form = tf_class;
  bool is_local = false;      // declared in a block
  bool is_anonymous = false;  // has no name
  bool is_sealed = false;
  bool is_non_sealed = false;
  const char* binary_name = nullptr;  // e.g. java/util/Map$Entry, NUL-terminated
};

struct a_method : a_declaration {
  unsigned int position = 0;
  bool is_constructor = false;
  bool is_implicit = false;  // declared by the front end without source text
  a_modifier_set modifiers = 0;
  a_type_reference* result_type = nullptr;  // absent for constructors
  a_scope* parameters = nullptr;
  a_class_reference* throws = nullptr;
  a_statement* body = nullptr;
  // Extensions.
  bool is_default = false;  // an interface's default method
  bool is_varargs = false;  // the last parameter was written T...
  bool is_compact = false;  // a record's compact canonical constructor
};

struct a_variable : a_declaration {
  a_modifier_set modifiers = 0;
  a_type_reference* type = nullptr;
  a_variable_initializer* initializer = nullptr;
  // Extensions.
  unsigned int position = 0;
  bool is_parameter = false;
  bool is_field = false;
  bool is_enum_constant = false;
  bool is_record_component = false;
};

struct an_initialization_block : a_declaration {
  bool is_static = false;
  a_statement* body = nullptr;
  unsigned int position = 0;
};

struct a_label : a_declaration {
  a_label* next_label = nullptr;  // further labels of the same statement
};

struct an_overload_set : a_declaration {
  a_method* first_method = nullptr;
};

// ---- types ----------------------------------------------------------------

struct a_type {
  a_type_kind kind = tk_none;
  a_reference_type* declaration = nullptr;  // class, interface or array type
};

struct a_type_reference {
  a_type* type = nullptr;
  a_type_reference* element = nullptr;  // arrays as written: the element's reference
  // Extensions: what was written (a type variable's name, the simple or
  // qualified name of a class type), for renderings that keep generics.
  const char16_t* written_name = nullptr;
  unsigned int written_name_length = 0;
  unsigned int position = 0;
};
