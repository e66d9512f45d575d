// Settings::frontEnd: runs the Java front end once over every source file and
// records the source units and top-level classes it found as file and class
// entries, one class entry per declared class, linked to its model entry.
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

// The dotted name of a source unit's package, or "" for the unnamed package.
RString unitPackageName(const a_compilation_unit* unit) {
  if (unit->package == nullptr || unit->package->package == nullptr) return RString("");
  return declarationName(unit->package->package);
}

// packageName.className, or className in the unnamed package.
RString qualifiedName(const RString& packageName, const RString& className) {
  if (packageName.get_length() == 0) return className;
  RString name = packageName;
  name += ".";
  name += className;
  return name;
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
    const RString packageName = unitPackageName(unit);
    for (a_declaration* d = unit->scope->declarations; d != nullptr; d = d->next) {
      if (d->kind != dk_class && d->kind != dk_interface) continue;
      const RString className = declarationName(d);
      linkDeclaredClass(fileName, static_cast<a_reference_type*>(d), className,
                        qualifiedName(packageName, className));
    }
  }
  return kFrontEndOk;
}
