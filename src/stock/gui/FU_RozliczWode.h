#pragma once

#include "U_DataWindow.h"

#include <QDate>
#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kalvero {

// "Rozliczenie wody": a client's water and sewage bill from the readings of up to five meters, the sewage
// derived from them and two monthly subscriptions, added to the client's current stock document. Each position's
// item is a database-wide setting of the group "RozlWody"; the client's standing items give the previous readings,
// the monthly quantities and the prices.
class TF_RozliczWode : public TDataWindow {
    Q_OBJECT
public:
    enum Pozycja { Glowny, Cwu, Pod1, Pod2, Pod3, Scieki, AbonamentWoda, AbonamentScieki, LiczbaPozycji };

    explicit TF_RozliczWode(QWidget* parent = nullptr);

    // Set by the stock-document window before PobierzStany.
    QString DokUID;
    int IDOdbiorcy = 0;
    QDate DataDokumentu;

    // Reads every configured position for the client.
    void PobierzStany();
    // Bills the marked positions in one transaction; false when nothing was written.
    bool Rozlicz();
    // Keeps the chosen item class and closes.
    void Zamknij();
    // The item the search found for a position (1 to 8); an empty one clears it in the window only.
    void PrzypiszIndeks(int tag, const QString& indeks);

    QLineEdit* Biezacy(Pozycja p) const { return m_biezacy[p]; }
    QLineEdit* Wartosc(Pozycja p) const { return m_wartosc[p]; }
    QLineEdit* Poprzedni(Pozycja p) const { return m_poprzedni[p]; }
    QLabel* Nazwa(Pozycja p) const { return m_nazwa[p]; }
    QPushButton* PrzyciskRozlicz() const { return m_btnRozlicz; }
    QComboBox* Kartoteka() const { return m_wk; }
    QCheckBox* Cykliczny() const { return m_cbCykliczny; }
    QCheckBox* Wydany() const { return m_cbWydany; }
    QDate PoprzednieRozliczenie() const { return m_poprzednie; }
    static bool Licznik(Pozycja p) { return p <= Pod3; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int wk() const;
    void wczytajNazwy();
    void przeliczZuzycie(Pozycja p);
    void przeliczScieki();
    static bool oznaczone(const QLineEdit* e);
    static void oznacz(QLineEdit* e, bool on);

    std::array<QString, LiczbaPozycji> m_indeks;
    std::array<QLabel*, LiczbaPozycji> m_nazwa{};
    std::array<QLineEdit*, LiczbaPozycji> m_wartosc{};   // consumption of a meter, the value of the others
    std::array<QLineEdit*, LiczbaPozycji> m_poprzedni{}; // meters only
    std::array<QLineEdit*, LiczbaPozycji> m_biezacy{};   // meters only
    std::array<QPushButton*, LiczbaPozycji> m_szukaj{};
    QComboBox* m_wk = nullptr;
    QLabel* m_okres = nullptr;
    QCheckBox* m_cbCykliczny = nullptr;
    QCheckBox* m_cbWydany = nullptr;
    QPushButton* m_btnRozlicz = nullptr;
    QDate m_poprzednie;
    int m_szukanyTag = 0;
};

} // namespace kalvero
