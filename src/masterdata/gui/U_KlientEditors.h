#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>

class QGridLayout;
class QLabel;
class QPushButton;
class QWidget;

namespace kalvero {

class TDataSet;
class TDataSource;
class TZorv_DBEdit;

// The editing panel of the per-client lists, built from a list of "field=caption" entries. A leading mark
// chooses the editor: "!" a check box, "$" the card file (the last one chosen is remembered per user), "&" a
// currency, "%" the recurrence list, "^" a discount kind, "~" a unit, "+" a route, "@" the assortment picker with the
// node's name, "#" an item code (Enter looks the text up in the row's card file: one item fills the code, several are
// offered in a list, none leave the text; F2 opens the item catalogue; the item's name is shown beside), "*" a
// description with the "wstaw" markers; no mark a plain edit.
class TIndeksSzukaj;

class TKlientEditors : public QObject {
    Q_OBJECT
public:
    TKlientEditors(QWidget* panel, QGridLayout* grid, TDataSource* src, QString prefsSection);
    void Build(const QStringList& entries, int columns = 2);
    QWidget* Editor(const QString& field) const;
    TZorv_DBEdit* ItemEdit() const { return m_indeks; }
    QLabel* ItemName() const { return m_itemName; }
    QLabel* AsortName() const { return m_asortName; }
    QPushButton* AsortButton() const { return m_asortBtn; }
    // Looks the text up as Enter does; returns how many items matched.
    int LookUpItem(const QString& text);
    QStringList Matches() const;
    TIndeksSzukaj* Szukanie() const { return m_szukaj; }
    // Reads the item's name into its label (and reports whether there is such an item).
    bool ShowItem();
    void ShowAsort();
    // Called after the item code was checked on leaving its editor (found or not).
    std::function<void(bool found)> OnItemChecked;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    TDataSet* ds() const;
    QWidget* m_panel;
    QGridLayout* m_grid;
    TDataSource* m_src;
    QString m_prefs;
    QString m_itemField;
    QHash<QString, QWidget*> m_editors;
    TZorv_DBEdit* m_indeks = nullptr;
    QLabel* m_itemName = nullptr;
    QLabel* m_asortName = nullptr;
    QPushButton* m_asortBtn = nullptr;
    TIndeksSzukaj* m_szukaj = nullptr;
};

} // namespace kalvero
