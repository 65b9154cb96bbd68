-- The sales invoices a correction over a period may cover: the invoices of the correcting document's client (with
-- p_WszystkiePlatnika, of every client whose invoices that client pays), issued in the document's warehouse up to
-- the document's date, leaving out corrections themselves and the invoices made from stock documents of the codes
-- listed in p_Pomin (separated by commas, blanks allowed). Newest first.
CREATE OR REPLACE FUNCTION ob_ListaFakturDoKor(p_DokUID text, p_Pomin text, p_WszystkiePlatnika integer)
RETURNS TABLE (Typ varchar, KodDok smallint, Prefix varchar, NrDokumentu integer, Suffix varchar,
               DataWystawienia timestamp, UID citext)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT d.Typ, kd.KodDok, d.Prefix, d.NrDokumentu, d.Suffix, d.DataWystawienia, d.UID
      FROM tblDokTrans h
      JOIN tblDokSprzedazy d ON d.NrMag = h.Nr_Mag AND d.DataWystawienia::date <= h.Data_wystawienia::date
           AND (d.IDOdbiorcy = h.IDOdbiorcy
                OR (p_WszystkiePlatnika = 1 AND d.IDOdbiorcy IN (SELECT k.IDOdbiorcy FROM tblKlienci k
                                                                 WHERE k.IDPlatnika = h.IDOdbiorcy)))
      LEFT JOIN LATERAL (SELECT min(z.KodDok) AS KodDok FROM tblDokTrans z WHERE z.UID_DokSprzedazy = d.UID) kd
             ON true
     WHERE h.UID = p_DokUID::citext AND d.Typ NOT IN ('FaKor', 'FaKorPar', 'KorPar')
       AND (kd.KodDok IS NULL OR kd.KodDok::text NOT IN (
               SELECT trim(x) FROM unnest(string_to_array(coalesce(p_Pomin, ''), ',')) x WHERE trim(x) <> ''))
     ORDER BY d.DataWystawienia DESC, d.NrDokumentu DESC, d.UID;
$$;
