-- The packages of a stock document's lines for the user's print templates.
CREATE OR REPLACE FUNCTION sp_SpecIlosc_Opak(p_UID text)
RETURNS TABLE (ID_OpakDef integer, Ilosc numeric)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp AS $$
    SELECT s.ID_OpakDef, sum(s.OpakDef_ilosc)
    FROM tblDokTransSzcz s
    WHERE s.UID_MainTab = p_UID AND s.ID_OpakDef IS NOT NULL
    GROUP BY s.ID_OpakDef ORDER BY s.ID_OpakDef;
$$;
