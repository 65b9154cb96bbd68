#pragma once

#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace kalvero {

// "Kopiowanie pozycji z przychodu": a receipt of a warehouse whose lines are copied into the current document.
// "Wykonaj" hands the chosen receipt to the callback; the dialog closes when it answers true.
class Tf_KopiujPozycjePrzychodu : public QDialog {
    Q_OBJECT
public:
    using Callback = std::function<bool(const QString& sourceUid, bool nowyNrPartii)>;
    explicit Tf_KopiujPozycjePrzychodu(QWidget* parent = nullptr);
    // Prepares the dialog for the document and its direction (true: a receipt).
    void Ustaw(const QString& dokUid, bool przychod, Callback wykonaj);
    void WczytajKody();
    void WczytajDokumenty();
    void Wykonaj();

    QComboBox* Magazyn() const { return m_mag; }
    QComboBox* Kod() const { return m_kod; }
    QComboBox* Dokument() const { return m_dok; }
    QSpinBox* Ile() const { return m_ile; }
    QCheckBox* NowyNrPartii() const { return m_nowyNr; }

private:
    QString m_dokUid;
    Callback m_wykonaj;
    QComboBox* m_mag = nullptr;
    QComboBox* m_kod = nullptr;
    QComboBox* m_dok = nullptr;
    QSpinBox* m_ile = nullptr;
    QCheckBox* m_nowyNr = nullptr;
    QWidget* m_panNowyNr = nullptr;
};

// "Rozbijanie kwoty na pozycje": a net amount spread over the document's lines by the callback.
class Tf_RozbijKwoteNaPozycje : public QDialog {
    Q_OBJECT
public:
    using Callback = std::function<void(const QString& kwota)>;
    explicit Tf_RozbijKwoteNaPozycje(QWidget* parent = nullptr);
    void Ustaw(const QString& dokUid, const QString& sumaNetto, Callback wykonaj);
    void Wykonaj();
    QLineEdit* Kwota() const { return m_kwota; }
    // The amount as last passed on, '.' as the decimal point.
    QString KwotaTekst() const { return m_kwotaTekst; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString m_dokUid, m_kwotaTekst;
    Callback m_wykonaj;
    QLabel* m_suma = nullptr;
    QLineEdit* m_kwota = nullptr;
};

// The rack (or pallet) whose stock is taken into the current document.
class Tf_KopiujPaleteRegal : public QDialog {
    Q_OBJECT
public:
    using Callback = std::function<bool(const QString& regal)>;
    explicit Tf_KopiujPaleteRegal(QWidget* parent = nullptr);
    void Ustaw(Callback wykonaj);
    void Wykonaj();
    QComboBox* Regal() const { return m_regal; }

private:
    Callback m_wykonaj;
    QComboBox* m_regal = nullptr;
};

} // namespace kalvero
