#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kalvero {

class TDataSet;

// "Kopiowanie danych indeksu": copies another item of the same card into the item being edited (mode "I") or
// that item's recipes to the current item (mode "R").
class Tf_KopiujIndeks : public QDialog {
    Q_OBJECT
public:
    explicit Tf_KopiujIndeks(QWidget* parent = nullptr);
    // `target` is the item dataset being edited (mode "I"); `targetIndeks` the item receiving recipes (mode "R").
    void Setup(int wk, QChar mode, const QString& targetIndeks, TDataSet* target = nullptr);
    QLineEdit* KodEdit() const { return m_kod; }
    QPushButton* KopiujButton() const { return m_kopiuj; }
    QString Info() const;
    // Looks the typed source up; "&Skopiuj" is enabled only when it exists.
    void Sprawdz();
    // Copies and closes; false when the copy failed or was refused.
    bool Kopiuj();
    // "Znajdź": the search window over the items of this card.
    void Znajdz();
    QPushButton* ZnajdzButton() const { return m_znajdz; }
    void done(int r) override;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    int m_wk = 0;
    QChar m_mode = QLatin1Char('I');
    QString m_target;
    TDataSet* m_ds = nullptr;
    QLineEdit* m_kod = nullptr;
    QLabel* m_info = nullptr;
    QPushButton* m_kopiuj = nullptr;
    QPushButton* m_znajdz = nullptr;
    Qt::WindowModality m_searchModality = Qt::NonModal;
    bool m_searchMadeModal = false;
    // Entering the code takes the code of the item the search window found.
    void WezWynikSzukania();
};

} // namespace kalvero
