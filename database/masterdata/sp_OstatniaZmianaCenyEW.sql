-- The latest standard-price change of an item in a warehouse: its document number, suffix, price and date.
CREATE OR REPLACE FUNCTION sp_OstatniaZmianaCenyEW(p_NrMag integer, p_WK integer, p_Indeks text, p_a integer DEFAULT 0,
                                                   p_b integer DEFAULT 0)
RETURNS TABLE (Nr_Dokum integer, Suffix varchar, Cena numeric, Data_Wystawienia timestamp, UID citext)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT h.Nr_dokum, h.Suffix, z.Cena, z.Data_wystawienia, h.UID
      FROM Fn_ZmianyCenyEW(p_NrMag, p_WK, trim(p_Indeks)::citext) z
      JOIN tblDokTrans h ON h.UID = z.UID_DokTrans
     ORDER BY z.Data_wystawienia DESC, z.Aktualizacja DESC, z.ID DESC
     LIMIT 1;
$$;
