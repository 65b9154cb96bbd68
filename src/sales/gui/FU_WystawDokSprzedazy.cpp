/*
 * Issues the sales document of one stock document and then shows or prints it. WystawDokSprzedazy
 * opens the window and UstawDokument loads the stock document, offers the kinds of sales document
 * and lets fill() set defaults from the client's data. Wystaw, run by the button or at once when a
 * sales document already exists, has UtworzDokSprzedazy check the fields and create the document.
 * m_dokSprz ties the steps together: while it is empty the document is still to be created,
 * afterwards it is what gets shown and printed. UstawDokument must therefore run before Wystaw.
 */
#include "FU_WystawDokSprzedazy.h"

#include "FU_Dialog.h"
#include "FU_tbl_DokSprzedazy.h"
#include "U_Common.h"
#include "U_DateText.h"
#include "U_FieldChecks.h"
#include "U_Globals.h"
#include "U_KursDokumentu.h"
#include "U_Languages.h"
#include "U_MainConnection.h"
#include "U_MyDB.h"
#include "U_QuickSaleDb.h"
#include "U_RegPrefs.h"
#include "U_SalesDb.h"
#include "U_SalesIIDb.h"
#include "U_SalesKinds.h"
#include "U_Sounds.h"
#include "U_SysVars.h"
#include "U_TypedDate.h"
#include "U_WinManager.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <optional>
#include <tuple>
#include <utility>

namespace kalvero {

namespace {

// Without SysVars the code itself serves as the name, and since kindCode compares through this
// function the way back still works.
QString kindName(const QString& code) {
    return SysVars ? SysVars->GetValueT(QStringLiteral("DokSp"), code) : code;
}

// The kind combo holds only display names, so the code is found by naming each known code and
// comparing. The comparison is case-sensitive and only the typed side is trimmed. A text that
// matches no name gives an empty code, which UtworzDokSprzedazy refuses.
QString kindCode(const QString& text) {
    for (const QString& k : TypyDokSprz())
        if (kindName(k) == text.trimmed())
            return k;
    return {};
}

// A date typed in any form the program reads; a null date when nothing was typed, nullopt when the text is no
// date (31-02-2026, 5.1.2027): such a date is refused, never left to default to today.
std::optional<QDate> normDate(const QString& text) {
    // Null and nullopt must stay apart: UtworzDokSprzedazy passes a null date on as "none given"
    // but stops on nullopt.
    if (text.trimmed().isEmpty())
        return QDate();
    const QDate d = TypedDate(text);
    // A year below 1900 counts as no date, even when TypedDate could read it.
    if (!d.isValid() || d.year() < 1900)
        return std::nullopt;
    return d;
}

QLineEdit* dateEdit(const QString& name) {
    // Unmasked, so that every form of a date the program reads can be typed.
    auto* e = new QLineEdit;
    e->setObjectName(name);
    e->setFixedWidth(100);
    return e;
}

// An editable combo takes names that are not on its list, so UtworzDokSprzedazy reads its current
// text and not an index.
QComboBox* combo(const QString& name, bool editable) {
    auto* c = new QComboBox;
    c->setObjectName(name);
    c->setEditable(editable);
    c->setMinimumWidth(220);
    if (editable)
        c->setToolTip(QStringLiteral("Wybierz pozycję, lub wciśnij F2 aby dodać"));
    return c;
}

} // namespace

// Builds the controls and their checks only; the lists and values stay empty until UstawDokument
// names a stock document.
TF_WystawDokSprzedazy::TF_WystawDokSprzedazy(QWidget* parent)
    : TDataWindow(QStringLiteral("F_WystawDokSprzedazy"), QStringLiteral("Dokument sprzedaży"), parent) {
    auto* v = new QVBoxLayout(this);
    m_info = new QLabel;
    m_info->setObjectName(QStringLiteral("labDokument"));
    QFont f = m_info->font();
    f.setBold(true);
    m_info->setFont(f);
    v->addWidget(m_info);
    auto* form = new QFormLayout;
    m_cbTyp = combo(QStringLiteral("cbTypDok"), false);
    m_cbTyp->setToolTip(QStringLiteral("Typ dokumentu sprzedaży"));
    form->addRow(QStringLiteral("Typ dokumentu"), m_cbTyp);
    auto* dates = new QHBoxLayout;
    m_edWyst = dateEdit(QStringLiteral("edFaDataWystawienia"));
    m_edSprz = dateEdit(QStringLiteral("edFaDataSprzedazy"));
    m_edZal = dateEdit(QStringLiteral("edFaDataZaliczki"));
    m_okres = combo(QStringLiteral("listOkresDlaVat"), false);
    // Narrows the 220 given by combo(), as this list shares its row with three date fields.
    m_okres->setMinimumWidth(90);
    dates->addWidget(m_edWyst);
    dates->addWidget(new QLabel(QStringLiteral("sprzedaży")));
    dates->addWidget(m_edSprz);
    dates->addWidget(new QLabel(QStringLiteral("data zaliczki")));
    dates->addWidget(m_edZal);
    dates->addWidget(new QLabel(QStringLiteral("Okres dla VAT")));
    dates->addWidget(m_okres);
    dates->addStretch(1);
    form->addRow(QStringLiteral("Data wystawienia"), dates);
    auto* pay = new QHBoxLayout;
    m_sposob = combo(QStringLiteral("listSposobZap"), false);
    m_termin = new QLineEdit;
    m_termin->setObjectName(QStringLiteral("edSposobZapTermin"));
    m_termin->setToolTip(QStringLiteral("Termin dni"));
    m_termin->setFixedWidth(50);
    pay->addWidget(m_sposob);
    pay->addWidget(m_termin);
    pay->addStretch(1);
    form->addRow(QStringLiteral("Sposób zapłaty/termin"), pay);
    auto* recv = new QHBoxLayout;
    m_fakt = combo(QStringLiteral("edFaktureOdebral"), true);
    m_towar = combo(QStringLiteral("edTowarOdebral"), true);
    recv->addWidget(m_fakt);
    recv->addWidget(m_towar);
    form->addRow(QStringLiteral("Fakturę/Towar odebrał"), recv);
    m_pojazd = combo(QStringLiteral("listUprNrRej"), true);
    form->addRow(QStringLiteral("Pojazd"), m_pojazd);
    m_bank = combo(QStringLiteral("edBankWlasny"), false);
    form->addRow(QStringLiteral("Bank"), m_bank);
    m_opis = new QLineEdit;
    m_opis->setMaxLength(255); // as long as the column: typing stops there, nothing is cut later
    m_opis->setObjectName(QStringLiteral("edOpis"));
    form->addRow(QStringLiteral("Opis"), m_opis);
    m_przyczyna = new QLineEdit;
    m_przyczyna->setMaxLength(50);
    m_przyczyna->setObjectName(QStringLiteral("edPrzyczynaKorekty"));
    m_przyczyna->setMaxLength(50);
    form->addRow(QStringLiteral("Przyczyna korekty"), m_przyczyna);
    v->addLayout(form);
    auto* b = new QHBoxLayout;
    m_status = new QLabel(QStringLiteral("OK"));
    m_status->setObjectName(QStringLiteral("panStatusLabel"));
    b->addWidget(m_status, 1);
    m_btn = new QPushButton(QStringLiteral("&A. Sprzedaż"));
    m_btn->setObjectName(QStringLiteral("btnWystawDokSprzedazy"));
    m_btn->setToolTip(QStringLiteral("Sprzedaż"));
    b->addWidget(m_btn);
    auto* close = new QPushButton(QStringLiteral("&Zamknij"));
    close->setObjectName(QStringLiteral("btnZamknij"));
    b->addWidget(close);
    v->addLayout(b);
    v->addStretch(1);
    connect(m_btn, &QPushButton::clicked, this, [this] { Guarded([this] { Wystaw(); }); });
    connect(close, &QPushButton::clicked, this, [this] { CloseWindow(); });
    // Days belong to a payment method, so they go when the method does. Code that sets both must
    // therefore choose the method first and write the days after it, as fill() and the kind
    // handler below do.
    connect(m_sposob, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i < 0)
            m_termin->clear();
    });
    // activated fires on the user's choice only, not on setCurrentIndex, so the defaults made in
    // UstawDokument do not pass through here; fill() works out the sale date for them by the same
    // rule.
    connect(m_cbTyp, &QComboBox::activated, this, [this](int) {
        if (kindCode(m_cbTyp->currentText()) == QLatin1String("Paragon")) {
            // A receipt is preset as paid in cash with 0 days. The days come second, because
            // losing the method would clear them.
            m_sposob->setCurrentIndex(m_sposob->findText(QStringLiteral("Gotówka"), Qt::MatchFixedString));
            m_termin->setText(QStringLiteral("0"));
        }
        m_przyczyna->setEnabled(m_dok.korekta);
        // A correction is dated by the sale of the document it corrects.
        const bool kor = m_cbTyp->currentText().contains(QLatin1String("kor"));
        const QDate sprz = kor && m_dataSprzKor.isValid() ? m_dataSprzKor : m_dataDok;
        m_edSprz->setText(DateText(sprz));
    });
    // A date that is no date, or that its check refuses, is told as it is left, and stays to be corrected.
    for (auto [pole, etykieta] : {std::pair{m_edWyst, "Data wystawienia"}, std::pair{m_edSprz, "sprzedaży"},
                                  std::pair{m_edZal, "data zaliczki"}})
        connect(pole, &QLineEdit::editingFinished, this, [this, pole, etykieta] {
            // The check is fetched each time the field is left, since the one for the sale date
            // depends on the kind chosen at that moment. A valid date is rewritten in the
            // program's own form; an empty field is left empty.
            if (const auto d = ReadTypedDate(pole, QString::fromUtf8(etykieta), true, sprawdzenieDaty(pole));
                d && d->isValid())
                pole->setText(DateText(*d));
        });
    // Days that are no number are told, and stay to be corrected.
    connect(m_termin, &QLineEdit::editingFinished, this, [this] {
        // The number read is dropped: the call is there to tell the user, and UtworzDokSprzedazy
        // reads the text again.
        std::optional<int> dni;
        ReadTypedWhole(m_termin, QStringLiteral("Termin dni"), dni);
    });
    RememberSize(820, 380);
}

// Loads the stock document and resets the window to it; false when the query gives no row. The
// members must be set before the kind list, which is chosen by m_dokSprz and m_dok, and fill()
// comes last because it reads the chosen kind.
bool TF_WystawDokSprzedazy::UstawDokument(const QString& dokTransUid) {
    m_dokTrans = dokTransUid;
    const DbRows rows = DokTransDoWystawienia(MainConnection(), dokTransUid);
    if (rows.isEmpty())
        return false;
    const DbRow& r = rows.first();
    m_klient = int(r.integer(QStringLiteral("IDOdbiorcy")));
    m_waluta = r.str(QStringLiteral("Waluta"));
    m_dataDok = r.date(QStringLiteral("Data_wystawienia"));
    m_dataSprzKor = r.date(QStringLiteral("DokSprz_DataSprz"));
    m_dokSprz = r.str(QStringLiteral("UID_DokSprzedazy"));
    m_dok.rozchod = SysVars ? int(r.integer(QStringLiteral("Rodzaj"))) == SysVars->RD_R
                            : int(r.integer(QStringLiteral("Rodzaj"))) == 2;
    m_dok.fnDok = int(r.integer(QStringLiteral("FnDok")));
    m_dok.detal = r.boolean(QStringLiteral("Detal"));
    m_dok.typKorekty = int(r.integer(QStringLiteral("TypKorekty")));
    m_dok.dokSprzTyp = r.str(QStringLiteral("DokSprz_Typ"));
    // Either sign is enough: a sales document number on the row, or correction type 2. It reads
    // typKorekty, so it must stay below the line that sets it.
    m_dok.korekta = !r.isNull(QStringLiteral("DokSprz_NrDok")) || m_dok.typKorekty == 2;
    m_wkZaliczki = r.boolean(QStringLiteral("Zal"));
    // The first arg call fills %1 to %3 in one pass; %4 is then the lowest marker left and takes
    // the client's number.
    m_info->setText(QStringLiteral("Dokument %1 nr %2 z dnia %3, odbiorca %4")
                        .arg(r.str(QStringLiteral("Symbol")), r.str(QStringLiteral("Nr_dokum")), DateText(m_dataDok))
                        .arg(m_klient));
    m_cbTyp->clear();
    // With a sales document in place only its own kind is offered. If its data cannot be read the
    // list stays empty, and Wystaw stops at its first check.
    if (!m_dokSprz.isEmpty()) {
        if (const auto d = DaneDokSprz(MainConnection(), m_dokSprz))
            m_cbTyp->addItem(kindName(d->typ));
    } else {
        for (const QString& k : DozwoloneTypyDokSprz(m_dok))
            m_cbTyp->addItem(kindName(k));
        // The client's own default kind first, else the code's.
        QString def = MyDB->TypDokSprzKlienta(m_klient);
        if (def.isEmpty())
            def = TypDokSprzKodu(MainConnection(), int(r.integer(QStringLiteral("Nr_Mag"))),
                                 r.value(QStringLiteral("KodDok")));
        // A default that is not among the allowed kinds gives -1, which also undoes Qt's own
        // selection of the first item added. Nothing is then chosen, and Wystaw asks for a kind
        // before going on.
        m_cbTyp->setCurrentIndex(m_cbTyp->findText(kindName(def)));
    }
    fill();
    return true;
}

// Sets the defaults for the loaded document, overwriting what was typed. If the client is not
// found, the method, days and bank are not preset from it, and the lists of persons and vehicles
// are left as they were.
void TF_WystawDokSprzedazy::fill() {
    // A correction is recognised by a lower-case "kor" in the displayed name, not by its code,
    // here as in the kind handler and in Wystaw. Renaming a kind can change how its dates are set.
    const bool kor = m_cbTyp->currentText().contains(QLatin1String("kor"));
    const QDate sprz = kor && m_dataSprzKor.isValid() ? m_dataSprzKor : m_dataDok;
    m_edSprz->setText(DateText(sprz));
    const QDate praca = Clock::workDate();
    // The work date is used once today has reached the stock document's date, otherwise that date
    // itself. For a document of 10 May, opening on 12 May gives the work date, opening on 8 May
    // gives 10 May.
    m_edWyst->setText(DateText((Clock::today() >= m_dataDok ? praca : m_dataDok)));
    m_edZal->setText(m_wkZaliczki ? DateText(praca) : QString());
    m_sposob->clear();
    m_sposob->addItems(QuickSaleDb::SposobyZaplaty(MainConnection()));
    // Qt selects the first item added to an empty combo; without this line a client with no known
    // method would silently get the first on the list.
    m_sposob->setCurrentIndex(-1);
    m_termin->clear();
    if (const auto k = KlientSprz(MainConnection(), m_klient)) {
        m_sposob->setCurrentIndex(m_sposob->findText(k->sposobZaplaty, Qt::MatchFixedString));
        // Days without a method would mean nothing, so they are filled only when the client's
        // method was found on the list.
        if (m_sposob->currentIndex() >= 0)
            m_termin->setText(QString::number(k->dniDoZaplaty));
        m_fakt->clear();
        m_fakt->addItems(OsobyUprawnione(MainConnection(), m_klient, QChar('F')));
        if (k->dataOswiadczenia.isValid())
            m_fakt->addItem(QStringLiteral("Wg oświadczenia z dnia: ") + DateText(k->dataOswiadczenia));
        m_towar->clear();
        m_towar->addItems(OsobyUprawnione(MainConnection(), m_klient, QChar('T')));
        m_pojazd->clear();
        m_pojazd->addItems(PojazdyUprawnione(MainConnection(), m_klient));
        // Must precede wczytajBanki, which looks for this bank in the list it loads.
        m_bankKlienta = k->bankWlasny;
        wczytajBanki();
    }
    m_okres->clear();
    // The blank first entry is what stands selected, so no VAT period is passed unless the user
    // picks one.
    m_okres->addItem(QString());
    for (const DbRow& r : ListaOkresowSpraw(MainConnection()))
        m_okres->addItem(r.str(QStringLiteral("Symbol")));
    m_przyczyna->setEnabled(m_dok.korekta);
}

// Gives the check for one date field, or an empty one when its date is not limited, as for the
// advance date. Callers must test the result before calling it.
TDateCheck TF_WystawDokSprzedazy::sprawdzenieDaty(const QLineEdit* edit) const {
    if (edit == m_edWyst)
        return PeriodCheck(false);
    if (edit == m_edSprz && DataSprzedazyWOkresie(kindCode(m_cbTyp->currentText())))
        return PeriodCheck(true);
    return {};
}

// Chooses the client's bank if it is on the list, else the first one marked as default, else none.
// With banks 4, 7 (default) and 9, a client's bank 9 selects index 2, while a client's bank 5 is
// not found and index 1 is taken.
void TF_WystawDokSprzedazy::wczytajBanki() {
    m_bank->clear();
    int domyslny = -1;
    for (const DbRow& r : QuickSaleDb::BankiWlasne(MainConnection(), G().CurrentMag)) {
        m_bank->addItem(r.str(QStringLiteral("Nazwa")), r.value(QStringLiteral("ID")));
        if (domyslny < 0 && r.boolean(QStringLiteral("Domyslny")))
            domyslny = m_bank->count() - 1;
    }
    const int klienta = m_bankKlienta ? m_bank->findData(m_bankKlienta) : -1;
    m_bank->setCurrentIndex(klienta >= 0 ? klienta : domyslny);
}

// Collects the fields, checks them and creates the document. Returns its UID, or an empty string
// when a field was refused; the reason is then shown and the window stays open for correcting.
QString TF_WystawDokSprzedazy::UtworzDokSprzedazy() {
    // A bank added in "Banki własne" while the window was open is offered at once.
    if (m_bank->count() == 0)
        wczytajBanki();
    TAutoDokSprz a;
    a.nrMag = G().CurrentMag;
    a.typ = kindCode(m_cbTyp->currentText());
    a.uidDokTrans = m_dokTrans;
    for (auto [pole, cel, etykieta] :
         {std::tuple{m_edWyst, &a.dataWystawienia, "Data wystawienia"},
          std::tuple{m_edSprz, &a.dataSprzedazy, "sprzedaży"}, std::tuple{m_edZal, &a.dataZaliczki, "data zaliczki"}}) {
        // Read again as the field's own check reads it: the user may press the button without leaving the field.
        const std::optional<QDate> data = normDate(pole->text());
        // Only a date that was given is checked. "31-02-2026" reads as nullopt and is refused as
        // no date, an empty field goes on as a null date, and a valid date may still be refused by
        // its check. The first refusal ends the loop with the cursor in that field.
        const TDateCheck check = sprawdzenieDaty(pole);
        QString why;
        if (!data)
            why = NoDateText(QString::fromUtf8(etykieta), pole->text());
        else if (const QString poza = data->isValid() && check ? check(*data) : QString(); !poza.isEmpty())
            why = FieldRefusalText(QString::fromUtf8(etykieta), poza);
        if (!why.isEmpty()) {
            m_status->setText(why);
            PlaySoundCode(QStringLiteral("8"));
            pole->setFocus();
            return {};
        }
        *cel = *data;
    }
    a.sposobZaplaty = m_sposob->currentText().trimmed();
    bool termOk = false;
    // An empty text or one like "14 dni" leaves termOk false; 0 is a good value, so the flag and
    // not the number tells a failure.
    a.terminDni = m_termin->text().trimmed().toInt(&termOk);
    a.faktureOdebral = m_fakt->currentText().trimmed();
    a.towarOdebral = m_towar->currentText().trimmed();
    a.nrRej = m_pojazd->currentText().trimmed();
    bool bankOk = false;
    // With no bank selected the data is an invalid QVariant and bankOk turns false.
    a.idBanku = m_bank->currentData().toInt(&bankOk);
    a.okresVat = m_okres->currentText().trimmed();
    a.przyczynaKorekty = m_przyczyna->text().trimmed();
    a.opis = m_opis->text().trimmed();
    a.centrumSprzedazy = G().CentrumSprzedazy;
    if (a.sposobZaplaty.isEmpty() || !termOk || !bankOk || a.typ.isEmpty()) {
        m_status->setText(QStringLiteral("Wprowadź prawidłowe dane do wystawienia dokumentu sprzedaży"));
        // A warehouse without an own bank (a new firm's) leaves the list empty: nothing here can be chosen, so the
        // user is told what is missing and where it is set.
        if (!bankOk && m_bank->count() == 0) {
            ShowDialog(dkBlad, FormatMsg(GetMsg(QStringLiteral("MSGDLG_BrakBankuWlasnego")), {G().CurrentMag}),
                       dbZamknij, nullptr, dbLastShown, QStringLiteral("8"), true);
            return {};
        }
        PlaySoundCode(QStringLiteral("8"));
        return {};
    }
    m_status->setText(QStringLiteral("Tworzenie i drukowanie dokumentu sprzedaży..."));
    // Lets the status text be painted before the creation below holds up the event loop.
    QApplication::processEvents();
    const QString uid = AutoCreateDokSprz(MainConnection(), a);
    m_status->setText(QStringLiteral("OK"));
    return uid;
}

// Creates the sales document if there is none yet, then shows or prints it. Once m_dokSprz is set,
// a further call skips the creation, so one window does not issue the same document twice.
void TF_WystawDokSprzedazy::Wystaw() {
    if (m_cbTyp->currentText().trimmed().isEmpty()) {
        ShowDialog(dkBlad, GetMsg(QStringLiteral("MSGDLG_17")), dbZamknij, nullptr, dbLastShown, QStringLiteral("8"),
                   true);
        return;
    }
    if (m_dok.fnDok != 2) {
        ShowDialog(dkBlad, GetMsg(QStringLiteral("MSGDLG_18")), dbZamknij, nullptr, dbLastShown, QStringLiteral("8"),
                   true);
        return;
    }
    if (m_dokSprz.isEmpty()) {
        if (m_edSprz->text().trimmed().isEmpty())
            return;
        // An issue dated in the month after the sale: the invoice is dated by the issue (not for corrections).
        const QDate sprz = TypedDate(m_edSprz->text());
        // With a sale on 30 April and a stock document of 2 May, the sale date field becomes 2
        // May. The field itself is changed, before UtworzDokSprzedazy reads it.
        if (!m_cbTyp->currentText().contains(QLatin1String("kor")) && sprz.isValid() && IsNextMonth(sprz, m_dataDok))
            m_edSprz->setText(DateText(m_dataDok));
        // A foreign-currency document: the user confirms or changes the rate the sales document takes.
        if (!WalutaKrajowa(m_waluta, SysVars ? SysVars->WAL : QString())) {
            // The rate is settled for the issue date and before the creation, which takes it over.
            // The warning does not end the method: a typed text that is no date is refused by
            // UtworzDokSprzedazy just after.
            const QDate wyst = TypedDate(m_edWyst->text());
            if (wyst.isValid())
                PoprawKursDokumentu(m_waluta, m_dokTrans, true, wyst);
            else
                ShowWarningBox(this, QStringLiteral("Uwaga"), QStringLiteral("Data wystawienia nie jest poprawna"));
        }
        m_dokSprz = UtworzDokSprzedazy();
        if (m_dokSprz.isEmpty())
            return;
    }
    // Its work done, the window goes: left open it would come back over the windows the user moves on to. It goes
    // once the print below has read it, from the event loop.
    QTimer::singleShot(0, this, [this] { CloseMyForm(this); });
    IPrintService* druk = PrintService();
    // With this setting on, or with no print service, the document is only shown.
    if (ReadRegBool(QStringLiteral("Config"), QStringLiteral("ShowDokSprzAfterAutoCreate"), false) || !druk) {
        PokazDokumentSprzedazy(m_dokSprz);
        return;
    }
    // Printed from the sales-documents window opened at it.
    if (PokazDokumentSprzedazy(m_dokSprz))
        druk->Print(TReportRequest::ForOwner(QStringLiteral("TF_tbl_DokSprzedazy")));
}

// Hands over the UID kept by Wystaw, so it is empty until a sales document exists.
void TF_WystawDokSprzedazy::FillReportParams(TReportRequest& r) const {
    FillSalesDocumentRequest(r, m_dokSprz, QString(), 0, -1, false);
}

// The result tells whether the stock document was loaded into the window, not whether a sales
// document was issued: that usually waits for the user's button.
bool WystawDokSprzedazy(const QString& dokTransUid) {
    if (!MyDB || dokTransUid.isEmpty())
        return false;
    auto* w = qobject_cast<TF_WystawDokSprzedazy*>(ShowMyForm(QStringLiteral("TF_WystawDokSprzedazy")));
    if (!w)
        return false;
    bool ok = false;
    w->Guarded([&] { ok = w->UstawDokument(dokTransUid); });
    if (ok && !w->DokSprzedazyUID().isEmpty())
        w->Wystaw(); // a sales document exists: open or print it at once
    return ok;
}

} // namespace kalvero
