/*
 * Asks for a folder and a file name, builds the Intrastat lines for the given parameters and saves
 * them as one XML file. The constructor reads the parameters and the last used folder; when the
 * parameters cannot be read, the window closes itself just after it is shown. btnYESClick checks
 * the path and name, remembers the folder, fetches the lines through TworzXML and writes them. A
 * failure on that path ends in say(), which leaves the window open for another try.
 */
#include "FU_IntrastatXML.h"

#include "FU_Dialog.h"
#include "U_Globals.h"
#include "U_MyDB.h"
#include "U_MyReport.h"
#include "U_PrintEntry.h"
#include "U_RegPrefs.h"
#include "U_WinManager.h"

#include <QApplication>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QTimer>
#include <QVBoxLayout>

namespace kalvero {

TF_IntrastatXML::TF_IntrastatXML(const TMyVarItems& params, QWidget* parent)
    : TDataWindow(QStringLiteral("F_IntrastatXML"), QStringLiteral("Tworzenie pliku XML"), parent) {
    auto* v = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_xXMLs = new QLineEdit;
    m_xXMLs->setObjectName(QStringLiteral("xXMLs"));
    auto* browse = new QPushButton(QStringLiteral("&Przeglądaj..."));
    browse->setObjectName(QStringLiteral("bltSc"));
    auto* row = new QHBoxLayout;
    row->addWidget(m_xXMLs, 1);
    row->addWidget(browse);
    form->addRow(QStringLiteral(" Ścieżka"), row);
    m_xXMLp = new QLineEdit;
    m_xXMLp->setObjectName(QStringLiteral("xXMLp"));
    form->addRow(QStringLiteral(" Nazwa pliku"), m_xXMLp);
    v->addLayout(form);
    auto* uwagi = new QFrame;
    uwagi->setFrameShape(QFrame::StyledPanel);
    auto* uv = new QVBoxLayout(uwagi);
    m_paUwagi = new QLabel;
    m_paUwagi->setObjectName(QStringLiteral("paUwagi"));
    m_paUwagi->setAlignment(Qt::AlignCenter);
    m_paUwagi->setWordWrap(true);
    m_paUw1 = new QLabel;
    m_paUw1->setObjectName(QStringLiteral("paUw1"));
    uv->addWidget(m_paUwagi, 1);
    uv->addWidget(m_paUw1);
    v->addWidget(uwagi, 1);
    m_paKlawisze = new QWidget;
    m_paKlawisze->setObjectName(QStringLiteral("paKlawisze"));
    auto* keys = new QHBoxLayout(m_paKlawisze);
    keys->addStretch(1);
    auto* yes = new QPushButton(QStringLiteral("&Tak"));
    yes->setObjectName(QStringLiteral("btnYES"));
    yes->setDefault(true);
    auto* no = new QPushButton(QStringLiteral("&Nie"));
    no->setObjectName(QStringLiteral("btnNO"));
    keys->addWidget(yes);
    keys->addWidget(no);
    v->addWidget(m_paKlawisze);
    connect(browse, &QPushButton::clicked, this, [this] { bltScClick(); });
    connect(yes, &QPushButton::clicked, this, [this] { btnYESClick(); });
    connect(no, &QPushButton::clicked, this, [this] { btnNOClick(); });
    SetEnterButton(yes);
    SetEscAction([this] { btnNOClick(); });

    // Only the result is kept here, because the window is not shown yet; AfterShowData acts on it.
    m_paramsOk = ReadIntrastatParams(params, m_p);
    setWindowTitle(QStringLiteral("Tworzenie pliku XML - deklaracja INTRASTAT"));
    if (m_paramsOk)
        m_xXMLp->setText(m_p.FileName());
    // PrefsOperationError marks a failed read and must not land in the field as if it were a path.
    const QString folder = ReadRegValue(section(), QStringLiteral("Sciezka"));
    if (folder != PrefsOperationError)
        m_xXMLs->setText(folder);
    RememberSize(520, 220);
}

// The constructor reads the folder from this section and btnYESClick writes it there, so both must
// go through here.
QString TF_IntrastatXML::section() const {
    return QStringLiteral("WinPrefs\\F_IntrastatXML_17");
}

void TF_IntrastatXML::AfterShowData() {
    // The zero timer lets the show handling finish before the message and the close; with this as
    // its context it is dropped if the window is destroyed first.
    if (m_paramsOk)
        return;
    // The window cannot work without its period: say so and go.
    QTimer::singleShot(0, this, [this] {
        ShowError(QStringLiteral("\r\nParametry nie zostały poprawnie ustalone !"));
        CloseWindow();
    });
}

// Also brings back the buttons that btnYESClick hides, so an early return there has to pass
// through here or the user is left without them.
void TF_IntrastatXML::say(const QString& text) {
    m_paUwagi->setText(text);
    m_paKlawisze->show();
}

void TF_IntrastatXML::bltScClick() {
    const QString dir =
        ChooseFile(this, {TPytanieOPlik::Folder, QStringLiteral("Wybierz katalog:"), m_xXMLs->text(), {}, {}, {}});
    // An empty answer keeps the folder already typed. The separator added here is cut off again in
    // btnYESClick.
    if (!dir.isEmpty())
        m_xXMLs->setText(QDir::toNativeSeparators(dir) + QDir::separator());
}

void TF_IntrastatXML::btnNOClick() {
    CloseWindow();
}

// Without a database connection the lines are emptied too, so the caller cannot write leftovers.
bool TF_IntrastatXML::TworzXML(QStringList& lines) {
    if (!MyDB) {
        lines.clear();
        return false;
    }
    return TworzIntrastatXML(MyDB->AdoConn1(), m_p, G().CurrentMag, IntrastatNamespace(), lines);
}

void TF_IntrastatXML::btnYESClick() {
    m_paKlawisze->hide();
    m_paUwagi->setText(QStringLiteral("Prosze czekać !!!"));
    m_paUw1->clear();
    if (m_xXMLs->text().isEmpty()) {
        say(QStringLiteral("Musi być podana ścieżka gdzie ma powstać plik !!!"));
        return;
    }
    QString folder = m_xXMLs->text().trimmed();
    if (folder.endsWith(QLatin1Char('\\')) || folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    // mkpath also creates missing parent folders, so this fails only when the path cannot be made.
    if (!QDir(folder).exists() && !QDir().mkpath(folder)) {
        say(QStringLiteral("Nie mogę utworzyć podanej ścieżki  !!!"));
        return;
    }
    const QString name = m_xXMLp->text().trimmed();
    if (name.isEmpty()) {
        say(QStringLiteral("Musi być podana nazwa pliku XML  !!!"));
        return;
    }
    QString full = QDir(folder).filePath(name);
    if (!full.contains(QLatin1Char('.')))
        full += QStringLiteral(".xml");
    m_paUw1->setText(QDir::toNativeSeparators(full));
    // Lets the waiting text paint before the blocking query, while clicks and keys stay queued and
    // cannot start a second run.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // Saved before the data is fetched, so the folder is remembered even if the export then fails.
    WriteRegValue(section(), QStringLiteral("Sciezka"), m_xXMLs->text());
    QStringList lines;
    if (!TworzXML(lines)) {
        say(QStringLiteral("Błąd pobierania danych do tworzenia pliku xml"));
        return;
    }
    // QSaveFile writes to a temporary file and replaces the target only in commit(), so a failed
    // write leaves an earlier file of that name intact.
    QSaveFile f(full);
    if (!f.open(QIODevice::WriteOnly) || f.write(IntrastatFileBytes(lines)) < 0 || !f.commit()) {
        say(QStringLiteral("Błąd zapisu pliku ") + QDir::toNativeSeparators(full));
        return;
    }
    CloseWindow();
}

void InstallIntrastatXMLWindow() {
    // Opened under the rights of the printed declaration it belongs to.
    InstallFormClass(
        QStringLiteral("TF_IntrastatXML"), QStringLiteral("Tworzenie pliku XML"),
        [] { return new TF_IntrastatXML(MyReport ? MyReport->ParametryXML : TMyVarItems()); },
        QStringLiteral("miR_Intrastat"));
    // Lets the printing code open this window through a hook, without depending on its class.
    PrintingSeams().showIntrastat = [] { ShowMyForm(QStringLiteral("TF_IntrastatXML")); };
}

} // namespace kalvero
