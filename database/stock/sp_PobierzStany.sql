-- The stock list of the stock-levels browser: items of card file p_WK whose name (p_WgIndeksu false) or code (true)
-- equals p_Tekst, or contains it when p_Podobne (the text is matched literally: '%' and '_' are no wildcards), with
-- their stock in warehouse p_NrMag, unit, number of deliveries holding stock, and the quantities ordered by customers
-- (ZamAll: orders waiting or in progress, ZamWaiting: waiting only). p_Stany 0 lists items with stock, 1 without, 2
-- all; at most p_Limit rows, by code.
CREATE OR REPLACE FUNCTION sp_PobierzStany(p_NrMag integer, p_WK integer, p_WgIndeksu boolean, p_Tekst text,
                                           p_Podobne boolean, p_Limit integer, p_Stany integer)
RETURNS TABLE (Indeks citext, Nazwa varchar, Stan numeric, JM varchar, IloscDost integer, ZamAll numeric,
               ZamWaiting numeric)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    WITH w AS (
        SELECT '%' || replace(replace(replace(trim(coalesce(p_Tekst, '')), E'\\', E'\\\\'), '%', E'\\%'), '_', E'\\_')
               || '%' AS wzor, trim(coalesce(p_Tekst, '')) AS tekst)
    SELECT k.Indeks, k.Nazwa, coalesce(s.Stan, 0), k.JM, coalesce(s.Dost, 0)::integer,
           coalesce(z.ZamAll, 0), coalesce(z.ZamWaiting, 0)
      FROM tblKartOp k
      CROSS JOIN w
      LEFT JOIN LATERAL (SELECT sum(b.BO + b.PR) AS Stan, count(*) FILTER (WHERE b.BO + b.PR <> 0) AS Dost
                           FROM tblKartStanB b
                          WHERE b.Nr_Mag = p_NrMag AND b.WK = k.WK AND b.Indeks = k.Indeks) s ON true
      LEFT JOIN LATERAL (SELECT sum(greatest(zs.IloscZamawiana - coalesce(zs.IloscZrealizowana, 0), 0)) AS ZamAll,
                                sum(greatest(zs.IloscZamawiana - coalesce(zs.IloscZrealizowana, 0), 0))
                                    FILTER (WHERE zz.Status = 1) AS ZamWaiting
                           FROM tblZamowieniaSzcz zs JOIN tblZamowienia zz ON zz.UID = zs.MainUID
                          WHERE zs.NrMag = p_NrMag AND zs.WK = k.WK AND zs.Indeks = k.Indeks
                            AND zz.Status IN (1, 2)) z ON true
     WHERE k.WK = p_WK
       AND CASE WHEN p_WgIndeksu THEN
                CASE WHEN p_Podobne THEN k.Indeks::text ILIKE w.wzor ELSE k.Indeks = w.tekst::citext END
           ELSE CASE WHEN p_Podobne THEN k.Nazwa ILIKE w.wzor ELSE lower(k.Nazwa) = lower(w.tekst) END END
       AND CASE p_Stany WHEN 0 THEN coalesce(s.Stan, 0) <> 0 WHEN 1 THEN coalesce(s.Stan, 0) = 0 ELSE true END
     ORDER BY k.Indeks
     LIMIT greatest(coalesce(p_Limit, 50), 1);
$$;
