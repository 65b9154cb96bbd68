#pragma once

#include "U_ReportParams.h"
#include "U_ReportRegistry.h"

#include <QFrame>
#include <QList>
#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace kalvero {

class TDateField;
class TZorv_FormatedEdit;

// The panel of one parameter: its caption and its editor; its value goes into the parameters as text.
class TParamPanel : public QFrame {
    Q_OBJECT
public:
    TParamPanel(const TReportParam& def, QWidget* parent);
    const TReportParam& def() const { return *m_def; }
    int index() const { return m_def->index; }
    TParamKind kind() const { return m_def->kind; }
    QString caption() const;
    void setCaption(const QString& text);
    QString value() const;
    void setValue(const QString& text);
    // Tells the user when a date panel holds a text that names no date, and keeps the focus there; false then.
    bool confirm();
    // "Wyczyść": a list loses its choice, an edit its text; dates and display panels stay.
    void clearValue();
    // Replaces a list's rows: (key, shown text).
    void setListRows(const QList<QPair<QString, QString>>& rows);
    QWidget* editor() const { return m_editor; }
    QComboBox* combo() const { return m_combo; }
    QLineEdit* edit() const { return m_edit; }
    QPushButton* button() const { return m_button; }
    // The representatives beside "Przedstawiciele": choosing one appends its number to the edit's list.
    QComboBox* list() const { return m_list; }
    // An assortment node chosen in the tree: its number is the value, its path and name are shown.
    void setAssortment(int id, const QString& name);

private:
    void makeEditor();

    const TReportParam* m_def; // an entry of the parameters' table, which lives as long as the program
    QLabel* m_caption = nullptr;
    QWidget* m_editor = nullptr;
    QComboBox* m_combo = nullptr;
    QLineEdit* m_edit = nullptr;
    TDateField* m_date = nullptr; // a date panel's editor, with or without a date
    TZorv_FormatedEdit* m_mask = nullptr;
    QLabel* m_display = nullptr;
    QPushButton* m_button = nullptr;
    QComboBox* m_list = nullptr;
    QString m_hiddenValue; // the value behind a display panel (assortment id, group mask, employee UID)
};

// The parameter window: the user picks one of the reports the dispatcher offers and completes its
// parameters; OK hands the report, copies and parameters back to the dispatcher.
class TF_RepData : public QWidget {
    Q_OBJECT
public:
    explicit TF_RepData(QWidget* parent = nullptr);
    ~TF_RepData() override;

    // True when bit `bit` (0..63) of the mask is set.
    static bool IsBitSet(quint64 mask, int bit);

    TParamPanel* panel(int index) const;
    TParamPanel* panel(const char* name) const;
    QList<TParamPanel*> shownPanels() const;
    QComboBox* reportList() const { return m_reports; }
    QLineEdit* copiesEdit() const { return m_copies; }
    QCheckBox* closeBox() const { return m_close; }
    QCheckBox* duplicateBox() const { return m_duplicate; }
    QPushButton* xmlButton() const { return m_xml; }
    const TReportItem& chosenRow() const { return m_row; }
    int acceptedCopies() const { return m_acceptedCopies; }

    void chooseReport(const QString& name);
    void warehouseChanged();
    void salesKindChanged();
    void ok();
    void cancel();
    // Sizes the window to show every parameter of the chosen report without scrolling, as far as the screen's
    // `available` area allows (the window opens so).
    void fitTo(const QRect& available);
    void xmlFile();
    void clearValues();
    // The check of the panel's edit when it is left (discount, rate, supplier, client, month, year).
    void checkEdit(int index);
    void checkCopies();
    // "..." of "Asortyment": the main window's assortment tree, whose chosen node fills the panel.
    void showAssortmentTree();
    // "&Wybierz" of a group mask ("Grupy indeksu", "Grupy klienta"): the group picker over the panel's mask.
    void chooseGroups(int index);

    // Template lists of the chosen report ("SzablonRaportu") and of the chosen sales kind ("WzorzecRaportu").
    QStringList textTemplates() const;
    QStringList rtfTemplates() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Every shown panel holds what it can hand over; the first that does not says so.
    bool paramsConfirmed();
    QString initialReport() const;
    void buildPanels();
    void connectPanel(TParamPanel* p);
    void showSearch(TParamPanel* p);
    void takeFound(TParamPanel* p);
    void loadList(TParamPanel& p);
    QVariantList listArgs(TParamArgs args) const;
    void giveStartValues(bool today);
    void showParams();
    void fillValues();
    void runLoaders();
    void loadCodeLists();
    void reloadTemplates();
    void saveSettings();
    void putParams();
    void finish();
    QString remembered(const QString& key) const;
    void remember(const QString& key, const QString& value);
    QString ownerKey() const;

    QLabel* m_header = nullptr;
    QComboBox* m_reports = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_visible = nullptr;
    QVBoxLayout* m_visibleLayout = nullptr;
    QWidget* m_store = nullptr;
    QLineEdit* m_copies = nullptr;
    QCheckBox* m_close = nullptr;
    QCheckBox* m_duplicate = nullptr;
    QPushButton* m_xml = nullptr;
    QPushButton* m_clear = nullptr;
    QPushButton* m_yes = nullptr;
    QPushButton* m_no = nullptr;
    QList<TParamPanel*> m_panels;
    TReportItem m_row;
    QList<int> m_indices;
    int m_acceptedCopies = 1;
    bool m_statement = false;
    bool m_templatePanelWithdrawn = false;
    bool m_finished = false;
    bool m_treeShown = false;
};

// Registers the window with the window manager (class "TF_RepData", object "F_RepData").
void RegisterRepDataWindow();
// Opens the parameter window with the caption and waits, processing messages, until it has closed.
void RunRepData(const QString& caption);

} // namespace kalvero
