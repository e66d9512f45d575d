// dir: directory queries and level-by-level creation.
#include "support/dir.h"

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <QByteArray>
#include <QString>

int dir::dirExist(const RString& path) {
  const char* name = path;
  if (name == nullptr || *name == '\0' || access(name, F_OK) != 0) return 0;
  struct stat info;
  return stat(name, &info) == 0 && S_ISDIR(info.st_mode) ? 1 : 0;
}

int dir::makeDir(const RString& path) {
  if (!path) return 0;
  // Levels are cut on the UTF-8 form and turned back into the local encoding
  // for the system calls.
  const QByteArray utf8 = QString::fromLocal8Bit(static_cast<const char*>(path)).toUtf8();
  const int slashes = static_cast<int>(utf8.count('/'));
  // In an absolute path the first "/" opens the first level instead of
  // closing one, so that the root is not a level of its own.
  const int firstLevel = utf8.size() > 2 && utf8.startsWith('/') ? 2 : 1;
  for (int level = firstLevel; level <= slashes + 1; ++level) {
    // The prefix up to, not including, the level-th "/"; the whole path when
    // there are fewer, or when that "/" is the first character.
    int end = -1;
    for (int seen = 0; seen < level;) {
      end = utf8.indexOf('/', end + 1);
      if (end < 0) break;
      ++seen;
    }
    const QByteArray prefix = end > 0 ? utf8.left(end) : utf8;
    const RString local(QString::fromUtf8(prefix).toLocal8Bit().constData());
    if (!dirExist(local) && mkdir(static_cast<const char*>(local), 0770) != 0) return 0;
  }
  return 1;
}
