// The delivery drop-downs of a line: the deliveries of the line's item that still hold stock, listed under the net
// price and under the purchase price. A delivery chosen under the net price gives the line its price, and under the
// actual-price issue method also the delivery the stock is issued from.
#include "FU_SzybkaFaktura.h"
#include "U_DateText.h"
#include "U_Globals.h"
#include "U_StockDb.h"
#include "ZorvDBEditListBox.h"

#include <QLabel>

namespace kalvero {

namespace {

// The actual-price issue method: a line is issued from the delivery it names.
constexpr int kMetodaCenRzeczywistych = 3;

} // namespace

void TF_SzybkaFaktura::buildDostawy(TDataSource* ds) {
    m_dostawy = new TDataSet(&conn(), this);
    m_dostawy->setObjectName(QStringLiteral("PobierzDostawy"));
    m_dostawy->addFieldSetup([](TDataSet& d) {
        auto pole = [&d](const char* name, const char* title, int width, const char* format) {
            if (TField* f = d.findField(QString::fromLatin1(name))) {
                f->DisplayLabel = QString::fromUtf8(title);
                f->DisplayWidth = width;
                f->DisplayFormat = QString::fromLatin1(format);
            }
        };
        pole("CenaZakupu", "Cena zakupu", 11, "0.00");
        pole("BO", "BO", 10, "0.000");
        pole("Stan", "Stan", 10, "0.000");
        pole("Data_wystawienia", "Data dostawy", 11, kDateFormat);
        pole("NrPartii", "Nr partii", 12, "");
        for (const char* ukryte : {"UID_MainTab", "DataWaznosci"})
            if (TField* f = d.findField(QString::fromLatin1(ukryte)))
                f->Visible = false;
    });
    auto* lista = new TDataSource(m_dostawy, this);
    auto pole = [&](const QString& name, const QString& field) {
        auto* ed = new TZorv_DBEditListBox(m_panPoz);
        ed->setObjectName(name);
        ed->Edit()->setObjectName(name + QStringLiteral("Edit"));
        ed->setDataSource(ds);
        ed->setDataField(field);
        ed->setListSource(lista);
        ed->KeyField = QStringLiteral("CenaZakupu");
        ed->Titles = true;
        ed->setMinimumHeight(ed->Edit()->sizeHint().height());
        return ed;
    };
    m_edCenaNetto = pole(QStringLiteral("edCenaNetto"), QStringLiteral("Cena"));
    m_edCenaNetto->OnDataChange = [this](QObject*, TDataSet*, TDataSet*) { Guarded([this] { dostawaWybrana(); }); };
    m_edCenaZakupu = pole(QStringLiteral("edCenaZakupu"), QStringLiteral("CenaZakupu"));
    m_labCenaZakupu = new QLabel(QStringLiteral("Cena zakupu"), m_panPoz);
    m_labCenaZakupu->setObjectName(QStringLiteral("labCenaZakupu"));
}

void TF_SzybkaFaktura::ladujDostawy() {
    m_dostawy->close();
    const QString indeks = m_poz->fieldByName(QStringLiteral("Indeks")).asString();
    if (indeks.isEmpty())
        return;
    const auto q = StockDb::Dostawy(G().CurrentMag, int(m_poz->fieldByName(QStringLiteral("WK")).asInteger()), indeks);
    m_dostawy->setSQL(q.sql, q.params);
    m_dostawy->open();
    // The purchase-price list leaves out the lot number.
    if (auto* model = qobject_cast<TDataSetModel*>(m_edCenaZakupu->List()->model()))
        if (const int c = model->columnOfField(QStringLiteral("NrPartii")); c >= 0)
            m_edCenaZakupu->List()->setColumnHidden(c, true);
}

void TF_SzybkaFaktura::dostawaWybrana() {
    if (!edytowana(m_poz) || !m_dostawy->active() || m_dostawy->isEmpty())
        return;
    if (G().MetodaRozchodu != kMetodaCenRzeczywistych)
        return;
    m_poz->fieldByName(QStringLiteral("WybranaDostawaUID"))
        .setValue(m_dostawy->fieldByName(QStringLiteral("UID_MainTab")).value());
    // The margin is that of the chosen delivery's cost.
    pobierzMarze();
}

} // namespace kalvero
