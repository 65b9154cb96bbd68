#pragma once

#include "U_DataWindow.h"

#include <QDate>
#include <optional>

class QPushButton;
class QTreeWidget;

namespace kalvero {

// "Poprawa kursu waluty": offers a document in a foreign currency the rate it takes (the newest stored rate
// dated before the document's day) among the currency's stored rates, and hands the choice to the database
// through the session variable 'KursDlaDokSprz'. Created once and reused; it closes only through its two
// buttons, once it is ready.
class TF_DokPoprawKursyWalut : public TDataWindow {
    Q_OBJECT
public:
    explicit TF_DokPoprawKursyWalut(QWidget* parent = nullptr);
    ~TF_DokPoprawKursyWalut() override;

    // Shows the window for a document (see PoprawKursDokumentu).
    void Pokaz(const QString& waluta, const QString& uid, bool modal, const QDate& data);
    // Reads the currency's rates again and chooses the document's rate.
    void WczytajIWybierz();

    bool Gotowy() const { return m_gotowy; }
    // The ID of the rate the list has chosen.
    std::optional<int> WybranyKurs() const;
    QTreeWidget* lstDzien() const { return m_lista; }
    QPushButton* btnZmien() const { return m_zmien; }
    QPushButton* btnPozostaw() const { return m_pozostaw; }

signals:
    // The user chose: the window has closed.
    void zamkniete();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void ustawGotowy(bool gotowy);
    void poPokazaniu();
    void zakoncz(const QString& wartosc);

    QTreeWidget* m_lista = nullptr;
    QPushButton* m_zmien = nullptr;
    QPushButton* m_pozostaw = nullptr;
    QDate m_data;
    QString m_waluta;
    QString m_uid;
    QDate m_najnowszy;
    bool m_gotowy = false;
    bool m_zamykanie = false;
};

extern TF_DokPoprawKursyWalut* F_DokPoprawKursyWalut;

// The program's document-rate window: the one made at start (MakeDokPoprawKursyWalut), or made now.
TF_DokPoprawKursyWalut* DokPoprawKursyWalut();
// The master data's body of PoprawKursDokumentu.
void PokazPoprawKursuDokumentu(const QString& waluta, const QString& uid, bool modal, const QDate& data);

} // namespace kalvero
