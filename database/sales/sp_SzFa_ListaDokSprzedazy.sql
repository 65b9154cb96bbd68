-- The document list of the quick sale: the client's stock documents of one warehouse and code issued in the
-- accounting period p_Okres, each with the sales document bound to it when that is of the kind p_Typ (documents
-- bound to a sales document of another kind are left out), newest first, at most p_Ile rows (-1 all).
-- DoneAsInt: -2 a stock document without a sales document (its header may still be edited or deleted), -1 a sales
-- document whose lines were approved or printed on the fiscal printer (closed), 0 an open sales document.
-- The window reads the list after every save: the period is read first so the list is one plain statement, which
-- PL/pgSQL keeps planned for the session, and the lines are summed only for the rows shown. Suma is the gross value
-- reckoned as the invoice reckons it (per VAT rate, after discounts), so the list agrees with the printed document.
CREATE OR REPLACE FUNCTION sp_SzFa_ListaDokSprzedazy(p_NrMag integer, p_KodDok integer, p_Typ text,
                                                     p_IDOdbiorcy integer, p_Okres text, p_Ile integer)
RETURNS TABLE (UID_DokSprz varchar, UID_DokTrans varchar, NrDok integer, NrDokTrans integer, DoneAsInt integer,
               FKAsInt integer, Done varchar, NrDokText varchar, DataWystawienia timestamp, DataSprzedazy timestamp,
               SposobZaplaty varchar, TerminZaplaty timestamp, Suma numeric(19, 4), DrukarkaFiskalna boolean,
               PP boolean, FK boolean, Drukowano boolean)
LANGUAGE plpgsql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
#variable_conflict use_column
DECLARE
    v_od timestamp := '-infinity';
    v_do timestamp := 'infinity';
BEGIN
    -- An unknown period leaves the dates open.
    SELECT o.DataOd, o.DataDo + 1 INTO v_od, v_do FROM tblOkresySpraw o WHERE o.Symbol = p_Okres::citext;
    IF NOT FOUND THEN
        v_od := '-infinity';
        v_do := 'infinity';
    END IF;
    RETURN QUERY
    SELECT coalesce(w.dsUID, '')::varchar, w.dtUID::varchar, coalesce(w.NrDokumentu, 0), w.Nr_dokum,
           CASE WHEN w.dsUID IS NULL THEN -2 WHEN l.fisk OR l.zatw THEN -1 ELSE 0 END,
           0,
           (CASE WHEN w.dsUID IS NULL THEN 'Bez dokumentu sprzedaży' WHEN l.fisk OR l.zatw THEN 'Zamknięty'
                 ELSE 'Otwarty' END)::varchar,
           (CASE WHEN w.dsUID IS NULL THEN w.Symbol || ' ' || w.Nr_dokum
                 ELSE coalesce(w.Prefix, '') || w.NrDokumentu || coalesce(w.Suffix, '') END)::varchar,
           coalesce(w.dsWyst, w.Data_wystawienia), w.DataSprzedazy, w.SposobZaplaty, w.TerminZaplaty,
           coalesce(sm.WartoscBrutto, 0)::numeric(19, 4), l.fisk, coalesce(w.pp, false), false, coalesce(w.Drukowano, false)
      FROM (SELECT d.UID AS dsUID, d.NrDokumentu, d.Prefix, d.Suffix, d.DataWystawienia AS dsWyst, d.DataSprzedazy,
                   d.SposobZaplaty, d.TerminZaplaty, d.pp, d.Drukowano, t.UID AS dtUID, t.Nr_dokum,
                   t.Data_wystawienia, k.Symbol
              FROM tblDokTrans t
              JOIN tslKodyDok k ON k.Nr_Mag = t.Nr_Mag AND k.KodDok = t.KodDok
              LEFT JOIN tblDokSprzedazy d ON d.UID = t.UID_DokSprzedazy
             WHERE t.Nr_Mag = p_NrMag AND t.KodDok = p_KodDok AND t.IDOdbiorcy = p_IDOdbiorcy
               AND t.Data_wystawienia >= v_od AND t.Data_wystawienia < v_do
               AND (t.UID_DokSprzedazy IS NULL OR d.Typ = p_Typ)
             ORDER BY t.Data_wystawienia DESC, t.Nr_dokum DESC
             LIMIT CASE WHEN coalesce(p_Ile, -1) < 0 THEN NULL ELSE p_Ile END) w
      LEFT JOIN LATERAL (
          SELECT coalesce(bool_or(s.DrukarkaFiskalna), false) AS fisk,
                 coalesce(bool_or(s.Zatwierdzone), false) AS zatw
            FROM tblDokTransSzcz s WHERE s.UID_MainTab = w.dtUID) l ON true
      LEFT JOIN LATERAL sp_PodsumowanieDokTrans(w.dtUID) sm ON true
     ORDER BY w.Data_wystawienia DESC, w.Nr_dokum DESC;
END;
$$;
