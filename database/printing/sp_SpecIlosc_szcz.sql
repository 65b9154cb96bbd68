-- The quantity sheet of a stock document for the user's print templates: quantities per item.
CREATE OR REPLACE FUNCTION sp_SpecIlosc_szcz(p_UID text)
RETURNS TABLE (WK smallint, Indeks text, Nazwa text, JM text, Ilosc numeric)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp AS $$
    SELECT s.WK, s.Indeks::text, min(k.Nazwa)::text, min(k.JM)::text, sum(abs(s.IloscBrutto))
    FROM tblDokTransSzcz s JOIN tblKartOp k ON k.WK = s.WK AND k.Indeks = s.Indeks
    WHERE s.UID_MainTab = p_UID
    GROUP BY s.WK, s.Indeks ORDER BY s.WK, s.Indeks;
$$;
