-- The returnable packaging of a stock document's quantity sheet: the lines of the packaging card files
-- by item, then the packages the goods lines went in by their definition.
DROP FUNCTION IF EXISTS sp_SpecIlosc_Opak(text);
CREATE FUNCTION sp_SpecIlosc_Opak(p_UID text)
RETURNS TABLE (ID_OpakDef integer, Ilosc numeric, Nazwa text, IloscBrutto numeric)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp AS $$
    SELECT NULL::integer, sum(abs(s.IloscBrutto)), min(k.Nazwa)::text, sum(abs(s.IloscBrutto))
    FROM tblDokTransSzcz s
    JOIN tslKartMag km ON km.WK = s.WK
    JOIN tblKartOp k ON k.WK = s.WK AND k.Indeks = s.Indeks
    WHERE s.UID_MainTab = p_UID AND km.TypKartoteki IN (3, 4)
    GROUP BY s.WK, s.Indeks
    UNION ALL
    SELECT s.ID_OpakDef, sum(s.OpakDef_ilosc), 'opak. ' || s.ID_OpakDef, sum(s.OpakDef_ilosc)
    FROM tblDokTransSzcz s
    WHERE s.UID_MainTab = p_UID AND s.ID_OpakDef IS NOT NULL
    GROUP BY s.ID_OpakDef
    ORDER BY 1 NULLS FIRST, 3;
$$;
