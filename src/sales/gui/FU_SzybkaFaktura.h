#pragma once

#include "U_Currency.h"
#include "U_DataWindow.h"
#include "U_KontrolerLinii.h"
#include "U_LiniaDokumentu.h"
#include "U_QuickSaleDb.h"
#include "U_StockLinesDb.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <functional>

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QFormLayout;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QTableView;
class QTimer;
class QToolButton;

namespace kalvero {

class TZorv_DBEdit;
class TZorv_DBEditListBox;
class TZorv_DBNav;

// "Wystaw fakturę / paragon": the quick sale. Page 1 chooses the kind, code and client and lists the client's
// documents with the header of the stock issue document; page 2 enters its lines (each written when posted) with
// prices kept in step through the VAT rate and the margin; page 3 holds the sales document the database binds to
// the stock document when it is saved. A saved receipt is printed at once. The database numbers both documents,
// books the stock and binds them; the window only fills the rows.
class TF_SzybkaFaktura : public TDataWindow {
    Q_OBJECT
public:
    explicit TF_SzybkaFaktura(QWidget* parent = nullptr);
    ~TF_SzybkaFaktura() override;

    // --- entry points other windows call ---
    bool WskazDokumentSprzedazy(const QString& uid);
    // Shows page 1 on a kind, document code and client and makes the sales document `uid` the current row; false
    // when the list does not hold it.
    bool PokazDokument(const QString& typ, int kodDok, int idOdbiorcy, const QString& uid);
    void cbTypDokChange();
    void cbTypDokExit();
    void listKodDokClick();
    void edIDOdbiorcyExit();
    void OdswiezPozycje() { PrzeladujPozycje(QString()); }
    void PrzeladujPozycje(const QString& dokUid);
    void PrzygotujEksport();
    bool ImportEksportDokumentu() override;
    bool EksportDoWorda() override;
    void btnWplataClick();
    // The options menu of the lines page: pickers that write lines into the current stock document, and the
    // price-list window on the current line's item.
    void miStaleIndeksyClick();
    void miPozycjeDoKorektyClick();
    void miOpakowaniaDoRozliczeniaClick();
    void btnCennikClick();
    // The corrected document of a correction's stock document: chosen from the sales documents found by the search
    // window (index 0, "z kartoteki") or typed by hand (index 1, "wpisany ręcznie").
    void btnDokSprzSearchClick();
    void listDokKorWyborChange();

    // --- line entry ---
    // Searches the typed item text in the current mode (0 index, 1 name, 2 serial number, 3 barcode).
    void SzukajIndeksu();
    void UstawTrybSzukania(int tryb, bool zapamietaj);
    int TrybSzukania() const { return m_trybSzukania; }
    void MarzaWpisana(); // leaving the margin edit
    void OdswiezPodsumowanie();

    // --- state read by printing, tests and the sales window ---
    void FillReportParams(TReportRequest& request) const override;
    QTabWidget* PageCtrl() const { return m_pages; }
    TDataSet* ListaDataSet() const { return m_lista; }
    TDataSet* DokDataSet() const { return m_dok; }
    TDataSet* PozDataSet() const { return m_poz; }
    TDataSet* FaDataSet() const { return m_fa; }
    TZorv_DBNav* NavDok() const { return m_navDok; }
    TZorv_DBNav* NavPoz() const { return m_navPoz; }
    TZorv_DBNav* NavFa() const { return m_navFa; }
    QString TypDokSprz() const { return m_typDokSprz; }
    int KodDok() const { return m_kodDok; }
    int IDOdbiorcy() const { return m_idOdbiorcy; }
    QString DokSprzUID() const { return m_dokSprzUID; }
    QString DokTransUID() const { return m_dokTransUID; }
    const TDaneLinii& DanePozycji() const { return m_linia.Dane(); }
    QString DoZaplaty() const;

protected:
    void AfterShowData() override;
    void Activated() override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void pokazPierwszyKodTypu();
    void pokazBrakiDanychFirmy();
    void buildPage1(QWidget* host);
    void buildPage2(QWidget* host);
    void buildPage3(QWidget* host);
    void buildOpcje(QBoxLayout* row);
    bool opcjeDostepne(bool zListy);
    // The choice lists of the three pages (currency and rate, corrected document, the line's client code, packaging
    // and order number, the recipients and vehicles of the sales document).
    void buildWaluta(QHBoxLayout* row, TDataSource* ds);
    void buildKorekta(QBoxLayout* box, TDataSource* ds);
    void buildListyPozycji(QGridLayout* g, int row, TDataSource* ds);
    void buildOdbiorcy(QFormLayout* form, TDataSource* ds);
    QComboBox* poleListy(QWidget* parent, const QString& name, TDataSource* ds, const QString& field);
    void hookListy();
    void walutaZmieniona(TField& f);
    void dzienTabeliZmieniony(TField& f);
    void ladujKursy(const QString& waluta);
    void pokazWyborKorekty();
    void pokazKorekte();
    void wynikSzukaniaKorekty();
    void ladujIndeksyKlienta(bool wyczysc = true);
    void indeksKlientaWybrany(int i);
    void iloscKlientaPrzelicz();
    void ladujOpakowania();
    void opakowaniaIloscWpisana();
    void ladujZlecenia();
    void ladujOdbiorcow();
    bool klawiszF2(QObject* watched);
    void hookFields();
    void ladujKody();
    void pelnePrzeladowanie();
    void ladujListe();
    void listaPrzewinieta();
    void ustawPrzyciskiDok();
    void ustawPrzyciskiPoz();
    void ustawPrzyciskiFa();
    void klientZNazwy();
    void nowyDokTrans();
    void dokTransZmianaStanu(bool inEdit);
    void dokTransPoKliknieciu(int button);
    void pozycjaWstawiona();
    void pozycjaPrzewinieta();
    void pozycjaPrzedKliknieciem(int button, bool& cont);
    void pozycjaZmianaStanu(bool inEdit);
    void pozycjaPoKliknieciu(int button);
    void wczytajDanePozycji();
    void zastosujDanePozycji(const TDanePozycji& d);
    void iloscZmieniona(TField& f);
    void pobierzMarze();
    // The deliveries of the line's item under the net and purchase prices.
    void buildDostawy(TDataSource* ds);
    void ladujDostawy();
    void dostawaWybrana();
    void nowyDokSprz();
    void dokSprzZmianaStanu(bool inEdit);
    void dokSprzPoKliknieciu(int button);
    void dniZmienione();
    void pokazDniTerminu();
    void pokazDoZaplaty();
    void liniaBiezacegoWiersza();
    void etykietaPozycji();
    void pokazIndeks();
    void indeksWpisany();
    void pisz(TField* f, const QVariant& v); // writes a field "by code"
    bool piszeKod(const QString& field) const { return m_kontroler.PiszeKod(field); }
    bool korekta() const;
    bool edytowana(TDataSet* ds) const;
    DbConnection& conn() const;

    TDataSet* m_lista = nullptr;
    TDataSet* m_dok = nullptr;
    TDataSet* m_poz = nullptr;
    TDataSet* m_fa = nullptr;
    TZorv_DBNav* m_navDok = nullptr;
    TZorv_DBNav* m_navPoz = nullptr;
    TZorv_DBNav* m_navFa = nullptr;
    QList<QPair<TDataSet*, int>> m_fieldSetups;

    // window state
    QString m_typDokSprz;
    int m_kodDok = -1;
    int m_idOdbiorcy = -1;
    int m_ileDokumentow = -1;
    QString m_dokSprzUID, m_dokTransUID;
    int m_stanDokumentu = -2;
    int m_przeniesionyDoFK = 0;
    QString m_nowyDokSprzUID, m_nowyDokTransUID;
    int m_ostatniStanDokTrans = 1;
    QVariant m_wymaganyWK;
    QString m_klientSposobZaplaty;
    int m_klientDniZaplaty = 0;
    QDate m_klientDataOswiadczenia;
    int m_klientBank = 0;
    int m_domyslnyBank = -1;
    bool m_pierwszaAktywacja = true;
    bool m_tworzenie = true;
    // the current-document contract
    bool m_maFakture = false, m_maDokument = false;
    QString m_faTyp, m_faUID, m_dokUID, m_dokNazwaRaportu;
    int m_faNrDok = 0, m_dokNrDok = 0;

    // line entry
    TLiniaDokumentu m_linia;     // the line being entered
    TKontrolerLinii m_kontroler; // its reactions to the fields typed
    int m_trybSzukania = 0;
    int m_pamietanyWK = -1;
    bool m_pamietajUpust = false;
    QString m_pamietanyUpust;
    bool m_timerBusy = false;

    QTabWidget* m_pages = nullptr;
    // page 1
    QComboBox* m_cbTypDok = nullptr;
    QComboBox* m_listKodDok = nullptr;
    QCheckBox* m_cbWycofane = nullptr;
    QLineEdit* m_edIDOdbiorcy = nullptr;
    QLineEdit* m_edNazwaOdbiorcyEdit = nullptr;
    QComboBox* m_edNazwaOdbiorcyList = nullptr;
    QLabel* m_panKlientNazwa = nullptr;
    QLabel* m_panKlientDane = nullptr;
    QComboBox* m_listShowItems = nullptr;
    QLineEdit* m_edFindNrDokSprz = nullptr;
    QLabel* m_labDaneFirmy = nullptr;
    QLabel* m_labListInfo = nullptr;
    QTableView* m_gridLista = nullptr;
    QWidget* m_panFilter = nullptr;
    QWidget* m_panDokTrans = nullptr;
    QWidget* m_walutaPan = nullptr;
    QPushButton* m_btnWplata = nullptr;
    QLabel* m_labKasaInfo = nullptr;
    // page 2
    QTableView* m_gridPoz = nullptr;
    QWidget* m_panPoz = nullptr;
    TZorv_DBEdit* m_edWK = nullptr;
    QLineEdit* m_edIndeks = nullptr; // written into the line on Enter or when left, as a finished entry
    QComboBox* m_edIndeksList = nullptr;
    QToolButton* m_btnTryb = nullptr;
    QMenu* m_pmTryb = nullptr;
    TZorv_DBEdit* m_edIlosc = nullptr;
    TZorv_DBEditListBox* m_edCenaNetto = nullptr;
    TZorv_DBEditListBox* m_edCenaZakupu = nullptr;
    QLabel* m_labCenaZakupu = nullptr;
    TDataSet* m_dostawy = nullptr; // "PobierzDostawy"

    TZorv_DBEdit* m_edCenaBrutto = nullptr;
    TZorv_DBEdit* m_edUpPr = nullptr;
    TZorv_DBEdit* m_edVAT = nullptr;
    QLineEdit* m_edMarzaR = nullptr;
    QLabel* m_labJM = nullptr;
    QLabel* m_labBW = nullptr;
    QLabel* m_labPozInfo = nullptr;
    QLabel* m_labPodsIlosc = nullptr;
    QLabel* m_labNetto = nullptr;
    QLabel* m_labVat = nullptr;
    QLabel* m_labBrutto = nullptr;
    QLabel* m_labWaluta = nullptr;
    QPushButton* m_btnCeny = nullptr;
    QPushButton* m_btnOpcje = nullptr;
    QPushButton* m_btnCennik = nullptr;
    QTimer* m_timer = nullptr;
    // page 3
    QWidget* m_panFa = nullptr;
    QLineEdit* m_edTerminDni = nullptr;
    QComboBox* m_listSposobZaplaty = nullptr;
    QComboBox* m_listBank = nullptr;
    QLabel* m_labDoZap = nullptr;
    QPushButton* m_btnRozliczenie = nullptr;
    QWidget* m_panPrzyczyna = nullptr;
    QFormLayout* m_formFa = nullptr;
    // choice lists
    QComboBox* m_edWaluta = nullptr;
    QComboBox* m_edWalutaDzien = nullptr;
    QLabel* m_labDzienTabeli = nullptr;
    DbRows m_kursy;
    QWidget* m_panKorekta = nullptr;
    QWidget* m_panKorektaPola = nullptr;
    QComboBox* m_listDokKorWybor = nullptr;
    QComboBox* m_listDokSprzTyp = nullptr;
    QPushButton* m_btnDokSprzSearch = nullptr;
    QComboBox* m_edIndeksKlienta = nullptr;
    bool m_indeksyKlientaOtwarte = false;
    TZorv_DBEdit* m_edIloscKlienta = nullptr;
    QComboBox* m_listOpakowanie = nullptr;
    TZorv_DBEdit* m_edOpakowaniaIlosc = nullptr;
    QComboBox* m_edNrZlecenia = nullptr;
    QComboBox* m_edFaktureOdebral = nullptr;
    QComboBox* m_edTowarOdebral = nullptr;
    QComboBox* m_listUprNrRej = nullptr;
    QComboBox* m_listRodzajTransportu = nullptr;
    QHash<QObject*, QString> m_slownikiF2; // controls whose F2 opens a dictionary window, and that window
};

} // namespace kalvero
