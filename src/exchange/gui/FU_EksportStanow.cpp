/*
 * Writes the current warehouse's stock to a text file and, for the data collector, starts the
 * collector's program with it. The constructor builds the window for one of two kinds, restores
 * the saved folder, program and options, and offers just the code option that fits the batch
 * setting. The click handlers change that state and save it, while odswiezWykonaj decides whether
 * the export may run. btnExecuteClick then takes the rows from StanyDoEksportu, formats them for
 * the kind, saves the file and reports the result.
 */
#include "FU_EksportStanow.h"

#include "FU_Dialog.h"
#include "U_Common.h"
#include "U_Globals.h"
#include "U_Kolektor.h"
#include "U_MyDB.h"
#include "U_ProgramKolektora.h"
#include "U_RegPrefs.h"
#include "U_WinManager.h"
#include "U_WymianaDialogi.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kalvero {

// The widgets have to exist before the preferences are read into them, and m_program has to be
// read before odswiezWykonaj judges it. The collector's label, button and check box are created
// for that kind alone; in the Csv window their pointers stay null.
TF_EksportStanow::TF_EksportStanow(Rodzaj rodzaj, QWidget* parent)
    : TDataWindow(rodzaj == Rodzaj::Kolektor ? QStringLiteral("F_EksportKolektor") : QStringLiteral("F_EksportStany"),
                  QStringLiteral("Eksport do pliku tekstowego/kolektora"), parent),
      m_rodzaj(rodzaj) {
    const bool kolektor = rodzaj == Rodzaj::Kolektor;
    auto* root = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    auto* lblSource = new QLabel(this);
    lblSource->setObjectName(QStringLiteral("lblSource"));
    m_lblSourceFldr = new QLabel(this);
    m_lblSourceFldr->setObjectName(QStringLiteral("lblSourceFldr"));
    m_lblSourceFldr->setFrameShape(QFrame::StyledPanel);
    m_lblSourceFldr->setMinimumWidth(320);
    auto* btnFile = new QPushButton(QStringLiteral("..."), this);
    btnFile->setObjectName(QStringLiteral("btnFileOpen"));
    btnFile->setFixedWidth(32);
    g->addWidget(lblSource, 0, 0, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Cel"), this), 1, 0);
    g->addWidget(m_lblSourceFldr, 1, 1);
    g->addWidget(btnFile, 1, 2);
    QPushButton* btnKolektor = nullptr;
    if (kolektor) {
        m_lblKolektorLok = new QLabel(this);
        m_lblKolektorLok->setObjectName(QStringLiteral("lblKolektorLok"));
        m_lblKolektorLok->setFrameShape(QFrame::StyledPanel);
        btnKolektor = new QPushButton(QStringLiteral("..."), this);
        btnKolektor->setObjectName(QStringLiteral("btnKolektorFldr"));
        btnKolektor->setFixedWidth(32);
        g->addWidget(new QLabel(QStringLiteral("Program kolektora"), this), 2, 0);
        g->addWidget(m_lblKolektorLok, 2, 1);
        g->addWidget(btnKolektor, 2, 2);
    }
    root->addLayout(g);
    m_cbDodajKody = new QCheckBox(QStringLiteral("numery partii + kody kreskowe (dla tych co nie mają partii)"), this);
    m_cbDodajKody->setObjectName(QStringLiteral("cbDodajKody"));
    m_cbDodajIndeks = new QCheckBox(QStringLiteral("kody EAN16 + symbol indeksu dla tych co nie mają EAN13"), this);
    m_cbDodajIndeks->setObjectName(QStringLiteral("cbDodajIndeks"));
    root->addWidget(m_cbDodajKody);
    root->addWidget(m_cbDodajIndeks);
    if (kolektor) {
        m_cbNoLoad = new QCheckBox(QStringLiteral("nie ładuj do kolektora"), this);
        m_cbNoLoad->setObjectName(QStringLiteral("cbNoLoad"));
        root->addWidget(m_cbNoLoad);
    }
    root->addStretch();
    auto* b = new QHBoxLayout;
    m_btnExecute = new QPushButton(QStringLiteral("&Wykonaj"), this);
    m_btnExecute->setObjectName(QStringLiteral("btnExecute"));
    auto* btnCancel = new QPushButton(QStringLiteral("&Zamknij"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    b->addStretch();
    b->addWidget(m_btnExecute);
    b->addWidget(btnCancel);
    root->addLayout(b);

    // A failed read is treated like a missing value, so the error marker does not end up as a
    // folder or program path.
    auto zapisany = [this](const QString& name) {
        const QString v = ReadRegValue(sekcja(), name);
        return v == PrefsOperationError ? QString() : v;
    };
    const QString folderPref = kolektor ? QStringLiteral("dirEksportKolektor") : QStringLiteral("dirEksportStany");
    // A saved folder counts only while it still exists as a directory. The substitute chosen below
    // is not saved, so the old preference stays until the user picks another folder.
    m_folder = zapisany(folderPref);
    if (m_folder.isEmpty() || !QFileInfo(m_folder).isDir()) {
        // Exports go to the user's data folder: the program's own may be read-only.
        const QString dir = UserDataDir() + (kolektor ? QStringLiteral("/NovTrans") : QStringLiteral("/Eksporty"));
        // When the subfolder cannot be made, the data folder itself is used.
        m_folder = QDir().mkpath(dir) ? dir : UserDataDir();
    }
    m_lblSourceFldr->setText(m_folder);
    if (kolektor) {
        m_program = zapisany(QStringLiteral("ProgramKolektora"));
        m_lblKolektorLok->setText(m_program.isEmpty() ? QStringLiteral("(brak)") : m_program);
    }
    // Anything but "T" leaves the box unchecked, including a preference that was not saved yet.
    m_cbDodajKody->setChecked(zapisany(QStringLiteral("DodacKodyEAN")) == QLatin1String("T"));
    m_cbDodajIndeks->setChecked(zapisany(QStringLiteral("DodacIndeks")) == QLatin1String("T"));
    const int mag = G().CurrentMag;
    if (G().ProwadzicPartie) {
        lblSource->setText(QStringLiteral("Kartoteka stanów - kody partii, magazyn nr: %1").arg(mag));
        // Hiding alone would not do, because btnExecuteClick reads both boxes: an option saved
        // earlier would still take effect. Unchecking from code emits no clicked signal, so the
        // saved preference is kept for when the batch setting changes.
        m_cbDodajIndeks->setChecked(false);
        m_cbDodajIndeks->hide();
    } else {
        lblSource->setText(QStringLiteral("Kartoteka opisowa - kody EAN 13, magazyn nr: %1").arg(mag));
        m_cbDodajKody->setChecked(false);
        m_cbDodajKody->hide();
    }
    // Sets the first state of the button; later calls follow a new program or a click on
    // m_cbNoLoad.
    odswiezWykonaj();

    connect(btnFile, &QPushButton::clicked, this, [this] { Guarded([this] { btnFileOpenClick(); }); });
    if (btnKolektor)
        connect(btnKolektor, &QPushButton::clicked, this, [this] { Guarded([this] { btnKolektorFldrClick(); }); });
    connect(m_btnExecute, &QPushButton::clicked, this, [this] { Guarded([this] { btnExecuteClick(); }); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { CloseMyForm(this); });
    // Connected to clicked, not toggled, so that the option is written when the user changes it
    // and not when code calls setChecked.
    connect(m_cbDodajKody, &QCheckBox::clicked, this,
            [this] { zapiszOpcje(m_cbDodajKody, QStringLiteral("DodacKodyEAN")); });
    connect(m_cbDodajIndeks, &QCheckBox::clicked, this,
            [this] { zapiszOpcje(m_cbDodajIndeks, QStringLiteral("DodacIndeks")); });
    if (m_cbNoLoad)
        connect(m_cbNoLoad, &QCheckBox::clicked, this, [this] { odswiezWykonaj(); });
}

// The section follows the object name, so a window with another name keeps its own folder and
// options. Renaming the window would lose the saved ones.
QString TF_EksportStanow::sekcja() const {
    return QStringLiteral("WinPrefs\\") + objectName();
}

// The constructor compares with the same "T", so the two places have to agree.
void TF_EksportStanow::zapiszOpcje(QCheckBox* c, const QString& name) {
    WriteRegValue(sekcja(), name, c->isChecked() ? QStringLiteral("T") : QStringLiteral("N"));
}

// A Csv export needs no program. The collector kind needs one that ProgramKolektoraGotowy accepts,
// or the box that skips loading, in which case just the file is made. The test for null covers
// windows without that box.
void TF_EksportStanow::odswiezWykonaj() {
    m_btnExecute->setEnabled(m_rodzaj == Rodzaj::Csv || ProgramKolektoraGotowy(m_program) ||
                             (m_cbNoLoad && m_cbNoLoad->isChecked()));
}

void TF_EksportStanow::btnFileOpenClick() {
    const QString f =
        WybierzPlik(this, TPytanieOPlik::Folder, QStringLiteral("Wskaż folder plików do importu"), m_folder);
    // An empty answer leaves the folder and the preference unchanged.
    if (f.isEmpty())
        return;
    m_folder = f;
    // The names must be the same as folderPref in the constructor, or the choice would not be
    // found when the window opens again.
    WriteRegValue(
        sekcja(),
        m_rodzaj == Rodzaj::Kolektor ? QStringLiteral("dirEksportKolektor") : QStringLiteral("dirEksportStany"), f);
    m_lblSourceFldr->setText(f);
}

// The dialog starts in the folder of the present program, or in the export folder when none is
// set. The button is judged again at the end, since the new program may allow the export or rule
// it out.
void TF_EksportStanow::btnKolektorFldrClick() {
    const QString f = WybierzPlik(this, TPytanieOPlik::Otworz, QStringLiteral("Wskaż program kolektora"),
                                  m_program.isEmpty() ? m_folder : QFileInfo(m_program).absolutePath());
    if (f.isEmpty())
        return;
    m_program = f;
    WriteRegValue(sekcja(), QStringLiteral("ProgramKolektora"), f);
    m_lblKolektorLok->setText(f);
    odswiezWykonaj();
}

void TF_EksportStanow::btnExecuteClick() {
    // The method is public and can be called without the button, so the rule kept in the button's
    // state is tested here too.
    if (!m_btnExecute->isEnabled())
        return;
    const bool kolektor = m_rodzaj == Rodzaj::Kolektor;
    const DbRows rows = StanyDoEksportu(MyDB->AdoConn1(), !kolektor, G().CurrentMag, G().ProwadzicPartie,
                                        G().MetodaRozchodu, m_cbDodajKody->isChecked(), m_cbDodajIndeks->isChecked());
    // Leaves before m_plik is touched, so Plik() still gives the file of an earlier export.
    if (rows.isEmpty()) {
        ShowInformation(QStringLiteral("Nie ma żadnych stanów do wygenerowania"));
        return;
    }
    QStringList obciete;
    // The collector's fields have a fixed width, so values may be cut there and are listed in
    // obciete; for Csv the list stays empty.
    const QByteArray bytes = kolektor ? PlikKolektoraStanow(rows, &obciete) : PlikStanowCsv(rows);
    // Warehouse 3 gives "stany3.txt" or "stany3.csv". The name holds no time, so repeated exports
    // to one folder use the same path.
    m_plik = QDir(m_folder).filePath(QStringLiteral("stany%1.%2").arg(G().CurrentMag).arg(kolektor ? "txt" : "csv"));
    ZapiszPlik(m_plik, bytes);
    // Shown after the file is saved; the cut values do not stop the transfer to the collector.
    if (!obciete.isEmpty())
        ShowWarning(QStringLiteral("Wartości dłuższe niż ich pola w pliku kolektora zostały obcięte:\n") +
                    obciete.join(QLatin1Char('\n')));
    // Testing kolektor first matters: m_cbNoLoad is null in the Csv window.
    if (kolektor && !m_cbNoLoad->isChecked()) {
        // Returns in either case, so the message with the file's path below appears for Csv and
        // for a collector file that is not loaded. A program that did start gets no message here.
        if (UruchomProgramKolektora(this, m_program, {QDir::toNativeSeparators(m_plik)}) ==
            TWynikProgramu::NieUruchomiony)
            ShowInformation(QStringLiteral("Problem z komunikacją z programem kolektora"));
        return;
    }
    ShowInformation(QStringLiteral("Utworzono plik ") + QDir::toNativeSeparators(m_plik));
}

} // namespace kalvero
