// Fuzz target: the class-file reader with its descriptor and signature
// parsers. The bytes are parsed as a class file; the descriptors and
// signatures of what it declares go through their parsers. The bytes are
// also read as descriptor and signature text (modified UTF-8 when they are
// that, else one unit per byte), so the parsers meet text that no class
// file passing the reader's checks would hold. A text that parses must
// print back as itself.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "frontend/classpath/classfile.h"
#include "frontend/classpath/descriptor.h"

namespace {

using namespace frontend;

// Ends the run as a finding when a parsed text does not print back as itself.
void checkRoundTrip(bool parsed, std::u16string_view text, const std::u16string& printed, const char* what) {
  if (parsed && printed != text) {
    std::fprintf(stderr, "%s does not print back as the text parsed\n", what);
    std::abort();
  }
}

void parseAsDescriptor(std::u16string_view text) {
  FieldType field;
  checkRoundTrip(parseFieldDescriptor(text, field).ok, text, descriptorText(field),
                 "field descriptor");
  MethodDescriptor method;
  (void)parseMethodDescriptor(text, method);
}

void parseAsSignature(std::u16string_view text) {
  TypeSignature field;
  if (parseFieldSignature(text, field).ok) {
    checkRoundTrip(true, text, signatureText(field), "field signature");
    (void)javaText(field);
  }
  ClassSignature type;
  if (parseClassSignature(text, type).ok) {
    checkRoundTrip(true, text, signatureText(type), "class signature");
    (void)javaText(type.typeParameters);
  }
  MethodSignature method;
  if (parseMethodSignature(text, method).ok) {
    checkRoundTrip(true, text, signatureText(method), "method signature");
    (void)javaText(method.typeParameters);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  ClassFileInfo info;
  if (ClassFile::parse(bytes, info).ok()) {
    (void)info.modelModifiers();
    (void)info.ownInnerClassEntry();
    (void)info.isPackageInfo();
    if (info.signature) parseAsSignature(*info.signature);
    for (const FieldInfo& field : info.fields) {
      parseAsDescriptor(field.descriptor);
      if (field.signature) parseAsSignature(*field.signature);
    }
    for (const MethodInfo& method : info.methods) {
      parseAsDescriptor(method.descriptor);
      if (method.signature) parseAsSignature(*method.signature);
    }
    if (info.recordComponents) {
      for (const RecordComponentInfo& component : *info.recordComponents) {
        parseAsDescriptor(component.descriptor);
        if (component.signature) parseAsSignature(*component.signature);
      }
    }
  }
  std::u16string text;
  if (!decodeModifiedUtf8(bytes, text)) {
    text.clear();
    for (const char c : bytes) text += static_cast<char16_t>(static_cast<unsigned char>(c));
  }
  parseAsDescriptor(text);
  parseAsSignature(text);
  return 0;
}
