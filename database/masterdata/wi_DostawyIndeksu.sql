-- The deliveries of an item in a warehouse with their opening balance, current stock, price, date and supplier,
-- oldest first. p_TylkoStan 1 lists only those still holding stock.
CREATE OR REPLACE FUNCTION wi_DostawyIndeksu(p_NrMag integer, p_WK integer, p_Indeks text, p_TylkoStan integer)
RETURNS TABLE (BilansOtwarcia numeric, StanObecny numeric, CenaDostawy numeric, DataDostawy timestamp,
               SymbolDostawcy integer, NazwaDostawcy varchar)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT b.BO, b.BO + b.PR, b.CenaZakupu, b.Data_wystawienia, h.IDOdbiorcy, k.Nazwa_Firmy::varchar
      FROM tblKartStanB b
      LEFT JOIN tblDokTransSzcz l ON l.UID = b.UID_MainTab
      LEFT JOIN tblDokTrans h ON h.UID = l.UID_MainTab
      LEFT JOIN tblKlienci k ON k.IDOdbiorcy = h.IDOdbiorcy
     WHERE b.Nr_Mag = p_NrMag AND b.WK = p_WK AND b.Indeks = p_Indeks::citext
       AND (coalesce(p_TylkoStan, 0) = 0 OR b.BO + b.PR <> 0)
     ORDER BY b.Data_wystawienia, b.Aktualizacja, b.ID;
$$;
