// Tests of the class-file reader: class files compiled from small Java
// sources at test time (names, flags and their model mapping, descriptors,
// signatures, nested classes, records, enums, sealed types, interfaces,
// module-info and package-info), then hand-made and damaged class files that
// must give an error status, never a crash.
#include "frontend/classpath/classfile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "common/temp_dir.h"
#include "frontend/base/binary_name.h"
#include "frontend/classpath/descriptor.h"
#include "frontend/java_tools.h"

namespace frontend {
namespace {

// Compiled once for the whole suite. The tests below expect the exact names, modifiers and order
// written here, so an edit needs a matching change there. In the raw strings the backslash escapes
// reach javac untouched and are decoded by it, not by the C++ compiler.
const testing_java::Sources kSources = {
    {"p/Members.java", R"(package p;
import java.io.IOException;
import java.util.List;
public abstract class Members<T extends Comparable<? super T>> implements Comparable<Members<T>> {
  private int priv;
  protected static final String NAME = "n\0\u00e9\uD83D\uDE00";
  public static final int MAX = 42;
  static final long BIG = 1L << 40;
  static final float F = 1.5f;
  static final double D = -2.25;
  static final char C = 'x';
  static final boolean B = true;
  static Object notConstant = new Object();
  volatile long vol;
  transient Object trans;
  List<String> names;
  public Members() {}
  private void privateMethod() {}
  protected void protectedMethod() {}
  static synchronized void sync() {}
  native void nat();
  public abstract void abs();
  public void varargs(String... rest) {}
  public void thrower() throws IOException, InterruptedException {}
  public <E extends Exception> void generic(List<? extends T> xs) throws E {}
  public int compareTo(Members<T> other) { return 0; }
}
)"},
    {"p/Outer.java", R"(package p;
public class Outer {
  private class Inner {}
  protected static class Nested {}
  public interface Callback { void call(); }
  Object anon() { return new Object() {}; }
  void local() { class Local {} new Local(); }
  public static final class Deep { private static abstract class Deeper {} }
}
)"},
    {"p/Point.java", "package p;\npublic record Point(int x, java.util.List<String> tags) {}\n"},
    {"p/Color.java", R"(package p;
public enum Color { RED, GREEN { @Override public String toString() { return "g"; } } }
)"},
    {"p/Plain.java", "package p;\nenum Plain { A, B }\n"},
    {"p/Shape.java", R"(package p;
public sealed interface Shape permits Circle, Square {}
final class Circle implements Shape {}
non-sealed class Square implements Shape {}
)"},
    {"p/Api.java", R"(package p;
public interface Api {
  int LIMIT = 10;
  void run();
  default void twice() { run(); helper(); }
  static Api noop() { return () -> {}; }
  private void helper() {}
}
)"},
    {"p/Gr\xC3\xB6\xC3\x9F" "e.java", "package p;\npublic class Gr\xC3\xB6\xC3\x9F" "e { public int \xC3\xB1; }\n"},
    {"p/package-info.java", "@Deprecated\npackage p;\n"},
    {"p/Defaults.java", R"(package p;
public @interface Defaults {
  int i() default -2147483648;
  long j() default 1L << 40;
  byte b() default -3;
  short s() default 300;
  char c() default '\n';
  char q() default '\'';
  boolean z() default true;
  float f() default 1.5f;
  float nan() default Float.NaN;
  double d() default -2.25;
  double inf() default Double.NEGATIVE_INFINITY;
  String str() default "a\"b\\c\u00e9\0";
  Class<?> k() default String[].class;
  Class<?> v() default void.class;
  Class<?> prim() default int.class;
  Thread.State e() default Thread.State.NEW;
  Deprecated ann() default @Deprecated(since = "9", forRemoval = true);
  Deprecated plain() default @Deprecated;
  int[] empty() default {};
  String[] one() default "x";
  Thread.State[] arr() default {Thread.State.NEW, Thread.State.BLOCKED};
  long none();
}
)"},
};

// Shares one tree of compiled classes between the tests, which just read from it. The state is
// static because it is set up once per suite, before the first test object exists.
class CompiledClassTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = std::make_unique<testing_fs::TempDir>();
    // The log doubles as the status: empty means success so far. Each later step runs only while
    // it is empty, so the text of the first failure is the one that is kept and reported.
    log_ = testing_java::compileJava(*dir_, kSources);
    // A separate run because -parameters applies to a whole compilation, and
    // ReadsMethodParameterNames also needs a class compiled without it.
    if (log_.empty()) log_ = testing_java::compileJava(*dir_, {{"p/Params.java", "package p;\npublic class Params { public void m(int count, String label) {} }\n"}}, {"-parameters"});
    // Release 8 gives class-file version 52, where the strictfp flag still has a meaning.
    if (log_.empty()) log_ = testing_java::compileJava(*dir_, {{"p/Legacy.java", "package p;\npublic class Legacy { public strictfp double f() { return 1; } }\n"}}, {"--release", "8"});
    // Goes to a directory of its own, so that the module declaration does not take in the classes
    // compiled before.
    if (log_.empty()) log_ = testing_java::compileJava(*dir_, {{"m/module-info.java", "module m.demo { requires transitive java.logging; requires java.xml; exports q; exports r to java.xml; }\n"}, {"m/q/Q.java", "package q;\npublic class Q {}\n"}, {"m/r/R.java", "package r;\npublic class R {}\n"}}, {}, "modules");
  }
  // Drops the directory at the end of the suite instead of leaving it to the destruction of
  // statics at program exit.
  static void TearDownTestSuite() { dir_.reset(); }

  void SetUp() override {
    // Just the lack of javac skips a test; any other text is a failure. As the assertion is fatal
    // in SetUp, the test body does not run on classes that were never written.
    if (log_ == "javac not found") GTEST_SKIP() << "javac is not on PATH";
    ASSERT_EQ(log_, "");
  }

  static std::string bytesOf(const std::string& relative) {
    return testing_fs::TempDir::readFile(*dir_ / relative);
  }

  // Parses a compiled class; fails the test when it does not parse.
  static ClassFileInfo load(const std::string& relative) {
    // The checks here are EXPECTs because a function that returns a value cannot use ASSERT. After
    // a failed parse the caller goes on with whatever was filled in, and the test is already
    // marked as failed.
    ClassFileInfo info;
    const std::string bytes = bytesOf(relative);
    EXPECT_FALSE(bytes.empty()) << relative;
    const ClassFileStatus status = ClassFile::parse(bytes, info);
    EXPECT_TRUE(status.ok()) << relative << ": " << classFileErrorText(status.error) << ": " << status.detail;
    return info;
  }

  // Returns a pointer into the given info, valid as long as that object lives and its list is not
  // changed; null when there is no such field.
  static const FieldInfo* field(const ClassFileInfo& info, std::u16string_view name) {
    for (const FieldInfo& f : info.fields) {
      if (f.name == name) return &f;
    }
    return nullptr;
  }
  // An empty descriptor matches any, and the first method in file order wins. Pass the descriptor
  // for overloaded names: compareTo exists twice in Members because of its bridge method.
  static const MethodInfo* method(const ClassFileInfo& info, std::u16string_view name,
                                  std::u16string_view descriptor = {}) {
    for (const MethodInfo& m : info.methods) {
      if (m.name == name && (descriptor.empty() || m.descriptor == descriptor)) return &m;
    }
    return nullptr;
  }
  // Looks an entry up by the full binary name, such as p/Outer$Inner, not by the simple name.
  static const InnerClassInfo* inner(const ClassFileInfo& info, std::u16string_view name) {
    for (const InnerClassInfo& i : info.innerClasses) {
      if (i.innerClass == name) return &i;
    }
    return nullptr;
  }

  static std::unique_ptr<testing_fs::TempDir> dir_;
  static std::string log_;
};

std::unique_ptr<testing_fs::TempDir> CompiledClassTest::dir_;
std::string CompiledClassTest::log_;

TEST_F(CompiledClassTest, ReadsClassHeader) {
  const ClassFileInfo info = load("classes/p/Members.class");
  EXPECT_EQ(info.thisClass, u"p/Members");
  EXPECT_EQ(info.superClass, u"java/lang/Object");
  EXPECT_EQ(info.interfaces, std::vector<std::u16string>{u"java/lang/Comparable"});
  // A lower bound, because a newer javac writes a higher version. 61 is Java 17, the first release
  // that accepts the sealed types among the sources.
  EXPECT_GE(info.majorVersion, 61);
  EXPECT_EQ(info.sourceFile, u"Members.java");
  // javac also sets the ACC_SUPER bit on a class; the exact comparison shows that it is not
  // carried over.
  EXPECT_EQ(info.modelModifiers(), MOD_PUBLIC | MOD_ABSTRACT);
  // A top-level class has no InnerClasses entry about itself, so null is the normal answer here
  // and not an error.
  EXPECT_EQ(info.ownInnerClassEntry(), nullptr);
  EXPECT_FALSE(info.isRecord());
}

struct FieldExpectation {
  const char16_t* name;
  const char16_t* descriptor;
  a_modifier_set modifiers;
};

// The raw access flags are checked through the mapping for fields, because some bits mean
// something else on a method.
TEST_F(CompiledClassTest, MapsFieldFlagsAndDescriptors) {
  const ClassFileInfo info = load("classes/p/Members.class");
  // The last row, names, has package access and no modifier, so its expected set is 0. Its
  // descriptor is the erased List; the type argument survives only in the signature checked below.
  for (const FieldExpectation& e : {
           FieldExpectation{u"priv", u"I", MOD_PRIVATE},
           FieldExpectation{u"NAME", u"Ljava/lang/String;", MOD_PROTECTED | MOD_STATIC | MOD_FINAL},
           FieldExpectation{u"MAX", u"I", MOD_PUBLIC | MOD_STATIC | MOD_FINAL},
           FieldExpectation{u"vol", u"J", MOD_VOLATILE},
           FieldExpectation{u"trans", u"Ljava/lang/Object;", MOD_TRANSIENT},
           FieldExpectation{u"names", u"Ljava/util/List;", 0},
       }) {
    const FieldInfo* f = field(info, e.name);
    ASSERT_NE(f, nullptr) << toUtf8(e.name);
    EXPECT_EQ(f->descriptor, e.descriptor) << toUtf8(e.name);
    EXPECT_EQ(modelModifiersForField(f->accessFlags), e.modifiers) << toUtf8(e.name);
  }
  EXPECT_EQ(field(info, u"names")->signature, u"Ljava/util/List<Ljava/lang/String;>;");
  // A field whose type is not generic has no signature, which is told apart from an empty one.
  EXPECT_FALSE(field(info, u"priv")->signature.has_value());
  // The class-file order of fields is the source order.
  ASSERT_GE(info.fields.size(), 2u);
  EXPECT_EQ(info.fields[0].name, u"priv");
  EXPECT_EQ(info.fields[1].name, u"NAME");
}

TEST_F(CompiledClassTest, ReadsConstantValues) {
  const ClassFileInfo info = load("classes/p/Members.class");
  // The length is given because the text contains a zero character, where a plain literal would
  // end. It counts UTF-16 units: n, the zero, the accented letter and two surrogates make 5.
  EXPECT_EQ(std::get<std::u16string>(field(info, u"NAME")->constantValue), std::u16string(u"n\0\u00e9\U0001F600", 5));
  EXPECT_EQ(std::get<std::int32_t>(field(info, u"MAX")->constantValue), 42);
  EXPECT_EQ(std::get<std::int64_t>(field(info, u"BIG")->constantValue), std::int64_t{1} << 40);
  EXPECT_EQ(std::get<float>(field(info, u"F")->constantValue), 1.5f);
  EXPECT_EQ(std::get<double>(field(info, u"D")->constantValue), -2.25);
  // Class files have no constant kinds for char and boolean; both are stored as integers, so 'x'
  // is read as its code and true as 1.
  EXPECT_EQ(std::get<std::int32_t>(field(info, u"C")->constantValue), 'x');
  EXPECT_EQ(std::get<std::int32_t>(field(info, u"B")->constantValue), 1);
  // This field is set by code in the static initializer, so the file holds no value for it and the
  // variant stays at its empty alternative.
  EXPECT_TRUE(std::holds_alternative<std::monostate>(field(info, u"notConstant")->constantValue));
}

struct MethodExpectation {
  const char16_t* name;
  const char16_t* descriptor;
  a_modifier_set modifiers;
};

// Looks each method up by name and descriptor, which picks the declared compareTo and not its
// bridge.
TEST_F(CompiledClassTest, MapsMethodFlags) {
  const ClassFileInfo info = load("classes/p/Members.class");
  for (const MethodExpectation& e : {
           MethodExpectation{u"<init>", u"()V", MOD_PUBLIC},
           MethodExpectation{u"privateMethod", u"()V", MOD_PRIVATE},
           MethodExpectation{u"protectedMethod", u"()V", MOD_PROTECTED},
           MethodExpectation{u"sync", u"()V", MOD_STATIC | MOD_SYNCHRONIZED},
           MethodExpectation{u"nat", u"()V", MOD_NATIVE},
           MethodExpectation{u"abs", u"()V", MOD_PUBLIC | MOD_ABSTRACT},
           MethodExpectation{u"varargs", u"([Ljava/lang/String;)V", MOD_PUBLIC},
           MethodExpectation{u"compareTo", u"(Lp/Members;)I", MOD_PUBLIC},
       }) {
    const MethodInfo* m = method(info, e.name, e.descriptor);
    ASSERT_NE(m, nullptr) << toUtf8(e.name);
    // The varargs row expects just public: on a method that bit has the value that means transient
    // on a field. The mapping has to drop it, and isVarargs reports it instead.
    EXPECT_EQ(modelModifiersForMethod(m->accessFlags, info.majorVersion), e.modifiers) << toUtf8(e.name);
    EXPECT_TRUE(m->isMember()) << toUtf8(e.name);
  }
  EXPECT_TRUE(method(info, u"varargs")->isVarargs());
  EXPECT_FALSE(method(info, u"nat")->isVarargs());
  EXPECT_TRUE(method(info, u"<init>")->isConstructor());
  // A native method has no code in the class file, just as an abstract one has none.
  EXPECT_FALSE(method(info, u"nat")->hasCode);
  EXPECT_TRUE(method(info, u"privateMethod")->hasCode);
  // Present because fields such as notConstant are initialised at run time. It is read like any
  // method, but isMember keeps it out of what a source could name.
  const MethodInfo* clinit = method(info, u"<clinit>");
  ASSERT_NE(clinit, nullptr);
  EXPECT_TRUE(clinit->isStaticInitializer());
  EXPECT_FALSE(clinit->isMember());
}

TEST_F(CompiledClassTest, DetectsBridgeMethods) {
  const ClassFileInfo info = load("classes/p/Members.class");
  // Erased, Comparable declares compareTo(Object), so javac adds a synthetic method with that
  // descriptor that forwards to the typed one.
  const MethodInfo* bridge = method(info, u"compareTo", u"(Ljava/lang/Object;)I");
  ASSERT_NE(bridge, nullptr);
  EXPECT_TRUE(bridge->isBridge());
  EXPECT_TRUE(bridge->isSynthetic());
  EXPECT_FALSE(bridge->isMember());
  // The bridge bit has the same value as volatile on a field, so the mapping must not let it
  // through; public is what remains.
  EXPECT_EQ(modelModifiersForMethod(bridge->accessFlags, info.majorVersion), MOD_PUBLIC);
  EXPECT_FALSE(method(info, u"compareTo", u"(Lp/Members;)I")->isBridge());
}

TEST_F(CompiledClassTest, ReadsThrowsAndGenericSignatures) {
  const ClassFileInfo info = load("classes/p/Members.class");
  // The erased exceptions are kept in the order of the throws clause.
  EXPECT_EQ(method(info, u"thrower")->exceptions,
            (std::vector<std::u16string>{u"java/io/IOException", u"java/lang/InterruptedException"}));

  ClassSignature classSignature;
  ASSERT_TRUE(info.signature.has_value());
  // The reader stores the signature as text; parsing it into types is a separate step, done here
  // on the text just read.
  ASSERT_TRUE(parseClassSignature(*info.signature, classSignature).ok);
  EXPECT_EQ(javaText(classSignature.typeParameters), "<T extends java.lang.Comparable<? super T>>");
  // With a generic interface the class has a signature, and that names the superclass even when it
  // is plain Object.
  EXPECT_EQ(javaText(classSignature.superclass), "java.lang.Object");
  ASSERT_EQ(classSignature.superinterfaces.size(), 1u);
  EXPECT_EQ(javaText(classSignature.superinterfaces[0]), "java.lang.Comparable<p.Members<T>>");

  const MethodInfo* generic = method(info, u"generic");
  ASSERT_TRUE(generic->signature.has_value());
  MethodSignature methodSignature;
  ASSERT_TRUE(parseMethodSignature(*generic->signature, methodSignature).ok);
  EXPECT_EQ(javaText(methodSignature.typeParameters), "<E extends java.lang.Exception>");
  ASSERT_EQ(methodSignature.parameters.size(), 1u);
  EXPECT_EQ(javaText(methodSignature.parameters[0]), "java.util.List<? extends T>");
  ASSERT_EQ(methodSignature.throws.size(), 1u);
  // A thrown type variable is kept by its name in the signature, while the exceptions list holds
  // its erasure.
  EXPECT_EQ(methodSignature.throws[0].typeVariable, u"E");
  // The erased throws list names the bound.
  EXPECT_EQ(generic->exceptions, std::vector<std::u16string>{u"java/lang/Exception"});
}

struct NestedExpectation {
  const char* file;
  const char16_t* outer;      // "" unless a member class
  const char16_t* innerName;  // "" when anonymous
  a_modifier_set modifiers;
};

// Runs over member, local and anonymous classes. For a nested class the model's modifiers come
// from the InnerClasses entry about the class itself, which can say private, protected and static.
TEST_F(CompiledClassTest, NestedClassesTakeTheirInnerClassesFlags) {
  // Callback shows that the interface and abstract bits of an interface are left out and the
  // implied static is kept. Outer$1Local shows that the number belongs to the binary name alone:
  // the inner name is Local, with no outer class recorded.
  for (const NestedExpectation& e : {
           NestedExpectation{"p/Outer$Inner", u"p/Outer", u"Inner", MOD_PRIVATE},
           NestedExpectation{"p/Outer$Nested", u"p/Outer", u"Nested", MOD_PROTECTED | MOD_STATIC},
           NestedExpectation{"p/Outer$Callback", u"p/Outer", u"Callback", MOD_PUBLIC | MOD_STATIC},
           NestedExpectation{"p/Outer$Deep", u"p/Outer", u"Deep", MOD_PUBLIC | MOD_STATIC | MOD_FINAL},
           NestedExpectation{"p/Outer$Deep$Deeper", u"p/Outer$Deep", u"Deeper", MOD_PRIVATE | MOD_STATIC | MOD_ABSTRACT},
           NestedExpectation{"p/Outer$1", u"", u"", 0},
           NestedExpectation{"p/Outer$1Local", u"", u"Local", 0},
       }) {
    const ClassFileInfo info = load("classes/" + std::string(e.file) + ".class");
    const InnerClassInfo* own = info.ownInnerClassEntry();
    ASSERT_NE(own, nullptr) << e.file;
    EXPECT_EQ(own->outerClass, e.outer) << e.file;
    EXPECT_EQ(own->innerName, e.innerName) << e.file;
    EXPECT_EQ(info.modelModifiers(), e.modifiers) << e.file;
    // The nest host is the top-level class at each depth: for Outer$Deep$Deeper it is p/Outer, not
    // p/Outer$Deep, although the latter is its outer class.
    EXPECT_EQ(info.nestHost, u"p/Outer") << e.file;
  }
  // The class file's own access_flags of a private member class say
  // package access; only the InnerClasses entry has the truth.
  const ClassFileInfo innerInfo = load("classes/p/Outer$Inner.class");
  EXPECT_EQ(modelModifiersForClass(innerInfo.accessFlags), 0);

  const ClassFileInfo outer = load("classes/p/Outer.class");
  EXPECT_NE(inner(outer, u"p/Outer$Inner"), nullptr);
  // The outer class lists its anonymous class as well, so an entry in this table does not by
  // itself mean a member class.
  EXPECT_NE(inner(outer, u"p/Outer$1"), nullptr);
  EXPECT_EQ(outer.modelModifiers(), MOD_PUBLIC);
  // The host is recognised by having no nest host itself; it holds the list of members instead.
  EXPECT_FALSE(outer.nestHost.has_value());
  // A class two levels down is listed directly at the host, because a nest is flat.
  EXPECT_NE(std::find(outer.nestMembers.begin(), outer.nestMembers.end(), u"p/Outer$Deep$Deeper"),
            outer.nestMembers.end());
}

TEST_F(CompiledClassTest, LocalAndAnonymousClassesNameTheirEnclosingMethod) {
  const ClassFileInfo anonymous = load("classes/p/Outer$1.class");
  ASSERT_TRUE(anonymous.enclosingMethod.has_value());
  EXPECT_EQ(anonymous.enclosingMethod->className, u"p/Outer");
  EXPECT_EQ(anonymous.enclosingMethod->methodName, u"anon");
  // The descriptor goes with the name because a name alone would not tell overloaded methods
  // apart.
  EXPECT_EQ(anonymous.enclosingMethod->methodDescriptor, u"()Ljava/lang/Object;");
  const ClassFileInfo local = load("classes/p/Outer$1Local.class");
  ASSERT_TRUE(local.enclosingMethod.has_value());
  EXPECT_EQ(local.enclosingMethod->methodName, u"local");
  // A member class is not inside a method, so the attribute must be absent and not present with
  // empty names.
  EXPECT_FALSE(load("classes/p/Outer$Nested.class").enclosingMethod.has_value());
}

TEST_F(CompiledClassTest, ReadsRecords) {
  const ClassFileInfo info = load("classes/p/Point.class");
  // Has to be fatal, as the component list is dereferenced a few lines below.
  ASSERT_TRUE(info.isRecord());
  EXPECT_EQ(info.superClass, u"java/lang/Record");
  // The source does not write final; a record is final implicitly, and the flag is set in the
  // class file.
  EXPECT_EQ(info.modelModifiers(), MOD_PUBLIC | MOD_FINAL);
  const std::vector<RecordComponentInfo>& components = *info.recordComponents;
  ASSERT_EQ(components.size(), 2u);
  EXPECT_EQ(components[0].name, u"x");
  EXPECT_EQ(components[0].descriptor, u"I");
  // As with fields, a component has a signature only when its type is generic; tags below has one.
  EXPECT_FALSE(components[0].signature.has_value());
  EXPECT_EQ(components[1].name, u"tags");
  EXPECT_EQ(components[1].descriptor, u"Ljava/util/List;");
  EXPECT_EQ(components[1].signature, u"Ljava/util/List<Ljava/lang/String;>;");
  // The field behind a component is private and final, whatever access the record itself has.
  EXPECT_EQ(modelModifiersForField(field(info, u"x")->accessFlags), MOD_PRIVATE | MOD_FINAL);
  EXPECT_FALSE(load("classes/p/Members.class").isRecord());
}

TEST_F(CompiledClassTest, ReadsEnums) {
  const ClassFileInfo color = load("classes/p/Color.class");
  EXPECT_TRUE(isEnum(color.accessFlags));
  EXPECT_EQ(color.superClass, u"java/lang/Enum");
  // A constant with a body makes the enum non-final (and implicitly sealed).
  EXPECT_EQ(color.modelModifiers(), MOD_PUBLIC);
  EXPECT_EQ(color.permittedSubclasses, std::vector<std::u16string>{u"p/Color$1"});
  const FieldInfo* red = field(color, u"RED");
  ASSERT_NE(red, nullptr);
  EXPECT_TRUE(isEnum(red->accessFlags));
  // The enum bit of a constant is read by isEnum and is no modifier, so the mapping leaves it out.
  EXPECT_EQ(modelModifiersForField(red->accessFlags), MOD_PUBLIC | MOD_STATIC | MOD_FINAL);
  const MethodInfo* values = method(color, u"values");
  ASSERT_NE(values, nullptr);
  // The values method is added by javac but is not marked synthetic, and sources may call it, so
  // it counts as a member.
  EXPECT_TRUE(values->isMember());
  // A private helper that javac adds to build the array of constants. It is synthetic, so it must
  // not show up as a member.
  const MethodInfo* hidden = method(color, u"$values");
  ASSERT_NE(hidden, nullptr);
  EXPECT_FALSE(hidden->isMember());

  const ClassFileInfo plain = load("classes/p/Plain.class");
  // Without a constant body nothing extends the enum, so it is final and permits no subclasses:
  // the counterpart of Color above.
  EXPECT_EQ(plain.modelModifiers(), MOD_FINAL);
  EXPECT_TRUE(plain.permittedSubclasses.empty());
}

TEST_F(CompiledClassTest, ReadsSealedInterfaces) {
  const ClassFileInfo shape = load("classes/p/Shape.class");
  EXPECT_TRUE(isInterface(shape.accessFlags));
  // The abstract bit that an interface carries in its class file is not reported as a modifier.
  EXPECT_EQ(shape.modelModifiers(), MOD_PUBLIC);
  EXPECT_EQ(shape.permittedSubclasses, (std::vector<std::u16string>{u"p/Circle", u"p/Square"}));
  EXPECT_EQ(load("classes/p/Circle.class").modelModifiers(), MOD_FINAL);
}

TEST_F(CompiledClassTest, InterfaceMethodsKeepTheirKinds) {
  const ClassFileInfo api = load("classes/p/Api.class");
  // A default method has no flag of its own: twice is recognised by being public without abstract
  // or static. The private helper shows that interface methods are not all forced to public.
  for (const MethodExpectation& e : {
           MethodExpectation{u"run", u"()V", MOD_PUBLIC | MOD_ABSTRACT},
           MethodExpectation{u"twice", u"()V", MOD_PUBLIC},
           MethodExpectation{u"noop", u"()Lp/Api;", MOD_PUBLIC | MOD_STATIC},
           MethodExpectation{u"helper", u"()V", MOD_PRIVATE},
       }) {
    const MethodInfo* m = method(api, e.name, e.descriptor);
    ASSERT_NE(m, nullptr) << toUtf8(e.name);
    EXPECT_EQ(modelModifiersForMethod(m->accessFlags, api.majorVersion), e.modifiers) << toUtf8(e.name);
  }
  // The source writes no modifier on LIMIT; the three come from the rules for interface fields and
  // are stored in the file.
  EXPECT_EQ(modelModifiersForField(field(api, u"LIMIT")->accessFlags), MOD_PUBLIC | MOD_STATIC | MOD_FINAL);
  // The lambda body is a private static synthetic method.
  const auto lambda = std::find_if(api.methods.begin(), api.methods.end(),
                                   [](const MethodInfo& m) { return m.name.starts_with(u"lambda$"); });
  // Checked before the iterator is used, since it would be the end iterator if no lambda body were
  // found.
  ASSERT_NE(lambda, api.methods.end());
  EXPECT_TRUE(lambda->isSynthetic());
  EXPECT_FALSE(lambda->isMember());
}

TEST_F(CompiledClassTest, ReadsMethodParameterNames) {
  const ClassFileInfo info = load("classes/p/Params.class");
  const MethodInfo* m = method(info, u"m");
  ASSERT_NE(m, nullptr);
  // The names are there because Params was compiled with -parameters; without the option a class
  // file need not have them.
  ASSERT_TRUE(m->parameters.has_value());
  ASSERT_EQ(m->parameters->size(), 2u);
  EXPECT_EQ((*m->parameters)[0].name, u"count");
  EXPECT_EQ((*m->parameters)[1].name, u"label");
  // The info returned by load is a temporary that lives until the end of this statement, so the
  // pointer from method must be used here and not stored.
  EXPECT_FALSE(method(load("classes/p/Members.class"), u"varargs")->parameters.has_value());
}

TEST_F(CompiledClassTest, StrictfpCountsOnlyInOldClassFiles) {
  const ClassFileInfo info = load("classes/p/Legacy.class");
  EXPECT_EQ(info.majorVersion, 52);
  // The version is passed along because the flag counts as strictfp only in older files: with
  // version 52 the bit is kept.
  EXPECT_EQ(modelModifiersForMethod(method(info, u"f")->accessFlags, info.majorVersion), MOD_PUBLIC | MOD_STRICTFP);
}

TEST_F(CompiledClassTest, RecognisesModuleAndPackageInfo) {
  const ClassFileInfo module = load("modules/module-info.class");
  EXPECT_TRUE(module.isModuleInfo());
  EXPECT_EQ(module.moduleName, u"m.demo");
  // A module declaration has no superclass, so the empty name is valid here, though it is an error
  // for an ordinary class.
  EXPECT_TRUE(module.superClass.empty());
  // javac adds the mandated "requires java.base" first.
  ASSERT_EQ(module.moduleRequires.size(), 3u);
  EXPECT_EQ(module.moduleRequires[0].module, u"java.base");
  EXPECT_FALSE(module.moduleRequires[0].isTransitive());
  EXPECT_EQ(module.moduleRequires[1].module, u"java.logging");
  EXPECT_TRUE(module.moduleRequires[1].isTransitive());
  EXPECT_EQ(module.moduleRequires[2].module, u"java.xml");
  EXPECT_FALSE(module.moduleRequires[2].isTransitive());
  ASSERT_EQ(module.moduleExports.size(), 2u);
  EXPECT_EQ(module.moduleExports[0].package, u"q");
  EXPECT_FALSE(module.moduleExports[0].isQualified());
  EXPECT_EQ(module.moduleExports[1].package, u"r");
  // A qualified export lists its target modules; the unqualified export of q above has none.
  EXPECT_EQ(module.moduleExports[1].to, std::vector<std::u16string>{u"java.xml"});
  // The annotation in the source is what makes javac write a class file for the package at all.
  const ClassFileInfo package = load("classes/p/package-info.class");
  EXPECT_TRUE(package.isPackageInfo());
  EXPECT_FALSE(package.isModuleInfo());
  EXPECT_FALSE(load("classes/p/Members.class").isPackageInfo());
}

TEST_F(CompiledClassTest, DecodesNonAsciiNames) {
  // The literal is split before the e because a hexadecimal escape takes in as many hex digits as
  // follow, and e is one of them.
  const ClassFileInfo info = load("classes/p/Gr\xC3\xB6\xC3\x9F" "e.class");
  EXPECT_EQ(info.thisClass, u"p/Gr\u00F6\u00DFe");
  ASSERT_EQ(info.fields.size(), 1u);
  EXPECT_EQ(info.fields[0].name, u"\u00F1");
  // The check on names must accept letters outside ASCII, as the rules for Java names do.
  EXPECT_TRUE(isSafeBinaryName(std::u16string_view(info.thisClass)));
}

// An annotation element's default, as the Java text of its value.
TEST_F(CompiledClassTest, RendersAnnotationDefaultsAsJava) {
  const ClassFileInfo info = load("classes/p/Defaults.class");
  // The text must be usable as Java source. NaN and the infinities have no literal, so they become
  // divisions; the zero character becomes \000, three octal digits, so that a digit after it could
  // not join the escape. A single value given for an array element is stored as an array of one
  // and comes back in braces.
  const struct {
    std::u16string_view element;
    std::u16string_view text;
  } cases[] = {
      {u"i", u"-2147483648"},
      {u"j", u"1099511627776L"},
      {u"b", u"-3"},
      {u"s", u"300"},
      {u"c", u"'\\n'"},
      {u"q", u"'\\''"},
      {u"z", u"true"},
      {u"f", u"1.5f"},
      {u"nan", u"0.0f / 0.0f"},
      {u"d", u"-2.25d"},
      {u"inf", u"-1.0d / 0.0d"},
      {u"str", u"\"a\\\"b\\\\c\u00e9\\000\""},
      {u"k", u"java.lang.String[].class"},
      {u"v", u"void.class"},
      {u"prim", u"int.class"},
      {u"e", u"java.lang.Thread.State.NEW"},
      {u"ann", u"@java.lang.Deprecated(since = \"9\", forRemoval = true)"},
      {u"plain", u"@java.lang.Deprecated"},
      {u"empty", u"{}"},
      {u"one", u"{\"x\"}"},
      {u"arr", u"{java.lang.Thread.State.NEW, java.lang.Thread.State.BLOCKED}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(toUtf8(c.element));
    const MethodInfo* element = method(info, c.element);
    ASSERT_NE(element, nullptr);
    ASSERT_TRUE(element->defaultValue.has_value());
    // Both sides are converted to UTF-8 so that a mismatch is printed readably.
    EXPECT_EQ(toUtf8(*element->defaultValue), toUtf8(c.text));
  }
  // Makes sure that the element exists, so that the missing default below is not just a method
  // that was not found.
  ASSERT_NE(method(info, u"none"), nullptr);
  EXPECT_FALSE(method(info, u"none")->defaultValue.has_value());
}

// Cuts a valid file at each length from 0 to one byte short of the whole. No prefix may pass for a
// complete file, wherever the cut falls.
TEST_F(CompiledClassTest, EveryTruncationIsAnError) {
  const std::string bytes = bytesOf("classes/p/Members.class");
  ASSERT_GT(bytes.size(), 100u);
  for (std::size_t size = 0; size < bytes.size(); ++size) {
    ClassFileInfo info;
    const ClassFileStatus status = ClassFile::parse(std::string_view(bytes).substr(0, size), info);
    ASSERT_FALSE(status.ok()) << "prefix of " << size << " bytes parsed";
    // Two errors are accepted because the cut may be noticed either as the end of the data or as
    // an attribute that does not fit.
    EXPECT_TRUE(status.error == ClassFileError::Truncated || status.error == ClassFileError::BadAttribute)
        << size << ": " << classFileErrorText(status.error) << ": " << status.detail;
    // The reported position must lie within the bytes that were given, with the end itself
    // allowed.
    EXPECT_LE(status.offset, size);
  }
}

// Random single-byte damage: the parser either rejects the file or gives a
// description whose names and descriptors are well formed.
TEST_F(CompiledClassTest, DamagedBytesNeverGiveMalformedResults) {
  for (const char* file : {"classes/p/Members.class", "classes/p/Point.class", "classes/p/Outer.class",
                           "classes/p/Defaults.class"}) {
    const std::string original = bytesOf(file);
    // The fixed seed, set anew for each file, makes the same damage in each run, so that a failure
    // can be repeated.
    std::mt19937 random(1234);
    int rejected = 0;
    for (int round = 0; round < 3000; ++round) {
      std::string bytes = original;
      const std::size_t at = random() % bytes.size();
      // The new byte may equal the old one, about once in 256 rounds, and much damage hits names
      // or numbers that stay valid. A round that parses is therefore no failure; its result is
      // checked instead.
      bytes[at] = static_cast<char>(random() % 256);
      ClassFileInfo info;
      if (!ClassFile::parse(bytes, info).ok()) {
        ++rejected;
        continue;
      }
      ASSERT_FALSE(info.thisClass.empty());
      for (const FieldInfo& f : info.fields) {
        FieldType type;
        // A caller can rely on this: after a successful parse the descriptors can be parsed
        // without an error, even when the bytes were damaged.
        ASSERT_TRUE(parseFieldDescriptor(f.descriptor, type).ok) << toUtf8(f.descriptor);
      }
      for (const MethodInfo& m : info.methods) {
        MethodDescriptor descriptor;
        ASSERT_TRUE(parseMethodDescriptor(m.descriptor, descriptor).ok) << toUtf8(m.descriptor);
        ASSERT_FALSE(m.name.empty());
      }
    }
    // Guards the test itself: if no damage was ever noticed, the loop would not have exercised the
    // error paths.
    EXPECT_GT(rejected, 0) << file;
  }
}

// --- hand-made class files ----------------------------------------------

std::string be(std::uint64_t value, int width) {
  std::string out;
  for (int i = width - 1; i >= 0; --i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
  return out;
}
// A text entry: tag 1, the length in bytes, then the bytes, so "T" becomes 01 00 01 54. The text
// is not checked, which lets the cases below put in malformed sequences.
std::string utf8(std::string_view text) { return "\x01" + be(text.size(), 2) + std::string(text); }
// A class entry: tag 7 and the slot of its name. The index is written as given, even when it
// points nowhere.
std::string classRef(int index) { return "\x07" + be(index, 2); }

// A class T with one field "static final int x = 7" whose parts the cases
// change.
struct Handmade {
  std::uint32_t magic = 0xCAFEBABE;
  std::uint16_t minor = 0;
  std::uint16_t major = 61;
  // Slots are numbered from 1: T and its class are 1 and 2, Object and its class 3 and 4, then the
  // field name 5, the descriptor 6, the attribute name 7 and the integer 8. An entry that a case
  // appends gets slot 9.
  std::vector<std::string> pool = {utf8("T"),    classRef(1),         utf8("java/lang/Object"), classRef(3),
                                   utf8("x"),    utf8("I"),           utf8("ConstantValue"),    "\x03" + be(7, 4)};
  std::optional<std::uint16_t> poolCount;  // the count field; pool.size() + 1 when absent
  std::uint16_t thisIndex = 2;
  std::uint16_t superIndex = 4;
  std::uint16_t fieldFlags = 0x18;  // static final
  std::uint16_t fieldName = 5;
  std::uint16_t fieldDescriptor = 6;
  std::uint16_t attributeName = 7;
  // Kept apart from the body on purpose: the two are written independently, so a case that wants a
  // consistent file has to change both.
  std::uint32_t attributeLength = 2;
  // The body of the attribute is the index of the constant, here slot 8 with the integer 7.
  std::string attributeBody = be(8, 2);
  std::string trailing;

  std::string bytes() const {
    std::string out = be(magic, 4) + be(minor, 2) + be(major, 2);
    // The stored count is one more than the number of entries, so the 8 default entries give 9. A
    // long takes two slots, which this formula does not count.
    out += be(poolCount.value_or(static_cast<std::uint16_t>(pool.size() + 1)), 2);
    for (const std::string& entry : pool) out += entry;
    // Flags for a public class with ACC_SUPER, the two class indexes and an empty interface list.
    out += be(0x21, 2) + be(thisIndex, 2) + be(superIndex, 2) + be(0, 2);
    // One field, then on the next line its single attribute; a count that did not match would put
    // the reader out of step.
    out += be(1, 2) + be(fieldFlags, 2) + be(fieldName, 2) + be(fieldDescriptor, 2);
    out += be(1, 2) + be(attributeName, 2) + be(attributeLength, 4) + attributeBody;
    out += be(0, 2) + be(0, 2);  // no methods, no class attributes
    return out + trailing;
  }
};

struct HandmadeCase {
  const char* name;
  // A plain function pointer, so the lambdas in the list cannot capture anything; each gets its
  // own fresh object to change.
  void (*change)(Handmade&);
  ClassFileError expected;
};

class HandmadeClassTest : public ::testing::TestWithParam<HandmadeCase> {};

// Builds the valid file, applies one change and compares the status. The change acts on the
// description before the bytes are made, so offsets need no adjusting.
TEST_P(HandmadeClassTest, GivesTheExpectedStatus) {
  Handmade made;
  GetParam().change(made);
  ClassFileInfo info;
  const ClassFileStatus status = ClassFile::parse(made.bytes(), info);
  EXPECT_EQ(status.error, GetParam().expected) << classFileErrorText(status.error) << ": " << status.detail;
  // The cases that still parse leave the class, superclass and field name alone, so they must all
  // give this same result.
  if (status.ok()) {
    EXPECT_EQ(info.thisClass, u"T");
    EXPECT_EQ(info.superClass, u"java/lang/Object");
    ASSERT_EQ(info.fields.size(), 1u);
    EXPECT_EQ(info.fields[0].name, u"x");
  } else {
    // Each rejection has to come with a text that says what was wrong, not just an error code.
    EXPECT_FALSE(status.detail.empty());
  }
}

// Takes a pool slot numbered from 1 and turns it into a vector index, so a case can use the
// numbers of the class file. The slot must exist; the returned copy is not used by the cases.
std::string replaced(std::vector<std::string>& pool, int index, std::string entry) {
  return pool[index - 1] = std::move(entry);
}

// Several cases sit right at a limit: version 69 is accepted and 70 is not, and index 9 is the
// first slot past the default pool of 8. Where a case expects a late error, the rest of the file
// is kept consistent so that nothing else fails first.
INSTANTIATE_TEST_SUITE_P(
    Classfile, HandmadeClassTest,
    ::testing::Values(
        HandmadeCase{"Valid", [](Handmade&) {}, ClassFileError::None},
        HandmadeCase{"Java25", [](Handmade& m) { m.major = 69; }, ClassFileError::None},
        HandmadeCase{"Preview", [](Handmade& m) { m.minor = 0xFFFF; }, ClassFileError::None},
        HandmadeCase{"OldWithMinor", [](Handmade& m) { m.major = 50; m.minor = 3; }, ClassFileError::None},
        HandmadeCase{"BadMagic", [](Handmade& m) { m.magic = 0xCAFEBABF; }, ClassFileError::BadMagic},
        HandmadeCase{"TooNew", [](Handmade& m) { m.major = 70; }, ClassFileError::UnsupportedVersion},
        HandmadeCase{"TooOld", [](Handmade& m) { m.major = 44; }, ClassFileError::UnsupportedVersion},
        HandmadeCase{"BadMinor", [](Handmade& m) { m.minor = 1; }, ClassFileError::UnsupportedVersion},
        HandmadeCase{"ZeroPoolCount", [](Handmade& m) { m.poolCount = 0; }, ClassFileError::BadConstantPool},
        HandmadeCase{"PoolCountPastEnd", [](Handmade& m) { m.poolCount = 0xFFFF; }, ClassFileError::Truncated},
        HandmadeCase{"ThisIndexZero", [](Handmade& m) { m.thisIndex = 0; }, ClassFileError::BadIndex},
        HandmadeCase{"ThisIndexPastPool", [](Handmade& m) { m.thisIndex = 9; }, ClassFileError::BadIndex},
        HandmadeCase{"ThisIndexNotClass", [](Handmade& m) { m.thisIndex = 1; }, ClassFileError::BadIndex},
        HandmadeCase{"NoSuperclass", [](Handmade& m) { m.superIndex = 0; }, ClassFileError::BadIndex},
        HandmadeCase{"ClassNamesInteger", [](Handmade& m) { replaced(m.pool, 2, classRef(8)); },
                     ClassFileError::BadIndex},
        HandmadeCase{"ClassNamesSlotZero", [](Handmade& m) { replaced(m.pool, 2, classRef(0)); },
                     ClassFileError::BadIndex},
        HandmadeCase{"ArrayAsThisClass", [](Handmade& m) { replaced(m.pool, 1, utf8("[LT;")); }, ClassFileError::BadName},
        HandmadeCase{"EmptyPackageComponent", [](Handmade& m) { replaced(m.pool, 1, utf8("a//T")); },
                     ClassFileError::BadName},
        HandmadeCase{"UnknownTag", [](Handmade& m) { m.pool.push_back("\x02" + be(0, 2)); },
                     ClassFileError::BadConstantPool},
        HandmadeCase{"ZeroByteInUtf8", [](Handmade& m) { m.pool.push_back(utf8(std::string("a\0b", 3))); },
                     ClassFileError::BadConstantPool},
        HandmadeCase{"FourByteUtf8", [](Handmade& m) { m.pool.push_back(utf8("\xF0\x9F\x98\x80")); },
                     ClassFileError::BadConstantPool},
        HandmadeCase{"TruncatedUtf8Sequence", [](Handmade& m) { m.pool.push_back(utf8("a\xE2\x82")); },
                     ClassFileError::BadConstantPool},
        HandmadeCase{"LongInLastSlot", [](Handmade& m) { m.pool.push_back("\x05" + be(1, 8)); },
                     ClassFileError::BadConstantPool},
        HandmadeCase{"LongTakesTwoSlots",
                     [](Handmade& m) {
                       // The long goes into slot 9 and also takes slot 10.
                       m.pool.push_back("\x05" + be(1, 8));
                       // With 9 entries this gives a count of 11, which covers slots 1 to 10. The
                       // default formula would give 10 and leave no room for the second slot,
                       // which is what LongInLastSlot tests.
                       m.poolCount = static_cast<std::uint16_t>(m.pool.size() + 2);
                     },
                     ClassFileError::None},
        HandmadeCase{"MethodHandleBadKind",
                     [](Handmade& m) { m.pool.push_back("\x0F\x0A" + be(2, 2)); }, ClassFileError::BadConstantPool},
        HandmadeCase{"MethodHandleToClass",
                     [](Handmade& m) { m.pool.push_back("\x0F\x01" + be(2, 2)); }, ClassFileError::BadIndex},
        HandmadeCase{"MethodTypeBeforeJava7",
                     [](Handmade& m) {
                       // Version 50 is Java 6; method type constants came with version 51, so the
                       // tag itself is an error here.
                       m.major = 50;
                       m.pool.push_back("\x10" + be(6, 2));
                     },
                     ClassFileError::BadConstantPool},
        HandmadeCase{"FieldrefToUtf8",
                     [](Handmade& m) { m.pool.push_back("\x09" + be(1, 2) + be(5, 2)); }, ClassFileError::BadIndex},
        HandmadeCase{"BadFieldName", [](Handmade& m) { replaced(m.pool, 5, utf8("a.b")); }, ClassFileError::BadName},
        HandmadeCase{"BadFieldDescriptor", [](Handmade& m) { replaced(m.pool, 6, utf8("Q")); },
                     ClassFileError::BadDescriptor},
        HandmadeCase{"AttributeTooLong",
                     [](Handmade& m) {
                       // Length and body both grow to 4 bytes, so the file stays in step and just
                       // the fixed size of this attribute, 2, is violated.
                       m.attributeLength = 4;
                       m.attributeBody += be(0, 2);
                     },
                     ClassFileError::BadAttribute},
        HandmadeCase{"AttributeTooShort",
                     [](Handmade& m) {
                       // The same from the other side: one byte announced and one byte written,
                       // too few for an index.
                       m.attributeLength = 1;
                       m.attributeBody = std::string(1, '\0');
                     },
                     ClassFileError::BadAttribute},
        HandmadeCase{"AttributeLengthPastEnd", [](Handmade& m) { m.attributeLength = 0xFFFFFFFF; },
                     ClassFileError::Truncated},
        HandmadeCase{"AttributeNameNotUtf8", [](Handmade& m) { m.attributeName = 8; }, ClassFileError::BadIndex},
        HandmadeCase{"ConstantOfWrongType", [](Handmade& m) { m.attributeBody = be(5, 2); },
                     ClassFileError::BadAttribute},
        HandmadeCase{"ConstantIgnoredOnInstanceField",
                     [](Handmade& m) {
                       // Final without static. The attribute has a meaning on static fields alone,
                       // so the index of a text entry, an error in ConstantOfWrongType, is passed
                       // over here.
                       m.fieldFlags = 0x10;
                       m.attributeBody = be(5, 2);
                     },
                     ClassFileError::None},
        HandmadeCase{"UnknownAttributeSkipped",
                     [](Handmade& m) {
                       // Renames the attribute in the pool, so the reader knows it just by its
                       // length and has to step over 5 bytes without looking at them.
                       replaced(m.pool, 7, utf8("Whatever"));
                       m.attributeLength = 5;
                       m.attributeBody = "12345";
                     },
                     ClassFileError::None},
        HandmadeCase{"TrailingBytes", [](Handmade& m) { m.trailing = "x"; }, ClassFileError::TrailingBytes}),
    [](const ::testing::TestParamInfo<HandmadeCase>& info) { return info.param.name; });

// Parses the unchanged file and looks at the value itself, which the status cases do not check.
TEST(HandmadeClass, ReadsTheConstantValue) {
  ClassFileInfo info;
  ASSERT_TRUE(ClassFile::parse(Handmade().bytes(), info).ok());
  ASSERT_EQ(info.fields.size(), 1u);
  EXPECT_EQ(std::get<std::int32_t>(info.fields[0].constantValue), 7);
  // The default flags 0x18 are 0x08 for static and 0x10 for final.
  EXPECT_EQ(modelModifiersForField(info.fields[0].accessFlags), MOD_STATIC | MOD_FINAL);
}

TEST(ModifiedUtf8, DecodesTheJvmForms) {
  std::u16string out;
  // Zero is stored as the two bytes C0 80, and a character beyond the 16-bit range as two
  // surrogates of three bytes each. The 11 bytes thus become 5 UTF-16 units.
  ASSERT_TRUE(decodeModifiedUtf8(std::string_view("a\xC0\x80\xC3\xA9\xED\xA0\xBD\xED\xB8\x80", 11), out));
  EXPECT_EQ(out, std::u16string(u"a\0\u00E9\U0001F600", 5));
  // A raw zero byte, a continuation byte on its own, sequences cut after one and two bytes, the
  // four-byte form of standard UTF-8, and a byte that starts nothing. The first needs its length
  // spelled out, or the view would be empty and valid.
  for (const std::string_view bad : {std::string_view("\0", 1), std::string_view("\x80"), std::string_view("\xC3"),
                                     std::string_view("\xE2\x82"), std::string_view("\xF0\x9F\x98\x80"),
                                     std::string_view("\xFF")}) {
    EXPECT_FALSE(decodeModifiedUtf8(bad, out));
  }
}

}  // namespace
}  // namespace frontend
