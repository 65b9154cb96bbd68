#pragma once

#include "U_DataWindow.h"

#include "U_Labels.h"
#include <QAbstractButton>

#include <QByteArray>
#include <QString>
#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QWidget;

namespace kalvero {

// The label window: one record (a stock-document line or an item card) filled into a template in the label
// printer's own language and sent raw to a print queue, once per pallet; pallet numbers come from the database.
class TF_DrukEtykiet : public TDataWindow {
    Q_OBJECT
public:
    explicit TF_DrukEtykiet(QWidget* parent = nullptr);
    ~TF_DrukEtykiet() override;

    // The sub-folder of the label templates ("DokMagSzcz", "KartOp"); only a plain folder name is taken.
    void UstawKatalogWzorcow(const QString& subFolder);
    void UstawNumerujPaletyLog(bool on) { NumerujPalety = on; }
    // Loads the record: source 0 a stock-document line, 1 an item card.
    void PobierzDane(const QString& uid, int source);
    void ShowParams(bool on);
    // "&Drukuj"; true when the labels were sent.
    bool Drukuj();
    void ListaWzorcow();

    // The template folder now in use, ending with "/".
    QString TemplateFolder() const;
    const labels::TLabelValues& Values() const { return m_values; }
    bool NumerujPalety = false;

    // The printer entry that writes jobs to files (in "Etykiety" of the program's folder) instead of a queue.
    static QString FilePrinterName();
    // Tests: where jobs go instead of the queue or file (printer name, job).
    static void SetSendHook(std::function<void(const QString&, const QByteArray&)> hook);

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void loadPrefs();
    void savePrefs();
    void normalise(QLineEdit* edit);
    void updatePrintButton();
    void send(const QByteArray& job);

    labels::TLabelValues m_values;
    QString m_subFolder = QStringLiteral("DokMagSzcz");
    QString m_ext = QStringLiteral("zpl");
    QString m_uid;
    QString m_prefix;
    int m_jobNo = 0;

    QComboBox* m_listPrinters;
    QComboBox* m_listCoding;
    QSpinBox* m_spinCopies;
    QCheckBox* m_cbPodpowiadajJeden;
    QComboBox* m_cbEmulacja;
    QComboBox* m_listWzorzec;
    QWidget* m_panParams;
    QLineEdit* m_edMasaNetto;
    QLineEdit* m_edTermin;
    QLineEdit* m_edKodOpakZbiorczego;
    QLineEdit* m_edIloscOpakowan;
    QSpinBox* m_tbIleCyfr;
    QLineEdit* m_edIloscPalet;
    QLineEdit* m_edInformacjaDowolna;
    QLineEdit* m_edStartNr;
    QPushButton* m_btnDrukuj;
    QPushButton* m_btnAnuluj;
};

// Opens the label window (or brings it to the front) for a record, as the stock-documents window's label button
// and the main window's barcode button do. Null when the window could not be opened.
TF_DrukEtykiet* ShowLabelWindow(const QString& uid, int source, const QString& subFolder, bool numbering,
                                const QString& caption, bool showParams);

void RegisterDrukEtykietWindow();

} // namespace kalvero
