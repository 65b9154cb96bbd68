/*
 * Issues an accounting note that corrects the wording of an invoice: the text as it was, the text
 * after the change, and a recipient. UstawFakture has to run first, as it loads the invoice's
 * details and the initial recipient; the two insert menus then paste those details into the texts
 * through Wstaw. Edits and recipient checks end in updateButton, which decides whether Wystaw may
 * run. Wystaw stores the note, keeps its id in m_idNoty for FillReportParams, previews the report
 * and closes the window.
 */
#include "FU_Nota.h"

#include "FU_Dialog.h"
#include "FU_Search.h"
#include "U_DateField.h"
#include "U_Globals.h"
#include "U_MyDB.h"
#include "U_SalesDb.h"
#include "U_Sounds.h"
#include "U_SysExceptions.h"
#include "U_WinManager.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace kalvero {

namespace {
constexpr int kMaxText = 500;

// QPlainTextEdit has no length limit of its own, so the text is cut after each change: pasting 600
// characters into an empty edit leaves the first 500. The blocker stops setPlainText from
// triggering this slot again, and the cursor is moved because setPlainText returns it to the
// start.
void limit(QPlainTextEdit* e) {
    QObject::connect(e, &QPlainTextEdit::textChanged, e, [e] {
        const QString t = e->toPlainText();
        if (t.size() > kMaxText) {
            const QSignalBlocker b(e);
            e->setPlainText(t.left(kMaxText));
            e->moveCursor(QTextCursor::End);
        }
    });
}
} // namespace

TF_Nota::TF_Nota(QWidget* parent)
    : TDataWindow(QStringLiteral("F_Nota"), QStringLiteral("Wystawianie noty księgowej"), parent) {
    auto* v = new QVBoxLayout(this);
    auto* info = new QGroupBox(QStringLiteral("Nota do faktury "));
    auto* il = new QHBoxLayout(info);
    m_lblInfo = new QLabel;
    m_lblInfo->setObjectName(QStringLiteral("lblInfoOFa"));
    QFont f = m_lblInfo->font();
    f.setBold(true);
    m_lblInfo->setFont(f);
    il->addWidget(m_lblInfo);
    v->addWidget(info);
    auto* g = new QGridLayout;
    g->addWidget(new QLabel(QStringLiteral("Data wystawienia:")), 0, 0);
    m_data = new TDateField(Clock::workDate());
    m_data->setObjectName(QStringLiteral("dtpDataWystawienia"));
    m_data->setFieldLabel(QStringLiteral("Data wystawienia"));
    m_data->setCheck(PeriodCheck());
    g->addWidget(m_data, 0, 1, Qt::AlignLeft);
    g->addWidget(new QLabel(QStringLiteral("Treść na fakturze:")), 1, 0, Qt::AlignTop);
    m_przed = new QPlainTextEdit;
    m_przed->setObjectName(QStringLiteral("edTrescPrzed"));
    // Connected before the updateButton slot further down, and Qt calls slots in order of
    // connection, so the button is judged on the shortened text.
    limit(m_przed);
    g->addWidget(m_przed, 1, 1);
    auto* wstaw = new QPushButton(QStringLiteral("wstaw"));
    wstaw->setObjectName(QStringLiteral("btnWstawOpis"));
    g->addWidget(wstaw, 1, 2, Qt::AlignTop);
    g->addWidget(new QLabel(QStringLiteral("Odbiorca noty:")), 2, 0);
    auto* odb = new QHBoxLayout;
    m_edOdb = new QLineEdit;
    m_edOdb->setObjectName(QStringLiteral("dbEdIDOdbiorcy"));
    // Nine digits give at most 999999999, which fits an int. Empty text is valid too, so
    // editingFinished still fires for it and SprawdzOdbiorce drops the recipient.
    m_edOdb->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,9}")), m_edOdb));
    m_edOdb->setFixedWidth(80);
    auto* szukaj = new QPushButton(QStringLiteral("Szukaj"));
    szukaj->setObjectName(QStringLiteral("btnIDOdbiorcy"));
    m_labNazwa = new QLabel;
    m_labNazwa->setObjectName(QStringLiteral("labNazwaFirmy"));
    m_labNazwa->hide();
    odb->addWidget(m_edOdb);
    odb->addWidget(szukaj);
    odb->addWidget(m_labNazwa, 1);
    g->addLayout(odb, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("Treść po zmianie:")), 3, 0, Qt::AlignTop);
    m_po = new QPlainTextEdit;
    m_po->setObjectName(QStringLiteral("edTrescPo"));
    limit(m_po);
    g->addWidget(m_po, 3, 1);
    auto* wstawPo = new QPushButton(QStringLiteral("wstaw"));
    wstawPo->setObjectName(QStringLiteral("btnWstawOpisPo"));
    g->addWidget(wstawPo, 3, 2, Qt::AlignTop);
    v->addLayout(g, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_btnWystaw = new QPushButton(QStringLiteral("&Wystaw"));
    m_btnWystaw->setObjectName(QStringLiteral("btnWystaw"));
    m_btnWystaw->setEnabled(false);
    auto* zamknij = new QPushButton(QStringLiteral("&Zamknij"));
    zamknij->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(m_btnWystaw);
    buttons->addWidget(zamknij);
    v->addLayout(buttons);

    auto* before = new QMenu(this);
    before->setObjectName(QStringLiteral("pmenuPozycjeNoty"));
    // Each string is both the menu caption and the key Wstaw compares, so a change here needs the
    // same change there. Capturing the pointer is sound because string literals live as long as
    // the program.
    for (const char* item : {"Nazwa firmy", "Nazwa firmy odbiorcy noty", "Adres", "Adres firmy odbiorcy noty",
                             "Termin i forma płatności", "NIP", "NIP odbiorcy noty"})
        before->addAction(QString::fromUtf8(item), this, [this, item] { Wstaw(0, QString::fromUtf8(item)); });
    auto* after = new QMenu(this);
    after->setObjectName(QStringLiteral("pmenuPozycjeNotyPo"));
    for (const char* item : {"Nazwa firmy", "Nazwa firmy odbiorcy noty", "Adres", "Adres odbiorcy noty",
                             "Termin i forma płatności", "NIP odbiorcy noty", "NIP"})
        after->addAction(QString::fromUtf8(item), this, [this, item] { Wstaw(1, QString::fromUtf8(item)); });
    connect(wstaw, &QPushButton::clicked, this,
            [before, wstaw] { before->popup(wstaw->mapToGlobal(QPoint(0, wstaw->height()))); });
    connect(wstawPo, &QPushButton::clicked, this,
            [after, wstawPo] { after->popup(wstawPo->mapToGlobal(QPoint(0, wstawPo->height()))); });
    connect(m_przed, &QPlainTextEdit::textChanged, this, [this] { updateButton(); });
    connect(m_po, &QPlainTextEdit::textChanged, this, [this] { updateButton(); });
    connect(m_edOdb, &QLineEdit::editingFinished, this, [this] { SprawdzOdbiorce(); });
    connect(szukaj, &QPushButton::clicked, this, [szukaj] {
        if (F_Search)
            F_Search->ShowSearch(QStringLiteral("tblKlienci"), false, szukaj);
    });
    connect(m_btnWystaw, &QPushButton::clicked, this, [this] { Guarded([this] { Wystaw(); }); });
    connect(zamknij, &QPushButton::clicked, this, [this] { CloseWindow(); });
    RememberSize(640, 460);
}

// The invoice's details are cleared first, so a document that is not found leaves none from the
// previous one. Setting the edit's text does not emit editingFinished, hence the direct call to
// SprawdzOdbiorce. The two texts are left untouched.
void TF_Nota::UstawFakture(const QString& uid, int idOdbiorcy) {
    m_uid = uid;
    m_nazwa.clear();
    m_adres.clear();
    m_nip.clear();
    m_platnosc.clear();
    m_lblInfo->clear();
    if (MyDB) {
        if (const auto d = DokumentDoNoty(MyDB->AdoConn1(), uid)) {
            m_nazwa = d->nazwaFirmy;
            m_adres = d->adres;
            m_nip = d->nip;
            m_platnosc = d->platnosc;
            m_lblInfo->setText(d->nrFa);
        }
    }
    m_edOdb->setText(QString::number(idOdbiorcy));
    SprawdzOdbiorce();
}

// Looks up the typed recipient and keeps the name, address and tax number for Wstaw. Text that is
// not a number is looked up as -1. Without a client the stored details are emptied and the name
// label hidden, and that hidden state is what updateButton reads as "no recipient".
void TF_Nota::SprawdzOdbiorce() {
    bool ok = false;
    const int id = m_edOdb->text().trimmed().toInt(&ok);
    std::optional<TKlientSprz> k;
    if (MyDB)
        RunOptional("TF_Nota.SprawdzOdbiorce", [&] { k = KlientSprz(MyDB->AdoConn1(), ok ? id : -1); });
    if (!k) {
        PlaySoundCode(QStringLiteral("2"));
        m_labNazwa->clear();
        m_labNazwa->hide();
        m_nazwaOdb.clear();
        m_adresOdb.clear();
        m_nipOdb.clear();
    } else {
        m_labNazwa->setText(k->nazwa);
        m_labNazwa->show();
        m_nazwaOdb = k->nazwa;
        m_adresOdb = k->ulica + QLatin1Char(' ') + k->kodPocztowy + QLatin1Char(' ') + k->miasto;
        m_nipOdb = k->nip;
    }
    updateButton();
}

// Needs both texts to hold more than white space and a recipient that was found. It asks isHidden
// and not isVisible, because isVisible is false for every child until the window itself is shown,
// and the recipient may be set before that.
void TF_Nota::updateButton() {
    m_btnWystaw->setEnabled(!m_przed->toPlainText().trimmed().isEmpty() && !m_po->toPlainText().trimmed().isEmpty() &&
                            !m_labNazwa->isHidden());
}

// Appends the chosen detail to the end of a text, not at the cursor; memo 0 is the text before the
// change, any other value the text after it. An unknown item adds nothing but the trimming.
void TF_Nota::Wstaw(int memo, const QString& item) {
    QPlainTextEdit* e = memo == 0 ? m_przed : m_po;
    QString text;
    bool trimBefore = false;
    if (item == QLatin1String("Nazwa firmy"))
        text = m_nazwa, trimBefore = memo == 1;
    else if (item == QLatin1String("Nazwa firmy odbiorcy noty"))
        text = m_labNazwa->text();
    else if (item == QLatin1String("Adres"))
        text = m_adres;
    else if (item == QLatin1String("Adres firmy odbiorcy noty") || item == QLatin1String("Adres odbiorcy noty"))
        text = m_adresOdb, trimBefore = memo == 1;
    else if (item == QStringLiteral("Termin i forma płatności"))
        text = m_platnosc;
    else if (item == QLatin1String("NIP"))
        text = m_nip, trimBefore = memo == 1;
    else if (item == QLatin1String("NIP odbiorcy noty"))
        text = m_nipOdb;
    QString t = e->toPlainText();
    // With trimBefore the old text loses its outer white space first, so "NIP: " plus a number has
    // one space between them. Otherwise only the joined result is trimmed, and a space already
    // ending the old text stays beside the added one.
    if (trimBefore)
        e->setPlainText(t.trimmed() + QLatin1Char(' ') + text);
    else
        e->setPlainText((t + QLatin1Char(' ') + text).trimmed());
}

// Returns the new note's id, or 0 when nothing was issued; in that case the window stays open with
// its texts.
int TF_Nota::Wystaw() {
    if (!m_btnWystaw->isEnabled() || !MyDB)
        return 0;
    // A date still refused in its field issues nothing: the note would take the last date the field read.
    if (!m_data->confirm())
        return 0;
    bool ok = false;
    const int id = m_edOdb->text().trimmed().toInt(&ok);
    if (!ok)
        return 0;
    // The id goes into the member before the preview is requested, because FillReportParams takes
    // it from there.
    m_idNoty = DodajNote(MyDB->AdoConn1(), m_data->date(), id, m_uid, m_przed->toPlainText(), m_po->toPlainText());
    if (m_idNoty <= 0)
        return 0;
    PreviewOwnReport(QStringLiteral("TR_Nota"));
    // Copied to a local so that the return value does not depend on the window after CloseWindow.
    const int id2 = m_idNoty;
    CloseWindow();
    return id2;
}

// Adds the parameter only once a note has been stored; before that the request is left as it came.
void TF_Nota::FillReportParams(TReportRequest& r) const {
    if (m_idNoty > 0)
        r.Params.SetValue(QStringLiteral("IDNoty"), m_idNoty);
}

} // namespace kalvero
