-- The database's guard, fifth round: a login's warehouses below the headers.
--
-- * The engine binds stock documents to a sales document, and adds correcting notes, only in the login's warehouses:
--   it reads them as the login's checks do.
GRANT SELECT ON toolSysMagUz, tslMagazyn TO kalvero_silnik;
