// Tests of the identifier rule for names taken from archives and class files,
// and of the UTF-8 / UTF-16 conversions.
#include "frontend/base/binary_name.h"

#include <gtest/gtest.h>

namespace frontend {
namespace {

struct NameCase {
  const char* name;
  bool safe;
};

class SafeNameTest : public ::testing::TestWithParam<NameCase> {};

// Each name goes through both overloads of the rule, first as UTF-8 and then as the UTF-16 text
// converted from it, and both must give the same verdict. A case whose bytes do not convert is
// judged by the UTF-8 overload alone.
TEST_P(SafeNameTest, AcceptsOnlyIdentifierComponents) {
  const NameCase& c = GetParam();
  EXPECT_EQ(isSafeBinaryName(std::string_view(c.name)), c.safe) << c.name;
  std::u16string wide;
  if (toUtf16(c.name, wide)) {
    EXPECT_EQ(isSafeBinaryName(std::u16string_view(wide)), c.safe) << c.name;
  }
}

// The literal ending in \x9F is split before the e because a hex escape takes as many hex digits
// as follow, so \x9Fe would be read as one value too large for a char.
INSTANTIATE_TEST_SUITE_P(
    Names, SafeNameTest,
    ::testing::Values(NameCase{"java/util/List", true}, NameCase{"java/util/Map$Entry", true},
                      NameCase{"Outer$1", true}, NameCase{"_/$", true}, NameCase{"p/Gr\xC3\xB6\xC3\x9F" "e", true},
                      NameCase{"\xE6\x97\xA5\xE6\x9C\xAC/X", true}, NameCase{"", false}, NameCase{"../evil/X", false},
                      NameCase{"a/../b", false}, NameCase{"./a", false}, NameCase{"a//b", false},
                      NameCase{"/a", false}, NameCase{"a/", false}, NameCase{"1a", false}, NameCase{"a/2b", false},
                      NameCase{"a-b", false}, NameCase{"META-INF/X", false}, NameCase{"a b", false},
                      NameCase{"a.b", false}, NameCase{"a\\b", false}, NameCase{"\xFF", false},
                      NameCase{"\xC0\xAF", false},  // overlong '/'
                      NameCase{"a\xE2\x80", false}  // truncated sequence
                      ));

TEST(BinaryNameTest, PackageAndSimpleParts) {
  EXPECT_EQ(packageOf("java/util/Map$Entry"), "java/util");
  EXPECT_EQ(simpleNameOf("java/util/Map$Entry"), "Map$Entry");
  EXPECT_EQ(packageOf("Top"), "");
  EXPECT_EQ(simpleNameOf("Top"), "Top");
  EXPECT_TRUE(isSafePackageName(""));
  EXPECT_FALSE(isSafePackageName("a//b"));
}

TEST(BinaryNameTest, ConvertsBetweenUtf8AndUtf16) {
  // The four characters take 1, 2, 3 and 4 bytes in UTF-8, 10 in all, and five UTF-16 units, as
  // the last one is a surrogate pair.
  const std::u16string text = u"a\u00E9\u65E5\U0001F600";
  const std::string utf8 = toUtf8(text);
  EXPECT_EQ(utf8, "a\xC3\xA9\xE6\x97\xA5\xF0\x9F\x98\x80");
  std::u16string back;
  ASSERT_TRUE(toUtf16(utf8, back));
  EXPECT_EQ(back, text);
  // The two directions treat bad input differently: a lone surrogate becomes U+FFFD on the way to
  // UTF-8, while ill-formed UTF-8 makes toUtf16 return false.
  EXPECT_EQ(toUtf8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");
  EXPECT_FALSE(toUtf16("\xED\xA0\x80", back));  // an encoded surrogate is not UTF-8
  EXPECT_FALSE(toUtf16("\xF4\x90\x80\x80", back));  // past U+10FFFF
}

}  // namespace
}  // namespace frontend
