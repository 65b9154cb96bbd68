-- The sales browser's list: the documents of warehouse p_NrMag issued in the accounting period p_Okres, invoices
-- (p_Rodzaj "F") or receipts ("P"), of one client or all (p_Klient NULL), by payment state p_Co: NULL all, 0 unpaid,
-- 1 paid, 2 unpaid and past the due date. Paid means the payments cover the amount due. Dotyczy names the document
-- a correction corrects; Waluta is the currency of its stock documents.
CREATE OR REPLACE FUNCTION sp_PrzegladanieFakturSprzedazy(p_NrMag integer, p_Rodzaj text, p_Klient integer,
                                                          p_Okres text, p_Co integer)
RETURNS TABLE (Typ varchar, UID varchar, NrFaktury varchar, DataWystawienia timestamp, TerminZaplaty timestamp,
               IDOdbiorcy integer, NazwaFirmy varchar, Miejscowosc varchar, SposobZaplaty varchar, Dotyczy varchar,
               Waluta varchar, Zaplacono numeric)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    WITH o AS (SELECT p.DataOd, p.DataDo FROM tblOkresySpraw p WHERE p.Symbol = p_Okres::citext),
    d AS (
        SELECT ds.*, coalesce((SELECT sum(w.Zaplacono) FROM tblWplatySzcz w WHERE w.UID_DokSprzedazy = ds.UID), 0)
                         AS zapl
          FROM tblDokSprzedazy ds, o
         WHERE ds.NrMag = p_NrMag
           AND ds.DataWystawienia >= o.DataOd AND ds.DataWystawienia < o.DataDo + 1
           AND (p_Klient IS NULL OR ds.IDOdbiorcy = p_Klient)
           AND CASE WHEN upper(p_Rodzaj) = 'P' THEN ds.Typ IN ('Paragon', 'KorPar')
                    ELSE ds.Typ NOT IN ('Paragon', 'KorPar') END
    )
    SELECT d.Typ::varchar, d.UID::varchar,
           (coalesce(d.Prefix, '') || '/' || d.NrDokumentu::text || '/' || coalesce(d.Suffix, ''))::varchar,
           d.DataWystawienia, d.TerminZaplaty, d.IDOdbiorcy, k.Nazwa_Firmy::varchar, k.Miasto::varchar,
           d.SposobZaplaty::varchar, kor.dotyczy::varchar, wal.waluta::varchar, d.zapl
      FROM d
      LEFT JOIN tblKlienci k ON k.IDOdbiorcy = d.IDOdbiorcy
      LEFT JOIN LATERAL (SELECT h.DokSprz_Typ || ' ' || h.DokSprz_NrDok AS dotyczy FROM tblDokTrans h
                          WHERE h.UID_DokSprzedazy = d.UID AND h.DokSprz_NrDok IS NOT NULL
                          ORDER BY h.UID LIMIT 1) kor ON true
      LEFT JOIN LATERAL (SELECT h.Waluta AS waluta FROM tblDokTrans h WHERE h.UID_DokSprzedazy = d.UID
                          ORDER BY h.UID LIMIT 1) wal ON true
     WHERE p_Co IS NULL
        OR (p_Co IN (0, 2) AND d.zapl < Fn_DoZaplatyDokSprz(d.UID)
            AND (p_Co = 0 OR d.TerminZaplaty < current_date))
        OR (p_Co = 1 AND d.zapl >= Fn_DoZaplatyDokSprz(d.UID))
     ORDER BY d.DataWystawienia DESC, d.NrDokumentu DESC;
$$;
