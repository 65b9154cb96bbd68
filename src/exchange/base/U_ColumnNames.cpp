/*
 * Finds the mixed-case spelling of a column name in the SQL migrations built into the program's
 * resources. The first lookup reads them all into a table keyed by the lower-case name, and later
 * ones only consult that table.
 */
#include "U_ColumnNames.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>

namespace kalvero {

namespace {

QHash<QString, QString> ReadSpellings() {
    QHash<QString, QString> out;
    // Relies on the migrations' layout: the opening bracket ends its line and ");" stands at the
    // start of its own.
    static const QRegularExpression create(QStringLiteral("CREATE TABLE (?:IF NOT EXISTS )?\\w+ \\(\\n(.*?)\\n\\);"),
                                           QRegularExpression::DotMatchesEverythingOption);
    // The type after the name must start in lower case, as in "Nr_dokum integer"; a type in
    // capitals would hide the column.
    static const QRegularExpression column(QStringLiteral("^\\s+([A-Za-z_][A-Za-z0-9_]*)\\s+[a-z]"),
                                           QRegularExpression::MultilineOption);
    static const QRegularExpression added(QStringLiteral("ADD COLUMN (?:IF NOT EXISTS )?([A-Za-z_][A-Za-z0-9_]*)"));
    const QDir dir(QStringLiteral(":/database/migrations"));
    for (const QString& file : dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
        QFile f(dir.filePath(file));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(f.readAll());
        auto remember = [&](const QString& name) {
            // The first spelling met wins, in file name order, whichever table it comes from.
            if (!out.contains(name.toLower()))
                out.insert(name.toLower(), name);
        };
        for (auto it = create.globalMatch(text); it.hasNext();) {
            const QString body = it.next().captured(1);
            for (auto c = column.globalMatch(body); c.hasNext();) {
                const QString name = c.next().captured(1);
                // Table constraints start their lines with upper-case key words.
                if (name != QLatin1String("PRIMARY") && name != QLatin1String("FOREIGN") &&
                    name != QLatin1String("CONSTRAINT") && name != QLatin1String("UNIQUE") &&
                    name != QLatin1String("CHECK") && name != QLatin1String("EXCLUDE"))
                    remember(name);
            }
        }
        for (auto it = added.globalMatch(text); it.hasNext();)
            remember(it.next().captured(1));
    }
    return out;
}

} // namespace

QString ProgramColumnName(const QString& name) {
    // Filled once, on the first call; a name not found comes back unchanged.
    static const QHash<QString, QString> spellings = ReadSpellings();
    return spellings.value(name.toLower(), name);
}

} // namespace kalvero
