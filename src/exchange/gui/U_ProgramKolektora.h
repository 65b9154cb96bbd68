#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace kalvero {

// The data collector's own program, configured per user (empty: none, the user picks the file himself). It is
// started with an argument list, never through a shell, in its own folder, and waited for with a Cancel.
enum class TWynikProgramu { Zakonczony, NieUruchomiony, Przerwany };
TWynikProgramu UruchomProgramKolektora(QWidget* owner, const QString& program, const QStringList& arguments);
// Whether the configured program can be run.
bool ProgramKolektoraGotowy(const QString& program);

} // namespace kalvero
