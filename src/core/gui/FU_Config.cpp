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
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace kalvero {

TF_Config* F_Config = nullptr;

namespace {

QColor fromBgr(int c) {
    return QColor(c & 0xff, (c >> 8) & 0xff, (c >> 16) & 0xff);
}
int toBgr(const QColor& c) {
    return c.red() | (c.green() << 8) | (c.blue() << 16);
}

QString keyText(const QKeySequenceEdit* e) {
    return e->keySequence().toString(QKeySequence::PortableText);
}

template <class W> W* named(W* w, const char* name) {
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

QCheckBox* check(const char* name, const QString& caption, QWidget* parent) {
    return named(new QCheckBox(caption, parent), name);
}

DbConnection* connection() {
    return MyDB ? &MyDB->AdoConn1() : nullptr;
}

int comboData(const QComboBox* c, int def = 0) {
    return c->currentIndex() >= 0 && c->currentData().isValid() ? c->currentData().toInt() : def;
}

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

void TF_Config::build() {
    auto* root = new QVBoxLayout(this);
    m_pages = named(new QTabWidget(this), "pcPages");
    m_pages->addTab(buildPage1(), QStringLiteral("&1. Różne 1"));
    m_pages->addTab(buildPage2(), QStringLiteral("&2. Różne 2"));
    m_pages->addTab(buildPage3(), QStringLiteral("&3. System"));
    m_pages->addTab(buildPage4(), QStringLiteral("&4. Drukarka fiskalna"));
    m_pages->addTab(buildPage5(), QStringLiteral("&5. Zamówienia"));
    root->addWidget(m_pages);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* save = named(new QPushButton(QStringLiteral("Zachowaj"), this), "btnZachowaj");
    auto* cancel = named(new QPushButton(QStringLiteral("Porzuć"), this), "btnPorzuc");
    save->setDefault(true);
    buttons->addWidget(save);
    buttons->addWidget(cancel);
    root->addLayout(buttons);
    connect(save, &QPushButton::clicked, this, [this] {
        if (Save())
            hide();
    });
    connect(cancel, &QPushButton::clicked, this, &QWidget::hide);
}

QWidget* TF_Config::buildPage1() {
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    auto* keys = new QGroupBox(QStringLiteral("Klawisze skrótów"), page);
    auto* kf = new QFormLayout(keys);
    static const char* names[] = {"hkCTRL", "hkSEARCH", "hkNOTES", "hkPRINT", "hkPRINTPREVIEW"};
    static const char* captions[] = {"Klawisz przełączania aktywnej kontrolki", "Klawisz włączania okna wyszukiwania",
                                     "Klawisz włączania okna Notes !", "Klawisz wydruku", "Klawisz podglądu wydruku"};
    for (int i = 0; i < 5; ++i) {
        m_hk[i] = named(new QKeySequenceEdit(keys), names[i]);
        m_hk[i]->setClearButtonEnabled(true);
        kf->addRow(QString::fromUtf8(captions[i]), m_hk[i]);
        QKeySequenceEdit* e = m_hk[i];
        connect(e, &QKeySequenceEdit::editingFinished, this, [this, e] { checkHotKey(e); });
    }
    v->addWidget(keys);

    auto* look = new QGroupBox(QStringLiteral("Wygląd i dźwięk"), page);
    auto* lf = new QFormLayout(look);
    auto* colorRow = new QHBoxLayout;
    m_colorSample = named(new QLabel(look), "shpBkgColor");
    m_colorSample->setFixedSize(60, 20);
    m_colorSample->setFrameShape(QFrame::Box);
    auto* change = named(new QPushButton(QStringLiteral("Zmień"), look), "btnBkgColor");
    colorRow->addWidget(m_colorSample);
    colorRow->addWidget(change);
    colorRow->addStretch();
    lf->addRow(QStringLiteral("Tło głównego okna"), colorRow);
    connect(change, &QPushButton::clicked, this, [this] {
        const QColor c = QColorDialog::getColor(fromBgr(m_bkgColor), this, QStringLiteral("Tło głównego okna"));
        if (c.isValid())
            applyBkgColor(toBgr(c));
    });
    m_sound = named(new QComboBox(look), "cbMsgSoundOut");
    m_sound->addItems({QStringLiteral("wewnętrzny głośnik (PC Speaker)"),
                       QStringLiteral("kartę dźwiękową (Wave Audio)"), QStringLiteral("brak")});
    lf->addRow(QStringLiteral("Dźwięk zdarzeń przez"), m_sound);
    m_kalendarz = check("cbShowCalendarOnDesktop", QStringLiteral("Pokaż kalendarz na pulpicie"), look);
    lf->addRow(QString(), m_kalendarz);
    m_menuWidoczne = check("cbMenuZawszeWidoczne", QStringLiteral("Menu zawsze widoczne"), look);
    lf->addRow(QString(), m_menuWidoczne);
    v->addWidget(look);

    auto* notes = new QGroupBox(QStringLiteral("Notes"), page);
    auto* nf = new QVBoxLayout(notes);
    m_noteTimeLabel = named(new QLabel(notes), "lblNoteTime");
    m_noteTime = named(new QSlider(Qt::Horizontal, notes), "tbNoteTime");
    m_noteTime->setRange(1, 60);
    m_noteAlarmLabel = named(new QLabel(notes), "lblNoteAlarm");
    m_noteAlarm = named(new QSlider(Qt::Horizontal, notes), "tbNoteAlarm");
    m_noteAlarm->setRange(1, 60);
    nf->addWidget(m_noteTimeLabel);
    nf->addWidget(m_noteTime);
    nf->addWidget(m_noteAlarmLabel);
    nf->addWidget(m_noteAlarm);
    auto* actionRow = new QFormLayout;
    m_newNoteAction = named(new QComboBox(notes), "cbNewNoteAction");
    m_newNoteAction->addItems(
        {QStringLiteral("pokaż komunikat"), QStringLiteral("pokaż okno NOTES"), QStringLiteral("nic nie pokazuj")});
    actionRow->addRow(QStringLiteral("Jeśli zostanie przysłana notka, to"), m_newNoteAction);
    nf->addLayout(actionRow);
    connect(m_noteTime, &QSlider::valueChanged, this, &TF_Config::updateNoteCaptions);
    connect(m_noteAlarm, &QSlider::valueChanged, this, &TF_Config::updateNoteCaptions);
    v->addWidget(notes);
    v->addStretch();
    return page;
}

QWidget* TF_Config::buildPage2() {
    auto* page = new QWidget;
    auto* f = new QFormLayout(page);
    m_showDokSprz = check("cbShowDokSprzAfterAutoCreate",
                          QStringLiteral("Pokaż okno dokumentu sprzedaży, po automatycznym wystawieniu"), page);
    f->addRow(m_showDokSprz);
    m_staryCennik = check("cbWywolujStaryCennik", QStringLiteral("Wywołuj stary cennik"), page);
    f->addRow(m_staryCennik);
    m_wszystkieIndeksy =
        check("cbPokazWszystkieIndeksy", QStringLiteral("Pokaż indeksy bez stanu przy wyszukiwaniu"), page);
    f->addRow(m_wszystkieIndeksy);
    m_pobierzKursy =
        check("cbPobierzKursyWalutPrzyStarcie", QStringLiteral("Pobieraj nowe kursy walut przy starcie"), page);
    f->addRow(m_pobierzKursy);
    m_noweOkno = check("cbNoweOknoWydruku", QStringLiteral("Użyj generatora wydruków PReport"), page);
    f->addRow(m_noweOkno);
    m_stanKasy = check("cbStanKasyNaPulpicie", QStringLiteral("Pokaż stan kasy na ekranie"), page);
    f->addRow(m_stanKasy);
    m_separator = named(new QComboBox(page), "cbSeparatorCSV");
    m_separator->addItems(SeparatorCSVItems());
    f->addRow(QStringLiteral("Separator kolumn pliku CSV"), m_separator);
    m_engine = named(new QComboBox(page), "cbRodzajWydrukuRaportu");
    f->addRow(QStringLiteral("Domyślny rodzaj wydruku raportu"), m_engine);
    m_centrum = named(new QComboBox(page), "cbCentrumSprzedazy");
    f->addRow(QStringLiteral("Domyślne centrum sprzedaży"), m_centrum);
    m_language = named(new QComboBox(page), "cbLanguage");
    f->addRow(QStringLiteral("Plik tłumaczenia programu"), m_language);

    auto* maskRow = new QHBoxLayout;
    m_maska = named(new QLineEdit(page), "edMaskaZlecenia");
    auto* insert = named(new QToolButton(page), "btnWstawMaske");
    insert->setText(QStringLiteral("wstaw"));
    insert->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(insert);
    const struct {
        const char* caption;
        const char* marker;
    } markers[] = {{"Rok (xx)", "<R2>"},       {"Rok (xxxx)", "<R4>"},
                   {"Miesiąc (XX)", "<MC>"},   {"Numer kolejny (XXX?)", "<NNNN>"},
                   {"Magazyn (XX)", "<MAG2>"}, {"Magazyn (XXXX)", "<MAG4>"}};
    for (const auto& m : markers) {
        const QString marker = QString::fromLatin1(m.marker);
        menu->addAction(QString::fromUtf8(m.caption), this,
                        [this, marker] { m_maska->setText(m_maska->text() + marker); });
    }
    insert->setMenu(menu);
    maskRow->addWidget(m_maska);
    maskRow->addWidget(insert);
    f->addRow(QStringLiteral("Maska pola nr zlecenia"), maskRow);
    m_maskaPodglad = named(new QLabel(page), "lblPodgladMaski");
    f->addRow(QStringLiteral("podgląd maski"), m_maskaPodglad);
    connect(m_maska, &QLineEdit::textChanged, this,
            [this](const QString& t) { m_maskaPodglad->setText(MaskPreview(t, Clock::today())); });
    return page;
}

QWidget* TF_Config::buildPage3() {
    auto* page = new QWidget;
    auto* f = new QFormLayout(page);
    m_zrodNal = named(new QComboBox(page), "cbZrodNal");
    f->addRow(QStringLiteral("Źródło należności"), m_zrodNal);

    auto* rok = new QGroupBox(QStringLiteral("Rok obrotowy"), page);
    auto* rf = new QHBoxLayout(rok);
    m_okres = named(new QComboBox(rok), "cbOkresSpraw");
    m_okres->setMinimumWidth(90);
    m_okresOd = named(new QLineEdit(rok), "edOkresOd");
    m_okresDo = named(new QLineEdit(rok), "edOkresDo");
    m_okresBlokada = named(new QLineEdit(rok), "edOkresBlokada");
    for (QLineEdit* e : {m_okresOd, m_okresDo, m_okresBlokada}) {
        e->setReadOnly(true);
        e->setMaximumWidth(90);
    }
    rf->addWidget(new QLabel(QStringLiteral("Symbol"), rok));
    rf->addWidget(m_okres);
    rf->addWidget(new QLabel(QStringLiteral("Data od"), rok));
    rf->addWidget(m_okresOd);
    rf->addWidget(new QLabel(QStringLiteral("do"), rok));
    rf->addWidget(m_okresDo);
    rf->addWidget(new QLabel(QStringLiteral("Data blokady"), rok));
    rf->addWidget(m_okresBlokada);
    f->addRow(rok);
    connect(m_okres, &QComboBox::currentIndexChanged, this, &TF_Config::showPeriodDates);

    auto* range = new QHBoxLayout;
    m_zakresOd = named(new QLineEdit(page), "edZakresOd");
    m_zakresDo = named(new QLineEdit(page), "edZakresDo");
    range->addWidget(new QLabel(QStringLiteral("od"), page));
    range->addWidget(m_zakresOd);
    range->addWidget(new QLabel(QStringLiteral("do"), page));
    range->addWidget(m_zakresDo);
    f->addRow(QStringLiteral("Autonumeracja odbiorców wg zakresu"), range);
    connect(m_zakresOd, &QLineEdit::editingFinished, this, &TF_Config::checkClientRange);
    connect(m_zakresDo, &QLineEdit::editingFinished, this, &TF_Config::checkClientRange);

    auto* limitRow = new QHBoxLayout;
    m_limit = named(new QLineEdit(page), "edLimit");
    limitRow->addWidget(m_limit);
    limitRow->addWidget(new QLabel(QStringLiteral("Procent"), page));
    f->addRow(QStringLiteral("Procentowy limit ważności dla wszystkich klientów"), limitRow);

    auto formatRow = [&](QLineEdit*& edit, const char* name, const char* btnName, bool withMonth) {
        auto* row = new QHBoxLayout;
        edit = named(new QLineEdit(page), name);
        auto* b = named(new QToolButton(page), btnName);
        b->setText(QStringLiteral("wstaw"));
        b->setPopupMode(QToolButton::InstantPopup);
        auto* m = new QMenu(b);
        QLineEdit* target = edit;
        const struct {
            const char* caption;
            const char* text;
        } items[] = {{"NNNNN (kolejny numer)", "NNNNN"},
                     {"YYYY (rok 4 cyfry)", "YYYY"},
                     {"YY (rok 2 cyfry)", "YY"},
                     {"MC (Miesiąc XX)", "MC"}};
        for (const auto& it : items) {
            if (!withMonth && QByteArray(it.text) == "MC")
                continue;
            const QString t = QString::fromLatin1(it.text);
            m->addAction(QString::fromUtf8(it.caption), this, [target, t] { target->setText(target->text() + t); });
        }
        b->setMenu(m);
        row->addWidget(edit);
        row->addWidget(b);
        connect(edit, &QLineEdit::editingFinished, this, &TF_Config::checkClientRange);
        return row;
    };
    f->addRow(QStringLiteral("Format faktury RR"), formatRow(m_formatRR, "edFormatFaRR", "btnWstawFaRR", false));
    f->addRow(QStringLiteral("Format noty"), formatRow(m_formatNoty, "edFormatNoty", "btnWstawNota", true));

    auto* delayRow = new QHBoxLayout;
    m_opoznienie = named(new QLineEdit(page), "edOpoznienie");
    delayRow->addWidget(m_opoznienie);
    delayRow->addWidget(new QLabel(QStringLiteral("dni"), page));
    f->addRow(QStringLiteral("Opóźnienie zapłaty"), delayRow);
    connect(m_opoznienie, &QLineEdit::editingFinished, this, [this] {
        bool ok = false;
        m_opoznienie->text().trimmed().toInt(&ok);
        if (!ok)
            m_opoznienie->setText(QStringLiteral("0"));
    });
    m_kasaTypOp = named(new QComboBox(page), "cbKasaDefTypOp");
    f->addRow(QStringLiteral("Kasa - domyślny typ operacji"), m_kasaTypOp);
    m_jednFK = named(new QComboBox(page), "cbJednFK");
    f->addRow(QStringLiteral("Jednostka FK"), m_jednFK);
    connect(m_jednFK, &QComboBox::activated, this, [this] { G().JednFK = comboData(m_jednFK); });
    m_timeout = named(new QLineEdit(page), "edAdoTimeOut");
    f->addRow(QStringLiteral("Czas wykonania zadania serwera SQL"), m_timeout);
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

    m_blokujPoWydruku =
        check("cbBlokujPoWydruku", QStringLiteral("Blokuj dokument magazynowy po wydruku faktury"), page);
    m_upust =
        check("cbUpust", QStringLiteral("Podpowiadaj ostatnio wprowadzony upust pozycji zamiast upust klienta"), page);
    m_zapUpust = check("cbZapUpustKlienta", QStringLiteral("Zapamiętuj udzielony upust dla indeksu na klienta"), page);
    m_pamietacIndeks = check("cbPamietacIndeks", QStringLiteral("Podpowiadaj ostatnio wprowadzony indeks"), page);
    m_autoNumIndeks =
        check("cbAutoNumIndeks",
              QStringLiteral("Kartoteka opisowa - podpowiadaj kolejny numer indeksu (gdy brak formatu)"), page);
    m_indeksKlienta = check("cbIndeksKlienta", QStringLiteral("Indeksy klienta bez słownika"), page);
    for (QCheckBox* c : {m_blokujPoWydruku, m_upust, m_zapUpust, m_pamietacIndeks, m_autoNumIndeks, m_indeksKlienta})
        f->addRow(c);
    // At most one of the two discount proposals is on.
    connect(m_zapUpust, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            m_upust->setChecked(false);
    });
    connect(m_upust, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            m_zapUpust->setChecked(false);
    });
    m_iloscNetto = named(new QLineEdit(page), "edNazwaIloscNetto");
    f->addRow(QStringLiteral("Nazwa pola Ilość netto"), m_iloscNetto);
    return page;
}

QWidget* TF_Config::buildPage4() {
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    auto* f = new QFormLayout;
    m_port = named(new QComboBox(page), "edDF_ComPort");
    m_port->setEditable(true);
    m_port->setMaximumWidth(120);
    m_port->setInsertPolicy(QComboBox::NoInsert);
    m_port->setCompleter(nullptr); // the typed text is held to the port form, never completed
    m_port->lineEdit()->installEventFilter(this);
    connect(m_port->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& t) {
        const QString filtered = FilterComPortText(t);
        if (filtered != t)
            m_port->lineEdit()->setText(filtered);
    });
    f->addRow(QStringLiteral("Port szeregowy"), m_port);
    m_uzyjDrukarki = check("cbUzyjDrukarkiFiskalnej", QStringLiteral("Użyj"), page);
    m_szuflada = check("cbDrukarkaMaSzuflade", QStringLiteral("Drukarka z szufladą"), page);
    f->addRow(m_uzyjDrukarki);
    f->addRow(m_szuflada);
    v->addLayout(f);
    auto* row = new QHBoxLayout;
    auto* test = named(new QPushButton(QStringLiteral("Test"), page), "btnTest");
    m_btnSzuflada = named(new QPushButton(QStringLiteral("Otwórz szufladę"), page), "btnSzuflada");
    row->addWidget(test);
    row->addWidget(m_btnSzuflada);
    row->addStretch();
    v->addLayout(row);
    m_printerLog = named(new QPlainTextEdit(page), "memoTest");
    m_printerLog->setReadOnly(true);
    v->addWidget(m_printerLog);
    connect(test, &QPushButton::clicked, this, &TF_Config::TestPrinter);
    connect(m_btnSzuflada, &QPushButton::clicked, this, &TF_Config::OpenDrawer);
    connect(m_uzyjDrukarki, &QCheckBox::toggled, this, &TF_Config::updatePrinterControls);
    connect(m_szuflada, &QCheckBox::toggled, this, &TF_Config::updatePrinterControls);
    return page;
}

QWidget* TF_Config::buildPage5() {
    auto* page = new QWidget;
    auto* f = new QFormLayout(page);
    m_autoCheckZam = check("cbAutoCheckZam", QStringLiteral("Aktualizuj automatycznie listę zamówień"), page);
    f->addRow(m_autoCheckZam);
    m_autoNumPoz = check("cbAutoNumPoz", QStringLiteral("Automatycznie numeruj pozycję zamówienia"), page);
    f->addRow(m_autoNumPoz);
    m_zlecInHdr = check("cbZlecInHdr", QStringLiteral("Numer zlecenia w główce dokumentu"), page);
    f->addRow(m_zlecInHdr);
    m_sciezka = named(new QLineEdit(page), "edSciezkaDokum");
    f->addRow(QStringLiteral("Ścieżka do dokumentów"), m_sciezka);
    m_emailBox = named(new QGroupBox(QStringLiteral("Automatyczny email"), page), "gbZamEMail");
    auto* ef = new QFormLayout(m_emailBox);
    m_emailFrom = named(new QLineEdit(m_emailBox), "edZamEMailFrom");
    m_emailSubject = named(new QLineEdit(m_emailBox), "edZamEMailSubject");
    ef->addRow(QStringLiteral("Od"), m_emailFrom);
    ef->addRow(QStringLiteral("Temat"), m_emailSubject);
    f->addRow(m_emailBox);
    return page;
}

bool TF_Config::eventFilter(QObject* watched, QEvent* event) {
    if (m_port && watched == m_port->lineEdit() && event->type() == QEvent::FocusOut)
        m_port->setEditText(ComPortOnLeave(m_port->currentText()));
    return QDialog::eventFilter(watched, event);
}

void TF_Config::checkHotKey(QKeySequenceEdit* edit) {
    QStringList others;
    for (QKeySequenceEdit* e : m_hk)
        if (e != edit)
            others << keyText(e);
    others.removeAll(QString());
    if (!HotKeyAllowed(keyText(edit), others))
        edit->clear();
}

void TF_Config::checkClientRange() {
    const ClientRange r = CheckClientRange(m_zakresOd->text(), m_zakresDo->text());
    m_zakresOd->setText(r.start);
    m_zakresDo->setText(r.stop);
}

void TF_Config::applyBkgColor(int color) {
    m_bkgColor = color;
    m_colorSample->setStyleSheet(QStringLiteral("background-color: %1;").arg(fromBgr(color).name()));
}

void TF_Config::updateNoteCaptions() {
    m_noteTimeLabel->setText(QStringLiteral("Sprawdzaj czy są przysłane notki co %1 minut").arg(m_noteTime->value()));
    m_noteAlarmLabel->setText(QStringLiteral("Powiadamiaj co %1 minut").arg(m_noteAlarm->value()));
}

void TF_Config::updatePrinterControls() {
    if (!m_uzyjDrukarki->isChecked())
        m_szuflada->setChecked(false);
    m_szuflada->setEnabled(m_uzyjDrukarki->isChecked());
    m_btnSzuflada->setEnabled(m_uzyjDrukarki->isChecked() && m_szuflada->isChecked());
}

void TF_Config::showUserConfig(const TUserConfig& c) {
    const QString keys[] = {c.HotKeyCtrl, c.HotKeySearch, c.HotKeyNotes, c.HotKeyPrint, c.HotKeyPreview};
    for (int i = 0; i < 5; ++i)
        m_hk[i]->setKeySequence(QKeySequence::fromString(keys[i], QKeySequence::PortableText));
    applyBkgColor(c.BkgColor);
    m_sound->setCurrentIndex(c.MsgSoundOut);
    m_noteTime->setValue(c.NoteTime);
    m_noteAlarm->setValue(c.NoteAlarm);
    updateNoteCaptions();
    m_newNoteAction->setCurrentIndex(c.NewNoteAction);
    m_port->setEditText(c.DF_ComPort);
    m_showDokSprz->setChecked(c.ShowDokSprzAfterAutoCreate);
    m_staryCennik->setChecked(c.WywolujStaryCennik);
    const int sep = m_separator->findText(c.SeparatorCSV);
    m_separator->setCurrentIndex(sep < 0 ? 0 : sep);
    m_engine->setCurrentIndex(c.RodzajWydrukuRaportu < m_engine->count() ? c.RodzajWydrukuRaportu : 0);
    m_timeout->setText(QString::number(c.AdoTimeOut));
    m_autoCheckZam->setChecked(c.AutoCheckZam);
    m_uzyjDrukarki->setChecked(c.UzyjDrukarkiFiskalnej);
    m_szuflada->setChecked(c.DrukarkaMaSzuflade);
    updatePrinterControls();
    m_pobierzKursy->setChecked(c.PobierzKursyWalutPrzyStarcie);
    m_noweOkno->setChecked(c.NoweOknoWydruku);
    m_menuWidoczne->setChecked(c.MenuZawszeWidoczne);
    m_wszystkieIndeksy->setChecked(c.PokazWszystkieIndeksy);
    m_stanKasy->setChecked(c.StanKasyNaPulpicie);
    m_kalendarz->setChecked(c.ShowCalendarOnDesktop);
}

void TF_Config::showDbConfig(const TDbConfig& c) {
    m_zrodNal->setCurrentIndex(m_zrodNal->findData(c.ZrodNal));
    m_okres->setCurrentIndex(m_okres->findText(c.OkresSpraw));
    showPeriodDates();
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
    m_maskaPodglad->setText(MaskPreview(c.MaskaZlecenia, Clock::today()));
    m_zlecInHdr->setChecked(c.ZlecInHdr);
    m_sciezka->setText(c.SciezkaDokum);
    m_emailFrom->setText(c.ZamEMailFrom);
    m_emailSubject->setText(c.ZamEMailSubject);
}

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
    c.CentrumSprzedazy = comboData(m_centrum);
    c.ShowCalendarOnDesktop = m_kalendarz->isChecked();
    return c;
}

TDbConfig TF_Config::dbConfigFromControls() const {
    TDbConfig c;
    c.ZrodNal = m_zrodNal->currentData().toString();
    const ClientRange r = CheckClientRange(m_zakresOd->text(), m_zakresDo->text());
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

void TF_Config::LoadMyCONFIG() {
    const QString step = QStringLiteral("TF_Config.LoadMyCONFIG: ");
    SetStatusText(GetMsg(QStringLiteral("MSGTXT_21")));
    Trace(step + QStringLiteral("Config"));
    const TUserConfig c = ReadUserConfig();
    ApplyUserConfig(c);
    showUserConfig(c);
    G().NazwaCentrumSprzedazy.clear();
    if (G().CentrumSprzedazy > 0) {
        selectData(m_centrum, G().CentrumSprzedazy);
        if (m_centrum->currentIndex() >= 0)
            G().NazwaCentrumSprzedazy = m_centrum->currentText();
    }
    Trace(step + QStringLiteral("toolSysVars"));
    if (SysVars) {
        showDbConfig(ReadDbConfig(*SysVars));
        if (!SysVars->WAL.isEmpty())
            G().Fmt.CurrencySymbol = SysVars->WAL;
    }
    if (TMainFrame* frame = MainFrame()) {
        Trace(step + QStringLiteral("main window"));
        frame->ApplyConfig();
        if (!isVisible())
            frame->frameWindow()->raise();
    }
    SetStatusText(QStringLiteral("OK"));
    Trace(step + QStringLiteral("OK"));
}

bool TF_Config::Save() {
    SetStatusText(GetMsg(QStringLiteral("MSGTXT_22")));
    checkClientRange();
    const TUserConfig u = userConfigFromControls();
    const TDbConfig d = dbConfigFromControls();
    if (DbConnection* c = connection(); c && c->isOpen() && SysVars) {
        try {
            WriteDbConfig(*c, *SysVars, d);
            SysVars->Init();
        } catch (...) {
            SetStatusText(QStringLiteral("OK"));
            HandleException(this, std::current_exception());
            return false;
        }
    }
    WriteUserConfig(u);
    if (m_language->currentIndex() >= 0 && m_language->currentText() != Languages().FileName) {
        Languages().FileName = m_language->currentText();
        Languages().SaveLanguage();
    }
    SetStatusText(QStringLiteral("OK"));
    LoadMyCONFIG();
    return true;
}

void TF_Config::fillLists() {
    m_engine->clear();
    m_engine->addItems({QStringLiteral("graficzny"), QStringLiteral("tekstowy")});
    QStringList ports;
    if (FiscalPrinter().ListComPorts(ports)) {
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
    m_zrodNal->setEnabled(G().IsSysAdmin);
    m_emailBox->setEnabled(G().IsSysAdmin);
    DbConnection* c = connection();
    if (!c || !c->isOpen())
        return;
    try {
        m_okres->addItems(ListOkresySprawSymbols(*c));
        // The lists of the accounting transfer and sales parts appear once their tables exist.
        for (const CodeName& jk : ListJednostkiKalk(*c))
            m_jednFK->addItem(QStringLiteral("%1 - %2").arg(jk.code.toString(), jk.name), jk.code.toInt());
        for (const CodeName& typ : ListKasaTypy(*c, 2))
            m_kasaTypOp->addItem(typ.name, typ.code.toString());
        m_centrum->addItem(QStringLiteral("(brak)"), 0);
        for (const CodeName& centrum : ListCentraSprzedazy(*c))
            m_centrum->addItem(centrum.name, centrum.code.toInt());
    } catch (...) {
        HandleException(this, std::current_exception());
    }
    selectData(m_jednFK, G().JednFK);
}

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

void TF_Config::showEvent(QShowEvent* e) {
    if (TMainFrame* frame = MainFrame())
        frame->settingsWindowShown(true);
    fillLists();
    LoadMyCONFIG();
    QDialog::showEvent(e);
}

void TF_Config::hideEvent(QHideEvent* e) {
    if (TMainFrame* frame = MainFrame())
        frame->settingsWindowShown(false);
    QDialog::hideEvent(e);
}

void TF_Config::log(const QString& line) {
    m_printerLog->appendPlainText(line);
}

void TF_Config::TestPrinter() {
    TFiscalPrinter& p = FiscalPrinter();
    const QString port = m_port->currentText().trimmed();
    m_printerLog->clear();
    log(QStringLiteral("Łączenie z drukarką..."));
    log(QString());
    int rc = p.Open(port);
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
    for (char letter = 'A'; letter <= 'F'; ++letter)
        log(QStringLiteral(" %1 = %2")
                .arg(QChar::fromLatin1(letter))
                .arg(p.GetPTUValue(QChar::fromLatin1(letter)) / 100));
    log(QString());
    p.Close();
    log(QStringLiteral("Połączenie zostało zakończone poprawnie."));
}

void TF_Config::OpenDrawer() {
    TFiscalPrinter& p = FiscalPrinter();
    if (p.Open(m_port->currentText().trimmed()) == 0)
        p.OpenDrawer();
    p.Close();
}

} // namespace kalvero
