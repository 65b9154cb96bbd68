#pragma once

#include "U_DataWindow.h"
#include "U_KontrolerLinii.h"
#include "U_LiniaDokumentu.h"
#include "U_StockDb.h"

#include <QHash>
#include <QPointer>

class QBoxLayout;
class QHBoxLayout;
class QVBoxLayout;
class QCheckBox;
class QComboBox;
class QFrame;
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
class TDokListDodatki;

// The stock documents ("DOKUMENTY"): three nested lists (the codes of the current warehouse for one direction,
// the documents of a code, the lines of a document), one navigator working on the open level, the header page
// and the line page. The database numbers the documents and books their stock when a save commits; the window
// fills defaults, asks the delivery rules how a line takes its delivery and price, and reads the results back.
class TF_DokList : public TDataWindow {
    Q_OBJECT
public:
    explicit TF_DokList(QWidget* parent = nullptr);
    ~TF_DokList() override;

    // --- levels ---
    int GetListLevel() const { return m_level; }
    void ShowList(int level);
    void SetFilter(int level);
    void btnLeftClick();
    void btnRightClick();
    // true: issues ("&A. Rozchód"); false: receipts ("&B. Przychód").
    void UstawRodzaj(bool rozchod);
    void UstawWycofane(bool on);
    // 0 the last day, 1 the last 7 days, 2 the last 30 days, 3 all.
    void UstawOkresListy(int okres);
    int OkresListy() const { return m_okresListy; }
    void UstawStatus(const QString& text);
    QString Status() const;
    void Szukaj(const QString& text); // the finder

    // --- current state read by printing and the main window ---
    int CurrKodDok() const { return m_kodDok; }
    int CurrRodzaj() const { return m_rodzaj; }
    int CurrFnDok() const { return m_fnDok; }
    QString CurrDokUID() const { return m_dokUid; }
    int CurrNrDok() const { return m_nrDok; }
    // The information line over the lists (code, document, client).
    QString InfoLine() const;
    bool JestKorekta() const { return m_jestKorekta; }
    void FillReportParams(TReportRequest& request) const override;
    bool ShowDocument(const QString& uid, bool isIssue, int kodDok) override;

    // --- operations outside the navigator ---
    // Approves (false) or takes back the approval (true) of every line of the current receipt.
    void ZmienZatwierdzenie(bool odtwierdz);
    void WystawDokumentSprzedazy();
    // The panel under the document list: the client's receivables, the purchase register of a receipt, the sales
    // document made from the current document and its net and gross value.
    void PokazNaleznosciDokumentu();
    void PokazRejestrZakupu();
    void PokazDokumentSprzedazy();
    void PodsumowanieDokSprz();
    // The sales-document kinds the current document may become (or the kind it already became) in the panel's
    // kind box; the chosen kind orders the line grid's price columns.
    void WypelnijTypyDokSprz();
    QString WybranyTypDokSprz() const;
    void cbTypDokEnter();
    void PoprawKurs();
    // The deferred totals and credit figures, as the timer loads them.
    void OdswiezPodsumowanie();
    void WybierzAutoryzacje();

    // --- operations on the whole document (the options and move menus) ---
    QMenu* OpcjeMenu() const { return m_pmOpcje; }
    QMenu* PrzeniesMenu() const { return m_pmPrzenies; }
    void pmenuDTSZOptionsPopup();
    void MenuPrzeniesDokument(QMenu* menu);
    void PrzeniesDokument(int kodDocelowy);
    void miStaleIndeksyClick();
    void miPozycjeDoKorektyClick();
    void miOpakowaniaDoRozliczeniaClick();
    void miKopiujzprzychoduClick();
    void miIndeksySkojarzoneClick();
    void miROzbijKWoteNaPozycjeClick();
    void miPobierzZPaletyRegaluClick();
    void miRozliczWodeClick();
    void KalkulujCene(); // the line price calculator for the current line
    // Callbacks of the dialogs: false (nothing done) for an empty argument.
    bool KopiujPozycjePrzychodu(const QString& sourceUid, bool nowyNrPartii);
    bool KopiujPaleteRegal(const QString& paletaRegal);
    void RozbijKwoteNaPozycje(const QString& kwota);
    bool OpakowaniaDoRozliczenia() const { return m_opakowaniaDoRozliczenia; }

    // --- the line editor (also driven by its controls) ---
    void IndeksWpisany(); // leaving the item field
    void IloscWpisana();  // leaving the quantity field
    void CenaWpisana();   // leaving the net price field
    void CenaBruttoWpisana();
    void VatZmieniony();
    void WybierzDostawe(int row); // a row of the delivery list
    QList<TDostawa> Dostawy() const { return m_linia.Dostawy(); }
    // The line being edited, apart from its controls.
    const TLiniaDokumentu& Linia() const { return m_linia; }

    TDataSet* KodyDataSet() const { return m_kody; }
    TDataSet* DokDataSet() const { return m_dok; }
    TDataSet* PozDataSet() const { return m_poz; }
    QWidget* Pole(const QString& name) const { return m_pola.value(name.toLower()); }
    bool WierszWidoczny(const QString& page, const QString& row) const;

    // --- line attributes, prices and packaging (FU_DokList_Pozycje.cpp) ---
    // The item-search mode of the line: 0 symbol, 1 name, 2 serial number, 3 barcode, 4 batch number.
    void WybranoTrybSzukania(int tryb);
    int TrybSzukania() const;
    void SzukajWgSerii(const QString& nr);
    void SzukajWgKoduKreskowego(const QString& kod);
    void WybranoAsortyment(int asortyment);
    void RozchodAsortymentu();
    void ListaKolorow();
    void ListaTerminow();
    void SprawdzTerminWaznosci();
    // The price menus of the price row, and choosing one of their items by its caption.
    QMenu* MenuCennika();
    QMenu* MenuCenKlienta();
    void WybranoCene(const QString& caption);
    void PokazCenePoUpuscie();
    void IloscZOpakowan();
    QString NastepnaPozZamDokumentu();
    // --- header extras, side panels and list tools (FU_DokList_Naglowek.cpp) ---
    TDokListDodatki* Dodatki() const { return m_dodatki; }
    // The label of the current line (the toolbar's label command).
    bool DrukujEtykiete() override;
    // --- price windows and receivables (FU_DokList_Ceny.cpp) ---
    // The price window of the current line: one item's price list or the price-list editor, by the user's setting.
    void PokazCennik();
    // The receivables of the current document's client.
    bool PokazNaleznosciKontrahenta() override;
    // --- the line's cached prices and their information panels (FU_DokList_CenyPozycji.cpp) ---
    // Whether the price may only come from the delivery list, whether the deliveries are loaded, and whether the
    // default price (with the price information) is applied; otherwise the price is emptied.
    void UstawCenyPozycji(bool cenaTylkoZListy, bool ladujDostawy, bool domyslnaCena);
    void PobierzCeneZakupu();
    void PobierzCeneSprzedazy();
    void PobierzCeneDokumentu();
    std::optional<Currency> CenaZakupuDostawy() const;
    std::optional<Currency> CenaSprzedazyBiezaca() const;
    std::optional<Currency> CenaDokumentuPrzychodu() const;

protected:
    void AfterShowData() override;
    void Activated() override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildTop(QWidget* host);
    void buildList(QWidget* host);
    void budujPanelSprzedazy(QWidget* host, QVBoxLayout* v);
    void buildHeaderPage(QWidget* host);
    void buildLinePage(QWidget* host);
    void hookEvents();
    void kodyScrolled();
    void dokScrolled();
    void pozScrolled();
    void ustawPanel(const QString& prefix, const QString& definicja, const QStringList& extra);
    void pokazWiersz(const QString& prefix, const QString& row, bool show);
    // The correction panel for its choice: 0 the found document, 1 typed, 2 a period.
    void ustawPanelKorekty(int wybor);
    // "Szukaj" beside the corrected document: the search window over the client's sales documents; its find, taken
    // into the header being edited.
    void btnDokSprzSearchClick();
    void wynikSzukaniaKorekty();
    void setDBNavProperties(int level);
    void beforeNavClick(int button, bool& cont);
    void afterNavClick(int button);
    void navStateChanged(bool inEdit);
    void nowyNaglowek();
    void nowaPozycja();
    void przedZapisemNaglowka(TDataSet& ds);
    void przedZapisemPozycji(TDataSet& ds);
    void poZapisiePozycji();
    // The first required field left empty, for the checks before a save; empty when none.
    QString brakNaglowka() const;
    QString brakPozycji();
    void odbiorcaWpisany();
    void nrFakturyWpisany();
    void dataWpisana();
    void walutaZmieniona();
    void mmWybrany();
    void ustawPolaKursu();
    void zaladujListy();
    void zaladujDostawy(bool zawsze = false); // zawsze: whatever the delivery rules say
    void zaladujKorygowane();
    // A correction's line returning units (a quantity below 0) to a line it corrects.
    bool zwrotKorekty() const;
    // The corrected line `i` of the list taken by the line, and for a return its price.
    void korygowanaPozycja(int i);
    // A returning line names the line it corrects (the one chosen, else the newest).
    void zwrotDoKorygowanej();
    void restartPodsumowania();
    void wyczyscPodsumowanie();
    void pokazAutoryzacje();
    bool regula(const QString& opcja) const;
    bool kartaMaStany() const;
    QString iloscLinii(const QString& tekst); // a typed quantity cut to the unit's precision
    bool naglowekEdytowany() const;
    bool pozycjaEdytowana() const;
    QString waluta() const;
    std::optional<Currency> kurs() const;
    void odswiezPola();

    TDataSet* m_kody = nullptr;
    TDataSet* m_dok = nullptr;
    TDataSet* m_poz = nullptr;
    int m_level = -1;
    bool m_guard = false;
    bool m_lineScrollSuspended = false;

    // the current code
    int m_rodzaj = 0;
    int m_kodDok = -1;
    int m_fnDok = 0;
    bool m_autoNum = true;
    bool m_wypelnicCenaZak = false;
    bool m_detal = false;
    bool m_wycofane = false;
    QString m_defHead, m_defFoot;
    QString m_vatRyczalt;
    QVariant m_wymaganyWK, m_idOdbiorcyKodu;
    QString m_nazwaRaportu;
    int m_metoda = 1;

    // the current document
    QString m_dokUid;
    int m_nrDok = 0;
    bool m_jestKorekta = false;
    bool m_maKorygowanyDok = false;
    QString m_filtrDodatkowy; // one document's UID
    QString m_filtrPozycji;
    int m_okresListy = 0;
    int m_sortowanie = 0;
    QString m_rememberedDok, m_rememberedPoz;
    bool m_nowyZapisany = false;
    int m_magNowych = 0;
    Currency m_wartoscBruttoDok;
    bool m_ostrzezenieCenaZero = false;
    bool m_cenaWpisana = false; // the line's price was typed by the user

    // the line being edited
    mutable TLiniaDokumentu m_linia; // the line being edited; its reads are kept while it is
    TKontrolerLinii m_kontroler;     // its reactions to what is typed, bound to the lines' dataset

    QHash<QString, QWidget*> m_pola;    // editors by field name (lower case)
    QHash<QString, QWidget*> m_wiersze; // "dnrow_x" / "dsrow_x" -> row panel
    QStringList m_kolejnoscDN, m_kolejnoscDS;
    QTabWidget* m_pages = nullptr;
    QWidget* m_tsLista = nullptr;
    QWidget* m_tsDokument = nullptr;
    QWidget* m_tsZawartosc = nullptr;
    QFrame* m_roll[3] = {};
    QTableView* m_grids[3] = {};
    QPushButton* m_btnLeft = nullptr;
    QPushButton* m_btnRight = nullptr;
    QToolButton* m_btnR = nullptr;
    QToolButton* m_btnP = nullptr;
    QCheckBox* m_cbWycofane = nullptr;
    QToolButton* m_btnOkres = nullptr;
    QPushButton* m_btnDokSprz = nullptr;
    QPushButton* m_btnKurs = nullptr;
    QLabel* m_labInfo = nullptr;
    // The top bar's second row: the client filter and the information line.
    QHBoxLayout* m_wierszInfo = nullptr;
    QLabel* m_status = nullptr;
    QLabel* m_labFind = nullptr;
    QLineEdit* m_edFind = nullptr;
    QWidget* m_finder = nullptr;
    QFrame* m_podsumowanie = nullptr;
    QFrame* m_panDokSprz = nullptr;
    QPushButton* m_btnRejZakupu = nullptr;
    QPushButton* m_btnPokazDokSprz = nullptr;
    void wybranoTypDokSprz();
    QFrame* m_panDokSprz1a = nullptr;
    QComboBox* m_cbTypDok = nullptr;
    QLabel* m_labDWartNetto = nullptr;
    QLabel* m_labDWartBrutto = nullptr;
    QHash<QString, QLabel*> m_sumy;
    QLabel* m_labLimit = nullptr;
    QLabel* m_labRoznica = nullptr;
    QLabel* m_panLimitInfo = nullptr;
    QLabel* m_panAutoryzacja = nullptr;
    QComboBox* m_listAutoryzacja = nullptr;
    QPushButton* m_btnAutoryzacja = nullptr;
    QLabel* m_nazwaOdbiorcy = nullptr;
    QLabel* m_nazwaIndeksu = nullptr;
    QLabel* m_jm = nullptr;
    QLabel* m_marza = nullptr;
    QComboBox* m_cbDostawy = nullptr;
    QComboBox* m_cbKorygowana = nullptr;
    QComboBox* m_cbKorekta = nullptr;
    QPushButton* m_btnDokSprzSearch = nullptr;
    QLabel* m_labKorektaOd = nullptr;
    QLabel* m_labKorektaDo = nullptr;
    QWidget* m_panKurs = nullptr;
    QMenu* m_pmOdtwierdz = nullptr;
    QTimer* m_timer = nullptr;
    bool m_timerBusy = false;
    QList<int> m_fieldSetups;

    // the operations on the whole document
    void budujOperacje(QBoxLayout* bar, QWidget* host);
    void budujEksporty();
    void poWejsciuWPozycje();     // a new correction's lines shown: its pickers open
    void przedWyjsciemZPozycji(); // leaving an issue's lines: packaging still to settle opens its picker
    QToolButton* m_btnOpcje = nullptr;
    QToolButton* m_btnPrzenies = nullptr;
    QMenu* m_pmOpcje = nullptr;
    QMenu* m_pmPrzenies = nullptr;
    bool m_opakowaniaDoRozliczenia = true;
    // line attributes, prices and packaging (FU_DokList_Pozycje.cpp)
    struct TPozycjeDodatki;
    TPozycjeDodatki* m_px = nullptr; // a child object of the window
    void budujPozycjeDodatki();
    QWidget* wierszLinii(const char* nazwa) const; // a row of the line page, by its lower-case name
    QLineEdit* poleLinii(const char* nazwa) const; // an editor of the line page, by its lower-case field
    void budujWierszIndeksu();
    void budujWierszAsortymentu();
    void budujWierszCeny();
    void budujWierszeCenZbytu();
    void budujWierszUpustu();
    void budujWierszKoloru();
    void budujWierszTerminu();
    void budujWierszOpakowan();
    void budujWierszZlecenia();
    void kodDodatki();
    void pozycjaDodatki();
    void nowaPozycjaDodatki();
    void indeksDodatki();
    void stanDodatki(bool inEdit);
    void cenaDodatki();
    void iloscDodatki(); // a quantity entered: whether the price may only come from the delivery list
    bool cenaZListy() const;
    void ustawWyborCeny();
    void cenaWejscie();
    void BlokadaWK();
    void budujWierszIlosci();
    void budujWierszOpisu();
    void UstawWierszIlosci();
    void UstawWierszOpisu();
    bool marzaDozwolona() const;
    void pokazPanelMarzy();
    Currency marzaRozchodu(Currency cena);
    void UstawTrybSzukania();
    bool listaIndeksowOtwarta() const; // the items found for a typed text wait for the user's choice
    void stanKoloru();
    void stanTerminu(int row, bool zIloscia);
    void ustawDateWaznosci(bool nowaData);
    void listaOpakowan();
    // The header extras and list tools (FU_DokList_Naglowek.cpp).
    void zbudujDodatki();
    // Goes before the window's own members, so its filters see no event of a window being destroyed.
    void dodatkiKoniec();
    void dodatkiInfo();
    void dodatkiListaPokazana();
    QVariant dodatkiFiltrOdbiorcy() const;
    QList<FieldSetup> dodatkiKolumny(bool wszystkieMagazyny) const;
    bool dodatkiSzukaj(const QString& text);
    friend class TDokListDodatki;
    TDokListDodatki* m_dodatki = nullptr;
    // The line's cached prices (FU_DokList_CenyPozycji.cpp).
    struct TCenyPozycji;
    TCenyPozycji* m_cp = nullptr; // a child object of the window
    void budujCenyPozycji();
    void pokazInformacjeOCenie(bool info, bool promocja);
    void odswiezCenyPozycji();
    void cenyIndeksu();        // an item taken
    void cenyIlosci();         // a quantity entered
    void cenyCeny();           // a price entered
    void cenyStanu(bool edit); // the navigator's state changed
    int dostawaSeriiDoWyboru() const;
    bool m_iloscZProgramu = false; // the quantity set by the program (packages): the price stays
    // The client's own item code of the line (FU_DokList_IndeksKlienta.cpp).
    struct TIndeksKlientaPozycji;
    TIndeksKlientaPozycji* m_ik = nullptr; // a child object of the window
    void budujIndeksKlienta();
    void PobierzIndeksKlienta(); // a quantity entered: the client's code and quantity
    void IndeksKlientaZmieniony();
    void indeksKlientaPozycji(); // another line shown: no answer and no client unit of the previous one
};

} // namespace kalvero
