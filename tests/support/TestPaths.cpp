#include "TestPaths.h"

#include <QDir>
#include <QFileInfo>

namespace kalvero::test {

QString BuildPath(const char* relative) {
    // The running program's own file, whether or not an application object exists yet.
    static const QString folder = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
    return QDir::cleanPath(QDir(folder).filePath(QString::fromUtf8(relative)));
}

} // namespace kalvero::test
