// Recursive-descent parsers for descriptors and signatures, and their
// printers.
#include "frontend/classpath/descriptor.h"

#include "frontend/base/binary_name.h"

namespace frontend {
namespace {

// Turns class-file descriptors and generic signatures into value trees and prints such trees back
// as signature text or Java-like text. Each parse function puts a one-shot Reader over the text,
// runs one grammar method and returns the Reader's status. The grammar methods share one cursor
// that only moves forward, so every alternative is chosen by looking at the next character,
// without backtracking. They return false on failure, and callers pass that straight up. The
// printers recurse over the same trees, with signatureText and appendArguments calling each other
// for nested type arguments.
bool isBaseLetter(char16_t c) {
  switch (c) {
    case u'B': case u'C': case u'D': case u'F': case u'I': case u'J': case u'S': case u'Z': return true;
    default: return false;
  }
}

// Characters that end an identifier in a signature (JVMS 4.7.9.1).
bool endsSignatureIdentifier(char16_t c) {
  return c == u'.' || c == u';' || c == u'[' || c == u'/' || c == u'<' || c == u'>' || c == u':';
}

// Whether name is a class name in internal form: '/'-separated, non-empty
// components with none of ". ; [" in them.
bool isInternalClassName(std::u16string_view name) {
  // Refusing a '/' at the end here is also what keeps name[i + 1] below in range: a '/' found in
  // the loop is never the last character.
  if (name.empty() || name.front() == u'/' || name.back() == u'/') return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char16_t c = name[i];
    if (c == u'.' || c == u';' || c == u'[') return false;
    if (c == u'/' && name[i + 1] == u'/') return false;
  }
  return true;
}

// Holds the cursor and the first failure for one parse. After a failure the output may be partly
// filled, so its contents count only when status() is ok. The text is viewed, not copied, and must
// outlive the Reader; names put in the output are copies.
class Reader {
 public:
  explicit Reader(std::u16string_view text) : _text(text) {}

  const DescriptorStatus& status() const { return _status; }
  bool atEnd() const { return _at == _text.size(); }
  // At the end this gives a NUL, which matches none of the letters the grammar tests for, so
  // callers can compare without asking atEnd() first.
  char16_t peek() const { return atEnd() ? u'\0' : _text[_at]; }
  bool take(char16_t c) {
    if (atEnd() || _text[_at] != c) return false;
    ++_at;
    return true;
  }
  // Returns false so that callers can write "return fail(...)". Only the first failure is
  // recorded, with the cursor's position at that moment, so a later one can't hide the original
  // cause.
  bool fail(std::string reason) {
    if (_status.ok) _status = DescriptorStatus{false, _at, std::move(reason)};
    return false;
  }
  bool expect(char16_t c, const char* what) { return take(c) || fail(std::string("expected ") + what); }
  bool expectEnd() { return atEnd() || fail("unexpected characters after the end"); }

  // --- descriptors ---

  bool fieldType(FieldType& out, bool allowVoid) {
    out = FieldType();
    if (!dimensions(out.dimensions)) return false;
    const char16_t c = peek();
    // Void is accepted only without dimensions, so "V" can be a method result but "[V" fails.
    if (isBaseLetter(c) || (allowVoid && out.dimensions == 0 && c == u'V')) {
      ++_at;
      out.kind = FieldType::Kind::Base;
      // The BaseType enumerators have the descriptor letters as their values, so the checked
      // letter converts directly, and the printers cast it back.
      out.base = static_cast<BaseType>(c);
      return true;
    }
    if (!take(u'L')) return fail("expected a field type");
    const std::size_t end = _text.find(u';', _at);
    if (end == std::u16string_view::npos) return fail("class name without ';'");
    const std::u16string_view name = _text.substr(_at, end - _at);
    // The cursor still stands at the start of the name here, so the reported offset points at the
    // name and not past its ';'.
    if (!isInternalClassName(name)) return fail("bad class name");
    out.kind = FieldType::Kind::Class;
    out.className = std::u16string(name);
    _at = end + 1;
    return true;
  }

  bool methodDescriptor(MethodDescriptor& out) {
    out = MethodDescriptor();
    if (!expect(u'(', "'('")) return false;
    // Each round either consumes at least one character or fails, so the loop ends.
    // "(ILjava/lang/Object;)V" gives two parameters and then the result; "(V)V" fails because
    // parameters don't allow void.
    while (!take(u')')) {
      if (atEnd()) return fail("parameters without ')'");
      out.parameters.emplace_back();
      if (!fieldType(out.parameters.back(), false)) return false;
    }
    return fieldType(out.result, true) && expectEnd();
  }

  // --- signatures ---

  bool javaType(TypeSignature& out, int depth) {
    out = TypeSignature();
    if (!dimensions(out.dimensions)) return false;
    if (isBaseLetter(peek())) {
      out.kind = TypeSignature::Kind::Base;
      out.base = static_cast<BaseType>(_text[_at++]);
      return true;
    }
    // classType and typeVariable reset the whole of out, which would wipe the dimensions already
    // read. For "[[TT;" the 2 is kept here and put back after the variable is parsed.
    const std::uint8_t dims = out.dimensions;
    if (!nonArrayReference(out, depth)) return false;
    out.dimensions = dims;
    return true;
  }

  // Rules out a bare primitive by its first letter before handing over to javaType. "I" fails,
  // while "[I" passes because an array of primitives is itself a reference type.
  bool referenceType(TypeSignature& out, int depth) {
    if (peek() != u'L' && peek() != u'T' && peek() != u'[') return fail("expected a reference type");
    return javaType(out, depth);
  }

  bool nonArrayReference(TypeSignature& out, int depth) {
    if (peek() == u'L') return classType(out, depth);
    if (peek() == u'T') return typeVariable(out);
    return fail("expected a reference type");
  }

  bool classType(TypeSignature& out, int depth) {
    out = TypeSignature();
    out.kind = TypeSignature::Kind::Class;
    // Each level of type arguments adds one to depth, and classType is on every path that nests
    // further, so this check bounds the recursion, whatever the length of the text.
    if (depth > kMaxSignatureDepth) return fail("type arguments nested too deeply");
    if (!expect(u'L', "'L'")) return false;
    // The first segment carries the package specifier: identifiers joined by '/'.
    std::u16string first;
    // An identifier must follow each '/', so "java/util/Map" is rebuilt part by part while a
    // doubled or trailing '/' fails in identifier().
    while (true) {
      std::u16string part;
      if (!identifier(part)) return false;
      first += part;
      if (!take(u'/')) break;
      first += u'/';
    }
    // The segment goes into the list first so that its arguments can be parsed in place. Nested
    // types are built in their own objects, so this list doesn't grow, and the reference stays
    // valid, during that call.
    out.classes.push_back(ClassTypeSegment{std::move(first), {}});
    if (!typeArguments(out.classes.back().arguments, depth)) return false;
    // Member classes follow a '.', each with its own arguments:
    // "Ljava/util/Map<TK;TV;>.Entry<TK;TV;>;" gives the segments "java/util/Map" and "Entry". A
    // '/' in a member name isn't consumed, so the final ';' check fails on it.
    while (take(u'.')) {
      ClassTypeSegment inner;
      if (!identifier(inner.name) || !typeArguments(inner.arguments, depth)) return false;
      out.classes.push_back(std::move(inner));
    }
    return expect(u';', "';' after a class type");
  }

  bool typeVariable(TypeSignature& out) {
    out = TypeSignature();
    out.kind = TypeSignature::Kind::TypeVariable;
    return expect(u'T', "'T'") && identifier(out.typeVariable) && expect(u';', "';' after a type variable");
  }

  bool typeArguments(std::vector<TypeArgument>& out, int depth) {
    // The list is optional, so a missing '<' is success with no arguments. Once opened it needs at
    // least one: "<>" fails because '>' starts no reference type.
    if (!take(u'<')) return true;
    do {
      TypeArgument argument;
      if (take(u'*')) {
        // The type keeps its default value, and the printers skip it for this wildcard.
        argument.wildcard = TypeArgument::Wildcard::Any;
      } else {
        if (take(u'+')) {
          argument.wildcard = TypeArgument::Wildcard::Extends;
        } else if (take(u'-')) {
          argument.wildcard = TypeArgument::Wildcard::Super;
        }
        if (!referenceType(argument.type, depth + 1)) return false;
      }
      out.push_back(std::move(argument));
      if (take(u'>')) return true;
    } while (!atEnd());
    return fail("type arguments without '>'");
  }

  bool typeParameters(std::vector<TypeParameter>& out) {
    if (!take(u'<')) return true;
    do {
      TypeParameter parameter;
      // The first ':' is required even when no class bound follows it.
      if (!identifier(parameter.name) || !expect(u':', "':' after a type parameter")) return false;
      // In "T::Ljava/lang/Runnable;" the next character is another ':', so classBound stays empty
      // and the type is read as an interface bound. The optional keeps this apart from an explicit
      // Object bound, which printing must reproduce.
      if (peek() == u'L' || peek() == u'T' || peek() == u'[') {
        parameter.classBound.emplace();
        // Bounds start at depth 1, as if they were already inside one level of type arguments.
        if (!referenceType(*parameter.classBound, 1)) return false;
      }
      while (take(u':')) {
        parameter.interfaceBounds.emplace_back();
        if (!referenceType(parameter.interfaceBounds.back(), 1)) return false;
      }
      out.push_back(std::move(parameter));
      if (take(u'>')) return true;
    } while (!atEnd());
    return fail("type parameters without '>'");
  }

  bool classSignature(ClassSignature& out) {
    out = ClassSignature();
    if (!typeParameters(out.typeParameters) || !classType(out.superclass, 0)) return false;
    // Whatever follows the superclass must be another class type, so the loop stops only at the
    // end of the text or on a failure, and no expectEnd() is needed.
    while (!atEnd()) {
      out.superinterfaces.emplace_back();
      if (!classType(out.superinterfaces.back(), 0)) return false;
    }
    return true;
  }

  bool methodSignature(MethodSignature& out) {
    out = MethodSignature();
    if (!typeParameters(out.typeParameters) || !expect(u'(', "'('")) return false;
    while (!take(u')')) {
      if (atEnd()) return fail("parameters without ')'");
      out.parameters.emplace_back();
      if (!javaType(out.parameters.back(), 0)) return false;
    }
    // Tried before javaType, which doesn't know 'V'. "[V" starts with '[' and so goes to javaType,
    // where it fails.
    if (take(u'V')) {
      out.result.kind = TypeSignature::Kind::Base;
      out.result.base = BaseType::Void;
    } else if (!javaType(out.result, 0)) {
      return false;
    }
    while (take(u'^')) {
      out.throws.emplace_back();
      // Thrown types go past javaType because neither arrays nor primitives may follow '^'.
      if (!nonArrayReference(out.throws.back(), 0)) return false;
    }
    return expectEnd();
  }

 private:
  bool dimensions(std::uint8_t& out) {
    int count = 0;
    while (take(u'[')) {
      // Counted in an int and checked before the narrowing below: 255 still fits in the eight-bit
      // field, but 256 would wrap to 0.
      if (++count > kMaxArrayDimensions) return fail("more than 255 array dimensions");
    }
    out = static_cast<std::uint8_t>(count);
    return true;
  }

  // Takes everything up to the next delimiter or the end of the text. Only emptiness is refused;
  // whether the characters form a legal Java name isn't checked.
  bool identifier(std::u16string& out) {
    const std::size_t start = _at;
    while (!atEnd() && !endsSignatureIdentifier(_text[_at])) ++_at;
    if (_at == start) return fail("expected an identifier");
    out = std::u16string(_text.substr(start, _at - start));
    return true;
  }

  std::u16string_view _text;
  std::size_t _at = 0;
  DescriptorStatus _status;
};

std::u16string dims(std::uint8_t count) { return std::u16string(count, u'['); }

void appendArguments(const std::vector<TypeArgument>& arguments, std::u16string& out) {
  if (arguments.empty()) return;
  out += u'<';
  for (const TypeArgument& argument : arguments) {
    switch (argument.wildcard) {
      // The continue belongs to the for loop and skips the type below, which '*' doesn't have.
      case TypeArgument::Wildcard::Any: out += u'*'; continue;
      case TypeArgument::Wildcard::Extends: out += u'+'; break;
      case TypeArgument::Wildcard::Super: out += u'-'; break;
      case TypeArgument::Wildcard::None: break;
    }
    out += signatureText(argument.type);
  }
  out += u'>';
}

void appendTypeParameters(const std::vector<TypeParameter>& parameters, std::u16string& out) {
  if (parameters.empty()) return;
  out += u'<';
  for (const TypeParameter& parameter : parameters) {
    out += parameter.name;
    // Written even without a class bound, so a parameter with only an interface bound gets its
    // "::" back.
    out += u':';
    if (parameter.classBound) out += signatureText(*parameter.classBound);
    for (const TypeSignature& bound : parameter.interfaceBounds) out += u':' + signatureText(bound);
  }
  out += u'>';
}

std::string_view baseTypeName(BaseType base) {
  switch (base) {
    case BaseType::Byte: return "byte";
    case BaseType::Char: return "char";
    case BaseType::Double: return "double";
    case BaseType::Float: return "float";
    case BaseType::Int: return "int";
    case BaseType::Long: return "long";
    case BaseType::Short: return "short";
    case BaseType::Boolean: return "boolean";
    case BaseType::Void: return "void";
  }
  // Reached only by a value outside the enumerators, which a cast could produce.
  return "?";
}

std::string dotted(std::u16string_view name) {
  std::string text = toUtf8(name);
  // Working on bytes is sound in UTF-8, where no multi-byte character contains the byte of '/'.
  for (char& c : text) c = c == '/' ? '.' : c;
  return text;
}

// True for exactly java.lang.Object, not for an array of it.
bool isPlainObject(const TypeSignature& type) {
  return type.kind == TypeSignature::Kind::Class && type.dimensions == 0 && type.classes.size() == 1 &&
         type.classes[0].arguments.empty() && type.classes[0].name == u"java/lang/Object";
}

}  // namespace

DescriptorStatus parseFieldDescriptor(std::u16string_view text, FieldType& out) {
  Reader reader(text);
  // The result of expectEnd() needn't be looked at, since a failure is kept in the status. "II"
  // parses its first letter and then fails at offset 1.
  if (reader.fieldType(out, false)) reader.expectEnd();
  return reader.status();
}

DescriptorStatus parseMethodDescriptor(std::u16string_view text, MethodDescriptor& out) {
  Reader reader(text);
  reader.methodDescriptor(out);
  return reader.status();
}

std::u16string descriptorText(const FieldType& type) {
  std::u16string text = dims(type.dimensions);
  if (type.kind == FieldType::Kind::Base) return text + static_cast<char16_t>(type.base);
  return text + u'L' + type.className + u';';
}

// Joins the segments with '$' and drops their type arguments. For other kinds there are no
// segments and the result is empty.
std::u16string TypeSignature::binaryName() const {
  std::u16string name;
  for (const ClassTypeSegment& segment : classes) {
    if (!name.empty()) name += u'$';
    name += segment.name;
  }
  return name;
}

DescriptorStatus parseClassSignature(std::u16string_view text, ClassSignature& out) {
  Reader reader(text);
  reader.classSignature(out);
  return reader.status();
}

DescriptorStatus parseMethodSignature(std::u16string_view text, MethodSignature& out) {
  Reader reader(text);
  reader.methodSignature(out);
  return reader.status();
}

DescriptorStatus parseFieldSignature(std::u16string_view text, TypeSignature& out) {
  Reader reader(text);
  // Starting from referenceType means a primitive field type such as "I" is refused here, though
  // it is a valid descriptor.
  if (reader.referenceType(out, 0)) reader.expectEnd();
  return reader.status();
}

std::u16string signatureText(const TypeSignature& type) {
  std::u16string text = dims(type.dimensions);
  switch (type.kind) {
    case TypeSignature::Kind::Base: return text + static_cast<char16_t>(type.base);
    case TypeSignature::Kind::TypeVariable: return text + u'T' + type.typeVariable + u';';
    // Only a class type goes on to the code below the switch.
    case TypeSignature::Kind::Class: break;
  }
  text += u'L';
  for (std::size_t i = 0; i < type.classes.size(); ++i) {
    if (i > 0) text += u'.';
    text += type.classes[i].name;
    appendArguments(type.classes[i].arguments, text);
  }
  return text + u';';
}

std::u16string signatureText(const ClassSignature& signature) {
  std::u16string text;
  appendTypeParameters(signature.typeParameters, text);
  text += signatureText(signature.superclass);
  for (const TypeSignature& type : signature.superinterfaces) text += signatureText(type);
  return text;
}

std::u16string signatureText(const MethodSignature& signature) {
  std::u16string text;
  appendTypeParameters(signature.typeParameters, text);
  text += u'(';
  for (const TypeSignature& type : signature.parameters) text += signatureText(type);
  text += u')';
  text += signatureText(signature.result);
  for (const TypeSignature& type : signature.throws) text += u'^' + signatureText(type);
  return text;
}

std::string javaText(const TypeSignature& type) {
  std::string text;
  switch (type.kind) {
    case TypeSignature::Kind::Base: text = baseTypeName(type.base); break;
    case TypeSignature::Kind::TypeVariable: text = toUtf8(type.typeVariable); break;
    case TypeSignature::Kind::Class:
      for (std::size_t i = 0; i < type.classes.size(); ++i) {
        if (i > 0) text += '.';
        text += dotted(type.classes[i].name);
        const std::vector<TypeArgument>& arguments = type.classes[i].arguments;
        for (std::size_t k = 0; k < arguments.size(); ++k) {
          text += k == 0 ? "<" : ", ";
          switch (arguments[k].wildcard) {
            case TypeArgument::Wildcard::Any: text += '?'; continue;
            case TypeArgument::Wildcard::Extends: text += "? extends "; break;
            case TypeArgument::Wildcard::Super: text += "? super "; break;
            case TypeArgument::Wildcard::None: break;
          }
          text += javaText(arguments[k].type);
        }
        if (!arguments.empty()) text += '>';
      }
      break;
  }
  // Java writes dimensions after the element type, so they come last: "[[I" becomes "int[][]".
  for (int i = 0; i < type.dimensions; ++i) text += "[]";
  return text;
}

std::string javaText(const std::vector<TypeParameter>& typeParameters) {
  if (typeParameters.empty()) return "";
  std::string text = "<";
  for (std::size_t i = 0; i < typeParameters.size(); ++i) {
    const TypeParameter& parameter = typeParameters[i];
    if (i > 0) text += ", ";
    text += toUtf8(parameter.name);
    std::vector<const TypeSignature*> bounds;
    // An Object bound is left out only when it stands alone: "<T:Ljava/lang/Object;>" gives "<T>".
    // With an interface bound beside it both are shown, as in "<T extends java.lang.Object &
    // java.lang.Runnable>".
    if (parameter.classBound && !(isPlainObject(*parameter.classBound) && parameter.interfaceBounds.empty())) {
      bounds.push_back(&*parameter.classBound);
    }
    for (const TypeSignature& bound : parameter.interfaceBounds) bounds.push_back(&bound);
    for (std::size_t k = 0; k < bounds.size(); ++k) text += (k == 0 ? " extends " : " & ") + javaText(*bounds[k]);
  }
  return text + ">";
}

}  // namespace frontend
