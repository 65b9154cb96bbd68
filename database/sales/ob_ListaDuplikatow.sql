-- The invoice duplicates printed in the accounting period p_Okres for the invoices of warehouse p_NrMag, of one
-- client or all (p_Klient NULL).
CREATE OR REPLACE FUNCTION ob_ListaDuplikatow(p_NrMag integer, p_Okres text, p_Klient integer)
RETURNS TABLE (UID varchar, FaUID varchar, Typ varchar, NrDuplikatu integer, DataDuplikatu date, NrFaktury varchar,
               DataWystawienia timestamp, IDOdbiorcy integer, Nazwa_Firmy varchar, Miasto varchar, NIP varchar)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT du.UID::varchar, du.FaUID::varchar, ds.Typ::varchar, du.NrDuplikatu, du.Data,
           Fn_NrDokSprz(ds.UID), ds.DataWystawienia, ds.IDOdbiorcy, k.Nazwa_Firmy::varchar, k.Miasto::varchar,
           k.NIP::varchar
      FROM tslDuplikaty du
      JOIN tblDokSprzedazy ds ON ds.UID = du.FaUID
      JOIN tblOkresySpraw o ON o.Symbol = p_Okres::citext
      LEFT JOIN tblKlienci k ON k.IDOdbiorcy = ds.IDOdbiorcy
     WHERE ds.NrMag = p_NrMag AND du.Data BETWEEN o.DataOd AND o.DataDo
       AND (p_Klient IS NULL OR ds.IDOdbiorcy = p_Klient)
     ORDER BY du.Data DESC, du.NrDuplikatu DESC;
$$;
