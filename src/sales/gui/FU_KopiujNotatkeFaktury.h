#pragma once

#include <QDialog>
#include <optional>

class QComboBox;
class QPushButton;

namespace kalvero {

// Modal dialog: copies the note of one of the client's 20 most recently changed sales documents.
class Tf_KopiujNotatkeFaktury : public QDialog {
    Q_OBJECT
public:
    explicit Tf_KopiujNotatkeFaktury(QWidget* parent = nullptr);
    // The client and the target (1 the sales-documents window, 2 the quick sale); lists the client's documents.
    void UstawOdbiorce(int idOdbiorcy, int cel);
    // "Wykonaj": reads the chosen document's note; closes with it, or stays open when no document was chosen.
    void Wykonaj();
    std::optional<QString> Notatka() const { return m_note; }
    int Cel() const { return m_cel; }
    QComboBox* ListDokument() const { return m_list; }

private:
    QComboBox* m_list;
    QPushButton* m_btn;
    int m_cel = 1;
    std::optional<QString> m_note;
};

} // namespace kalvero
