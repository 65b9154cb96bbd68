-- The goods of a stock document's quantity sheet (packaging card files apart): per item, best-before
-- date and returnable packaging, the quantity and the packages it went in.
DROP FUNCTION IF EXISTS sp_SpecIlosc_szcz(text);
CREATE FUNCTION sp_SpecIlosc_szcz(p_UID text)
RETURNS TABLE (WK smallint, Indeks text, Nazwa text, JM text, Ilosc numeric, IloscBrutto numeric,
               TerminPrzydDoSpoz date, OpakDef_Ilosc numeric, NazwaOpakDef text, Precyzja smallint)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp AS $$
    SELECT s.WK, s.Indeks::text, min(k.Nazwa)::text, min(k.JM)::text, sum(abs(s.IloscBrutto)),
           sum(abs(s.IloscBrutto)), s.TerminPrzydDoSpoz, nullif(sum(coalesce(s.OpakDef_ilosc, 0)), 0),
           CASE WHEN s.ID_OpakDef IS NOT NULL THEN 'opak. ' || s.ID_OpakDef END,
           coalesce(min(j.Precyzja), 0)::smallint
    FROM tblDokTransSzcz s
    JOIN tblKartOp k ON k.WK = s.WK AND k.Indeks = s.Indeks
    LEFT JOIN tslKartMag km ON km.WK = s.WK
    LEFT JOIN tslJednostkaMiary j ON j.JM = k.JM
    WHERE s.UID_MainTab = p_UID AND coalesce(km.TypKartoteki, 1) NOT IN (3, 4)
    GROUP BY s.WK, s.Indeks, s.TerminPrzydDoSpoz, s.ID_OpakDef
    ORDER BY s.WK, s.Indeks, s.TerminPrzydDoSpoz;
$$;
