-- The sales browser's list: the documents of warehouse p_NrMag issued in the accounting period p_Okres, invoices
-- (p_Rodzaj "F") or receipts ("P"), of one client or all (p_Klient NULL), by payment state p_Co: NULL all, 0 unpaid,
-- 1 paid, 2 unpaid and past the due date. Paid means the payments cover the amount due. Dotyczy names the document
-- a correction corrects; Waluta is the currency of its stock documents.
--
-- The period becomes its two dates, and the statement with a client and the one without are written out apart, so
-- that one client's year is read through the (NrMag, IDOdbiorcy, DataWystawienia) index by a plan kept across calls.
-- The paid amount is the document's kept sum of payment lines (tblDokSprzedazyStan, kept by the payments' triggers),
-- and the stock documents are found through a byte-wise index of their case-folded binding: both probes compare
-- bytes instead of collating citext, which cost more than the rest of a row.
CREATE OR REPLACE FUNCTION sp_PrzegladanieFakturSprzedazy(p_NrMag integer, p_Rodzaj text, p_Klient integer,
                                                          p_Okres text, p_Co integer)
RETURNS TABLE (Typ varchar, UID varchar, NrFaktury varchar, DataWystawienia timestamp, TerminZaplaty timestamp,
               IDOdbiorcy integer, NazwaFirmy varchar, Miejscowosc varchar, SposobZaplaty varchar, Dotyczy varchar,
               Waluta varchar, Zaplacono numeric)
LANGUAGE plpgsql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
#variable_conflict use_column
DECLARE
    v_od date;
    v_do date;
BEGIN
    SELECT o.DataOd, o.DataDo INTO v_od, v_do FROM tblOkresySpraw o WHERE o.Symbol = p_Okres::citext;
    IF NOT FOUND THEN
        RETURN;
    END IF;
    IF p_Klient IS NOT NULL THEN
        RETURN QUERY
            WITH d AS (
                SELECT ds.UID, ds.Typ, ds.Prefix, ds.NrDokumentu, ds.Suffix, ds.DataWystawienia, ds.TerminZaplaty,
                       ds.IDOdbiorcy, ds.SposobZaplaty,
                       coalesce((SELECT st.Zaplacono FROM tblDokSprzedazyStan st
                                  WHERE st.UID = ds.UID::text COLLATE "C"), 0) AS zapl
                  FROM tblDokSprzedazy ds
                 WHERE ds.NrMag = p_NrMag AND ds.DataWystawienia >= v_od AND ds.DataWystawienia < v_do + 1
                   AND ds.IDOdbiorcy = p_Klient
                   AND CASE WHEN upper(p_Rodzaj) = 'P' THEN ds.Typ IN ('Paragon', 'KorPar')
                            ELSE ds.Typ NOT IN ('Paragon', 'KorPar') END
            )
            SELECT d.Typ::varchar, d.UID::varchar,
                   (coalesce(d.Prefix, '') || '/' || d.NrDokumentu::text || '/' || coalesce(d.Suffix, ''))::varchar,
                   d.DataWystawienia::timestamp, d.TerminZaplaty::timestamp, d.IDOdbiorcy, k.Nazwa_Firmy::varchar,
                   k.Miasto::varchar, d.SposobZaplaty::varchar, dt.dotyczy::varchar, dt.waluta::varchar, d.zapl
              FROM d
              LEFT JOIN tblKlienci k ON k.IDOdbiorcy = d.IDOdbiorcy
              LEFT JOIN LATERAL (SELECT min(h.DokSprz_Typ || ' ' || h.DokSprz_NrDok) AS dotyczy, min(h.Waluta) AS waluta
                                   FROM tblDokTrans h
                                  WHERE lower(h.UID_DokSprzedazy::text) COLLATE "C" = lower(d.UID::text) COLLATE "C"
                                    AND h.UID_DokSprzedazy IS NOT NULL) dt ON true
             WHERE p_Co IS NULL
                OR (p_Co IN (0, 2) AND d.zapl < Fn_DoZaplatyDokSprz(d.UID) AND (p_Co = 0 OR d.TerminZaplaty < current_date))
                OR (p_Co = 1 AND d.zapl >= Fn_DoZaplatyDokSprz(d.UID))
             ORDER BY d.DataWystawienia DESC, d.NrDokumentu DESC;
    ELSE
        RETURN QUERY
            WITH d AS (
                SELECT ds.UID, ds.Typ, ds.Prefix, ds.NrDokumentu, ds.Suffix, ds.DataWystawienia, ds.TerminZaplaty,
                       ds.IDOdbiorcy, ds.SposobZaplaty,
                       coalesce((SELECT st.Zaplacono FROM tblDokSprzedazyStan st
                                  WHERE st.UID = ds.UID::text COLLATE "C"), 0) AS zapl
                  FROM tblDokSprzedazy ds
                 WHERE ds.NrMag = p_NrMag AND ds.DataWystawienia >= v_od AND ds.DataWystawienia < v_do + 1
                   AND CASE WHEN upper(p_Rodzaj) = 'P' THEN ds.Typ IN ('Paragon', 'KorPar')
                            ELSE ds.Typ NOT IN ('Paragon', 'KorPar') END
            )
            SELECT d.Typ::varchar, d.UID::varchar,
                   (coalesce(d.Prefix, '') || '/' || d.NrDokumentu::text || '/' || coalesce(d.Suffix, ''))::varchar,
                   d.DataWystawienia::timestamp, d.TerminZaplaty::timestamp, d.IDOdbiorcy, k.Nazwa_Firmy::varchar,
                   k.Miasto::varchar, d.SposobZaplaty::varchar, dt.dotyczy::varchar, dt.waluta::varchar, d.zapl
              FROM d
              LEFT JOIN tblKlienci k ON k.IDOdbiorcy = d.IDOdbiorcy
              LEFT JOIN LATERAL (SELECT min(h.DokSprz_Typ || ' ' || h.DokSprz_NrDok) AS dotyczy, min(h.Waluta) AS waluta
                                   FROM tblDokTrans h
                                  WHERE lower(h.UID_DokSprzedazy::text) COLLATE "C" = lower(d.UID::text) COLLATE "C"
                                    AND h.UID_DokSprzedazy IS NOT NULL) dt ON true
             WHERE p_Co IS NULL
                OR (p_Co IN (0, 2) AND d.zapl < Fn_DoZaplatyDokSprz(d.UID) AND (p_Co = 0 OR d.TerminZaplaty < current_date))
                OR (p_Co = 1 AND d.zapl >= Fn_DoZaplatyDokSprz(d.UID))
             ORDER BY d.DataWystawienia DESC, d.NrDokumentu DESC;
    END IF;
END;
$$;
