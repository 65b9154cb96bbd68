/*
 * Builds the label window and turns one database record, plus what the user types, into raw
 * printer jobs. The constructor lays out the widgets and restores saved settings, then PobierzDane
 * puts the record's columns into m_values. Drukuj adds the typed inputs to the same m_values,
 * reads the chosen template and hands everything to labels::PrintLabels, which works through
 * callbacks for taking and releasing pallet numbers and for sending a job. The template list
 * depends on the sub-folder and the emulation, so a change of either rebuilds it. ShowLabelWindow
 * makes these calls in the order they need.
 */
#include "FU_DrukEtykiet.h"

#include "FU_Dialog.h"
#include "U_AnsiText.h"
#include "U_Common.h"
#include "U_Currency.h"
#include "U_DateField.h"
#include "U_DateText.h"
#include "U_Globals.h"
#include "U_LabelsDb.h"
#include "U_Languages.h"
#include "U_MainConnection.h"
#include "U_SysExceptions.h"
#include "U_TextReport.h"
#include "U_WinManager.h"
#include "U_WinPrefs.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QVBoxLayout>

namespace kalvero {

namespace {
// Section under which the window's settings are stored. A changed text would leave the users'
// saved choices unread.
const QString kSection = QStringLiteral("F_DrukEtykiet");
// The function-local static is created on first use and returned by reference, so SetSendHook and
// send work on the same object. It is shared by all windows of the process, and an empty function
// means no hook.
std::function<void(const QString&, const QByteArray&)>& sendHook() {
    static std::function<void(const QString&, const QByteArray&)> hook;
    return hook;
}

// A folder or template name as it may stand in a path: a plain name, no folder steps.
bool PlainName(const QString& name) {
    return PlainTemplateName(name);
}

} // namespace

// This text is also stored as the "Printer" setting and looked up again by loadPrefs, so a changed
// wording loses a saved choice of file output. While printing, send recognises the entry by its
// index 0, not by this text.
QString TF_DrukEtykiet::FilePrinterName() {
    return QStringLiteral("(do pliku)");
}

// Replaces the hook for every window at once. Passing an empty function brings back the normal
// route to the queue or file.
void TF_DrukEtykiet::SetSendHook(std::function<void(const QString&, const QByteArray&)> hook) {
    sendHook() = std::move(hook);
}

// Widgets get this window as parent, so Qt deletes them with it. The signals are connected after
// the lists are filled: adding the first emulation changes the current index, and ListaWzorcow
// would then run before m_listWzorzec exists. loadPrefs comes last because it needs every widget
// and relies on those connections.
TF_DrukEtykiet::TF_DrukEtykiet(QWidget* parent)
    : TDataWindow(QStringLiteral("F_DrukEtykiet"), QStringLiteral("Drukuj etykietę"), parent) {
    setWindowFlag(Qt::WindowStaysOnTopHint);
    auto* top = new QFormLayout;
    m_listPrinters = new QComboBox(this);
    m_listPrinters->setObjectName(QStringLiteral("listPrinters"));
    top->addRow(QStringLiteral("Drukarka"), m_listPrinters);
    m_listCoding = new QComboBox(this);
    m_listCoding->setObjectName(QStringLiteral("listCoding"));
    // Drukuj casts the index to labels::TCoding, so the order of these entries must follow that
    // enumeration.
    m_listCoding->addItems({QStringLiteral("CP1250"), QStringLiteral("ASCII"), QStringLiteral("HEX")});
    top->addRow(QStringLiteral("kodowanie"), m_listCoding);
    auto* copiesRow = new QHBoxLayout;
    m_spinCopies = new QSpinBox(this);
    m_spinCopies->setObjectName(QStringLiteral("edCopies"));
    // The spin box forces values set by code into this range too, so a customer quantity of 1500
    // in PobierzDane shows as 1000.
    m_spinCopies->setRange(0, 1000);
    m_cbPodpowiadajJeden = new QCheckBox(QStringLiteral("podpowiadaj 1 szt."), this);
    m_cbPodpowiadajJeden->setObjectName(QStringLiteral("cbPodpowiadajJeden"));
    copiesRow->addWidget(m_spinCopies);
    copiesRow->addWidget(m_cbPodpowiadajJeden);
    top->addRow(QStringLiteral("ilość kopii"), copiesRow);
    m_cbEmulacja = new QComboBox(this);
    m_cbEmulacja->setObjectName(QStringLiteral("cbEmulacja"));
    // The index is cast to labels::TEmulation and saved as a number, so reordering the entries
    // would change the meaning of both the cast and the stored setting. A new entry also needs the
    // upper limit in loadPrefs raised.
    m_cbEmulacja->addItems({QStringLiteral("Zebra (ZPL II)"), QStringLiteral("Zebra (EPL)"), QStringLiteral("SPL2")});
    top->addRow(QStringLiteral("Emulacja"), m_cbEmulacja);
    m_listWzorzec = new QComboBox(this);
    m_listWzorzec->setObjectName(QStringLiteral("listWzorzec"));
    top->addRow(QStringLiteral("Wzorzec"), m_listWzorzec);

    m_panParams = new QGroupBox(this);
    m_panParams->setObjectName(QStringLiteral("panParams"));
    auto* params = new QFormLayout(m_panParams);
    auto edit = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };
    m_edMasaNetto = edit("edMasaNetto");
    params->addRow(QStringLiteral("Masa netto"), m_edMasaNetto);
    // Unmasked, so that every form of a date the program reads can be typed.
    m_edTermin = edit("edTermin");
    params->addRow(QStringLiteral("Termin ważności"), m_edTermin);
    m_edKodOpakZbiorczego = edit("edKodOpakZbiorczego");
    // The limit cuts text set by code as well, so a longer saved code is shortened when loadPrefs
    // fills the field.
    m_edKodOpakZbiorczego->setMaxLength(13);
    params->addRow(QStringLiteral("Kod opakowania zbiorczego"), m_edKodOpakZbiorczego);
    auto* packRow = new QHBoxLayout;
    m_edIloscOpakowan = edit("edIloscOpakowan");
    m_tbIleCyfr = new QSpinBox(this);
    m_tbIleCyfr->setObjectName(QStringLiteral("tbIleCyfr"));
    m_tbIleCyfr->setRange(1, 9);
    packRow->addWidget(m_edIloscOpakowan);
    packRow->addWidget(new QLabel(QStringLiteral("Uzupełniaj zerami do"), this));
    packRow->addWidget(m_tbIleCyfr);
    packRow->addWidget(new QLabel(QStringLiteral("cyfr"), this));
    params->addRow(QStringLiteral("Ilość opakowań na palecie"), packRow);
    m_edIloscPalet = edit("edIloscPalet");
    params->addRow(QStringLiteral("Ilość palet"), m_edIloscPalet);
    m_edInformacjaDowolna = edit("edInformacjaDowolna");
    params->addRow(QStringLiteral("Informacja dowolna"), m_edInformacjaDowolna);
    m_edStartNr = edit("edStartNr");
    params->addRow(QStringLiteral("Drukuj od numeru"), m_edStartNr);

    m_btnDrukuj = new QPushButton(QStringLiteral("&Drukuj"), this);
    m_btnDrukuj->setObjectName(QStringLiteral("btnDrukuj"));
    m_btnAnuluj = new QPushButton(QStringLiteral("&Anuluj"), this);
    m_btnAnuluj->setObjectName(QStringLiteral("btnAnuluj"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_btnDrukuj);
    buttons->addWidget(m_btnAnuluj);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_panParams);
    layout->addStretch();
    layout->addLayout(buttons);

    connect(m_btnDrukuj, &QPushButton::clicked, this, [this] { Guarded([this] { Drukuj(); }); });
    connect(m_btnAnuluj, &QPushButton::clicked, this, [this] { CloseMyForm(this); });
    connect(m_listPrinters, &QComboBox::currentIndexChanged, this, [this] { updatePrintButton(); });
    connect(m_cbEmulacja, &QComboBox::currentIndexChanged, this, [this] { ListaWzorcow(); });
    for (QLineEdit* e : {m_edIloscOpakowan, m_edKodOpakZbiorczego})
        connect(e, &QLineEdit::editingFinished, this, [this] { normalise(m_edIloscOpakowan); });
    for (QLineEdit* e : {m_edIloscPalet, m_edMasaNetto})
        connect(e, &QLineEdit::editingFinished, this, [this] { normalise(m_edIloscPalet); });
    for (QLineEdit* e : {m_edStartNr, m_edInformacjaDowolna})
        connect(e, &QLineEdit::editingFinished, this, [this] { normalise(m_edStartNr); });
    SetEnterButton(m_btnDrukuj);
    loadPrefs();
}

TF_DrukEtykiet::~TF_DrukEtykiet() = default;

// Fills the fields from the saved settings, with a fallback for each value that is missing or no
// longer fits. The number of copies is not a saved setting and starts at 1.
void TF_DrukEtykiet::loadPrefs() {
    // Other users print from the proposed number, since Drukuj reads this field even while it is
    // disabled.
    m_edStartNr->setEnabled(G().IsSysAdmin);
    m_listPrinters->clear();
    // The file entry must stay first, because send takes index 0 to mean output to a file.
    m_listPrinters->addItem(FilePrinterName());
    m_listPrinters->addItems(QPrinterInfo::availablePrinterNames());
    const int p = m_listPrinters->findText(LoadKeyValue(kSection, QStringLiteral("Printer")));
    // When the saved printer is gone, the first installed printer (index 1) is chosen, and the
    // file entry only when no printer is installed.
    m_listPrinters->setCurrentIndex(p >= 0 ? p : (m_listPrinters->count() > 1 ? 1 : 0));
    const int c = m_listCoding->findText(LoadKeyValue(kSection, QStringLiteral("Coding")));
    if (c >= 0)
        m_listCoding->setCurrentIndex(c);
    m_spinCopies->setValue(1);
    m_cbPodpowiadajJeden->setChecked(LoadKeyValue(kSection, QStringLiteral("SetCopiesToOne")).toInt() != 0);
    const int em = LoadKeyValue(kSection, QStringLiteral("Emulation")).toInt();
    m_cbEmulacja->setCurrentIndex(em >= 0 && em <= 2 ? em : 0);
    m_edIloscOpakowan->setText(LoadKeyValue(kSection, QStringLiteral("IloscOpakowan")));
    const int digits = LoadKeyValue(kSection, QStringLiteral("IleCyfr")).toInt();
    // A missing or unreadable setting gives 0 and so becomes 3, while a saved 12 is cut to 9 by
    // the spin box's range.
    m_tbIleCyfr->setValue(digits > 0 ? digits : 3);
    // The proposed number is a free one: a failed read is said, not left as a stale or empty field.
    Guarded([this] {
        const int wolny = FreePalletNumber(MainConnection());
        m_edStartNr->setText(wolny > 0 ? QString::number(wolny) : QString());
    });
    const QString pallets = LoadKeyValue(kSection, QStringLiteral("IloscPalet")).trimmed();
    m_edIloscPalet->setText(pallets.isEmpty() ? QStringLiteral("1") : pallets);
    m_edKodOpakZbiorczego->setText(LoadKeyValue(kSection, QStringLiteral("kodOpakZb")));
    // Needed although the emulation's signal also calls it: setting the index to the value it
    // already has, such as 0, emits no signal and would leave the list empty.
    ListaWzorcow();
    updatePrintButton();
}

// The pallet count is not among these settings; Drukuj stores it after a print has gone through.
void TF_DrukEtykiet::savePrefs() {
    SaveKeyValue(kSection, QStringLiteral("Printer"), m_listPrinters->currentText());
    SaveKeyValue(kSection, QStringLiteral("Coding"), m_listCoding->currentText());
    SaveKeyValue(kSection, QStringLiteral("SetCopiesToOne"),
                 m_cbPodpowiadajJeden->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    SaveKeyValue(kSection, QStringLiteral("Template"), m_listWzorzec->currentText());
    SaveKeyValue(kSection, QStringLiteral("IloscOpakowan"), m_edIloscOpakowan->text());
    SaveKeyValue(kSection, QStringLiteral("kodOpakZb"), m_edKodOpakZbiorczego->text());
    SaveKeyValue(kSection, QStringLiteral("Emulation"), QString::number(m_cbEmulacja->currentIndex()));
    SaveKeyValue(kSection, QStringLiteral("IleCyfr"), QString::number(m_tbIleCyfr->value()));
}

// The settings are saved before the base class handles the event, so they are kept whatever it
// decides about closing.
void TF_DrukEtykiet::closeEvent(QCloseEvent* e) {
    savePrefs();
    TDataWindow::closeEvent(e);
}

// The index is -1 while the list is empty, as it is for a moment when loadPrefs clears it.
void TF_DrukEtykiet::updatePrintButton() {
    m_btnDrukuj->setEnabled(m_listPrinters->currentIndex() >= 0);
}

// Rewrites the field as a plain positive whole number: " 007 " becomes "7", while "", "abc", "0"
// and "-3" all become "1".
void TF_DrukEtykiet::normalise(QLineEdit* edit) {
    bool ok = false;
    const int v = edit->text().trimmed().toInt(&ok);
    edit->setText(QString::number(ok && v > 0 ? v : 1));
}

// A folder that exists under the program's directory wins; otherwise the path comes from
// WritableProgramSubDir. The closing slash matters because Drukuj appends the template's name
// directly.
QString TF_DrukEtykiet::TemplateFolder() const {
    const QString sub = QStringLiteral("WzorceEtykiet/") + m_subFolder;
    const QString inProgram = QDir(ProgramDir()).filePath(sub);
    const QString dir = QFileInfo(inProgram).isDir() ? QDir::cleanPath(inProgram) : WritableProgramSubDir(sub);
    return dir + QLatin1Char('/');
}

// Trailing separators are dropped first, so "KartOp\" is taken as "KartOp". A refused name is
// logged, and the previous folder and its list stay in use.
void TF_DrukEtykiet::UstawKatalogWzorcow(const QString& subFolder) {
    QString sub = subFolder.trimmed();
    while (sub.endsWith(QLatin1Char('\\')) || sub.endsWith(QLatin1Char('/')))
        sub.chop(1);
    if (!PlainName(sub)) {
        SysExceptions().LogLocalError(QStringLiteral("TF_DrukEtykiet"), QStringLiteral("UstawKatalogWzorcow"),
                                      QStringLiteral("Odrzucona nazwa folderu wzorców: ") + subFolder);
        return;
    }
    m_subFolder = sub;
    ListaWzorcow();
}

// Rebuilds the template list for the current folder and emulation.
void TF_DrukEtykiet::ListaWzorcow() {
    const auto em = labels::TEmulation(m_cbEmulacja->currentIndex());
    // m_ext must stay in step with the list: Drukuj builds the template's path from it, and send
    // gives it to the job files.
    m_ext = labels::TemplateExtension(em);
    // The name comes from the saved settings, not from the current selection. A template picked
    // since the window was opened is therefore not kept when the emulation changes.
    const QString remembered = LoadKeyValue(kSection, QStringLiteral("Template"));
    m_listWzorzec->clear();
    const QFileInfoList files =
        QDir(TemplateFolder())
            .entryInfoList({QStringLiteral("*.") + m_ext}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    // completeBaseName cuts only the last suffix, so "a.b.zpl" is listed as "a.b" and Drukuj gets
    // the same file back by adding m_ext. Names refused by PlainName are left out here, as Drukuj
    // would refuse them too.
    for (const QFileInfo& f : files)
        if (f.suffix().compare(m_ext, Qt::CaseInsensitive) == 0 && PlainName(f.completeBaseName()))
            m_listWzorzec->addItem(f.completeBaseName());
    const int i = m_listWzorzec->findText(remembered);
    // With no templates the index is -1 and the current text is empty, which Drukuj answers with a
    // warning.
    m_listWzorzec->setCurrentIndex(i >= 0 ? i : (m_listWzorzec->count() ? 0 : -1));
}

void TF_DrukEtykiet::ShowParams(bool on) {
    m_panParams->setVisible(on);
}

// Copies each column of the first row into m_values under its field name, as text in the form the
// label prints. NumerujPalety must be set before the call, because it decides the proposed number
// of copies.
void TF_DrukEtykiet::PobierzDane(const QString& uid, int source) {
    m_uid = uid;
    // Cleared first so that a record without a coding unit number does not inherit the previous
    // record's prefix.
    m_prefix.clear();
    const DbRows rows = LabelRecord(MainConnection(), uid, source);
    if (!rows.isEmpty()) {
        const QSqlRecord& rec = rows.first().record();
        for (int i = 0; i < rec.count(); ++i) {
            const QString name = rec.fieldName(i);
            const QVariant v = rec.value(i);
            QString text = v.isNull() ? QString() : v.toString();
            // A null date shows as "00-00-0000", which Drukuj recognises as no expiry date. The
            // field gets the program's date form, while m_values gets yyyy-MM-dd below.
            if (name == QLatin1String("DataWaznosci"))
                m_edTermin->setText(v.isNull() ? QStringLiteral("00-00-0000") : DateText(v.toDate()));
            if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime)
                text = v.isNull() ? QString() : v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
            // Applies to every column whose name contains "Cena", in that exact case. A value that
            // does not parse as currency keeps its plain text.
            if (name.contains(QLatin1String("Cena")) && !v.isNull())
                if (const auto c = Currency::tryParse(v.toString()))
                    text = FormatMoney(*c, QStringLiteral("ZŁ"));
            m_values.Set(name, text);
            if (name == QLatin1String("NrJednKodujacej"))
                m_prefix = text.trimmed();
        }
    }
    int copies = 1;
    // Only an unnumbered stock-document line proposes the customer's quantity; numbered pallets,
    // item cards, a ticked box or a record not found give 1.
    if (source == 0 && !NumerujPalety && !m_cbPodpowiadajJeden->isChecked() && !rows.isEmpty()) {
        const QString q = m_values.Value(QStringLiteral("IloscKlienta"));
        // Takes the whole part before the point: "12.500" gives 12. An empty or unreadable
        // quantity gives 0, which the spin box accepts.
        copies = q.section(QLatin1Char('.'), 0, 0).toInt();
    }
    m_spinCopies->setValue(copies);
}

// Delivers one finished job to the hook, a file or a print queue. It returns nothing, so a failure
// leaves as ERAWPrintError.
void TF_DrukEtykiet::send(const QByteArray& job) {
    const QString printer = m_listPrinters->currentText();
    if (sendHook()) {
        sendHook()(printer, job);
        return;
    }
    QString error;
    QString file;
    QString queue;
    // Exactly one of file and queue is filled, and that tells SendRaw where the job goes.
    if (m_listPrinters->currentIndex() == 0) {
        file = WritableProgramSubDir(QStringLiteral("Etykiety")) +
               QStringLiteral("/etykieta_%1_%2.%3")
                   .arg(Clock::now().toString(QStringLiteral("yyyyMMdd_HHmmss_zzz")))
                   .arg(++m_jobNo)
                   .arg(m_ext);
    } else {
        queue = printer;
    }
    if (!report::SendRaw(job, queue, file, error))
        throw ERAWPrintError(
            QStringLiteral("Error printing the document \"Wydruk etykiety\".\r\n%1").arg(error).toStdString());
}

// Checks the date and the template before anything is sent, and returns false when either is
// refused. Errors thrown while printing pass through to the caller, which for the button is the
// Guarded wrapper.
bool TF_DrukEtykiet::Drukuj() {
    labels::TLabelInputs in;
    // The expiry date is printed in the program's form, in whatever form it was typed; "00-00-0000" (the item has
    // none) or nothing prints no date, and other text is refused before anything is printed.
    QString termin = m_edTermin->text().trimmed();
    if (!termin.isEmpty() && termin != QLatin1String("00-00-0000")) {
        const auto d = ReadTypedDate(m_edTermin, QStringLiteral("Termin ważności"), false);
        if (!d)
            return false;
        termin = DateText(*d);
        m_edTermin->setText(termin);
    }
    in.expiry = termin;
    in.packages = m_edIloscOpakowan->text();
    in.digits = m_tbIleCyfr->value();
    in.packageCode = m_edKodOpakZbiorczego->text();
    in.netMass = m_edMasaNetto->text();
    in.copiesText = QString::number(m_spinCopies->value());
    in.freeText = m_edInformacjaDowolna->text();
    bool ok = false;
    in.startNumber = m_edStartNr->text().trimmed().toInt(&ok);
    // Text that is not a whole number, including an empty field, starts the numbering at 1.
    if (!ok)
        in.startNumber = 1;
    in.pallets = m_edIloscPalet->text().trimmed().toInt(&ok);
    if (!ok || in.pallets <= 0)
        in.pallets = 1;
    // Adds the typed inputs to the record's values already in m_values, so it has to run before
    // PrintLabels reads them.
    labels::SetWindowValues(m_values, in);

    const QString name = m_listWzorzec->currentText();
    const QString path = TemplateFolder() + name + QLatin1Char('.') + m_ext;
    QFile f(path);
    // The tests run left to right, so a name that is empty or not plain is refused without opening
    // a file. The path serves for the message in either case.
    if (name.isEmpty() || !PlainName(name) || !f.open(QIODevice::ReadOnly)) {
        ShowWarningBox(this, QString(), FormatMsg(GetMsg(QStringLiteral("MSGBOX_5")), {path}));
        return false;
    }
    labels::TLabelPrint p;
    try {
        // A template saved by a text editor may start with a byte-order mark, which must not reach the printer.
        p.templateText = DecodeAnsiFile(f.readAll(), path);
    } catch (const EPlikUtf8& e) {
        // The refusal names the template and the line.
        ShowWarningBox(this, QString(), QString::fromUtf8(e.what()));
        return false;
    }
    p.emulation = labels::TEmulation(m_cbEmulacja->currentIndex());
    p.coding = labels::TCoding(m_listCoding->currentIndex());
    p.copies = m_spinCopies->value();
    p.numbering = NumerujPalety;
    // Taken from the record's NrJednKodujacej column by PobierzDane; empty when the record had
    // none.
    p.ssccPrefix = m_prefix;
    labels::TLabelServices s;
    const int packages = m_edIloscOpakowan->text().trimmed().toInt();
    // The callback holds the local inputs and package count by reference, so s must not be kept
    // beyond this call. Each number is taken for the record last loaded by PobierzDane.
    s.takeNumber = [&](int from) { return TakePalletNumber(MainConnection(), m_uid, from, packages, in.netMass); };
    s.releaseNumber = [](int number) {
        RunOptional(QStringLiteral("TF_DrukEtykiet.ZwolnijNumerPalety"),
                    [number] { ReleasePalletNumber(MainConnection(), number); });
    };
    s.send = [this](const QByteArray& job) { send(job); };
    labels::PrintLabels(m_values, in, p, s);
    // Reached only when PrintLabels has returned without throwing, so a failed print leaves the
    // earlier pallet count saved.
    SaveKeyValue(kSection, QStringLiteral("IloscPalet"), m_edIloscPalet->text());
    // The proposed number is a free one: a failed read is said, not left as a stale or empty field.
    Guarded([this] {
        const int wolny = FreePalletNumber(MainConnection());
        // With no positive number the field is left empty, and the next Drukuj reads that as 1.
        m_edStartNr->setText(wolny > 0 ? QString::number(wolny) : QString());
    });
    return true;
}

// The order of the calls matters: the numbering flag must be set before PobierzDane, which reads
// it when proposing copies.
TF_DrukEtykiet* ShowLabelWindow(const QString& uid, int source, const QString& subFolder, bool numbering,
                                const QString& caption, bool showParams) {
    // The cast gives null both when no window came back and when it is of another class.
    auto* w = qobject_cast<TF_DrukEtykiet*>(ShowMyForm(QStringLiteral("TF_DrukEtykiet")));
    if (!w)
        return nullptr;
    w->ShowParams(showParams);
    w->UstawKatalogWzorcow(subFolder);
    w->UstawNumerujPaletyLog(numbering);
    w->setWindowTitle(caption);
    w->PobierzDane(uid, source);
    return w;
}

// The class name registered here must match the one ShowLabelWindow passes to ShowMyForm.
void RegisterDrukEtykietWindow() {
    InstallFormClass(
        QStringLiteral("TF_DrukEtykiet"), QStringLiteral("Drukuj etykietę"), [] { return new TF_DrukEtykiet; },
        QStringLiteral("miPRINT"));
}

} // namespace kalvero
