-- The lowest stock of a delivery on any day from p_Od on (the stock standing on p_Od and after every later movement),
-- with the first day it is reached; movements of line p_BezLinii are left out. A delivery received after p_Od holds
-- 0 on p_Od.
CREATE OR REPLACE FUNCTION Fn_StanDostawyOd(p_Dostawa citext, p_Od date, p_BezLinii citext DEFAULT NULL,
                                            OUT Dzien date, OUT Stan numeric)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    WITH dni AS (
        SELECT a.Data, sum(a.Ilosc) AS Ruch
          FROM tblDokTransSzczDostawy a
         WHERE a.UID_Dostawy = p_Dostawa AND a.LiniaC IS DISTINCT FROM p_BezLinii::text
         GROUP BY a.Data),
    stany AS (
        SELECT greatest(d.Data, p_Od) AS Dzien, sum(d.Ruch) OVER (ORDER BY d.Data) AS Stan,
               lead(d.Data) OVER (ORDER BY d.Data) AS Nastepny
          FROM dni d)
    SELECT s.Dzien, s.Stan FROM (
        SELECT x.Dzien, x.Stan FROM stany x WHERE x.Nastepny IS NULL OR x.Nastepny > p_Od
        UNION ALL
        SELECT p_Od, 0 WHERE NOT EXISTS (SELECT 1 FROM dni d WHERE d.Data <= p_Od)) s
     ORDER BY s.Stan, s.Dzien
     LIMIT 1;
$$;

