// Field and method descriptors (JVMS 4.3) and generic signatures (JVMS
// 4.7.9.1) of class files, parsed into small value trees. The class-file
// reader keeps them as text; they are parsed when a type or member is first
// needed. Names stay in the class file's internal form ("java/util/Map").
//
//   descriptor   I  [[J  Ljava/lang/String;  (ILjava/lang/Object;)V
//   signature    <T::Ljava/lang/Comparable<-TT;>;>Ljava/lang/Object;
//                Ljava/util/Map<TK;TV;>.Entry<TK;TV;>;  [TT;  (TT;)TT;^TE;
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace frontend {

// The descriptor letters of the primitive types and void.
enum class BaseType : char16_t {
  Byte = u'B',
  Char = u'C',
  Double = u'D',
  Float = u'F',
  Int = u'I',
  Long = u'J',
  Short = u'S',
  Boolean = u'Z',
  Void = u'V',
};

// The outcome of parsing a descriptor or signature: ok, or where it went
// wrong and why.
struct DescriptorStatus {
  bool ok = true;
  std::size_t offset = 0;  // of the offending character when not ok
  std::string reason;

  explicit operator bool() const { return ok; }
};

// The most array dimensions a descriptor may have.
inline constexpr int kMaxArrayDimensions = 255;
// The deepest nesting of type arguments accepted in a signature.
inline constexpr int kMaxSignatureDepth = 256;

// A field type from a descriptor: a primitive or a class, with array
// dimensions.
struct FieldType {
  enum class Kind : std::uint8_t { Base, Class };
  Kind kind = Kind::Base;
  BaseType base = BaseType::Int;  // Kind::Base (Void only as a method result)
  std::u16string className;       // Kind::Class, internal form
  std::uint8_t dimensions = 0;
};

struct MethodDescriptor {
  std::vector<FieldType> parameters;
  FieldType result;  // BaseType::Void for void
};

DescriptorStatus parseFieldDescriptor(std::u16string_view text, FieldType& out);
DescriptorStatus parseMethodDescriptor(std::u16string_view text, MethodDescriptor& out);
// The descriptor text of type ("[Ljava/lang/String;").
std::u16string descriptorText(const FieldType& type);

struct TypeArgument;

// One class of a class type signature with its type arguments: the first of
// a chain is package-qualified ("java/util/Map"), the rest are the simple
// names of member classes ("Entry").
struct ClassTypeSegment {
  std::u16string name;
  std::vector<TypeArgument> arguments;
};

// A Java type in a signature.
struct TypeSignature {
  enum class Kind : std::uint8_t { Base, Class, TypeVariable };
  Kind kind = Kind::Base;
  BaseType base = BaseType::Int;          // Kind::Base
  std::vector<ClassTypeSegment> classes;  // Kind::Class, outermost first
  std::u16string typeVariable;            // Kind::TypeVariable
  std::uint8_t dimensions = 0;            // array dimensions around the type

  // Kind::Class: the binary name of the innermost class ("java/util/Map$Entry").
  std::u16string binaryName() const;
};

struct TypeArgument {
  enum class Wildcard : std::uint8_t {
    None,     // an exact type argument
    Any,      // *
    Extends,  // +
    Super,    // -
  };
  Wildcard wildcard = Wildcard::None;
  TypeSignature type;  // unused for Any
};

struct TypeParameter {
  std::u16string name;
  std::optional<TypeSignature> classBound;  // absent in "T::Ljava/lang/Runnable;"
  std::vector<TypeSignature> interfaceBounds;
};

struct ClassSignature {
  std::vector<TypeParameter> typeParameters;
  TypeSignature superclass;
  std::vector<TypeSignature> superinterfaces;
};

struct MethodSignature {
  std::vector<TypeParameter> typeParameters;
  std::vector<TypeSignature> parameters;
  TypeSignature result;  // Base Void for void
  std::vector<TypeSignature> throws;
};

DescriptorStatus parseClassSignature(std::u16string_view text, ClassSignature& out);
DescriptorStatus parseMethodSignature(std::u16string_view text, MethodSignature& out);
// A field signature: a class type, a type variable or an array type.
DescriptorStatus parseFieldSignature(std::u16string_view text, TypeSignature& out);

// The signature texts of parsed trees; parsing and then printing gives back
// the text parsed.
std::u16string signatureText(const TypeSignature& type);
std::u16string signatureText(const ClassSignature& signature);
std::u16string signatureText(const MethodSignature& signature);

// A Java-like rendering for logs and tests: "java.util.Map<K, V>.Entry<K, V>",
// "? super T", "int[][]", "<T extends java.lang.Comparable<? super T>>".
std::string javaText(const TypeSignature& type);
std::string javaText(const std::vector<TypeParameter>& typeParameters);

}  // namespace frontend
