/*
 * Edits templates on two pages: the first lists them by type with their short fields and the
 * navigator, the second holds the text of the current one. Showing the window fills the type and
 * action lists and then runs the query for the chosen type. Two field links carry the current row
 * into the text box and the action list, which are not bound editors, so their values go back by
 * code: the text through SaveText, the action just before a post. The navigator's edit state
 * decides which controls are open, and m_textChanged tells whether the text box holds something
 * the row does not.
 */
#include "FU_tbl_Wzorce.h"

#include "FU_DBNav.h"
#include "FU_Dialog.h"
#include "U_DataSet.h"
#include "U_DataSetModel.h"
#include "U_MyDB.h"
#include "U_SessionDb.h"
#include "U_SysExceptions.h"
#include "U_WinManager.h"
#include "U_WinPrefs.h"
#include "ZorvEditors.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace kalvero {

TF_tbl_Wzorce::TF_tbl_Wzorce(QWidget* parent)
    : TDataWindow(QStringLiteral("F_tbl_Wzorce"), QStringLiteral("WZORCE"), parent) {
    // The filter opens and re-reads the rows.
    m_ds = UseDataSet(QStringLiteral("q_Wzorce"), Refresh::None);
    TDataSource* src = MainSource();
    auto* root = new QVBoxLayout(this);
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("pcWzorce"));
    root->addWidget(m_pages);

    auto* list = new QWidget;
    auto* lv = new QVBoxLayout(list);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Pokaż"), list));
    m_filter = new QComboBox(list);
    m_filter->setObjectName(QStringLiteral("cbTyp"));
    m_filter->setMinimumWidth(160);
    top->addWidget(m_filter);
    m_all = new QPushButton(QStringLiteral("Wszystkie"), list);
    m_all->setObjectName(QStringLiteral("btnWszystkie"));
    top->addWidget(m_all);
    top->addStretch();
    lv->addLayout(top);
    lv->addWidget(MakeGrid(QStringLiteral("dbgWzorce")), 1);
    m_panel = new QWidget(list);
    m_panel->setObjectName(QStringLiteral("panEdit"));
    auto* f = new QFormLayout(m_panel);
    auto edit = [&](const char* name, const char* field) {
        return MakeDBEdit(m_panel, QString::fromLatin1(name), src, QString::fromLatin1(field));
    };
    f->addRow(QStringLiteral("Typ"), edit("edTyp", "Typ"));
    f->addRow(QStringLiteral("Nazwa"), edit("edNazwa", "Nazwa"));
    f->addRow(QStringLiteral("Opis"), edit("edOpis", "Opis"));
    m_action = new QComboBox(m_panel);
    m_action->setObjectName(QStringLiteral("cbLinkedAction"));
    f->addRow(QStringLiteral("Akcja"), m_action);
    lv->addWidget(m_panel);
    lv->addWidget(MakeNavigator());
    m_pages->addTab(list, QStringLiteral("&1. Lista"));

    auto* data = new QWidget;
    auto* dv = new QVBoxLayout(data);
    m_textName = new QLineEdit(data);
    m_textName->setObjectName(QStringLiteral("edNazwaPliku"));
    m_textName->setReadOnly(true);
    dv->addWidget(m_textName);
    m_text = new QPlainTextEdit(data);
    m_text->setObjectName(QStringLiteral("memoFileData"));
    m_text->setReadOnly(true);
    dv->addWidget(m_text, 1);
    auto* buttons = new QHBoxLayout;
    auto* open = new QPushButton(QStringLiteral("Otwórz plik"), data);
    open->setObjectName(QStringLiteral("btnOtworz"));
    auto* clear = new QPushButton(QStringLiteral("Wyczyść"), data);
    clear->setObjectName(QStringLiteral("btnWyczysc"));
    m_saveText = new QPushButton(QStringLiteral("Zapisz"), data);
    m_saveText->setObjectName(QStringLiteral("btnZapiszTekst"));
    m_saveText->setEnabled(false);
    buttons->addWidget(open);
    buttons->addWidget(clear);
    buttons->addStretch();
    buttons->addWidget(m_saveText);
    dv->addLayout(buttons);
    m_pages->addTab(data, QStringLiteral("&2. Dane"));

    connect(open, &QPushButton::clicked, this, [this] {
        // The text can be replaced only while the row is being edited. An empty file name or a
        // file that cannot be opened leaves it as it was; otherwise the content is read as UTF-8,
        // and setPlainText raises textChanged, which marks it as still to be saved.
        if (!m_ds || !m_ds->isEditing())
            return;
        const QString name = ChooseFile(this, {TPytanieOPlik::Otworz, QStringLiteral("Otwórz plik"), {}, {}, {}, {}});
        QFile file(name);
        if (!name.isEmpty() && file.open(QIODevice::ReadOnly | QIODevice::Text))
            m_text->setPlainText(QString::fromUtf8(file.readAll()));
    });
    connect(clear, &QPushButton::clicked, this, [this] {
        if (m_ds && m_ds->isEditing())
            m_text->clear();
    });
    // Reacts to typing, loading a file and clearing alike. showText holds the signal back, so
    // moving to another row does not count as a change.
    connect(m_text, &QPlainTextEdit::textChanged, this, [this] {
        m_textChanged = true;
        m_saveText->setEnabled(m_ds && m_ds->isEditing());
    });
    connect(m_saveText, &QPushButton::clicked, this, &TF_tbl_Wzorce::SaveText);
    // The navigator sits on the first page, so a changed text is put into the row on the way back
    // there, before the row can be posted from it.
    connect(m_pages, &QTabWidget::currentChanged, this, [this](int page) {
        if (page == 0 && m_ds && m_ds->isEditing() && m_textChanged)
            SaveText();
    });
    // activated comes only from the user's choice, not from code, so refilling the list in
    // FillTypes runs no query. For the same reason the button for all types has to call
    // ApplyFilter itself after dropping the choice.
    connect(m_filter, &QComboBox::activated, this, [this] { ApplyFilter(m_filter->currentText()); });
    connect(m_all, &QPushButton::clicked, this, [this] {
        m_filter->setCurrentIndex(-1);
        ApplyFilter(QString());
    });
    Navigator()->OnChangeState = [this](QObject*, bool inEdit) { setEditing(inEdit); };

    m_textLink = new TFieldLink(this);
    m_textLink->setDataSource(src);
    m_textLink->DataField = QStringLiteral("FileData");
    m_textLink->OnDataChange = [this] { showText(); };
    m_actionLink = new TFieldLink(this);
    m_actionLink->setDataSource(src);
    m_actionLink->DataField = QStringLiteral("LinkedAction");
    // A stored action that is not in the list gives index -1, so the list shows no choice.
    m_actionLink->OnDataChange = [this] {
        TField* fld = m_actionLink->field();
        m_action->setCurrentIndex(m_action->findText(fld ? fld->asString() : QString()));
    };
    SetEvent(m_ds, &TDataSet::BeforePost, [this](TDataSet& ds) {
        // With no action chosen the field is left alone, so a stored action the list does not know
        // survives the post.
        if (m_action->currentIndex() >= 0)
            ds.fieldByName(QStringLiteral("LinkedAction")).setValue(m_action->currentText());
    });
    // A new row takes the type the list shows.
    SetEvent(m_ds, &TDataSet::OnNewRecord, [this](TDataSet& ds) {
        if (m_filter->currentIndex() >= 0 && !m_filter->currentText().isEmpty())
            ds.fieldByName(QStringLiteral("Typ")).setValue(m_filter->currentText());
    });
    // Puts the controls into the browsing state until the navigator reports an edit.
    setEditing(false);
    RememberSize(438, 464);
}

// Runs when the text link reports a data change. Without a field the box is emptied, and the name
// is read only from an open dataset that has rows.
void TF_tbl_Wzorce::showText() {
    TField* fld = m_textLink ? m_textLink->field() : nullptr;
    // Without the blocker, loading a row would set m_textChanged and could enable the save button.
    const QSignalBlocker block(m_text);
    m_text->setPlainText(fld ? fld->asString() : QString());
    m_textName->setText(
        m_ds && m_ds->active() && !m_ds->isEmpty() ? m_ds->fieldByName(QStringLiteral("Nazwa")).asString() : QString());
    m_textChanged = false;
    m_saveText->setEnabled(false);
}

// Writes the text into the record being edited, not into the database; the row still has to be
// posted. Outside an edit it does nothing and keeps the changed mark.
void TF_tbl_Wzorce::SaveText() {
    if (!m_ds || !m_ds->isEditing())
        return;
    m_ds->fieldByName(QStringLiteral("FileData")).setValue(m_text->toPlainText());
    m_textChanged = false;
    m_saveText->setEnabled(false);
}

// The grid and the filter are locked in the opposite sense to the panel, so the user cannot move
// to another row or change the query while one is being edited. The text box is made read-only
// instead of disabled, so it can still be scrolled and copied from.
void TF_tbl_Wzorce::setEditing(bool editing) {
    m_panel->setEnabled(editing);
    m_filter->setEnabled(!editing);
    m_all->setEnabled(!editing);
    Grid()->setEnabled(!editing);
    m_text->setReadOnly(!editing);
}

void TF_tbl_Wzorce::FillTypes() {
    // Refilling during an edit would lose the chosen action, which reaches the row only at the
    // post.
    if (!MyDB || (m_ds && m_ds->isEditing()))
        return;
    const QString keep = m_filter->currentText();
    m_filter->clear();
    m_action->clear();
    try {
        m_filter->addItems(TemplateKinds(MyDB->AdoConn1()));
        m_action->addItems(EMailActions(MyDB->AdoConn1()));
    } catch (...) {
        HandleException(this, std::current_exception());
    }
    // The earlier type is looked up again by its text, since its position may have moved. If it is
    // gone the index is -1, and AfterShowData then passes an empty type.
    m_filter->setCurrentIndex(m_filter->findText(keep));
}

void TF_tbl_Wzorce::ApplyFilter(const QString& type) {
    // Changing the query would replace the rows under an unfinished edit.
    if (!m_ds || m_ds->isEditing())
        return;
    try {
        m_ds->setSQL(ListaWzorcow(type));
        // The dataset is not opened when the window is built, so the first call opens it and later
        // ones read it again with the new query.
        if (m_ds->active())
            m_ds->requery();
        else
            m_ds->open();
    } catch (...) {
        HandleException(this, std::current_exception());
    }
}

void TF_tbl_Wzorce::AfterShowData() {
    // The lists come first, because the filter is taken from the type that is still chosen after
    // they are refilled.
    FillTypes();
    ApplyFilter(m_filter->currentIndex() >= 0 ? m_filter->currentText() : QString());
}

} // namespace kalvero
