-- The margin (p_WStu 1: share of the selling price) or mark-up (0: on the purchase price) in per cent of a pair
-- of prices, to two decimals: a margin of a zero selling price is 0, a mark-up on a zero purchase price is 100.
CREATE OR REPLACE FUNCTION Fn_MarzaDlaCen(p_WStu integer, p_CenaZakupu numeric, p_CenaSprzedazy numeric)
RETURNS numeric(15, 2)
LANGUAGE sql IMMUTABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT CASE
        WHEN p_WStu = 1 THEN CASE WHEN coalesce(p_CenaSprzedazy, 0) = 0 THEN 0
                                  ELSE round((p_CenaSprzedazy - coalesce(p_CenaZakupu, 0)) * 100 / p_CenaSprzedazy, 2)
                             END
        ELSE CASE WHEN coalesce(p_CenaZakupu, 0) = 0 THEN 100
                  ELSE round((coalesce(p_CenaSprzedazy, 0) / p_CenaZakupu - 1) * 100, 2) END END;
$$;
