#pragma once

#include <QString>

namespace kalvero::test {

// A file or folder the build names relative to the test program's own folder (the build defines such paths
// relative, since an absolute path in a compile line would make every clone compile the program anew).
QString BuildPath(const char* relative);

} // namespace kalvero::test
