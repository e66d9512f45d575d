// The model stage (src/frontend/model): takes in the records the syntax,
// class-path and semantic stages create through the ModelBuilder; gives the
// producers the finished, read-only program model.
//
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
struct a_type_parameter;
struct a_type_argument;
struct a_type_reference_list;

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
  // Generics as declared: the type parameters with their bounds, and the
  // supertypes with their type arguments (a source's as written, a class
  // file's from its Signature attribute, else from its erased supertypes).
  // written_superclass is null where none was written (or the class file's
  // superclass is java.lang.Object, or it is an interface); an interface's
  // extended interfaces are in written_interfaces.
  a_type_parameter* type_parameters = nullptr;
  a_type_reference* written_superclass = nullptr;
  a_type_reference_list* written_interfaces = nullptr;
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
  // Generics as declared: the method's type parameters with their bounds and
  // its throws clause with type variables (a class file's from its Signature
  // attribute; without one, its erased throws).
  a_type_parameter* type_parameters = nullptr;
  a_type_reference_list* written_throws = nullptr;
  // An annotation element's default value as Java text ("3", "{}",
  // "Kind.A", "@Other(1)"), not terminated; null when it has none. A
  // source's is the text written; a class file's is rendered from its
  // AnnotationDefault attribute, with class names fully qualified.
  const char16_t* default_value = nullptr;
  unsigned int default_value_length = 0;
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
  // Generics as written (sources) or signed (class files). A class type's
  // type arguments, in order (null for a raw type or none; a diamond "<>"
  // has none). A reference to a type variable has the erasure of its bound
  // as type and names the declaring parameter in type_variable. A member
  // type of a parameterized type written Outer<A>.Inner<B> has the
  // reference of Outer<A> as enclosing; otherwise it is null.
  a_type_argument* type_arguments = nullptr;
  a_type_parameter* type_variable = nullptr;
  a_type_reference* enclosing = nullptr;
};

// ---- generics (extensions) ---------------------------------------------------

// A list of type references: bounds, supertypes, throws clauses.
struct a_type_reference_list {
  a_type_reference_list* next = nullptr;
  a_type_reference* reference = nullptr;
};

// A type variable declared by a class, interface or method: its name and
// bounds as written ("T extends Comparable<? super T> & Serializable"); no
// bounds for an unbounded one (its erasure is java.lang.Object).
struct a_type_parameter {
  a_type_parameter* next = nullptr;
  const char16_t* name = nullptr;
  unsigned int name_length = 0;
  a_type_reference_list* bounds = nullptr;
  a_declaration* owner = nullptr;  // the class, interface or method declaring it
};

enum a_type_argument_kind : unsigned char {
  tak_type = 0,     // a type: List<String>
  tak_any = 1,      // ?
  tak_extends = 2,  // ? extends T
  tak_super = 3,    // ? super T
};

// One type argument of a class type.
struct a_type_argument {
  a_type_argument* next = nullptr;
  a_type_argument_kind kind = tak_type;
  a_type_reference* type = nullptr;  // absent for tak_any
};

// ---- statements -------------------------------------------------------------

enum a_statement_kind : unsigned char {
  stmk_error = 0,
  stmk_block = 1,
  stmk_declaration = 2,
  stmk_empty = 3,
  stmk_expression = 4,
  stmk_if = 5,
  stmk_switch = 6,
  stmk_while = 7,
  stmk_do = 8,
  stmk_for = 9,
  stmk_break = 10,
  stmk_continue = 11,
  stmk_return = 12,
  stmk_throw = 13,
  stmk_synchronized = 14,
  stmk_try = 15,
  stmk_assert = 16,
  // Extensions, after the last kind of the model.
  stmk_yield = 17,  // yield in a switch expression: expr is the value
};

struct a_catch_clause {
  a_catch_clause* next = nullptr;
  unsigned int position = 0;
  a_variable* parameter = nullptr;  // multi-catch: typed by the first alternative
  a_statement* block = nullptr;
};

struct a_switch_label {
  a_switch_label* next = nullptr;
  an_expr* expr = nullptr;  // the case expression or pattern; absent for default
  // Extensions.
  an_expr* guard = nullptr;  // "when" condition of a pattern label
  bool is_default = false;   // also set for "case null, default"
};

struct a_switch_block_statement_group {
  a_switch_block_statement_group* next = nullptr;
  a_switch_label* labels = nullptr;
  a_statement* statements = nullptr;
  bool is_arrow = false;  // extension: "case ... ->"
};

// One statement; the operand fields used depend on kind. The small fields
// come last so that the record packs without holes.
struct a_statement {
  a_statement* next = nullptr;
  a_label* labels = nullptr;

  // block: the first statement and the block's scope (extension).
  a_statement* statements = nullptr;
  a_scope* scope = nullptr;
  // declaration: the variables it declares, first to last through next.
  a_variable* first_variable = nullptr;
  a_variable* last_variable = nullptr;
  // expression statement, condition of if/while/do/for/assert, selector of
  // switch, lock of synchronized, value of return/throw/yield.
  an_expr* expr = nullptr;
  // if: then and else; while/do/for/synchronized: the body.
  a_statement* then_statement = nullptr;
  a_statement* else_statement = nullptr;
  a_statement* body = nullptr;
  // switch.
  a_switch_block_statement_group* groups = nullptr;
  a_statement* body_block = nullptr;
  // for: init (declaration chain or first expression), first update; the
  // flag init_is_statement is below.
  a_statement* init_statement = nullptr;
  an_expr* init_expr = nullptr;
  an_expr* update = nullptr;
  // break, continue: the referenced label.
  a_label* label = nullptr;
  // try.
  a_statement* try_block = nullptr;
  a_catch_clause* catches = nullptr;
  a_statement* finally_block = nullptr;
  // assert: the detail message.
  an_expr* detail = nullptr;

  unsigned int position = 0;
  a_statement_kind kind = stmk_error;
  bool init_is_statement = false;  // for: the init is a declaration chain
};

// ---- expressions ------------------------------------------------------------

enum an_expr_kind : unsigned char {
  ek_error = 0,
  ek_constant = 1,
  ek_variable = 2,
  ek_this = 3,
  ek_super = 4,
  ek_new = 5,
  ek_new_array = 6,
  ek_cast = 7,
  ek_call = 8,
  ek_explicit_constructor_invocation = 9,
  ek_instanceof = 10,
  ek_operation = 11,
  ek_class_literal = 12,
  // Extensions, after the last kind of the model.
  ek_lambda = 13,
  ek_method_reference = 14,
  ek_switch = 15,
  ek_pattern = 16,
};

enum an_operator_kind : unsigned char {
  ok_error = 0,
  ok_parenthesis = 1,
  ok_subscript = 2,
  ok_post_increment = 3,
  ok_post_decrement = 4,
  ok_pre_increment = 5,
  ok_pre_decrement = 6,
  ok_unary_plus = 7,
  ok_negate = 8,
  ok_complement = 9,
  ok_not = 10,
  ok_multiply = 11,
  ok_divide = 12,
  ok_remainder = 13,
  ok_add = 14,
  ok_subtract = 15,
  ok_string_concat = 16,
  ok_shift_left = 17,
  ok_shift_right = 18,
  ok_unsigned_shift_right = 19,
  ok_equal = 20,
  ok_not_equal = 21,
  ok_greater = 22,
  ok_less = 23,
  ok_greater_equal = 24,
  ok_less_equal = 25,
  ok_and = 26,
  ok_or = 27,
  ok_xor = 28,
  ok_logical_and = 29,
  ok_logical_or = 30,
  ok_conditional = 31,
  ok_assign = 32,
  ok_multiply_assign = 33,
  ok_divide_assign = 34,
  ok_remainder_assign = 35,
  ok_add_assign = 36,
  ok_subtract_assign = 37,
  ok_string_concat_assign = 38,
  ok_shift_left_assign = 39,
  ok_shift_right_assign = 40,
  ok_unsigned_shift_right_assign = 41,
  ok_and_assign = 42,
  ok_or_assign = 43,
  ok_xor_assign = 44,
};

enum a_constant_kind : unsigned char {
  ck_error = 0,
  ck_integer = 1,
  ck_floating = 2,
  ck_boolean = 3,
  ck_string = 4,
  ck_null = 5,
};

struct a_constant {
  a_constant_kind kind = ck_error;
  const char16_t* text = nullptr;  // strings: the value; others: the literal as written
  unsigned int length = 0;
  // Extensions: the values of the other kinds.
  long long integer_value = 0;
  double floating_value = 0;
  bool boolean_value = false;
  bool is_char = false;  // a char literal, an integer constant of type char
};

struct a_variable_initializer {
  a_variable_initializer* next = nullptr;
  bool is_array = false;
  an_expr* expr = nullptr;                      // a plain initializer
  a_variable_initializer* elements = nullptr;  // an array initializer's first element
};

// What only some kinds of expression carry (all extensions), kept out of
// an_expr so that the great majority of expressions do not pay for it. An
// expression has one only when one of these fields is set; readers use the
// accessors below, which give null when it has none.
struct an_expr_extension {
  // new with a class body: the anonymous class.
  a_reference_type* anonymous_class = nullptr;
  // lambda: its parameters' scope, and a block body or an expression body.
  a_scope* lambda_scope = nullptr;
  a_statement* lambda_block = nullptr;
  an_expr* lambda_expr = nullptr;
  // method reference: the qualifier (object, or target_type for a type) and
  // the referenced method or constructor (new; references_constructor on the
  // expression).
  a_declaration* referenced = nullptr;
  // switch expression: the selector is operand; the groups and body block.
  a_switch_block_statement_group* groups = nullptr;
  a_statement* body_block = nullptr;
  // pattern: a type pattern's variable, or a record pattern's type and first
  // component pattern (the others through next); instanceof: its pattern.
  a_variable* pattern_variable = nullptr;
  an_expr* subpatterns = nullptr;
  an_expr* pattern = nullptr;
};

// One expression; the operand fields used depend on kind. The small fields
// come last so that the record packs without holes.
struct an_expr {
  an_expr* next = nullptr;
  a_type* type = nullptr;

  // constant.
  a_constant* constant = nullptr;
  an_expr* unfolded = nullptr;
  // variable; call: the qualifier.
  a_variable* variable = nullptr;
  an_expr* object = nullptr;
  // new, explicit constructor invocation.
  an_expr* enclosing_object = nullptr;
  a_type_reference* class_type = nullptr;
  a_method* constructor = nullptr;
  an_expr* arguments = nullptr;  // first argument; also of calls
  // new array (dimension_count is below).
  a_type_reference* element_type = nullptr;
  an_expr* dimensions = nullptr;
  a_variable_initializer* initializer = nullptr;
  // cast, instanceof, class literal.
  a_type_reference* target_type = nullptr;
  an_expr* operand = nullptr;
  // call.
  a_declaration* method = nullptr;
  // operation: the first operand (the others through next); the operator is below.
  an_expr* operands = nullptr;

  // Extensions.
  an_expr_extension* extension = nullptr;  // null unless the kind needs one

  unsigned int position = 0;
  int dimension_count = 0;  // new array: the number of dimensions
  an_expr_kind kind = ek_error;
  an_operator_kind operator_kind = ok_error;  // operation
  // explicit constructor invocation.
  bool is_super = false;
  bool is_generated = false;
  bool references_constructor = false;  // method reference of a constructor
};
static_assert(sizeof(void*) != 8 || sizeof(an_expr) == 160, "an_expr grew: keep rarely used fields in an_expr_extension");

// The extension fields of an expression, null when it has no extension.
inline a_reference_type* anonymous_class_of(const an_expr* e) {
  return e->extension != nullptr ? e->extension->anonymous_class : nullptr;
}
inline a_scope* lambda_scope_of(const an_expr* e) { return e->extension != nullptr ? e->extension->lambda_scope : nullptr; }
inline a_statement* lambda_block_of(const an_expr* e) {
  return e->extension != nullptr ? e->extension->lambda_block : nullptr;
}
inline an_expr* lambda_expr_of(const an_expr* e) { return e->extension != nullptr ? e->extension->lambda_expr : nullptr; }
inline a_declaration* referenced_of(const an_expr* e) {
  return e->extension != nullptr ? e->extension->referenced : nullptr;
}
inline a_switch_block_statement_group* groups_of(const an_expr* e) {
  return e->extension != nullptr ? e->extension->groups : nullptr;
}
inline a_statement* body_block_of(const an_expr* e) { return e->extension != nullptr ? e->extension->body_block : nullptr; }
inline a_variable* pattern_variable_of(const an_expr* e) {
  return e->extension != nullptr ? e->extension->pattern_variable : nullptr;
}
inline an_expr* subpatterns_of(const an_expr* e) { return e->extension != nullptr ? e->extension->subpatterns : nullptr; }
inline an_expr* pattern_of(const an_expr* e) { return e->extension != nullptr ? e->extension->pattern : nullptr; }
