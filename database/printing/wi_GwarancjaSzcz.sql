-- The goods of an issue document for its warranty card; serial numbers and warranty months stay empty until the
-- program keeps them for lines.
CREATE OR REPLACE FUNCTION wi_GwarancjaSzcz(p_UID text)
RETURNS TABLE (WK smallint, Indeks text, Nazwa text, NrSeryjnyWlasny text, NrSeryjnyDostawcy text,
               IloscMiesGwarancji integer, OpisDodatkowy text)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp AS $$
    SELECT s.WK, s.Indeks::text, k.Nazwa::text, NULL::text, NULL::text, NULL::integer, s.Opis::text
    FROM tblDokTransSzcz s JOIN tblKartOp k ON k.WK = s.WK AND k.Indeks = s.Indeks
    WHERE s.UID_MainTab = p_UID
    ORDER BY s.WK, s.Indeks, s.UID;
$$;
