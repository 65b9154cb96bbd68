/*
 * Fills an item from another one named by its code, or hands both codes to the recipe copy. Setup
 * has to run before the dialog is used, because it stores the card number, mode and target that
 * the later steps read. A source code comes from typing or from the global search window, Sprawdz
 * looks it up once the field is left, and a hit unlocks the copy button. Kopiuj then copies and
 * closes, while done() puts the search window away whether the dialog was accepted or cancelled.
 */
#include "FU_KopiujIndeks.h"

#include "FU_Search.h"
#include "U_CenyUi.h"
#include "U_DataSet.h"
#include "U_MasterDataDb.h"
#include "U_RecepturyDb.h"
#include "U_SysExceptions.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUuid>
#include <QVBoxLayout>

namespace kalvero {

Tf_KopiujIndeks::Tf_KopiujIndeks(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("f_KopiujIndeks"));
    setWindowTitle(QStringLiteral("Kopiowanie danych indeksu"));
    auto* root = new QVBoxLayout(this);
    root->addWidget(new QLabel(QStringLiteral("Indeks (w ramach tej samej WK)"), this));
    m_kod = new QLineEdit(this);
    m_kod->setObjectName(QStringLiteral("edIndeks"));
    m_kod->setMaxLength(18);
    m_kod->installEventFilter(this);
    m_znajdz = new QPushButton(QStringLiteral("Znajdź"), this);
    m_znajdz->setObjectName(QStringLiteral("btnZnajdz"));
    auto* kodRow = new QHBoxLayout;
    kodRow->addWidget(m_kod, 1);
    kodRow->addWidget(m_znajdz);
    root->addLayout(kodRow);
    connect(m_znajdz, &QPushButton::clicked, this, [this] { Znajdz(); });
    m_info = new QLabel(this);
    m_info->setObjectName(QStringLiteral("lbInfo"));
    root->addWidget(m_info);
    auto* b = new QHBoxLayout;
    m_kopiuj = new QPushButton(QStringLiteral("&Skopiuj"), this);
    m_kopiuj->setObjectName(QStringLiteral("btnSkopiuj"));
    auto* anuluj = new QPushButton(QStringLiteral("&Anuluj"), this);
    b->addStretch();
    b->addWidget(m_kopiuj);
    b->addWidget(anuluj);
    root->addLayout(b);
    // The signal comes with Enter or loss of focus and not with setText(), so a code put in by
    // WezWynikSzukania is looked up when the user leaves the field.
    connect(m_kod, &QLineEdit::editingFinished, this, [this] { Sprawdz(); });
    connect(m_kopiuj, &QPushButton::clicked, this, [this] { Kopiuj(); });
    connect(anuluj, &QPushButton::clicked, this, &QDialog::reject);
}

// Clearing the field does not emit editingFinished, so no lookup starts here and the button stays
// disabled until Sprawdz finds a source. The dataset is held as a plain pointer and must stay
// alive until the copy is done.
void Tf_KopiujIndeks::Setup(int wk, QChar mode, const QString& targetIndeks, TDataSet* target) {
    m_wk = wk;
    m_mode = mode;
    m_target = targetIndeks;
    m_ds = target;
    m_kod->clear();
    m_info->clear();
    m_kopiuj->setEnabled(false);
}

void Tf_KopiujIndeks::Znajdz() {
    if (!F_Search)
        return;
    RunOptional(QStringLiteral("Tf_KopiujIndeks.Znajdz"), [this] {
        // This dialog is modal: the search window must be modal too to take input while it runs.
        if (!F_Search->isVisible()) {
            // Qt applies a changed modality when a window is next shown, so it is set while the
            // window is hidden and before ShowSearch. A window already visible keeps its modality,
            // and done() then leaves it open.
            m_searchModality = F_Search->windowModality();
            F_Search->setWindowModality(Qt::ApplicationModal);
            m_searchMadeModal = true;
        }
        F_Search->ShowSearch(QStringLiteral("tblKartOp"), false, m_znajdz);
        F_Search->SetKeyValue(QStringLiteral("WK"), QString::number(m_wk), true);
    });
}

void Tf_KopiujIndeks::WezWynikSzukania() {
    if (!F_Search)
        return;
    const TZorv_SearchInfoItem* def = F_Search->Definition();
    // A search over another table leaves the typed code alone. With the item table, a null result
    // empties the field.
    if (!def || def->Table.compare(QLatin1String("tblKartOp"), Qt::CaseInsensitive) != 0)
        return;
    const QVariant v = F_Search->GetResultValue(QStringLiteral("Indeks"));
    m_kod->setText(v.isNull() ? QString() : v.toString());
}

bool Tf_KopiujIndeks::eventFilter(QObject* o, QEvent* e) {
    if (o == m_kod && e->type() == QEvent::FocusIn)
        RunOptional(QStringLiteral("Tf_KopiujIndeks.WezWynikSzukania"), [this] { WezWynikSzukania(); });
    // The event goes on to the base class, so the line edit still handles its own focus.
    return QDialog::eventFilter(o, e);
}

// Both accept() and reject() end here, which makes it the one place to undo what Znajdz did. The
// window is hidden before its modality is set because Qt would not apply the change to a visible
// one.
void Tf_KopiujIndeks::done(int r) {
    if (m_searchMadeModal && F_Search) {
        F_Search->hide();
        F_Search->setWindowModality(m_searchModality);
        m_searchMadeModal = false;
    }
    QDialog::done(r);
}

QString Tf_KopiujIndeks::Info() const {
    return m_info->text();
}

void Tf_KopiujIndeks::Sprawdz() {
    // The not-found state is set first, so a lookup that returns nothing or throws leaves the
    // button disabled and the message in place.
    m_kopiuj->setEnabled(false);
    m_info->setText(QStringLiteral(" Indeks nieznaleziony "));
    RunOptional(QStringLiteral("Tf_KopiujIndeks.Sprawdz"), [&] {
        if (const auto n = NazwaIndeksu(Conn(), m_wk, m_kod->text())) {
            m_kopiuj->setEnabled(true);
            m_info->setText(n->nazwa);
        }
    });
}

// Mode "R" passes the codes to RecepturaCopy; another mode writes into the dataset, provided it is
// being edited. Values set there are not posted here: saving or cancelling stays with the window
// that owns the edit.
bool Tf_KopiujIndeks::Kopiuj() {
    bool ok = false;
    try {
        if (m_mode == QLatin1Char('R')) {
            RecepturaCopy(Conn(), m_wk, m_kod->text().trimmed(), m_target);
        } else if (m_ds && m_ds->isEditing()) {
            const DbRows src = WierszIndeksu(Conn(), m_wk, m_kod->text().trimmed());
            // A saved item keeps its key and UID: the row is updated under them and the window never edits them.
            const bool saved = m_ds->state() != DataSetState::Insert;
            // With a saved row, UID, WK, Indeks and Aktualizacja are skipped; with a row in Insert
            // state, Aktualizacja alone is.
            auto keep = [saved](const QString& name) {
                if (name.compare(QLatin1String("Aktualizacja"), Qt::CaseInsensitive) == 0)
                    return true;
                return saved && (name.compare(QLatin1String("UID"), Qt::CaseInsensitive) == 0 ||
                                 name.compare(QLatin1String("WK"), Qt::CaseInsensitive) == 0 ||
                                 name.compare(QLatin1String("Indeks"), Qt::CaseInsensitive) == 0);
            };
            if (!src.isEmpty())
                for (int i = 0; i < m_ds->fieldCount(); ++i) {
                    TField& f = m_ds->field(i);
                    const QString name = f.FieldName;
                    if (keep(name) || f.ReadOnly)
                        continue;
                    // A field the copy cannot set is left as it is.
                    RunOptional(QStringLiteral("Tf_KopiujIndeks.Pole ") + name, [&] {
                        // UID gets past keep() on a new row only, and takes a fresh value so that
                        // two items do not share one. Other fields are matched by name, and one
                        // the source row lacks stays unchanged.
                        if (name.compare(QLatin1String("UID"), Qt::CaseInsensitive) == 0)
                            f.setValue(QUuid::createUuid().toString().toUpper());
                        else if (src.first().has(name))
                            f.setValue(src.first().value(name));
                    });
                }
        }
        ok = true;
    } catch (...) {
        HandleException(this, std::current_exception());
    }
    // The dialog closes as accepted after an exception too, so a caller learns of it from the
    // return value and not from the dialog's result code.
    accept();
    return ok;
}

} // namespace kalvero
