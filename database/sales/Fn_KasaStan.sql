-- The cash in a desk: the state it was opened with, plus its cash documents (intake types add, payout types take
-- away), plus the payment lines of its cash reports (payments of kind K naming the desk; a negative line is money
-- paid out). Null for a desk that does not exist.
CREATE OR REPLACE FUNCTION Fn_KasaStan(p_NrKasy integer)
RETURNS numeric
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT k.StanPoczatkowy
           + coalesce((SELECT sum(CASE WHEN t.Strona = 2 THEN d.Kwota ELSE -d.Kwota END)
                         FROM tblKasaDok d JOIN tslKasaTyp t ON t.UID = d.UID_KasaTyp
                        WHERE d.NrKasy = k.NrKasy), 0)
           + coalesce((SELECT sum(s.Zaplacono)
                         FROM tblWplaty w JOIN tblWplatySzcz s ON s.UID_MainTab = w.UID
                        WHERE w.Typ = 'K' AND w.ID = k.NrKasy), 0)
      FROM tslKasa k
     WHERE k.NrKasy = p_NrKasy;
$$;
