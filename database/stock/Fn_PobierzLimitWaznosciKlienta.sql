-- The share of an item's shelf life in per cent that must remain when a client receives it: the client's limit on
-- the item itself, else on the nearest assortment node above the item (its own node first), else 100.
CREATE OR REPLACE FUNCTION Fn_PobierzLimitWaznosciKlienta(p_IDOdbiorcy integer, p_WK integer, p_Indeks text)
RETURNS numeric
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT coalesce(
        (SELECT l.LimitProcent FROM tblLimityWaznosciTowaru l
          WHERE l.IDOdbiorcy = p_IDOdbiorcy AND l.WK = p_WK AND l.Indeks = p_Indeks::citext
            AND l.LimitProcent IS NOT NULL LIMIT 1),
        (SELECT l.LimitProcent
           FROM tblKartOp k
           JOIN tslAsortyment a ON a.Asortyment = k.Asortyment
           CROSS JOIN LATERAL (SELECT a.Asortyment AS Wezel, 1000000 AS Glebokosc
                               UNION ALL
                               SELECT ('x' || lpad(p.czesc, 8, '0'))::bit(32)::integer, p.poz::integer
                                 FROM unnest(string_to_array(rtrim(a.AsortRecPath, E'\\'), E'\\'))
                                      WITH ORDINALITY AS p (czesc, poz)
                                WHERE p.czesc <> '') w
           JOIN tblLimityWaznosciTowaru l ON l.Asortyment = w.Wezel AND l.IDOdbiorcy = p_IDOdbiorcy
          WHERE k.WK = p_WK AND k.Indeks = p_Indeks::citext AND l.LimitProcent IS NOT NULL
          ORDER BY w.Glebokosc DESC LIMIT 1),
        100);
$$;
