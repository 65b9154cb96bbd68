-- The detail views of the stock-levels browser for one item (p_WK, p_Indeks) of warehouse p_NrMag.

-- Deliveries of the item in the warehouse: opening balance and stock now, price, supplier, batch, expiry and
-- location; with p_Wszystkie also those used up (p_Szczegoly shows the supplier of each delivery's receipt).
CREATE OR REPLACE FUNCTION wi_DostawyIndeksu(p_NrMag integer, p_WK integer, p_Indeks text, p_Szczegoly integer,
                                             p_Wszystkie integer)
RETURNS TABLE (BilansOtwarcia numeric, StanObecny numeric, CenaDostawy numeric, CenaZaKG numeric,
               DataDostawy date, SymbolDostawcy integer, NazwaDostawcy varchar, NrPartii varchar,
               DataWaznosci date, Regal varchar, UID_MainTab citext)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT b.BO, b.BO + b.PR, b.CenaZakupu,
           CASE WHEN coalesce(k.JM_ilosc, 0) > 0 AND k.PrzeliczajNaKg THEN round(b.CenaZakupu / k.JM_ilosc, 4) END,
           b.Data_wystawienia::date, d.IDOdbiorcy, CASE WHEN p_Szczegoly <> 0 THEN Fn_NazwaFirmy(d.IDOdbiorcy) END,
           b.NrPartii, b.DataWaznosci, l.Regal, b.UID_MainTab
      FROM tblKartStanB b
      JOIN tblKartOp k ON k.WK = b.WK AND k.Indeks = b.Indeks
      LEFT JOIN tblDokTransSzcz l ON l.UID = b.UID_MainTab
      LEFT JOIN tblDokTrans d ON d.UID = l.UID_MainTab
     WHERE b.Nr_Mag = p_NrMag AND b.WK = p_WK AND b.Indeks = p_Indeks::citext
       AND (p_Wszystkie <> 0 OR b.BO + b.PR <> 0)
     ORDER BY b.Data_wystawienia, b.ID;
$$;
