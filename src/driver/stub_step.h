// The stub steps of a run: typical mode's widening of the classes to stub,
// and the stub file of one file entry.
#pragma once

#include "driver/file_arg.h"
#include "driver/settings.h"

// Typical mode: every class a class under test uses, outside the Java
// platform's packages, becomes a class to stub; one found only through the
// class path gets a file entry named after it.
void stubUsedClasses(Settings& settings);

// Writes the stub file of the entry's classes. Returns kExitOk, or
// kExitWriteFailure when the file could not be written (reported).
int writeStubs(const Settings& settings, const FileArg& entry);
