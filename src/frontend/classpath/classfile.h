// The class-file reader (JVMS chapter 4): turns the bytes of a class file into
// a plain description of the class, its fields and methods and the class
// attributes the front end needs (InnerClasses, Signature, Record,
// PermittedSubclasses, NestHost/NestMembers, EnclosingMethod, and of Module
// its name, requires and exports), and an annotation element's default
// value, rendered as Java text. Method bodies, annotations and other
// attributes are skipped.
//
// Every index and length is checked: a truncated or corrupt file gives an
// error status with a short reason, never a crash, and nothing is allocated
// beyond what the bytes can hold. The constant pool is validated whole (every
// tag, every cross reference) but only the strings the description needs are
// decoded from modified UTF-8 to UTF-16.
//
// Names are in internal form ("java/util/Map$Entry"). The class-path names
// rule (binary_name.h) is the caller's to apply before a name from here is
// used for a lookup or a file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "frontend/classpath/access_flags.h"

namespace frontend {

enum class ClassFileError : std::uint8_t {
  None,
  Truncated,           // the bytes end inside a structure
  BadMagic,            // not 0xCAFEBABE
  UnsupportedVersion,  // newer than Java 25 (major 69) or older than 45
  BadConstantPool,     // unknown tag, bad modified UTF-8, misplaced 8-byte constant
  BadIndex,            // a constant-pool index out of range or of the wrong kind
  BadName,             // a class, field or method name of the wrong form
  BadDescriptor,       // a field or method descriptor that does not parse
  BadAttribute,        // an attribute whose length or contents are wrong
  TrailingBytes,       // bytes after the last attribute
};

// A short English description of error, for logs and tests.
std::string_view classFileErrorText(ClassFileError error);

struct ClassFileStatus {
  ClassFileError error = ClassFileError::None;
  std::size_t offset = 0;  // where in the bytes it went wrong
  std::string detail;      // what was being read

  bool ok() const { return error == ClassFileError::None; }
  explicit operator bool() const { return ok(); }
};

// The newest class-file major version read (Java 25).
inline constexpr std::uint16_t kMaxClassFileMajorVersion = 69;

// A field's ConstantValue: none, an int (also for boolean, byte, char and
// short), a long, a float, a double or a string.
using ConstantValue = std::variant<std::monostate, std::int32_t, std::int64_t, float, double, std::u16string>;

struct FieldInfo {
  std::uint16_t accessFlags = 0;
  std::u16string name;
  std::u16string descriptor;
  std::optional<std::u16string> signature;
  ConstantValue constantValue;
  bool syntheticAttribute = false;  // the pre-Java 5 way to mark synthetic

  bool isSynthetic() const { return syntheticAttribute || frontend::isSynthetic(accessFlags); }
};

struct MethodParameter {
  std::u16string name;  // empty when the class file gives none
  std::uint16_t accessFlags = 0;
};

struct MethodInfo {
  std::uint16_t accessFlags = 0;
  std::u16string name;
  std::u16string descriptor;
  std::optional<std::u16string> signature;
  std::vector<std::u16string> exceptions;                 // the Exceptions attribute
  std::optional<std::vector<MethodParameter>> parameters;  // the MethodParameters attribute
  bool syntheticAttribute = false;
  bool hasCode = false;
  // An annotation element's AnnotationDefault as Java text ("3", "{}",
  // "java.lang.Object.class", "p.Kind.A", "@p.Other(value = 1)"), class
  // names fully qualified.
  std::optional<std::u16string> defaultValue;

  bool isSynthetic() const { return syntheticAttribute || frontend::isSynthetic(accessFlags); }
  bool isBridge() const { return frontend::isBridge(accessFlags); }
  bool isVarargs() const { return frontend::isVarargs(accessFlags); }
  bool isConstructor() const { return name == u"<init>"; }
  bool isStaticInitializer() const { return name == u"<clinit>"; }
  // Whether the method is a member in the model: not synthetic, not a
  // bridge, not <clinit>.
  bool isMember() const { return !isSynthetic() && !isBridge() && !isStaticInitializer(); }
};

struct InnerClassInfo {
  std::u16string innerClass;      // binary name of the nested class
  std::u16string outerClass;      // empty unless it is a member class
  std::u16string innerName;       // empty for an anonymous class
  std::uint16_t accessFlags = 0;  // the real flags of the nested class
};

struct RecordComponentInfo {
  std::u16string name;
  std::u16string descriptor;
  std::optional<std::u16string> signature;
};

struct EnclosingMethodInfo {
  std::u16string className;
  std::u16string methodName;        // empty when not enclosed by a method
  std::u16string methodDescriptor;  // empty when not enclosed by a method
};

// A "requires" of a module descriptor (JVMS 4.7.25).
struct ModuleRequiresInfo {
  std::u16string module;
  std::uint16_t flags = 0;

  bool isTransitive() const { return (flags & kTransitive) != 0; }
  static constexpr std::uint16_t kTransitive = 0x0020;
};

// An "exports" of a module descriptor: a package (internal form,
// "java/util") and the modules it is exported to, none for every module.
struct ModuleExportsInfo {
  std::u16string package;
  std::uint16_t flags = 0;
  std::vector<std::u16string> to;

  bool isQualified() const { return !to.empty(); }
};

struct ClassFileInfo {
  std::uint16_t minorVersion = 0;
  std::uint16_t majorVersion = 0;
  std::uint16_t accessFlags = 0;
  std::u16string thisClass;
  std::u16string superClass;  // empty for java/lang/Object and module-info
  std::vector<std::u16string> interfaces;
  std::vector<FieldInfo> fields;    // in class-file order
  std::vector<MethodInfo> methods;  // in class-file order
  std::optional<std::u16string> signature;
  std::optional<std::u16string> sourceFile;
  std::vector<InnerClassInfo> innerClasses;
  std::optional<std::vector<RecordComponentInfo>> recordComponents;  // the Record attribute
  std::vector<std::u16string> permittedSubclasses;
  std::optional<std::u16string> nestHost;
  std::vector<std::u16string> nestMembers;
  std::optional<EnclosingMethodInfo> enclosingMethod;
  std::optional<std::u16string> moduleName;  // the Module attribute of a module-info
  std::vector<ModuleRequiresInfo> moduleRequires;  // its requires, in order
  std::vector<ModuleExportsInfo> moduleExports;    // its exports, in order
  bool syntheticAttribute = false;

  bool isRecord() const { return recordComponents.has_value(); }
  bool isModuleInfo() const { return frontend::isModule(accessFlags) || moduleName.has_value(); }
  // A package-info class: its simple name is "package-info".
  bool isPackageInfo() const;
  bool isPreview() const { return minorVersion == 0xFFFF; }
  // The InnerClasses entry that describes this class itself (present when it
  // is nested), or null.
  const InnerClassInfo* ownInnerClassEntry() const;
  // The model modifiers of the class: from its own InnerClasses entry when it
  // is nested, else from its access_flags.
  a_modifier_set modelModifiers() const;
};

class ClassFile {
 public:
  // Parses bytes into out. On failure out is left in an unspecified state
  // and the status says what and where.
  static ClassFileStatus parse(std::string_view bytes, ClassFileInfo& out);
};

// Decodes modified UTF-8 (JVMS 4.4.7) into out; false when bytes are not
// well-formed (a zero byte, a bad lead or continuation byte, truncation).
bool decodeModifiedUtf8(std::string_view bytes, std::u16string& out);

}  // namespace frontend
