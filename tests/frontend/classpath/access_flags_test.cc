// Tests of the JVM-flag to model-modifier mappings, on the bits where the two
// encodings collide (the compiled-class tests check real class files).
#include "frontend/classpath/access_flags.h"

#include <gtest/gtest.h>

namespace frontend {
namespace {

// Runs a table of flag words through the four mapping functions, one test per row. The kind in a
// row picks the function, since the same bit can mean different things on a class, a nested class,
// a field and a method. The whole modifier set is compared, so an extra modifier fails a row just
// as a missing one does.
enum class Kind { Class, Inner, Field, Method };

// One row of the table. The name becomes the test's suffix, so it must be unique and hold only
// letters, digits and underscores; major affects the result for Kind::Method alone.
struct FlagCase {
  const char* name;
  Kind kind;
  std::uint16_t flags;
  std::uint16_t major;
  a_modifier_set expected;
};

a_modifier_set mapped(const FlagCase& c) {
  switch (c.kind) {
    case Kind::Class: return modelModifiersForClass(c.flags);
    case Kind::Inner: return modelModifiersForInnerClass(c.flags);
    case Kind::Field: return modelModifiersForField(c.flags);
    // Only methods need the class file version: kStrict gives MOD_STRICTFP at major 52 but nothing
    // at 45 or 61.
    case Kind::Method: return modelModifiersForMethod(c.flags, c.major);
  }
  // Reached only for a kind without a case above; a row expecting 0 would then pass without
  // calling a mapping.
  return 0;
}

class FlagMappingTest : public ::testing::TestWithParam<FlagCase> {};

TEST_P(FlagMappingTest, MapsEachFlagByMeaning) { EXPECT_EQ(mapped(GetParam()), GetParam().expected); }

using namespace acc;

// In the first row kSuper has the same bit as kSynchronized, 0x0020, so expecting MOD_PUBLIC alone
// proves that the class mapping does not read it as synchronized.
INSTANTIATE_TEST_SUITE_P(
    Flags, FlagMappingTest,
    ::testing::Values(
        FlagCase{"ClassSuperIsNotSynchronized", Kind::Class, kPublic | kSuper, 61, MOD_PUBLIC},
        FlagCase{"InterfaceIsNotAbstractNorVolatile", Kind::Class, kPublic | kInterface | kAbstract, 61, MOD_PUBLIC},
        FlagCase{"AbstractClass", Kind::Class, kAbstract | kSuper, 61, MOD_ABSTRACT},
        FlagCase{"EnumSyntheticAnnotationModuleDropped", Kind::Class, kFinal | kEnum | kSynthetic | kModule, 61,
                 MOD_FINAL},
        FlagCase{"InnerPrivateIsModelPrivate", Kind::Inner, kPrivate, 61, MOD_PRIVATE},
        FlagCase{"InnerProtectedIsModelProtected", Kind::Inner, kProtected, 61, MOD_PROTECTED},
        FlagCase{"InnerStaticIsNotFinal", Kind::Inner, kStatic, 61, MOD_STATIC},
        FlagCase{"InnerFinalIsNotStatic", Kind::Inner, kFinal, 61, MOD_FINAL},
        FlagCase{"InnerInterface", Kind::Inner, kPublic | kStatic | kInterface | kAbstract, 61,
                 MOD_PUBLIC | MOD_STATIC},
        FlagCase{"FieldVolatile", Kind::Field, kVolatile, 61, MOD_VOLATILE},
        FlagCase{"FieldTransient", Kind::Field, kTransient, 61, MOD_TRANSIENT},
        FlagCase{"FieldEnumConstant", Kind::Field, kPublic | kStatic | kFinal | kEnum, 61,
                 MOD_PUBLIC | MOD_STATIC | MOD_FINAL},
        FlagCase{"FieldProtectedSynthetic", Kind::Field, kProtected | kSynthetic, 61, MOD_PROTECTED},
        FlagCase{"MethodBridgeIsNotAbstract", Kind::Method, kPublic | kBridge | kSynthetic, 61, MOD_PUBLIC},
        FlagCase{"MethodVarargsIsNotNative", Kind::Method, kPublic | kVarargs, 61, MOD_PUBLIC},
        FlagCase{"MethodNative", Kind::Method, kNative, 61, MOD_NATIVE},
        FlagCase{"MethodAbstract", Kind::Method, kAbstract, 61, MOD_ABSTRACT},
        FlagCase{"MethodSynchronized", Kind::Method, kSynchronized | kPrivate, 61, MOD_SYNCHRONIZED | MOD_PRIVATE},
        FlagCase{"MethodStrictBeforeJava17", Kind::Method, kStrict, 52, MOD_STRICTFP},
        FlagCase{"MethodStrictFromJava17Ignored", Kind::Method, kStrict, 61, 0},
        FlagCase{"MethodStrictBeforeJava1_2Ignored", Kind::Method, kStrict, 45, 0}),
    [](const ::testing::TestParamInfo<FlagCase>& info) { return info.param.name; });

}  // namespace
}  // namespace frontend
