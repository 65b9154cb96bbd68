#pragma once

#include "U_DataWindow.h"

#include <QAbstractButton>

#include <QString>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kalvero {

// What the save dialog of a template needs: the two template folders, the template now chosen (may be empty),
// the extension (lower case) and how the template is written to a path.
struct TF_WydrukSaveDlgData {
    QString katalogMag;
    QString katalogDomyslny;
    QString wybranyWzorzec;
    QString rozszerzenie;
    std::function<bool(const QString& path)> write;
};

// "Zapisz szablon": names a template and saves it into the warehouse's or the default template folder.
class TF_WydrukSaveDlg : public TDataWindow {
    Q_OBJECT
public:
    explicit TF_WydrukSaveDlg(const TF_WydrukSaveDlgData& data, QWidget* parent = nullptr);

    // The file name from "Nazwa": folder separators, colons, wildcards and dots become "_"; with the extension
    // when `full`.
    QString NazwaPliku(bool full) const;
    QString Folder() const;
    // "&Zapisz": true when the template was written (SavedPath then names it).
    bool btnZapiszClick();
    QString SavedPath;
    int Result = 0; // 1 saved, 0 cancelled

signals:
    void finished();

private:
    void updateInfo();
    void done(int result);

    TF_WydrukSaveDlgData m_data;
    QLineEdit* m_edNazwa;
    QCheckBox* m_cbDefault;
    QLabel* m_labInfo;
    QPushButton* m_btnZapisz;
    QPushButton* m_btnAnuluj;
};

// Shows the save dialog modally; 1 when the template was saved (its path in `savedPath`), else 0.
int PokazZapiszSzablon(const TF_WydrukSaveDlgData& data, QString* savedPath);

} // namespace kalvero
