-- The settlement of a stocktaking as its printout lists it: the differences only (p_Co 0) or every item (1), by
-- name (p_Uklad 0) or item code (1). Il_r is the difference, shortage negative; Wa_r its value at the book price.
CREATE OR REPLACE FUNCTION rp_Inw_rozl(p_ID integer, p_Co integer, p_Uklad integer)
RETURNS TABLE (WK smallint, Indeks citext, Nazwa varchar, Jm varchar, NrPartii varchar, Il_f numeric, Il_k numeric,
               Il_r numeric, Cena_ewid numeric, Wa_r numeric)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT r.WK, r.Indeks, k.Nazwa, k.JM, r.NrPartii::varchar, r.Il_f, r.Il_k, r.Il_f - r.Il_k, r.Cena_ewid,
           round((r.Il_f - r.Il_k) * r.Cena_ewid, 2)
      FROM tblInwRozliczenie r JOIN tblKartOp k ON k.WK = r.WK AND k.Indeks = r.Indeks
     WHERE r.ID = p_ID AND (p_Co <> 0 OR r.Il_f <> r.Il_k)
     ORDER BY CASE WHEN p_Uklad = 1 THEN '' ELSE k.Nazwa END, r.Indeks, r.WK, r.NrPartii;
$$;
