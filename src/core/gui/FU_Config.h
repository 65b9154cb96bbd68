#pragma once

#include "U_MyConfig.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QKeySequenceEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSlider;
class QTabWidget;
class QDateEdit;

namespace kalvero {

// The settings window: per-user settings of the section "Config", the database-wide settings it edits,
// the accounting period in force, the language file and the fiscal-printer test. Created at start and kept
// for the whole run; "Zachowaj" writes everything, loads it again and closes, "Porzuć" closes. The five pages
// are laid out in FU_Config.ui.
class TF_Config : public QDialog {
    Q_OBJECT
public:
    explicit TF_Config(QWidget* parent = nullptr);

    // Makes the user's settings the session's globals and the main window's live objects, and shows the
    // database settings in the controls. Run at every database choice.
    void LoadMyCONFIG();
    // Writes everything; false (after the message) when the database refused, and the window stays open.
    bool Save();
    // The fiscal-printer test; its result box shows the dialogue with the printer.
    void TestPrinter();
    void OpenDrawer();

    // The controls' values as settings.
    TUserConfig userConfigFromControls() const;
    TDbConfig dbConfigFromControls() const;
    QPlainTextEdit* printerLog() const { return m_printerLog; }

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void showUserConfig(const TUserConfig& c);
    void showDbConfig(const TDbConfig& c);
    void fillLists();
    void showPeriodDates();
    void checkHotKey(QKeySequenceEdit* edit);
    void checkClientRange();
    void applyBkgColor(int color);
    void updateNoteCaptions();
    void updatePrinterControls();
    void log(const QString& line);

    QTabWidget* m_pages = nullptr;
    QKeySequenceEdit* m_hk[5] = {};
    QLabel* m_colorSample = nullptr;
    int m_bkgColor = 12282186;
    QComboBox* m_sound = nullptr;
    QSlider* m_noteTime = nullptr;
    QSlider* m_noteAlarm = nullptr;
    QLabel* m_noteTimeLabel = nullptr;
    QLabel* m_noteAlarmLabel = nullptr;
    QComboBox* m_newNoteAction = nullptr;
    QCheckBox* m_showDokSprz = nullptr;
    QCheckBox* m_staryCennik = nullptr;
    QComboBox* m_separator = nullptr;
    QComboBox* m_engine = nullptr;
    QLineEdit* m_timeout = nullptr;
    QCheckBox* m_autoCheckZam = nullptr;
    QComboBox* m_jednFK = nullptr;
    QCheckBox* m_pobierzKursy = nullptr;
    QCheckBox* m_noweOkno = nullptr;
    QCheckBox* m_menuWidoczne = nullptr;
    QCheckBox* m_wszystkieIndeksy = nullptr;
    QCheckBox* m_stanKasy = nullptr;
    QComboBox* m_centrum = nullptr;
    QCheckBox* m_kalendarz = nullptr;
    QComboBox* m_language = nullptr;

    QComboBox* m_zrodNal = nullptr;
    QComboBox* m_okres = nullptr;
    QLineEdit* m_okresOd = nullptr;
    QLineEdit* m_okresDo = nullptr;
    QLineEdit* m_okresBlokada = nullptr;
    QLineEdit* m_zakresOd = nullptr;
    QLineEdit* m_zakresDo = nullptr;
    QLineEdit* m_limit = nullptr;
    QLineEdit* m_formatRR = nullptr;
    QLineEdit* m_formatNoty = nullptr;
    QLineEdit* m_opoznienie = nullptr;
    QComboBox* m_kasaTypOp = nullptr;
    QCheckBox* m_blokujPoWydruku = nullptr;
    QCheckBox* m_upust = nullptr;
    QCheckBox* m_zapUpust = nullptr;
    QCheckBox* m_pamietacIndeks = nullptr;
    QCheckBox* m_autoNumIndeks = nullptr;
    QCheckBox* m_indeksKlienta = nullptr;
    QCheckBox* m_autoNumPoz = nullptr;
    QLineEdit* m_iloscNetto = nullptr;
    QLineEdit* m_maska = nullptr;
    QLabel* m_maskaPodglad = nullptr;
    QCheckBox* m_zlecInHdr = nullptr;
    QLineEdit* m_sciezka = nullptr;
    QLineEdit* m_emailFrom = nullptr;
    QLineEdit* m_emailSubject = nullptr;
    QGroupBox* m_emailBox = nullptr;

    QComboBox* m_port = nullptr;
    QCheckBox* m_uzyjDrukarki = nullptr;
    QCheckBox* m_szuflada = nullptr;
    QPushButton* m_btnSzuflada = nullptr;
    QPlainTextEdit* m_printerLog = nullptr;
};

extern TF_Config* F_Config;

} // namespace kalvero
