-- Labels and pallets.
--
-- * tblEtykietaPaletyLog keeps two kinds of rows under one numbering: a pallet whose label was printed with
--   numbering on (EAN empty: the pallet itself, with the packages and net mass put on it), and a registration of
--   packages issued from such a pallet on a stock-document line (EAN: the pallet number as scanned). NrPalety is
--   unique over the whole table and handed out only by the routines, under a lock, so two users never get the
--   same number.
-- * What is left on a pallet is its packages less every registration naming it, so deleting a registration gives
--   its packages back.

CREATE TABLE IF NOT EXISTS tblEtykietaPaletyLog (
    UID_DokTransSzcz citext CHECK (length(UID_DokTransSzcz) <= 40),
    NrPalety integer NOT NULL CHECK (NrPalety > 0),
    EAN varchar(128),
    IloscOpakowan integer CHECK (IloscOpakowan >= 0),
    NrSer char(6),
    Waga numeric(18, 2) CHECK (Waga::text NOT IN ('NaN', 'Infinity', '-Infinity')),
    EANTow char(13),
    -- The pallet a registration issued from (its NrPalety); empty for a labelled pallet.
    NrPaletyZrodla integer,
    IDBazy integer,
    Aktualizacja timestamp(3) NOT NULL DEFAULT localtimestamp(3),
    Uzytkownik varchar(128) DEFAULT current_user
);
CREATE UNIQUE INDEX IF NOT EXISTS tblEtykietaPaletyLog_NrPalety ON tblEtykietaPaletyLog (NrPalety);
CREATE INDEX IF NOT EXISTS tblEtykietaPaletyLog_Linia ON tblEtykietaPaletyLog (UID_DokTransSzcz, Aktualizacja);
CREATE INDEX IF NOT EXISTS tblEtykietaPaletyLog_Zrodlo ON tblEtykietaPaletyLog (NrPaletyZrodla)
    WHERE NrPaletyZrodla IS NOT NULL;
