// The stub steps: the dependency walk over the classes under test, the
// closure of typical mode over everything the stubs and the classes under
// test refer to, and one Stub per file entry to stub, fed the entry's
// classes in order.
#include "driver/stub_step.h"

#include <deque>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "driver/class_arg.h"
#include "driver/exit_status.h"
#include "stubgen/dependancy.h"
#include "stubgen/referenced_types.h"
#include "stubgen/stub.h"
#include "stubgen/stub_names.h"
#include "walk/output_location.h"
#include "walk/rendering.h"

namespace {

// The outermost type around a member type: a member class is stubbed
// through its outer class's file.
a_reference_type* outermostType(a_reference_type* type) {
  while (type->scope != nullptr && type->scope->kind == sk_reference_type && type->scope->declaration != nullptr &&
         (type->scope->declaration->kind == dk_class || type->scope->declaration->kind == dk_interface)) {
    type = static_cast<a_reference_type*>(type->scope->declaration);
  }
  return type;
}

// The Java platform's own packages, which are never stubbed.
bool inPlatformPackage(const a_reference_type* type) {
  const RString package = typeUnitPackage(type);
  const std::string_view text = walk::textOf(package);
  for (const std::string_view prefix : {std::string_view("java"), std::string_view("javax")}) {
    if (text == prefix || (text.size() > prefix.size() && text.substr(0, prefix.size()) == prefix &&
                           text[prefix.size()] == '.')) {
      return true;
    }
  }
  return false;
}

// Typical mode's closure: every type that a stub or a class under test
// refers to is stubbed too, unless it is the platform's, a class under test
// or comes with one's file; the stubs of the classes so added are looked at
// in turn.
class StubClosure {
 public:
  explicit StubClosure(Settings& settings) : _settings(settings) {}

  void run() {
    ReferencedTypes referenced;
    for (int i = 0; i < _settings.getNbOfSourceFile(); ++i) {
      FileArg& entry = _settings.getFile(i);
      if (entry.getArg() == ARG_STUB) _pending.push_back(&entry);
      if (entry.getArg() != ARG_TEST) continue;
      for (int j = 0; j < entry.getNbOfClasses(); ++j) {
        for (a_reference_type* type : referenced.of(entry.getClass(j)->getJilPointer())) require(type);
      }
    }
    while (!_pending.empty()) {
      FileArg* entry = _pending.front();
      _pending.pop_front();
      if (!_done.insert(entry).second) continue;
      std::vector<a_reference_type*> classes;
      for (int j = 0; j < entry->getNbOfClasses(); ++j) classes.push_back(entry->getClass(j)->getJilPointer());
      for (const a_reference_type* type : Stub::typesNamed(classes)) require(const_cast<a_reference_type*>(type));
    }
  }

 private:
  void require(a_reference_type* type) {
    if (type == nullptr || type->is_error || type->is_local || type->is_anonymous) return;
    type = outermostType(type);
    if (type->kind != dk_class && type->kind != dk_interface) return;
    if (type->name == nullptr || inPlatformPackage(type)) return;
    if (ClassArg* entry = _settings.classOf(type)) {
      if (entry->getArg() == ARG_TEST || entry->getArg() == ARG_STUB) return;
      FileArg* file = entry->getFile();
      // A class declared beside a class under test is compiled with it.
      if (file != nullptr && file->getArg() == ARG_TEST) return;
      _settings.setClassAndFileArg(*entry, ARG_STUB);
      if (file != nullptr) _pending.push_back(file);
      return;
    }
    _pending.push_back(&_settings.addStubForClassPathType(walk::declarationName(type), type));
  }

  Settings& _settings;
  std::deque<FileArg*> _pending;
  std::unordered_set<const FileArg*> _done;
};

}  // namespace

void stubUsedClasses(Settings& settings) {
  dependancy walker;
  RList<classDep> records;
  for (int i = 0; i < settings.getNbOfSourceFile(); ++i) {
    const FileArg& entry = settings.getFile(i);
    if (entry.getArg() != ARG_TEST) continue;
    for (int j = 0; j < entry.getNbOfClasses(); ++j) {
      records.append(walker.computeDependancy(entry.getClass(j)->getJilPointer()));
    }
  }
  // Each used class is looked up by its model entry: another class of the
  // same name is a different class.
  for (int k = 0; k < records._count; ++k) {
    const classDep& record = records[k];
    // A local or anonymous class is compiled with the body that declares it.
    if (record._jil != nullptr && (record._jil->is_local || record._jil->is_anonymous)) continue;
    if (ClassArg* entry = settings.classOf(record._jil)) {
      // A class under test is never turned into a stub.
      if (entry->getArg() != ARG_TEST) settings.setClassAndFileArg(*entry, ARG_STUB);
      continue;
    }
    settings.addStubForClassPathType(record._className, record._jil);
  }
  StubClosure(settings).run();
}

int writeStubs(const Settings& settings, const FileArg& entry) {
  Stub stub(entry.getFileName(), settings.getOutputDirectory(), "", "java");
  for (int j = 0; j < entry.getNbOfClasses(); ++j) stub.generateClassStub(entry.getClass(j)->getJilPointer());
  stub.flushResults();
  return stub.resultWritten() ? kExitOk : kExitWriteFailure;
}
