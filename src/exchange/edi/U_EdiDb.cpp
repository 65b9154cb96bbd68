/*
 * Reads issue codes with a fixed filter, binding only the warehouse number, sorted by code.
 */
#include "U_EdiDb.h"

namespace kalvero {

DbRows EdiKodyDokZamowien(DbConnection& c, int nrMag) {
    return c.exec(QStringLiteral("SELECT KodDok, Nazwa FROM tslKodyDok WHERE Nr_Mag = ? AND Rodzaj = 2 AND FnDok = 2 "
                                 "ORDER BY KodDok"),
                  {nrMag});
}

} // namespace kalvero
