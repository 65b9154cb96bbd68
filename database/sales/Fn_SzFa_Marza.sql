-- The margin of a line's net price, the warehouse and currency taken from its stock document (a foreign price is
-- turned into the home currency at the document's rate first).
CREATE OR REPLACE FUNCTION Fn_SzFa_Marza(p_WK integer, p_Indeks text, p_Cena numeric, p_DokTrans text,
                                         p_Dostawa text)
RETURNS numeric
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT Fn_SzFa_MarzaRozchodu(h.Nr_Mag, p_WK, p_Indeks,
                                 CASE WHEN h.Waluta = Fn_WalutaKrajowa() OR h.Kurs IS NULL THEN p_Cena
                                      ELSE round(p_Cena * h.Kurs, 2) END,
                                 p_Dostawa)
      FROM tblDokTrans h WHERE h.UID = p_DokTrans::citext;
$$;
