#pragma once

#include "U_DataWindow.h"

#include <QStringList>

class QCheckBox;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace kalvero {

// The check-list pickers of a stock document: a list the database prepares for one document, rows ticked by the
// user and written into the document by one routine per row. Every row is written in one transaction: a failure
// writes nothing at all, the list is read again and the error says why.
class TF_SelectLista : public TDataWindow {
    Q_OBJECT
public:
    // The list's columns after the tick's, each its field's text as read.
    TF_SelectLista(const QString& objectName, const QString& caption, const QList<FieldSetup>& kolumny,
                   QWidget* parent = nullptr);

    // Remembers the document, loads the list and selects its first row.
    void Otworz(const QString& dokUid);
    // Loads the list for the remembered document; an empty answer leaves the list as it was.
    void Wczytaj();
    // Writes the ticked rows; false (nothing written) when a step failed.
    bool Zapisz();
    void WybierzWszystko();
    void Odwroc();

    QString DokUID() const { return m_dokUid; }
    QTreeWidget* Lista() const { return m_list; }
    // The text of a row's column by its field name.
    QString Pole(QTreeWidgetItem* item, const QString& pole) const;

protected:
    virtual DbRows pobierz() = 0;
    // Rows start ticked (true) or not.
    virtual bool zaznaczone() const { return true; }
    virtual void dodano(QTreeWidgetItem*, const DbRow&) {}
    // What the write does before and after its row loop, and for each ticked row.
    virtual void przedZapisem(DbConnection&) {}
    virtual void zapiszWiersz(DbConnection& c, QTreeWidgetItem* item) = 0;
    // A second pass over the ticked rows (the packaging: removed first, then added). Done rows show "---" then.
    virtual bool dwaPrzebiegi() const { return false; }
    virtual void zapiszWierszDrugi(DbConnection&, QTreeWidgetItem*) {}
    // After the commit: by default the quick-sale window's lines are reloaded.
    virtual void poZapisie();
    QWidget* panelSterowania() const { return m_panel; }

    QString m_dokUid;

private:
    QList<FieldSetup> m_kolumny;
    QTreeWidget* m_list = nullptr;
    QWidget* m_panel = nullptr;
    QWidget* m_buttons = nullptr;
};

// Standing items of the document's client.
class TF_SelectStaleIndeksy : public TF_SelectLista {
    Q_OBJECT
public:
    explicit TF_SelectStaleIndeksy(QWidget* parent = nullptr);

protected:
    DbRows pobierz() override;
    void zapiszWiersz(DbConnection& c, QTreeWidgetItem* item) override;
};

// Lines of the corrected sales documents.
class TF_SelectPozKor : public TF_SelectLista {
    Q_OBJECT
public:
    explicit TF_SelectPozKor(QWidget* parent = nullptr);

protected:
    DbRows pobierz() override;
    void zapiszWiersz(DbConnection& c, QTreeWidgetItem* item) override;
};

// The invoices a correction over a period covers.
class TF_SelectFakKorOkr : public TF_SelectLista {
    Q_OBJECT
public:
    explicit TF_SelectFakKorOkr(QWidget* parent = nullptr);
    QLineEdit* Pomin() const { return m_pomin; }
    QCheckBox* WszystkiePlatnika() const { return m_wszystkie; }

protected:
    DbRows pobierz() override;
    void przedZapisem(DbConnection& c) override;
    void zapiszWiersz(DbConnection& c, QTreeWidgetItem* item) override;
    void poZapisie() override;

private:
    QLineEdit* m_pomin = nullptr;
    QCheckBox* m_wszystkie = nullptr;
};

// The packaging to settle on the document.
class TF_SelectOpakowania : public TF_SelectLista {
    Q_OBJECT
public:
    explicit TF_SelectOpakowania(QWidget* parent = nullptr);
    QLineEdit* Ilosc() const { return m_ilosc; }
    // Writes the quantity edit back into the selected row ("0" for text that is no number).
    void IloscWpisana();

protected:
    DbRows pobierz() override;
    // Unticked; the stock-document window ticks them all after loading, the quick-sale window does not.
    bool zaznaczone() const override { return false; }
    void dodano(QTreeWidgetItem* item, const DbRow& r) override;
    bool dwaPrzebiegi() const override { return true; }
    void zapiszWiersz(DbConnection& c, QTreeWidgetItem* item) override;
    void zapiszWierszDrugi(DbConnection& c, QTreeWidgetItem* item) override;

private:
    QLineEdit* m_ilosc = nullptr;
};

// Typed commands that open the pickers for a document.
TF_SelectStaleIndeksy* OtworzStaleIndeksy(const QString& dokUid);
TF_SelectPozKor* OtworzPozycjeDoKorekty(const QString& dokUid);
TF_SelectFakKorOkr* OtworzFakturyKorektyOkresowej(const QString& dokUid);
TF_SelectOpakowania* OtworzOpakowania(const QString& dokUid, bool zaznaczWszystkie);

} // namespace kalvero
