/*
 * Imports item cards from a text file and, when a warehouse document is set and the user asks for
 * it, adds the lines to that document too. UstawPlik and SetAsortyment supply the file and the
 * assortment, and odswiezWykonaj enables the import once both are there. btnExecuteClick hands
 * these and the options to TZorv_ImportDokMagFromTXT, shows its progress and then reports the
 * skipped and the already imported lines. The assortment comes through a callback on a tree shared
 * with the rest of the program, which the destructor has to detach.
 */
#include "FU_ImportIndeks.h"

#include "FU_Dialog.h"
#include "U_AsortTreeUi.h"
#include "U_ImportDokMagFromTXT.h"
#include "U_Languages.h"
#include "U_MyDB.h"
#include "U_RegPrefs.h"
#include "U_SysExceptions.h"
#include "U_WinManager.h"
#include "U_WymianaDialogi.h"
#include "U_WymianaPostep.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kalvero {

namespace {

// A fixed section, used by the constructor, the destructor and the file dialog alike, so what one
// saves the others find.
QString Sekcja() {
    return QStringLiteral("WinPrefs\\F_ImportIndeks");
}

QPushButton* Przycisk(const QString& text, const QString& name, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    return b;
}

QCheckBox* Pole(const QString& text, const QString& name, QWidget* parent) {
    auto* c = new QCheckBox(text, parent);
    c->setObjectName(name);
    return c;
}

} // namespace

// The signals are connected last and to clicked, so the states set from code here do not run the
// handlers. That is why cbDestClick is called directly to give m_lblDest its first text.
TF_ImportIndeks::TF_ImportIndeks(QWidget* parent)
    : TDataWindow(QStringLiteral("F_ImportIndeks"), QStringLiteral("Import z pliku tekstowego"), parent) {
    auto* root = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    m_lblSourceFile = new QLabel(this);
    m_lblSourceFile->setObjectName(QStringLiteral("lblSourceFile"));
    m_lblSourceFile->setFrameShape(QFrame::StyledPanel);
    m_lblSourceFile->setMinimumWidth(320);
    auto* btnFile = Przycisk(QStringLiteral("..."), QStringLiteral("btnFileOpen"), this);
    btnFile->setFixedWidth(32);
    m_lblDest = new QLabel(this);
    m_lblDest->setObjectName(QStringLiteral("lblDest"));
    m_labAsort = new QLabel(this);
    m_labAsort->setObjectName(QStringLiteral("labStanWart_Asort"));
    m_labAsort->setFrameShape(QFrame::StyledPanel);
    auto* btnAsort = Przycisk(QStringLiteral("..."), QStringLiteral("btnStanWart_Asort"), this);
    btnAsort->setFixedWidth(32);
    m_segmenty = new QComboBox(this);
    m_segmenty->setObjectName(QStringLiteral("dbSegmenty"));
    g->addWidget(new QLabel(QStringLiteral("Źródło"), this), 0, 0);
    g->addWidget(m_lblSourceFile, 0, 1);
    g->addWidget(btnFile, 0, 2);
    g->addWidget(new QLabel(QStringLiteral("Cel"), this), 1, 0);
    g->addWidget(m_lblDest, 1, 1, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Asortyment"), this), 2, 0);
    g->addWidget(m_labAsort, 2, 1);
    g->addWidget(btnAsort, 2, 2);
    g->addWidget(new QLabel(QStringLiteral("Cennik segmentowy"), this), 3, 0);
    g->addWidget(m_segmenty, 3, 1, 1, 2);
    root->addLayout(g);
    m_cbHeader = Pole(QStringLiteral("plik posiada wiersz nagłówkowy"), QStringLiteral("cbHeader"), this);
    m_cbDest = Pole(QStringLiteral("Tylko kartoteka opisowa"), QStringLiteral("cbDest"), this);
    m_cbPoprawiajNazwe = Pole(QStringLiteral("aktualizuj nazwę i opis dla istniejącego indeksu"),
                              QStringLiteral("cbPoprawiajNazwe"), this);
    m_cbCenaZbytuBrutto = Pole(QStringLiteral("cena zbytu podana brutto"), QStringLiteral("cbCenaZbytuBrutto"), this);
    for (QCheckBox* c : {m_cbHeader, m_cbDest, m_cbPoprawiajNazwe, m_cbCenaZbytuBrutto})
        root->addWidget(c);
    root->addStretch();
    auto* b = new QHBoxLayout;
    m_btnExecute = Przycisk(QStringLiteral("&Wykonaj"), QStringLiteral("btnExecute"), this);
    auto* btnCancel = Przycisk(QStringLiteral("&Zamknij"), QStringLiteral("btnCancel"), this);
    b->addStretch();
    b->addWidget(m_btnExecute);
    b->addWidget(btnCancel);
    root->addLayout(b);

    // Opened from the main menu: cards only, and that cannot be changed.
    m_cbDest->setChecked(true);
    // Stays disabled until UstawDokument is given a document.
    m_cbDest->setEnabled(false);
    m_btnExecute->setEnabled(false);
    m_cbCenaZbytuBrutto->setChecked(ReadRegValue(Sekcja(), QStringLiteral("CenaZbytuBrutto")) == QLatin1String("T"));
    // Added outside the guarded query, so the list has this blank entry whatever the query does.
    m_segmenty->addItem(QString(), QString());
    RunGuarded(this, [this] {
        // The name is what the user sees; the symbol travels as the item's data and is what
        // btnExecuteClick passes on.
        for (const DbRow& r : ListaSegmentow(MyDB->AdoConn1()))
            m_segmenty->addItem(r.str(QStringLiteral("Nazwa")), r.str(QStringLiteral("SymbolRynku")));
    });
    cbDestClick();

    connect(btnFile, &QPushButton::clicked, this, [this] { Guarded([this] { btnFileOpenClick(); }); });
    connect(btnAsort, &QPushButton::clicked, this, [this] { Guarded([this] { btnStanWart_AsortClick(); }); });
    connect(m_btnExecute, &QPushButton::clicked, this, [this] { Guarded([this] { btnExecuteClick(); }); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { CloseMyForm(this); });
    for (QCheckBox* c : {m_cbDest, m_cbPoprawiajNazwe, m_cbCenaZbytuBrutto})
        connect(c, &QCheckBox::clicked, this, [this] { cbDestClick(); });
}

// The check boxes can still be read here: child widgets are deleted by the base class after this
// body has run. The price option is saved at this point and not on each click. The callback is
// cleared when this window has installed one, because it holds this window's pointer.
TF_ImportIndeks::~TF_ImportIndeks() {
    WriteRegValue(Sekcja(), QStringLiteral("CenaZbytuBrutto"),
                  m_cbCenaZbytuBrutto->isChecked() ? QStringLiteral("T") : QStringLiteral("N"));
    // The shared tree must not call into this window once it is gone.
    if (m_wybieramAsortyment)
        TMyAsortTree::Instance()->OnSelect = nullptr;
}

// Returns to cards only, even if the user had chosen otherwise for an earlier document. With a
// document the box becomes available and can be unchecked; with an empty identifier it is locked.
// The identifier is used when the import starts.
void TF_ImportIndeks::UstawDokument(const QString& docUid) {
    m_docUid = docUid;
    m_cbDest->setChecked(true);
    m_cbDest->setEnabled(!docUid.isEmpty());
    cbDestClick();
}

// Checked means cards only. btnExecuteClick passes the opposite of this box as the last argument
// of Run, so the label and the import have to read it the same way.
void TF_ImportIndeks::cbDestClick() {
    m_lblDest->setText(m_cbDest->isChecked() ? QStringLiteral("Kartoteka")
                                             : QStringLiteral("Kartoteka + dokument magazynowy"));
}

// The chosen assortment is recognised by its name, so a node with an empty name would leave the
// button disabled.
void TF_ImportIndeks::odswiezWykonaj() {
    m_btnExecute->setEnabled(!m_asortNazwa.isEmpty() && !m_plik.isEmpty());
}

// Takes the path as given; the file is first read when the import runs, and a problem with it
// shows up then.
void TF_ImportIndeks::UstawPlik(const QString& path) {
    m_plik = path;
    m_lblSourceFile->setText(path);
    odswiezWykonaj();
}

void TF_ImportIndeks::btnFileOpenClick() {
    const QString plik = WybierzPlik(this, TPytanieOPlik::Otworz, QStringLiteral("Wskaż źródły plik tekstowy"),
                                     ZapamietanyFolder(Sekcja(), QStringLiteral("dirImport")),
                                     QStringLiteral("Pliki tekstowe (*.csv *.txt)"), QStringLiteral("csv"));
    // A cancelled dialog keeps the file chosen before and the remembered folder.
    if (plik.isEmpty())
        return;
    ZapamietajFolder(Sekcja(), QStringLiteral("dirImport"), plik);
    UstawPlik(plik);
}

// The handler has to be in place before the tree is shown, since the choice arrives through it and
// not as a result of ShowTree. The flag tells the destructor that there is a handler to remove.
void TF_ImportIndeks::btnStanWart_AsortClick() {
    TMyAsortTree* t = TMyAsortTree::Instance();
    t->OnSelect = [this](TMyAsortTree*, const TNodeData& node) { SetAsortyment(node); };
    m_wybieramAsortyment = true;
    t->ShowTree(nullptr, -1);
}

// Keeps the parts the importer needs and shows them. It runs from the tree's callback, so it may
// come more than once while the window is open; the last choice counts.
void TF_ImportIndeks::SetAsortyment(const TNodeData& node) {
    m_asortyment = node.Asortyment;
    m_asortNazwa = node.Nazwa;
    m_asortSciezka = node.AsortNamePath;
    // The path and the name go in by one call of arg, so a "%3" inside the path would stay as text
    // and not be taken for the name's place.
    m_labAsort->setText(QStringLiteral("%1  %2%3").arg(node.Asortyment).arg(node.AsortNamePath, node.Nazwa));
    m_labAsort->setToolTip(node.AsortNamePath + node.Nazwa);
    odswiezWykonaj();
}

void TF_ImportIndeks::btnExecuteClick() {
    // Tested before anything else, so a user with read-only access gets a message and no file is
    // read.
    if (AccessLevel() == AccessReadOnly) {
        ShowWarning(GetMsg(QStringLiteral("MSGBOX_2")));
        return;
    }
    if (!m_btnExecute->isEnabled())
        return;
    // Read outside the try: if this throws, no progress has been shown yet and there is nothing to
    // hide.
    const QByteArray data = CzytajPlikImportu(m_plik);
    TZorv_ImportDokMagFromTXT imp(MyDB->AdoConn1(), m_docUid);
    const QString sep = ReadRegValue(QStringLiteral("Config"), QStringLiteral("Separator CSV"));
    // Takes the first character of the setting, so "," gives ','. A missing or unreadable setting
    // falls back to ';', and the test for empty text comes first because at(0) needs a character.
    imp.Separator = sep.isEmpty() || sep == PrefsOperationError ? QLatin1Char(';') : sep.at(0);
    imp.Plik = m_plik;
    imp.Asortyment = m_asortyment;
    imp.AsortymentNazwa = m_asortNazwa;
    imp.AsortNamePath = m_asortSciezka;
    imp.SymbolRynku = m_segmenty->currentData().toString();
    imp.Postep = [](int done, int total, const QString& text) { PokazPostep(done, total, text); };
    // The progress display has to go away on failure as well. The handler hides it and passes the
    // same exception on, so the caller's handling still sees the original error.
    try {
        imp.Run(data, m_cbHeader->isChecked(), m_cbCenaZbytuBrutto->isChecked(), m_cbPoprawiajNazwe->isChecked(),
                !m_cbDest->isChecked());
    } catch (...) {
        UkryjPostep();
        throw;
    }
    UkryjPostep();
    // Copied from the importer, which ends with this method. When Run throws, this line is not
    // reached and the record of the previous import remains.
    Protokol = imp.Protokol;
    // The summary with the counts appears when lines were skipped. With 10 lines processed and 2
    // skipped, it names both numbers and then lists the 2 entries, separated by blank lines.
    if (!Protokol.isEmpty())
        ShowError(QStringLiteral("Przetworzono %1 pozycji, dodano %2 nowych indeksów, poprawiono %3 indeksów.\n"
                                 "Wiersze pominięte (%4):\n\n")
                      .arg(imp.Przetworzone)
                      .arg(imp.Nowe)
                      .arg(imp.Poprawione)
                      .arg(Protokol.size()) +
                  Protokol.join(QStringLiteral("\n\n")));
    // A file read again: the user learns which of its lines the document held and were not added again.
    if (const QString juz =
            KomunikatJuzZaimportowanych(int(imp.JuzZaimportowane.size()), imp.Przetworzone, imp.JuzZaimportowane);
        !juz.isEmpty())
        ShowInformation(juz);
}

} // namespace kalvero
