-- The items a line editor offers for a typed text, in one of four modes: 0 by index (the exact index, else the
-- indexes starting with the text), 1 by name (containing the text), 2 by serial number of a unit received and not
-- issued yet, 3 by barcode. X is the serial number or the barcode found (NULL in modes 0 and 1); Stan the stock in
-- the warehouse, StanAll in every warehouse. A catalogue p_WK above 0 limits the search to it. At most 200 rows.
-- The text is only ever compared as a value: LIKE wildcards typed in it are taken literally.
CREATE OR REPLACE FUNCTION sp_PobierzIndeksy(p_NrMag integer, p_WK integer, p_Tekst text, p_Tryb integer,
                                             p_Rodzaj integer DEFAULT 2)
RETURNS TABLE (X varchar, WK smallint, Indeks citext, Nazwa varchar, Opis varchar, Stan numeric, StanAll numeric,
               JM varchar)
LANGUAGE plpgsql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
#variable_conflict use_column
DECLARE
    v_tekst text := trim(coalesce(p_Tekst, ''));
    v_wzor text := replace(replace(replace(trim(coalesce(p_Tekst, '')), E'\\', E'\\\\'), '%', E'\\%'), '_', E'\\_');
BEGIN
    IF v_tekst = '' THEN
        RETURN;
    END IF;
    -- One statement per mode, so each is planned on its own index.
    IF p_Tryb = 3 THEN
        RETURN QUERY
        SELECT k.KodKreskowy, k.WK, k.Indeks, k.Nazwa, k.Opis,
               coalesce((SELECT sum(b.BO + b.PR) FROM tblKartStanB b
                          WHERE b.Nr_Mag = p_NrMag AND b.WK = k.WK AND b.Indeks = k.Indeks), 0),
               coalesce((SELECT sum(b.BO + b.PR) FROM tblKartStanB b WHERE b.WK = k.WK AND b.Indeks = k.Indeks), 0),
               k.JM
          FROM tblKartOp k
         WHERE k.KodKreskowy = v_tekst AND (coalesce(p_WK, 0) <= 0 OR k.WK = p_WK)
         ORDER BY k.Indeks
         LIMIT 200;
        RETURN;
    END IF;
    RETURN QUERY
    WITH znalezione AS (
        SELECT NULL::varchar AS X, k.WK, k.Indeks FROM tblKartOp k
         WHERE p_Tryb = 0 AND k.Indeks = v_tekst::citext AND (coalesce(p_WK, 0) <= 0 OR k.WK = p_WK)
        UNION
        (SELECT NULL::varchar, k.WK, k.Indeks FROM tblKartOp k
          WHERE p_Tryb = 0 AND k.Indeks LIKE (v_wzor || '%')::citext AND (coalesce(p_WK, 0) <= 0 OR k.WK = p_WK)
            AND NOT EXISTS (SELECT 1 FROM tblKartOp e WHERE e.Indeks = v_tekst::citext
                                                         AND (coalesce(p_WK, 0) <= 0 OR e.WK = p_WK))
          ORDER BY k.Indeks LIMIT 200)
        UNION
        (SELECT NULL::varchar, k.WK, k.Indeks FROM tblKartOp k
          WHERE p_Tryb = 1 AND k.Nazwa ILIKE '%' || v_wzor || '%' AND (coalesce(p_WK, 0) <= 0 OR k.WK = p_WK)
          ORDER BY k.Nazwa LIMIT 200)
        UNION
        (SELECT s.NrSeryjnyWlasny::varchar, l.WK, l.Indeks FROM tblKartSeria s
           JOIN tblDokTransSzcz l ON l.UID = s.UID_DokTransSzcz
          WHERE p_Tryb = 2 AND s.NrSeryjnyWlasny = v_tekst::citext AND s.UID_DokTrans_R IS NULL
            AND (coalesce(p_WK, 0) <= 0 OR l.WK = p_WK)
          LIMIT 200)
    )
    SELECT z.X, k.WK, k.Indeks, k.Nazwa, k.Opis,
           coalesce((SELECT sum(b.BO + b.PR) FROM tblKartStanB b
                      WHERE b.Nr_Mag = p_NrMag AND b.WK = k.WK AND b.Indeks = k.Indeks), 0),
           coalesce((SELECT sum(b.BO + b.PR) FROM tblKartStanB b WHERE b.WK = k.WK AND b.Indeks = k.Indeks), 0),
           k.JM
      FROM znalezione z JOIN tblKartOp k ON k.WK = z.WK AND k.Indeks = z.Indeks
     ORDER BY k.Indeks, z.X
     LIMIT 200;
END;
$$;
