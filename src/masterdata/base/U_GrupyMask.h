#pragma once

#include <QList>
#include <QString>
#include <cstdint>

namespace kalvero {

// The group mask of items and clients: a signed 64-bit integer whose bit n means membership of group n.
namespace GrupyMask {
// Whether bit `nrBitu` (0..63) of the mask is set.
bool Bit(qint64 mask, int nrBitu);
// The weight of a bit: 2 to the power `nrBitu`; bit 63 is the most negative value.
qint64 Waga(int nrBitu);
// The sum, in 64-bit arithmetic, of the weights of the checked entries.
qint64 Suma(const QList<qint64>& wagi);
// A mask from its decimal text; 0 when the text is not a 64-bit integer.
qint64 ZTekstu(const QString& text);
QString Tekst(qint64 mask);
// "Wybrane" when any group is chosen, else "Nie wybrane".
QString Opis(qint64 mask);
} // namespace GrupyMask

// The grouped tables: (table name, name shown to the user).
struct TPozycjaGrupy {
    const char* tabela;
    const char* nazwa;
};
extern const TPozycjaGrupy PozycjeGrup[2];
// The table whose shown name matches the text (trimmed, ignoring case); empty when none does.
QString TabelaGrupyDlaNazwy(const QString& shown);

} // namespace kalvero
