-- The sales browser's list: the documents of warehouse p_NrMag issued in the accounting period p_Okres, invoices
-- (p_Rodzaj "F") or receipts ("P"), of one client or all (p_Klient NULL), by payment state p_Co: NULL all, 0 unpaid,
-- 1 paid, 2 unpaid and past the due date. Paid means the payments cover the amount due. Dotyczy names the document
-- a correction corrects; Waluta is the currency of its stock documents.
--
-- The period becomes its two dates, and the statement with a client and the one without are written out apart, so
-- that one client's year is read through the (NrMag, IDOdbiorcy, DataWystawienia) index by a plan kept across calls.
-- The paid amount (the sum of the payment lines), the corrected document and the currency come from the document's
-- kept state (tblDokSprzedazyStan, kept by the triggers of payments and stock documents), joined by the UID's exact
-- bytes: one probe per row instead of collating citext in two lookups, which cost more than the rest of a row. The
-- probe is a subquery kept whole by its OFFSET: joined plainly, the plans made for a period's own dates (a session's
-- first calls) read and hashed every kept state, several times the probes of a month's documents. The
-- amount due is kept there too (by the triggers of lines, bindings and headers), so the payment state is a comparison
-- of two kept amounts of the row already read, not a reckoning of every document from its lines.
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
                       ds.IDOdbiorcy, ds.SposobZaplaty, coalesce(st.Zaplacono, 0) AS zapl, st.Dotyczy, st.Waluta,
                       coalesce(st.DoZaplaty, Fn_DoZaplatyDokSprz(ds.UID)) AS due
                  FROM tblDokSprzedazy ds
                  LEFT JOIN LATERAL (SELECT st.Zaplacono, st.Dotyczy, st.Waluta, st.DoZaplaty
                                       FROM tblDokSprzedazyStan st WHERE st.UID = ds.UID::text COLLATE "C"
                                     OFFSET 0) st ON true
                 WHERE ds.NrMag = p_NrMag AND ds.DataWystawienia >= v_od AND ds.DataWystawienia < v_do + 1
                   AND ds.IDOdbiorcy = p_Klient
                   AND CASE WHEN upper(p_Rodzaj) = 'P' THEN ds.Typ IN ('Paragon', 'KorPar')
                            ELSE ds.Typ NOT IN ('Paragon', 'KorPar') END
            )
            SELECT d.Typ::varchar, d.UID::varchar,
                   (coalesce(d.Prefix, '') || '/' || d.NrDokumentu::text || '/' || coalesce(d.Suffix, ''))::varchar,
                   d.DataWystawienia::timestamp, d.TerminZaplaty::timestamp, d.IDOdbiorcy, k.Nazwa_Firmy::varchar,
                   k.Miasto::varchar, d.SposobZaplaty::varchar, d.Dotyczy::varchar, d.Waluta::varchar, d.zapl
              FROM d
              LEFT JOIN tblKlienci k ON k.IDOdbiorcy = d.IDOdbiorcy
             WHERE p_Co IS NULL
                OR (p_Co IN (0, 2) AND d.zapl < d.due AND (p_Co = 0 OR d.TerminZaplaty < current_date))
                OR (p_Co = 1 AND d.zapl >= d.due)
             ORDER BY d.DataWystawienia DESC, d.NrDokumentu DESC;
    ELSE
        RETURN QUERY
            WITH d AS (
                SELECT ds.UID, ds.Typ, ds.Prefix, ds.NrDokumentu, ds.Suffix, ds.DataWystawienia, ds.TerminZaplaty,
                       ds.IDOdbiorcy, ds.SposobZaplaty, coalesce(st.Zaplacono, 0) AS zapl, st.Dotyczy, st.Waluta,
                       coalesce(st.DoZaplaty, Fn_DoZaplatyDokSprz(ds.UID)) AS due
                  FROM tblDokSprzedazy ds
                  LEFT JOIN LATERAL (SELECT st.Zaplacono, st.Dotyczy, st.Waluta, st.DoZaplaty
                                       FROM tblDokSprzedazyStan st WHERE st.UID = ds.UID::text COLLATE "C"
                                     OFFSET 0) st ON true
                 WHERE ds.NrMag = p_NrMag AND ds.DataWystawienia >= v_od AND ds.DataWystawienia < v_do + 1
                   AND CASE WHEN upper(p_Rodzaj) = 'P' THEN ds.Typ IN ('Paragon', 'KorPar')
                            ELSE ds.Typ NOT IN ('Paragon', 'KorPar') END
            )
            SELECT d.Typ::varchar, d.UID::varchar,
                   (coalesce(d.Prefix, '') || '/' || d.NrDokumentu::text || '/' || coalesce(d.Suffix, ''))::varchar,
                   d.DataWystawienia::timestamp, d.TerminZaplaty::timestamp, d.IDOdbiorcy, k.Nazwa_Firmy::varchar,
                   k.Miasto::varchar, d.SposobZaplaty::varchar, d.Dotyczy::varchar, d.Waluta::varchar, d.zapl
              FROM d
              LEFT JOIN tblKlienci k ON k.IDOdbiorcy = d.IDOdbiorcy
             WHERE p_Co IS NULL
                OR (p_Co IN (0, 2) AND d.zapl < d.due AND (p_Co = 0 OR d.TerminZaplaty < current_date))
                OR (p_Co = 1 AND d.zapl >= d.due)
             ORDER BY d.DataWystawienia DESC, d.NrDokumentu DESC;
    END IF;
END;
$$;
