// The stock-document window's operations on a document as a whole: the options menu of the lines level, moving a
// document to another code, and the callbacks the operations' dialogs run. Every database step is one routine
// call in one transaction, so a refusal leaves the document as it was.
#include "FU_DokKalkCene.h"
#include "FU_DokList.h"
#include "FU_DokOperacje.h"
#include "FU_RozliczWode.h"
#include "FU_SelectPozycje.h"
#include "FU_StanyMag.h"
#include "U_Globals.h"
#include "U_MyDB.h"
#include "U_StockOpsDb.h"
#include "U_StockWindowHooks.h"
#include "U_SysExceptions.h"
#include "U_SysVars.h"
#include "U_WinManager.h"

#include <QBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

namespace kalvero {

namespace {

DbConnection& Conn() {
    return MyDB->AdoConn1();
}

// The number of the issue kind comes from SysVars when that object exists and holds a positive
// RD_R; otherwise 2 is used. With no setting loaded, Rozchod(2) is true and Rozchod(1) is false.
bool Rozchod(int rodzaj) {
    return rodzaj == (SysVars && SysVars->RD_R > 0 ? SysVars->RD_R : 2);
}

// Runs one routine of the database in its own transaction.
template <typename F> void WJednejTransakcji(F&& f) {
    // The commit is reached when f returns normally. An exception from f leaves this function with
    // tx uncommitted and goes on to the caller, so code that must run after a refusal has to sit
    // behind Guarded or its own catch.
    DbTransaction tx(Conn());
    f(Conn());
    tx.commit();
}

} // namespace

// Builds the move button and the options button with their menus and puts both at the end of bar;
// host becomes the parent of the buttons. The options menu is filled from a table, and most of its
// behaviour hangs on the object names set here, because the enabling code and the external
// operations find an item by its name.
void TF_DokList::budujOperacje(QBoxLayout* bar, QWidget* host) {
    m_btnPrzenies = new QToolButton(host);
    m_btnPrzenies->setObjectName(QStringLiteral("btnPrzenies"));
    m_btnPrzenies->setText(QStringLiteral("Przenieś"));
    m_btnPrzenies->setToolTip(QStringLiteral("Przenieś dokument do innego kodu"));
    m_btnPrzenies->setPopupMode(QToolButton::InstantPopup);
    m_pmPrzenies = new QMenu(m_btnPrzenies);
    m_pmPrzenies->setObjectName(QStringLiteral("pmPrzeniesDokument"));
    m_btnPrzenies->setMenu(m_pmPrzenies);
    // The target codes depend on the warehouse and code of the current document, so the menu is
    // filled anew each time it is about to open instead of once here.
    connect(m_pmPrzenies, &QMenu::aboutToShow, this,
            [this] { Guarded([this] { MenuPrzeniesDokument(m_pmPrzenies); }); });

    m_btnOpcje = new QToolButton(host);
    m_btnOpcje->setObjectName(QStringLiteral("btnOpcje"));
    m_btnOpcje->setText(QStringLiteral("&A. Opcje"));
    m_btnOpcje->setPopupMode(QToolButton::MenuButtonPopup);
    m_pmOpcje = new QMenu(m_btnOpcje);
    m_pmOpcje->setObjectName(QStringLiteral("pmenuDTSZOptions"));
    m_btnOpcje->setMenu(m_pmOpcje);
    // One entry of the options menu. A null nazwa makes a separator. A null akcja means that the
    // item has no method of its own: it is then recognised by name as the stock window or looked
    // up among the external operations.
    struct Pozycja {
        const char* nazwa;
        const char* tytul;
        void (TF_DokList::*akcja)();
    };
    const Pozycja pozycje[] = {
        {"miStanyMagazynowe", "1. Stany magazynowe", nullptr},
        {"miStaleIndeksy", "2. Stałe indeksy", &TF_DokList::miStaleIndeksyClick},
        {"miPozycjeDoKorekty", "3. Pozycje do korekty", &TF_DokList::miPozycjeDoKorektyClick},
        {"miOpakowaniaDoRozliczenia", "4. Opakowania do rozliczenia", &TF_DokList::miOpakowaniaDoRozliczeniaClick},
        {"miKopiujzprzychodu", "5. Kopiuj z przychodu", &TF_DokList::miKopiujzprzychoduClick},
        {"miPozycjeZlecenia", "6. Pozycje zlecenia", nullptr},
        {"miIndeksySkojarzone", "&7. Rozlicz stały i skojarzony indeks", &TF_DokList::miIndeksySkojarzoneClick},
        {"miRozchodSurowcowDoPW", "&8. Rozchód surowców wg receptur do PW", nullptr},
        {"miROzbijKWoteNaPozycje", "&9. Rozbij kwotę na pozycje dokumentu", &TF_DokList::miROzbijKWoteNaPozycjeClick},
        {"miPobierzZPaletyRegalu", "10. Pobierz z palety/regału", &TF_DokList::miPobierzZPaletyRegaluClick},
        {nullptr, nullptr, nullptr},
        {"miImportDokumentu", "Import dokumentu XML", nullptr},
        {"miImportDokumentuTXT", "Import dokumentu TXT", nullptr},
        {"miImportKolektor", "Import z kolektora CipherLab", nullptr},
        {nullptr, nullptr, nullptr},
        {"miRozliczWode", "Rozliczenie wody", &TF_DokList::miRozliczWodeClick},
    };
    for (const Pozycja& p : pozycje) {
        if (!p.nazwa) {
            m_pmOpcje->addSeparator();
            continue;
        }
        QAction* a = m_pmOpcje->addAction(QString::fromUtf8(p.tytul));
        a->setObjectName(QString::fromLatin1(p.nazwa));
        const QString nazwa = a->objectName();
        // The click handler lives as long as the action, while the table row is gone when this
        // method ends, so the handler gets copies of the method pointer and of the name.
        const auto akcja = p.akcja;
        connect(a, &QAction::triggered, this, [this, akcja, nazwa] {
            Guarded([this, akcja, nazwa] {
                if (akcja) {
                    (this->*akcja)();
                } else if (nazwa == QLatin1String("miStanyMagazynowe")) {
                    // With a current line the stock window opens on the card and item of that line
                    // for this document; with no line it opens without a selection.
                    if (m_poz->active() && !m_poz->isEmpty())
                        PokazStanyDlaPozycji(int(m_poz->fieldByName(QStringLiteral("WK")).asInteger()),
                                             m_poz->fieldByName(QStringLiteral("Indeks")).asString(), m_dokUid);
                    else
                        ShowMyForm(QStringLiteral("TF_StanyMag"));
                } else if (const auto& op = OperacjeDokumentuZewnetrzne().value(nazwa)) {
                    // A name with no registered operation yields an empty entry that tests false,
                    // and the click then does nothing. The same lookup decides in
                    // pmenuDTSZOptionsPopup whether the item is enabled at all.
                    op(this, m_dokUid);
                }
            });
        });
    }
    connect(m_pmOpcje, &QMenu::aboutToShow, this, [this] { pmenuDTSZOptionsPopup(); });
    // The button itself (not its arrow) reads the document list again.
    connect(m_btnOpcje, &QToolButton::clicked, this, [this] {
        Guarded([this] {
            if (m_level < 2)
                return;
            // The level is remembered before SetFilter(2) runs, so that the return to the lines
            // depends on where the user was and not on what the call leaves in m_level.
            const int level = m_level;
            SetFilter(2);
            if (level == 3)
                SetFilter(3);
        });
    });
    bar->addWidget(m_btnPrzenies);
    bar->addWidget(m_btnOpcje);
    // This has to come after the items and the aboutToShow connection above: budujEksporty
    // searches the finished menu for its insertion point, and its own aboutToShow handler must run
    // after pmenuDTSZOptionsPopup, which sets the export entries too. Qt calls handlers in the
    // order they were connected.
    budujEksporty();
}

QString TF_DokList::InfoLine() const {
    return m_labInfo ? m_labInfo->text() : QString();
}

void TF_DokList::budujEksporty() {
    // The document's exports, done by the exchange library when it is there: in the period button's menu, and
    // again beside the imports in the options menu, where a user looks for what is done with the document.
    const std::pair<const char*, const char*> pozycje[] = {
        {"miEksportDokumentu", "Eksport dokumentu"},
        {"miEksportDokumentuBezCenZakupu", "Eksport dokumentu bez cen zakupu"},
        {"miExportDokumentuTXTkomplet", "Eksport dokumentu - txt komplet"},
    };
    // Adds the three exports to a menu in front of the action przed, or at its end when przed is
    // null. The suffix keeps the object names of the two copies apart, while the click handler
    // captures the name without it, since that is the key of the external operation.
    auto dodaj = [this, &pozycje](QMenu* menu, QAction* przed, const QString& przyrostek) {
        QList<QAction*> eksporty;
        for (const auto& [nazwa, tytul] : pozycje) {
            const QString n = QString::fromLatin1(nazwa);
            auto* a = new QAction(QString::fromUtf8(tytul), menu);
            a->setObjectName(n + przyrostek);
            menu->insertAction(przed, a);
            eksporty << a;
            connect(a, &QAction::triggered, this, [this, n] {
                Guarded([this, n] {
                    if (const auto& op = OperacjeDokumentuZewnetrzne().value(n); op && !m_dokUid.isEmpty())
                        op(this, m_dokUid);
                });
            });
        }
        // Connected after the menu's own handler, so these entries follow the current document each time.
        connect(menu, &QMenu::aboutToShow, this, [this, eksporty, przyrostek] {
            // The suffix is cut off again to get the key: miEksportDokumentu_Opcje loses the 6
            // characters of _Opcje and becomes miEksportDokumentu. With an empty suffix nothing is
            // cut. An entry needs both a current document and a registered operation.
            for (QAction* a : eksporty)
                a->setEnabled(!m_dokUid.isEmpty() &&
                              OperacjeDokumentuZewnetrzne().value(a->objectName().chopped(przyrostek.size())));
        });
    };
    m_btnOkres->menu()->addSeparator();
    dodaj(m_btnOkres->menu(), nullptr, QString());
    // The exports go in front of whatever follows the collector import, which is the separator
    // before the water settlement. If that import were missing or stood last, the pointer would
    // stay null and the exports would be appended; the loop bound keeps i + 1 inside the list.
    QAction* poImportach = nullptr;
    const QList<QAction*> opcje = m_pmOpcje->actions();
    for (qsizetype i = 0; i + 1 < opcje.size(); ++i)
        if (opcje[i]->objectName() == QLatin1String("miImportKolektor"))
            poImportach = opcje[i + 1];
    dodaj(m_pmOpcje, poImportach, QStringLiteral("_Opcje"));
}

void TF_DokList::pmenuDTSZOptionsPopup() {
    const bool rozchod = Rozchod(m_rodzaj);
    const bool jest = !m_dokUid.isEmpty();
    m_pmOpcje->findChild<QAction*>(QStringLiteral("miKopiujzprzychodu"))
        ->setText(rozchod ? QStringLiteral("5. Kopiuj z przychodu") : QStringLiteral("5. Klonuj przychód"));
    // Every item is set from the state of this moment, both ways: a menu first opened with no document must offer
    // its items once a document is current.
    static const QStringList tylkoRozchod = {QStringLiteral("miIndeksySkojarzone"),
                                             QStringLiteral("miRozchodSurowcowDoPW"),
                                             QStringLiteral("miPobierzZPaletyRegalu"), QStringLiteral("miRozliczWode"),
                                             QStringLiteral("miOpakowaniaDoRozliczenia")};
    // Operations of subsystems not present in this program stay disabled.
    static const QStringList zewnetrzne = {QStringLiteral("miPozycjeZlecenia"), QStringLiteral("miRozchodSurowcowDoPW"),
                                           QStringLiteral("miImportDokumentu"), QStringLiteral("miImportDokumentuTXT"),
                                           QStringLiteral("miImportKolektor")};
    for (QAction* a : m_pmOpcje->actions()) {
        if (a->isSeparator())
            continue;
        const QString n = a->objectName();
        // A current document is the general condition, and the branches below replace it for the
        // items with rules of their own. Stock levels need no document, corrections need a
        // correction document, and the items of tylkoRozchod need an issue.
        bool wlaczona = jest;
        if (n == QLatin1String("miStanyMagazynowe"))
            wlaczona = IsFormClassBuilt(QStringLiteral("TF_StanyMag"));
        else if (n == QLatin1String("miPozycjeDoKorekty"))
            wlaczona = jest && m_jestKorekta;
        else if (tylkoRozchod.contains(n))
            wlaczona = jest && rozchod;
        // This test can only take an item away. miRozchodSurowcowDoPW stands in both lists, so it
        // needs a document, an issue and a registered operation together.
        if (zewnetrzne.contains(n) && !OperacjeDokumentuZewnetrzne().value(n))
            wlaczona = false;
        a->setEnabled(wlaczona);
    }
}

void TF_DokList::MenuPrzeniesDokument(QMenu* menu) {
    // Clearing the menu also deletes the actions it owns together with their connections, so
    // repeated openings do not pile up old targets. The heading and the separator are added before
    // the check, so they show even without a document.
    menu->clear();
    QAction* tytul = menu->addAction(QStringLiteral("Docelowe kody dokumentów"));
    tytul->setObjectName(QStringLiteral("miDoceloweKody"));
    menu->addSeparator();
    if (m_dokUid.isEmpty() || !m_dok->active() || m_dok->isEmpty())
        return;
    const int nrMag = int(m_dok->fieldByName(QStringLiteral("Nr_Mag")).asInteger());
    const int kodDok = int(m_dok->fieldByName(QStringLiteral("KodDok")).asInteger());
    for (const DbRow& r : StockOpsDb::KodyDoPrzeniesienia(Conn(), nrMag, kodDok)) {
        const int kod = int(r.integer(QStringLiteral("KodDok")));
        QAction* a = menu->addAction(QStringLiteral("%1. %2 - %3")
                                         .arg(kod)
                                         .arg(r.str(QStringLiteral("Symbol")), r.str(QStringLiteral("Nazwa"))));
        a->setData(kod);
        connect(a, &QAction::triggered, this, [this, kod] { Guarded([this, kod] { PrzeniesDokument(kod); }); });
    }
}

void TF_DokList::PrzeniesDokument(int kodDocelowy) {
    if (m_dokUid.isEmpty() || !m_dok->active() || m_dok->isEmpty())
        return;
    // The key values of the document are copied from the row before the transaction starts. The
    // list is read again after the commit; a refusal leaves by exception before SetFilter, so the
    // list then stays as it is.
    const QString uid = m_dokUid;
    const int nrMag = int(m_dok->fieldByName(QStringLiteral("Nr_Mag")).asInteger());
    const int kodDok = int(m_dok->fieldByName(QStringLiteral("KodDok")).asInteger());
    const int nrDok = int(m_dok->fieldByName(QStringLiteral("Nr_dokum")).asInteger());
    WJednejTransakcji(
        [&](DbConnection& c) { StockOpsDb::PrzeniesDokument(c, uid, nrMag, kodDok, nrDok, kodDocelowy); });
    SetFilter(2);
}

void TF_DokList::poWejsciuWPozycje() {
    if (m_level != 3 || !m_nowyZapisany)
        return;
    // The flag is dropped before any dialog opens, so the follow-up steps run once for a newly
    // saved header, even if this method is entered again meanwhile. Both steps can follow one
    // another for the same document when it is a correction that also names an order.
    m_nowyZapisany = false;
    // A correction just saved: what it corrects is picked right away.
    if (m_dokUid == m_rememberedDok && m_jestKorekta && m_maKorygowanyDok)
        miPozycjeDoKorektyClick();
    // A header that names a production order: its items are offered for the new document right away.
    if (m_dokUid.isEmpty() || m_dok->fieldByName(QStringLiteral("NrZlecenia")).asString().trimmed().isEmpty())
        return;
    if (const auto& op = OperacjeDokumentuZewnetrzne().value(QStringLiteral("miPozycjeZlecenia")))
        op(this, m_dokUid);
}

// Before the lines level is left, an issue that still has the packaging flag set is checked for
// packaging left to settle. The flag is cleared in miOpakowaniaDoRozliczeniaClick, so once the
// packaging has been opened, leaving does not ask for it again.
void TF_DokList::przedWyjsciemZPozycji() {
    if (m_level != 3 || !m_opakowaniaDoRozliczenia || !Rozchod(m_rodzaj) || m_dokUid.isEmpty())
        return;
    const QString uid = m_dokUid;
    bool doRozliczenia = false;
    RunOptional(QStringLiteral("TF_DokList.OpakowaniaDoRozliczenia"), [&] {
        // One row whose Ilosc differs from Jest is enough. The amounts are compared as optional
        // values, so an empty amount is not equal to zero: 10 against 10 is settled, while 10
        // against an empty Jest opens the packaging.
        for (const DbRow& r : StockOpsDb::ListaOpakowan(Conn(), uid))
            doRozliczenia = doRozliczenia || r.money(QStringLiteral("Ilosc")) != r.money(QStringLiteral("Jest"));
    });
    if (doRozliczenia)
        miOpakowaniaDoRozliczeniaClick();
}

void TF_DokList::miStaleIndeksyClick() {
    if (!m_dokUid.isEmpty())
        OtworzStaleIndeksy(m_dokUid);
}

void TF_DokList::miPozycjeDoKorektyClick() {
    if (m_dokUid.isEmpty() || !m_jestKorekta || !m_maKorygowanyDok)
        return;
    // A correction of type 2 covers a period, so its invoices are picked; the other types pick
    // lines of the corrected document.
    if (m_dok->fieldByName(QStringLiteral("TypKorekty")).asInteger() == 2)
        OtworzFakturyKorektyOkresowej(m_dokUid);
    else
        OtworzPozycjeDoKorekty(m_dokUid);
}

void TF_DokList::miOpakowaniaDoRozliczeniaClick() {
    if (m_dokUid.isEmpty())
        return;
    OtworzOpakowania(m_dokUid, true);
    m_opakowaniaDoRozliczenia = false;
}

void TF_DokList::miKopiujzprzychoduClick() {
    if (m_dokUid.isEmpty())
        return;
    const bool rozchod = Rozchod(m_rodzaj);
    Tf_KopiujPozycjePrzychodu dlg(this);
    // The dialog gets the copying as a callback, so the choice is made there while the transaction
    // and the refresh stay in KopiujPozycjePrzychodu. The second argument is true when the current
    // document is not an issue, which is the case the window titles as cloning.
    dlg.Ustaw(m_dokUid, !rozchod,
              [this](const QString& uid, bool nowyNr) { return KopiujPozycjePrzychodu(uid, nowyNr); });
    dlg.setWindowTitle(rozchod ? QStringLiteral("Kopiuj dokument przychodowy")
                               : QStringLiteral("Klonuj dokument przychodowy"));
    dlg.exec();
}

bool TF_DokList::KopiujPozycjePrzychodu(const QString& sourceUid, bool nowyNrPartii) {
    if (sourceUid.isEmpty() || m_dokUid.isEmpty())
        return false;
    const QString uid = m_dokUid;
    bool ok = Guarded([&] {
        WJednejTransakcji([&](DbConnection& c) {
            StockOpsDb::KopiujPozycjePrzychodu(c, G().CurrentMag, sourceUid, uid, G().CurrentUser, nowyNrPartii);
        });
    });
    // The refresh runs in a Guarded of its own because the rows are already committed: a failure
    // while reading the list must not turn the result into false and suggest that nothing was
    // copied. At level 3 the lines are read again, otherwise the documents.
    if (ok)
        Guarded([this] { SetFilter(m_level == 3 ? 3 : 2); });
    return ok;
}

void TF_DokList::miIndeksySkojarzoneClick() {
    if (m_dokUid.isEmpty())
        return;
    const QString uid = m_dokUid;
    // There is no Guarded here because the options menu already calls this method inside one. A
    // refusal therefore skips the closing status and the refresh of the lines.
    UstawStatus(QStringLiteral("Rozliczanie stałych i skojarzonych indeksów..."));
    WJednejTransakcji([&](DbConnection& c) { StockOpsDb::RozliczStalyIndeks(c, uid); });
    UstawStatus(QStringLiteral("OK"));
    SetFilter(3);
}

void TF_DokList::miROzbijKWoteNaPozycjeClick() {
    if (m_dokUid.isEmpty())
        return;
    Tf_RozbijKwoteNaPozycje dlg(this);
    // value() gives a null pointer when no labNetto is registered among the totals, and the dialog
    // then gets an empty text. The amount is passed as the text on the label, not read from the
    // database.
    const QLabel* netto = m_sumy.value(QStringLiteral("labNetto"));
    dlg.Ustaw(m_dokUid, netto ? netto->text() : QString(),
              [this](const QString& kwota) { RozbijKwoteNaPozycje(kwota); });
    dlg.exec();
}

void TF_DokList::RozbijKwoteNaPozycje(const QString& kwota) {
    if (kwota.isEmpty() || m_dokUid.isEmpty())
        return;
    const QString uid = m_dokUid;
    // The two Guarded calls are separate steps: the lines are read again when the split has been
    // committed, and a failed refresh does not undo it.
    if (Guarded([&] { WJednejTransakcji([&](DbConnection& c) { StockOpsDb::RozbijKwote(c, uid, kwota); }); }))
        Guarded([this] { SetFilter(m_level == 3 ? 3 : 2); });
}

void TF_DokList::miPobierzZPaletyRegaluClick() {
    if (m_dokUid.isEmpty())
        return;
    Tf_KopiujPaleteRegal dlg(this);
    dlg.Ustaw([this](const QString& regal) { return KopiujPaleteRegal(regal); });
    dlg.exec();
}

bool TF_DokList::KopiujPaleteRegal(const QString& paletaRegal) {
    if (paletaRegal.isEmpty() || m_dokUid.isEmpty())
        return false;
    const QString uid = m_dokUid;
    // This follows the pattern of KopiujPozycjePrzychodu: the result covers the transaction alone,
    // and the refresh comes after it under its own Guarded.
    const bool ok = Guarded([&] {
        WJednejTransakcji([&](DbConnection& c) {
            StockOpsDb::KopiujPaleteRegal(c, G().CurrentMag, uid, G().CurrentUser, paletaRegal);
        });
    });
    if (ok)
        Guarded([this] { SetFilter(m_level == 3 ? 3 : 2); });
    return ok;
}

void TF_DokList::miRozliczWodeClick() {
    if (m_dokUid.isEmpty() || !m_dok->active() || m_dok->isEmpty())
        return;
    auto* w = qobject_cast<TF_RozliczWode*>(ShowMyForm(QStringLiteral("TF_RozliczWode")));
    if (!w)
        return;
    // The window's document, client and date have to be filled before PobierzStany, which takes no
    // arguments.
    w->DokUID = m_dokUid;
    w->IDOdbiorcy = int(m_dok->fieldByName(QStringLiteral("IDOdbiorcy")).asInteger());
    w->DataDokumentu = m_dok->fieldByName(QStringLiteral("Data_wystawienia")).asDate();
    w->PobierzStany();
    if (m_level == 3)
        SetFilter(3);
}

void TF_DokList::KalkulujCene() {
    if (!m_poz->active() || m_poz->isEmpty())
        return;
    auto* w = qobject_cast<TF_DokKalkCene*>(ShowMyForm(QStringLiteral("TF_DokKalkCene")));
    if (!w)
        return;
    auto pole = [this](const char* f) { return m_poz->fieldByName(QString::fromLatin1(f)); };
    // The UID is kept by value in the callback, because the calculator is a separate window and
    // the current line can change before the prices come back.
    const QString linia = pole("UID").asString();
    w->UstawZapis([this, linia](Currency netto, Currency brutto) {
        // The line may have moved meanwhile: the prices belong to the line the calculator was opened for.
        if (!m_poz->active() || m_poz->fieldByName(QStringLiteral("UID")).asString() != linia)
            return;
        if (!m_poz->isEditing())
            m_poz->edit();
        // Both prices are set on the fields directly. The handlers that derive one sale price from
        // the other react to typing alone, so the pair from the calculator is kept as given.
        // Nothing is posted here; the line stays in edit.
        m_poz->fieldByName(QStringLiteral("CenaZbytuBrutto")).setCurrency(brutto);
        m_poz->fieldByName(QStringLiteral("CenaZbytuNetto")).setCurrency(netto);
    });
    w->Wczytaj(int(pole("WK").asInteger()), pole("Indeks").asString(), pole("WybranaDostawaUID").asString(),
               pole("Cena").asCurrency().value_or(Currency()), pole("IloscBrutto").asString());
}

} // namespace kalvero
