/*
 * Shows a finished text printout page by page and edits the text template behind such printouts.
 * The preview keeps its own copy of the output, and its buttons and keys lead to goToPage, which
 * brings the requested number into range and fills both the text and the page label. The editor
 * works on the template text of the adapter's form and writes it to disk as windows-1250 with CRLF
 * line ends. Both entry functions run a modal dialog and return when it closes.
 */
#include "FU_TextPreview.h"

#include "FU_Dialog.h"
#include "FU_Preview.h"
#include "U_Common.h"
#include "U_MyReport.h"

#include <QFile>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QStringEncoder>
#include <QVBoxLayout>

namespace kalvero {

TF_TextPreview::TF_TextPreview(const report::TTextOutput& output, QWidget* parent) : QDialog(parent), m_out(output) {
    setObjectName(QStringLiteral("F_TextPreview"));
    setWindowTitle(QStringLiteral("Podgląd wydruku"));
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    auto add = [&](const char* name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        bar->addWidget(b);
        return b;
    };
    QPushButton* first = add("btnFirst", QStringLiteral("Pierwsza strona"));
    QPushButton* prior = add("btnPrior", QStringLiteral("Poprzednia strona"));
    QPushButton* next = add("btnNext", QStringLiteral("Następna strona"));
    QPushButton* last = add("btnLast", QStringLiteral("Ostatnia strona"));
    bar->addStretch(1);
    QPushButton* print = add("btnPrint", QStringLiteral("Drukuj"));
    QPushButton* close = add("btnClose", QStringLiteral("&Zamknij"));
    layout->addLayout(bar);
    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("edText"));
    m_text->setReadOnly(true);
    // Without wrapping and with a fixed-pitch font, the characters stay in the columns where the
    // printout put them.
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    layout->addWidget(m_text, 1);
    m_info = new QLabel(this);
    m_info->setObjectName(QStringLiteral("labPageInfo"));
    layout->addWidget(m_info);
    // The handlers may ask for a page before the first or after the last one, since goToPage
    // clamps the number.
    connect(first, &QPushButton::clicked, this, [this] { goToPage(1); });
    connect(prior, &QPushButton::clicked, this, [this] { goToPage(m_page - 1); });
    connect(next, &QPushButton::clicked, this, [this] { goToPage(m_page + 1); });
    connect(last, &QPushButton::clicked, this, [this] { goToPage(m_out.pageCount()); });
    connect(print, &QPushButton::clicked, this, [] { PrintFromPreviewHook(); });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(new QShortcut(QKeySequence(Qt::Key_PageDown), this), &QShortcut::activated, this,
            [this] { goToPage(m_page + 1); });
    connect(new QShortcut(QKeySequence(Qt::Key_PageUp), this), &QShortcut::activated, this,
            [this] { goToPage(m_page - 1); });
    resize(820, 640);
    goToPage(1);
}

// Pages count from 1 here and from 0 in `pages`. With 3 pages, a request for 4 shows page 3 and a
// request for 0 shows page 1. The inner max keeps the upper bound at 1 for an output without
// pages, because std::clamp needs a bound not below the lower one; value() then yields an empty
// text.
void TF_TextPreview::goToPage(int page) {
    m_page = std::clamp(page, 1, std::max(1, m_out.pageCount()));
    m_text->setPlainText(m_out.pages.value(m_page - 1));
    m_info->setText(QStringLiteral("Strona %1 z %2").arg(m_page).arg(m_out.pageCount()));
}

void ShowTextPreview(const report::TTextOutput& output) {
    TF_TextPreview w(output);
    w.exec();
}

// Does nothing while the adapter has no form, as the template text is taken from the form's
// layout.
void ShowTemplateEditor(TMyReport_PR& adapter) {
    if (!adapter.Form)
        return;
    report::TTextLayout& layout = adapter.Form->Layout();
    QDialog d;
    d.setObjectName(QStringLiteral("F_TextTemplate"));
    d.setWindowTitle(QStringLiteral("Edycja szablonu wydruku"));
    auto* v = new QVBoxLayout(&d);
    auto* edit = new QPlainTextEdit(&d);
    edit->setObjectName(QStringLiteral("edTemplate"));
    edit->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    edit->setPlainText(layout.templateText());
    v->addWidget(edit, 1);
    auto* bar = new QHBoxLayout;
    auto* save = new QPushButton(QStringLiteral("&Zapisz"), &d);
    auto* close = new QPushButton(QStringLiteral("&Zamknij"), &d);
    bar->addStretch(1);
    bar->addWidget(save);
    bar->addWidget(close);
    v->addLayout(bar);
    QObject::connect(close, &QPushButton::clicked, &d, &QDialog::reject);
    // Capturing by reference is sound because d.exec() below keeps the captured locals in scope
    // while the button can be clicked.
    QObject::connect(save, &QPushButton::clicked, &d, [&] {
        QString file = adapter.TemplateFile;
        // A file is asked for just when the adapter names none; cancelling the choice returns to
        // the editor with the text kept.
        if (file.isEmpty())
            file = ChooseFile(&d, {TPytanieOPlik::Zapisz,
                                   QStringLiteral("Zapisz szablon"),
                                   GetTemplatesDir(),
                                   QStringLiteral("Szablony wydruków (*.prt)"),
                                   {},
                                   {}});
        if (file.isEmpty())
            return;
        QFile f(file);
        QStringEncoder enc("windows-1250");
        // The edit separates lines with a bare LF, so each is widened to CRLF before encoding.
        const QByteArray bytes = enc.encode(edit->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n")));
        // A short write counts as a failure too. The dialog then stays open, so the user's text is
        // not lost and saving can be tried again.
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
            ShowDialog(dkBlad, QStringLiteral("\r\nNie można zapisać pliku ") + file, dbZamknij, nullptr, 0,
                       QStringLiteral("0"), true);
            return;
        }
        // Set after a successful write, so a failed save leaves the adapter with its former file
        // name.
        adapter.TemplateFile = file;
        d.accept();
    });
    d.resize(760, 600);
    d.exec();
}

} // namespace kalvero
