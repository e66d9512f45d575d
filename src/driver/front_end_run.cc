// Settings::frontEnd: runs the Java front end once over every source file and
// records the source units and top-level classes it found as file and class
// entries linked to their model entries.
#include <cstdlib>
#include <vector>

#include "driver/settings.h"
#include "frontend/front_end.h"

namespace {

// The simple 8-bit name of a declaration, or "" without a name.
RString declarationName(const a_declaration* d) {
  if (d->name == nullptr) return RString("");
  return RString(conv_unicode_to_text(d->name, d->name_length));
}

}  // namespace

int Settings::frontEnd() {
  if (!!_classPath) setenv("EDG_CLASSPATH", _classPath, 1);

  fe_init();
  display_error_number = 1;
  do_not_wrap_diagnostics = 1;

  std::vector<char*> args;
  static char program[] = "tavlinjfe";
  static char noStrict[] = "--no_strict";
  static char noWarnings[] = "--no_warnings";
  static char useClassFiles[] = "--use_class_files";
  args.insert(args.end(), {program, noStrict, noWarnings, useClassFiles});
  const int files = getNbOfSourceFile();
  for (int i = 0; i < files; ++i) args.push_back(getSourceFileName(i));
  args.push_back(nullptr);

  int status = proc_command_line(files + 4, args.data());
  if (status == kFrontEndOk) status = front_end();
  if (status != kFrontEndOk) return status;

  for (a_compilation_unit* unit = compilation_units; unit != nullptr; unit = unit->next) {
    if (unit->kind != cuk_java_source || unit->file_name == nullptr) continue;
    const RString fileName(unit->file_name);
    if (!fileIsInList(fileName)) addAnalyzedFile(fileName);
    if (unit->scope == nullptr) continue;
    for (a_declaration* d = unit->scope->declarations; d != nullptr; d = d->next) {
      if (d->kind != dk_class && d->kind != dk_interface) continue;
      const RString className = declarationName(d);
      if (!classIsInList(className)) addAnalyzedClass(className);
      updateClassInformation(className, fileName, static_cast<a_reference_type*>(d));
    }
  }
  return kFrontEndOk;
}
