/*
 * Three modal-style dialogs that gather the input for one operation on the current stock document
 * and leave the operation itself to a callback. The caller runs Ustaw() first: it stores the
 * callback, resets the fields and fills the lists from the database, and without it Wykonaj() has
 * nothing to call. Wykonaj(), bound to the default button, reads the widgets and passes the choice
 * on. The two copying dialogs stay open until their callback answers true, while the amount dialog
 * closes once a valid non-zero amount has been handed over. Database reads go through RunGuarded,
 * so a failed query leaves a list short and the dialog still usable.
 */
#include "FU_DokOperacje.h"

#include "FU_Dialog.h"
#include "U_DialogKinds.h"
#include "U_Globals.h"
#include "U_MyDB.h"
#include "U_SessionDb.h"
#include "U_StockOps.h"
#include "U_StockOpsDb.h"
#include "U_SysExceptions.h"
#include "U_SysVars.h"
#include "U_UserPrefs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace kalvero {

namespace {
// The connection is asked for at each use and no reference is kept, so MyDB has to exist whenever
// a list is loaded.
DbConnection& Conn() {
    return MyDB->AdoConn1();
}
} // namespace

// --- copying a receipt ---

Tf_KopiujPozycjePrzychodu::Tf_KopiujPozycjePrzychodu(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("f_KopiujPozycjePrzychodu"));
    setWindowTitle(QStringLiteral("Kopiowanie pozycji z przychodu"));
    auto* form = new QFormLayout(this);
    m_mag = new QComboBox(this);
    m_mag->setObjectName(QStringLiteral("cbMagazyn"));
    m_kod = new QComboBox(this);
    m_kod->setObjectName(QStringLiteral("cbKodDok"));
    m_dok = new QComboBox(this);
    m_dok->setObjectName(QStringLiteral("cbDokument"));
    m_dok->setMinimumContentsLength(30);
    m_ile = new QSpinBox(this);
    m_ile->setObjectName(QStringLiteral("edPobierz"));
    // The spin box holds typed values within 10 to 1000, so the document query gets its count from
    // this range whatever the user enters.
    m_ile->setRange(10, 1000);
    m_ile->setValue(100);
    auto* odswiez = new QPushButton(QStringLiteral("Odśwież"), this);
    odswiez->setObjectName(QStringLiteral("btnOdswiez"));
    auto* ileRow = new QHBoxLayout;
    ileRow->addWidget(m_ile);
    ileRow->addWidget(odswiez);
    ileRow->addStretch();
    m_panNowyNr = new QWidget(this);
    m_panNowyNr->setObjectName(QStringLiteral("panNowyNrPartii"));
    auto* nh = new QHBoxLayout(m_panNowyNr);
    nh->setContentsMargins(0, 0, 0, 0);
    m_nowyNr = new QCheckBox(QStringLiteral("Nie"), m_panNowyNr);
    m_nowyNr->setObjectName(QStringLiteral("cbNowyNrPartii"));
    nh->addWidget(m_nowyNr);
    auto* wykonaj = new QPushButton(QStringLiteral("Wykonaj"), this);
    wykonaj->setObjectName(QStringLiteral("btnWykonaj"));
    wykonaj->setDefault(true);
    form->addRow(QStringLiteral("Z magazynu"), m_mag);
    form->addRow(QStringLiteral("Kod dokumentu"), m_kod);
    form->addRow(QStringLiteral("Dokument"), m_dok);
    form->addRow(QStringLiteral("Pobierz pozycji"), ileRow);
    form->addRow(QStringLiteral("Nowy nr partii"), m_panNowyNr);
    form->addRow(wykonaj);

    // activated() fires for a choice made by the user and not for setCurrentIndex(). The loaders
    // can therefore fill and preselect the combos without setting off one another, and for the
    // same reason each has to call the next one itself.
    connect(m_mag, &QComboBox::activated, this, [this] { WczytajKody(); });
    connect(m_kod, &QComboBox::activated, this, [this] { WczytajDokumenty(); });
    connect(odswiez, &QPushButton::clicked, this, [this] { WczytajDokumenty(); });
    // toggled() also fires when setChecked() changes the state from code, so a change made in
    // Ustaw() passes through here too. It does not fire when the state stays the same.
    connect(m_nowyNr, &QCheckBox::toggled, this, [this](bool on) {
        m_nowyNr->setText(on ? QStringLiteral("Tak") : QStringLiteral("Nie"));
        prefs::Write(QStringLiteral("WinPrefs\\") + objectName(), QStringLiteral("NowyNrPartii"),
                     on ? QStringLiteral("1") : QStringLiteral("0"));
    });
    connect(wykonaj, &QPushButton::clicked, this, [this] { Wykonaj(); });
}

// The document's UID is stored before anything is loaded, because WczytajKody() leads to
// WczytajDokumenty(), which passes it to the query. The lists are emptied first so that a reused
// dialog shows nothing from its previous document.
void Tf_KopiujPozycjePrzychodu::Ustaw(const QString& dokUid, bool przychod, Callback wykonaj) {
    m_dokUid = dokUid;
    m_wykonaj = std::move(wykonaj);
    m_kod->clear();
    m_dok->clear();
    m_mag->clear();
    // Lists that cannot be read are said: left empty they would look like nothing to copy.
    RunGuarded(this, [this] {
        for (const DbRow& r : ListMagsRows(Conn(), G().CurrentUser, G().IsSysAdmin, G().IDMod))
            m_mag->addItem(
                QStringLiteral("%1 - %2").arg(r.str(QStringLiteral("Nr_mag")), r.str(QStringLiteral("Nazwa"))),
                int(r.integer(QStringLiteral("Nr_mag"))));
    });
    // The current warehouse may be absent from the list, for example after a failed read. It is
    // then added with its bare number as the caption, so the findData() below has an entry to
    // select and the code query gets a real warehouse number.
    if (m_mag->findData(G().CurrentMag) < 0)
        m_mag->addItem(QString::number(G().CurrentMag), G().CurrentMag);
    m_mag->setCurrentIndex(m_mag->findData(G().CurrentMag));
    // Only under fixed prices is a receipt of another warehouse worth the same here.
    m_mag->setEnabled(G().MetodaRozchodu == 4);
    // Selecting the warehouse from code does not emit activated(), so the dependent lists are
    // loaded by hand.
    WczytajKody();
    // A new batch number makes sense here just for a receipt with batch tracking on. Otherwise the
    // panel is disabled and the box cleared, whatever the stored preference says, so Wykonaj()
    // passes false.
    const bool partie = G().ProwadzicPartie && przychod;
    m_panNowyNr->setEnabled(partie);
    m_nowyNr->setChecked(partie && prefs::Read(QStringLiteral("WinPrefs\\") + objectName(),
                                               QStringLiteral("NowyNrPartii")) == QLatin1String("1"));
    // Set here as well, because the toggled() handler does not run when the box already had this
    // state.
    m_nowyNr->setText(m_nowyNr->isChecked() ? QStringLiteral("Tak") : QStringLiteral("Nie"));
}

// Second link of the chain warehouse, code, document. Both lower lists are cleared before the
// query, so a warehouse without receipt codes, or a failed read, cannot leave documents of the
// previous warehouse on offer.
void Tf_KopiujPozycjePrzychodu::WczytajKody() {
    m_kod->clear();
    m_dok->clear();
    const int mag = m_mag->currentData().toInt();
    RunGuarded(this, [&] {
        // A width of -4 pads on the right to four characters, so the columns line up in a
        // fixed-width font: code 12 with symbol PZ becomes "12", two spaces, the separating space,
        // "PZ", two spaces, the separating space and the name. The item's data is the numeric code
        // that WczytajDokumenty() reads back.
        for (const DbRow& r : StockOpsDb::KodyPrzychodu(Conn(), mag))
            m_kod->addItem(QStringLiteral("%1 %2 %3")
                               .arg(r.str(QStringLiteral("KodDok")), -4)
                               .arg(r.str(QStringLiteral("Symbol")), -4)
                               .arg(r.str(QStringLiteral("Nazwa"))),
                           int(r.integer(QStringLiteral("KodDok"))));
    });
    if (m_kod->count() > 0) {
        m_kod->setCurrentIndex(0);
        WczytajDokumenty();
    }
}

// Last link of the chain, also run by the refresh button so that a changed count takes effect.
// With no code selected the list is left empty and no query is sent. The UID kept as item data is
// what Wykonaj() hands over.
void Tf_KopiujPozycjePrzychodu::WczytajDokumenty() {
    m_dok->clear();
    if (m_kod->currentIndex() < 0)
        return;
    const int mag = m_mag->currentData().toInt(), kod = m_kod->currentData().toInt();
    RunGuarded(this, [&] {
        for (const DbRow& r : StockOpsDb::DokumentyPrzychodu(Conn(), m_ile->value(), mag, kod, m_dokUid))
            m_dok->addItem(r.str(QStringLiteral("Info")), r.str(QStringLiteral("UID")));
    });
    if (m_dok->count() > 0)
        m_dok->setCurrentIndex(0);
}

// With no document selected the callback is still called, with an empty UID, so it has to handle
// that case itself. Its answer decides: false keeps the dialog open with the choices intact.
void Tf_KopiujPozycjePrzychodu::Wykonaj() {
    const QString uid = m_dok->currentIndex() >= 0 ? m_dok->currentData().toString() : QString();
    if (m_wykonaj && m_wykonaj(uid, m_nowyNr->isChecked()))
        accept();
}

// --- splitting an amount ---

Tf_RozbijKwoteNaPozycje::Tf_RozbijKwoteNaPozycje(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("f_RozbijKwoteNaPozycje"));
    setWindowTitle(QStringLiteral("Rozbijanie kwoty na pozycje"));
    auto* v = new QVBoxLayout(this);
    auto* info = new QLabel(QStringLiteral("Funkcja pozwala rozbić podan kwotę dodając ją\n"
                                           "proporcjonalnie do pozycji dokumentu"),
                            this);
    info->setObjectName(QStringLiteral("labInfo"));
    v->addWidget(info);
    auto* form = new QFormLayout;
    m_suma = new QLabel(this);
    m_suma->setObjectName(QStringLiteral("labSumaNetto"));
    auto* sumaRow = new QHBoxLayout;
    sumaRow->addWidget(m_suma);
    sumaRow->addWidget(new QLabel(QStringLiteral("netto"), this));
    sumaRow->addStretch();
    m_kwota = new QLineEdit(QStringLiteral("0"), this);
    m_kwota->setObjectName(QStringLiteral("edKwota"));
    m_kwota->setAlignment(Qt::AlignRight);
    // Routes the edit's key presses through eventFilter() below, which can drop a character before
    // the edit sees it.
    m_kwota->installEventFilter(this);
    auto* kwotaRow = new QHBoxLayout;
    kwotaRow->addWidget(m_kwota);
    kwotaRow->addWidget(new QLabel(QStringLiteral("netto"), this));
    form->addRow(QStringLiteral("Suma dokumentu"), sumaRow);
    form->addRow(QStringLiteral("Kwota do rozbicia"), kwotaRow);
    v->addLayout(form);
    auto* wykonaj = new QPushButton(QStringLiteral("Wykonaj"), this);
    wykonaj->setObjectName(QStringLiteral("btnWykonaj"));
    wykonaj->setDefault(true);
    v->addWidget(wykonaj, 0, Qt::AlignRight);
    connect(wykonaj, &QPushButton::clicked, this, [this] { Wykonaj(); });
}

// Clears the amount and the stored text from an earlier use, so KwotaTekst() is empty until
// Wykonaj() has read a valid number.
void Tf_RozbijKwoteNaPozycje::Ustaw(const QString& dokUid, const QString& sumaNetto, Callback wykonaj) {
    m_dokUid = dokUid;
    m_wykonaj = std::move(wykonaj);
    m_suma->setText(sumaNetto);
    m_kwota->setText(QStringLiteral("0"));
    m_kwotaTekst.clear();
}

// Filters typed characters by returning true, which stops the event before the edit gets it.
// Pasted text does not come through here as single printable keys, so Wykonaj() parses the whole
// text again.
bool Tf_RozbijKwoteNaPozycje::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_kwota && event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        const QString t = k->text();
        if (k->key() == Qt::Key_Backspace || t.isEmpty() || !t.at(0).isPrint())
            return false; // editing and moving keys, Enter, Esc
        // A selected text is replaced by the key, so it does not count against a second comma or minus.
        QString bez = m_kwota->text();
        // With "12,50" in the edit and ",50" selected, the start is 2 and the length 3, which
        // leaves "12". A typed comma is then judged against "12" and not refused as a second one.
        if (m_kwota->hasSelectedText())
            bez.remove(m_kwota->selectionStart(), m_kwota->selectedText().size());
        // A key that yields more than one character is swallowed too, since the check judges a
        // single character.
        return t.size() != 1 || !ZnakKwotyDozwolony(bez, t.at(0));
    }
    return QDialog::eventFilter(watched, event);
}

// Refuses text that is not a number and then zero, each with its own message, and keeps the dialog
// open in both cases. Just an amount that passes both tests reaches the callback.
void Tf_RozbijKwoteNaPozycje::Wykonaj() {
    const QString tekst = m_kwota->text();
    const std::optional<Currency> kwota = LiczbaZPrzecinkiem(tekst);
    if (!kwota) {
        // Not a number (empty, a lone "-"): the dialog stays.
        ShowDialog(dkBlad, QStringLiteral("'%1' nie jest poprawną liczbą").arg(tekst), dbZamknij, nullptr, 0, QString(),
                   true);
        return;
    }
    // The comma is replaced in a copy, so the edit keeps what was typed: "12,5" is stored as
    // "12.5". This happens before the zero test, so KwotaTekst() can also return a zero that was
    // never handed to the callback.
    m_kwotaTekst = QString(tekst).replace(QLatin1Char(','), QLatin1Char('.'));
    if (kwota->isZero()) {
        ShowDialog(dkInformacja, QStringLiteral("Sprawdź poprawność kwoty do rozbicia"), dbZamknij, nullptr, 0,
                   QString(), true);
        return;
    }
    // The callback returns nothing, so it cannot keep the dialog open: the dialog is accepted as
    // soon as the call comes back.
    if (m_wykonaj)
        m_wykonaj(m_kwotaTekst);
    accept();
}

// --- copying a rack ---

Tf_KopiujPaleteRegal::Tf_KopiujPaleteRegal(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("f_KopiujPaleteRegal"));
    setWindowTitle(QStringLiteral("Kopiowanie pozycji z przychodu"));
    auto* v = new QVBoxLayout(this);
    auto* box = new QGroupBox(QStringLiteral("Dokument"), this);
    box->setObjectName(QStringLiteral("panDokument"));
    auto* bv = new QVBoxLayout(box);
    m_regal = new QComboBox(box);
    m_regal->setObjectName(QStringLiteral("cbRegal"));
    m_regal->setMinimumContentsLength(16);
    bv->addWidget(m_regal);
    v->addWidget(box);
    auto* wykonaj = new QPushButton(QStringLiteral("Wykonaj"), this);
    wykonaj->setObjectName(QStringLiteral("btnWykonaj"));
    wykonaj->setDefault(true);
    v->addWidget(wykonaj, 0, Qt::AlignRight);
    connect(wykonaj, &QPushButton::clicked, this, [this] { Wykonaj(); });
}

// Lists the racks of the current warehouse anew at each call and preselects the first, so the
// default button works at once when there is any rack.
void Tf_KopiujPaleteRegal::Ustaw(Callback wykonaj) {
    m_wykonaj = std::move(wykonaj);
    m_regal->clear();
    RunGuarded(this, [this] { m_regal->addItems(StockOpsDb::Regaly(Conn(), G().CurrentMag)); });
    if (m_regal->count() > 0)
        m_regal->setCurrentIndex(0);
}

// Unlike the receipt dialog, an empty choice is stopped here and the callback is not called. The
// dialog closes on its true answer.
void Tf_KopiujPaleteRegal::Wykonaj() {
    const QString regal = m_regal->currentText();
    if (!regal.isEmpty() && m_wykonaj && m_wykonaj(regal))
        accept();
}

} // namespace kalvero
