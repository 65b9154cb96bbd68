-- The payments of one sales document (the browser's payments window): amount, date and the payment document.
CREATE OR REPLACE FUNCTION wi_WplatySzcz_Fakt(p_WMag integer, p_UID text)
RETURNS TABLE (Kwota numeric, Data timestamp, Dokument varchar)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT s.Zaplacono, w.Data,
           (w.Typ || ' ' || coalesce(nullif(trim(w.NR), ''), w.ID::text, '') ||
            CASE WHEN w.NrMag <> p_WMag THEN ' (mag. ' || w.NrMag::text || ')' ELSE '' END)::varchar
      FROM tblWplatySzcz s JOIN tblWplaty w ON w.UID = s.UID_MainTab
     WHERE s.UID_DokSprzedazy = p_UID::citext
     ORDER BY w.Data, s.UID;
$$;
