// Class-file access flags (JVMS 4.1, 4.5, 4.6, 4.7.6) and their mapping to the
// model's modifier bits. The two encodings differ: ACC_PRIVATE 0x0002 is the
// model's private 0x4 and ACC_PROTECTED 0x0004 its protected 0x2, ACC_STATIC
// 0x0008 is the model's final bit, and ACC_SUPER, ACC_BRIDGE, ACC_VARARGS,
// ACC_INTERFACE, ACC_SYNTHETIC, ACC_ANNOTATION, ACC_ENUM and ACC_MODULE share
// bit values with other modifiers. So every mapping below names each JVM flag
// it carries over; nothing passes through by bit value.
//
// For whoever turns class files into model records: synthetic and bridge
// methods, <clinit>, and module-info / package-info classes are not members
// or types of the model; <init> is a constructor named after its class.
#pragma once

#include <cstdint>

#include "frontend/model/model.h"

namespace frontend {

namespace acc {
inline constexpr std::uint16_t kPublic = 0x0001;
inline constexpr std::uint16_t kPrivate = 0x0002;
inline constexpr std::uint16_t kProtected = 0x0004;
inline constexpr std::uint16_t kStatic = 0x0008;
inline constexpr std::uint16_t kFinal = 0x0010;
inline constexpr std::uint16_t kSuper = 0x0020;         // classes
inline constexpr std::uint16_t kSynchronized = 0x0020;  // methods
inline constexpr std::uint16_t kVolatile = 0x0040;      // fields
inline constexpr std::uint16_t kBridge = 0x0040;        // methods
inline constexpr std::uint16_t kTransient = 0x0080;     // fields
inline constexpr std::uint16_t kVarargs = 0x0080;       // methods
inline constexpr std::uint16_t kNative = 0x0100;
inline constexpr std::uint16_t kInterface = 0x0200;
inline constexpr std::uint16_t kAbstract = 0x0400;
inline constexpr std::uint16_t kStrict = 0x0800;
inline constexpr std::uint16_t kSynthetic = 0x1000;
inline constexpr std::uint16_t kAnnotation = 0x2000;
inline constexpr std::uint16_t kEnum = 0x4000;
inline constexpr std::uint16_t kModule = 0x8000;   // classes
inline constexpr std::uint16_t kMandated = 0x8000;  // method parameters
}  // namespace acc

// ACC_STRICT means strictfp only in class files of major versions 46 to 60;
// from 61 (Java 17) on every method is strict and the flag is not set.
inline constexpr std::uint16_t kLastStrictMajorVersion = 60;

// Model modifiers of a top-level class from its access_flags: public, final,
// abstract. An interface (or annotation type) is not marked abstract, as in
// a source declaration that does not write the word.
a_modifier_set modelModifiersForClass(std::uint16_t flags);
// Model modifiers of a nested class from its InnerClasses flags: public,
// private, protected, static, final, abstract (not for interfaces).
a_modifier_set modelModifiersForInnerClass(std::uint16_t flags);
// Model modifiers of a field: public, private, protected, static, final,
// volatile, transient.
a_modifier_set modelModifiersForField(std::uint16_t flags);
// Model modifiers of a method: public, private, protected, static, final,
// synchronized, native, abstract, and strictfp for class files of major
// version 46 to 60.
a_modifier_set modelModifiersForMethod(std::uint16_t flags, std::uint16_t classMajorVersion);

inline bool isSynthetic(std::uint16_t flags) { return (flags & acc::kSynthetic) != 0; }
inline bool isBridge(std::uint16_t methodFlags) { return (methodFlags & acc::kBridge) != 0; }
inline bool isVarargs(std::uint16_t methodFlags) { return (methodFlags & acc::kVarargs) != 0; }
inline bool isInterface(std::uint16_t classFlags) { return (classFlags & acc::kInterface) != 0; }
inline bool isAnnotation(std::uint16_t classFlags) { return (classFlags & acc::kAnnotation) != 0; }
// An enum class, or a field that is an enum constant.
inline bool isEnum(std::uint16_t flags) { return (flags & acc::kEnum) != 0; }
inline bool isModule(std::uint16_t classFlags) { return (classFlags & acc::kModule) != 0; }

}  // namespace frontend
