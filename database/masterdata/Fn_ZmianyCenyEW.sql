-- The standard-price changes of an item in a warehouse: the deliveries made by lines of documents of function 16.
CREATE OR REPLACE FUNCTION Fn_ZmianyCenyEW(p_NrMag integer, p_WK integer, p_Indeks citext)
RETURNS TABLE (UID_DokTrans citext, UID_Linii citext, Data_wystawienia timestamp, Cena numeric, Aktualizacja timestamp,
               ID bigint)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT h.UID, l.UID, b.Data_wystawienia, b.CenaZakupu, b.Aktualizacja, b.ID
      FROM tblKartStanB b
      JOIN tblDokTransSzcz l ON l.UID = b.UID_MainTab
      JOIN tblDokTrans h ON h.UID = l.UID_MainTab
      JOIN tslKodyDok k ON k.Nr_Mag = h.Nr_Mag AND k.KodDok = h.KodDok
     WHERE b.Nr_Mag = p_NrMag AND b.WK = p_WK AND b.Indeks = p_Indeks AND k.FnDok = 16;
$$;
