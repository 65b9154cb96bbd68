-- The fiscalisation status of a sales document, from the lines of its stock documents: "Tak" when every line went
-- through the fiscal printer, "Częściowo" when some did, "nie" when none did or there is no line.
CREATE OR REPLACE FUNCTION Fn_FakturaZafiskalizowanaStr(p_UID text)
RETURNS varchar
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT CASE WHEN count(*) = 0 OR NOT coalesce(bool_or(s.DrukarkaFiskalna), false) THEN 'nie'
                WHEN bool_and(coalesce(s.DrukarkaFiskalna, false)) THEN 'Tak'
                ELSE 'Częściowo' END::varchar
      FROM tblDokTrans h JOIN tblDokTransSzcz s ON s.UID_MainTab = h.UID
     WHERE h.UID_DokSprzedazy = p_UID::citext;
$$;
