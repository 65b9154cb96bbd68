/*
 * Brings the lines of a data collector's text file into a stock document or a stocktaking sheet.
 * The caller first sets the target fields and the file name; then the collector's program writes
 * that file into the source folder, or the user picks one by hand, and both ways end in
 * ImportFile. There the file is read and parsed on a worker thread, booked on the window's thread,
 * and then Zaimportowano is emitted and the protocol shown. The source folder and program path are
 * kept in the user's preferences, while the price option is kept in SysVars.
 */
#include "FU_ImportKolektor.h"

#include "FU_Dialog.h"
#include "RU_ImportKolektor_Prot.h"
#include "U_BladImportu.h"
#include "U_Common.h"
#include "U_DateText.h"
#include "U_Globals.h"
#include "U_Kolektor.h"
#include "U_Languages.h"
#include "U_MyDB.h"
#include "U_ProgramKolektora.h"
#include "U_RegPrefs.h"
#include "U_SysExceptions.h"
#include "U_SysVars.h"
#include "U_WinManager.h"
#include "U_WymianaDialogi.h"
#include "U_WymianaPostep.h"

#include <QCheckBox>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <atomic>
#include <exception>
#include <memory>

namespace kalvero {

namespace {

QString Sekcja() {
    return QStringLiteral("WinPrefs\\F_ImportKolektor");
}

// A stored folder when it exists, else `name` under the user's data folder, made when missing.
QString Folder(const QString& stored, const QString& name) {
    // A stored path counts only while it is still a folder, so one deleted or unplugged since the
    // last run falls through to the default. If the default cannot be created either, the user's
    // data folder itself is returned.
    if (!stored.isEmpty() && QFileInfo(stored).isDir())
        return stored;
    const QString dir = UserDataDir() + QLatin1Char('/') + name;
    return QDir().mkpath(dir) ? dir : UserDataDir();
}

// Turns the PrefsOperationError marker into an empty string, so that callers have one test for
// "nothing stored" and the marker never ends up as a path in m_source or m_program.
QString Zapisany(const QString& name) {
    const QString v = ReadRegValue(Sekcja(), name);
    return v == PrefsOperationError ? QString() : v;
}

// A booked file that could not be renamed is told to the user: the booking stands, and read again the file books
// nothing, since its content says it was booked; it is still best moved away.
void OstrzezNieoznaczony(const QString& path, const TKsiegowanieKolektora& wynik) {
    SysExceptions().LogLocalError(QStringLiteral("TF_ImportKolektor"), QStringLiteral("OznaczZaimportowany"),
                                  QStringLiteral("%1 -> %2: %3").arg(path, wynik.cel, wynik.dlaczego));
    // The three texts go into one arg call, which fills all the places in a single pass. With
    // chained calls, a path holding something like "%2" would itself be taken for a place to fill.
    ShowWarning(QStringLiteral("Pozycje z pliku %1 są zaksięgowane, ale nie można zmienić nazwy pliku na %2 (%3).\n"
                               "Wczytany ponownie, plik nie zostanie zaksięgowany drugi raz. Przenieś lub usuń ten "
                               "plik.")
                    .arg(path, wynik.cel, wynik.dlaczego));
}

} // namespace

TF_ImportKolektor::TF_ImportKolektor(QWidget* parent)
    : TDataWindow(QStringLiteral("F_ImportKolektor"), QStringLiteral("Import z pliku tekstowego"), parent) {
    auto* root = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    m_lblSourceFldr = new QLabel(this);
    m_lblSourceFldr->setObjectName(QStringLiteral("lblSourceFldr"));
    m_lblKolektorLok = new QLabel(this);
    m_lblKolektorLok->setObjectName(QStringLiteral("lblKolektorLok"));
    m_lblDest = new QLabel(this);
    m_lblDest->setObjectName(QStringLiteral("lblDest"));
    for (QLabel* l : {m_lblSourceFldr, m_lblKolektorLok, m_lblDest}) {
        l->setFrameShape(QFrame::StyledPanel);
        l->setMinimumWidth(320);
    }
    auto* btnFile = new QPushButton(QStringLiteral("..."), this);
    btnFile->setObjectName(QStringLiteral("btnFileOpen"));
    btnFile->setFixedWidth(32);
    auto* btnKolektor = new QPushButton(QStringLiteral("..."), this);
    btnKolektor->setObjectName(QStringLiteral("btnKolektorFldr"));
    btnKolektor->setFixedWidth(32);
    g->addWidget(new QLabel(QStringLiteral("Źródło"), this), 0, 0);
    g->addWidget(m_lblSourceFldr, 0, 1);
    g->addWidget(btnFile, 0, 2);
    g->addWidget(new QLabel(QStringLiteral("Program kolektora"), this), 1, 0);
    g->addWidget(m_lblKolektorLok, 1, 1);
    g->addWidget(btnKolektor, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Cel"), this), 2, 0);
    g->addWidget(m_lblDest, 2, 1, 1, 2);
    root->addLayout(g);
    m_cbZbytZeZlecenia =
        new QCheckBox(QStringLiteral("cena zbytu pobierana najpierw ze zlecenia / potem z cennika"), this);
    m_cbZbytZeZlecenia->setObjectName(QStringLiteral("cbZbytZeZlecenia"));
    root->addWidget(m_cbZbytZeZlecenia);
    root->addStretch();
    auto* b = new QHBoxLayout;
    m_btnExecute = new QPushButton(QStringLiteral("&Wykonaj"), this);
    m_btnExecute->setObjectName(QStringLiteral("btnExecute"));
    auto* btnZPliku = new QPushButton(QStringLiteral("&Wykonaj z pliku"), this);
    btnZPliku->setObjectName(QStringLiteral("btnExecuteFromFile"));
    auto* btnCancel = new QPushButton(QStringLiteral("&Zamknij"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    b->addStretch();
    b->addWidget(m_btnExecute);
    b->addWidget(btnZPliku);
    b->addWidget(btnCancel);
    root->addLayout(b);

    m_source = Folder(Zapisany(QStringLiteral("dirImportKolektor")), QStringLiteral("NovTrans"));
    m_lblSourceFldr->setText(m_source);
    // The price option has a use only when batches are kept: without them the box is disabled and
    // unchecked whatever SysVars holds. With them, any stored value other than 0 checks it, and a
    // missing SysVars leaves it clear.
    const bool partie = G().ProwadzicPartie;
    m_cbZbytZeZlecenia->setEnabled(partie);
    m_cbZbytZeZlecenia->setChecked(
        partie && SysVars && SysVars->GetValueI(QStringLiteral("ImpKol"), QStringLiteral("CenaZbytuZeZlecenia")) != 0);
    // The stored path is shown as it is; whether the program can be started is decided by
    // ProgramKolektoraGotowy in odswiezWykonaj, which therefore has to run after m_program is set.
    m_program = Zapisany(QStringLiteral("ProgramKolektora"));
    m_lblKolektorLok->setText(m_program.isEmpty() ? QStringLiteral("(brak: plik wskazuje użytkownik)") : m_program);
    odswiezWykonaj();

    connect(btnFile, &QPushButton::clicked, this, [this] { Guarded([this] { btnFileOpenClick(); }); });
    connect(btnKolektor, &QPushButton::clicked, this, [this] { Guarded([this] { btnKolektorFldrClick(); }); });
    connect(m_btnExecute, &QPushButton::clicked, this, [this] { Guarded([this] { btnExecuteClick(); }); });
    connect(btnZPliku, &QPushButton::clicked, this, [this] { Guarded([this] { btnExecuteFromFileClick(); }); });
    connect(m_cbZbytZeZlecenia, &QCheckBox::clicked, this, [this] { Guarded([this] { cbZbytZeZleceniaClick(); }); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { CloseMyForm(this); });
}

// Must be called after each change of m_program. btnExecuteClick reads the button's state as its
// own precondition, so a stale state would block a good program or let a missing one through.
void TF_ImportKolektor::odswiezWykonaj() {
    m_btnExecute->setEnabled(ProgramKolektoraGotowy(m_program));
}

// Slashes of both kinds become underscores, so "Dok1/2nr5.txt" is kept as "Dok1_2nr5.txt". An
// empty name stays empty, and btnExecuteClick then does nothing.
void TF_ImportKolektor::UstawNazwePliku(const QString& name) {
    // The name is made from a document's symbol and number: it must stay a name inside the source folder.
    m_fileName = QString(name).replace(QLatin1Char('/'), QLatin1Char('_')).replace(QLatin1Char('\\'), QLatin1Char('_'));
    // These two names hold no slash and pass the replacement above, yet joined to the source
    // folder they would mean that folder or its parent instead of a file.
    if (m_fileName == QLatin1String(".") || m_fileName == QLatin1String(".."))
        m_fileName = QStringLiteral("kolektor.txt");
}

void TF_ImportKolektor::UstawCel(const QString& text) {
    m_lblDest->setText(text);
}

QString TF_ImportKolektor::Cel() const {
    return m_lblDest->text();
}

// The new folder is used at once for the next import and as the starting place of the file
// pickers. Cancelling gives an empty path and leaves the field, the preference and the label as
// they were.
void TF_ImportKolektor::btnFileOpenClick() {
    const QString f =
        WybierzPlik(this, TPytanieOPlik::Folder, QStringLiteral("Wskaż folder plików do importu"), m_source);
    if (f.isEmpty())
        return;
    m_source = f;
    WriteRegValue(Sekcja(), QStringLiteral("dirImportKolektor"), f);
    m_lblSourceFldr->setText(f);
}

void TF_ImportKolektor::btnKolektorFldrClick() {
    if (AccessLevel() == AccessReadOnly) {
        ShowWarning(GetMsg(QStringLiteral("MSGBOX_2")));
        return;
    }
    // The picker opens beside the present program, or in the source folder when none is set yet.
    const QString f = WybierzPlik(this, TPytanieOPlik::Otworz, QStringLiteral("Wskaż program kolektora"),
                                  m_program.isEmpty() ? m_source : QFileInfo(m_program).absolutePath());
    if (f.isEmpty())
        return;
    m_program = f;
    WriteRegValue(Sekcja(), QStringLiteral("ProgramKolektora"), f);
    m_lblKolektorLok->setText(f);
    odswiezWykonaj();
}

void TF_ImportKolektor::cbZbytZeZleceniaClick() {
    if (AccessLevel() == AccessReadOnly) {
        // The box has already changed by the time clicked arrives, so a refusal has to turn it
        // back. setChecked does not emit clicked, so this does not call the handler again.
        m_cbZbytZeZlecenia->setChecked(!m_cbZbytZeZlecenia->isChecked());
        ShowWarning(GetMsg(QStringLiteral("MSGBOX_2")));
        return;
    }
    if (SysVars)
        SysVars->SetValueI(QStringLiteral("ImpKol"), QStringLiteral("CenaZbytuZeZlecenia"),
                           m_cbZbytZeZlecenia->isChecked() ? 1 : 0);
}

void TF_ImportKolektor::btnExecuteClick() {
    if (AccessLevel() == AccessReadOnly) {
        ShowWarning(GetMsg(QStringLiteral("MSGBOX_2")));
        return;
    }
    // The method is public and can be called without the button, so the button's state is checked
    // here too. The name is empty until the opener calls UstawNazwePliku, and without it there is
    // no path to hand to the program.
    if (!m_btnExecute->isEnabled() || m_fileName.isEmpty())
        return;
    const QString plik = QDir(m_source).filePath(m_fileName);
    // An older file of that name must not be taken for what the program is about to write; it is kept aside, and
    // so are older ones kept before it.
    if (QFileInfo::exists(plik)) {
        QString cel, why;
        if (!PrzeniesPodWolnaNazwe(plik, QStringLiteral(".poprzedni"), cel, why)) {
            ShowWarning(QStringLiteral("Nie można zmienić nazwy wcześniejszego pliku %1 na %2 (%3). Przenieś lub usuń "
                                       "ten plik i powtórz import.")
                            .arg(plik, cel, why));
            return;
        }
    }
    // The full path is the program's single argument, so the program is told where to write. A
    // failed start is reported, an interrupted run ends quietly, and just a finished run goes on
    // to the file.
    switch (UruchomProgramKolektora(this, m_program, {plik})) {
    case TWynikProgramu::NieUruchomiony:
        ShowInformation(QStringLiteral("Problem z komunikacją z programem kolektora"));
        return;
    case TWynikProgramu::Przerwany:
        return;
    case TWynikProgramu::Zakonczony:
        break;
    }
    // A finished program does not prove that there is a file. As any older file of that name was
    // moved aside above, one found here was written since then.
    if (!QFile::exists(plik)) {
        ShowInformation(QStringLiteral("Program kolektora nie utworzył pliku %1").arg(plik));
        return;
    }
    ImportFile(plik);
}

void TF_ImportKolektor::btnExecuteFromFileClick() {
    if (AccessLevel() == AccessReadOnly) {
        ShowWarning(GetMsg(QStringLiteral("MSGBOX_2")));
        return;
    }
    // This way needs neither the collector's program nor m_fileName, so it works while the other
    // button is disabled. The picked file is imported from where it lies and does not change the
    // stored source folder.
    const QString plik =
        WybierzPlik(this, TPytanieOPlik::Otworz, QString(), m_source, QStringLiteral("pliki tekstowe (*.txt)"));
    if (!plik.isEmpty())
        ImportFile(plik);
}

namespace {

// Reads and parses the collector file on a worker thread; the window's thread meanwhile shows the bytes read and
// keeps painting (input is held back, so nothing starts a second import).
TPlikKolektora WczytajWTle(const QString& fileName) {
    // The worker writes these two while the timer reads them on the window's thread, hence the
    // atomics. The result and the exception are plain variables: they may be read only after
    // wait() has returned.
    std::atomic<qint64> odczytano{0}, rozmiar{0};
    TPlikKolektora plik;
    std::exception_ptr blad;
    std::unique_ptr<QThread> watek(QThread::create([&] {
        // An exception must not leave the thread's function, as that would end the whole program.
        // It is carried over in blad and thrown again on the window's thread.
        try {
            plik = WczytajPlikKolektora(fileName, MaxRozmiarPlikuKolektora, [&](qint64 o, qint64 r) {
                odczytano = o;
                rozmiar = r;
            });
        } catch (...) {
            blad = std::current_exception();
        }
    }));
    QEventLoop petla;
    // Connected before the start so that a very short read is not missed. The loop belongs to the
    // window's thread, so the quit is queued and delivered inside exec, even if the worker ends
    // before exec begins.
    QObject::connect(watek.get(), &QThread::finished, &petla, &QEventLoop::quit);
    QTimer zegar;
    QObject::connect(&zegar, &QTimer::timeout, &petla, [&] {
        // Until the first report the size is 0, and the lower bound of 1 avoids dividing by it.
        // With 512000 of 2048000 bytes read the bar shows 25.
        const qint64 r = qMax<qint64>(1, rozmiar.load());
        PokazPostep(int(odczytano.load() * 100 / r), 100,
                    QStringLiteral("Wczytywanie pliku kolektora %1").arg(fileName));
    });
    PokazPostep(0, 100, QStringLiteral("Wczytywanie pliku kolektora %1").arg(fileName));
    zegar.start(100);
    watek->start();
    petla.exec(QEventLoop::ExcludeUserInputEvents);
    watek->wait();
    zegar.stop();
    UkryjPostep();
    // Thrown only after the timer is stopped and the progress hidden, so a failed read leaves
    // neither behind.
    if (blad)
        std::rethrow_exception(blad);
    return plik;
}

} // namespace

void TF_ImportKolektor::ImportFile(const QString& fileName) {
    // The whole file is parsed before the importer exists, so an unreadable file ends here with
    // nothing booked.
    const TPlikKolektora data = WczytajWTle(fileName);
    {
        TZorv_ImportDokMagKolektorTXT imp(MyDB->AdoConn1());
        imp.Cel.mode = Mode;
        imp.Cel.docUid = DocUID;
        imp.Cel.inwId = InwID;
        imp.Cel.arkusz = SheetNo;
        imp.Cel.startLp = StartLp;
        imp.Cel.nrMag = G().CurrentMag;
        imp.Cel.prowadzicPartie = G().ProwadzicPartie;
        // Mode 2 is the stocktaking sheet and mode 1 the stock document. The batch-state setting
        // is passed on for a sheet alone; for a document it is false whatever the global says.
        imp.Cel.partiaStan = Mode == 2 && G().PartiaStan;
        imp.Postep = [](int done, int total, const QString& text) { PokazPostep(done, total, text); };
        TKsiegowanieKolektora wynik;
        try {
            ZaksiegujPlikKolektora(imp, fileName, data, wynik);
        } catch (const EDatabaseError& e) {
            UkryjPostep();
            // Nothing of this booking was kept (its connection lost, another user's import in its way, a refusal):
            // the user is told so, and that the file may be booked again.
            LogCaughtError(QStringLiteral("TF_ImportKolektor.ImportFile"), std::current_exception());
            ShowError(TekstNieudanegoKsiegowania(e, fileName));
            return;
        } catch (...) {
            // Other exceptions are not explained here: the progress is taken down and they go on
            // to the caller, which for the buttons is the Guarded wrapper.
            UkryjPostep();
            throw;
        }
        UkryjPostep();
        // Leaves before the signal and the protocol, since this call added no lines for the opener
        // to show.
        if (wynik.zajety) {
            ShowWarning(QStringLiteral("Pozycje z pliku %1 zostały już zaksięgowane w tym miejscu: te same wiersze "
                                       "zaksięgowano %2 (użytkownik %3, plik %4). Z tego pliku nie zaksięgowano "
                                       "żadnej pozycji.")
                            .arg(fileName,
                                 DateText(wynik.poprzednio.kiedy.date()) + QLatin1Char(' ') +
                                     wynik.poprzednio.kiedy.time().toString(QStringLiteral("HH:mm:ss")),
                                 wynik.poprzednio.kto, wynik.poprzednio.plik));
            return;
        }
        // The warning does not stop the rest: the lines are booked, so the signal and the protocol
        // still follow.
        if (wynik.oznaczony.isEmpty() && !wynik.zniknal)
            OstrzezNieoznaczony(fileName, wynik);
    }
    emit Zaimportowano();
    // The window stays open for the next import; the protocol is shown until its preview is closed.
    PokazProtokolKolektora();
}

} // namespace kalvero
