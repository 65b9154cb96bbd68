-- The invoices of warehouse p_NrMag issued from p_Od to the end of p_Do whose stock documents lie in that warehouse
-- while it is virtual; corrections of invoices are left out. Each invoice once, with its approval text.
CREATE OR REPLACE FUNCTION ob_ListaFakturWirt(p_NrMag integer, p_Od date, p_Do date)
RETURNS TABLE (UID varchar, NrDok varchar, IDODbiorcy integer, FaZatw varchar)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT ds.UID::varchar, Fn_NrDokSprz(ds.UID), ds.IDOdbiorcy, Fn_FakturaZatwierdzonaStr(ds.UID)::varchar
      FROM tblDokSprzedazy ds
     WHERE ds.NrMag = p_NrMag AND ds.Typ NOT IN ('FaKor', 'FaKorPar')
       AND (p_Od IS NULL OR ds.DataWystawienia >= p_Od)
       AND (p_Do IS NULL OR ds.DataWystawienia < p_Do + 1)
       AND EXISTS (SELECT 1 FROM tblDokTrans dt JOIN tslMagazyn ma ON ma.Nr_Mag = dt.Nr_Mag
                    WHERE dt.UID_DokSprzedazy = ds.UID AND dt.Nr_Mag = p_NrMag AND ma.WirtDlaMag IS NOT NULL)
     ORDER BY ds.DataWystawienia, ds.NrDokumentu;
$$;
