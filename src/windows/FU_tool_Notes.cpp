/*
 * Shows the rows of tool_Notes in a grid, with an editing panel below and a combo that picks one
 * of three lists. The combo's text is the only record of the current view: EdTypChange turns it
 * into a filter and a set of navigator buttons, and the new-record and before-post handlers read
 * it again to decide what to stamp. The addressee combo and the text memo reach their fields
 * through field links, whose update handlers BeforePost runs. The navigator's state change decides
 * whether the view or the panel can be used.
 */
#include "FU_tool_Notes.h"

#include "FU_DBNav.h"
#include "FU_Dialog.h"
#include "FU_MDI.h"
#include "U_DataSet.h"
#include "U_DataSetModel.h"
#include "U_Globals.h"
#include "U_Languages.h"
#include "U_MyDB.h"
#include "U_Notes.h"
#include "U_SysExceptions.h"
#include "ZorvEditors.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTableView>
#include <QVBoxLayout>

namespace kalvero {

namespace {
// These are the combo's entries and the values View() is compared with. They name lists and differ
// from the words stored in Poufnosc, PRYWATNA and PUBLICZNA.
const QString kPrywatne = QStringLiteral("PRYWATNE");
const QString kPubliczne = QStringLiteral("PUBLICZNE");
const QString kPrzyslane = QStringLiteral("PRZYSŁANE");

// Makes a text literal for a filter, which is plain text without bound values. Inner apostrophes
// are doubled, so O'Neil becomes 'O''Neil' and doesn't end the literal early.
QString quoted(const QString& s) {
    QString t = s;
    t.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + t + QLatin1Char('\'');
}
} // namespace

TF_tool_Notes::TF_tool_Notes(QWidget* parent)
    : TDataWindow(QStringLiteral("F_tool_Notes"), QStringLiteral("NOTES"), parent) {
    m_ds = UseDataSet(QStringLiteral("tool_Notes"));
    TDataSource* src = MainSource();
    auto* v = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Pokaż notki"), this));
    m_view = new QComboBox(this);
    m_view->setObjectName(QStringLiteral("EdTyp"));
    top->addWidget(m_view);
    top->addStretch();
    v->addLayout(top);
    QTableView* grid = MakeGrid(QStringLiteral("dbgNotes"));
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    v->addWidget(grid, 1);

    m_panel = new QWidget(this);
    m_panel->setObjectName(QStringLiteral("panEdit"));
    auto* f = new QFormLayout(m_panel);
    m_priorytet = new TZorv_DBEdit(m_panel);
    m_priorytet->setObjectName(QStringLiteral("edPriorytet"));
    m_priorytet->setMaxLength(3);
    // The mask asks for one digit and permits two more, so the priority runs from 0 to 999.
    m_priorytet->setInputMask(QStringLiteral("900"));
    m_tytul = new TZorv_DBEdit(m_panel);
    m_tytul->setObjectName(QStringLiteral("edTytul"));
    m_tytul->setMaxLength(30);
    m_tytul->NullFieldOnDeleteKey = true;
    m_users = new QComboBox(m_panel);
    m_users->setObjectName(QStringLiteral("dbcboxUserList"));
    m_tresc = new QPlainTextEdit(m_panel);
    m_tresc->setObjectName(QStringLiteral("memoTresc"));
    m_tresc->setMaximumHeight(90);
    f->addRow(QStringLiteral("Priorytet"), m_priorytet);
    f->addRow(QStringLiteral("Tytuł"), m_tytul);
    f->addRow(QStringLiteral("Pokaż dla użytkownika"), m_users);
    f->addRow(QStringLiteral("Treść"), m_tresc);
    v->addWidget(m_panel);

    TZorv_DBNav* nav = MakeNavigator();
    nav->EditFocus = m_priorytet;
    nav->setButtonLabels({QStringLiteral("ADD=&Dodaj"), QStringLiteral("UPDATE=&Zapisz"),
                          QStringLiteral("CANCEL=&Porzuć"), QStringLiteral("DELETE=&Usuń"),
                          QStringLiteral("EXIT=&Zakończ"), QStringLiteral("EDIT=P&opraw")});
    v->addWidget(nav);

    m_priorytet->setDataSource(src);
    m_priorytet->setDataField(QStringLiteral("Priorytet"));
    m_tytul->setDataSource(src);
    m_tytul->setDataField(QStringLiteral("Tytul"));
    m_usersLink = new TFieldLink(this);
    m_usersLink->setDataSource(src);
    m_usersLink->DataField = QStringLiteral("PokazDla");
    m_usersLink->OnDataChange = [this] {
        TField* fld = m_usersLink->field();
        m_users->setCurrentText(fld ? fld->asString() : QString());
    };
    // The empty entry is stored as NULL, not as an empty string, so a note without an addressee
    // has no value in PokazDla.
    m_usersLink->OnUpdateRecord = [this] {
        if (TField* fld = m_usersLink->field())
            fld->setValue(m_users->currentText().isEmpty() ? QVariant() : QVariant(m_users->currentText()));
    };
    m_trescLink = new TFieldLink(this);
    m_trescLink->setDataSource(src);
    m_trescLink->DataField = QStringLiteral("Tresc");
    m_trescLink->OnDataChange = [this] {
        TField* fld = m_trescLink->field();
        const QString t = fld ? fld->asString() : QString();
        // Setting the text resets the cursor and the undo history, so an unchanged text is left
        // alone.
        if (m_tresc->toPlainText() != t)
            m_tresc->setPlainText(t);
    };
    m_trescLink->OnUpdateRecord = [this] {
        if (TField* fld = m_trescLink->field())
            fld->setValue(m_tresc->toPlainText().left(450));
    };
    m_ds->setFiltered(true);
    // A new note takes its secrecy from the list it is added in: PUBLICZNA in the public list,
    // PRYWATNA otherwise. That lets the row match the list's filter on Poufnosc; the writer's name
    // follows at post.
    SetEvent(m_ds, &TDataSet::OnNewRecord, [this](TDataSet& ds) {
        ds.fieldByName(QStringLiteral("Poufnosc"))
            .setValue(View() == kPubliczne ? QStringLiteral("PUBLICZNA") : QStringLiteral("PRYWATNA"));
        ds.fieldByName(QStringLiteral("Przeczytane")).setValue(0);
        ds.fieldByName(QStringLiteral("Priorytet")).setValue(0);
    });
    SetEvent(m_ds, &TDataSet::BeforePost, [this](TDataSet& ds) {
        if (m_usersLink->OnUpdateRecord)
            m_usersLink->OnUpdateRecord();
        if (m_trescLink->OnUpdateRecord)
            m_trescLink->OnUpdateRecord();
        // In the received view only the read mark changes: the writer's name and time stay.
        if (View() != kPrzyslane) {
            ds.fieldByName(QStringLiteral("Aktualizacja")).setValue(Clock::now());
            ds.fieldByName(QStringLiteral("Uzytkownik")).setValue(G().CurrentUser);
        }
    });
    // Only the writer or the addressee of a note may edit or delete it, and letter case in the
    // login doesn't matter. For anyone else the message is shown and cont is cleared to refuse the
    // click. An empty list skips the check, as there is no row to ask about.
    nav->OnBeforeClick = [this](QObject*, int button, bool& cont) {
        if ((button == navbEDIT || button == navbDELETE) && m_ds->active() && !m_ds->isEmpty()) {
            const QString login = G().CurrentUser;
            if (m_ds->fieldByName(QStringLiteral("Uzytkownik")).asString().compare(login, Qt::CaseInsensitive) != 0 &&
                m_ds->fieldByName(QStringLiteral("PokazDla")).asString().compare(login, Qt::CaseInsensitive) != 0) {
                ShowDialog(dkUwaga, QStringLiteral("\r\n") + GetMsg(QStringLiteral("MSGDLG_8")), dbZamknij, nullptr, 0,
                           QStringLiteral("8"), true);
                cont = false;
                return;
            }
        }
        if (button == navbEXIT)
            Grid()->hide();
    };
    // Deleting the last received note hides the read mark again, as EdTypChange shows that column
    // only for a list with rows.
    nav->OnAfterClick = [this](QObject*, int button) {
        if (button == navbDELETE && View() == kPrzyslane && m_ds->isEmpty())
            showReadColumn(false);
    };
    nav->OnChangeState = [this](QObject*, bool inEdit) { setEditing(inEdit); };
    m_view->addItems({kPrywatne, kPubliczne, kPrzyslane});
    // Connected after the entries are added: the first entry becomes current on its own, and its
    // signal would otherwise run EdTypChange inside the constructor.
    connect(m_view, &QComboBox::currentTextChanged, this, &TF_tool_Notes::EdTypChange);
    fillLogins();
    setEditing(false);
    resize(560, 470);
}

void TF_tool_Notes::showReadColumn(bool on) {
    SetColumnVisible(m_ds, QStringLiteral("Przeczytane"), on);
}

// The empty entry comes first and stays even without a connection, so "no addressee" can be
// chosen. A failed read is reported here and doesn't stop the window from being made.
void TF_tool_Notes::fillLogins() {
    m_users->clear();
    m_users->addItem(QString());
    if (!MyDB || !MyDB->AdoConn1().isOpen())
        return;
    try {
        // The program's logins: members of its user group that may log in.
        m_users->addItems(NotesAddressees(MyDB->AdoConn1()));
    } catch (...) {
        HandleException(this, std::current_exception());
    }
}

QString TF_tool_Notes::View() const {
    return m_view->currentText();
}

// Choosing the entry that is already current sends no signal, so the view is then applied by a
// direct call. A new window already stands on PRYWATNE, and asking for that view would otherwise
// set no filter.
void TF_tool_Notes::SetView(const QString& view) {
    if (m_view->currentText() == view)
        EdTypChange();
    else
        m_view->setCurrentText(view);
}

// The view is locked during an edit, because changing it would change the filter under the edited
// row.
void TF_tool_Notes::setEditing(bool editing) {
    m_view->setEnabled(!editing);
    m_panel->setEnabled(editing);
}

// Starts from the common state (no read column, all buttons, addressee locked), so nothing is left
// over from the view before. Each branch then changes only what differs. For operator1 the private
// filter reads Uzytkownik = 'operator1' AND Poufnosc = 'PRYWATNA'.
void TF_tool_Notes::EdTypChange() {
    const QString view = View();
    const QString login = G().CurrentUser;
    showReadColumn(false);
    Navigator()->setButtons(AllNavButtons);
    m_users->setEnabled(false);
    m_users->setStyleSheet(QString());
    if (view == kPrywatne) {
        m_ds->setFilter(
            QStringLiteral("Uzytkownik = %1 AND Poufnosc = %2").arg(quoted(login), quoted(QStringLiteral("PRYWATNA"))));
        // A private note may be addressed to someone.
        m_users->setEnabled(true);
        m_users->setStyleSheet(QStringLiteral("QComboBox { background-color: #8bdbff; }"));
    } else if (view == kPubliczne) {
        m_ds->setFilter(QStringLiteral("Poufnosc = 'PUBLICZNA'"));
    } else {
        m_ds->setFilter(QStringLiteral("PokazDla = %1").arg(quoted(login)));
        // Received notes can be saved, deleted and walked through, but the buttons for adding and
        // editing are left out.
        Navigator()->setButtons(TZorvNavButtons((1 << navbUPDATE) | (1 << navbDELETE) | (1 << navbEXIT) |
                                                (1 << navbFIRST) | (1 << navbPREV) | (1 << navbNEXT) |
                                                (1 << navbLAST)));
        if (m_ds->active() && !m_ds->isEmpty()) {
            showReadColumn(true);
            m_ds->first();
            m_ds->last();
        }
    }
}

void TF_tool_Notes::AfterShowData() {
    SetView(kPrzyslane);
    m_ds->requery();
}

void TF_tool_Notes::showEvent(QShowEvent* e) {
    TDataWindow::showEvent(e);
    m_view->setEnabled(true);
    m_panel->setEnabled(false);
    if (F_MDI)
        F_MDI->SetNotePicture(0);
}

// An unfinished edit is given up without a question, before the base class handles the close.
void TF_tool_Notes::closeEvent(QCloseEvent* e) {
    if (m_ds->isEditing())
        m_ds->cancel();
    Grid()->hide();
    TDataWindow::closeEvent(e);
}

} // namespace kalvero
