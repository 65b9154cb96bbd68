// The line's client item code: after a quantity the client's codes of the item are asked for; one code is taken at
// once, and a chosen code gives the line's quantity in the client's unit and the price of one client unit.
#include "FU_DokList.h"
#include "U_Globals.h"
#include "U_LiniaDokumentuUi.h"
#include "U_WinManager.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace kalvero {

// The client-code row's list and unit label, the last answer and the price remembered at the quantity.
struct TF_DokList::TIndeksKlientaPozycji : public QObject {
    explicit TIndeksKlientaPozycji(TF_DokList* w) : QObject(w), w(w) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if ((watched == edKod || watched == cbKody) && event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_F2) {
            w->Guarded([] { ShowMyForm(QStringLiteral("TF_tsl_ObceIndeksy")); });
            return true;
        }
        if (watched == edKod && event->type() == QEvent::FocusIn)
            kodPrzyWejsciu = edKod->text().trimmed();
        return QObject::eventFilter(watched, event);
    }

    TF_DokList* w;
    QLineEdit* edKod = nullptr;
    QComboBox* cbKody = nullptr;
    QLabel* labJM = nullptr;
    std::optional<Currency> cena; // the line's price when its quantity was entered
    bool cenaZapamietana = false; // a quantity was entered on this line: an emptied code gives its price back
    QString kodPrzyWejsciu;       // the code when its field was entered: leaving it unchanged changes nothing
};

void TF_DokList::budujIndeksKlienta() {
    m_ik = new TIndeksKlientaPozycji(this);
    TIndeksKlientaPozycji& k = *m_ik;
    QWidget* row = m_wiersze.value(QStringLiteral("dsrow_indeksklienta"));
    auto* h = qobject_cast<QHBoxLayout*>(row->layout());
    k.edKod = qobject_cast<QLineEdit*>(m_pola.value(QStringLiteral("indeksklienta")));
    k.edKod->setToolTip(QStringLiteral("Wpisz wartość, lub wciśnij F2 aby dodać"));
    k.cbKody = new QComboBox(row);
    k.cbKody->setObjectName(QStringLiteral("cbIndeksyKlienta"));
    k.cbKody->setMinimumWidth(160);
    h->insertWidget(h->indexOf(k.edKod) + 1, k.cbKody);
    k.labJM = new QLabel(row);
    k.labJM->setObjectName(QStringLiteral("labJMKlienta"));
    k.labJM->setVisible(false);
    h->insertWidget(h->indexOf(m_pola.value(QStringLiteral("iloscklienta"))) + 1, k.labJM);
    k.edKod->installEventFilter(m_ik);
    k.cbKody->installEventFilter(m_ik);
    connect(k.edKod, &QLineEdit::editingFinished, this, [this] {
        Guarded([this] {
            const QString kod = m_ik->edKod->text().trimmed();
            if (kod.compare(m_ik->kodPrzyWejsciu, Qt::CaseInsensitive) == 0)
                return;
            m_ik->kodPrzyWejsciu = kod;
            IndeksKlientaZmieniony();
        });
    });
    connect(k.cbKody, qOverload<int>(&QComboBox::activated), this, [this](int i) {
        Guarded([this, i] {
            if (!pozycjaEdytowana() || i < 0)
                return;
            m_poz->fieldByName(QStringLiteral("IndeksKlienta")).setValue(m_ik->cbKody->itemData(i).toString());
            IndeksKlientaZmieniony();
        });
    });
}

void TF_DokList::indeksKlientaPozycji() {
    if (!m_ik)
        return;
    m_linia.WyczyscIndeksyKlienta();
    m_ik->cbKody->clear();
    m_ik->labJM->setVisible(false);
    m_ik->cena.reset();
    m_ik->cenaZapamietana = false;
    m_ik->kodPrzyWejsciu =
        m_poz->active() ? m_poz->fieldByName(QStringLiteral("IndeksKlienta")).asString().trimmed() : QString();
}

void TF_DokList::PobierzIndeksKlienta() {
    if (!m_ik || !pozycjaEdytowana() || m_iloscZProgramu)
        return;
    TIndeksKlientaPozycji& k = *m_ik;
    const TField& il = m_poz->fieldByName(QStringLiteral("IloscBrutto"));
    const QString indeks = m_poz->fieldByName(QStringLiteral("Indeks")).asString().trimmed();
    if (il.isNull() || indeks.isEmpty())
        return;
    const TField& cena = m_poz->fieldByName(QStringLiteral("Cena"));
    k.cena = cena.isNull() ? std::nullopt : std::optional<Currency>(cena.asCurrency());
    k.cenaZapamietana = true;
    const QString staryKod = m_poz->fieldByName(QStringLiteral("IndeksKlienta")).asString().trimmed();
    m_linia.WyczyscIndeksyKlienta();
    k.cbKody->clear();
    k.labJM->setVisible(false);
    m_poz->fieldByName(QStringLiteral("IndeksKlienta")).clear();
    k.kodPrzyWejsciu.clear();
    TField& iloscKlienta = m_poz->fieldByName(QStringLiteral("IloscKlienta"));
    if (!WierszWidoczny(QStringLiteral("dsrow_"), QStringLiteral("IndeksKlienta"))) {
        iloscKlienta.setValue(il.asString());
        return;
    }
    const int wk = int(m_poz->fieldByName(QStringLiteral("WK")).asInteger());
    const QList<TIndeksKlientaLinii>& kody = m_linia.ZaladujIndeksyKlienta(m_dokUid, wk, indeks, il.asString(), k.cena);
    // A line that already carries a client code holds the price of one client unit: remember it per our unit, or
    // taking the code again would convert it a second time.
    if (!staryKod.isEmpty() && k.cena) {
        for (const TIndeksKlientaLinii& r : kody)
            if (r.indeks.compare(staryKod, Qt::CaseInsensitive) == 0 && r.PrzelicznikJM() && r.MianownikJM()) {
                k.cena = *k.cena * *r.MianownikJM() / *r.PrzelicznikJM();
                m_linia.ZaladujIndeksyKlienta(m_dokUid, wk, indeks, il.asString(), k.cena);
                break;
            }
    }
    PokazIndeksyKlienta(k.cbKody, m_linia, [](const TIndeksKlientaLinii& r) {
        return QStringLiteral("%1  %2 %3").arg(r.indeks, r.iloscKlienta, r.jm);
    });
    if (kody.isEmpty())
        iloscKlienta.setValue(il.asString());
    else if (kody.size() == 1) {
        m_poz->fieldByName(QStringLiteral("IndeksKlienta")).setValue(kody.first().indeks);
        IndeksKlientaZmieniony();
    }
}

void TF_DokList::IndeksKlientaZmieniony() {
    if (!m_ik || !pozycjaEdytowana())
        return;
    TIndeksKlientaPozycji& k = *m_ik;
    k.labJM->setVisible(false);
    TField& iloscKlienta = m_poz->fieldByName(QStringLiteral("IloscKlienta"));
    iloscKlienta.clear();
    TField& cena = m_poz->fieldByName(QStringLiteral("Cena"));
    const QString kod = m_poz->fieldByName(QStringLiteral("IndeksKlienta")).asString().trimmed();
    k.kodPrzyWejsciu = kod;
    if (kod.isEmpty()) {
        iloscKlienta.setValue(m_poz->fieldByName(QStringLiteral("IloscBrutto")).value());
        // A line whose quantity was not entered now keeps its price: there is no price to give back.
        if (!k.cenaZapamietana)
            return;
        if (k.cena)
            cena.setCurrency(*k.cena);
        else
            cena.clear();
    } else if (!m_linia.IndeksyKlienta().isEmpty()) {
        // The chosen code's own row: several codes convert by different units. A code not in the answer takes the
        // first row.
        const int znaleziony = m_linia.IndeksKlienta(kod);
        const int i = qMax(0, znaleziony);
        const TIndeksKlientaLinii* r = &m_linia.IndeksyKlienta().at(i);
        k.cbKody->setCurrentIndex(znaleziony >= 0 ? i : -1);
        iloscKlienta.setValue(r->iloscKlienta);
        if (r->cenaKlienta)
            cena.setCurrency(*r->cenaKlienta);
        else
            cena.clear();
        k.labJM->setText(r->jm);
        k.labJM->setVisible(true);
    } else {
        return;
    }
    // The price changed: the gross price and the price tools follow as after a typed price.
    CenaWpisana();
}

} // namespace kalvero
