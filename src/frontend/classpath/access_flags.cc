// The mappings from JVM access flags to model modifier bits, one table per
// kind of declaration.
#include "frontend/classpath/access_flags.h"

#include <initializer_list>

namespace frontend {
namespace {

// One row of a mapping table: a single JVM flag and the model bit that stands for it.
struct FlagPair {
  std::uint16_t jvm;
  a_modifier_set model;
};

// Tests each row on its own and ORs the matches together, so row order is irrelevant and a flag
// without a row is dropped. For a field, 0x001A yields private, static and final.
a_modifier_set mapFlags(std::uint16_t flags, std::initializer_list<FlagPair> table) {
  a_modifier_set modifiers = 0;
  for (const FlagPair& pair : table) {
    if ((flags & pair.jvm) != 0) modifiers |= pair.model;
  }
  return modifiers;
}

// Needs the raw JVM flags next to the mapped set, because the interface flag has no model bit. A
// public interface with 0x0601 maps to public and abstract, then keeps only public.
a_modifier_set withoutAbstractOnInterface(std::uint16_t flags, a_modifier_set modifiers) {
  return isInterface(flags) ? static_cast<a_modifier_set>(modifiers & ~MOD_ABSTRACT) : modifiers;
}

}  // namespace

// ACC_SUPER has no row, so 0x0021 gives just MOD_PUBLIC.
a_modifier_set modelModifiersForClass(std::uint16_t flags) {
  return withoutAbstractOnInterface(
      flags, mapFlags(flags, {{acc::kPublic, MOD_PUBLIC}, {acc::kFinal, MOD_FINAL}, {acc::kAbstract, MOD_ABSTRACT}}));
}

// ClassLoader::define derives is_top_level from the static bit set here, and addMethods relies on
// that when deciding whether a constructor's first parameter is an outer instance.
a_modifier_set modelModifiersForInnerClass(std::uint16_t flags) {
  return withoutAbstractOnInterface(flags, mapFlags(flags, {{acc::kPublic, MOD_PUBLIC},
                                                            {acc::kPrivate, MOD_PRIVATE},
                                                            {acc::kProtected, MOD_PROTECTED},
                                                            {acc::kStatic, MOD_STATIC},
                                                            {acc::kFinal, MOD_FINAL},
                                                            {acc::kAbstract, MOD_ABSTRACT}}));
}

// 0x0040 and 0x0080 mean volatile and transient only here; on a method the same bits are bridge
// and varargs.
a_modifier_set modelModifiersForField(std::uint16_t flags) {
  return mapFlags(flags, {{acc::kPublic, MOD_PUBLIC},
                          {acc::kPrivate, MOD_PRIVATE},
                          {acc::kProtected, MOD_PROTECTED},
                          {acc::kStatic, MOD_STATIC},
                          {acc::kFinal, MOD_FINAL},
                          {acc::kVolatile, MOD_VOLATILE},
                          {acc::kTransient, MOD_TRANSIENT}});
}

a_modifier_set modelModifiersForMethod(std::uint16_t flags, std::uint16_t classMajorVersion) {
  a_modifier_set modifiers = mapFlags(flags, {{acc::kPublic, MOD_PUBLIC},
                                              {acc::kPrivate, MOD_PRIVATE},
                                              {acc::kProtected, MOD_PROTECTED},
                                              {acc::kStatic, MOD_STATIC},
                                              {acc::kFinal, MOD_FINAL},
                                              {acc::kSynchronized, MOD_SYNCHRONIZED},
                                              {acc::kNative, MOD_NATIVE},
                                              {acc::kAbstract, MOD_ABSTRACT}});
  // Both bounds are inclusive: with ACC_STRICT set, versions 46 and 60 give MOD_STRICTFP, while 45
  // and 61 ignore the flag.
  if ((flags & acc::kStrict) != 0 && classMajorVersion >= 46 && classMajorVersion <= kLastStrictMajorVersion) {
    modifiers |= MOD_STRICTFP;
  }
  return modifiers;
}

}  // namespace frontend
