#pragma once

#include "U_DbConnection.h"

#include <QByteArray>
#include <QString>
#include <QVariantList>

namespace kalvero {

// The database calls of the house components, one typed function each.

// Rows of a table of the catalogue matching a fixed condition ("WHERE Nazwa = ?") with its values bound; -1 when
// no row came back. The table is looked up in the catalogue and quoted; an unknown table raises EDataSetError.
int CountTableRows(DbConnection& c, const QString& tableName, const QString& condition = QString(),
                   const QVariantList& params = {});

// The tables that hold files attached to records (tblKartOpObj, tblKlienciObj): only these are read or written.
bool IsObjTable(const QString& table);
// The statement of a dataset over the files of one record: bound to the record's UID (UID_MainTab).
QString ObjectFilesSql(const QString& objTable);
// The version stamp (Aktualizacja, as text) of a stored file; empty when the row is gone.
QString ObjectFileStamp(DbConnection& c, const QString& objTable, const QString& uid);
// Writes a file's new content over the version that was read; the new stamp, or empty when someone else changed
// or removed the row meanwhile (then nothing is written).
QString UpdateObjectFile(DbConnection& c, const QString& objTable, const QString& uid, const QByteArray& data,
                         const QString& stampRead);

} // namespace kalvero
