#pragma once

#include "U_DbConnection.h"

namespace kalvero {

// The issue codes of the sale function of a warehouse, the targets of imported orders: KodDok, Nazwa.
DbRows EdiKodyDokZamowien(DbConnection& c, int nrMag);

} // namespace kalvero
