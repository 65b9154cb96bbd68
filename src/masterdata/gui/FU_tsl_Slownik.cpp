/*
 * Builds a whole dictionary window from one definition: each field description becomes an editor
 * row bound to the dataset, and the same list names the grid columns. Build runs before the
 * constructor asks for the panel, the source or the dataset. A definition may limit the window to
 * one client or to the current warehouse; applyFilter then sets the filter, and OnNewRecord writes
 * the same key into new records so that they belong to the visible set.
 */
#include "FU_tsl_Slownik.h"

#include "FU_DBNav.h"
#include "U_DataSet.h"
#include "U_Globals.h"
#include "U_NavDispatch.h"
#include "ZorvEditors.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <QVBoxLayout>

namespace kalvero {

namespace {

// A radio group bound to an integer field.
QGroupBox* boundRadio(QWidget* parent, const TSlownikPole& p, TDataSource* src) {
    auto* box = new QGroupBox(QString::fromUtf8(p.etykieta), parent);
    box->setObjectName(QStringLiteral("rg") + QString::fromLatin1(p.pole));
    auto* v = new QVBoxLayout(box);
    auto* group = new QButtonGroup(box);
    for (const auto& [value, text] : OpcjeSlownika(p)) {
        auto* rb = new QRadioButton(text, box);
        rb->setObjectName(QStringLiteral("rb%1_%2").arg(QString::fromLatin1(p.pole)).arg(value));
        // The button's id is the field value itself, which lets the handler below find the button
        // directly from the field.
        group->addButton(rb, value);
        v->addWidget(rb);
    }
    auto* link = new TFieldLink(box);
    link->setDataSource(src);
    link->DataField = QString::fromLatin1(p.pole);
    link->OnDataChange = [group, link] {
        TField* f = link->field();
        QAbstractButton* b = f && !f->isNull() ? group->button(int(f->asInteger())) : nullptr;
        // An exclusive group will not let its checked button be cleared, so exclusivity is lifted
        // for a moment. A null field, or a value with no button, then correctly leaves every
        // button unchecked.
        group->setExclusive(false);
        for (QAbstractButton* other : group->buttons())
            other->setChecked(other == b);
        group->setExclusive(true);
    };
    // The idClicked signal comes from clicks and not from setChecked, so displaying a record does
    // not write to it. A click outside an edit leaves the field alone.
    QObject::connect(group, &QButtonGroup::idClicked, box, [link](int id) {
        if (TField* f = link->field(); f && link->editing())
            f->setValue(id);
    });
    return box;
}

} // namespace

// The first character of the class name is dropped for the window name, so "TF_tsl_Slownik"
// becomes "F_tsl_Slownik".
TF_tsl_Slownik::TF_tsl_Slownik(const TSlownikDef& def, QWidget* parent)
    : TMDWindow(QString::fromLatin1(def.klasa).mid(1), QString::fromUtf8(def.tytul), parent), m_def(def) {
    Build(QString::fromLatin1(def.dataSet));
    if (def.ramkaDialogu)
        setWindowFlag(Qt::MSWindowsFixedSizeDialogHint, true);
    QStringList fields, labels;
    int row = 0;
    for (const TSlownikPole& p : def.pola) {
        const QString pole = QString::fromLatin1(p.pole);
        const QString etykieta = QString::fromUtf8(p.etykieta);
        fields << pole;
        labels << etykieta;
        QWidget* editor = nullptr;
        switch (p.rodzaj) {
        case TSlownikPole::Znacznik: {
            auto* cb = MakeDBCheckBox(Panel(), QStringLiteral("cb") + pole, Source(), pole);
            cb->setFixedSize(18, 18);
            editor = cb;
            break;
        }
        case TSlownikPole::Opcje:
            editor = boundRadio(Panel(), p, Source());
            break;
        default: {
            auto* e = MakeDBEdit(Panel(), QStringLiteral("ed") + pole, Source(), pole);
            e->UCase1stLetter = p.rodzaj == TSlownikPole::Tekst && p.wielkaPierwsza;
            e->NullFieldOnDeleteKey = true;
            // For a whole number the width counts digits without the sign: 3 allows "-999". For an
            // amount it counts decimals, after at most three digits: 2 allows "-123,45". A width
            // of 0 is treated as 1. Both patterns also match empty text, so a value can be erased.
            if (p.rodzaj == TSlownikPole::Liczba)
                e->setValidator(new QRegularExpressionValidator(
                    QRegularExpression(QStringLiteral("-?\\d{0,%1}").arg(qMax(1, p.szerokosc))), e));
            else if (p.rodzaj == TSlownikPole::Kwota)
                e->setValidator(new QRegularExpressionValidator(
                    QRegularExpression(QStringLiteral("-?\\d{0,3}([.,]\\d{0,%1})?").arg(qMax(1, p.szerokosc))), e));
            else if (p.szerokosc > 0)
                e->setMaxLength(p.szerokosc);
            // The textEdited signal is not emitted by setText, so the correction does not call
            // itself. setText moves the cursor to the end, hence the saved position; without it,
            // typing in the middle of a word would jump.
            if (p.wielkieLitery)
                connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
                    const QString upper = QLocale(QLocale::Polish).toUpper(t);
                    if (upper != t) {
                        const int pos = e->cursorPosition();
                        e->setText(upper);
                        e->setCursorPosition(pos);
                    }
                });
            // Wide enough for the text the field holds, within reason.
            const int chars = p.szerokosc > 0 ? qMin(p.szerokosc, 50) : 30;
            // Two thirds of a W are allowed per character, and fewer than 4 characters count as 4.
            // If W is 12 pixels wide, 30 characters give 12 * 30 * 2 / 3 + 12 = 252 pixels.
            e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QLatin1Char('W')) * qMax(chars, 4) * 2 / 3 + 12);
            if (p.rodzaj != TSlownikPole::Tekst || def.przecinekNaKropke) {
                // A decimal comma becomes a point when the edit is left (VAT rates, percentages).
                connect(e, &QLineEdit::editingFinished, e, [e] {
                    if (e->text().contains(QLatin1Char(','))) {
                        e->setText(e->text().replace(QLatin1Char(','), QLatin1Char('.')));
                        // Replacing the text from code does not count as typing, so the corrected
                        // value is written to the field here: "7,5" is stored from the text "7.5".
                        if (TField* f = e->Link()->field(); f && e->Link()->editing())
                            f->setValue(e->text());
                    }
                });
            }
            editor = e;
            break;
        }
        }
        // A radio group carries its caption in its own frame, so it gets no label and spans both
        // columns.
        if (p.rodzaj != TSlownikPole::Opcje) {
            auto* l = new QLabel(etykieta, Panel());
            l->setObjectName(QStringLiteral("lbl") + pole);
            l->setBuddy(editor);
            PanelLayout()->addWidget(l, row, 0);
            PanelLayout()->addWidget(editor, row, 1, Qt::AlignLeft);
        } else {
            PanelLayout()->addWidget(editor, row, 0, 1, 2);
        }
        ++row;
    }
    PanelLayout()->setColumnStretch(1, 1);
    SetGridColumns(fields, labels);
    if (def.bezUsuwania)
        Navigator()->setButtons(AllNavButtons & ~TZorvNavButtons(1u << navbDELETE));
    if (TDataSet* ds = DataSet()) {
        SetEvent(ds, &TDataSet::OnNewRecord, [this](TDataSet& d) {
            // Each default has the form field=value and is split at the first equals sign, so the
            // value may contain more of them. Names the dataset does not have are skipped.
            for (const QString& item : m_def.domyslne) {
                const int eq = item.indexOf(QLatin1Char('='));
                if (TField* f = d.findField(item.left(eq)))
                    f->setValue(item.mid(eq + 1));
            }
            if (m_def.filtr == TSlownikFiltr::Klient && !m_klient.isEmpty())
                d.fieldByName(QStringLiteral("UID_MainTab")).setValue(m_klient);
            if (m_def.filtr == TSlownikFiltr::BiezacyMagazyn)
                d.fieldByName(QStringLiteral("NrMag")).setValue(m_mag);
        });
    }
    // The handler above reads m_mag only when a record is added, so setting it after the handler
    // is installed is early enough.
    if (def.filtr == TSlownikFiltr::BiezacyMagazyn)
        m_mag = G().CurrentMag;
    // Each editor row counts for 30 pixels: five fields give 5 * 30 + 40 = 190, so the window is
    // 700 wide and 450 high. Up to three fields keep the minimum width of 420.
    const int editorsHeight = row * 30 + 40;
    resize(qMax(420, int(fields.size()) * 140), 260 + editorsHeight);
}

TF_tsl_Slownik::~TF_tsl_Slownik() {}

// May be called again for another client; the new filter replaces the old one, and new records
// take the new key.
void TF_tsl_Slownik::UstawKlienta(const QString& uid) {
    m_klient = uid;
    applyFilter();
}

void TF_tsl_Slownik::applyFilter() {
    TDataSet* ds = DataSet();
    if (!ds)
        return;
    // The filter compares the data module's values; the values here come from the program, not from typing.
    if (m_def.filtr == TSlownikFiltr::Klient && !m_klient.isEmpty()) {
        // The quotes are removed from a copy, because remove() changes the string in place and
        // OnNewRecord still needs m_klient as it was given.
        QString uid = m_klient;
        ds->setFilter(QStringLiteral("UID_MainTab = '%1'").arg(uid.remove(QLatin1Char('\''))));
        ds->setFiltered(true);
    } else if (m_def.filtr == TSlownikFiltr::BiezacyMagazyn) {
        ds->setFilter(QStringLiteral("NrMag = %1").arg(m_mag));
        ds->setFiltered(true);
    }
}

// The filter is set first, so the base class's step already works on the limited dataset.
void TF_tsl_Slownik::FormCreateData() {
    applyFilter();
    TMDWindow::FormCreateData();
}

// Locking the grid during an edit is added on top of the base behaviour, and only for definitions
// that ask for it.
void TF_tsl_Slownik::EditStateChanged(bool inEdit) {
    TMDWindow::EditStateChanged(inEdit);
    if (m_def.siatkaWylaczona && Grid())
        Grid()->setEnabled(!inEdit);
}

} // namespace kalvero
