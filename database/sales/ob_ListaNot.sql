-- The correcting notes issued in the accounting period p_Okres for the documents of warehouse p_NrMag, of one
-- recipient or all (p_Klient NULL), for the documents numbered p_NrFa or all (NULL).
CREATE OR REPLACE FUNCTION ob_ListaNot(p_NrMag integer, p_Okres text, p_Klient integer, p_NrFa integer)
RETURNS TABLE (ID integer, UIDFa varchar, Typ varchar, NrKolejny varchar, DataNoty timestamp, NrFaktury varchar,
               DataWystawienia timestamp, IDOdbiorcy integer, Nazwa_Firmy varchar, Miasto varchar, NIP varchar)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT n.ID, n.UIDFa::varchar, ds.Typ::varchar, n.NrKolejny::varchar, n.DataWystawienia, Fn_NrDokSprz(ds.UID),
           ds.DataWystawienia, n.IDODbiorcy, k.Nazwa_Firmy::varchar, k.Miasto::varchar, k.NIP::varchar
      FROM tblNoty n
      JOIN tblDokSprzedazy ds ON ds.UID = n.UIDFa
      JOIN tblOkresySpraw o ON o.Symbol = p_Okres::citext
      LEFT JOIN tblKlienci k ON k.IDOdbiorcy = n.IDODbiorcy
     WHERE ds.NrMag = p_NrMag AND n.DataWystawienia >= o.DataOd AND n.DataWystawienia < o.DataDo + 1
       AND (p_Klient IS NULL OR n.IDODbiorcy = p_Klient)
       AND (p_NrFa IS NULL OR ds.NrDokumentu = p_NrFa)
     ORDER BY n.DataWystawienia DESC, n.ID DESC;
$$;
