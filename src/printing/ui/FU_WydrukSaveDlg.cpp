/*
 * Asks for a template's name and folder, then has the caller's write function store it there. The
 * name field and the default check box feed Folder and NazwaPliku, whose joined result is both
 * shown in the info label and used as the path on saving. PokazZapiszSzablon turns the window into
 * a blocking call: a local event loop runs until done emits finished or the window is destroyed.
 */
#include "FU_WydrukSaveDlg.h"

#include "FU_Dialog.h"

#include <QCheckBox>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace kalvero {

TF_WydrukSaveDlg::TF_WydrukSaveDlg(const TF_WydrukSaveDlgData& data, QWidget* parent)
    : TDataWindow(QStringLiteral("F_WydrukSaveDlg"), QStringLiteral("Zapisz szablon"), parent), m_data(data) {
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    m_edNazwa = new QLineEdit(this);
    m_edNazwa->setObjectName(QStringLiteral("edNazwa"));
    m_cbDefault = new QCheckBox(QStringLiteral("domyślny"), this);
    m_cbDefault->setObjectName(QStringLiteral("cbDefault"));
    auto* info = new QGroupBox(QStringLiteral("Informacje"), this);
    m_labInfo = new QLabel(info);
    m_labInfo->setObjectName(QStringLiteral("labInfo"));
    m_labInfo->setWordWrap(true);
    (new QVBoxLayout(info))->addWidget(m_labInfo);
    m_btnZapisz = new QPushButton(QStringLiteral("&Zapisz"), this);
    m_btnZapisz->setObjectName(QStringLiteral("btnZapisz"));
    m_btnZapisz->setDefault(true);
    m_btnAnuluj = new QPushButton(QStringLiteral("Anuluj"), this);
    m_btnAnuluj->setObjectName(QStringLiteral("btnAnuluj"));
    auto* name = new QHBoxLayout;
    name->addWidget(new QLabel(QStringLiteral("Nazwa"), this));
    name->addWidget(m_edNazwa, 1);
    name->addWidget(m_cbDefault);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_btnZapisz);
    buttons->addWidget(m_btnAnuluj);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(name);
    layout->addWidget(info);
    layout->addLayout(buttons);
    resize(480, 180);

    const QFileInfo chosen(m_data.wybranyWzorzec);
    m_edNazwa->setText(m_data.wybranyWzorzec.isEmpty() ? QString() : chosen.completeBaseName());
    // Cleaning both paths lets spellings such as /a/b/ and /a/b compare equal. With no chosen
    // template the box stays clear, so the save goes to katalogMag.
    m_cbDefault->setChecked(!m_data.wybranyWzorzec.isEmpty() &&
                            QDir::cleanPath(chosen.absolutePath()) == QDir::cleanPath(m_data.katalogDomyslny));
    connect(m_edNazwa, &QLineEdit::textChanged, this, [this] { updateInfo(); });
    connect(m_cbDefault, &QCheckBox::toggled, this, [this] { updateInfo(); });
    connect(m_btnZapisz, &QPushButton::clicked, this, [this] { Guarded([this] { btnZapiszClick(); }); });
    connect(m_btnAnuluj, &QPushButton::clicked, this, [this] { done(0); });
    SetEnterButton(m_btnZapisz);
    updateInfo();
}

// Typing " Faktura 1/2.v3 " with the extension txt gives "Faktura 1_2_v3.txt"; replacing dots
// keeps the typed text from bringing an extension of its own. A blank name falls back to the
// chosen template's base name, or to "Nowy szablon" when there is none.
QString TF_WydrukSaveDlg::NazwaPliku(bool full) const {
    QString n = m_edNazwa->text().trimmed();
    for (const QChar c : QStringLiteral("/:?<>\\.*\""))
        n.replace(c, QLatin1Char('_'));
    if (n.isEmpty())
        n = m_data.wybranyWzorzec.isEmpty() ? QStringLiteral("Nowy szablon")
                                            : QFileInfo(m_data.wybranyWzorzec).completeBaseName();
    return full ? n + QLatin1Char('.') + m_data.rozszerzenie : n;
}

// Result, and SavedPath on success, must be set before finished is emitted, because the listener
// in PokazZapiszSzablon copies them at that moment. Closing comes last, since that dialog is
// deleted on close.
void TF_WydrukSaveDlg::done(int result) {
    Result = result;
    emit finished();
    close();
}

QString TF_WydrukSaveDlg::Folder() const {
    QString f = m_cbDefault->isChecked() ? m_data.katalogDomyslny : m_data.katalogMag;
    if (!f.endsWith(QLatin1Char('/')))
        f += QLatin1Char('/');
    return f;
}

void TF_WydrukSaveDlg::updateInfo() {
    m_labInfo->setText(Folder() + QLatin1Char('\n') + NazwaPliku(true));
}

bool TF_WydrukSaveDlg::btnZapiszClick() {
    const QString path = Folder() + NazwaPliku(true);
    // Refusing to overwrite ends the whole dialog with 0 rather than returning to the name field.
    if (QFileInfo::exists(path) &&
        AskYesNo(QStringLiteral("Plik o podanej nazwie już istnieje\r\nCzy chcesz go nadpisać ?"), mrNo) != mrYes) {
        done(0);
        return false;
    }
    // A missing write function counts as a failed write. The dialog then stays open, so another
    // name or folder can be tried.
    if (!m_data.write || !m_data.write(path)) {
        ShowError(QStringLiteral("Nie można zapisać szablonu do pliku ") + path);
        return false;
    }
    SavedPath = path;
    done(1);
    return true;
}

int PokazZapiszSzablon(const TF_WydrukSaveDlgData& data, QString* savedPath) {
    auto* dlg = new TF_WydrukSaveDlg(data);
    dlg->setAttribute(Qt::WA_DeleteOnClose);
    dlg->setWindowModality(Qt::ApplicationModal);
    int result = 0;
    QString path;
    QEventLoop loop;
    QObject::connect(dlg, &TF_WydrukSaveDlg::finished, &loop, [&, dlg] {
        result = dlg->Result;
        path = dlg->SavedPath;
        loop.quit();
    });
    // Covers a window that goes away without done: the loop still ends, with result 0 and an empty
    // path.
    QObject::connect(dlg, &QObject::destroyed, &loop, &QEventLoop::quit);
    dlg->show();
    loop.exec();
    if (savedPath)
        *savedPath = path;
    return result;
}

} // namespace kalvero
