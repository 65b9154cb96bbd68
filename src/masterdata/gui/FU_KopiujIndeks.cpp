#include "FU_KopiujIndeks.h"

#include "U_CenyUi.h"
#include "U_DataSet.h"
#include "U_RecepturyDb.h"
#include "U_SysExceptions.h"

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
    root->addWidget(m_kod);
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
    connect(m_kod, &QLineEdit::editingFinished, this, [this] { Sprawdz(); });
    connect(m_kopiuj, &QPushButton::clicked, this, [this] { Kopiuj(); });
    connect(anuluj, &QPushButton::clicked, this, &QDialog::reject);
}

void Tf_KopiujIndeks::Setup(int wk, QChar mode, const QString& targetIndeks, TDataSet* target) {
    m_wk = wk;
    m_mode = mode;
    m_target = targetIndeks;
    m_ds = target;
    m_kod->clear();
    m_info->clear();
    m_kopiuj->setEnabled(false);
}

QString Tf_KopiujIndeks::Info() const {
    return m_info->text();
}

void Tf_KopiujIndeks::Sprawdz() {
    m_kopiuj->setEnabled(false);
    m_info->setText(QStringLiteral(" Indeks nieznaleziony "));
    RunOptional(QStringLiteral("Tf_KopiujIndeks.Sprawdz"), [&] {
        if (const auto n = NazwaIndeksu(Conn(), m_wk, m_kod->text())) {
            m_kopiuj->setEnabled(true);
            m_info->setText(n->nazwa);
        }
    });
}

bool Tf_KopiujIndeks::Kopiuj() {
    bool ok = false;
    try {
        if (m_mode == QLatin1Char('R')) {
            RecepturaCopy(Conn(), m_wk, m_kod->text().trimmed(), m_target);
        } else if (m_ds && m_ds->isEditing()) {
            const DbRows src = Conn().exec(QStringLiteral("SELECT * FROM tblKartOp WHERE WK = ? AND Indeks = ?"),
                                           {m_wk, m_kod->text().trimmed()});
            if (!src.isEmpty())
                for (int i = 0; i < m_ds->fieldCount(); ++i) {
                    TField& f = m_ds->field(i);
                    const QString name = f.FieldName;
                    if (name.compare(QLatin1String("Aktualizacja"), Qt::CaseInsensitive) == 0 || f.ReadOnly)
                        continue;
                    // A field the copy cannot set is left as it is.
                    RunOptional(QStringLiteral("Tf_KopiujIndeks.Pole ") + name, [&] {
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
    accept();
    return ok;
}

} // namespace kalvero
