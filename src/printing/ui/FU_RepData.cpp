#include "FU_RepData.h"

#include "FU_Search.h"
#include "FU_tsl_Grupy.h"
#include "U_AsortTreeUi.h"
#include "U_Common.h"
#include "U_DateField.h"
#include "U_DateText.h"
#include "U_Globals.h"
#include "U_MainFrame.h"
#include "U_MyReport.h"
#include "U_PrintingDb.h"
#include "U_RegPrefs.h"
#include "U_ReportHelpers.h"
#include "U_Sounds.h"
#include "U_SysExceptions.h"
#include "U_SysVars.h"
#include "U_TypedDate.h"
#include "U_WinManager.h"
#include "U_WinPrefs.h"
#include "U_WinRegistrations.h"
#include "ZorvEditors.h"
#include "ZorvFormatedEdit.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace kalvero {

namespace {
using P = TParamKind;
const QString kSection = QStringLiteral("F_RepData");
} // namespace

const std::vector<TParamPanelDef>& ParamPanelDefs() {
    // Every panel of the window, by parameter index; parameter 11 ("Rodzaj") has none.
    static const std::vector<TParamPanelDef> defs = {
        {1, "Magazyn", P::Lookup, {}, "PobierzMag", "Nr_Mag", 0, ""},
        {2, "Kod dokumentu (rozchód)", P::Lookup, {}, "PobierzKodyDok_R", "KodDok", 0, ""},
        {3, "Kod dokumentu (przychód)", P::Lookup, {}, "PobierzKodyDok_P", "KodDok", 0, ""},
        {4, "Nr dokumentu", P::Edit, {}, "", "", 0, ""},
        {5,
         "Sposób sortowania",
         P::ChoiceIndex,
         {"wg indeksu", "wg nazwy", "wg lokalizacji", "wg wprowadzania"},
         "",
         "",
         0,
         ""},
        {6, "Pokaż 'dotyczy faktury'", P::ChoiceText, {"Nie", "Tak"}, "", "", 0, ""},
        {7, "Drukuj dodat. szczegóły", P::ChoiceText, {"Nie", "Tak"}, "", "", 0, ""},
        {8, "Rodzaj kodu kreskowego", P::ChoiceIndex, {"cyfrowy", "EAN13", "UPCA", "UPCE", "I2Z5"}, "", "", 0, ""},
        {9, "Rodzaj wydruku", P::ChoiceIndex, {"wg cen ewidencyjnych", "wg cen dokumentu"}, "", "", 0, ""},
        {10, "Pokaż 'zgodnie z zamów.'", P::ChoiceText, {"Nie", "Tak"}, "", "", 0, ""},
        {12,
         "Sposób sortowania",
         P::ChoiceIndex,
         {"wg indeksu", "wg indeksu obcego", "wg wprowadzania"},
         "",
         "",
         0,
         ""},
        {13, "Sposób sortowania", P::ChoiceIndex, {"wg indeksu", "wg indeksu obcego"}, "", "", 0, ""},
        {14, "Typ dokumentu", P::SalesKind, {}, "", "", 0, ""},
        {15, "Sposób sortowania", P::ChoiceIndex, {"wg indeksu", "wg nazwy"}, "", "", 0, ""},
        {16, "Data od", P::Date, {}, "", "", 0, ""},
        {17, "Data do", P::Date, {}, "", "", 0, ""},
        {18,
         "Typ",
         P::ChoiceIndex,
         {"Faktury + detal", "Wszystkie faktury", "Tylko faktury bez paragonów", "Tylko detal"},
         "",
         "",
         0,
         ""},
        {19, "Układ", P::ChoiceIndex, {"Ogółem", "Odbiorcami", "Płatnikami"}, "", "", 0, ""},
        {20, "Kontrahenci", P::Edit, {}, "", "", 0, ""},
        {21, "NIP", P::Edit, {}, "", "", 0, ""},
        {22, "Symbol rynku", P::Lookup, {}, "PobierzListaSymbolRynku", "SymbolRynku", 0, ""},
        {23, "Status klienta", P::Lookup, {}, "PobierzListaStatusKlienta", "Symbol", 0, ""},
        {24, "ID dostawcy", P::Edit, {}, "", "", 0, ""},
        {25, "Przedstawiciele", P::Edit, {}, "", "", 0, ""},
        {26, "Asortyment alkoholi", P::Edit, {}, "", "", 0, ""},
        {27,
         "Numer cechy pojemności opakowania",
         P::ChoiceText,
         {"", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"},
         "",
         "",
         0,
         ""},
        {28,
         "Numer cechy procentu alkoholu",
         P::ChoiceText,
         {"", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"},
         "",
         "",
         0,
         ""},
        {29, "Typ", P::ChoiceIndex, {"Szczegóły", "Podsumowania"}, "", "", 0, ""},
        {30, "WK", P::Lookup, {}, "PobierzWK", "WK", 0, ""},
        {31, "Indeks", P::Edit, {}, "", "", 0, ""},
        {32, "Nazwa", P::Edit, {}, "", "", 0, ""},
        {33, "Ilość pozycji dla kryterium", P::Edit, {}, "", "", 0, ""},
        {34, "Kryterium", P::ChoiceIndex, {"Marża", "Ilość", "Wartość sprzedaży netto"}, "", "", 0, ""},
        {35, "Na dzień", P::Date, {}, "", "", 0, ""},
        {36, "Asortyment", P::Assortment, {}, "", "", 0, ""},
        {37, "Układ", P::ChoiceIndex, {"Odbiorcami", "Segmentami rynku", "Asortymentami", "Magazynami"}, "", "", 0, ""},
        {38, "Układ", P::ChoiceIndex, {"wg cen ewidencyjnych", "wg cen z dokumentu"}, "", "", 0, ""},
        {39, "Grupowanie", P::ChoiceIndex, {"wg konta", "wg zlecenia", "wg WK"}, "", "", 0, ""},
        {40, "Kontrahent", P::Edit, {}, "", "", 0, ""},
        {41, "Region", P::Lookup, {}, "PobierzRegiony", "Nazwa", 0, ""},
        {42, "Kod dokumentu (ogólnie)", P::Lookup, {}, "PobierzKodyDok", "KodDok", 0, ""},
        {43, "Płatnicy", P::Edit, {}, "", "", 0, ""},
        {44, "Typ cennika", P::ChoiceText, {}, "", "", 0, ""},
        {45, "Upust %", P::Edit, {}, "", "", 10, "0"},
        {46, "Kody dokumentów", P::Edit, {}, "", "", 0, ""},
        {47, "Kryterium", P::ChoiceIndex, {"szczegółowo indeksami", "ogólnie"}, "", "", 0, ""},
        {48, "Kryterium", P::ChoiceIndex, {"ilość", "wartość sprzedaży netto"}, "", "", 0, ""},
        {49, "Waluta", P::Lookup, {}, "PobierzWaluty", "IDWaluty", 0, ""},
        {50, "Kurs", P::Edit, {}, "", "", 20, ""},
        {51, "Tabela", P::Edit, {}, "", "", 10, ""},
        {52, "Data tabeli", P::Date, {}, "", "", 0, ""},
        {53, "Pokaż", P::ChoiceIndex, {"wszystkie pozycje", "tylko ze stanem"}, "", "", 0, ""},
        {54, "Kolejność", P::ChoiceIndex, {"indeksami", "nazwami"}, "", "", 0, ""},
        {55, "Typ wydruku", P::ChoiceIndex, {"produkcja", "sprzedaż"}, "", "", 0, ""},
        {56, "Przychód  wyr.got.", P::Lookup, {}, "PobierzKodyDok", "KodDok", 0, ""},
        {57, "Zwrot wyr.got.", P::Lookup, {}, "PobierzKodyDok", "KodDok", 0, ""},
        {58, "Wydanie do produkcji", P::Lookup, {}, "PobierzKodyDok", "KodDok", 0, ""},
        {59, "Zwrot z produkcji", P::Lookup, {}, "PobierzKodyDok", "KodDok", 0, ""},
        {60, "Kody przychodu - zakup", P::Edit, {}, "", "", 0, ""},
        {61, "Kody przychodu - nazwa 1", P::Edit, {}, "", "", 0, ""},
        {62, "Kody rozchodu - sprzedaż", P::Edit, {}, "", "", 0, ""},
        {63, "Kody rozchodu - nazwa 1", P::Edit, {}, "", "", 0, ""},
        {64, "Kody rozchodu - nazwa 2", P::Edit, {}, "", "", 0, ""},
        {65, "Kody rozchodu - nazwa 3", P::Edit, {}, "", "", 0, ""},
        {66, "WK składowych ", P::Edit, {}, "", "", 0, ""},
        {67, "Powyżej dni", P::Edit, {}, "", "", 0, ""},
        {68, "Numer zlecenia", P::Edit, {}, "", "", 0, ""},
        {69, "Jak drukować", P::ChoiceIndex, {"ogólnie", "szczegółowo"}, "", "", 0, ""},
        {70, "Indeksy", P::Edit, {}, "", "", 0, ""},
        {71, "WK", P::Edit, {}, "", "", 0, ""},
        {72, "Co ze składowych", P::ChoiceIndex, {"wszystko", "bez składowych z zerowym %ceny"}, "", "", 0, ""},
        {73, "Grupować asortymentami", P::ChoiceIndex, {"Tak", "Nie"}, "", "", 0, ""},
        {74, "Nr ark. spisowego", P::Lookup, {}, "PobierzListaNrArkSpis", "NrArkusza", 0, ""},
        {75, "Pokazać", P::ChoiceIndex, {"ceny z rozliczenia", "ceny wprowadzone"}, "", "", 0, ""},
        {76, "Pokazać", P::ChoiceIndex, {"różnice inwentaryzacyjne", "całe rozliczenie inwentaryzacji"}, "", "", 0, ""},
        {77, "Układ", P::ChoiceIndex, {"nazwami", "indeksami"}, "", "", 0, ""},
        {78, "Ilość pustych pozycji", P::Edit, {}, "", "", 0, ""},
        {79, "Pokaż", P::ChoiceIndex, {"cenę realizacji", "cenę ewidencyjną"}, "", "", 0, ""},
        {80, "Przychód - nazwa 1", P::Edit, {}, "", "", 11, ""},
        {81, "Rozchód - nazwa 1", P::Edit, {}, "", "", 11, ""},
        {82, "Rozchód - nazwa 2", P::Edit, {}, "", "", 11, ""},
        {83, "Rozchód - nazwa 3", P::Edit, {}, "", "", 11, ""},
        {84, "Numer zamówienia", P::Edit, {}, "", "", 11, ""},
        {85,
         "Status zamówienia",
         P::ChoiceIndex,
         {"odrzucone", "oczekujące", "w trakcie realizacji", "zrealizowane"},
         "",
         "",
         0,
         ""},
        {86,
         "Układ",
         P::ChoiceIndex,
         {"asortymentami", "indeksami", "asortmentami - tylko posumowania"},
         "",
         "",
         0,
         ""},
        {87, "Sumować", P::ChoiceIndex, {"Dokument", "Konto / Dział"}, "", "", 0, ""},
        {88, "Oryginał / kopia", P::ChoiceText, {"Tak", "Nie"}, "", "", 0, ""},
        {89, "Grupy indeksu", P::GroupMask, {}, "", "", 0, ""},
        {90, "Grupy klienta", P::GroupMask, {}, "", "", 0, ""},
        {91, "Trasa", P::Lookup, {}, "PobierzTrasy", "Nr", 0, ""},
        {92, "Data wystawienia od", P::DateOrEmpty, {}, "", "", 0, ""},
        {93, "Data wystawienia do", P::DateOrEmpty, {}, "", "", 0, ""},
        {94, "Miesiąc podatkowy", P::Edit, {}, "", "", 0, ""},
        {95, "Data wpływu od", P::DateOrEmpty, {}, "", "", 0, ""},
        {96, "Data wpływu do", P::DateOrEmpty, {}, "", "", 0, ""},
        {97, "Jakie należności", P::ChoiceIndex, {"Przeterminowane", "Wszystkie"}, "", "", 0, ""},
        {98, "Co drukować", P::ChoiceIndex, {"Wszystko", "Pominąć z zerowym terminem płatności"}, "", "", 0, ""},
        {99, "Drukować", P::ChoiceIndex, {"Wszystko", "Bez opisów inwentaryzacji"}, "", "", 0, ""},
        {100, "Szablon raportu", P::ChoiceText, {}, "", "", 0, ""},
        {101, "Wzorzec raportu", P::ChoiceText, {}, "", "", 0, ""},
        {102, "Drukować", P::ChoiceIndex, {"szczegółowo", "podsumowania klienta", "ogółem"}, "", "", 0, ""},
        {103, "Zakresy przeterminowania", P::Edit, {}, "", "", 11, ""},
        {104, "Pomiń kody dok", P::Edit, {}, "", "", 0, ""},
        {105, "Data - miesiąc", P::Edit, {}, "", "", 2, ""},
        {106, "Data - rok", P::Edit, {}, "", "", 4, ""},
        {107, "Maska", P::MaskEdit, {}, "", "", 0, ""},
        {108, "Ceny zerowe", P::ChoiceIndex, {"Nie", "Tak"}, "", "", 0, ""},
        {109, "Nr deklaracji częściowej", P::Edit, {}, "", "", 3, ""},
        {110, "Nr wersji deklaracji", P::Edit, {}, "", "", 3, ""},
        {111, "Rodzaj deklaracji", P::ChoiceIndex, {"deklaracja", "deklaracja korygująca"}, "", "", 0, ""},
        {112, "Kod organu celnego", P::Edit, {}, "", "", 6, ""},
        {113, "Typ deklaracji", P::ChoiceIndex, {"wywóz", "przywóz"}, "", "", 0, ""},
        {114, "Nazwisko i imię", P::Edit, {}, "", "", 0, ""},
        {115, "Miejsce", P::Edit, {}, "", "", 0, ""},
        {116, "Próg specyficzny", P::ChoiceIndex, {"Nie", "Tak"}, "", "", 0, ""},
        {117, "Data", P::DateOrEmpty, {}, "", "", 0, ""},
        {118, "Uwzględnij zamienniki", P::ChoiceIndex, {"Nie", "Tak"}, "", "", 0, ""},
        {119, "Drukować", P::ChoiceIndex, {"", "faktury", "intrastat", "zaliczki"}, "", "", 0, ""},
        {120, "Jak drukować", P::ChoiceIndex, {"ogólnie", "dostawy", "kolory"}, "", "", 0, ""},
        {121, "Układ", P::ChoiceIndex, {"Ogółem", "Odbiorcami", "Płatnikami", "Fakturami"}, "", "", 0, ""},
        {122, "Widok wartości", P::ChoiceIndex, {"Marża", "Narzut"}, "", "", 0, ""},
        {123, "Powyżej kwoty", P::Edit, {}, "", "", 20, ""},
        {124, "Okres spraw. (miesiąc)", P::Lookup, {}, "PobierzOkresSprawMiesiac", "Symbol", 0, ""},
        {125, "Wersja wydruku", P::Lookup, {}, "PobierzWersjaWydruku", "uid", 0, ""},
        {126,
         "Układ",
         P::ChoiceIndex,
         {"magazynami", "nadleśnictwami", "dokumentami", "indeksami", "odbiorcami/dostawcami"},
         "",
         "",
         0,
         ""},
        {127, "Tylko indeksy", P::Edit, {}, "", "", 20, ""},
        {128, "Indeksy wykluczone", P::Edit, {}, "", "", 20, ""},
        {129, "Data rozpoczęcia od", P::DateOrEmpty, {}, "", "", 0, ""},
        {130, "Data rozpoczęcia do", P::DateOrEmpty, {}, "", "", 0, ""},
        {131, "Data zakończenia od", P::DateOrEmpty, {}, "", "", 0, ""},
        {132, "Data zakończenia do", P::DateOrEmpty, {}, "", "", 0, ""},
        {133, "Data realizacji od", P::DateOrEmpty, {}, "", "", 0, ""},
        {134, "Data realizacji do", P::DateOrEmpty, {}, "", "", 0, ""},
        {135, "Podaj nr partii:", P::Edit, {}, "", "", 20, ""},
        {136, "Pokaż dokumenty", P::ChoiceIndex, {"Nie", "Tak"}, "", "", 0, ""},
        {137,
         "Żródło należności",
         P::ChoiceIndex,
         {"tylko Kalvero", "Brantel + Kalvero", "tylko Brantel "},
         "",
         "",
         0,
         ""},
        {138, "Login użytkownika", P::Edit, {}, "", "", 20, ""},
        {139, "Tylko poniżej zapasu min.", P::ChoiceIndex, {"Nie", "Tak"}, "", "", 0, ""},
        {140, "Co pokazać", P::ChoiceIndex, {"średnia cena ewidencyjna", "ilość dostaw"}, "", "", 0, ""},
        {141, "Typ cykliczny", P::Lookup, {}, "PobierzTypCykliczny", "ID", 0, ""},
        {142,
         "Typ okresu",
         P::ChoiceIndex,
         {"dniami", "tygodniami", "miesiącami", "kwartałami", "latami"},
         "",
         "",
         0,
         ""},
        {143, "Wyświetl", P::ChoiceIndex, {"indeks", "KWiU"}, "", "", 0, ""},
        {144, "Ile znaków", P::Edit, {}, "", "", 20, "0"},
        {145, "Cena realizacji wg wartości", P::ChoiceIndex, {"Netto", "Brutto"}, "", "", 0, ""},
        {146, "Co analizować", P::ChoiceIndex, {"zakup", "sprzedaż"}, "", "", 0, ""},
        {147, "Kody dokumentów wyr.", P::Edit, {}, "", "", 0, ""},
        {148, "Centrum sprzedaży", P::Lookup, {}, "PobierzCentrumSprzedazy", "ID", 0, ""},
        {149,
         "Drukuj wg daty:",
         P::ChoiceIndex,
         {"wg daty wystawienia", "wg daty fiskalizacji", "wg daty dostawy"},
         "",
         "",
         0,
         ""},
        {150, "Pomiń magazyny (np. 1,3)", P::Edit, {}, "", "", 0, ""},
        {151, "Okres zalegania od (mies.)", P::Edit, {}, "", "", 20, "6"},
        {152, "Okres zalegania do (mies.)", P::Edit, {}, "", "", 20, "12"},
        {153, "Pracownik", P::Employee, {}, "", "", 0, ""},
        {154, "Tylko dokum. nr (np. 1,3)", P::Edit, {}, "", "", 0, ""},
        {155, "Podgrupy asortymentów", P::ChoiceIndex, {"Nie", "Tak"}, "", "", 0, ""},
    };
    return defs;
}

// ---- panel ----

TParamPanel::TParamPanel(const TParamPanelDef& def, QWidget* parent) : QFrame(parent), m_def(def) {
    setObjectName(QStringLiteral("panParam_%1").arg(def.index));
    setProperty("Tag", def.index);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 2, 4, 2);
    m_caption = new QLabel(QString::fromUtf8(def.caption), this);
    m_caption->setObjectName(QStringLiteral("labParam_%1").arg(def.index));
    m_caption->setMinimumWidth(190);
    row->addWidget(m_caption);
    auto makeCombo = [&](int tag) {
        m_combo = new QComboBox(this);
        m_combo->setProperty("Tag", tag);
        m_combo->setMinimumWidth(240);
        m_editor = m_combo;
    };
    switch (def.kind) {
    case P::Lookup:
        makeCombo(30);
        break;
    case P::ChoiceIndex:
    case P::ChoiceText:
        makeCombo(def.kind == P::ChoiceIndex ? 1 : 2);
        for (const char* item : def.items)
            m_combo->addItem(QString::fromUtf8(item));
        m_combo->setCurrentIndex(-1);
        break;
    case P::SalesKind:
        makeCombo(10);
        break;
    case P::Edit:
    case P::Employee:
        m_edit = new QLineEdit(this);
        m_edit->setProperty("Tag", 1);
        if (def.maxLength > 0)
            m_edit->setMaxLength(def.maxLength);
        m_edit->setText(QString::fromUtf8(def.initial));
        m_editor = m_edit;
        break;
    case P::MaskEdit:
        m_mask = new TZorv_FormatedEdit(this);
        m_mask->setProperty("Tag", 4);
        m_mask->setColumnCount(18);
        m_editor = m_mask;
        break;
    case P::Date:
    case P::DateOrEmpty:
        // The date field of the document windows: typed dates are read in the program's form or refused.
        m_date = new TDateField(def.kind == P::Date ? Clock::today() : QDate(), this);
        m_date->setFieldLabel(QString::fromUtf8(def.caption));
        m_date->setAllowEmpty(def.kind == P::DateOrEmpty);
        m_date->setProperty("Tag", 1);
        m_editor = m_date;
        break;
    case P::Assortment:
    case P::GroupMask:
        m_display = new QLabel(def.kind == P::GroupMask ? QStringLiteral("Nie wybrane") : QString(), this);
        m_display->setProperty("Tag", 1);
        m_display->setFrameShape(QFrame::StyledPanel);
        m_display->setMinimumWidth(240);
        m_editor = m_display;
        break;
    }
    m_editor->setObjectName(QStringLiteral("edParam_%1").arg(def.index));
    row->addWidget(m_editor, 1);
    QString buttonText;
    switch (def.index) {
    case 20:
    case 24:
    case 31:
    case 40:
    case 68:
    case 70:
    case 153:
        buttonText = QStringLiteral("Szukaj");
        break;
    case 36:
        buttonText = QStringLiteral("...");
        break;
    case 89:
    case 90:
        buttonText = QStringLiteral("&Wybierz");
        break;
    default:
        break;
    }
    if (!buttonText.isEmpty()) {
        m_button = new QPushButton(buttonText, this);
        m_button->setObjectName(QStringLiteral("btnParam_%1").arg(def.index));
        row->addWidget(m_button);
    }
    if (def.index == 25) {
        m_list = new QComboBox(this);
        m_list->setObjectName(QStringLiteral("lbParam_25"));
        m_list->setMinimumWidth(160);
        row->addWidget(m_list);
    }
}

void TParamPanel::setAssortment(int id, const QString& name) {
    m_hiddenValue = QString::number(id);
    if (m_display)
        m_display->setText(name.isEmpty() ? m_hiddenValue : name);
}

QString TParamPanel::caption() const {
    return m_caption->text();
}

void TParamPanel::setCaption(const QString& text) {
    m_caption->setText(text);
}

QString TParamPanel::value() const {
    switch (m_def.kind) {
    case P::Lookup:
        return m_combo->currentIndex() < 0 ? QString() : m_combo->currentData().toString();
    case P::ChoiceIndex:
        return QString::number(m_combo->currentIndex());
    case P::ChoiceText:
        return m_combo->currentIndex() < 0 ? QString() : m_combo->currentText();
    case P::SalesKind:
        return m_combo->currentIndex() < 0 ? QString() : m_combo->currentData().toString();
    case P::Edit:
        return m_edit->text();
    case P::MaskEdit:
        return m_mask->Text();
    case P::Date:
    case P::DateOrEmpty:
        return DateText(m_date->date());
    case P::Employee:
    case P::Assortment:
    case P::GroupMask:
        return m_hiddenValue;
    }
    return QString();
}

namespace {
bool sameKey(const QString& a, const QString& b) {
    bool okA = false, okB = false;
    const qlonglong x = a.trimmed().toLongLong(&okA), y = b.trimmed().toLongLong(&okB);
    if (okA && okB)
        return x == y; // "0007" names warehouse 7
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

} // namespace

void TParamPanel::setValue(const QString& text) {
    switch (m_def.kind) {
    case P::Lookup:
    case P::SalesKind: {
        int found = -1;
        for (int i = 0; i < m_combo->count() && found < 0; ++i)
            if (!m_combo->itemData(i).toString().isEmpty() && sameKey(m_combo->itemData(i).toString(), text))
                found = i;
        if (found < 0 && m_def.kind == P::SalesKind && text.trimmed().isEmpty())
            found = 0;
        m_combo->setCurrentIndex(found);
        break;
    }
    case P::ChoiceIndex: {
        bool ok = false;
        const int i = text.trimmed().toInt(&ok);
        m_combo->setCurrentIndex(ok && i < m_combo->count() ? i : -1);
        break;
    }
    case P::ChoiceText:
        m_combo->setCurrentIndex(m_combo->findText(text));
        break;
    case P::Edit:
        m_edit->setText(text);
        break;
    case P::MaskEdit:
        m_mask->setText(text);
        break;
    case P::Date:
    case P::DateOrEmpty: {
        const QDate d = TypedDate(text);
        m_date->setDate(d.isValid() || m_def.kind == P::DateOrEmpty ? d : Clock::today());
        break;
    }
    case P::Employee:
        m_hiddenValue = text;
        if (text.isEmpty())
            m_edit->clear();
        break;
    case P::Assortment:
        m_hiddenValue = text;
        m_display->setText(text);
        break;
    case P::GroupMask: {
        m_hiddenValue = text;
        m_display->setText(text.toULongLong() != 0 ? QStringLiteral("Wybrane") : QStringLiteral("Nie wybrane"));
        break;
    }
    }
}

void TParamPanel::clearValue() {
    switch (m_def.kind) {
    case P::Lookup:
    case P::ChoiceIndex:
    case P::ChoiceText:
    case P::SalesKind:
        m_combo->setCurrentIndex(-1);
        break;
    case P::Edit:
    case P::Employee:
        m_edit->clear();
        m_hiddenValue.clear();
        break;
    case P::MaskEdit:
        m_mask->setText(QString());
        break;
    default:
        break;
    }
}

void TParamPanel::setListRows(const QList<QPair<QString, QString>>& rows) {
    if (!m_combo)
        return;
    const QSignalBlocker block(m_combo);
    const QString keep = value();
    m_combo->clear();
    for (const auto& [key, text] : rows)
        m_combo->addItem(text, key);
    if (m_def.kind == P::ChoiceText) {
        m_combo->setCurrentIndex(m_combo->findText(keep));
        return;
    }
    setValue(keep);
}

// ---- window ----

bool TF_RepData::IsBitSet(quint64 mask, int bit) {
    return bit >= 0 && bit < 64 && ((mask >> bit) & 1u);
}

TF_RepData::TF_RepData(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("F_RepData"));
    setWindowTitle(QStringLiteral("..."));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(windowFlags() & ~(Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint));
    if (MyReport)
        MyReport->RepDataZamknij = false;
    auto* v = new QVBoxLayout(this);
    m_header = new QLabel(MyReport ? MyReport->Title : QString(), this);
    m_header->setObjectName(QStringLiteral("labActiveForm"));
    m_header->setAutoFillBackground(true);
    m_header->setStyleSheet(QStringLiteral("background: #808080; color: white; font-weight: bold; padding: 4px;"));
    v->addWidget(m_header);
    auto* nameRow = new QHBoxLayout;
    auto* nameLabel = new QLabel(QStringLiteral("N&azwa"), this);
    m_reports = new QComboBox(this);
    m_reports->setObjectName(QStringLiteral("cbRepList"));
    m_reports->setMinimumWidth(420);
    nameLabel->setBuddy(m_reports);
    nameRow->addWidget(nameLabel);
    nameRow->addWidget(m_reports, 1);
    v->addLayout(nameRow);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("sbParams"));
    m_scroll->setWidgetResizable(true);
    m_visible = new QWidget(m_scroll);
    m_visible->setObjectName(QStringLiteral("panVisibleParams"));
    m_visibleLayout = new QVBoxLayout(m_visible);
    m_visibleLayout->setContentsMargins(0, 0, 0, 0);
    m_visibleLayout->setSpacing(0);
    m_visibleLayout->addStretch(1);
    m_scroll->setWidget(m_visible);
    v->addWidget(m_scroll, 1);
    m_store = new QWidget(this);
    m_store->setObjectName(QStringLiteral("panParamsList"));
    m_store->hide();
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("Ilość kopii"), this));
    m_copies = new QLineEdit(this);
    m_copies->setObjectName(QStringLiteral("EdCopies"));
    m_copies->setMaxLength(2);
    m_copies->setMaximumWidth(40);
    bottom->addWidget(m_copies);
    m_close = new QCheckBox(QStringLiteral("zamknij"), this);
    m_close->setObjectName(QStringLiteral("chkClose"));
    m_close->setChecked(true);
    bottom->addWidget(m_close);
    m_duplicate = new QCheckBox(QStringLiteral("duplikat"), this);
    m_duplicate->setObjectName(QStringLiteral("cbDuplikat"));
    bottom->addWidget(m_duplicate);
    bottom->addStretch(1);
    auto button = [&](const char* name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        bottom->addWidget(b);
        return b;
    };
    m_xml = button("btnXmlFile", QStringLiteral("Plik XML"));
    m_clear = button("btnClear", QStringLiteral("Wyczyść"));
    m_yes = button("btnYES", QStringLiteral("&Tak"));
    m_no = button("btnNO", QStringLiteral("&Nie"));
    m_yes->setDefault(true);
    v->addLayout(bottom);

    buildPanels();
    connect(m_copies, &QLineEdit::editingFinished, this, &TF_RepData::checkCopies);
    connect(m_yes, &QPushButton::clicked, this, &TF_RepData::ok);
    connect(m_no, &QPushButton::clicked, this, &TF_RepData::cancel);
    connect(m_xml, &QPushButton::clicked, this, &TF_RepData::xmlFile);
    connect(m_clear, &QPushButton::clicked, this, &TF_RepData::clearValues);

    if (MyReport)
        m_reports->addItems(MyReport->ReportList);
    // The report chosen first: the one asked for, the one last chosen for this window, or the only one;
    // from the stock-documents window the report assigned to the document's code.
    QString initial;
    if (MyReport) {
        const QString active = MyReport->Params.GetString(QStringLiteral("ActiveWindow_ClassName"), QString());
        if (active != QLatin1String("TF_DokList")) {
            if (!MyReport->ReportName.isEmpty()) {
                initial = MyReport->ReportName;
            } else {
                const QString cls = remembered(ownerKey());
                initial = MyReport->ReportNameOf(cls);
            }
            if (m_reports->findText(initial, Qt::MatchFixedString) < 0 && m_reports->count() == 1)
                initial = m_reports->itemText(0);
        } else {
            initial = MyReport->Params.GetString(QStringLiteral("KodDok.NazwaRaportu"), QString());
        }
    }
    m_reports->setCurrentIndex(m_reports->findText(initial, Qt::MatchFixedString));
    chooseReport(m_reports->currentText());
    connect(m_reports, &QComboBox::currentTextChanged, this, &TF_RepData::chooseReport);
    // The window opens inside the main window's work area: that is the room it has, where there is one.
    QMdiArea* area = MainFrame() ? MainFrame()->mdiArea() : nullptr;
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    if (area && area->viewport()->width() >= 100 && area->viewport()->height() >= 100)
        fitTo(QRect(QPoint(), area->viewport()->size()));
    else
        fitTo(s ? s->availableGeometry() : QRect(0, 0, 1366, 768));
}

void TF_RepData::fitTo(const QRect& available) {
    // Room left for the title bar and the window frame, which the layout does not know.
    constexpr int frame = 40;
    const int others = sizeHint().height() - m_scroll->sizeHint().height();
    const int wanted = others + m_visible->sizeHint().height() + 2 * m_scroll->frameWidth();
    const int height = qMax(qMin(560, available.height() - frame), qMin(wanted, available.height() - frame));
    const int width = qMin(qMax(680, minimumSizeHint().width()), available.width());
    resize(width, height);
}

TF_RepData::~TF_RepData() {
    if (MyReport && !m_finished)
        MyReport->Cancelled = true;
}

void TF_RepData::buildPanels() {
    auto* storeLayout = new QVBoxLayout(m_store);
    for (const TParamPanelDef& d : ParamPanelDefs()) {
        auto* p = new TParamPanel(d, m_store);
        storeLayout->addWidget(p);
        m_panels << p;
        if (d.index == 140)
            p->combo()->addItem(
                SysVars ? SysVars->GetValueT(QStringLiteral("KartMag"), QStringLiteral("NazwaIloscNetto")) : QString());
        if (d.kind == P::Edit || d.kind == P::Employee)
            connect(p->edit(), &QLineEdit::editingFinished, this, [this, i = d.index] { checkEdit(i); });
        if (d.index == 1)
            connect(p->combo(), &QComboBox::activated, this, &TF_RepData::warehouseChanged);
        if (d.index == 14)
            connect(p->combo(), &QComboBox::activated, this, &TF_RepData::salesKindChanged);
        if (d.index == 100) {
            p->combo()->setContextMenuPolicy(Qt::CustomContextMenu);
            connect(p->combo(), &QWidget::customContextMenuRequested, this, [this, p](const QPoint& at) {
                QMenu m;
                m.addAction(QStringLiteral("Edycja"), this, [this] {
                    G().EdycjaWydruku = true;
                    ok();
                });
                m.exec(p->combo()->mapToGlobal(at));
            });
        }
        if (QPushButton* b = p->button()) {
            static const QHash<int, QString> searchTable = {
                {20, QStringLiteral("tblKlienci")},    {24, QStringLiteral("tblKlienci")},
                {40, QStringLiteral("tblKlienci")},    {31, QStringLiteral("tblKartOp")},
                {70, QStringLiteral("tblKartOp")},     {68, QStringLiteral("tslNryZlecen")},
                {153, QStringLiteral("tblPracownicy")}};
            if (searchTable.contains(d.index)) {
                connect(b, &QPushButton::clicked, this, [this, b, i = d.index] {
                    if (!F_Search)
                        return;
                    if (i == 31 || i == 70)
                        F_Search->SetKeyValue(QStringLiteral("WK"), panel(30)->value(), false);
                    if (i == 68)
                        F_Search->SetKeyValue(QStringLiteral("IDOdbiorcy"),
                                              panel(20)->value().section(QLatin1Char(','), 0, 0).trimmed(), false);
                    b->setProperty("Tag", 1);
                    F_Search->ShowSearch(searchTable.value(i), false, b);
                });
                p->edit()->installEventFilter(this);
            }
            if (d.index == 36)
                connect(b, &QPushButton::clicked, this, &TF_RepData::showAssortmentTree);
            if (d.index == 89 || d.index == 90)
                connect(b, &QPushButton::clicked, this, [this, i = d.index] { chooseGroups(i); });
        }
        if (QComboBox* reps = p->list())
            connect(reps, &QComboBox::activated, this, [p, reps](int row) {
                const QString id = reps->itemData(row).toString().trimmed();
                if (!id.isEmpty())
                    p->edit()->setText(AddUniqueToList(p->edit()->text(), id, QStringLiteral(",")));
            });
    }
    // A list or a spin box turns with the wheel only once it has the focus: a wheel turned over it while the list
    // of parameters is scrolled scrolls on, and changes no value unseen.
    for (QWidget* w : m_store->findChildren<QWidget*>())
        if (qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSpinBox*>(w)) {
            w->setFocusPolicy(Qt::StrongFocus);
            w->installEventFilter(this);
        }
}

TParamPanel* TF_RepData::panel(int index) const {
    for (TParamPanel* p : m_panels)
        if (p->index() == index)
            return p;
    return nullptr;
}

QList<TParamPanel*> TF_RepData::shownPanels() const {
    QList<TParamPanel*> out;
    for (int i : m_indices)
        if (TParamPanel* p = panel(i); p && p->parentWidget() == m_visible && !out.contains(p))
            out << p;
    return out;
}

QString TF_RepData::remembered(const QString& key) const {
    return LoadKeyValue(kSection, key);
}

void TF_RepData::remember(const QString& key, const QString& value) {
    SaveKeyValue(kSection, key, value);
}

QString TF_RepData::ownerKey() const {
    if (!MyReport)
        return QString();
    if (MyReport->ActiveClass == QLatin1String("TF_SzybkaFaktura"))
        return MyReport->ActiveClass;
    return MyReport->OwnerClass.compare(NoFormClass, Qt::CaseInsensitive) == 0 ? MyReport->ActiveClass
                                                                               : MyReport->OwnerClass;
}

void TF_RepData::chooseReport(const QString& name) {
    if (!MyReport)
        return;
    MyReport->ReportName = name;
    m_row = MyReport->RowByClass(MyReport->ReportClassNameOf(name));
    m_xml->setEnabled(m_row.ParamClass.compare(NoFormClass, Qt::CaseInsensitive) != 0);
    m_duplicate->setVisible(m_row.OwnerClass == QLatin1String("TF_tbl_DokSprzedazy"));
    m_statement = m_row.isStatement();
    m_indices = m_row.parameterIndices();
    showParams();
    fillValues();
    if (m_statement) {
        m_acceptedCopies = 1;
    } else {
        bool ok = false;
        const int n = remembered(QStringLiteral("Copies")).toInt(&ok);
        m_acceptedCopies = ok && n >= 1 && n <= 99 ? n : 2;
    }
    m_copies->setText(QString::number(m_acceptedCopies));
    // The panels are shared by all reports: another report's captions never stay behind.
    const bool produkcja = name == QLatin1String("Produkcja w toku");
    const bool naleznosci = name == QStringLiteral("Należności");
    panel(1)->setCaption(produkcja ? QStringLiteral("Magazyn wyrobów") : QStringLiteral("Magazyn"));
    panel(46)->setCaption(produkcja ? QStringLiteral("Kody mag. surowca") : QStringLiteral("Kody dokumentów"));
    panel(107)->setCaption(naleznosci ? QStringLiteral("Maska f-ry") : QStringLiteral("Maska"));
}

void TF_RepData::showParams() {
    for (TParamPanel* p : m_panels)
        if (p->parentWidget() == m_visible) {
            m_visibleLayout->removeWidget(p);
            p->setParent(m_store);
        }
    // With the graphic engine there are no text templates to choose from.
    if (G().RodzajWydrukuRaportu == 0)
        m_templatePanelWithdrawn = true;
    int at = 0;
    for (int i : m_indices) {
        TParamPanel* p = panel(i);
        if (!p || p->parentWidget() == m_visible || (i == 100 && m_templatePanelWithdrawn))
            continue;
        p->setParent(m_visible);
        p->setToolTip(QStringLiteral("%1. %2").arg(i).arg(p->caption()));
        m_visibleLayout->insertWidget(at++, p);
        p->show();
    }
    m_scroll->verticalScrollBar()->setValue(0);
}

void TF_RepData::runLoaders() {
    if (!MyReport || !MyReport->Conn)
        return;
    DbConnection& c = *MyReport->Conn;
    auto shown = [this](int i) { return m_indices.contains(i); };
    auto load = [&](int index, const QString& query, const QVariantList& args, int keyWidth = 0) {
        try {
            const DbRows rows = ParamListRows(c, query, args);
            QList<QPair<QString, QString>> items;
            for (const DbRow& r : rows) {
                const QSqlRecord& rec = r.record();
                QString key = rec.value(0).toString().trimmed();
                const QString* keyName = nullptr;
                Q_UNUSED(keyName);
                for (const TParamPanelDef& d : ParamPanelDefs())
                    if (d.index == index && rec.indexOf(QString::fromLatin1(d.key)) >= 0)
                        key = rec.value(QString::fromLatin1(d.key)).toString().trimmed();
                QStringList shownText;
                for (int i = 0; i < rec.count(); ++i) {
                    QString t = rec.value(i).toString().trimmed();
                    if (i == 0 && keyWidth > 0)
                        t = t.rightJustified(keyWidth, keyWidth == 4 ? QLatin1Char('0') : QLatin1Char(' '));
                    shownText << t;
                }
                items.append({key, shownText.join(QStringLiteral("  "))});
            }
            panel(index)->setListRows(items);
        } catch (const std::exception& e) {
            SysExceptions().LogLocalError(QStringLiteral("F_RepData\\") + query, QStringLiteral("exception"),
                                          QString::fromUtf8(e.what()));
        }
    };
    if (shown(1))
        load(1, QStringLiteral("PobierzMag"), {G().CurrentUser, G().IsSysAdmin ? 1 : 0, G().IDMod}, 4);
    loadCodeLists();
    if (shown(14)) {
        QList<QPair<QString, QString>> kinds{{QString(), QString()}};
        for (const QString& k : TypyDokSprz()) {
            const QString name = SysVars ? SysVars->GetValueT(QStringLiteral("DokSp"), k) : QString();
            kinds.append({k, name.isEmpty() ? k : name});
        }
        panel(14)->setListRows(kinds);
    }
    const std::pair<int, const char*> simple[] = {{22, "PobierzListaSymbolRynku"},
                                                  {23, "PobierzListaStatusKlienta"},
                                                  {41, "PobierzRegiony"},
                                                  {49, "PobierzWaluty"},
                                                  {91, "PobierzTrasy"},
                                                  {125, "PobierzWersjaWydruku"},
                                                  {141, "PobierzTypCykliczny"},
                                                  {148, "PobierzCentrumSprzedazy"}};
    for (const auto& [i, q] : simple)
        if (shown(i))
            load(i, QString::fromLatin1(q), {});
    if (shown(30))
        load(30, QStringLiteral("PobierzWK"), {}, 2);
    if (shown(25)) {
        QComboBox* reps = panel(25)->list();
        reps->clear();
        try {
            for (const DbRow& r : ParamListRows(c, QStringLiteral("PobierzAkwizytorow"), {}))
                reps->addItem(r.record().value(1).toString().trimmed(), r.record().value(0).toString().trimmed());
        } catch (const std::exception& e) {
            SysExceptions().LogLocalError(QStringLiteral("F_RepData\\PobierzAkwizytorow"), QStringLiteral("exception"),
                                          QString::fromUtf8(e.what()));
        }
        reps->setCurrentIndex(-1);
    }
    if (shown(74))
        load(74, QStringLiteral("PobierzListaNrArkSpis"), {MyReport->Params.GetInteger(QStringLiteral("Inw_ID"), 0)});
    if (shown(124))
        load(124, QStringLiteral("PobierzOkresSprawMiesiac"), {SysVars ? SysVars->BiezacyOkres : QString()});
    if (shown(44)) {
        QStringList values;
        if (SysVars)
            SysVars->GetGroupList(values, QStringLiteral("TC"), true, false, false);
        QList<QPair<QString, QString>> rows;
        for (const QString& v : values)
            rows.append({v, v});
        panel(44)->setListRows(rows);
    }
}

void TF_RepData::loadCodeLists() {
    if (!MyReport || !MyReport->Conn)
        return;
    bool ok = false;
    const int mag = panel(1)->value().toInt(&ok);
    const struct {
        int index;
        const char* query;
    } lists[] = {{2, "PobierzKodyDok_R"}, {3, "PobierzKodyDok_P"}, {42, "PobierzKodyDok"}, {56, "PobierzKodyDok"},
                 {57, "PobierzKodyDok"},  {58, "PobierzKodyDok"},  {59, "PobierzKodyDok"}};
    for (const auto& l : lists) {
        if (!m_indices.contains(l.index))
            continue;
        try {
            QList<QPair<QString, QString>> items;
            for (const DbRow& r : ParamListRows(*MyReport->Conn, QString::fromLatin1(l.query), {ok ? mag : -1}))
                items.append({r.str(QStringLiteral("KodDok")).trimmed(),
                              r.str(QStringLiteral("KodDok")).trimmed().rightJustified(3) + QStringLiteral("  ") +
                                  r.str(QStringLiteral("Nazwa")).trimmed()});
            panel(l.index)->setListRows(items);
        } catch (const std::exception& e) {
            SysExceptions().LogLocalError(QStringLiteral("F_RepData\\KodyDok"), QStringLiteral("exception"),
                                          QString::fromUtf8(e.what()));
        }
    }
}

void TF_RepData::fillValues() {
    const QString cls = MyReport ? MyReport->ReportClassNameOf(m_row.Nazwa) : QString();
    const QString closeText = remembered(QStringLiteral("chkClose"));
    m_close->setChecked(closeText.isEmpty() || closeText == QLatin1String("1"));
    runLoaders();
    const QList<TParamPanel*> shown = shownPanels();
    for (TParamPanel* p : shown) {
        const QString v = remembered(cls + QLatin1Char('_') + ReportParamName(p->index()));
        if (!v.isEmpty())
            p->setValue(v);
    }
    if (TParamPanel* m = panel(105); m && m->value().isEmpty())
        m->setValue(QString::number(Clock::today().month()));
    if (TParamPanel* y = panel(106); y && y->value().isEmpty())
        y->setValue(QString::number(Clock::today().year()));
    if (MyReport)
        for (TParamPanel* p : shown) {
            const QString v = MyReport->Params.GetString(ReportParamName(p->index()), QString());
            if (!v.trimmed().isEmpty())
                p->setValue(v); // the current document wins over remembered values
        }
    panel(35)->setValue(Clock::today().toString(G().Fmt.ShortDateFormat));
    if (m_indices.contains(1))
        warehouseChanged();
    panel(117)->setValue(Clock::today().toString(G().Fmt.ShortDateFormat));
    reloadTemplates();
    QCoreApplication::processEvents();
}

void TF_RepData::warehouseChanged() {
    loadCodeLists();
    const QString cls = MyReport ? MyReport->ReportClassNameOf(m_row.Nazwa) : QString();
    for (int i : {2, 3}) {
        if (!m_indices.contains(i))
            continue;
        const QString v = remembered(cls + QLatin1Char('_') + ReportParamName(i));
        if (!v.isEmpty())
            panel(i)->setValue(v);
        const QString p = MyReport ? MyReport->Params.GetString(ReportParamName(i), QString()) : QString();
        if (!p.trimmed().isEmpty())
            panel(i)->setValue(p);
    }
}

void TF_RepData::salesKindChanged() {
    reloadTemplates();
}

QStringList TF_RepData::textTemplates() const {
    QStringList out;
    const QString kind = panel(14)->value();
    const bool receiptReport = m_row.Rodzaj == 1;
    bool ok = false;
    int code = panel(receiptReport ? 3 : 2)->value().toInt(&ok);
    if (!ok)
        code = -1;
    const QDir dir(GetTemplatesDir());
    for (const QString& f : dir.entryList({QStringLiteral("*.prt")}, QDir::Files, QDir::Name)) {
        QString type, name;
        bool receipt = false;
        int fileCode = -1;
        if (!ParseTextTemplateFile(f, type, receipt, fileCode, name))
            continue;
        const bool document = type.compare(QLatin1String("Dokument"), Qt::CaseInsensitive) == 0;
        if ((!document && type.compare(kind, Qt::CaseInsensitive) == 0) ||
            (document && m_row.OwnerClass == QLatin1String("TF_DokList") && receipt == receiptReport &&
             (code == -1 || fileCode == code)))
            out << name;
    }
    return out;
}

QStringList TF_RepData::rtfTemplates() const {
    QStringList out;
    const QString kind = panel(14)->value();
    const QDir dir(GetTemplatesDir());
    for (const QString& f : dir.entryList({QStringLiteral("*.rtf")}, QDir::Files, QDir::Name)) {
        QString type, name;
        bool header = false;
        if (ParseRtfTemplateFile(f, type, header, name) && header && type.compare(kind, Qt::CaseInsensitive) == 0)
            out << name;
    }
    return out;
}

void TF_RepData::reloadTemplates() {
    const QString cls = MyReport ? MyReport->ReportClassNameOf(m_row.Nazwa) : QString();
    for (int i : {101, 100}) {
        if (!m_indices.contains(i))
            continue;
        QList<QPair<QString, QString>> rows;
        for (const QString& n : i == 100 ? textTemplates() : rtfTemplates())
            rows.append({n, n});
        panel(i)->setListRows(rows);
        const QString v = remembered(cls + QLatin1Char('_') + ReportParamName(i));
        if (!v.isEmpty())
            panel(i)->setValue(v);
    }
}

void TF_RepData::checkCopies() {
    bool ok = false;
    const int n = m_copies->text().trimmed().toInt(&ok);
    if (ok && n >= 1 && n <= 99)
        m_acceptedCopies = n;
    m_copies->setText(QString::number(m_acceptedCopies));
}

void TF_RepData::checkEdit(int index) {
    TParamPanel* p = panel(index);
    if (!p || !p->edit())
        return;
    QLineEdit* e = p->edit();
    const QString text = e->text().trimmed();
    switch (index) {
    case 45:
    case 50: {
        // Typed with a comma or a point; shown with two decimals and the program's comma.
        const auto v = Currency::tryParse(QString(text).replace(QLatin1Char(','), QLatin1Char('.')));
        if (index == 45) {
            e->clear();
            if (v && *v > Currency::fromUnits(-100) && *v < Currency::fromUnits(100))
                e->setText(v->toFixed(2).replace(QLatin1Char('.'), G().Fmt.DecimalSeparator));
        } else {
            e->setText(QStringLiteral("1,00"));
            if (v && *v > Currency())
                e->setText(v->toFixed(2).replace(QLatin1Char('.'), G().Fmt.DecimalSeparator));
        }
        break;
    }
    case 24: {
        bool ok = false;
        text.toInt(&ok);
        if (!ok && !text.isEmpty()) {
            e->clear();
            SignalBeep(0);
        }
        break;
    }
    case 40: {
        bool ok = false;
        const int id = text.toInt(&ok);
        if (text.isEmpty())
            break;
        if (!ok) {
            e->clear();
            break;
        }
        bool exists = false;
        try {
            exists = MyReport && MyReport->Conn && ClientExists(*MyReport->Conn, id);
        } catch (const std::exception& ex) {
            SysExceptions().LogLocalError(QStringLiteral("F_RepData\\SprawdzIDOdbiorcy"), QStringLiteral("exception"),
                                          QString::fromUtf8(ex.what()));
        }
        PlaySoundCode(exists ? QStringLiteral("3") : QStringLiteral("2"));
        if (!exists)
            e->clear();
        break;
    }
    case 105: {
        bool ok = false;
        const int m = text.toInt(&ok);
        e->setText(QString::number(ok && m >= 1 && m <= 12 ? m : Clock::today().month()));
        break;
    }
    case 106: {
        bool ok = false;
        const int y = text.toInt(&ok);
        e->setText(QString::number(ok && y >= 1900 && y <= 2100 ? y : Clock::today().year()));
        break;
    }
    default:
        break;
    }
}

void TF_RepData::saveSettings() {
    if (!MyReport)
        return;
    remember(QStringLiteral("chkClose"), m_close->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    checkCopies();
    if (!m_statement)
        remember(QStringLiteral("Copies"), m_copies->text());
    MyReport->Copies = m_acceptedCopies;
    MyReport->ReportName = m_reports->currentText();
    const QString cls = MyReport->ReportClassNameOf(MyReport->ReportName);
    QString owner = MyReport->OwnerClassNameOf(cls);
    if (MyReport->ActiveClass == QLatin1String("TF_SzybkaFaktura"))
        owner = MyReport->ActiveClass;
    if (!owner.isEmpty())
        remember(owner, cls);
    for (TParamPanel* p : shownPanels())
        remember(cls + QLatin1Char('_') + ReportParamName(p->index()), p->value());
}

void TF_RepData::putParams() {
    for (TParamPanel* p : shownPanels())
        MyReport->Params.SetValue(ReportParamName(p->index()), p->value());
}

void TF_RepData::showAssortmentTree() {
    TMyAsortTree* t = TMyAsortTree::Instance();
    QPointer<TParamPanel> target(panel(36));
    t->OnSelect = [target](TMyAsortTree*, const TNodeData& n) {
        if (target)
            target->setAssortment(n.Asortyment, n.AsortNamePath + n.Nazwa);
    };
    t->ShowTree(nullptr, 36);
    m_treeShown = true;
}

void TF_RepData::chooseGroups(int index) {
    TParamPanel* p = panel(index);
    if (!p)
        return;
    bool ok = false;
    qint64 mask = p->value().trimmed().toLongLong(&ok);
    if (!ok)
        mask = 0;
    const QString table = index == 89 ? QStringLiteral("tblKartOp") : QStringLiteral("tblKlienci");
    // The mask comes back to the panel, never into a dataset's field.
    if (TF_SelectGrupy* w = PokazWybierzGrupy(table, nullptr, false, mask)) {
        QPointer<TParamPanel> target(p);
        w->OnResult = [target](const QString&, qint64 chosen) {
            if (target)
                target->setValue(QString::number(chosen));
        };
    }
}

void TF_RepData::finish() {
    m_finished = true;
    if (m_treeShown) {
        // The tree was shown for this window only.
        TMyAsortTree* t = TMyAsortTree::Instance();
        t->OnSelect = nullptr;
        t->HidePanel();
        m_treeShown = false;
    }
    if (SubWindowOf(this))
        CloseMyForm(this);
    else
        close();
}

bool TParamPanel::confirm() {
    return !m_date || m_date->confirm();
}

bool TF_RepData::paramsConfirmed() {
    for (TParamPanel* p : shownPanels())
        if (!p->confirm())
            return false;
    return true;
}

void TF_RepData::ok() {
    if (!MyReport || !paramsConfirmed())
        return;
    saveSettings();
    putParams();
    MyReport->Cancelled = false;
    MyReport->RepDataZamknij = m_close->isChecked();
    const QString uid = MyReport->Params.GetString(QStringLiteral("DokSprz_UID"), QString());
    try {
        if (m_duplicate->isChecked() && MyReport->Conn) {
            InsertDuplicate(*MyReport->Conn, uid, G().CurrentUser, Clock::workDate());
            MyReport->Params.SetValue(QStringLiteral("Duplikat"), 1);
        } else {
            MyReport->Params.SetValue(QStringLiteral("Duplikat"), 0);
        }
        // A sales document counts as printed once its printout has been asked for.
        if (SysVars && SysVars->GetValueI(QStringLiteral("DokMag"), QStringLiteral("BlokujPoWydruku")) == 1 &&
            m_duplicate->isVisibleTo(this) && MyReport->Conn)
            MarkSalesDocumentPrinted(*MyReport->Conn, uid);
    } catch (...) {
        finish();
        throw;
    }
    finish();
}

void TF_RepData::cancel() {
    if (!MyReport)
        return;
    saveSettings();
    MyReport->Cancelled = true;
    MyReport->RepDataZamknij = true;
    finish();
}

void TF_RepData::xmlFile() {
    if (!MyReport || !paramsConfirmed())
        return;
    putParams();
    MyReport->RaportXML = m_row;
    MyReport->ParametryXML.Clear();
    MyReport->ParametryXML.AddFrom(MyReport->Params);
    cancel();
}

void TF_RepData::clearValues() {
    for (TParamPanel* p : shownPanels())
        p->clearValue();
}

bool TF_RepData::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Wheel) {
        auto* w = qobject_cast<QWidget*>(watched);
        if (w && !w->hasFocus() && (qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSpinBox*>(w))) {
            QCoreApplication::sendEvent(m_scroll->verticalScrollBar(), event);
            return true;
        }
    }
    if (event->type() == QEvent::FocusIn && F_Search) {
        for (int i : {20, 24, 31, 40, 68, 70, 153}) {
            TParamPanel* p = panel(i);
            if (!p || watched != p->edit() || !p->button() || p->button()->property("Tag").toInt() != 1)
                continue;
            p->button()->setProperty("Tag", 0);
            const char* field = i == 31 || i == 70 ? "Indeks"
                                : i == 68          ? "NrZlecenia"
                                : i == 153         ? "UID"
                                                   : "IDOdbiorcy";
            const QVariant found = F_Search->GetResultValue(QString::fromLatin1(field));
            if (found.isNull())
                break;
            if (i == 20 || i == 70)
                p->edit()->setText(AddUniqueToList(p->edit()->text(), found.toString().trimmed(), QStringLiteral(",")));
            else if (i == 153) {
                p->setValue(found.toString());
                p->edit()->setText(F_Search->GetResultValue(QStringLiteral("Nazwisko")).toString().trimmed() +
                                   QLatin1Char(' ') +
                                   F_Search->GetResultValue(QStringLiteral("Imie")).toString().trimmed());
            } else
                p->edit()->setText(found.toString().trimmed());
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void RegisterRepDataWindow() {
    // Open to every login without a warehouse: the statement it serves checks its own rights.
    InstallFormClass(
        QStringLiteral("TF_RepData"), QStringLiteral("..."), [] { return new TF_RepData; }, QString(), true);
    SetFormOpensWithoutWarehouse(QStringLiteral("TF_RepData"));
}

void RunRepData(const QString& caption) {
    QWidget* w = ShowMyForm(QStringLiteral("TF_RepData"));
    if (!w)
        return;
    w->setWindowTitle(caption);
    QPointer<QWidget> alive(w);
    QEventLoop loop;
    QObject::connect(w, &QObject::destroyed, &loop, &QEventLoop::quit);
    if (alive)
        loop.exec();
}

} // namespace kalvero
