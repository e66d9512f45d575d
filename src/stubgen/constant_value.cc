// Constant values of fields: Java's constant expressions evaluated over the
// model's expressions, with Java's promotions, wrap-around and conversions.
#include "stubgen/constant_value.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string_view>

#include "stubgen/stub_names.h"
#include "walk/output_location.h"
#include "walk/rendering.h"

namespace stubgen {
namespace {

// Constants refer to constants; deeper than this is a cycle (an error in the
// source) or nothing worth following.
constexpr int kMaxDepth = 64;

// A constant together with the kind that says which slot holds it; the other slots keep their
// defaults. Evaluation keeps integral already wrapped to the range of kind (0 or 1 for a boolean),
// and a float is held as a double that has been rounded to float, so later steps can use the slots
// without checking the range again.
struct Value {
  a_type_kind kind = tk_error;  // a primitive kind, or tk_class for a String
  long long integral = 0;       // boolean, byte, short, int, long and char
  double floating = 0;          // float and double
  std::u16string text;          // String
};

bool isIntegral(a_type_kind kind) {
  return kind == tk_byte || kind == tk_short || kind == tk_int || kind == tk_long || kind == tk_char;
}
bool isFloating(a_type_kind kind) { return kind == tk_float || kind == tk_double; }
bool isNumeric(a_type_kind kind) { return isIntegral(kind) || isFloating(kind); }

// Compares the package as well as the simple name, so a class called String in another package
// does not count as a constant type.
bool isString(const a_type* type) {
  if (type == nullptr || type->kind != tk_class || type->declaration == nullptr) return false;
  return walk::textOf(walk::declarationName(type->declaration)) == "String" &&
         walk::textOf(typeUnitPackage(type->declaration)) == "java.lang";
}

// The kind of a constant of the given type: tk_error when no constant has it.
a_type_kind constantKind(const a_type* type) {
  if (type == nullptr) return tk_error;
  // Primitive kinds stand for themselves and tk_class stands for java.lang.String alone, which is
  // why the rest of the evaluator can read tk_class as "text".
  if (type->kind == tk_boolean || isNumeric(type->kind)) return type->kind;
  return isString(type) ? tk_class : tk_error;
}

// Reduces value to the width of kind in two's complement, as Java's narrowing does: 200 as a byte
// becomes -56, and -1 as a char becomes 65535. A long already fills the 64 bits and comes back
// unchanged, as does a value of a kind not listed.
long long wrap(long long value, a_type_kind kind) {
  const auto bits = static_cast<unsigned long long>(value);
  switch (kind) {
    case tk_byte: return static_cast<std::int8_t>(bits);
    case tk_short: return static_cast<std::int16_t>(bits);
    case tk_char: return static_cast<std::uint16_t>(bits);
    case tk_int: return static_cast<std::int32_t>(bits);
    default: return value;
  }
}

// Java's conversion of a floating value to long or int: NaN is 0, the rest
// saturates.
long long floatingToIntegral(double value, a_type_kind kind) {
  if (std::isnan(value)) return 0;
  const bool isLong = kind == tk_long;
  const double low = isLong ? -9223372036854775808.0 : -2147483648.0;
  // As a double, 9223372036854775807.0 rounds up to 2^63. The test with >= below therefore catches
  // each value that a long cannot hold, and the final cast sees only values in range; outside it
  // the C++ cast would be undefined.
  const double high = isLong ? 9223372036854775807.0 : 2147483647.0;
  if (value <= low) return isLong ? std::numeric_limits<long long>::min() : INT32_MIN;
  if (value >= high) return isLong ? std::numeric_limits<long long>::max() : INT32_MAX;
  return static_cast<long long>(value);
}

// Converts between numeric kinds the way a Java cast or assignment does. A boolean or a String
// converts only to its own kind; mixing them with numbers gives nullopt, which callers pass on as
// "not a constant".
std::optional<Value> convert(const Value& value, a_type_kind kind) {
  Value result;
  result.kind = kind;
  if (kind == tk_boolean || kind == tk_class) {
    if (value.kind != kind) return std::nullopt;
    return value;
  }
  if (!isNumeric(kind) || !isNumeric(value.kind)) return std::nullopt;
  if (isIntegral(kind)) {
    if (isIntegral(value.kind)) {
      result.integral = wrap(value.integral, kind);
    } else {
      // Java narrows a floating value to byte, short or char in two steps, first to int and then
      // by dropping bits. For example, 1e10 as a byte saturates to 2147483647 and then wraps to
      // -1.
      const a_type_kind via = kind == tk_long ? tk_long : tk_int;
      result.integral = wrap(floatingToIntegral(value.floating, via), kind);
    }
    return result;
  }
  const double d = isIntegral(value.kind) ? static_cast<double>(value.integral) : value.floating;
  // An integral value goes to float directly, since passing through double could round twice. The
  // long 2^60 + 2^36 + 1 becomes 2^60 + 2^37 as a float, but by way of double the final 1 is lost
  // and the resulting tie rounds down to 2^60.
  result.floating = kind == tk_float ? static_cast<double>(isIntegral(value.kind)
                                                               ? static_cast<float>(value.integral)
                                                               : static_cast<float>(d))
                                     : d;
  return result;
}

// Java's binary numeric promotion: the wider of the two kinds wins, and anything below long
// becomes int, so byte + byte is computed as int. Passing tk_int as the second kind gives the
// unary promotion.
a_type_kind promoted(a_type_kind a, a_type_kind b) {
  if (a == tk_double || b == tk_double) return tk_double;
  if (a == tk_float || b == tk_float) return tk_float;
  if (a == tk_long || b == tk_long) return tk_long;
  return tk_int;
}

// Expects a and b already converted to their promoted kinds, with kind being int or long. Results
// are formed in 64 bits and wrapped to kind at the end, so the int sum 2147483647 + 1 gives
// -2147483648. Dividing by zero has no constant value and gives nullopt.
std::optional<Value> integralOperation(an_operator_kind op, long long a, long long b, a_type_kind kind) {
  // Add, subtract, multiply and left shift work on unsigned copies, because signed overflow is
  // undefined in C++ while Java wraps.
  const auto ua = static_cast<unsigned long long>(a);
  const auto ub = static_cast<unsigned long long>(b);
  const int width = kind == tk_long ? 64 : 32;
  // Java uses only the low 5 bits of the distance for an int and the low 6 for a long: an int
  // shifted by 33 moves 1 place, and by -1 moves 31.
  const unsigned shift = static_cast<unsigned>(b) & static_cast<unsigned>(width - 1);
  const long long minimum = kind == tk_long ? std::numeric_limits<long long>::min() : INT32_MIN;
  long long r = 0;
  switch (op) {
    case ok_add: r = static_cast<long long>(ua + ub); break;
    case ok_subtract: r = static_cast<long long>(ua - ub); break;
    case ok_multiply: r = static_cast<long long>(ua * ub); break;
    case ok_divide:
      if (b == 0) return std::nullopt;
      // The minimum divided by -1 does not fit its own type; Java yields the minimum again,
      // whereas the C++ division would overflow for a long.
      r = a == minimum && b == -1 ? minimum : a / b;
      break;
    case ok_remainder:
      if (b == 0) return std::nullopt;
      // Any remainder by -1 is 0; taking the shortcut avoids the same overflow as in the division.
      r = b == -1 ? 0 : a % b;
      break;
    case ok_and: r = a & b; break;
    case ok_or: r = a | b; break;
    case ok_xor: r = a ^ b; break;
    case ok_shift_left: r = static_cast<long long>(ua << shift); break;
    case ok_shift_right: r = a >> shift; break;
    case ok_unsigned_shift_right:
      // An int is held sign-extended in 64 bits, so it is first cut to 32 bits; otherwise ones
      // from the upper half would shift in. For example, -1 >>> 28 gives 15.
      r = kind == tk_long ? static_cast<long long>(ua >> shift)
                          : static_cast<long long>((static_cast<std::uint32_t>(ua)) >> shift);
      break;
    default: return std::nullopt;
  }
  Value v;
  v.kind = kind;
  v.integral = wrap(r, kind);
  return v;
}

// A float operation is computed in double and rounded once to float at the end. Unlike the
// integral case, a zero divisor is no failure: it gives an infinity or NaN. std::fmod keeps the
// sign of the dividend as Java's % does, so -5.5 % 2 is -1.5.
std::optional<Value> floatingOperation(an_operator_kind op, double a, double b, a_type_kind kind) {
  double r = 0;
  switch (op) {
    case ok_add: r = a + b; break;
    case ok_subtract: r = a - b; break;
    case ok_multiply: r = a * b; break;
    case ok_divide: r = a / b; break;
    case ok_remainder: r = std::fmod(a, b); break;
    default: return std::nullopt;
  }
  Value v;
  v.kind = kind;
  v.floating = kind == tk_float ? static_cast<double>(static_cast<float>(r)) : r;
  return v;
}

// Booleans support only == and !=, and numbers are compared after promotion to a common kind, so
// the int 16777217 equals the float 16777216. Two Strings give nullopt, as does a mix of boolean
// and number.
std::optional<bool> comparison(an_operator_kind op, const Value& a, const Value& b) {
  if (a.kind == tk_boolean && b.kind == tk_boolean) {
    if (op == ok_equal) return a.integral == b.integral;
    if (op == ok_not_equal) return a.integral != b.integral;
    return std::nullopt;
  }
  if (!isNumeric(a.kind) || !isNumeric(b.kind)) return std::nullopt;
  const a_type_kind kind = promoted(a.kind, b.kind);
  const auto x = convert(a, kind);
  const auto y = convert(b, kind);
  if (!x || !y) return std::nullopt;
  const bool floating = isFloating(kind);
  const auto compare = [&](auto l, auto r) -> std::optional<bool> {
    switch (op) {
      case ok_equal: return l == r;
      case ok_not_equal: return l != r;
      case ok_less: return l < r;
      case ok_greater: return l > r;
      case ok_less_equal: return l <= r;
      case ok_greater_equal: return l >= r;
      default: return std::nullopt;
    }
  };
  return floating ? compare(x->floating, y->floating) : compare(x->integral, y->integral);
}

// A value's text in a string concatenation; floating values are left out
// (Java's shortest decimal rendering is not reproduced here).
std::optional<std::u16string> concatenated(const Value& value) {
  switch (value.kind) {
    case tk_class: return value.text;
    // A char contributes its character, not its number: 'a' adds "a" where the int 97 adds "97".
    case tk_char: return std::u16string(1, static_cast<char16_t>(value.integral));
    case tk_boolean: return value.integral != 0 ? u"true" : u"false";
    default: break;
  }
  if (!isIntegral(value.kind)) return std::nullopt;
  const std::string digits = std::to_string(value.integral);
  return std::u16string(digits.begin(), digits.end());
}

Value booleanValue(bool b) {
  Value v;
  v.kind = tk_boolean;
  v.integral = b ? 1 : 0;
  return v;
}

// Evaluates by mutual recursion: field() evaluates a variable's initializer through expression(),
// which comes back to field() for each variable named in it. No results are stored. Any part that
// is not constant yields nullopt, and that ends the whole evaluation.
class Evaluator {
 public:
  // Accepts only a final variable with a non-array initializer and a primitive or String type.
  // Each step into an initializer or operand raises depth, so a pair such as A = B, B = A stops at
  // kMaxDepth with nullopt.
  std::optional<Value> field(const a_variable* field, int depth) {
    if (field == nullptr || depth > kMaxDepth || (field->modifiers & MOD_FINAL) == 0) return std::nullopt;
    if (field->type == nullptr || field->initializer == nullptr || field->initializer->is_array) return std::nullopt;
    const a_type_kind kind = constantKind(field->type->type);
    if (kind == tk_error) return std::nullopt;
    const auto value = expression(field->initializer->expr, depth + 1);
    if (!value) return std::nullopt;
    // The initializer's value takes the declared type: a double field initialized with 1 holds
    // 1.0.
    return convert(*value, kind);
  }

  std::optional<Value> expression(const an_expr* e, int depth) {
    if (e == nullptr || depth > kMaxDepth) return std::nullopt;
    switch (e->kind) {
      case ek_constant: return literal(e);
      case ek_variable: return field(e->variable, depth);
      case ek_cast: {
        const a_type_kind kind = constantKind(e->target_type != nullptr ? e->target_type->type : nullptr);
        const auto operand = expression(e->operand, depth + 1);
        if (kind == tk_error || !operand) return std::nullopt;
        return convert(*operand, kind);
      }
      case ek_operation: return operation(e, depth);
      default: return std::nullopt;
    }
  }

 private:
  static std::optional<Value> literal(const an_expr* e) {
    const a_constant* c = e->constant;
    if (c == nullptr || e->type == nullptr) return std::nullopt;
    Value v;
    v.kind = constantKind(e->type);
    switch (c->kind) {
      case ck_integer: v.integral = c->integer_value; break;
      case ck_floating: v.floating = c->floating_value; break;
      case ck_boolean: v.integral = c->boolean_value ? 1 : 0; break;
      case ck_string:
        if (c->text != nullptr) v.text.assign(c->text, c->length);
        break;
      default: return std::nullopt;
    }
    if (v.kind == tk_error) return std::nullopt;
    // Converting to its own kind looks redundant but brings the literal into range: the value of a
    // float literal is rounded to float here.
    return convert(v, v.kind);
  }

  // Evaluates the first operand before looking at the operator, so a non-constant first operand
  // settles the matter for each case below.
  std::optional<Value> operation(const an_expr* e, int depth) {
    const an_expr* first = e->operands;
    if (first == nullptr) return std::nullopt;
    const auto a = expression(first, depth + 1);
    if (!a) return std::nullopt;
    switch (e->operator_kind) {
      case ok_parenthesis: return a;
      case ok_unary_plus:
      case ok_negate:
      case ok_complement: return unary(e->operator_kind, *a);
      case ok_not:
        if (a->kind != tk_boolean) return std::nullopt;
        return booleanValue(a->integral == 0);
      case ok_conditional: {
        if (a->kind != tk_boolean || first->next == nullptr) return std::nullopt;
        // Only the chosen branch is evaluated. The result then takes the type of the whole
        // conditional: with type double, true ? 1 : 2.0 gives 1.0.
        const auto chosen = expression(a->integral != 0 ? first->next : first->next->next, depth + 1);
        const a_type_kind kind = constantKind(e->type);
        if (!chosen || kind == tk_error) return std::nullopt;
        return convert(*chosen, kind);
      }
      case ok_string_concat: return concatenation(e, *a, depth);
      default: break;
    }
    // What remains is binary and needs exactly two operands. Both are evaluated even for && and
    // ||, so a non-constant right side gives nullopt whatever the left side is.
    if (first->next == nullptr || first->next->next != nullptr) return std::nullopt;
    const auto b = expression(first->next, depth + 1);
    if (!b) return std::nullopt;
    return binary(e->operator_kind, *a, *b);
  }

  static std::optional<Value> unary(an_operator_kind op, const Value& a) {
    if (!isNumeric(a.kind)) return std::nullopt;
    const a_type_kind kind = promoted(a.kind, tk_int);
    auto v = convert(a, kind);
    if (!v || op == ok_unary_plus) return v;
    if (op == ok_complement) {
      if (!isIntegral(kind)) return std::nullopt;
      v->integral = wrap(~v->integral, kind);
    } else if (isFloating(kind)) {
      v->floating = -v->floating;
    } else {
      // Negating through unsigned keeps the minimum defined: -(-2147483648) wraps back to
      // -2147483648.
      v->integral = wrap(static_cast<long long>(0ULL - static_cast<unsigned long long>(v->integral)), kind);
    }
    return v;
  }

  static std::optional<Value> binary(an_operator_kind op, const Value& a, const Value& b) {
    if (op >= ok_equal && op <= ok_less_equal) {
      const auto result = comparison(op, a, b);
      if (!result) return std::nullopt;
      return booleanValue(*result);
    }
    // A String on either side turns + into concatenation, so this test has to come before the
    // numeric one, which would reject the String.
    if ((op == ok_add || op == ok_string_concat) && (a.kind == tk_class || b.kind == tk_class)) {
      auto x = concatenated(a);
      const auto y = concatenated(b);
      if (!x || !y) return std::nullopt;
      Value v;
      v.kind = tk_class;
      v.text = *x + *y;
      return v;
    }
    if (a.kind == tk_boolean && b.kind == tk_boolean) {
      const bool x = a.integral != 0;
      const bool y = b.integral != 0;
      switch (op) {
        case ok_and:
        case ok_logical_and: return booleanValue(x && y);
        case ok_or:
        case ok_logical_or: return booleanValue(x || y);
        case ok_xor: return booleanValue(x != y);
        default: return std::nullopt;
      }
    }
    if (!isNumeric(a.kind) || !isNumeric(b.kind)) return std::nullopt;
    const bool isShift = op == ok_shift_left || op == ok_shift_right || op == ok_unsigned_shift_right;
    // A shift has the type of its promoted left operand.
    const a_type_kind kind = isShift ? promoted(a.kind, tk_int) : promoted(a.kind, b.kind);
    const auto x = convert(a, kind);
    // The distance of a shift is promoted on its own, so a long distance does not widen an int
    // left operand.
    const auto y = convert(b, isShift ? promoted(b.kind, tk_int) : kind);
    if (!x || !y) return std::nullopt;
    if (isFloating(kind)) return floatingOperation(op, x->floating, y->floating, kind);
    // A floating left operand has already gone to floatingOperation, which knows no shifts; this
    // rejects a floating distance.
    if (isShift && !isIntegral(y->kind)) return std::nullopt;
    return integralOperation(op, x->integral, y->integral, kind);
  }

  // Joins an operand list of any length from left to right. The first operand arrives already
  // evaluated, so the loop starts at the second. One operand without a text, such as a double,
  // makes the whole result nullopt.
  std::optional<Value> concatenation(const an_expr* e, const Value& first, int depth) {
    auto text = concatenated(first);
    if (!text) return std::nullopt;
    for (const an_expr* o = e->operands->next; o != nullptr; o = o->next) {
      const auto value = expression(o, depth + 1);
      if (!value) return std::nullopt;
      const auto part = concatenated(*value);
      if (!part) return std::nullopt;
      *text += *part;
    }
    Value v;
    v.kind = tk_class;
    v.text = std::move(*text);
    return v;
  }
};

std::string quoted(const std::u16string& text) {
  std::string out = "\"";
  char buffer[8];
  for (const char16_t unit : text) {
    if (unit == u'"' || unit == u'\\') {
      out += '\\';
      out += static_cast<char>(unit);
    } else if (unit >= 0x20 && unit < 0x7f) {
      out += static_cast<char>(unit);
    } else if (unit < 0x80) {
      // Octal: a \u escape of a line break or a quote would end the literal.
      std::snprintf(buffer, sizeof buffer, "\\%03o", static_cast<unsigned>(unit));
      out += buffer;
    } else {
      std::snprintf(buffer, sizeof buffer, "\\u%04x", static_cast<unsigned>(unit));
      out += buffer;
    }
  }
  out += '"';
  return out;
}

// NaN and the infinities have no literal in Java, so they are written as constant divisions, such
// as 1.0f / 0.0f. Other values use C's %a form, which Java also reads: 1.5 becomes 0x1.8p+0.
std::string floatingLiteral(double value, bool isFloat) {
  const char* suffix = isFloat ? "f" : "";
  if (std::isnan(value)) return std::string("0.0") + suffix + " / 0.0" + suffix;
  if (std::isinf(value)) return std::string(value < 0 ? "-1.0" : "1.0") + suffix + " / 0.0" + suffix;
  char buffer[64];
  // Hexadecimal: exact, where a decimal rendering could round.
  std::snprintf(buffer, sizeof buffer, "%a", value);
  return std::string(buffer) + suffix;
}

// The text is a Java expression of exactly the value's type. Byte, short and char have no literals
// of their own and get a cast; a char is written by number, so 'A' becomes (char) 65.
std::string literalText(const Value& value) {
  switch (value.kind) {
    case tk_boolean: return value.integral != 0 ? "true" : "false";
    case tk_int: return std::to_string(value.integral);
    case tk_long: return std::to_string(value.integral) + "L";
    case tk_byte: return "(byte) " + std::to_string(value.integral);
    case tk_short: return "(short) " + std::to_string(value.integral);
    case tk_char: return "(char) " + std::to_string(value.integral);
    case tk_float: return floatingLiteral(value.floating, true);
    case tk_double: return floatingLiteral(value.floating, false);
    case tk_class: return quoted(value.text);
    default: return "";
  }
}

}  // namespace

// Entry point: gives the Java text for the value of a static final field, or nullopt when the
// field does not qualify or its initializer cannot be evaluated. The static test is made here and
// not in Evaluator::field, so an initializer may still refer to final variables that are not
// static.
std::optional<std::string> constantLiteral(const a_variable* field) {
  if (field == nullptr || !field->is_field || (field->modifiers & MOD_STATIC) == 0) return std::nullopt;
  const auto value = Evaluator().field(field, 0);
  if (!value) return std::nullopt;
  return literalText(*value);
}

}  // namespace stubgen
