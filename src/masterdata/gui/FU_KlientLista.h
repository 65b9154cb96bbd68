#pragma once

#include "U_DataWindow.h"
#include "U_NavButtons.h"

#include <QStringList>
#include <functional>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kalvero {

class TKlientEditors;
class TZorv_DBEdit;

// One window over a list kept per client: everything that sets it apart from the others.
struct TKlientListaDef {
    const char* klasa;   // "TF_tsl_ZezwoleniaKlienta"
    const char* tytul;   // its caption
    const char* dataSet; // the data module's dataset
    // The client's rows: a query re-opened with the client number bound; null for a table narrowed by a filter.
    QString (*sql)() = nullptr;
    QStringList kolumny;                           // grid: field=title
    QStringList edytory;                           // panel (see TKlientEditors)
    const char* fokusNowy = nullptr;               // focused when a row is added
    const char* fokusIstn = nullptr;               // focused when a row is edited
    TZorvNavButtons bezKlienta = 1022;             // the navigator's buttons with no client chosen
    QStringList stale = {};                        // fields only a new row may change
    bool kartoteka = false;                        // a card file is chosen beside the client (client item codes)
    bool kopiowanie = false;                       // "Kopiuj od": the rows of another client copied to this one
    bool miesiace = false;                         // a month list choosing which month's limit and use are edited
    QString pamiec = QStringLiteral("WinPrefs\\"); // where the last client is kept (prefix of the window's name)
    const char* parametrKlienta = nullptr;         // the printouts' parameter that names the chosen client
    std::function<void(TDataSet&, int klient, int wk, int miesiac)> nowy;
};
const std::vector<TKlientListaDef>& KlientListaDefs();
const TKlientListaDef* KlientListaKlasy(const QString& klasa);

// The windows over per-client lists (discounts, declared discounts, permits, credit authorisations, client item
// codes): one class configured by its row of KlientListaDefs(). The client is chosen by its number (checked in
// the database), the list shows only its rows, and the navigator adds rows only while a client is chosen.
class TF_KlientLista : public TDataWindow {
    Q_OBJECT
public:
    explicit TF_KlientLista(const TKlientListaDef& def, QWidget* parent = nullptr);
    ~TF_KlientLista() override;
    const TKlientListaDef& Def() const { return m_def; }
    TDataSet* Lista() const { return MainDataSet(); }
    int IDOdbiorcy() const { return m_klient; }
    int WK() const { return m_wk; }
    int Miesiac() const { return m_miesiac; }
    QString NazwaKlienta() const;
    QLineEdit* KlientEdit() const { return m_edKlient; }
    TKlientEditors* Editors() const { return m_editors; }

    // Chooses the client (-1: none) and shows its rows; the number is checked in the database.
    void UstawKlienta(int idOdbiorcy);
    // What leaving the client box does with its text: a text that is no number is an unknown client.
    void KlientWpisany(const QString& text);
    void UstawWK(int wk);
    void UstawMiesiac(int miesiac);
    // Re-reads the client's rows (nothing while a row is edited).
    void Pokaz();
    // "Kopiuj od" / "Wykonaj": copies the other client's rows to the client chosen here.
    QLineEdit* KopiujOdEdit() const { return m_edKopiuj; }
    bool Kopiuj();
    // The chosen client, for the printouts that read it.
    void FillReportParams(TReportRequest& request) const override;

protected:
    void AfterShowData() override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void stateChanged(bool inEdit);
    void monthColumns(bool inEdit);
    QString prefs() const;

    const TKlientListaDef& m_def;
    int m_klient = -1;
    int m_wk = -1;
    int m_miesiac = 1;
    QLineEdit* m_edKlient = nullptr;
    QLabel* m_lblKlient = nullptr;
    QWidget* m_panKlient = nullptr;
    QWidget* m_panel = nullptr;
    QComboBox* m_cbWK = nullptr;
    QComboBox* m_cbMiesiac = nullptr;
    QLineEdit* m_edKopiuj = nullptr;
    QPushButton* m_btnKopiuj = nullptr;
    TKlientEditors* m_editors = nullptr;
    TZorv_DBEdit* m_limit = nullptr;
    TZorv_DBEdit* m_wyk = nullptr;
};

} // namespace kalvero
