-- The sales browser's summary of one document: the amount due, what its payments settled in the accounting program
-- (approved payments) and what they did not yet (NieZaksFK), the remaining debt after the settled payments, and
-- whether the document is approved.
CREATE OR REPLACE FUNCTION sp_PrzegladanieFakturSprzedazyPodsumowanie(p_UID text)
RETURNS TABLE (Brutto numeric, Zaplacono numeric, Pozostalo numeric, NieZaksFK numeric, Zatwierdzone boolean)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    WITH b AS (SELECT Fn_DoZaplatyDokSprz(p_UID) AS brutto),
    w AS (SELECT coalesce(sum(s.Zaplacono) FILTER (WHERE s.Zatwierdzone), 0) AS zaks,
                 coalesce(sum(s.Zaplacono) FILTER (WHERE NOT s.Zatwierdzone), 0) AS niezaks
            FROM tblWplatySzcz s WHERE s.UID_DokSprzedazy = p_UID::citext)
    SELECT b.brutto, w.zaks, b.brutto - w.zaks, w.niezaks, Fn_FakturaZatwierdzonaStr(p_UID) = 'Tak'
      FROM b, w
     WHERE EXISTS (SELECT 1 FROM tblDokSprzedazy d WHERE d.UID = p_UID::citext);
$$;
