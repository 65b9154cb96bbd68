-- The goods of an issue document for its warranty card: per line, one row per serial number of the units it gave
-- out (numbers registered on the line itself, and numbers registered on a receipt that went out on this document,
-- the latter under the first line of their item), or one row without a number.
CREATE OR REPLACE FUNCTION wi_GwarancjaSzcz(p_UID text)
RETURNS TABLE (WK smallint, Indeks text, Nazwa text, NrSeryjnyWlasny text, NrSeryjnyDostawcy text,
               IloscMiesGwarancji integer, OpisDodatkowy text)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp AS $$
    WITH l AS (
        SELECT s.UID, s.WK, s.Indeks, s.Opis,
               row_number() OVER (PARTITION BY s.WK, s.Indeks ORDER BY s.UID) AS nr
        FROM tblDokTransSzcz s
        WHERE s.UID_MainTab = p_UID
    ), ser AS (
        SELECT ks.UID_DokTransSzcz AS Linia, ks.NrSeryjnyWlasny, ks.NrSeryjnyDostawcy, ks.IloscMiesGwarancji,
               ks.OpisDodatkowy
        FROM tblKartSeria ks
        WHERE ks.UID_DokTransSzcz IN (SELECT l.UID FROM l)
        UNION ALL
        SELECT l.UID, ks.NrSeryjnyWlasny, ks.NrSeryjnyDostawcy, ks.IloscMiesGwarancji, ks.OpisDodatkowy
        FROM tblKartSeria ks
        JOIN tblDokTransSzcz rl ON rl.UID = ks.UID_DokTransSzcz
        JOIN l ON l.WK = rl.WK AND l.Indeks = rl.Indeks AND l.nr = 1
        WHERE ks.UID_DokTrans_R = p_UID AND rl.UID_MainTab IS DISTINCT FROM p_UID
    )
    SELECT l.WK, l.Indeks::text, k.Nazwa::text, ser.NrSeryjnyWlasny::text, ser.NrSeryjnyDostawcy::text,
           ser.IloscMiesGwarancji::integer, coalesce(nullif(ser.OpisDodatkowy, ''), l.Opis)::text
    FROM l
    JOIN tblKartOp k ON k.WK = l.WK AND k.Indeks = l.Indeks
    LEFT JOIN ser ON ser.Linia = l.UID
    ORDER BY l.WK, l.Indeks, l.UID, ser.NrSeryjnyWlasny;
$$;
