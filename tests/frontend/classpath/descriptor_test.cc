// Tests of field and method descriptors and generic signatures: what the
// trees hold, that printing a parsed signature gives back its text, and that
// malformed or hostile texts give an error status.
#include "frontend/classpath/descriptor.h"

#include <gtest/gtest.h>

#include <string>

#include "frontend/base/binary_name.h"

namespace frontend {
namespace {

// Test data is written as UTF-8 and the parsers take UTF-16, so the tables go through here. A
// failed conversion is recorded as a non-fatal failure and the caller goes on with whatever out
// holds.
std::u16string u16(std::string_view text) {
  std::u16string out;
  EXPECT_TRUE(toUtf16(text, out));
  return out;
}

// Of base and className only the one that fits kind is compared. The other is filler, such as
// BaseType::Int in the class cases, and says nothing about what the parser leaves there.
struct FieldCase {
  const char* text;
  FieldType::Kind kind;
  BaseType base;
  const char16_t* className;
  int dimensions;
};

class FieldDescriptorTest : public ::testing::TestWithParam<FieldCase> {};

TEST_P(FieldDescriptorTest, Parses) {
  const FieldCase& c = GetParam();
  FieldType type;
  const DescriptorStatus status = parseFieldDescriptor(u16(c.text), type);
  ASSERT_TRUE(status.ok) << c.text << ": " << status.reason;
  EXPECT_EQ(type.kind, c.kind);
  if (c.kind == FieldType::Kind::Base) {
    EXPECT_EQ(type.base, c.base);
  } else {
    EXPECT_EQ(type.className, c.className);
  }
  EXPECT_EQ(type.dimensions, c.dimensions);
  // Printing the tree must give back the input text, which catches a detail the parser drops even
  // when the fields checked above look right.
  EXPECT_EQ(descriptorText(type), u16(c.text));
}

// The array cases count the leading brackets apart from the element: "[[J" is Long with 2
// dimensions, not an array kind of its own. In the last case the bytes C3 A9 are the UTF-8 form of
// U+00E9, so a name outside ASCII must survive the parse and the print.
INSTANTIATE_TEST_SUITE_P(
    Descriptor, FieldDescriptorTest,
    ::testing::Values(FieldCase{"I", FieldType::Kind::Base, BaseType::Int, u"", 0},
                      FieldCase{"Z", FieldType::Kind::Base, BaseType::Boolean, u"", 0},
                      FieldCase{"[[J", FieldType::Kind::Base, BaseType::Long, u"", 2},
                      FieldCase{"Ljava/lang/String;", FieldType::Kind::Class, BaseType::Int, u"java/lang/String", 0},
                      FieldCase{"[Ljava/util/Map$Entry;", FieldType::Kind::Class, BaseType::Int, u"java/util/Map$Entry", 1},
                      FieldCase{"LT\xC3\xA9st;", FieldType::Kind::Class, BaseType::Int, u"T\u00E9st", 0}));

TEST(DescriptorTest, RejectsMalformedFieldDescriptors) {
  // One bracket more than the limit of 255 that the end of this test accepts, so the two checks
  // pin the boundary from both sides.
  const std::string dims256(256, '[');
  // Besides cut-off texts, the list holds void as a field type, plain and as an array element,
  // empty name segments before, between and after slashes, a dot inside a class name, and a second
  // type after a complete one ("II"), which shows that the whole text must be consumed.
  for (const std::string& text : {std::string(""), std::string("V"), std::string("[V"), std::string("Q"),
                                  std::string("L;"), std::string("Ljava/lang/String"), std::string("Ljava//String;"),
                                  std::string("L/String;"), std::string("Ljava/lang/;"), std::string("La.b;"),
                                  std::string("II"), std::string("["), dims256 + "I"}) {
    FieldType type;
    EXPECT_FALSE(parseFieldDescriptor(u16(text), type).ok) << text;
  }
  FieldType type;
  EXPECT_TRUE(parseFieldDescriptor(u16(std::string(255, '[') + "I"), type).ok);
  EXPECT_EQ(type.dimensions, 255);
}

TEST(DescriptorTest, ParsesMethodDescriptors) {
  MethodDescriptor method;
  ASSERT_TRUE(parseMethodDescriptor(u"(I[JLjava/lang/Object;[[Ljava/lang/String;)V", method).ok);
  ASSERT_EQ(method.parameters.size(), 4u);
  EXPECT_EQ(method.parameters[0].base, BaseType::Int);
  EXPECT_EQ(method.parameters[1].base, BaseType::Long);
  EXPECT_EQ(method.parameters[1].dimensions, 1);
  EXPECT_EQ(method.parameters[2].className, u"java/lang/Object");
  EXPECT_EQ(method.parameters[3].className, u"java/lang/String");
  EXPECT_EQ(method.parameters[3].dimensions, 2);
  EXPECT_EQ(method.result.base, BaseType::Void);

  // The same method object is parsed into again, so a successful parse must replace the four
  // parameters left from the first text rather than append to them.
  ASSERT_TRUE(parseMethodDescriptor(u"()[Ljava/util/List;", method).ok);
  EXPECT_TRUE(method.parameters.empty());
  EXPECT_EQ(method.result.className, u"java/util/List");
  EXPECT_EQ(method.result.dimensions, 1);

  // Void is allowed only as the plain result, so "(V)V" and "()[V" fail while "()V" elsewhere
  // passes. "()VV" has text left over after a complete result.
  for (const char16_t* text : {u"", u"I", u"(", u"(I", u"()", u"(V)V", u"()[V", u"()VV", u"(Ljava/lang/String)V",
                               u"()Q"}) {
    EXPECT_FALSE(parseMethodDescriptor(text, method).ok) << toUtf8(text);
  }
}

// Signatures: the Java-like rendering of the parsed tree; printing the tree
// must give back the text.
struct SignatureCase {
  // Becomes the suffix of the generated test's name, so it must be unique in the table and made of
  // characters GoogleTest accepts there.
  const char* name;
  const char* text;
  const char* java;
};

class FieldSignatureTest : public ::testing::TestWithParam<SignatureCase> {};

TEST_P(FieldSignatureTest, ParsesAndPrintsBack) {
  const SignatureCase& c = GetParam();
  TypeSignature type;
  const DescriptorStatus status = parseFieldSignature(u16(c.text), type);
  ASSERT_TRUE(status.ok) << status.reason << " at " << status.offset;
  EXPECT_EQ(javaText(type), c.java);
  // The comparison is made in UTF-8 so that a mismatch prints as readable text.
  EXPECT_EQ(toUtf8(signatureText(type)), c.text);
}

// The wildcard marks map to Java as * to "?", + to "? extends" and - to "? super". Array brackets
// lead in the signature but trail in the Java text, so "[[TT;" prints as "T[][]". The nested cases
// have a dot between classes, with type arguments on both classes or on the inner one alone.
INSTANTIATE_TEST_SUITE_P(
    Signature, FieldSignatureTest,
    ::testing::Values(
        SignatureCase{"ListOfString", "Ljava/util/List<Ljava/lang/String;>;", "java.util.List<java.lang.String>"},
        SignatureCase{"TypeVariable", "TT;", "T"},
        SignatureCase{"ArrayOfTypeVariable", "[[TT;", "T[][]"},
        SignatureCase{"ArrayOfPrimitive", "[I", "int[]"},
        SignatureCase{"Unbounded", "Ljava/util/List<*>;", "java.util.List<?>"},
        SignatureCase{"Extends", "Ljava/util/List<+Ljava/lang/Number;>;", "java.util.List<? extends java.lang.Number>"},
        SignatureCase{"Super", "Ljava/util/Comparator<-TT;>;", "java.util.Comparator<? super T>"},
        SignatureCase{"Nested", "Ljava/util/Map<TK;TV;>.Entry<TK;TV;>;", "java.util.Map<K, V>.Entry<K, V>"},
        SignatureCase{"NestedRawOuter", "Lp/Outer.Inner<[Ljava/lang/String;>;", "p.Outer.Inner<java.lang.String[]>"},
        SignatureCase{"DeepArguments", "Ljava/util/Map<Ljava/lang/String;Ljava/util/List<[Ljava/util/Set<*>;>;>;",
                      "java.util.Map<java.lang.String, java.util.List<java.util.Set<?>[]>>"},
        SignatureCase{"UnnamedPackage", "LBox<TT;>;", "Box<T>"}),
    [](const ::testing::TestParamInfo<SignatureCase>& info) { return info.param.name; });

TEST(SignatureTest, BinaryNameJoinsNestedClasses) {
  TypeSignature type;
  // The dot splits the signature into two class entries, each with its own arguments. binaryName
  // drops the arguments and joins the names with '$', giving the form in which the nested class is
  // looked up.
  ASSERT_TRUE(parseFieldSignature(u"Ljava/util/Map<TK;TV;>.Entry<TK;TV;>;", type).ok);
  ASSERT_EQ(type.classes.size(), 2u);
  EXPECT_EQ(type.classes[0].name, u"java/util/Map");
  EXPECT_EQ(type.classes[1].name, u"Entry");
  EXPECT_EQ(type.binaryName(), u"java/util/Map$Entry");
  ASSERT_EQ(type.classes[1].arguments.size(), 2u);
  EXPECT_EQ(type.classes[1].arguments[1].type.typeVariable, u"V");
}

TEST(SignatureTest, ParsesClassSignatures) {
  ClassSignature signature;
  const std::u16string text =
      u"<K:Ljava/lang/Object;V::Ljava/lang/Comparable<-TV;>;:Ljava/io/Serializable;>"
      u"Ljava/util/AbstractMap<TK;TV;>;Ljava/util/Map<TK;TV;>;Ljava/lang/Cloneable;";
  ASSERT_TRUE(parseClassSignature(text, signature).ok);
  ASSERT_EQ(signature.typeParameters.size(), 2u);
  EXPECT_EQ(signature.typeParameters[0].name, u"K");
  ASSERT_TRUE(signature.typeParameters[0].classBound.has_value());
  // In "V::" the class bound between the two colons is empty. It must stay absent and not be taken
  // from the first interface bound, or the count of 2 on the next line would be 1.
  EXPECT_FALSE(signature.typeParameters[1].classBound.has_value());
  EXPECT_EQ(signature.typeParameters[1].interfaceBounds.size(), 2u);
  // The Java text leaves out K's bound of java.lang.Object, yet the signature printed at the end
  // must still hold it. The tree therefore keeps the bound and only the rendering skips it.
  EXPECT_EQ(javaText(signature.typeParameters),
            "<K, V extends java.lang.Comparable<? super V> & java.io.Serializable>");
  EXPECT_EQ(javaText(signature.superclass), "java.util.AbstractMap<K, V>");
  ASSERT_EQ(signature.superinterfaces.size(), 2u);
  EXPECT_EQ(javaText(signature.superinterfaces[1]), "java.lang.Cloneable");
  EXPECT_EQ(signatureText(signature), text);
}

TEST(SignatureTest, ParsesMethodSignatures) {
  MethodSignature signature;
  const std::u16string text =
      u"<T::Ljava/lang/Comparable<-TT;>;E:Ljava/lang/Exception;>(Ljava/util/List<TT;>;[TT;I)TT;^TE;^Ljava/io/IOException;";
  ASSERT_TRUE(parseMethodSignature(text, signature).ok);
  EXPECT_EQ(javaText(signature.typeParameters), "<T extends java.lang.Comparable<? super T>, E extends java.lang.Exception>");
  ASSERT_EQ(signature.parameters.size(), 3u);
  EXPECT_EQ(javaText(signature.parameters[0]), "java.util.List<T>");
  EXPECT_EQ(javaText(signature.parameters[1]), "T[]");
  EXPECT_EQ(javaText(signature.parameters[2]), "int");
  EXPECT_EQ(javaText(signature.result), "T");
  ASSERT_EQ(signature.throws.size(), 2u);
  // "^TE;" throws a type variable, while the second entry throws a class. Both forms must be kept,
  // in the order of the text.
  EXPECT_EQ(signature.throws[0].kind, TypeSignature::Kind::TypeVariable);
  EXPECT_EQ(javaText(signature.throws[1]), "java.io.IOException");
  EXPECT_EQ(signatureText(signature), text);

  // This reuses the filled signature, and the result must change from the type variable T to void.
  ASSERT_TRUE(parseMethodSignature(u"()V", signature).ok);
  EXPECT_EQ(signature.result.base, BaseType::Void);
}

TEST(SignatureTest, RejectsMalformedSignatures) {
  struct Bad {
    const char16_t* text;
    // Selects the parser in the loop below; any value other than 0 or 1 goes to the method parser.
    int which;  // 0 field, 1 class, 2 method
  };
  // Several texts are well formed elsewhere but wrong for their parser. A field signature must be
  // a reference type, so a bare "I" fails, and so does a primitive type argument as in "La<I>;". A
  // superclass can't be a type variable, and a throws entry can't be a primitive or an array.
  for (const Bad& bad : {Bad{u"", 0}, Bad{u"I", 0}, Bad{u"TT", 0}, Bad{u"T;", 0}, Bad{u"Ljava/util/List<>;", 0},
                         Bad{u"Ljava/util/List<Ljava/lang/String;", 0}, Bad{u"Ljava/util/List<Ljava/lang/String;>", 0},
                         Bad{u"Ljava//List;", 0}, Bad{u"La.;", 0}, Bad{u"La<I>;", 0}, Bad{u"La;x", 0},
                         Bad{u"<T>Ljava/lang/Object;", 1}, Bad{u"<>Ljava/lang/Object;", 1},
                         Bad{u"<:Ljava/lang/Object;>Ljava/lang/Object;", 1}, Bad{u"TT;", 1}, Bad{u"<T:Ljava/lang/Object;", 1},
                         Bad{u"(I", 2}, Bad{u"()", 2}, Bad{u"()[V", 2}, Bad{u"(V)V", 2}, Bad{u"()V^I", 2},
                         Bad{u"()V^[Ljava/lang/Exception;", 2}, Bad{u"()VV", 2}}) {
    TypeSignature type;
    ClassSignature classSignature;
    MethodSignature methodSignature;
    const DescriptorStatus status = bad.which == 0   ? parseFieldSignature(bad.text, type)
                                    : bad.which == 1 ? parseClassSignature(bad.text, classSignature)
                                                     : parseMethodSignature(bad.text, methodSignature);
    EXPECT_FALSE(status.ok) << toUtf8(bad.text);
    EXPECT_FALSE(status.reason.empty()) << toUtf8(bad.text);
  }
}

TEST(SignatureTest, DeepNestingIsAnErrorNotAStackOverflow) {
  std::u16string deep;
  const int levels = 20000;
  // The text opens and closes the same number of levels and so is well formed. Depth is the only
  // ground for refusing it, which is why the reason is searched for "deep".
  for (int i = 0; i < levels; ++i) deep += u"La<";
  deep += u"TT;";
  for (int i = 0; i < levels; ++i) deep += u">;";
  TypeSignature type;
  const DescriptorStatus status = parseFieldSignature(deep, type);
  EXPECT_FALSE(status.ok);
  EXPECT_NE(status.reason.find("deep"), std::string::npos) << status.reason;

  // The depth limit must leave room for ordinary nesting: 100 levels have to parse and print back
  // unchanged, so a lower limit would break this test.
  std::u16string fine;
  for (int i = 0; i < 100; ++i) fine += u"La<";
  fine += u"TT;";
  for (int i = 0; i < 100; ++i) fine += u">;";
  EXPECT_TRUE(parseFieldSignature(fine, type).ok);
  EXPECT_EQ(signatureText(type), fine);
}

}  // namespace
}  // namespace frontend
