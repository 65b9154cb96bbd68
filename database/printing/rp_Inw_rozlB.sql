-- What the final settlement could not book: shortages larger than the stock that was left.
CREATE OR REPLACE FUNCTION rp_Inw_rozlB(p_ID integer)
RETURNS TABLE (Indeks citext, Nazwa varchar, Jm varchar, Il_f numeric, Il_k numeric, Il_d numeric,
               Cena_ewid numeric, Wa_r numeric)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT r.Indeks, k.Nazwa, k.JM, r.Il_f, r.Il_k, r.Il_d, r.Cena_ewid, round(r.Il_d * r.Cena_ewid, 2)
      FROM tblInwRozliczenie r JOIN tblKartOp k ON k.WK = r.WK AND k.Indeks = r.Indeks
     WHERE r.ID = p_ID AND r.Il_d <> 0
     ORDER BY r.Lp;
$$;
