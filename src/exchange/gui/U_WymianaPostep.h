#pragma once

#include <QString>

namespace kalvero {

// The shared progress window of the imports, when the program has one.
void PokazPostep(int done, int total, const QString& text);
void UkryjPostep();

// Reads a whole file the imports take, refusing one larger than they read; throws naming the file.
QByteArray CzytajPlikImportu(const QString& path);

} // namespace kalvero
