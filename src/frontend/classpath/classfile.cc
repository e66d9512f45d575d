// The class-file parser: a bounds-checked reader over the bytes, the
// constant pool with its cross-reference checks, and the structures and
// attributes of ClassFileInfo.
#include "frontend/classpath/classfile.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <string>

#include "frontend/classpath/descriptor.h"

namespace frontend {
namespace {

// Turns the bytes of one class file into a ClassFileInfo, or into a status that holds the first
// error and the offset where it was noticed. One cursor, _at, moves through the header, the
// constant pool, the class header, the fields and methods, and the class attributes, and the steps
// must run in that order. The version from the header decides which constant tags and attributes
// count, and the pool is checked as a whole before later steps look up names in it. A read limit,
// _end, narrows to each attribute while it is read, so a wrong length cannot spill into what
// follows. A step that fails records its error and returns false, which ends the chain of calls.
constexpr std::uint32_t kMagic = 0xCAFEBABE;
constexpr std::uint16_t kMinMajorVersion = 45;

enum Tag : std::uint8_t {
  kUnusable = 0,  // the slot after a Long or Double, and slot 0
  kUtf8 = 1,
  kInteger = 3,
  kFloat = 4,
  kLong = 5,
  kDouble = 6,
  kClass = 7,
  kString = 8,
  kFieldref = 9,
  kMethodref = 10,
  kInterfaceMethodref = 11,
  kNameAndType = 12,
  kMethodHandle = 15,
  kMethodType = 16,
  kDynamic = 17,
  kInvokeDynamic = 18,
  kModule = 19,
  kPackage = 20,
};

// The major version that introduced a constant-pool tag.
std::uint16_t tagSince(std::uint8_t tag) {
  // A tag that is not listed, known or not, gets the lowest version and so passes the version test
  // in constant(); an unknown one is then refused by the switch there with its own message.
  switch (tag) {
    case kMethodHandle: case kMethodType: case kInvokeDynamic: return 51;
    case kModule: case kPackage: return 53;
    case kDynamic: return 55;
    default: return kMinMajorVersion;
  }
}

// The major version that introduced an attribute; older class files ignore
// it (JVMS 4.7). 0 for attributes the reader does not look at.
std::uint16_t attributeSince(std::string_view name) {
  struct Known {
    std::string_view name;
    std::uint16_t since;
  };
  // Code and Synthetic are listed although their contents are not read: attributes() calls a
  // handler just for names found here, and the handlers must see these two to set their flags. A
  // name missing here is skipped before any handler sees it. Signature has 49, so a version 48
  // file has it skipped and a version 49 file has it read.
  static constexpr Known kKnown[] = {
      {"ConstantValue", 45},   {"Code", 45},        {"Exceptions", 45},       {"SourceFile", 45},
      {"InnerClasses", 45},    {"Synthetic", 45},   {"Signature", 49},        {"EnclosingMethod", 49},
      {"MethodParameters", 52}, {"Module", 53},     {"NestHost", 55},         {"NestMembers", 55},
      {"Record", 60},          {"PermittedSubclasses", 61}, {"AnnotationDefault", 49},
  };
  for (const Known& known : kKnown) {
    if (known.name == name) return known.since;
  }
  return 0;
}

// An unqualified name (JVMS 4.2.2): not empty, none of ". ; [ /".
bool isUnqualifiedName(std::u16string_view name) {
  if (name.empty()) return false;
  for (const char16_t c : name) {
    if (c == u'.' || c == u';' || c == u'[' || c == u'/') return false;
  }
  return true;
}

// The two special names are tested first because they contain the angle brackets that the general
// test refuses. A field may be called "a<b", since fields are checked with isUnqualifiedName
// alone; a method may not.
bool isMethodName(std::u16string_view name) {
  if (name == u"<init>" || name == u"<clinit>") return true;
  return isUnqualifiedName(name) && name.find_first_of(u"<>") == std::u16string_view::npos;
}

// A class name in internal form that is not an array: '/'-separated
// unqualified names.
bool isClassName(std::u16string_view name) {
  // Tests one segment per turn: "java/util/Map" is checked as "java", "util" and "Map". An empty
  // name, a leading or trailing slash and a double slash all leave an empty segment, which
  // isUnqualifiedName refuses.
  std::size_t start = 0;
  while (true) {
    const std::size_t slash = name.find(u'/', start);
    // For the last segment npos is passed on as the length, which makes substr take the rest of
    // the name.
    if (!isUnqualifiedName(name.substr(start, slash == std::u16string_view::npos ? slash : slash - start))) return false;
    if (slash == std::u16string_view::npos) return true;
    start = slash + 1;
  }
}

// Calls emit with each UTF-16 unit of modified UTF-8 bytes (JVMS 4.4.7):
// one to three bytes per unit, supplementary characters as two encoded
// surrogates. False on a zero byte, a stray continuation byte, a 4-byte form
// or truncation.
template <typename Emit>
bool walkModifiedUtf8(std::string_view bytes, Emit emit) {
  // The cast through unsigned char keeps bytes from 0x80 up from turning negative where char is
  // signed, which would break the mask tests below.
  const auto at = [&bytes](std::size_t k) { return static_cast<unsigned>(static_cast<unsigned char>(bytes[k])); };
  // The bounds test comes first, so a sequence cut off by the end of the bytes counts as having no
  // continuation and ends in the false branch.
  const auto continuation = [&](std::size_t k) { return k < bytes.size() && (at(k) & 0xC0) == 0x80; };
  std::size_t i = 0;
  while (i < bytes.size()) {
    const unsigned lead = at(i);
    // Zero is left out because modified UTF-8 writes the character U+0000 as the two bytes C0 80,
    // which the next branch decodes to 0.
    if (lead >= 0x01 && lead < 0x80) {
      emit(static_cast<char16_t>(lead));
      i += 1;
    } else if ((lead & 0xE0) == 0xC0 && continuation(i + 1)) {
      // Five bits come from the lead and six from the continuation: C3 A9 gives (3 << 6) | 0x29 =
      // 0xE9.
      emit(static_cast<char16_t>(((lead & 0x1F) << 6) | (at(i + 1) & 0x3F)));
      i += 2;
    } else if ((lead & 0xF0) == 0xE0 && continuation(i + 1) && continuation(i + 2)) {
      // Four bits, then six, then six: E2 82 AC gives 0x2000 | 0x80 | 0x2C = 0x20AC. A surrogate
      // is emitted like any other unit, and whether it has its partner is not checked.
      emit(static_cast<char16_t>(((lead & 0x0F) << 12) | ((at(i + 1) & 0x3F) << 6) | (at(i + 2) & 0x3F)));
      i += 3;
    } else {
      return false;
    }
  }
  return true;
}

bool isModifiedUtf8(std::string_view bytes) {
  // Runs the walk for its verdict alone. constant() does this for every Utf8 constant, which is
  // why later decoding of pool text can ignore the result.
  return walkModifiedUtf8(bytes, [](char16_t) {});
}

// The deepest nesting of arrays and annotations in an element value.
constexpr int kMaxElementValueDepth = 64;

// Widens each char as it stands, with no decoding, so text must be plain ASCII such as digits,
// signs and suffixes.
void appendAscii(std::u16string& out, std::string_view text) {
  for (const char c : text) out += static_cast<char16_t>(c);
}

// A class's name in Java from its internal form: "java/util/Map$Entry" is
// "java.util.Map.Entry".
std::u16string javaClassName(std::u16string_view internal) {
  // Every '$' becomes a dot, whether or not it separates nested classes, so the result cannot be
  // turned back: "a/B$C" and "a/B/C" both give "a.B.C".
  std::u16string name(internal);
  for (char16_t& c : name) {
    if (c == u'/' || c == u'$') c = u'.';
  }
  return name;
}

// A field type in Java: "int", "java.lang.String[][]".
std::u16string javaTypeName(const FieldType& type) {
  std::u16string name;
  if (type.kind == FieldType::Kind::Class) {
    name = javaClassName(type.className);
  } else {
    switch (type.base) {
      case BaseType::Byte: name = u"byte"; break;
      case BaseType::Char: name = u"char"; break;
      case BaseType::Double: name = u"double"; break;
      case BaseType::Float: name = u"float"; break;
      case BaseType::Long: name = u"long"; break;
      case BaseType::Short: name = u"short"; break;
      case BaseType::Boolean: name = u"boolean"; break;
      case BaseType::Void: name = u"void"; break;
      default: name = u"int"; break;
    }
  }
  // The element type comes first and the brackets follow, the reverse of a descriptor: "[[I" has
  // two dimensions and gives "int[][]".
  for (int i = 0; i < type.dimensions; ++i) name += u"[]";
  return name;
}

// A string or char literal of text between quote characters, with Java's
// escapes for the quote, the backslash and the control characters; other
// characters as they are.
std::u16string quotedJava(std::u16string_view text, char16_t quote) {
  std::u16string out(1, quote);
  for (const char16_t c : text) {
    switch (c) {
      case u'\n': out += u"\\n"; break;
      case u'\r': out += u"\\r"; break;
      case u'\t': out += u"\\t"; break;
      case u'\b': out += u"\\b"; break;
      case u'\f': out += u"\\f"; break;
      case u'\\': out += u"\\\\"; break;
      default:
        // Just the quote in use needs a backslash: an apostrophe inside a string literal and a
        // double quote inside a char literal stay as they are.
        if (c == quote) {
          out += u'\\';
          out += c;
        } else if (c < 0x20 || c == 0x7F) {
          // An octal escape: a \u escape of a line end would end the literal.
          const char digits[] = {'\\', static_cast<char>('0' + ((c >> 6) & 7)), static_cast<char>('0' + ((c >> 3) & 7)),
                                 static_cast<char>('0' + (c & 7)), 0};
          // Three digits are written even for small values, so a digit that follows in the text is
          // not taken into the escape: 0x1B gives \033 and 0x7F gives \177.
          appendAscii(out, digits);
        } else {
          out += c;
        }
    }
  }
  out += quote;
  return out;
}

// A float or double literal with its suffix; the values without one are
// written as constant divisions.
template <typename Floating>
std::string floatingText(Floating value, const char* suffix) {
  // Java has no literal for NaN or the infinities, so they become divisions that yield them: "0.0f
  // / 0.0f", "1.0f / 0.0f" and "-1.0f / 0.0f" for a float.
  const std::string zero = std::string("0.0") + suffix;
  if (std::isnan(value)) return zero + " / " + zero;
  if (std::isinf(value)) return (value < 0 ? "-1.0" : "1.0") + std::string(suffix) + " / " + zero;
  char buffer[64];
  // Without a precision to_chars writes the shortest text that reads back as the same value, at
  // most 24 characters for a double, so the buffer suffices. It adds no terminating zero, hence
  // the string is built up to written.ptr.
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, written.ptr) + suffix;
}

// One slot of the constant pool. It holds positions and indexes instead of decoded values; utf8()
// and valueAt() decode from the file's bytes when a value is asked for. What first and second mean
// depends on the tag: a Class has its name's Utf8 in first, a Fieldref its Class in first and its
// NameAndType in second, a MethodHandle its kind in first and its target in second.
struct Constant {
  std::uint8_t tag = kUnusable;
  std::uint16_t first = 0;   // an index, or the reference kind of a MethodHandle
  std::uint16_t second = 0;  // a second index
  std::uint32_t offset = 0;  // Utf8: where its bytes start; numbers: where the value starts
  std::uint16_t length = 0;  // Utf8: its byte length
};

// Parses one class file, once. It holds views into the caller's bytes, which must stay alive and
// unchanged while it runs. The reading methods return false on failure, so they are chained with
// &&, and nothing after the failing read is carried out.
class Parser {
 public:
  explicit Parser(std::string_view bytes) : _bytes(bytes), _end(bytes.size()) {}

  ClassFileStatus run(ClassFileInfo& out) {
    // Clears what an earlier parse may have left in out. After a failure out keeps whatever was
    // filled in before the error, so callers must go by the status.
    out = ClassFileInfo();
    (void)(header(out) && constantPool() && classHeader(out) && members(out) && classAttributes(out) &&
           (_at == _bytes.size() || fail(ClassFileError::TrailingBytes, "bytes after the class attributes")));
    return _status;
  }

 private:
  // --- reading ---

  bool fail(ClassFileError error, std::string detail) {
    // The first error wins; one reported later, while the calls unwind, does not replace it. The
    // offset is where the cursor stands, often just past the index or name that was found wrong.
    // The false it returns lets callers write "return fail(...)".
    if (_status.ok()) _status = ClassFileStatus{error, _at, std::move(detail)};
    return false;
  }

  // Fails for a read past the current limit: the end of the file or of the
  // attribute being read.
  bool need(std::size_t count) {
    // The subtraction cannot wrap, since _at stays at or below _end: the cursor advances after a
    // check by need() or jumps to _end itself. Comparing _at + count instead could overflow for a
    // large count.
    if (_end - _at >= count) return true;
    if (!_attribute.empty()) return fail(ClassFileError::BadAttribute, std::string(_attribute) + " attribute is too short");
    return fail(ClassFileError::Truncated, "file ends inside " + std::string(_reading));
  }

  std::uint64_t bigEndian(std::size_t width) {
    // Makes no check of its own, so callers call need(width) first. The bytes CA FE give 0xCA,
    // then (0xCA << 8) | 0xFE = 0xCAFE.
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < width; ++i) value = (value << 8) | static_cast<unsigned char>(_bytes[_at + i]);
    _at += width;
    return value;
  }

  // Like u2 and u4, leaves out and the cursor untouched when too few bytes remain.
  bool u1(std::uint8_t& out) {
    if (!need(1)) return false;
    out = static_cast<std::uint8_t>(bigEndian(1));
    return true;
  }
  bool u2(std::uint16_t& out) {
    if (!need(2)) return false;
    out = static_cast<std::uint16_t>(bigEndian(2));
    return true;
  }
  bool u4(std::uint32_t& out) {
    if (!need(4)) return false;
    out = static_cast<std::uint32_t>(bigEndian(4));
    return true;
  }
  bool skip(std::size_t count) {
    if (!need(count)) return false;
    _at += count;
    return true;
  }
  // Checks that count items of at least itemSize bytes each can still follow,
  // before anything is reserved for them.
  bool fits(std::uint32_t count, std::size_t itemSize) {
    // itemSize is the smallest encoded size of an item. A count of 65535 fields with 8 bytes each
    // needs 524280 bytes, so a short file fails here and not after a large resize. Items can be
    // longer than the minimum, so their own reads still check.
    return need(static_cast<std::size_t>(count) * itemSize);
  }

  // Reads a number constant without moving the cursor or checking bounds. The offset must come
  // from a numeric pool slot, whose bytes constant() confirmed with skip().
  std::uint64_t valueAt(std::uint32_t offset, std::size_t width) const {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < width; ++i) value = (value << 8) | static_cast<unsigned char>(_bytes[offset + i]);
    return value;
  }

  // --- the constant pool ---

  bool entry(std::uint16_t index, std::uint8_t tag, const char* what) {
    // The gate for pool lookups by an index from the file. It also refuses the second slot of a
    // Long or Double, because that slot keeps the tag kUnusable, which no caller asks for.
    if (index == 0 || index >= _pool.size() || _pool[index].tag != tag) {
      return fail(ClassFileError::BadIndex, "constant #" + std::to_string(index) + " is not " + what);
    }
    return true;
  }

  // The index must already have passed entry() as a Utf8. The view points into the file's bytes.
  std::string_view rawUtf8(std::uint16_t index) const {
    return _bytes.substr(_pool[index].offset, _pool[index].length);
  }

  bool utf8(std::uint16_t index, std::u16string& out) {
    if (!entry(index, kUtf8, "a Utf8")) return false;
    decodeModifiedUtf8(rawUtf8(index), out);  // validated with the pool
    return true;
  }

  // Index 0 succeeds with an empty string. A Utf8 constant can be empty too, so callers that must
  // tell the two apart look at the index.
  bool optionalUtf8(std::uint16_t index, std::u16string& out) {
    out.clear();
    return index == 0 || utf8(index, out);
  }

  bool className(std::uint16_t index, std::u16string& out, const char* what) {
    if (!entry(index, kClass, "a Class")) return false;
    // The result can be ignored, since references() has made sure that the first index of a Class
    // leads to a Utf8.
    utf8(_pool[index].first, out);
    // Names are checked where a class is used and not in the pool, because a Class constant may
    // also hold an array type such as "[I". That is fine in the pool but refused for a superclass,
    // an interface or a thrown exception.
    return isClassName(out) || fail(ClassFileError::BadName, std::string("bad class name for ") + what);
  }

  bool optionalClassName(std::uint16_t index, std::u16string& out, const char* what) {
    out.clear();
    return index == 0 || className(index, out, what);
  }

  bool readClassName(std::u16string& out, const char* what) {
    std::uint16_t index = 0;
    return u2(index) && className(index, out, what);
  }

  // The result has the count the file gives and keeps its order; duplicates are kept. A count of 0
  // gives an empty list and succeeds.
  bool readClassList(std::vector<std::u16string>& out, const char* what) {
    std::uint16_t count = 0;
    if (!u2(count) || !fits(count, 2)) return false;
    out.resize(count);
    for (std::u16string& name : out) {
      if (!readClassName(name, what)) return false;
    }
    return true;
  }

  bool header(ClassFileInfo& out) {
    _reading = "the header";
    std::uint32_t magic = 0;
    if (!u4(magic)) return false;
    if (magic != kMagic) {
      // Moves the reported offset back to the start of the file, where the wrong number stands.
      _at = 0;
      return fail(ClassFileError::BadMagic, "not a class file");
    }
    if (!u2(out.minorVersion) || !u2(out.majorVersion)) return false;
    // Must be set before the pool is read: constant(), methodHandle() and attributes() compare
    // against it.
    _major = out.majorVersion;
    if (_major < kMinMajorVersion || _major > kMaxClassFileMajorVersion) {
      return fail(ClassFileError::UnsupportedVersion, "class-file version " + std::to_string(_major));
    }
    // From major version 56 on, just these two minor versions are accepted. Below 56 any minor
    // version passes, for example 45.3.
    if (_major >= 56 && out.minorVersion != 0 && out.minorVersion != 0xFFFF) {
      return fail(ClassFileError::UnsupportedVersion, "minor version " + std::to_string(out.minorVersion));
    }
    return true;
  }

  bool constantPool() {
    _reading = "the constant pool";
    std::uint16_t count = 0;
    if (!u2(count)) return false;
    if (count == 0) return fail(ClassFileError::BadConstantPool, "constant pool count is 0");
    // The count is one more than the highest index: a count of 10 means slots 1 to 9 and at least
    // 27 bytes. A Long or Double fills two slots with 9 bytes, so it stays above 3 bytes a slot as
    // well.
    if (!fits(count - 1u, 3)) return false;  // the smallest constant takes 3 bytes
    _pool.assign(count, Constant());
    for (std::uint32_t i = 1; i < count; ++i) {
      if (!constant(i)) return false;
      if (_pool[i].tag == kLong || _pool[i].tag == kDouble) {
        // The extra step leaves the second slot unusable and goes on after it. With a count of 5,
        // a Long at #3 takes #3 and #4 and fits; one at #4 would need #5 and fails.
        if (++i == count) return fail(ClassFileError::BadConstantPool, "8-byte constant in the last slot");
      }
    }
    // A second pass is needed because a constant may refer to one that comes later in the pool,
    // whose tag is not known during the first pass.
    for (std::uint32_t i = 1; i < count; ++i) {
      if (!references(static_cast<std::uint16_t>(i))) return false;
    }
    return true;
  }

  bool constant(std::uint32_t index) {
    Constant& c = _pool[index];
    if (!u1(c.tag)) return false;
    if (tagSince(c.tag) > _major) return fail(ClassFileError::BadConstantPool, "constant tag " + std::to_string(c.tag) +
                                                                                  " in a class file of version " +
                                                                                  std::to_string(_major));
    switch (c.tag) {
      case kUtf8: {
        if (!u2(c.length) || !need(c.length)) return false;
        c.offset = static_cast<std::uint32_t>(_at);
        if (!isModifiedUtf8(_bytes.substr(_at, c.length))) {
          return fail(ClassFileError::BadConstantPool, "constant #" + std::to_string(index) + " is not modified UTF-8");
        }
        // Moves on after the text has been checked, so the error for bad text carries the offset
        // of its first byte.
        _at += c.length;
        return true;
      }
      case kInteger:
      case kFloat:
        c.offset = static_cast<std::uint32_t>(_at);
        return skip(4);
      case kLong:
      case kDouble:
        c.offset = static_cast<std::uint32_t>(_at);
        return skip(8);
      case kClass:
      case kString:
      case kMethodType:
      case kModule:
      case kPackage:
        return u2(c.first);
      case kFieldref:
      case kMethodref:
      case kInterfaceMethodref:
      case kNameAndType:
      case kDynamic:
      case kInvokeDynamic:
        return u2(c.first) && u2(c.second);
      case kMethodHandle: {
        std::uint8_t kind = 0;
        if (!u1(kind) || !u2(c.second)) return false;
        // The kind is stored as it is; methodHandle() checks its range once all tags are known.
        c.first = kind;
        return true;
      }
      default:
        // Steps back onto the tag byte, so that the offset and the message both refer to it. The
        // slot is reset because u1 has already stored the unknown tag in it.
        _at -= 1;
        c.tag = kUnusable;
        return fail(ClassFileError::BadConstantPool,
                    "unknown constant tag " + std::to_string(static_cast<unsigned>(_bytes[_at])) + " at #" +
                        std::to_string(index));
    }
  }

  // Checks that the indexes in constant #index lead to constants of the right
  // kinds.
  bool references(std::uint16_t index) {
    // Looks one step ahead, at the tag of each target. The target's own indexes are checked when
    // its turn comes, so there is no recursion and every constant is covered.
    const Constant& c = _pool[index];
    switch (c.tag) {
      case kClass:
      case kString:
      case kMethodType:
      case kModule:
      case kPackage:
        return entry(c.first, kUtf8, "a Utf8");
      case kFieldref:
      case kMethodref:
      case kInterfaceMethodref:
        return entry(c.first, kClass, "a Class") && entry(c.second, kNameAndType, "a NameAndType");
      case kNameAndType:
        return entry(c.first, kUtf8, "a Utf8") && entry(c.second, kUtf8, "a Utf8");
      case kDynamic:
      case kInvokeDynamic:
        // The first index of these two selects a bootstrap method, not a constant, so it is not
        // looked up in the pool.
        return entry(c.second, kNameAndType, "a NameAndType");
      case kMethodHandle:
        return methodHandle(c);
      default:
        return true;
    }
  }

  bool methodHandle(const Constant& c) {
    switch (c.first) {
      case 1: case 2: case 3: case 4:  // get/put field/static
        return entry(c.second, kFieldref, "a Fieldref");
      case 5: case 8:  // invokeVirtual, newInvokeSpecial
        return entry(c.second, kMethodref, "a Methodref");
      case 6: case 7:  // invokeStatic, invokeSpecial
        // From version 52 on, these two kinds may also name an interface's method. The bounds test
        // must come before the pool access. Whatever does not match goes to entry(), which accepts
        // a Methodref or reports the error.
        if (_major >= 52 && c.second < _pool.size() && _pool[c.second].tag == kInterfaceMethodref) return true;
        return entry(c.second, kMethodref, "a Methodref");
      case 9:  // invokeInterface
        return entry(c.second, kInterfaceMethodref, "an InterfaceMethodref");
      default:
        return fail(ClassFileError::BadConstantPool, "bad method handle kind " + std::to_string(c.first));
    }
  }

  // --- the class, its fields and methods ---

  bool classHeader(ClassFileInfo& out) {
    _reading = "the class header";
    std::uint16_t thisIndex = 0;
    std::uint16_t superIndex = 0;
    if (!u2(out.accessFlags) || !u2(thisIndex) || !u2(superIndex)) return false;
    if (!className(thisIndex, out.thisClass, "this class")) return false;
    const bool module = isModule(out.accessFlags);
    if (module && out.thisClass != u"module-info") return fail(ClassFileError::BadName, "module class not module-info");
    // Only a module and java/lang/Object may lack a superclass. For them the optional read below
    // leaves superClass empty, so an empty name means that there is none.
    if (superIndex == 0 && !module && out.thisClass != u"java/lang/Object") {
      return fail(ClassFileError::BadIndex, "no superclass");
    }
    if (!optionalClassName(superIndex, out.superClass, "the superclass")) return false;
    _reading = "the interfaces";
    return readClassList(out.interfaces, "an interface");
  }

  bool members(ClassFileInfo& out) {
    std::uint16_t count = 0;
    _reading = "the fields";
    // A field or method takes at least 8 bytes: flags, name index, descriptor index and attribute
    // count, two bytes each.
    if (!u2(count) || !fits(count, 8)) return false;
    // Sized once before the loop, so the references that the attribute handlers keep to an element
    // stay valid while it is filled in.
    out.fields.resize(count);
    for (FieldInfo& field : out.fields) {
      if (!fieldInfo(field)) return false;
    }
    _reading = "the methods";
    if (!u2(count) || !fits(count, 8)) return false;
    out.methods.resize(count);
    for (MethodInfo& method : out.methods) {
      if (!methodInfo(method)) return false;
    }
    return true;
  }

  bool nameAndDescriptor(std::u16string& name, std::u16string& descriptor) {
    std::uint16_t nameIndex = 0;
    std::uint16_t descriptorIndex = 0;
    return u2(nameIndex) && u2(descriptorIndex) && utf8(nameIndex, name) && utf8(descriptorIndex, descriptor);
  }

  // The parsed type is thrown away; the parse serves as a check, and the descriptor is stored as
  // text.
  bool fieldDescriptor(std::u16string_view descriptor) {
    FieldType type;
    return parseFieldDescriptor(descriptor, type).ok || fail(ClassFileError::BadDescriptor, "bad field descriptor");
  }

  bool fieldInfo(FieldInfo& field) {
    if (!u2(field.accessFlags) || !nameAndDescriptor(field.name, field.descriptor)) return false;
    if (!isUnqualifiedName(field.name)) return fail(ClassFileError::BadName, "bad field name");
    // Must come before the attributes: constantValue() takes the first character of the descriptor
    // and relies on its not being empty. The flags are read earlier for a like reason, since they
    // decide whether ConstantValue counts.
    if (!fieldDescriptor(field.descriptor)) return false;
    return attributes([&](std::string_view name) {
      // JVMS 4.7.2: the attribute means nothing on a field that is not static.
      if (name == "ConstantValue") return (field.accessFlags & acc::kStatic) != 0 ? constantValue(field) : skipAttribute();
      if (name == "Signature") return utf8Attribute(field.signature);
      if (name == "Synthetic") field.syntheticAttribute = true;
      return skipAttribute();
    });
  }

  bool methodInfo(MethodInfo& method) {
    if (!u2(method.accessFlags) || !nameAndDescriptor(method.name, method.descriptor)) return false;
    if (!isMethodName(method.name)) return fail(ClassFileError::BadName, "bad method name");
    MethodDescriptor descriptor;
    if (!parseMethodDescriptor(method.descriptor, descriptor)) {
      return fail(ClassFileError::BadDescriptor, "bad method descriptor");
    }
    return attributes([&](std::string_view name) {
      if (name == "Exceptions") return readClassList(method.exceptions, "a thrown exception");
      if (name == "Signature") return utf8Attribute(method.signature);
      if (name == "MethodParameters") return methodParameters(method);
      // The default value is rendered straight into the optional string, with nesting counted from
      // 0. The string is present only for methods that have the attribute.
      if (name == "AnnotationDefault") return elementValue(method.defaultValue.emplace(), 0);
      // Notes that there is a body and falls through to the skip below; the bytecode itself is not
      // read.
      if (name == "Code") method.hasCode = true;
      if (name == "Synthetic") method.syntheticAttribute = true;
      return skipAttribute();
    });
  }

  // --- attributes ---

  // Reads an attribute table, calling handle(name) for each attribute with
  // the limit set to its end; each must then have read it exactly.
  template <typename Handle>
  bool attributes(Handle handle) {
    // Six bytes is the smallest attribute: a two-byte name index and a four-byte length with no
    // content.
    std::uint16_t count = 0;
    if (!u2(count) || !fits(count, 6)) return false;
    for (std::uint16_t i = 0; i < count; ++i) {
      std::uint16_t nameIndex = 0;
      std::uint32_t length = 0;
      if (!u2(nameIndex) || !u4(length) || !entry(nameIndex, kUtf8, "a Utf8 attribute name") || !need(length)) {
        return false;
      }
      const std::string_view name = rawUtf8(nameIndex);
      // Kept because tables nest: the attributes of a record component lie inside the Record
      // attribute, and its limit must be back in force after each of them.
      const std::size_t outerEnd = _end;
      // Cannot pass the outer limit, since need(length) has just succeeded. A Signature of length
      // 2 at offset 100 sets the limit to 102, and reading its index ends exactly there.
      _end = _at + length;
      const std::uint16_t since = attributeSince(name);
      // An attribute newer than the file's version is skipped like an unknown one, so its contents
      // cannot make the parse fail.
      const bool known = since != 0 && since <= _major;
      _attribute = known ? name : std::string_view();
      if (!(known ? handle(name) : skipAttribute())) return false;
      // Reading past the end is stopped by need(); this catches the other case, a handler that
      // finished with bytes left over.
      if (_at != _end) return fail(ClassFileError::BadAttribute, std::string(name) + " attribute is too long");
      // The name and the limit are put back on success. After a failure the parse ends, so the
      // early returns above leave them as they are.
      _attribute = {};
      _end = outerEnd;
    }
    return true;
  }

  bool skipAttribute() {
    // Valid inside attributes(), where _end is the end of the current attribute; the exact-length
    // check then holds.
    _at = _end;
    return true;
  }

  // An attribute that is one Utf8 index: Signature, SourceFile.
  bool utf8Attribute(std::optional<std::u16string>& out) {
    std::uint16_t index = 0;
    out.emplace();
    return u2(index) && utf8(index, *out);
  }

  bool constantValue(FieldInfo& field) {
    std::uint16_t index = 0;
    if (!u2(index)) return false;
    // Index 0 and an index outside the pool count as unusable, so they match no branch below and
    // share the one error at the end.
    const std::uint8_t tag = index != 0 && index < _pool.size() ? _pool[index].tag : static_cast<std::uint8_t>(kUnusable);
    const char16_t kind = field.descriptor.front();
    const std::uint32_t at = tag == kUnusable ? 0 : _pool[index].offset;
    // The class file stores boolean, byte, char, short and int constants alike as an Integer, and
    // all five are kept as a 32-bit int here. Whoever uses the value takes the exact type from the
    // descriptor.
    if (tag == kInteger && std::u16string_view(u"ZBCSI").find(kind) != std::u16string_view::npos) {
      // The narrowing to 32 unsigned bits before the signed cast restores the sign: FF FF FF FF
      // becomes -1.
      field.constantValue = static_cast<std::int32_t>(static_cast<std::uint32_t>(valueAt(at, 4)));
    } else if (tag == kLong && kind == u'J') {
      field.constantValue = static_cast<std::int64_t>(valueAt(at, 8));
    } else if (tag == kFloat && kind == u'F') {
      // Takes over the bit pattern unchanged, which a numeric cast would not: 3F 80 00 00 is 1.0f.
      field.constantValue = std::bit_cast<float>(static_cast<std::uint32_t>(valueAt(at, 4)));
    } else if (tag == kDouble && kind == u'D') {
      field.constantValue = std::bit_cast<double>(valueAt(at, 8));
    } else if (tag == kString && field.descriptor == u"Ljava/lang/String;") {
      std::u16string text;
      utf8(_pool[index].first, text);
      field.constantValue = std::move(text);
    } else {
      return fail(ClassFileError::BadAttribute, "ConstantValue does not fit the field's type");
    }
    return true;
  }

  // --- annotation element values (JVMS 4.7.16.1), rendered as Java text ---

  // Appends the Java text of one element_value to out.
  bool elementValue(std::u16string& out, int depth) {
    // Bounds the recursion, whose depth the file decides. Each array and each nested annotation
    // adds one: a value at depth 64 is still read, one at 65 fails.
    if (depth > kMaxElementValueDepth) return fail(ClassFileError::BadAttribute, "element values nested too deeply");
    std::uint8_t tag = 0;
    std::uint16_t index = 0;
    if (!u1(tag)) return false;
    switch (tag) {
      case 'B': case 'C': case 'D': case 'F': case 'I': case 'J': case 'S': case 'Z': case 's':
        return u2(index) && constantText(static_cast<char>(tag), index, out);
      case 'e': {
        std::uint16_t nameIndex = 0;
        FieldType type;
        std::u16string name;
        if (!u2(index) || !u2(nameIndex) || !descriptorAt(index, type) || !utf8(nameIndex, name)) return false;
        // An enum constant needs a plain class type, no array or primitive. Type "La/Color;" with
        // the name "RED" gives "a.Color.RED".
        if (type.kind != FieldType::Kind::Class || type.dimensions != 0 || !isUnqualifiedName(name)) {
          return fail(ClassFileError::BadAttribute, "bad enum constant value");
        }
        out += javaClassName(type.className);
        out += u'.';
        out += name;
        return true;
      }
      case 'c': {
        std::u16string text;
        if (!u2(index) || !utf8(index, text)) return false;
        // Handled on its own because "V" is a return descriptor and not a field descriptor, which
        // the parse below expects.
        if (text == u"V") {
          out += u"void.class";
          return true;
        }
        FieldType type;
        if (!parseFieldDescriptor(text, type)) return fail(ClassFileError::BadAttribute, "bad class value");
        out += javaTypeName(type);
        out += u".class";
        return true;
      }
      case '@':
        return annotationValue(out, depth + 1);
      case '[': {
        std::uint16_t count = 0;
        // The smallest element is 3 bytes, a tag and one index or count. An empty array gives
        // "{}", and the ints 1 and 2 give "{1, 2}".
        if (!u2(count) || !fits(count, 3)) return false;
        out += u'{';
        for (std::uint16_t i = 0; i < count; ++i) {
          if (i > 0) out += u", ";
          if (!elementValue(out, depth + 1)) return false;
        }
        out += u'}';
        return true;
      }
      default:
        return fail(ClassFileError::BadAttribute, "unknown element value tag");
    }
  }

  // An annotation: "@" the type, then its element-value pairs, if any, in
  // parentheses.
  bool annotationValue(std::u16string& out, int depth) {
    std::uint16_t typeIndex = 0;
    std::uint16_t count = 0;
    FieldType type;
    // A pair takes at least 5 bytes: a two-byte name index and a value of at least 3.
    if (!u2(typeIndex) || !descriptorAt(typeIndex, type) || !u2(count) || !fits(count, 5)) return false;
    if (type.kind != FieldType::Kind::Class || type.dimensions != 0) {
      return fail(ClassFileError::BadAttribute, "bad annotation type");
    }
    out += u'@';
    out += javaClassName(type.className);
    // An annotation without elements is written without parentheses, as "@a.B"; with two it reads
    // "@a.B(x = 1, y = 2)".
    if (count == 0) return true;
    out += u'(';
    for (std::uint16_t i = 0; i < count; ++i) {
      std::uint16_t nameIndex = 0;
      std::u16string name;
      if (!u2(nameIndex) || !utf8(nameIndex, name)) return false;
      if (!isUnqualifiedName(name)) return fail(ClassFileError::BadAttribute, "bad element name");
      if (i > 0) out += u", ";
      out += name;
      out += u" = ";
      // The depth is passed on unchanged, because elementValue() already added one on the way into
      // this annotation.
      if (!elementValue(out, depth)) return false;
    }
    out += u')';
    return true;
  }

  bool descriptorAt(std::uint16_t index, FieldType& type) {
    std::u16string text;
    if (!utf8(index, text)) return false;
    // A bad descriptor here is reported as a fault of the attribute, unlike in fieldDescriptor(),
    // which gives BadDescriptor.
    return parseFieldDescriptor(text, type).ok || fail(ClassFileError::BadAttribute, "bad descriptor in an element value");
  }

  // The literal of a constant of an element value: its tag says the type.
  bool constantText(char tag, std::uint16_t index, std::u16string& out) {
    // The tag 's' points straight at a Utf8, whereas ConstantValue reaches its text through a
    // String constant. The remaining tags B, C, I, S and Z share the Integer constant.
    const std::uint8_t wanted = tag == 's' ? kUtf8 : tag == 'D' ? kDouble : tag == 'F' ? kFloat : tag == 'J' ? kLong : kInteger;
    if (!entry(index, wanted, "a constant of an element value")) return false;
    const std::uint32_t at = _pool[index].offset;
    switch (tag) {
      case 's': {
        std::u16string text;
        utf8(index, text);
        out += quotedJava(text, u'"');
        return true;
      }
      case 'Z':
        out += valueAt(at, 4) != 0 ? u"true" : u"false";
        return true;
      case 'C':
        // Keeps the low 16 bits of the Integer as one UTF-16 unit, so 0x41 gives 'A' in single
        // quotes.
        out += quotedJava(std::u16string(1, static_cast<char16_t>(valueAt(at, 4))), u'\'');
        return true;
      case 'J':
        appendAscii(out, std::to_string(static_cast<std::int64_t>(valueAt(at, 8))) + "L");
        return true;
      case 'F':
        appendAscii(out, floatingText(std::bit_cast<float>(static_cast<std::uint32_t>(valueAt(at, 4))), "f"));
        return true;
      case 'D':
        appendAscii(out, floatingText(std::bit_cast<double>(valueAt(at, 8)), "d"));
        return true;
      default:  // B, I, S
        appendAscii(out, std::to_string(static_cast<std::int32_t>(static_cast<std::uint32_t>(valueAt(at, 4)))));
        return true;
    }
  }

  bool methodParameters(MethodInfo& method) {
    std::uint8_t count = 0;
    // This count is a single byte, unlike the two-byte counts of the other tables. Each entry is 4
    // bytes, a name index and flags.
    if (!u1(count) || !fits(count, 4)) return false;
    // Makes the optional present even for a count of 0, so an empty attribute differs from a
    // missing one.
    method.parameters.emplace(count);
    for (MethodParameter& parameter : *method.parameters) {
      std::uint16_t nameIndex = 0;
      if (!u2(nameIndex) || !u2(parameter.accessFlags) || !optionalUtf8(nameIndex, parameter.name)) return false;
      // A parameter may have no name, given as index 0, and then keeps an empty one. A name that
      // is given must be valid, so an empty Utf8 is refused.
      if (nameIndex != 0 && !isUnqualifiedName(parameter.name)) {
        return fail(ClassFileError::BadName, "bad parameter name");
      }
    }
    return true;
  }

  bool classAttributes(ClassFileInfo& out) {
    _reading = "the class attributes";
    return attributes([&](std::string_view name) {
      if (name == "Signature") return utf8Attribute(out.signature);
      if (name == "SourceFile") return utf8Attribute(out.sourceFile);
      if (name == "InnerClasses") return innerClasses(out);
      if (name == "EnclosingMethod") return enclosingMethod(out);
      if (name == "Record") return record(out);
      if (name == "PermittedSubclasses") return readClassList(out.permittedSubclasses, "a permitted subclass");
      if (name == "NestHost") return readClassName(out.nestHost.emplace(), "the nest host");
      if (name == "NestMembers") return readClassList(out.nestMembers, "a nest member");
      if (name == "Module") return module(out);
      if (name == "Synthetic") out.syntheticAttribute = true;
      return skipAttribute();
    });
  }

  bool innerClasses(ClassFileInfo& out) {
    std::uint16_t count = 0;
    if (!u2(count) || !fits(count, 8)) return false;
    out.innerClasses.resize(count);
    for (InnerClassInfo& inner : out.innerClasses) {
      std::uint16_t innerIndex = 0;
      std::uint16_t outerIndex = 0;
      std::uint16_t nameIndex = 0;
      // Each entry is four two-byte values, all read before the first lookup. The nested class
      // must be named; the outer class and the simple name may be index 0 and are then empty, as
      // for an anonymous class.
      if (!u2(innerIndex) || !u2(outerIndex) || !u2(nameIndex) || !u2(inner.accessFlags) ||
          !className(innerIndex, inner.innerClass, "a nested class") ||
          !optionalClassName(outerIndex, inner.outerClass, "an outer class") || !optionalUtf8(nameIndex, inner.innerName)) {
        return false;
      }
      if (nameIndex != 0 && !isUnqualifiedName(inner.innerName)) return fail(ClassFileError::BadName, "bad inner name");
    }
    return true;
  }

  bool enclosingMethod(ClassFileInfo& out) {
    std::uint16_t classIndex = 0;
    std::uint16_t methodIndex = 0;
    EnclosingMethodInfo& info = out.enclosingMethod.emplace();
    if (!u2(classIndex) || !u2(methodIndex) || !className(classIndex, info.className, "the enclosing class")) {
      return false;
    }
    // Index 0 means that no method is named, so the method name and descriptor stay empty and the
    // class name alone counts.
    if (methodIndex == 0) return true;
    return entry(methodIndex, kNameAndType, "a NameAndType") && utf8(_pool[methodIndex].first, info.methodName) &&
           utf8(_pool[methodIndex].second, info.methodDescriptor);
  }

  bool record(ClassFileInfo& out) {
    std::uint16_t count = 0;
    if (!u2(count) || !fits(count, 6)) return false;
    // Present even with no components, so a record without any differs from a class that is no
    // record.
    out.recordComponents.emplace(count);
    for (RecordComponentInfo& component : *out.recordComponents) {
      if (!nameAndDescriptor(component.name, component.descriptor)) return false;
      if (!isUnqualifiedName(component.name)) return fail(ClassFileError::BadName, "bad record component name");
      if (!fieldDescriptor(component.descriptor)) return false;
      // Component attributes nest inside the Record attribute.
      const std::string_view outer = _attribute;
      // The inner call sets and then clears _attribute. Without putting the outer name back, an
      // error in a later component would not be reported as one of the Record attribute. The read
      // limit needs no such care, as attributes() restores it.
      const bool read = attributes([&](std::string_view name) {
        return name == "Signature" ? utf8Attribute(component.signature) : skipAttribute();
      });
      _attribute = outer;
      if (!read) return false;
    }
    return true;
  }

  // The name of the Module or Package constant at index (a Utf8 in either).
  bool namedConstant(std::uint16_t index, std::uint8_t tag, const char* what, std::u16string& out) {
    return entry(index, tag, what) && utf8(_pool[index].first, out);
  }

  // module_name_index, module_flags, module_version_index, then the
  // requires and exports tables; opens, uses and provides are skipped.
  bool module(ClassFileInfo& out) {
    std::uint16_t index = 0;
    std::uint16_t flags = 0;
    std::uint16_t version = 0;
    out.moduleName.emplace();
    // The version index is read to move the cursor past it; its value is neither checked nor kept,
    // and the same holds for the version of each required module below.
    if (!u2(index) || !namedConstant(index, kModule, "a Module", *out.moduleName) || !u2(flags) || !u2(version)) {
      return false;
    }
    std::uint16_t count = 0;
    if (!u2(count) || !fits(count, 6)) return false;
    out.moduleRequires.resize(count);
    for (ModuleRequiresInfo& required : out.moduleRequires) {
      if (!u2(index) || !namedConstant(index, kModule, "a Module", required.module) || !u2(required.flags) ||
          !u2(version)) {
        return false;
      }
    }
    // The fixed part of an export is 6 bytes: package index, flags and the number of target
    // modules. The targets follow it, so they get a check of their own.
    if (!u2(count) || !fits(count, 6)) return false;
    out.moduleExports.resize(count);
    for (ModuleExportsInfo& exports : out.moduleExports) {
      std::uint16_t toCount = 0;
      if (!u2(index) || !namedConstant(index, kPackage, "a Package", exports.package) || !u2(exports.flags) ||
          !u2(toCount) || !fits(toCount, 2)) {
        return false;
      }
      // An empty list of targets means that the package is exported to every module.
      exports.to.resize(toCount);
      for (std::u16string& target : exports.to) {
        if (!u2(index) || !namedConstant(index, kModule, "a Module", target)) return false;
      }
    }
    // The jump to the end is needed as well as convenient: attributes() refuses an attribute that
    // was not read to its last byte.
    return skipAttribute();  // opens, uses, provides
  }

  // Not owned; the name views made by rawUtf8() and kept in _attribute point into it.
  std::string_view _bytes;
  std::size_t _at = 0;
  std::size_t _end;                // the limit of reads: the file or the current attribute
  std::string_view _attribute;     // the known attribute being read, for messages
  std::string_view _reading = "";  // the structure being read, for messages
  std::uint16_t _major = 0;
  // Indexed by constant number, so slot 0 is a filler that keeps the file's numbering. It does not
  // change size after the pool is read.
  std::vector<Constant> _pool;
  ClassFileStatus _status;
};

}  // namespace

std::string_view classFileErrorText(ClassFileError error) {
  switch (error) {
    case ClassFileError::None: return "ok";
    case ClassFileError::Truncated: return "truncated class file";
    case ClassFileError::BadMagic: return "bad magic number";
    case ClassFileError::UnsupportedVersion: return "unsupported class-file version";
    case ClassFileError::BadConstantPool: return "bad constant pool";
    case ClassFileError::BadIndex: return "bad constant-pool index";
    case ClassFileError::BadName: return "bad name";
    case ClassFileError::BadDescriptor: return "bad descriptor";
    case ClassFileError::BadAttribute: return "bad attribute";
    case ClassFileError::TrailingBytes: return "extra bytes at the end";
  }
  // Reached just for a value that is none of the enumerators. As the switch has no default,
  // compilers that check switches can point out an error kind added without its text.
  return "unknown";
}

bool decodeModifiedUtf8(std::string_view bytes, std::u16string& out) {
  out.clear();
  // Each unit takes at least one byte, so the byte count is enough room. When the bytes are
  // malformed the result is false and out keeps the units decoded before the bad place.
  out.reserve(bytes.size());
  return walkModifiedUtf8(bytes, [&out](char16_t unit) { out += unit; });
}

bool ClassFileInfo::isPackageInfo() const {
  constexpr std::u16string_view kName = u"package-info";
  const std::size_t slash = thisClass.rfind(u'/');
  // Looks at the last segment: "a/b/package-info" and a plain "package-info" both match,
  // "a/my-package-info" does not.
  return std::u16string_view(thisClass).substr(slash == std::u16string::npos ? 0 : slash + 1) == kName;
}

// Returns the first entry that names this class, or null when there is none, as for a top-level
// class. The pointer leads into innerClasses and is valid while that vector is unchanged.
const InnerClassInfo* ClassFileInfo::ownInnerClassEntry() const {
  for (const InnerClassInfo& inner : innerClasses) {
    if (inner.innerClass == thisClass) return &inner;
  }
  return nullptr;
}

a_modifier_set ClassFileInfo::modelModifiers() const {
  const InnerClassInfo* own = ownInnerClassEntry();
  // The InnerClasses flags come first because a class's own access flags cannot say private,
  // protected or static; for a nested class those stand in its InnerClasses entry.
  return own != nullptr ? modelModifiersForInnerClass(own->accessFlags) : modelModifiersForClass(accessFlags);
}

// The parser lives for this one call. The names and texts it puts into out are decoded copies, so
// out does not depend on bytes afterwards.
ClassFileStatus ClassFile::parse(std::string_view bytes, ClassFileInfo& out) { return Parser(bytes).run(out); }

}  // namespace frontend
