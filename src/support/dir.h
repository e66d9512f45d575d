// dir: directory queries and creation by path. Paths are RString texts in
// the local 8-bit encoding with "/" as separator. Nothing here prints.
#ifndef TAVLIN_SUPPORT_DIR_H_
#define TAVLIN_SUPPORT_DIR_H_

#include "support/rstring.h"

class dir {
 public:
  // 1 when path exists and is a directory (symbolic links followed), else 0.
  static int dirExist(const RString& path);
  // Creates the missing directories of path one level at a time (a, a/b,
  // a/b/c; for an absolute path the root is not a level), each with mode
  // 0770 less the umask, stopping at the first failure. 1 when no creation
  // failed, else 0; 0 for an empty path.
  static int makeDir(const RString& path);
};

#endif  // TAVLIN_SUPPORT_DIR_H_
