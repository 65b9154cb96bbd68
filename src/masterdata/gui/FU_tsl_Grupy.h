#pragma once

#include "FU_MDWindow.h"

#include <QPointer>

class QComboBox;
class QTreeWidget;

namespace kalvero {

// The names of the 64 group bits of items and of clients ("GRUPY"); rows are never added or deleted here.
class TF_tsl_Grupy : public TMDWindow {
    Q_OBJECT
public:
    explicit TF_tsl_Grupy(QWidget* parent = nullptr);
    // Chooses the grouped table by its shown name ("Indeksy własne", "Kontrahenci").
    void WybierzTabele(const QString& shown);
    QComboBox* Tabela() const { return m_tabela; }

protected:
    void FormCreateData() override;

private:
    QComboBox* m_tabela = nullptr;
};

// The group picker ("Wybierz grupy"): a check list of a table's groups; its result is the mask of the checked
// groups, written into the `Grupy` field of the caller's dataset (when it is edited) or handed to a callback.
class TF_SelectGrupy : public QWidget {
    Q_OBJECT
public:
    explicit TF_SelectGrupy(QWidget* parent = nullptr);
    // Re-targets the picker: the table, the dataset and whether the mask comes from its field `Grupy`.
    void Ustaw(const QString& tabela, TDataSet* ds, bool zPola, qint64 maska);
    qint64 Wynik() const;
    QTreeWidget* Lista() const { return m_lista; }
    // Closes the picker and hands the result over.
    void Zamknij();
    // Called with the result when the picker closes without a dataset (the report parameter window).
    std::function<void(const QString& tabela, qint64 maska)> OnResult;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    QTreeWidget* m_lista = nullptr;
    QString m_tabela;
    QPointer<TDataSet> m_ds;
    bool m_zPola = false;
};

// Opens the group picker for a table and a dataset (with the flag the mask comes from its `Grupy` field).
TF_SelectGrupy* PokazWybierzGrupy(const QString& tabela, TDataSet* ds, bool zPola, qint64 maska);

} // namespace kalvero
