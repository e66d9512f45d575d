// The stub steps: the dependency walk over the classes under test, and one
// Stub per file entry to stub, fed the entry's classes in order.
#include "driver/stub_step.h"

#include "driver/class_arg.h"
#include "driver/exit_status.h"
#include "stubgen/dependancy.h"
#include "stubgen/stub.h"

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
    if (ClassArg* entry = settings.classOf(record._jil)) {
      // A class under test is never turned into a stub.
      if (entry->getArg() != ARG_TEST) settings.setClassAndFileArg(*entry, ARG_STUB);
      continue;
    }
    settings.addStubForClassPathType(record._className, record._jil);
  }
}

int writeStubs(const Settings& settings, const FileArg& entry) {
  Stub stub(entry.getFileName(), settings.getOutputDirectory(), "", "java");
  for (int j = 0; j < entry.getNbOfClasses(); ++j) stub.generateClassStub(entry.getClass(j)->getJilPointer());
  stub.flushResults();
  return stub.resultWritten() ? kExitOk : kExitWriteFailure;
}
