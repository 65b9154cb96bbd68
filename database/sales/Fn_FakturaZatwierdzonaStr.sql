-- The approval status of a sales document, from the lines of its stock documents: "Tak" when every line is
-- approved, "Częściowo" when some are, "nie" when none is or there is no line.
CREATE OR REPLACE FUNCTION Fn_FakturaZatwierdzonaStr(p_UID text)
RETURNS varchar
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT CASE WHEN count(*) = 0 OR NOT bool_or(s.Zatwierdzone) THEN 'nie'
                WHEN bool_and(s.Zatwierdzone) THEN 'Tak'
                ELSE 'Częściowo' END::varchar
      FROM tblDokTrans h JOIN tblDokTransSzcz s ON s.UID_MainTab = h.UID
     WHERE h.UID_DokSprzedazy = p_UID::citext;
$$;
