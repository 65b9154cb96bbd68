/*
 * Moves the program's settings between storage, the running program and the controls of the
 * settings dialog. On each show fillLists loads the choices, then LoadMyCONFIG reads the user's
 * own settings and the database-wide ones, applies them and fills the controls. Save goes the
 * other way: it collects both sets, writes the database part first and the user's part second,
 * then calls LoadMyCONFIG again. The timeout and the FK unit are the exception: their controls
 * write to G() at once and Save takes them from there. The printer test and the drawer button work
 * on the port shown in the field, saved or not.
 */
#include "FU_Config.h"

#include "FU_Dialog.h"
#include "U_FiscalPrinter.h"
#include "U_Globals.h"
#include "U_Languages.h"
#include "U_MainFrame.h"
#include "U_MyDB.h"
#include "U_SessionDb.h"
#include "U_Sounds.h"
#include "U_SysExceptions.h"
#include "U_SysVars.h"
#include "U_Trace.h"
#include "U_WinManager.h"
#include "ui_FU_Config.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace kalvero {

TF_Config* F_Config = nullptr;

namespace {

// The stored colour keeps red in the lowest byte, the reverse of the usual RRGGBB order: 255 is
// pure red, and 0xFF8000 gives red 0, green 128, blue 255.
QColor fromBgr(int c) {
    return QColor(c & 0xff, (c >> 8) & 0xff, (c >> 16) & 0xff);
}
// The inverse of fromBgr; any alpha of the colour is dropped.
int toBgr(const QColor& c) {
    return c.red() | (c.green() << 8) | (c.blue() << 16);
}

// The portable form does not depend on the interface language, so a key saved here can be read
// back by showUserConfig under another one. An unset key gives an empty text.
QString keyText(const QKeySequenceEdit* e) {
    return e->keySequence().toString(QKeySequence::PortableText);
}

// Null until the data module exists. A connection that is returned may still be closed, so callers
// test isOpen as well.
DbConnection* connection() {
    return MyDB ? &MyDB->AdoConn1() : nullptr;
}

// The default covers both an empty selection and an item added without data.
int comboData(const QComboBox* c, int def = 0) {
    return c->currentIndex() >= 0 && c->currentData().isValid() ? c->currentData().toInt() : def;
}

// A value that is not in the list gives index -1, which leaves the combo with nothing selected
// rather than with a wrong row.
void selectData(QComboBox* c, const QVariant& v) {
    const int i = c->findData(v);
    c->setCurrentIndex(i);
}

} // namespace

TF_Config::TF_Config(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("F_Config"));
    setWindowTitle(QStringLiteral("Ustawienia programu"));
    build();
    resize(660, 560);
}

// The generated ui object lives only during this call. The widgets belong to the dialog, so the
// pointers copied into members stay valid after it is gone. Runs once, from the constructor; the
// lists read from the database or from other objects are left to fillLists.
void TF_Config::build() {
    Ui::TF_Config ui;
    ui.setupUi(this);
    m_pages = ui.pcPages;
    m_pages->setCurrentIndex(0);
    // The dialog is hidden, not destroyed, and stays open when Save fails, so what the user typed
    // is still there.
    connect(ui.btnZachowaj, &QPushButton::clicked, this, [this] {
        if (Save())
            hide();
    });
    // Nothing has to be restored in the controls here, because the next show loads them all again.
    connect(ui.btnPorzuc, &QPushButton::clicked, this, &QWidget::hide);

    // 1. Różne 1
    QKeySequenceEdit* const hk[] = {ui.hkCTRL, ui.hkSEARCH, ui.hkNOTES, ui.hkPRINT, ui.hkPRINTPREVIEW};
    for (int i = 0; i < 5; ++i) {
        m_hk[i] = hk[i];
        QKeySequenceEdit* e = m_hk[i];
        // The pointer is captured by value, since each connection must remember its own field
        // after the loop has moved on.
        connect(e, &QKeySequenceEdit::editingFinished, this, [this, e] { checkHotKey(e); });
    }
    m_colorSample = ui.shpBkgColor;
    connect(ui.btnBkgColor, &QPushButton::clicked, this, [this] {
        const QColor c = QColorDialog::getColor(fromBgr(m_bkgColor), this, QStringLiteral("Tło głównego okna"));
        // The colour dialog returns an invalid colour when it is cancelled; the current one then
        // stays.
        if (c.isValid())
            applyBkgColor(toBgr(c));
    });
    m_sound = ui.cbMsgSoundOut;
    m_kalendarz = ui.cbShowCalendarOnDesktop;
    m_menuWidoczne = ui.cbMenuZawszeWidoczne;
    m_noteTimeLabel = ui.lblNoteTime;
    m_noteTime = ui.tbNoteTime;
    m_noteAlarmLabel = ui.lblNoteAlarm;
    m_noteAlarm = ui.tbNoteAlarm;
    m_newNoteAction = ui.cbNewNoteAction;
    connect(m_noteTime, &QSlider::valueChanged, this, &TF_Config::updateNoteCaptions);
    connect(m_noteAlarm, &QSlider::valueChanged, this, &TF_Config::updateNoteCaptions);

    // 2. Różne 2
    m_showDokSprz = ui.cbShowDokSprzAfterAutoCreate;
    m_staryCennik = ui.cbWywolujStaryCennik;
    m_wszystkieIndeksy = ui.cbPokazWszystkieIndeksy;
    m_pobierzKursy = ui.cbPobierzKursyWalutPrzyStarcie;
    m_noweOkno = ui.cbNoweOknoWydruku;
    m_stanKasy = ui.cbStanKasyNaPulpicie;
    m_separator = ui.cbSeparatorCSV;
    m_separator->addItems(SeparatorCSVItems());
    m_engine = ui.cbRodzajWydrukuRaportu;
    m_centrum = ui.cbCentrumSprzedazy;
    m_language = ui.cbLanguage;
    m_maska = ui.edMaskaZlecenia;
    m_maskaPodglad = ui.lblPodgladMaski;
    auto* menu = new QMenu(ui.btnWstawMaske);
    const struct {
        const char* caption;
        const char* marker;
    } markers[] = {{"Rok (xx)", "<R2>"},       {"Rok (xxxx)", "<R4>"},
                   {"Miesiąc (XX)", "<MC>"},   {"Numer kolejny (XXX?)", "<NNNN>"},
                   {"Magazyn (XX)", "<MAG2>"}, {"Magazyn (XXXX)", "<MAG4>"}};
    for (const auto& m : markers) {
        const QString marker = QString::fromLatin1(m.marker);
        // The marker goes to the end of the mask, not to the cursor. Setting the text also fires
        // textChanged, so the preview follows without a call of its own.
        menu->addAction(QString::fromUtf8(m.caption), this,
                        [this, marker] { m_maska->setText(m_maska->text() + marker); });
    }
    ui.btnWstawMaske->setMenu(menu);
    connect(m_maska, &QLineEdit::textChanged, this,
            [this](const QString& t) { m_maskaPodglad->setText(MaskPreview(t, Clock::today())); });

    // 3. System
    m_zrodNal = ui.cbZrodNal;
    m_okres = ui.cbOkresSpraw;
    m_okresOd = ui.edOkresOd;
    m_okresDo = ui.edOkresDo;
    m_okresBlokada = ui.edOkresBlokada;
    connect(m_okres, &QComboBox::currentIndexChanged, this, &TF_Config::showPeriodDates);
    m_zakresOd = ui.edZakresOd;
    m_zakresDo = ui.edZakresDo;
    connect(m_zakresOd, &QLineEdit::editingFinished, this, &TF_Config::checkClientRange);
    connect(m_zakresDo, &QLineEdit::editingFinished, this, &TF_Config::checkClientRange);
    m_limit = ui.edLimit;
    // Gives a number-format field a menu whose entries append their code to the text. Without
    // withMonth the "MC" entry is left out, as for the RR invoice format.
    auto formatMenu = [this](QLineEdit* target, QToolButton* button, bool withMonth) {
        auto* m = new QMenu(button);
        const struct {
            const char* caption;
            const char* text;
        } items[] = {{"NNNNN (kolejny numer)", "NNNNN"},
                     {"YYYY (rok 4 cyfry)", "YYYY"},
                     {"YY (rok 2 cyfry)", "YY"},
                     {"MC (Miesiąc XX)", "MC"}};
        for (const auto& it : items) {
            // Wrapped in QByteArray to compare the characters; a plain == between two char
            // pointers would compare addresses.
            if (!withMonth && QByteArray(it.text) == "MC")
                continue;
            const QString t = QString::fromLatin1(it.text);
            m->addAction(QString::fromUtf8(it.caption), this, [target, t] { target->setText(target->text() + t); });
        }
        button->setMenu(m);
        connect(target, &QLineEdit::editingFinished, this, &TF_Config::checkClientRange);
    };
    m_formatRR = ui.edFormatFaRR;
    m_formatNoty = ui.edFormatNoty;
    formatMenu(m_formatRR, ui.btnWstawFaRR, false);
    formatMenu(m_formatNoty, ui.btnWstawNota, true);
    // A tool button's size leaves out the arrow of its menu, which then covers the end of "wstaw".
    for (QToolButton* b : {ui.btnWstawMaske, ui.btnWstawFaRR, ui.btnWstawNota})
        b->setMinimumWidth(b->sizeHint().width() + b->style()->pixelMetric(QStyle::PM_MenuButtonIndicator, nullptr, b));
    m_opoznienie = ui.edOpoznienie;
    // Anything that is not a whole number becomes "0" when the field is left, so the later
    // conversion in dbConfigFromControls has a number to read.
    connect(m_opoznienie, &QLineEdit::editingFinished, this, [this] {
        bool ok = false;
        m_opoznienie->text().trimmed().toInt(&ok);
        if (!ok)
            m_opoznienie->setText(QStringLiteral("0"));
    });
    m_kasaTypOp = ui.cbKasaDefTypOp;
    m_jednFK = ui.cbJednFK;
    // The activated signal comes only from the user's own choice. With currentIndexChanged, the
    // clearing and refilling in fillLists would overwrite G().JednFK before it is selected again.
    connect(m_jednFK, &QComboBox::activated, this, [this] { G().JednFK = comboData(m_jednFK); });
    m_timeout = ui.edAdoTimeOut;
    // The accepted number goes to G() as soon as the field is left, and userConfigFromControls
    // reads it there, not from the text. "abc" and "-5" both become 120, while 0 is accepted.
    connect(m_timeout, &QLineEdit::editingFinished, this, [this] {
        bool ok = false;
        const int n = m_timeout->text().trimmed().toInt(&ok);
        if (!ok || n < 0) {
            m_timeout->setText(QStringLiteral("120"));
            G().AdoTimeOut = 120;
        } else {
            G().AdoTimeOut = n;
        }
    });
    m_blokujPoWydruku = ui.cbBlokujPoWydruku;
    m_upust = ui.cbUpust;
    m_zapUpust = ui.cbZapUpustKlienta;
    m_pamietacIndeks = ui.cbPamietacIndeks;
    m_autoNumIndeks = ui.cbAutoNumIndeks;
    m_indeksKlienta = ui.cbIndeksKlienta;
    // Ticking one discount proposal clears the other. Only the user's tick does: a database may hold both on (a new
    // one does), and showing it must not change a setting the user did not touch, which a save would then write.
    connect(m_zapUpust, &QCheckBox::clicked, this, [this](bool on) {
        if (on)
            m_upust->setChecked(false);
    });
    connect(m_upust, &QCheckBox::clicked, this, [this](bool on) {
        if (on)
            m_zapUpust->setChecked(false);
    });
    m_iloscNetto = ui.edNazwaIloscNetto;

    // 4. Drukarka fiskalna
    m_port = ui.edDF_ComPort;
    m_port->setCompleter(nullptr); // the typed text is held to the port form, never completed
    m_port->lineEdit()->installEventFilter(this);
    // textEdited is emitted for typing only, so the setText below does not call this handler
    // again, and a port set by the program is not filtered.
    connect(m_port->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& t) {
        const QString filtered = FilterComPortText(t);
        if (filtered != t)
            m_port->lineEdit()->setText(filtered);
    });
    m_uzyjDrukarki = ui.cbUzyjDrukarkiFiskalnej;
    m_szuflada = ui.cbDrukarkaMaSzuflade;
    m_btnSzuflada = ui.btnSzuflada;
    m_printerLog = ui.memoTest;
    connect(ui.btnTest, &QPushButton::clicked, this, &TF_Config::TestPrinter);
    connect(m_btnSzuflada, &QPushButton::clicked, this, &TF_Config::OpenDrawer);
    // toggled fires for changes made by the program too, so loading the settings keeps the drawer
    // controls in step just as a click does.
    connect(m_uzyjDrukarki, &QCheckBox::toggled, this, &TF_Config::updatePrinterControls);
    connect(m_szuflada, &QCheckBox::toggled, this, &TF_Config::updatePrinterControls);

    // 5. Zamówienia
    m_autoCheckZam = ui.cbAutoCheckZam;
    m_autoNumPoz = ui.cbAutoNumPoz;
    m_zlecInHdr = ui.cbZlecInHdr;
    m_sciezka = ui.edSciezkaDokum;
    m_emailBox = ui.gbZamEMail;
    m_emailFrom = ui.edZamEMailFrom;
    m_emailSubject = ui.edZamEMailSubject;
}

// Puts the port text into its final form when the field loses focus. The event is still passed on,
// because the line edit needs it for its own focus handling.
bool TF_Config::eventFilter(QObject* watched, QEvent* event) {
    if (m_port && watched == m_port->lineEdit() && event->type() == QEvent::FocusOut)
        m_port->setEditText(ComPortOnLeave(m_port->currentText()));
    return QDialog::eventFilter(watched, event);
}

// Tests a key against the other four when its field is left and clears it if HotKeyAllowed refuses
// it.
void TF_Config::checkHotKey(QKeySequenceEdit* edit) {
    QStringList others;
    for (QKeySequenceEdit* e : m_hk)
        if (e != edit)
            others << keyText(e);
    // Keys left unset are taken out, so several empty fields do not count as duplicates of each
    // other.
    others.removeAll(QString());
    if (!HotKeyAllowed(keyText(edit), others))
        edit->clear();
}

// Writes the checked pair back into the fields, so the user sees the range that will be saved.
// Save calls it again, as a range can be typed and saved by a path that never leaves the field.
// Setting the text does not emit editingFinished, so there is no recursion.
void TF_Config::checkClientRange() {
    const ClientRange r = CheckClientRange(m_zakresOd->text(), m_zakresDo->text());
    m_zakresOd->setText(r.start);
    m_zakresDo->setText(r.stop);
}

// m_bkgColor is the value that gets saved; the sample only displays it. For 255 the style sheet
// receives "#ff0000".
void TF_Config::applyBkgColor(int color) {
    m_bkgColor = color;
    m_colorSample->setStyleSheet(QStringLiteral("background-color: %1;").arg(fromBgr(color).name()));
}

void TF_Config::updateNoteCaptions() {
    m_noteTimeLabel->setText(QStringLiteral("Sprawdzaj czy są przysłane notki co %1 minut").arg(m_noteTime->value()));
    m_noteAlarmLabel->setText(QStringLiteral("Powiadamiaj co %1 minut").arg(m_noteAlarm->value()));
}

// Keeps the rule that a drawer needs a printer: with the printer off the drawer is unticked and
// disabled, and the drawer button needs both ticks. Unticking the drawer calls this method once
// more through toggled, which ends there because the box is then already clear.
void TF_Config::updatePrinterControls() {
    if (!m_uzyjDrukarki->isChecked())
        m_szuflada->setChecked(false);
    m_szuflada->setEnabled(m_uzyjDrukarki->isChecked());
    m_btnSzuflada->setEnabled(m_uzyjDrukarki->isChecked() && m_szuflada->isChecked());
}

// Needs the combos filled beforehand, since it selects among existing rows. The sales centre is
// not set here but in LoadMyCONFIG, which also needs its name.
void TF_Config::showUserConfig(const TUserConfig& c) {
    const QString keys[] = {c.HotKeyCtrl, c.HotKeySearch, c.HotKeyNotes, c.HotKeyPrint, c.HotKeyPreview};
    for (int i = 0; i < 5; ++i)
        m_hk[i]->setKeySequence(QKeySequence::fromString(keys[i], QKeySequence::PortableText));
    applyBkgColor(c.BkgColor);
    m_sound->setCurrentIndex(c.MsgSoundOut);
    m_noteTime->setValue(c.NoteTime);
    m_noteAlarm->setValue(c.NoteAlarm);
    // Called directly because a slider set to the value it already has emits no valueChanged.
    updateNoteCaptions();
    m_newNoteAction->setCurrentIndex(c.NewNoteAction);
    m_port->setEditText(c.DF_ComPort);
    m_showDokSprz->setChecked(c.ShowDokSprzAfterAutoCreate);
    m_staryCennik->setChecked(c.WywolujStaryCennik);
    // A stored separator that is not in the list falls back to the first one.
    const int sep = m_separator->findText(c.SeparatorCSV);
    m_separator->setCurrentIndex(sep < 0 ? 0 : sep);
    // A stored number past the end of the list selects the first row: with the two kinds from
    // fillLists, 2 becomes 0.
    m_engine->setCurrentIndex(c.RodzajWydrukuRaportu < m_engine->count() ? c.RodzajWydrukuRaportu : 0);
    m_timeout->setText(QString::number(c.AdoTimeOut));
    m_autoCheckZam->setChecked(c.AutoCheckZam);
    // The printer box must be set before the drawer box. In the other order, ticking the drawer
    // while the printer is still off would make updatePrinterControls clear it at once, and a
    // stored pair of true and true would show up with no drawer.
    m_uzyjDrukarki->setChecked(c.UzyjDrukarkiFiskalnej);
    m_szuflada->setChecked(c.DrukarkaMaSzuflade);
    updatePrinterControls();
    m_pobierzKursy->setChecked(c.PobierzKursyWalutPrzyStarcie);
    m_noweOkno->setChecked(c.NoweOknoWydruku);
    m_menuWidoczne->setChecked(c.MenuZawszeWidoczne);
    m_wszystkieIndeksy->setChecked(c.PokazWszystkieIndeksy);
    m_stanKasy->setChecked(c.StanKasyNaPulpicie);
    m_kalendarz->setChecked(c.ShowCalendarOnDesktop);
    selectData(m_jednFK, c.JednFK);
}

// Selects by the stored code or symbol, so fillLists must have run first; a value missing from its
// list leaves that combo empty.
void TF_Config::showDbConfig(const TDbConfig& c) {
    m_zrodNal->setCurrentIndex(m_zrodNal->findData(c.ZrodNal));
    m_okres->setCurrentIndex(m_okres->findText(c.OkresSpraw));
    // Called directly because choosing the row that is already current emits no signal, while the
    // dates in the database may have changed.
    showPeriodDates();
    // -1 stands for no limit on that side and is shown as an empty field; dbConfigFromControls
    // turns empty back into -1.
    m_zakresOd->setText(c.IDOdbiorcyStart == -1 ? QString() : QString::number(c.IDOdbiorcyStart));
    m_zakresDo->setText(c.IDOdbiorcyStop == -1 ? QString() : QString::number(c.IDOdbiorcyStop));
    m_limit->setText(LimitToText(c.LmtWKlnt));
    m_formatRR->setText(c.FormatFaRR);
    m_formatNoty->setText(c.FormatNoty);
    m_opoznienie->setText(c.OpoznienieZaplaty == -1 ? QStringLiteral("0") : QString::number(c.OpoznienieZaplaty));
    m_kasaTypOp->setCurrentIndex(m_kasaTypOp->findData(c.KasaDefTypOp));
    m_blokujPoWydruku->setChecked(c.BlokujPoWydruku);
    m_upust->setChecked(c.PodpowiadajUpust);
    m_zapUpust->setChecked(c.ZapUpustKlienta);
    m_pamietacIndeks->setChecked(c.PamietacIndeks);
    m_autoNumIndeks->setChecked(c.AutoNumIndeks);
    m_indeksKlienta->setChecked(c.IndeksKlienta);
    m_autoNumPoz->setChecked(c.AutoNumPozZam);
    m_iloscNetto->setText(c.NazwaIloscNetto);
    m_maska->setText(c.MaskaZlecenia);
    // The preview depends on today's date as well as on the mask. An unchanged mask emits no
    // textChanged, so without this line a preview from an earlier day could remain.
    m_maskaPodglad->setText(MaskPreview(c.MaskaZlecenia, Clock::today()));
    m_zlecInHdr->setChecked(c.ZlecInHdr);
    m_sciezka->setText(c.SciezkaDokum);
    m_emailFrom->setText(c.ZamEMailFrom);
    m_emailSubject->setText(c.ZamEMailSubject);
}

// Collects the user's part without writing anything. Combos with no selection report -1, which
// qMax turns into the first choice, 0.
TUserConfig TF_Config::userConfigFromControls() const {
    TUserConfig c;
    c.HotKeyCtrl = keyText(m_hk[0]);
    c.HotKeySearch = keyText(m_hk[1]);
    c.HotKeyNotes = keyText(m_hk[2]);
    c.HotKeyPrint = keyText(m_hk[3]);
    c.HotKeyPreview = keyText(m_hk[4]);
    c.BkgColor = m_bkgColor;
    c.MsgSoundOut = qMax(0, m_sound->currentIndex());
    c.NoteTime = m_noteTime->value();
    c.NoteAlarm = m_noteAlarm->value();
    c.NewNoteAction = qMax(0, m_newNoteAction->currentIndex());
    c.DF_ComPort = m_port->currentText();
    c.ShowDokSprzAfterAutoCreate = m_showDokSprz->isChecked();
    c.WywolujStaryCennik = m_staryCennik->isChecked();
    c.SeparatorCSV = m_separator->currentText();
    c.RodzajWydrukuRaportu = qMax(0, m_engine->currentIndex());
    // Taken from G(), where the field's handler has already put a checked number; the raw text
    // could still be invalid. JednFK below comes from G() in the same way.
    c.AdoTimeOut = G().AdoTimeOut;
    c.AutoCheckZam = m_autoCheckZam->isChecked();
    c.JednFK = G().JednFK;
    c.UzyjDrukarkiFiskalnej = m_uzyjDrukarki->isChecked();
    c.DrukarkaMaSzuflade = m_szuflada->isChecked();
    c.PobierzKursyWalutPrzyStarcie = m_pobierzKursy->isChecked();
    c.NoweOknoWydruku = m_noweOkno->isChecked();
    c.MenuZawszeWidoczne = m_menuWidoczne->isChecked();
    c.PokazWszystkieIndeksy = m_wszystkieIndeksy->isChecked();
    c.StanKasyNaPulpicie = m_stanKasy->isChecked();
    // No selection gives 0, the same value as the "(brak)" row.
    c.CentrumSprzedazy = comboData(m_centrum);
    c.ShowCalendarOnDesktop = m_kalendarz->isChecked();
    return c;
}

// Collects the database part without writing anything. Where a combo carries a code as item data,
// the code is stored and not the text shown.
TDbConfig TF_Config::dbConfigFromControls() const {
    TDbConfig c;
    c.ZrodNal = m_zrodNal->currentData().toString();
    const ClientRange r = CheckClientRange(m_zakresOd->text(), m_zakresDo->text());
    // The range counts only when both ends are present. If the check returns "100" and an empty
    // end, both values become -1 and no half-open range is stored.
    c.IDOdbiorcyStart = r.start.isEmpty() || r.stop.isEmpty() ? -1 : r.start.toInt();
    c.IDOdbiorcyStop = r.start.isEmpty() || r.stop.isEmpty() ? -1 : r.stop.toInt();
    c.LmtWKlnt = LimitFromText(m_limit->text());
    c.FormatFaRR = m_formatRR->text().trimmed();
    c.FormatNoty = m_formatNoty->text().trimmed();
    c.OpoznienieZaplaty = m_opoznienie->text().trimmed().toInt();
    c.KasaDefTypOp = m_kasaTypOp->currentData().toString();
    c.BlokujPoWydruku = m_blokujPoWydruku->isChecked();
    c.PodpowiadajUpust = m_upust->isChecked();
    c.ZapUpustKlienta = m_zapUpust->isChecked();
    c.PamietacIndeks = m_pamietacIndeks->isChecked();
    c.AutoNumIndeks = m_autoNumIndeks->isChecked();
    c.IndeksKlienta = m_indeksKlienta->isChecked();
    c.AutoNumPozZam = m_autoNumPoz->isChecked();
    c.NazwaIloscNetto = m_iloscNetto->text().trimmed();
    c.MaskaZlecenia = m_maska->text().trimmed();
    c.ZlecInHdr = m_zlecInHdr->isChecked();
    c.SciezkaDokum = m_sciezka->text().trimmed();
    c.ZamEMailFrom = m_emailFrom->text().trimmed();
    c.ZamEMailSubject = m_emailSubject->text().trimmed();
    c.OkresSpraw = m_okres->currentText();
    return c;
}

// Reads the settings from storage, puts them into force and shows them. The dialog need not be
// visible, and without SysVars or a main window the steps that need them are skipped.
void TF_Config::LoadMyCONFIG() {
    const QString step = QStringLiteral("TF_Config.LoadMyCONFIG: ");
    SetStatusText(GetMsg(QStringLiteral("MSGTXT_21")));
    Trace(step + QStringLiteral("Config"));
    const TUserConfig c = ReadUserConfig();
    ApplyUserConfig(c);
    showUserConfig(c);
    // Cleared first, so a centre that is missing from the list leaves an empty name instead of the
    // previous centre's.
    G().NazwaCentrumSprzedazy.clear();
    if (G().CentrumSprzedazy > 0) {
        selectData(m_centrum, G().CentrumSprzedazy);
        if (m_centrum->currentIndex() >= 0)
            G().NazwaCentrumSprzedazy = m_centrum->currentText();
    }
    Trace(step + QStringLiteral("toolSysVars"));
    if (SysVars) {
        showDbConfig(ReadDbConfig(*SysVars));
        // An empty WAL leaves the currency symbol as it is.
        if (!SysVars->WAL.isEmpty())
            G().Fmt.CurrencySymbol = SysVars->WAL;
    }
    if (TMainFrame* frame = MainFrame()) {
        Trace(step + QStringLiteral("main window"));
        frame->ApplyConfig();
        // Raised only while this dialog is hidden; otherwise the main window could come up in
        // front of the settings being edited.
        if (!isVisible())
            frame->frameWindow()->raise();
    }
    SetStatusText(QStringLiteral("OK"));
    Trace(step + QStringLiteral("OK"));
}

// Returns false only when the database part throws; the caller then keeps the dialog open. Without
// an open connection or SysVars just the user's own settings are written, and the result is still
// true.
bool TF_Config::Save() {
    SetStatusText(GetMsg(QStringLiteral("MSGTXT_22")));
    checkClientRange();
    // Both sets are copied from the controls before the first write, because LoadMyCONFIG at the
    // end fills the controls anew.
    const TUserConfig u = userConfigFromControls();
    const TDbConfig d = dbConfigFromControls();
    if (DbConnection* c = connection(); c && c->isOpen() && SysVars) {
        try {
            // The database goes first because it is the step expected to fail. If it throws, the
            // user's own settings have not been written yet, and the typed values are still in the
            // dialog.
            WriteDbConfig(*c, *SysVars, d);
            // Lookups read the cache while writes go to the database, so Init must run before
            // LoadMyCONFIG reads SysVars again.
            SysVars->Init();
        } catch (...) {
            SetStatusText(QStringLiteral("OK"));
            HandleException(this, std::current_exception());
            return false;
        }
    }
    WriteUserConfig(u);
    // Saved only when a language is chosen and its name differs. This comparison minds upper and
    // lower case, unlike the search in fillLists, so a stored "polski" matched to a file "Polski"
    // is saved in the file's spelling.
    if (m_language->currentIndex() >= 0 && m_language->currentText() != Languages().FileName) {
        Languages().FileName = m_language->currentText();
        Languages().SaveLanguage();
    }
    SetStatusText(QStringLiteral("OK"));
    // Reads everything back, so the program and the dialog show what was stored and not merely
    // what was typed.
    LoadMyCONFIG();
    return true;
}

// Must run before LoadMyCONFIG, whose selections look rows up in these lists. Each list is cleared
// first, since the method runs on every show and would otherwise add its rows again.
void TF_Config::fillLists() {
    m_engine->clear();
    m_engine->addItems({QStringLiteral("graficzny"), QStringLiteral("tekstowy")});
    QStringList ports;
    if (FiscalPrinter().ListComPorts(ports)) {
        // Clearing the combo also empties its edit text, and adding items may select one of them.
        // The typed port is therefore saved and put back, even when it is not among the ports
        // found. If the ports cannot be listed, the old list stays.
        const QString keep = m_port->currentText();
        m_port->clear();
        m_port->addItems(ports);
        m_port->setEditText(keep);
    }
    m_language->clear();
    QStringList files;
    Languages().GetLanguageFiles(files); // its answer is always false: the list is what counts
    m_language->addItems(files);
    m_language->setCurrentIndex(m_language->findText(Languages().FileName, Qt::MatchFixedString));

    m_zrodNal->clear();
    m_okres->clear();
    m_jednFK->clear();
    m_kasaTypOp->clear();
    m_centrum->clear();
    if (SysVars)
        for (const TZorv_SysVarsItem& it : SysVars->Items)
            if (it.VAR_Group.compare(QLatin1String("ZrodNal"), Qt::CaseInsensitive) == 0)
                m_zrodNal->addItem(it.VAR_ValueT, it.VAR_Name);
    // Set before the connection is tested, so the restriction to administrators holds without a
    // database too.
    m_zrodNal->setEnabled(G().IsSysAdmin);
    m_emailBox->setEnabled(G().IsSysAdmin);
    DbConnection* c = connection();
    if (!c || !c->isOpen())
        return;
    // One try covers all these lists: when a query throws, the lists after it stay empty, and the
    // error is reported once.
    try {
        m_okres->addItems(ListOkresySprawSymbols(*c));
        // The lists of the accounting transfer and sales parts appear once their tables exist.
        for (const CodeName& jk : ListJednostkiKalk(*c))
            m_jednFK->addItem(QStringLiteral("%1 - %2").arg(jk.code.toString(), jk.name), jk.code.toInt());
        for (const CodeName& typ : ListKasaTypy(*c, 2))
            m_kasaTypOp->addItem(typ.name, typ.code.toString());
        // Carries 0 as its data, which gives the user a way to choose no centre.
        m_centrum->addItem(QStringLiteral("(brak)"), 0);
        for (const CodeName& centrum : ListCentraSprzedazy(*c))
            m_centrum->addItem(centrum.name, centrum.code.toInt());
    } catch (...) {
        HandleException(this, std::current_exception());
    }
    // The unit is selected only now, as its row did not exist before the list was filled.
    selectData(m_jednFK, G().JednFK);
}

// The fields are blanked first, so no path, whether a closed connection, an unknown period or an
// error, leaves the dates of another period on view. The lock date stays blank for a period
// without one.
void TF_Config::showPeriodDates() {
    m_okresOd->clear();
    m_okresDo->clear();
    m_okresBlokada->clear();
    DbConnection* c = connection();
    if (!c || !c->isOpen() || m_okres->currentIndex() < 0)
        return;
    try {
        const std::optional<OkresSprawDaty> okres = ReadOkresSprawDaty(*c, m_okres->currentText());
        if (!okres)
            return;
        m_okresOd->setText(FormatShortDate(okres->DataOd));
        m_okresDo->setText(FormatShortDate(okres->DataDo));
        if (okres->DataBlokady)
            m_okresBlokada->setText(FormatShortDate(*okres->DataBlokady));
    } catch (...) {
        HandleException(this, std::current_exception());
    }
}

// The order matters: the lists, then the values selected in them, and only then the base class.
// Loading on every show also discards edits left in the controls by a cancelled visit.
void TF_Config::showEvent(QShowEvent* e) {
    if (TMainFrame* frame = MainFrame())
        frame->settingsWindowShown(true);
    fillLists();
    LoadMyCONFIG();
    QDialog::showEvent(e);
}

// Both buttons and any other way of closing end here, so the main window gets a false for the true
// sent by showEvent.
void TF_Config::hideEvent(QHideEvent* e) {
    if (TMainFrame* frame = MainFrame())
        frame->settingsWindowShown(false);
    QDialog::hideEvent(e);
}

void TF_Config::log(const QString& line) {
    m_printerLog->appendPlainText(line);
}

// Runs a full connection test and writes each step to the log box. It uses the port now in the
// field, so a port can be tried before it is saved. Every path closes the printer before it
// returns.
void TF_Config::TestPrinter() {
    TFiscalPrinter& p = FiscalPrinter();
    const QString port = m_port->currentText().trimmed();
    m_printerLog->clear();
    log(QStringLiteral("Łączenie z drukarką..."));
    log(QString());
    int rc = p.Open(port);
    // 2 means connected with a transaction still open. The user is offered to cancel it, and the
    // port is then closed and opened again to learn the new state. A second 2 is treated as
    // success, any other nonzero answer as a failed connection.
    if (rc == 2) {
        log(QStringLiteral("Połączone, transakcja w toku."));
        log(QString());
        p.CancelPendingTransaction(this);
        p.Close();
        rc = p.Open(port);
        if (rc == 2)
            rc = 0; // the user kept the transaction: the test goes on
    }
    if (rc != 0) {
        p.Close();
        log(QStringLiteral("Połączenie nie powiodło się !"));
        SignalBeep(0);
        return;
    }
    const int type = p.GetPrinterType();
    const QString homologation = type == 1   ? QStringLiteral("stara homologacja")
                                 : type == 2 ? QStringLiteral("nowa homologacja")
                                             : QStringLiteral("błąd pobrania informacji o homologacji");
    log(QStringLiteral("Drukarka: %1 (%2)").arg(p.GetPrinterInfo(), homologation));
    log(QString());
    QString state;
    p.GetPrinterStateText(QStringLiteral("  "), state);
    // Trimming removes the indent of the first line along with the outer blanks, so that indent is
    // put back; the inner lines keep theirs.
    log(QStringLiteral("Status: \r\n") + state.trimmed().prepend(QStringLiteral("  ")));
    const QDateTime printerTime = p.GetPrinterTime();
    log(QStringLiteral("Data drukarki: ") +
        (printerTime.isValid() ? FormatShortDate(printerTime.date()) : QStringLiteral("-")));
    if (p.CheckPrinterClock(this))
        log(QStringLiteral(" czas jest zgodny z czasem komputera"));
    else
        log(QStringLiteral(" UWAGA, czas drukarki NIE jest zgodny z czasem komputera !!!"));
    log(QString());
    log(QStringLiteral("Stawki VAT:"));
    // The rate arrives in hundredths of a percent: 2300 is logged as 23.
    for (char letter = 'A'; letter <= 'F'; ++letter)
        log(QStringLiteral(" %1 = %2")
                .arg(QChar::fromLatin1(letter))
                .arg(p.GetPTUValue(QChar::fromLatin1(letter)) / 100));
    log(QString());
    p.Close();
    log(QStringLiteral("Połączenie zostało zakończone poprawnie."));
}

// The drawer opens only on a clean 0; an open transaction, answer 2, leaves it shut. Close runs
// either way, as it does after a failed Open in TestPrinter.
void TF_Config::OpenDrawer() {
    TFiscalPrinter& p = FiscalPrinter();
    if (p.Open(m_port->currentText().trimmed()) == 0)
        p.OpenDrawer();
    p.Close();
}

} // namespace kalvero
