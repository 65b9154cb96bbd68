#pragma once

#include <QString>
#include <QVariantList>

namespace kalvero {

class TDataSet;

// The loader of the master windows that keep only a small part of a large table loaded (items, clients, sales
// documents). One loader per window: nothing happens while the window's dataset is edited; otherwise the
// dataset is re-read with the given statement, else every row (oldest change first), else only the most
// recently changed row, keeping the current row by its UID.
class TMainTabLoader {
public:
    TMainTabLoader(QString allRowsSql, QString lastRowSql)
        : m_allRows(std::move(allRowsSql)), m_lastRow(std::move(lastRowSql)) {}
    void setDataSet(TDataSet* ds) { m_ds = ds; }
    TDataSet* dataSet() const { return m_ds; }
    // False when the dataset was being edited and nothing was read.
    bool LoadMainTab(const QString& sql, bool allRows, const QVariantList& params = {});
    // The loader of a table: "SELECT * FROM <table> ORDER BY Aktualizacja ..." both ways.
    static TMainTabLoader ForTable(const QString& table);

private:
    TDataSet* m_ds = nullptr;
    QString m_allRows, m_lastRow;
};

} // namespace kalvero
